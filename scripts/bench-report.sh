#!/usr/bin/env bash
# Runs the benchmarks behind the tables of docs/BENCHMARKS.md and writes the
# tables it ran; every other table stays as the page has it, with the commit,
# load and build of its own run:
#   scripts/bench-report.sh [TABLE ...]        (default: every table)
# TABLE is one of (with about what each takes on a quiet machine):
#   resize       resizing and turning against vips, ImageMagick, Pillow
#                (bench_Ras32_Resamplers, medians of 7 runs; 4-6 minutes)
#   filters      filters and blend modes against the peers (bench_Filters; 2-3 minutes)
#   blend        blend rows and fills against pixman (bench_Ras32_Blend; under a minute)
#   images       image files: the win64 program under Wine beside TurboJPEG,
#                vips and Pillow (scripts/bench-images.sh; 4-6 minutes with 3 repeats)
#   composition  composition while dragging (scripts/bench-composition.sh; 1-2 minutes)
#   others       the programs without peers (lines, image, data table, cipher; 1-2 minutes)
# plus the builds when the sources changed. LM_BENCH_REPEATS sets the image
# files' repeats (default 3; a lone number as the argument does too).
# Each table's figures and conditions (commit, the load when its run started
# and ended, the build) go to build/bench-report/TABLE; scripts/bench-report.py
# composes the page from the tables run now and the page's other tables.
# The page is not written when the load was above the processors at any of
# the run's start or end (LM_BENCH_PAGE=FILE writes another file instead, for
# trying the generator; LM_BENCH_ANY_LOAD=1 writes it whatever the load).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

all=(resize filters blend images composition others)
tables=()
repeats=${LM_BENCH_REPEATS:-3}
for a in "$@"; do
  if [[ $a =~ ^[0-9]+$ ]]; then repeats=$a; continue; fi
  [[ " ${all[*]} " == *" $a "* ]] || { lm_say "unknown table $a (one of: ${all[*]})"; exit 2; }
  tables+=("$a")
done
((${#tables[@]})) || tables=("${all[@]}")
page=${LM_BENCH_PAGE:-$LM_ROOT/docs/BENCHMARKS.md}

too_busy() {
  [[ -z ${LM_BENCH_ANY_LOAD:-} ]] &&
    awk -v l="$(cut -d' ' -f1 /proc/loadavg)" -v n="$(nproc)" 'BEGIN { exit !(l > n) }'
}
# On a busy machine the figures do not reproduce: refuse before the minutes of running.
if too_busy; then
  lm_say "load $(cut -d' ' -f1 /proc/loadavg) above $(nproc) processors: not running; $page is left as it is"
  exit 1
fi

commit=$(git -C "$LM_ROOT" rev-parse --short HEAD)
[[ -z $(git -C "$LM_ROOT" status --porcelain --untracked-files=no) ]] || commit+=" with changes not committed"
out=$LM_BUILD/bench-report

# The build a table's figures come from, in words.
compiler_of() {  # CMakeCache.txt
  local cxx
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1")
  # A toolchain file's compiler is not in the cache.
  [[ -n $cxx ]] || cxx=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "${1%/*}"/CMakeFiles/*/CMakeCXXCompiler.cmake |
    head -n1)
  "$cxx" --version 2>/dev/null | head -n1 || echo "$cxx"
}
native_build() {
  local flags
  flags=$(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' "$LM_BUILD/bench/CMakeCache.txt")
  echo "the native release build on the host ($(compiler_of "$LM_BUILD/bench/CMakeCache.txt"), ${flags:-default release flags}), peers in the same process"
}
wine_build() {
  echo "the shipped program's build (win64, $(compiler_of "$LM_BUILD/bench-win64/CMakeCache.txt"), -O2) under $(wine --version 2>/dev/null || echo Wine)$1"
}

# Runs one table into $out/TABLE, with conditions.txt beside its figures.
run_table() {
  local t=$1 dir=$out/$1 load0 started
  rm -rf "$dir"
  mkdir -p "$dir"
  load0=$(cut -d' ' -f1-3 /proc/loadavg)
  started=$(date -u '+%Y-%m-%d %H:%M UTC')
  local build
  case $t in
    resize | filters | blend | others)
      local programs
      case $t in
        resize) programs=(bench_Ras32_Resamplers) ;;
        filters) programs=(bench_Filters) ;;
        blend) programs=(bench_Ras32_Blend) ;;
        others) programs=(bench_Ras32_Lines bench_Ras32_Image bench_HyDataTable bench_Crypt_Cast128) ;;
      esac
      "$here/bench.sh" --build-only "${programs[@]}"
      load0=$(cut -d' ' -f1-3 /proc/loadavg)  # the build is not the table's
      for p in "${programs[@]}"; do
        local exe
        exe=$(find "$LM_BUILD/bench/bench" -type f -name "$p" -perm -u+x | head -n1)
        [[ -n $exe ]] || { lm_say "no $p built"; continue; }
        lm_say "running $p"
        "$exe" --benchmark_out="$dir/$p.json" --benchmark_out_format=json
      done
      build=$(native_build) ;;
    images)
      "$here/bench-images.sh" "$repeats"
      cp "$LM_BUILD/bench-win64/images/results.txt" "$dir/results.txt"
      build=$(wine_build "; the peers natively on the host") ;;
    composition)
      "$here/bench-composition.sh" | tee "$dir/composition.txt"
      build=$(wine_build "") ;;
  esac
  {
    echo "commit $commit"
    echo "started $started"
    echo "load_start $load0"
    echo "load_end $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "build $build"
  } >"$dir/conditions.txt"
}

for t in "${tables[@]}"; do run_table "$t"; done
if too_busy; then
  lm_say "load $(cut -d' ' -f1 /proc/loadavg) above $(nproc) processors at the end: $page is left as it is"
  exit 1
fi
/usr/bin/python3 "$here/bench-report.py" "$out" "$page" "${tables[@]}"
