#!/usr/bin/env bash
# A GIF of one pixel after 8 and 32 MB of comment sub-blocks read by the size
# read, the GIF reader and the whole picture road (Open, Insert, the batch,
# the New Picture pattern), by a release win64 build under Wine:
#   scripts/bench-gif-extensions.sh [repeats]        (default 3)
# Prints milliseconds per read (median and fastest), then each road's peak
# memory for the 32 MB file (the process's largest resident set less that of
# a run that reads nothing).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

repeats=${1:-3}
"$here/setup.sh"
lm_bench_win64 bench_GifExtensions
lm_bench_display
work=$dir/gif-extensions
mkdir -p "$work"
exe=$dir/bench/bench_GifExtensions.exe
"$here/wine-exec.sh" "$prefix" "$exe" "$(winepath -w "$work" 2>/dev/null || echo "Z:$work")" "$repeats"
peak() { /usr/bin/time -f %M "$here/wine-exec.sh" "$prefix" "$exe" --peak "$1" "Z:$work/comments32.gif" 2>&1 >/dev/null | tail -n1; }
none=$(peak none)
for road in size open picture; do
  echo "gif_comments_32mb_${road}_peak_mb $(( ($(peak "$road") - none) / 1024 ))"
done
