#!/usr/bin/env bash
# The saves every user makes (a picture with its document file, the seven
# tables of the exit) and the search for a free name to keep a file aside
# (".old" at a Save As, ".bad" at a start) with 0, 999 and 1,000 names taken
# (bench/document/bench_SaveRoads.cpp): this tree's build beside an earlier
# commit's, built from the same benchmark source and run in turn in the same
# session: ROUNDS rounds (default 3), each running the earlier build then this
# one, each program timing every case REPEATS times (default 5).
#   scripts/bench-save-roads.sh EARLIER_TREE [rounds] [repeats]
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): the benchmark's source and
# its line of bench/CMakeLists.txt are copied into it and its bench-win64
# folder is built there. Each program works in a folder of its own under
# build/bench-win64/save-roads/; the runs' lines go there too, and a table of
# the medians over the rounds, with the ratio this / earlier, is printed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
rounds=${2:-3}
repeats=${3:-5}

lm_bench_earlier "$earlier" bench_SaveRoads bench/document/bench_SaveRoads.cpp
lm_bench_win64 bench_SaveRoads
out=$dir/save-roads
rm -rf "$out"
mkdir -p "$out"

for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  # Each run in an empty folder: a document file left by the last would be another picture's.
  rm -rf "$out/earlier-files" "$out/this-files"
  mkdir -p "$out/earlier-files" "$out/this-files"
  "$here/wine-exec.sh" "$prefix" "$earlier/build/bench-win64/bench/bench_SaveRoads.exe" "Z:$out/earlier-files" \
    "$repeats" >"$out/earlier-$r.txt"
  "$here/wine-exec.sh" "$prefix" "$dir/bench/bench_SaveRoads.exe" "Z:$out/this-files" "$repeats" >"$out/this-$r.txt"
done
rm -rf "$out/earlier-files" "$out/this-files"
python3 - "$out" "$rounds" "$(git -C "$earlier" rev-parse --short=8 HEAD)" "$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)" <<'PY'
import statistics, sys
out, rounds, old, new = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def read(kind):
    cases = {}
    for r in range(1, rounds + 1):
        for line in open(f"{out}/{kind}-{r}.txt"):
            parts = line.split()
            if len(parts) != 3 or parts[0] == "case":
                continue
            cases.setdefault(parts[0], []).append(float(parts[1]))
    return {k: statistics.median(v) for k, v in cases.items()}
a, b = read("earlier"), read("this")
print(f"| case (median ms) | {old} | {new} | ratio |")
print("|---|---:|---:|---:|")
for k in a:
    if k in b:
        print(f"| {k} | {a[k]:.2f} | {b[k]:.2f} | {b[k] / a[k]:.2f} |" if a[k] else f"| {k} | {a[k]:.2f} | {b[k]:.2f} | - |")
PY
