#!/usr/bin/env bash
# What a user waits for with the main window open, under Wine on a display of
# its own (bench/shell/bench_UserWaits.cpp): opening the 6000 x 4000 test
# photo, switching documents, a lomo preview on it, saving it as PNG,
# switching skins; each beside a smaller step of the same kind in the run.
#   scripts/bench-user-waits.sh [repeats]        (default 5)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

repeats=${1:-5}
"$here/setup.sh"
lm_bench_win64 bench_UserWaits bench_WholePicturePasses
lm_bench_display
photo=$dir/images/photo.jpg
if [[ ! -f $photo ]]; then
  lm_say "making the 6000 x 4000 test photo"
  mkdir -p "$dir/images"
  convert -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.2 +noise Gaussian \
    -quality 92 "$photo"
fi
{
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_WholePicturePasses.exe" "$repeats"
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_UserWaits.exe" \
  "$(WINEPREFIX=$prefix winepath -w "$photo" 2>/dev/null)" "$repeats"
} | tee "$dir/user-waits.txt"
