#!/usr/bin/env bash
# The print dialog in each state of the printer (bench/dialogs/bench_PrintStates.cpp):
# a printer offered, none offered (its queue refused a job) and offered again,
# the dialog's opening and the orientation radios' click action in each, on a
# PDF queue of a cupsd of the benchmark's own; this tree's build beside an
# earlier commit's, built from the same benchmark source and run in turn, a
# fresh session each time:
#   scripts/bench-print-states.sh EARLIER_TREE [rounds]      (default 15)
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT). The runs' lines go to
# build/bench-win64/print-states/, and a table of the medians over the
# rounds, with the ratio this / earlier, is printed at the end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"
source "$here/cups.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
rounds=${2:-15}

# The earlier tree gets the benchmark as it is here.
lm_bench_earlier "$earlier" bench_PrintStates bench/dialogs/bench_PrintStates.cpp bench/BenchProgram.h
lm_bench_win64 bench_PrintStates
lm_bench_display
cups=$dir/print-states-cups
lm_start_cups "$cups" LmBenchPdf
trap 'lm_stop_cups; lm_remove_cups "$cups"; WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
      kill "$LM_XVFB_PID" 2>/dev/null || true' EXIT
export CUPS_SERVER=$LM_CUPS_SOCKET
out=$dir/print-states
mkdir -p "$out"
rm -f "$out"/*.txt
for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$here/wine-exec.sh" "$prefix" "$earlier/build/bench-win64/bench/bench_PrintStates.exe" >"$out/earlier-$r.txt"
  "$here/wine-exec.sh" "$prefix" "$dir/bench/bench_PrintStates.exe" >"$out/this-$r.txt"
done
rm -f "$LM_CUPS_PDF_DIR"/LmBenchPrintStates*.pdf
python3 - "$out" "$rounds" "$(git -C "$earlier" rev-parse --short=8 HEAD)" "$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)" <<'EOF2'
import statistics, sys
out, rounds, old, new = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def read(kind):
    steps = {}
    for r in range(1, rounds + 1):
        for line in open(f"{out}/{kind}-{r}.txt"):
            name, _, value = line.rstrip().rpartition(" ")
            try:
                steps.setdefault(name.strip(), []).append(float(value))
            except ValueError:
                pass
    return {k: statistics.median(v) for k, v in steps.items()}
a, b = read("earlier"), read("this")
print(f"| the print dialog's states, {rounds} sessions each (median) | {old} | {new} | ratio |")
print("|---|---:|---:|---:|")
for k in a:
    if k in b:
        print(f"| {k} | {a[k]:.2f} | {b[k]:.2f} | {b[k] / a[k]:.2f} |")
EOF2
