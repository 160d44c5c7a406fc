#!/usr/bin/env bash
# Image files on a 6000 x 4000 photo: the program's decoder, writers and
# thumbnails (a release win64 build under Wine) against the peers in memory
# on the host in the same run (TurboJPEG, libvips, Pillow: peers_Images),
# with the ratios.
#   scripts/bench-images.sh [repeats]        (default 5; medians are compared)
# The pictures are made once (ImageMagick) and kept in the build folder: the
# 24 and 30 megapixel photos with full-size chroma (4:4:4) and again with the
# chroma at half size each way (4:2:0), as cameras write them. The
# lines go to build/bench-win64/images/results.txt as well (read by
# scripts/bench-report.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

repeats=${1:-5}
"$here/setup.sh"
# The peers run in a host program; Pillow in Debian's Python.
peers=(libturbojpeg0-dev libvips-dev python3-pil imagemagick libjpeg-turbo-progs libvips-tools time)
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

dir=$LM_BUILD/bench-win64
cmake -G Ninja -S "$LM_ROOT" -B "$dir" -DLM_CONFIG=win64 -DLM_BENCH=ON \
  -DCMAKE_TOOLCHAIN_FILE="$LM_ROOT/cmake/toolchain-win64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 \
  -DLM_DEPS_PREFIX="$LM_DEPS_CACHE/x86_64-w64-mingw32" >/dev/null
lm_build "$dir" --target bench_HyFileUtils_Image
host=$LM_BUILD/bench
cmake -G Ninja -S "$LM_ROOT" -B "$host" -DLM_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
lm_build "$host" --target peers_Images bench_SmallFiles

work=$dir/images
mkdir -p "$work/out"
if [[ ! -f $work/photo30.jpg ]]; then
  lm_say "making the 6000 x 5000 (30 megapixel, the largest the program opens) test photo"
  convert -seed 11 -size 1800x1250 plasma:fractal -resize '6000x5000!' -attenuate 0.2 +noise Gaussian \
    -quality 92 "$work/photo30.jpg"
fi
if [[ ! -f $work/photo.png ]]; then
  lm_say "making the 6000 x 4000 test photo"
  # A smooth fractal landscape with a little grain: compresses like a photo.
  convert -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.2 +noise Gaussian \
    -quality 92 "$work/photo.jpg"
  convert "$work/photo.jpg" "$work/photo.png"
fi
if [[ ! -f $work/photo30_420.jpg ]]; then
  lm_say "making the two test photos again with 4:2:0 chroma"
  convert -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.2 +noise Gaussian \
    -sampling-factor 4:2:0 -quality 92 "$work/photo420.jpg"
  convert -seed 11 -size 1800x1250 plasma:fractal -resize '6000x5000!' -attenuate 0.2 +noise Gaussian \
    -sampling-factor 4:2:0 -quality 92 "$work/photo30_420.jpg"
fi

# Small real files: fourteen of the tree's pictures (documents, skinned frames,
# buttons, print previews) and the photo at three small sizes, each as a BMP
# and as PNG, JPEG and GIF (68 files), for the time a small file's open takes
# beside Pillow's.
small=$work/small
if [[ ! -f $small/.made ]]; then
  lm_say "making the small files"
  rm -rf "$small"
  mkdir -p "$small"
  for f in document/callout_frames document/styles_polygon document/styles_rectangle document/text_golden \
      document/free_shape_handles document/styles_text document/control_layer_object \
      framework/ExtCtrls_golden shell/tool_glyphs shell/node_buttons_editing \
      skin/frame/rire_300x200_active skin/frame/rire_240x180_active skin/frame/default_200x150_active \
      print/PreviewFitPage photo_1024 photo_640 photo_320; do
    name=$(basename "$f")
    case $name in
      photo_*) convert "$work/photo.jpg" -resize "${name#photo_}x" -type TrueColor "BMP3:$small/$name.bmp" ;;
      *) cp "$LM_ROOT/tests/data/$f.bmp" "$small/$name.bmp" ;;
    esac
    convert "$small/$name.bmp" "$small/$name.png"
    convert "$small/$name.bmp" -quality 90 "$small/$name.jpg"
    convert "$small/$name.bmp" "$small/$name.gif"
  done
  touch "$small/.made"
fi

prefix=$dir/wineprefix
"$here/wine-prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A warm server: the timings below are the program's own anyway. One left
# from an earlier run that ended early is ended first (-p refuses beside it).
wineserver -k 2>/dev/null || true
wineserver -p

