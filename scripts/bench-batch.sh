#!/usr/bin/env bash
# A batch run over 100 photos of 12 megapixels with three recorded effects
# (blur, invert, brightness and contrast), written as JPEG at quality 90: the
# dialog's own run (a release win64 build under Wine, on a display of its
# own) beside the same chain in libvips on the host, once as one process for
# all files and once as one process per file.
#   scripts/bench-batch.sh [files]        (default 100)
# The photos are made once (ImageMagick) and kept in the build folder; the
# lines also go to build/bench-win64/batch/results.txt.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

files=${1:-100}
"$here/setup.sh"
# The peer is built and run on the host.
peers=(libvips-dev imagemagick)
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

lm_bench_win64 bench_BatchProcess
host=$LM_BUILD/bench
cmake -G Ninja -S "$LM_ROOT" -B "$host" -DLM_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
lm_build "$host" --target peers_BatchVips

work=$dir/batch
mkdir -p "$work/src" "$work/out" "$work/vips-one" "$work/vips-each"
if [[ ! -f $work/photo12.jpg ]]; then
  lm_say "making the 4000 x 3000 test photo"
  convert -seed 5 -size 1000x750 plasma:fractal -resize '4000x3000!' -attenuate 0.2 +noise Gaussian \
    -quality 92 "$work/photo12.jpg"
fi
find "$work/src" -name '*.jpg' -delete
for ((i = 1; i <= files; i++)); do cp "$work/photo12.jpg" "$(printf '%s/src/photo%03d.jpg' "$work" "$i")"; done

lm_bench_display
ms() { echo $(( $(date +%s%N) / 1000000 )); }
results=$work/results.txt
{
  "$here/wine-exec.sh" "$prefix" "$dir/bench/bench_BatchProcess.exe" "$(WINEPREFIX=$prefix winepath -w "$work/src")" \
    "$(WINEPREFIX=$prefix winepath -w "$work/out")"
  t0=$(ms)
  "$host/bench/dialogs/peers_BatchVips" "$work/vips-one" "$work"/src/*.jpg
  t1=$(ms)
  VIPS_CONCURRENCY=1 "$host/bench/dialogs/peers_BatchVips" "$work/vips-one" "$work"/src/*.jpg
  t2=$(ms)
  for f in "$work"/src/*.jpg; do "$host/bench/dialogs/peers_BatchVips" "$work/vips-each" "$f"; done
  t3=$(ms)
  awk -v a=$((t1 - t0)) -v b=$((t2 - t1)) -v c=$((t3 - t2)) -v n="$files" 'BEGIN {
    printf "%-30s %10.1f ms  %8.1f ms a file\n", "vips_one_process", a, a / n
    printf "%-30s %10.1f ms  %8.1f ms a file\n", "vips_one_process_1_thread", b, b / n
    printf "%-30s %10.1f ms  %8.1f ms a file\n", "vips_process_per_file", c, c / n }'
} | tee "$results"
awk '
  { t[$1] = $2 }
  END {
    printf "\nratios (ours / peer; below 1 is faster):\n"
    printf "  batch, 3 effects   %5.2f x vips, one process for all files\n", t["batch_three_effects"] / t["vips_one_process"]
    printf "  batch, 3 effects   %5.2f x vips, one process, one thread\n", t["batch_three_effects"] / t["vips_one_process_1_thread"]
    printf "  batch, 3 effects   %5.2f x vips, one process per file\n", t["batch_three_effects"] / t["vips_process_per_file"]
  }' "$results" | tee -a "$results"
