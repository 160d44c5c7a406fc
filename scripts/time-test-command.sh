#!/usr/bin/env bash
# Times the README's test command as a developer on a new machine meets it:
#   scripts/time-test-command.sh [CPUS]      (default CPUS: 0,1, two processors)
# Clones the committed tree (HEAD) into a temporary folder and runs scripts/test.sh there on
# the given processors (taskset), twice: first cold, with an empty compiler cache and empty
# image-library cache, then warm, in a second clone over the cache the first run filled.
# Prints the minutes of each run, the commit and the load before each; keeps nothing.
# Debian's packages are taken as installed (run scripts/setup.sh once before).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
cpus=${1:-0,1}
ncpu=$(taskset -c "$cpus" nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git -C "$LM_ROOT" rev-parse --short HEAD)

run() {  # run NAME: one clone, one timed run of the test command
  local name=$1 start end
  git clone -q "$LM_ROOT" "$work/$name"
  lm_say "$name run of $commit on processors $cpus; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  start=$(date +%s)
  if ! (cd "$work/$name" && CCACHE_DIR=$work/ccache LM_DEPS_CACHE=$work/deps LM_JOBS=$ncpu \
        taskset -c "$cpus" scripts/test.sh >"$work/$name.log" 2>&1); then
    tail -n 30 "$work/$name.log"
    lm_say "$name run failed"
    exit 1
  fi
  end=$(date +%s)
  lm_say "$name run: $(( (end - start) / 60 )) min $(( (end - start) % 60 )) s; $(tail -n 1 "$work/$name.log")"
  rm -rf "$work/$name"
}
run cold
run warm