# Median and fastest wall time in ms of a command run $repeats times (the
# command-line peers of the 30-megapixel rows: djpeg, vipsthumbnail).
time_tool() {
  local name=$1; shift
  local ms=()
  for ((i = 0; i < repeats; i++)); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    ms+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${ms[@]}" | sort -n | awk -v n="$name" '{v[NR] = $1} END {printf "%-28s %9.1f %9.1f\n", n, v[int((NR + 1) / 2)] / 1000, v[1] / 1000}'
}

# A build beside a measurement: on the processors CPUS (a list for taskset),
# one compiler for each making one of the tree's units over and over, as a
# developer's build keeps them busy; busy_stop ends them (their process groups).
busy_groups=()
busy_start() {
  local cpus=$1 n
  for n in ${cpus//,/ }; do
    setsid taskset -c "$cpus" bash -c 'while :; do clang++ -std=c++20 -O2 -I"$1/src" -c -o /dev/null \
      "$1/src/Component/Raster32/Ras32_Resamplers.cpp"; done' _ "$LM_ROOT" >/dev/null 2>&1 &
    busy_groups+=($!)
  done
  sleep 2  # the compilers under way
}
busy_stop() {
  local g
  for g in "${busy_groups[@]}"; do kill -- "-$g" 2>/dev/null || true; done
  busy_groups=()
}
trap busy_stop EXIT

results=$work/results.txt
{
  wine "$dir/bench/bench_HyFileUtils_Image.exe" "$(winepath -w "$work/photo.jpg")" \
    "$(winepath -w "$work/photo.png")" "$(winepath -w "$work/out")" "$repeats" \
    "$(winepath -w "$work/photo30.jpg")" "$(winepath -w "$work/photo420.jpg")" \
    "$(winepath -w "$work/photo30_420.jpg")" </dev/null
  # Peak memory from outside: the system's largest resident size of a run
  # that makes the thumbnail (the whole picture at the program's limit takes 114 MB),
  # less that of a run that only starts and ends (Wine's own share).
  peak_kb() { /usr/bin/time -f %M wine "$dir/bench/bench_HyFileUtils_Image.exe" --peak "$1" \
    "$(winepath -w "$work/photo30.jpg")" </dev/null 2>&1 >/dev/null | tail -n1; }
  awk -v b="$(peak_kb none)" -v t="$(peak_kb thumbnail)" 'BEGIN { printf "peak_mb_thumbnail_30mp %.1f\n", (t - b) / 1024 }'
  time_tool ref_djpeg_30mp djpeg -outfile /dev/null "$work/photo30.jpg"
  time_tool ref_vipsthumbnail_30mp vipsthumbnail "$work/photo30.jpg" -s 160x120 -o "$work/out/vips30.jpg"
  time_tool ref_vipsthumbnail_30mp_256 vipsthumbnail "$work/photo30.jpg" -s 256 -o "$work/out/vips30_256.jpg"
  time_tool ref_vipsthumbnail_30mp_420 vipsthumbnail "$work/photo30_420.jpg" -s 160x120 -o "$work/out/vips30_420.jpg"
  time_tool ref_vipsthumbnail_30mp_256_420 vipsthumbnail "$work/photo30_420.jpg" -s 256 \
    -o "$work/out/vips30_256_420.jpg"
  "$host/bench/foundation/peers_Images" "$work/photo.jpg" "$work/photo.png" "$repeats" "$work/photo420.jpg" "$work/out"
  # Saving the q90 JPEG on two processors (0 and 1) while a build runs on the
  # same two: ours (its pool then has those two) and Pillow, each pinned there.
  busy_start 0,1
  LM_BENCH_ONLY=save_jpeg_q90 taskset -c 0,1 wine "$dir/bench/bench_HyFileUtils_Image.exe" \
    "$(winepath -w "$work/photo.jpg")" "$(winepath -w "$work/photo.png")" "$(winepath -w "$work/out")" \
    "$repeats" </dev/null | sed -n 's/^save_jpeg_q90 /save_jpeg_q90_2_cpus_busy /p'
  LM_BENCH_ONLY=pillow_save_jpeg_q90 taskset -c 0,1 "$host/bench/foundation/peers_Images" "$work/photo.jpg" \
    "$work/photo.png" "$repeats" "$work/photo420.jpg" "$work/out" |
    sed -n 's/^pillow_save_jpeg_q90 /pillow_save_jpeg_q90_2_cpus_busy /p'
  busy_stop
  wine "$dir/bench/bench_HyFileUtils_Image.exe" --small "$(winepath -w "$small")" 20 </dev/null
  # The same files, the JPEGs left out, by the portable decoders natively on
  # the host (no Wine): how much of the small files' gap to Pillow is Wine's.
  "$host/bench/foundation/bench_SmallFiles" "$small" 20
  # Pillow on the same: each small file opened and decoded (the median of 20),
  # and the 30-megapixel thumbnail to 256 the way Pillow makes one (the JPEG
  # decoded reduced, then shrunk with lanczos).
  /usr/bin/python3 - "$small" "$work/photo30.jpg" "$repeats" "$work/photo30_420.jpg" <<'PY'
import os, sys, time
from PIL import Image
folder, large, reps = sys.argv[1], sys.argv[2], int(sys.argv[3])
def median(f, n):
    ms = []
    for _ in range(n):
        t = time.perf_counter(); f(); ms.append((time.perf_counter() - t) * 1000)
    ms.sort()
    return ms[len(ms) // 2], ms[0]
def open_file(name):
    with Image.open(name) as im:
        im.load()
names = [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if not f.startswith('.')]
each = sorted(median(lambda n=n: open_file(n), 20)[0] for n in names)
print('pillow_small_files_open %9.3f %9.3f max=%.3f' % (each[len(each) // 2], each[0], each[-1]), flush=True)
# The files ours opens natively too (no JPEG).
plain = sorted(median(lambda n=n: open_file(n), 20)[0] for n in names if not n.endswith('.jpg'))
print('pillow_small_files_open_no_jpeg %9.3f %9.3f max=%.3f' % (plain[len(plain) // 2], plain[0], plain[-1]),
      flush=True)
gif = sorted(median(lambda n=n: open_file(n), 20)[0] for n in names if n.endswith('.gif'))
print('pillow_small_files_open_gif %9.3f %9.3f max=%.3f' % (gif[len(gif) // 2], gif[0], gif[-1]), flush=True)
# In turn, as ours: each file once a round, its median over 20 rounds.
rounds = {n: [] for n in names}
for _ in range(20):
    for n in names:
        t = time.perf_counter(); open_file(n); rounds[n].append((time.perf_counter() - t) * 1000)
turn = sorted(sorted(v)[len(v) // 2] for v in rounds.values())
print('pillow_small_files_open_in_turn %9.3f %9.3f max=%.3f' % (turn[len(turn) // 2], turn[0], turn[-1]), flush=True)
def thumb(name=large):
    with Image.open(name) as im:
        im.draft('RGB', (256, 256))
        im.thumbnail((256, 256), Image.LANCZOS)
print('pillow_thumbnail_30mp_256 %9.1f %9.1f' % median(thumb, reps), flush=True)
print('pillow_thumbnail_30mp_256_420 %9.1f %9.1f' % median(lambda: thumb(sys.argv[4]), reps), flush=True)
PY
} | tee "$results"
wineserver -k || true

# The JPEG the program saved at quality 90 and Pillow's from the same pixels:
# the save row compares like with like when the bytes are the same, or when
# the only difference is the restart markers of a file encoded in stripes
# (then the two decode to the same pixels; the bytes they add are counted).
if cmp -s "$work/out/out90.jpg" "$work/out/pillow90.jpg"; then
  echo "jpeg_q90_bytes_as_pillow same_bytes" | tee -a "$results"
elif /usr/bin/python3 - "$work/out/out90.jpg" "$work/out/pillow90.jpg" <<'PY'
import sys
from PIL import Image
a, b = Image.open(sys.argv[1]), Image.open(sys.argv[2])
sys.exit(0 if a.size == b.size and a.tobytes() == b.tobytes() else 1)
PY
then
  echo "jpeg_q90_bytes_as_pillow same_pixels" | tee -a "$results"
  echo "jpeg_q90_bytes_added $(( $(stat -c %s "$work/out/out90.jpg") - $(stat -c %s "$work/out/pillow90.jpg") ))" |
    tee -a "$results"
else
  echo "jpeg_q90_bytes_as_pillow DIFFERENT" | tee -a "$results"
fi

# The PNG the program wrote must open elsewhere with the same pixels.
if /usr/bin/python3 - "$work/photo.jpg" "$work/out/out.png" <<'PY'
import sys
from PIL import Image
a = Image.open(sys.argv[1]).convert('RGB')
b = Image.open(sys.argv[2]); b.load()
sys.exit(0 if b.mode == 'RGB' and a.tobytes() == b.tobytes() else 1)
PY
then echo "png_check_pillow same_pixels" | tee -a "$results"; else echo "png_check_pillow DIFFERENT" | tee -a "$results"; fi
if [[ $(compare -metric AE "$work/photo.jpg" "$work/out/out.png" null: 2>&1) == 0 ]]; then
  echo "png_check_imagemagick same_pixels" | tee -a "$results"
else
  echo "png_check_imagemagick DIFFERENT" | tee -a "$results"
fi

# Ratios of the medians: the peer doing the same work over ours (above 1: ours is faster).
awk '
  !/^#/ { t[$1] = $2; b[$1] = $4 }
  function r(label, ours, peer, goal) {
    if (t[ours] > 0 && t[peer] > 0) printf "  %-34s %5.2f x %s%s\n", label, t[peer] / t[ours], peer, goal
  }
  END {
    printf "\nratios (median, peer / ours; above 1 is faster):\n"
    r("open JPEG (file, new bitmap)", "open_jpeg", "peer_turbojpeg_new_buffer", "  (goal 1.2)")
    r("open JPEG (file, new bitmap)", "open_jpeg", "peer_vips_open_jpeg_1_thread", "  (goal 1.2)")
    r("open JPEG (file, new bitmap)", "open_jpeg", "peer_vips_open_jpeg_all_threads", "  (goal 1)")
    r("open JPEG from memory", "open_jpeg_from_memory", "peer_turbojpeg_new_buffer", "")
    r("JPEG decode, reused memory", "jpeg_memory_reused_bitmap", "peer_turbojpeg_reused_buffer", "")
    r("save JPEG q80 (file)", "save_jpeg_q80", "peer_turbojpeg_encode_q80", "")
    r("save JPEG q90 (file)", "save_jpeg_q90", "pillow_save_jpeg_q90", "  (goal 1.2)")
    r("open JPEG, 1 thread", "open_jpeg_1_thread", "peer_vips_open_jpeg_1_thread", "")
    r("JPEG decode, reused memory, 1 thread", "jpeg_memory_reused_bitmap", "peer_vips_open_jpeg_reused_1_thread", "  (goal 1)")
    r("JPEG encode q90 alone (memory)", "jpeg_encode_q90_memory", "peer_turbojpeg_encode_q90", "")
    r("open PNG (file, new bitmap)", "open_png", "pillow_open_png", "  (goal 1.2)")
    r("open PNG (file, new bitmap)", "open_png", "peer_vips_open_png_1_thread", "  (goal 1.2)")
    r("open PNG (file, new bitmap)", "open_png", "peer_vips_open_png_all_threads", "  (goal 1)")
    r("PNG level 6, 1 thread", "png_memory_level6_1_thread", "pillow_png_level6", "  (goal 1.2)")
    r("PNG level 6, all threads (vs 1)", "png_memory_level6_all_threads", "pillow_png_level6", "")
    r("save PNG (file, all threads vs 1)", "save_png", "pillow_png_level6", "")
    r("thumbnail 160x120", "thumbnail_160x120_full", "peer_vips_thumbnail_1_thread", "  (goal 1.2)")
    r("thumbnail 160x120", "thumbnail_160x120_full", "peer_vips_thumbnail_all_threads", "  (goal 1)")
    r("open JPEG 30 MP (file)", "open_jpeg_30mp", "ref_djpeg_30mp", "")
    r("thumbnail 30 MP (file)", "thumbnail_30mp_full", "ref_vipsthumbnail_30mp", "")
    r("thumbnail 30 MP to 256 (file)", "thumbnail_30mp_256", "pillow_thumbnail_30mp_256", "  (goal 1.2)")
    r("thumbnail 30 MP to 256 (file)", "thumbnail_30mp_256", "ref_vipsthumbnail_30mp_256", "")
    r("thumbnail 160x120, 4:2:0", "thumbnail_160x120_full_420", "peer_vips_thumbnail_420_1_thread", "  (goal 1.2)")
    r("thumbnail 160x120, 4:2:0", "thumbnail_160x120_full_420", "peer_vips_thumbnail_420_all_threads", "  (goal 1)")
    r("thumbnail 30 MP (file), 4:2:0", "thumbnail_30mp_full_420", "ref_vipsthumbnail_30mp_420", "")
    r("thumbnail 30 MP to 256 (file), 4:2:0", "thumbnail_30mp_256_420", "pillow_thumbnail_30mp_256_420", "  (goal 1.2)")
    r("thumbnail 30 MP to 256 (file), 4:2:0", "thumbnail_30mp_256_420", "ref_vipsthumbnail_30mp_256_420", "")
    r("small file open (median file)", "small_files_open", "pillow_small_files_open", "  (goal 1.2)")
    r("small files opened in turn (median file)", "small_files_open_in_turn", "pillow_small_files_open_in_turn", "")
    r("small file open, no JPEG, under Wine", "small_files_open_no_jpeg", "pillow_small_files_open_no_jpeg", "")
    r("small file open, no JPEG, on the host", "host_small_files_open_no_jpeg", "pillow_small_files_open_no_jpeg", "")
  }' "$results"
