#!/usr/bin/env bash
# The first print job of a session (bench/dialogs/bench_FirstPrint.cpp): the
# print command, the print dialog shown and its Print until the job is handed
# to the spooler, then a second Print, into a PDF queue of a cupsd of the
# benchmark's own; this tree's build beside an earlier commit's, built from
# the same benchmark source and run in turn, a fresh session each time:
#   scripts/bench-first-print.sh EARLIER_TREE [rounds]      (default 15)
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): the benchmark's source and
# its lines of bench/CMakeLists.txt are copied into it and its bench-win64
# folder is built there. The runs' lines go to build/bench-win64/first-print/,
# and a table of the medians over the rounds, with the ratio this / earlier,
# is printed at the end.
# Another print benchmark runs through this script with its own names
# (bench-print-states.sh): LM_PRINT_BENCH (the program), LM_PRINT_OUT (the
# folder's name and the PDFs' title), LM_PRINT_TITLE and LM_PRINT_DIGITS.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"
source "$here/cups.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
rounds=${2:-15}
bench=${LM_PRINT_BENCH:-bench_FirstPrint}
name=${LM_PRINT_OUT:-first-print}
title=${LM_PRINT_TITLE:-"a session's first print"}
digits=${LM_PRINT_DIGITS:-1}

# The earlier tree gets the benchmark as it is here.
lm_bench_earlier "$earlier" "$bench" "bench/dialogs/$bench.cpp" bench/BenchProgram.h tests/HostCommand.h
lm_bench_win64 "$bench"
lm_bench_display
cups=$dir/$name-cups
lm_start_cups "$cups" LmBenchPdf
trap 'lm_stop_cups; lm_remove_cups "$cups"; WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
      kill "$LM_XVFB_PID" 2>/dev/null || true' EXIT
export CUPS_SERVER=$LM_CUPS_SOCKET
out=$dir/$name
mkdir -p "$out"
rm -f "$out"/*.txt
for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$here/wine-exec.sh" "$prefix" "$earlier/build/bench-win64/bench/$bench.exe" >"$out/earlier-$r.txt"
  "$here/wine-exec.sh" "$prefix" "$dir/bench/$bench.exe" >"$out/this-$r.txt"
done
rm -f "$LM_CUPS_PDF_DIR"/LmBench${bench#bench_}*.pdf
python3 - "$out" "$rounds" "$title" "$digits" "$(git -C "$earlier" rev-parse --short=8 HEAD)" "$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)" <<'EOF2'
import statistics, sys
out, rounds, title, digits, old, new = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5], sys.argv[6]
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
print(f"| {title}, {rounds} sessions each (median) | {old} | {new} | ratio |")
print("|---|---:|---:|---:|")
for k in a:
    if k in b:
        print(f"| {k} | {a[k]:.{digits}f} | {b[k]:.{digits}f} | {b[k] / a[k]:.2f} |")
EOF2
