#!/usr/bin/env bash
# The gallery window over a gallery folder of 1,000 photos, under Wine on a
# display of its own (bench/dialogs/bench_Gallery.cpp): the time from making
# the window to the first screen of thumbnails and to every thumbnail, with
# the steps to the first screen (made, shown, painted) and the store's reads; beside
# it vipsthumbnail making the same thumbnails of the same files on the host
# (one process, the files named on its command line).
#   scripts/bench-gallery.sh [repeats] [count]      (defaults 3 and 1000)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

repeats=${1:-3}
count=${2:-1000}
"$here/setup.sh"
# The peer and the picture maker (as the image benchmark installs them).
peers=(imagemagick libvips-tools)
missing=()
for p in "${peers[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  lm_say "installing the peers: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi
lm_bench_win64 bench_Gallery
lm_bench_display
photos=$dir/gallery-photos-$count
if [[ ! -f $photos/done ]]; then
  lm_say "making $count photos of 1600 x 1200"
  mkdir -p "$photos"
  convert -seed 11 -size 400x300 plasma:fractal -resize '1600x1200!' -quality 90 "$photos/base.jpg"
  for ((i = 0; i < count; i++)); do
    convert "$photos/base.jpg" -roll "+$((i * 7 % 1600))+$((i * 13 % 1200))" -quality 90 \
      "$(printf '%s/p%04d.jpg' "$photos" "$i")"
  done
  rm -f "$photos/base.jpg"
  touch "$photos/done"
fi
{
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_Gallery.exe" \
  "$(WINEPREFIX=$prefix winepath -w "$photos" 2>/dev/null)" "$repeats"
if command -v vipsthumbnail >/dev/null; then
  out=$(mktemp -d)
  start=$(date +%s.%N)
  vipsthumbnail "$photos"/p*.jpg -s 110x82 -o "$out/%s.jpg"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" -v n="$count" \
    'BEGIN { printf "  vipsthumbnail, the same %d files (one process)          %8.1f ms\n", n, (e - s) * 1000 }'
  rm -rf "$out"
fi
} | tee "$dir/gallery.txt"
