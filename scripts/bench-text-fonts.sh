#!/usr/bin/env bash
# 1,000 texts in a font the drawing cannot use (a Type 1 font the system
# lists, a name no font has) beside 1,000 in a font it uses, with about 550
# font families installed (bench/document/bench_TextFonts.cpp): this tree's
# build beside an earlier commit's, built from the same benchmark source and
# run in turn in the same session: ROUNDS rounds (default 3), each running the
# earlier build then this one, each program composing every case REPEATS
# times (default 5).
#   scripts/bench-text-fonts.sh EARLIER_TREE [rounds] [repeats]
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): the benchmark's source and
# its line of bench/CMakeLists.txt are copied into it and its bench-win64
# folder is built there.
# The families: Debian's fonts-noto-core whole and the first 490 files (by
# name) of fonts-noto-extra, fetched once with apt-get download into
# ~/.cache/lumatra/bench-fonts and put into a Wine prefix of the benchmark's
# own (the build's prefix linked, its Fonts folder copied): nothing is
# installed on the machine, and the other benchmarks' prefix keeps its fonts.
# The runs' lines go to build/bench-win64/text-fonts/, and a table of the
# medians over the rounds, with the ratio this / earlier, is printed at the
# end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
rounds=${2:-3}
repeats=${3:-5}

# The earlier tree gets the benchmark as it is here.
lm_bench_earlier "$earlier" bench_TextFonts bench/document/bench_TextFonts.cpp
lm_bench_win64 bench_TextFonts
out=$dir/text-fonts
mkdir -p "$out"
rm -f "$out"/*.txt

# The font files, fetched and unpacked once.
fonts=$HOME/.cache/lumatra/bench-fonts
if [[ ! -f $fonts/.done ]]; then
  lm_say "fetching fonts-noto-core and fonts-noto-extra (85 MB, once) into $fonts"
  rm -rf "$fonts"
  mkdir -p "$fonts/debs"
  (cd "$fonts/debs" && apt-get download fonts-noto-core fonts-noto-extra >/dev/null 2>&1) ||
    { echo "bench-text-fonts.sh: could not fetch the font packages" >&2; exit 1; }
  for deb in "$fonts"/debs/*.deb; do dpkg-deb -x "$deb" "$fonts/$(basename "$deb" .deb)"; done
  touch "$fonts/.done"
fi
# The benchmark's prefix: the build's, linked, with a Fonts folder of its own.
fprefix=$out/prefix
if [[ ! -f $fprefix/.fonts-done ]]; then
  rm -rf "$fprefix"
  "$here/link-prefix.sh" "$prefix" "$fprefix"
  for reg in "$fprefix"/*.reg; do rm -f "$reg"; cp "$prefix/$(basename "$reg")" "$reg"; done
  rm -rf "$fprefix/drive_c/windows/Fonts"
  cp -r "$prefix/drive_c/windows/Fonts" "$fprefix/drive_c/windows/Fonts"
  cp "$fonts"/fonts-noto-core_*/usr/share/fonts/truetype/noto/*.ttf "$fprefix/drive_c/windows/Fonts/"
  find "$fonts"/fonts-noto-extra_*/usr/share/fonts/truetype/noto -name '*.ttf' | LC_ALL=C sort | sed -n '1,490p' |
    xargs cp -t "$fprefix/drive_c/windows/Fonts/"
  touch "$fprefix/.fonts-done"
fi
lm_say "packages: $(cd "$fonts/debs" && ls *.deb | tr '\n' ' ')"

for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  "$here/wine-exec.sh" "$fprefix" "$earlier/build/bench-win64/bench/bench_TextFonts.exe" "$repeats" \
    >"$out/earlier-$r.txt"
  "$here/wine-exec.sh" "$fprefix" "$dir/bench/bench_TextFonts.exe" "$repeats" >"$out/this-$r.txt"
done
python3 - "$out" "$rounds" "$(git -C "$earlier" rev-parse --short=8 HEAD)" "$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)" <<'PY'
import statistics, sys
out, rounds, old, new = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
families = set()
def read(kind):
    cases = {}
    for r in range(1, rounds + 1):
        for line in open(f"{out}/{kind}-{r}.txt"):
            if line.startswith("families "):
                families.add(line.split()[1])
                continue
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
print(f"families installed: {', '.join(sorted(families))}")
print(f"| 1,000 texts of 12 px, 6000 x 5000 (ms CPU) | redraw {old} | redraw {new} | ratio | first {old} | first {new} | ratio |")
print("|---|---:|---:|---:|---:|---:|---:|")
for k in a:
    if k in b:
        (ra, fa), (rb, fb) = a[k], b[k]
        ratio = lambda new, old: f"{new / old:.2f}" if old else "-"
        print(f"| {k} | {ra:.0f} | {rb:.0f} | {ratio(rb, ra)} | {fa:.0f} | {fb:.0f} | {ratio(fb, fa)} |")
PY
