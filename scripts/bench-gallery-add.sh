#!/usr/bin/env bash
# The gallery's add of pictures taken apart (bench/dialogs/bench_GalleryAdd.cpp): the store's add of
# each of ten 320 x 240 pictures (PNG and JPEG in turn, as bench/app/gallery_road.py adds them), the
# save that ends the add, the thumbnail worker's job on each, and the file-system calls of an add
# alone; this tree's build beside an earlier commit's, built from the same source and run in turn,
# the order turned each round:
#   scripts/bench-gallery-add.sh EARLIER_TREE [rounds] [repeats]      (defaults 8 and 5)
# EARLIER_TREE is a checkout of the earlier commit made for the purpose (git worktree add --detach
# /tmp/earlier COMMIT): the benchmark's source and its lines of bench/CMakeLists.txt are copied into
# it and built in its bench-win64 folder. The runs' lines and the first repeat's thumbnails (PPM) go
# to build/bench-win64/gallery-add/; a table of each figure's median over the rounds per build and
# the median of the rounds' ratios this / earlier with their range is printed at the end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
rounds=${2:-8}
repeats=${3:-5}
bench=bench_GalleryAdd
lm_bench_earlier "$earlier" "$bench" "bench/dialogs/$bench.cpp" bench/BenchProgram.h bench/WinTiming.h
lm_bench_win64 "$bench"
lm_bench_display
out=$dir/gallery-add
rm -rf "$out"
mkdir -p "$out/pictures" "$out/thumbs-earlier" "$out/thumbs-this"
# Plain colours, PNG and JPEG in turn, as the road's.
colours=(40c000 4080ff 4080c0 408000 4040ff 4040c0 4000ff 4000c0 00ffff 00ffc0)
for i in "${!colours[@]}"; do
  ext=$([[ $((i % 2)) == 0 ]] && echo png || echo jpg)
  convert -size 320x240 "xc:#${colours[$i]}" -quality 95 "$(printf '%s/pictures/a%02d.%s' "$out" $((i + 1)) "$ext")"
done
win() { WINEPREFIX=$prefix winepath -w "$1" 2>/dev/null; }
run() {  # run KIND EXE ROUND
  "$here/wine-exec.sh" "$prefix" "$2" "$(win "$out/pictures")" "$(win "$out/thumbs-$1")" "$repeats" \
    >"$out/$1-$3.txt"
}
for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  if ((r % 2)); then
    run earlier "$earlier/build/bench-win64/bench/$bench.exe" "$r"
    run this "$dir/bench/$bench.exe" "$r"
  else
    run this "$dir/bench/$bench.exe" "$r"
    run earlier "$earlier/build/bench-win64/bench/$bench.exe" "$r"
  fi
done
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" "$rounds" "$(git -C "$earlier" rev-parse --short=8 HEAD)" "$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)" <<'PY'
import statistics, sys
out, rounds, old, new = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def read(kind, r):
    got = {}
    for line in open(f"{out}/{kind}-{r}.txt"):
        name, _, value = line.rstrip().rpartition(" ")
        try:
            got[name.strip()] = float(value)
        except ValueError:
            pass
    return got
runs = {k: [read(k, r) for r in range(1, rounds + 1)] for k in ("earlier", "this")}
print(f"| figure (ms) | {old} median [fastest-slowest] | {new} | {new} / {old}: rounds' ratios median [range] |")
print("|---|---:|---:|---:|")
names = list(runs["earlier"][0]) + [n for n in runs["this"][0] if n not in runs["earlier"][0]]
for name in names:
    e = [g[name] for g in runs["earlier"] if name in g]
    t = [g[name] for g in runs["this"] if name in g]
    cell = lambda v: f"{statistics.median(v):.3f} [{min(v):.3f}-{max(v):.3f}]" if v else "-"
    ratios = sorted(b / a for a, b in zip(e, t) if a > 0)
    ratio = f"{statistics.median(ratios):.2f} [{ratios[0]:.2f}-{ratios[-1]:.2f}]" if ratios else "-"
    print(f"| {name} | {cell(e)} | {cell(t)} | {ratio} |")
PY
