#!/usr/bin/env bash
# Times the README's test command as a developer on a new machine meets it:
#   scripts/time-test-command.sh [CPUS]      (default CPUS: 0,1, two processors)
# Clones the committed tree (HEAD) into a temporary folder and runs scripts/test.sh there on
# the given processors (taskset), twice: first cold, with an empty compiler cache and empty
# image-library cache, then warm, in a second clone over the cache the first run filled.
# The second clone takes the first's place: a developer's cache serves the same folder, and
# the cache tells folders apart (debug information holds the compile's folder).
# Then, in the warm clone, one source of the document engine is changed and the test command
# run again for its tests in the two configurations that run tests (a developer's loop).
# Prints the minutes of each run, the commit and the load before each, when each step
# began and the compiler cache's hits; keeps nothing.
# Debian's packages are taken as installed (run scripts/setup.sh once before).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
cpus=${1:-0,1}
ncpu=$(taskset -c "$cpus" nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$LM_ROOT" rev-parse --short HEAD)

# Each line of the log with the seconds since the run began, so that the
# steps' times can be read off it.
stamp() { local t0=$SECONDS line; while IFS= read -r line; do printf '%5d %s\n' $((SECONDS - t0)) "$line"; done; }

clone=$work/clone
# Each clone is of the commit named above, whatever the branch does meanwhile.
fresh_clone() { rm -rf "$clone"; git clone -q "$LM_ROOT" "$clone"; git -C "$clone" checkout -q "$commit"; }

timed() {  # timed NAME [ARGS...]: one timed run of the test command in the clone
  local name=$1 start end
  shift
  lm_say "$name run of $commit on processors $cpus; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  start=$(date +%s)
  # The cache's paths are taken relative to the clone, not to this tree (whose
  # CCACHE_BASEDIR and LM_BUILD common.sh exported).
  # A failed run still gives its time, and the runs after it still run: a test
  # that fails costs the next hour's figures otherwise.
  local result=passed
  if ! (cd "$clone" && CCACHE_DIR=$work/ccache CCACHE_BASEDIR=$clone LM_BUILD=$clone/build \
        LM_DEPS_CACHE=$work/deps LM_JOBS=$ncpu taskset -c "$cpus" scripts/test.sh "$@" 2>&1 |
          stamp >"$work/$name.log"); then
    result=FAILED
    failed=1
    grep -A 40 -E 'tests passed|FAILED:' "$work/$name.log" | head -n 60 >&2 || tail -n 30 "$work/$name.log" >&2
  fi
  end=$(date +%s)
  lm_say "$name run $result: $(( (end - start) / 60 )) min $(( (end - start) % 60 )) s; $(tail -n 1 "$work/$name.log")"
  # When each step began, for where the time went.
  grep -E '^ *[0-9]+ \[lumatra\] (building [a-z0-9]+$|configuring|building the image|creating|Wine prefix 1)' "$work/$name.log" >&2 || true
  grep -E '^ *[0-9]+ (Total Test time|[0-9]+% tests passed)' "$work/$name.log" >&2 || true
  CCACHE_DIR=$work/ccache ccache -s | grep -E 'Hits|Misses|Cache size' >&2 || true
}

failed=0
fresh_clone
timed cold
fresh_clone
timed warm
# Code, not a comment: the cache would find a unit that differs by a comment alone.
printf 'static_assert(true, "a change the compiler cache has not seen");\n' >>"$clone/src/document/ImageDraw_Shapes.cpp"
LM_CONFIGS="host win64" timed one-source -R ImageDraw_Shapes
exit "$failed"
