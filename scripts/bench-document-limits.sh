#!/usr/bin/env bash
# The documents at and just over every limit a document has (10,000 objects:
# rectangles opaque, translucent and turned, ellipses with shadows, texts, and
# every kind in turn; 10,000 saved selections, a document file's table size,
# 30,000,000 pixels of a picture or of a kept original), each opened by the main window of the
# release program under Wine on a display of its own, with the load before
# and after (bench/shell/bench_DocumentLimits.cpp). Goal: each opened or
# refused, naming the limit, in under 3 s.
#   scripts/bench-document-limits.sh [repeats [name]]   (default 3; name: only the rows naming it)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

repeats=${1:-3}
only=${2:-}
"$here/setup.sh"
lm_bench_win64 bench_DocumentLimits
lm_bench_display
trap 'WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; kill "$LM_XVFB_PID" 2>/dev/null || true
      rm -rf "$prefix"/drive_c/users/*/Temp/lm_bench_limits_*' EXIT
{
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_DocumentLimits.exe" "$repeats" ${only:+"$only"}
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$dir/document-limits.txt"
