#!/usr/bin/env bash
# The capture selection window's paint per mouse move on frozen screens of
# 1920 x 1080 and 3840 x 2160, by a release win64 build under Wine on a display of its own:
#   scripts/bench-capture-window.sh [moves]     (default 60)
# Prints milliseconds per move (median, fastest, slowest) beside one copy of the
# frozen screen, and whether each stays under the 16 ms goal.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

repeats=${1:-60}
"$here/setup.sh"
lm_bench_win64 bench_CaptureWindow
lm_bench_display
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_CaptureWindow.exe" "$repeats"
