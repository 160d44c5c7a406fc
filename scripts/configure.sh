# lm_configure CONFIG: configures $LM_BUILD/CONFIG once (sourced, not run).
lm_configure() {
  local cfg=$1 dir=$LM_BUILD/$1
  # The build machine's tools are built once for all configurations of the root.
  local args=(-G Ninja -S "$LM_ROOT" -B "$dir" -DLM_CONFIG="$cfg" -DLM_TOOLS_DIR="$LM_BUILD/hosttools")
  case $cfg in
    host)
      # clang, the compiler libFuzzer needs: the fuzz targets' replay programs
      # are compiled here as the fuzz folder compiles them, so whatever only
      # clang warns of fails the test run, not the first fuzzing after it.
      # -O1 keeps sanitizer builds quick to run; -g1 keeps the line numbers of
      # their reports (not the variables: a tenth of the build's time).
      args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1") ;;
    fuzz)
      # The fuzz targets as libFuzzer programs, for fuzzing by hand (not part of
      # the test run: the host folder compiles the same code with the same clang).
      args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLM_FUZZ=ON -DLM_CONFIG=host
             -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1") ;;
    win64|win32)
      # Release code, assertions kept.
      args+=(-DCMAKE_TOOLCHAIN_FILE="$LM_ROOT/cmake/toolchain-$cfg.cmake"
             -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2)
      if [[ $cfg == win64 ]]; then
        args+=(-DLM_DEPS_PREFIX="$LM_DEPS_CACHE/x86_64-w64-mingw32")
      else
        args+=(-DLM_DEPS_PREFIX="$LM_DEPS_CACHE/i686-w64-mingw32")
      fi ;;
    bench)
      args+=(-DLM_BENCH=ON -DCMAKE_BUILD_TYPE=Release) ;;
    bench-win64)
      # The Windows benchmark programs: a release win64 build run under Wine.
      args=(-G Ninja -S "$LM_ROOT" -B "$dir" -DLM_CONFIG=win64 -DLM_BENCH=ON -DLM_TOOLS_DIR="$LM_BUILD/hosttools"
            -DCMAKE_TOOLCHAIN_FILE="$LM_ROOT/cmake/toolchain-win64.cmake" -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2
            -DLM_DEPS_PREFIX="$LM_DEPS_CACHE/x86_64-w64-mingw32") ;;
    *) lm_say "unknown configuration $cfg"; return 1 ;;
  esac
  if [[ ! -f $dir/build.ninja ]]; then
    lm_say "configuring $cfg"
    cmake "${args[@]}" >/dev/null
  elif [[ $cfg == host ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; then
    # A folder configured when g++ built the host: the compiler of a folder
    # cannot change in place.
    lm_say "configuring $cfg afresh for clang"
    cmake --fresh "${args[@]}" >/dev/null
  fi
}

# lm_bench_win64 TARGET...: the release win64 benchmark build (configured once), the targets built
# and its Wine prefix made; sets dir (the build folder) and prefix (its Wine prefix).
lm_bench_win64() {
  lm_configure bench-win64
  dir=$LM_BUILD/bench-win64
  prefix=$dir/wineprefix
  lm_say "building $*"
  cmake --build "$dir" -j "$LM_JOBS" --target "$@" >/dev/null
  "$LM_ROOT/scripts/wine-prefix.sh" "$prefix"
}

# lm_bench_win64_in TREE TARGET...: the same build in another checkout (an earlier commit's, for a
# benchmark beside it), by that tree's own scripts into its own build folder.
lm_bench_win64_in() {
  local tree=$1
  shift
  (cd "$tree" && unset LM_ROOT LM_BUILD && source scripts/common.sh && source scripts/configure.sh &&
     lm_bench_win64 "$@")
}

# lm_bench_app_road SCRIPT [--rounds N] [--repeats N] EARLIER_TREE...: a benchmark of bench/app on
# the real program: the release Lumatra.exe of each earlier checkout and of this tree, handed to
# bench/app/SCRIPT with the rounds (default 10) and the repeats a session (default 3).
lm_bench_app_road() {
  local script=$1 rounds=10 repeats=3 tree
  shift
  while (($#)); do
    case $1 in
      --rounds) rounds=$2; shift 2 ;;
      --repeats) repeats=$2; shift 2 ;;
      *) break ;;
    esac
  done
  (($#)) || { echo "name the checkouts of the earlier commits" >&2; return 2; }
  "$LM_ROOT/scripts/setup.sh"
  local exes=()
  for tree in "$@"; do
    tree=$(cd "$tree" && pwd)
    lm_bench_win64_in "$tree" Lumatra lm_skin_files
    exes+=("$tree/build/bench-win64/src/app/Lumatra.exe")
  done
  lm_bench_win64 Lumatra lm_skin_files
  exes+=("$dir/src/app/Lumatra.exe")
  lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
  python3 "$LM_ROOT/bench/app/$script" "$rounds" "$repeats" "$prefix" "${exes[@]}"
  lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
}

# lm_bench_earlier TREE NAME FILE...: the checkout TREE of an earlier commit (made for the purpose:
# never committed to) gets the Windows benchmark NAME as it is here: FILE... (paths under the root:
# its source and the headers of bench/ it needs) copied over, and its lines of bench/CMakeLists.txt
# (its call, with what follows it up to the next benchmark's comment) put in after the composition
# benchmark's when it has none; then NAME is built there as lm_bench_win64_in builds it.
lm_bench_earlier() {
  local tree=$1 name=$2 file
  shift 2
  for file in "$@"; do cp "$LM_ROOT/$file" "$tree/$file"; done
  if ! grep -q "$name SOURCES" "$tree/bench/CMakeLists.txt"; then
    python3 - "$LM_ROOT/bench/CMakeLists.txt" "$tree/bench/CMakeLists.txt" "$name" <<'PY'
import sys
ours = open(sys.argv[1]).read().splitlines(keepends=True)
start = next(i for i, l in enumerate(ours) if f"lm_win_benchmark({sys.argv[3]} SOURCES" in l)
end = start + 1
while end < len(ours) and not ours[end].lstrip().startswith(("#", "lm_win_benchmark(", "add_executable(", "return()")):
    end += 1
theirs = open(sys.argv[2]).read().splitlines(keepends=True)
at = next(i for i, l in enumerate(theirs) if "lm_win_benchmark(bench_Composition " in l) + 1
open(sys.argv[2], "w").write("".join(theirs[:at] + ours[start:end] + theirs[at:]))
PY
  fi
  lm_bench_win64_in "$tree" "$name"
}

# lm_bench_display: a display of the benchmark's own; it and the prefix's wineserver stop at exit,
# and the folders the start and user-wait benchmarks leave in the prefix's temporary folder
# (hundreds of megabytes a run: saved photos and documents) go with them.
lm_bench_display() {
  source "$LM_ROOT/scripts/xvfb.sh"
  lm_start_xvfb
  trap 'WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; kill "$LM_XVFB_PID" 2>/dev/null || true
        rm -rf "$prefix"/drive_c/users/*/Temp/lm_bench_start_* "$prefix"/drive_c/users/*/Temp/lm_bench_userwaits_*' EXIT
  export DISPLAY=$LM_XVFB_DISPLAY
}
