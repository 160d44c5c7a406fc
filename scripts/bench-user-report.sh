#!/usr/bin/env bash
# What a user waits for, in one run, into the section "What a user waits for"
# of docs/BENCHMARKS.md (the rest of the page is scripts/bench-report.sh's):
#   scripts/bench-user-report.sh [repeats, default 5]
# Runs scripts/bench-start.sh, bench-user-waits.sh (also pinned to processors 0
# and 1), bench-effect-dialogs.sh and bench-dialog-previews.sh one after the
# other; the load before and after is written beside the figures.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

repeats=${1:-5}
out=$LM_BUILD/bench-user-report
rm -rf "$out"
mkdir -p "$out"
load=$(cut -d' ' -f1-3 /proc/loadavg)
"$here/bench-start.sh" "$repeats" | tee "$out/start.txt"
"$here/bench-user-waits.sh" "$repeats" | tee "$out/user-waits.txt"
# The same on four processors (the save's goal) and on two (a small machine).
if command -v taskset >/dev/null; then
  taskset -c 0-3 "$here/bench-user-waits.sh" "$repeats" | tee "$out/user-waits-4cpu.txt"
  taskset -c 0,1 "$here/bench-user-waits.sh" "$repeats" | tee "$out/user-waits-2cpu.txt"
fi
"$here/bench-effect-dialogs.sh" "$repeats" | tee "$out/effect-dialogs.txt"
"$here/bench-dialog-previews.sh" 3 | tee "$out/dialog-previews.txt"
/usr/bin/python3 "$here/bench-user-report.py" "$out" "$LM_ROOT/docs/BENCHMARKS.md" "$load"
