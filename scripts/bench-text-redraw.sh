#!/usr/bin/env bash
# A full redraw of a 6000 x 5000 document of 1,000 texts in each look
# (bench/document/bench_TextRedraw.cpp), this tree's build beside an earlier
# commit's, built from the same benchmark source and run in turn in the same
# session: ROUNDS rounds (default 3), each running the earlier build then
# this one, each program composing every case REPEATS times (default 5).
#   scripts/bench-text-redraw.sh EARLIER_TREE [rounds] [repeats]
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): the benchmark's source and
# its line of bench/CMakeLists.txt are copied into it and its bench-win64
# folder is built there. The runs' lines go to build/bench-win64/text-redraw/,
# and a table of the medians over the rounds, with the ratio this / earlier,
# is printed at the end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
rounds=${2:-3}
repeats=${3:-5}

# The earlier tree gets the benchmark as it is here.
lm_bench_earlier "$earlier" bench_TextRedraw bench/document/bench_TextRedraw.cpp
lm_bench_win64 bench_TextRedraw
out=$dir/text-redraw
mkdir -p "$out"
rm -f "$out"/*.txt
for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$here/wine-exec.sh" "$prefix" "$earlier/build/bench-win64/bench/bench_TextRedraw.exe" "$repeats" \
    >"$out/earlier-$r.txt"
  "$here/wine-exec.sh" "$prefix" "$dir/bench/bench_TextRedraw.exe" "$repeats" >"$out/this-$r.txt"
done
python3 - "$out" "$rounds" "$(git -C "$earlier" rev-parse --short=8 HEAD)" "$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)" <<'EOF'
import statistics, sys
out, rounds, old, new = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def read(kind):
    cases = {}
    for r in range(1, rounds + 1):
        for line in open(f"{out}/{kind}-{r}.txt"):
            parts = line.rstrip().rsplit(None, 4)
            if len(parts) != 5 or parts[0] == "case":
                continue
            try:
                row = (float(parts[1]), float(parts[3]))
            except ValueError:
                continue
            cases.setdefault(parts[0].strip(), []).append(row)
    return {k: (statistics.median(c for c, _ in v), statistics.median(f for _, f in v)) for k, v in cases.items()}
a, b = read("earlier"), read("this")
print(f"| 1,000 texts of 12 px, 6000 x 5000 (ms CPU) | redraw {old} | redraw {new} | ratio | first {old} | first {new} | ratio |")
print("|---|---:|---:|---:|---:|---:|---:|")
for k in a:
    if k in b:
        (ra, fa), (rb, fb) = a[k], b[k]
        ratio = lambda new, old: f"{new / old:.2f}" if old else "-"  # an empty document takes no time
        print(f"| {k} | {ra:.0f} | {rb:.0f} | {ratio(rb, ra)} | {fa:.0f} | {fb:.0f} | {ratio(fb, fa)} |")
EOF
