#!/usr/bin/env bash
# A picture handed over by a second start (bench/app/bench_PictureHandOver.cpp):
# a copy of the program runs in front, a second is started with a 1600 x 1200
# JPEG, timed until the running copy shows it painted and the second copy
# has ended. This tree's release Lumatra.exe beside an earlier commit's, run
# in turn in the same session, RUNS times each (default 15):
#   scripts/bench-handover.sh EARLIER_TREE [runs]
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): its Lumatra.exe is built
# in its bench-win64 folder. Prints each run's times, the median and fastest
# milliseconds of each program, and each median over the earlier one's with
# the runs' own ratios (their median with a 95% interval from the runs drawn
# again at random, and their quartiles). Run until that interval is narrow
# enough to tell: on a loaded machine 60 runs or more.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

earlier=$(cd "${1:?name the checkout of the earlier commit}" && pwd)
runs=${2:-15}

"$here/setup.sh"
lm_bench_win64_in "$earlier" Lumatra
lm_bench_win64 Lumatra bench_PictureHandOver
lm_bench_display
picture=$dir/images/handover.jpg
if [[ ! -f $picture ]]; then
  mkdir -p "$dir/images"
  convert -seed 7 -size 400x300 plasma:fractal -resize '1600x1200!' -quality 90 "$picture"
fi
win() { WINEPREFIX=$prefix winepath -w "$1" 2>/dev/null; }
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_PictureHandOver.exe" "$(win "$picture")" "$runs" \
  "$(win "$earlier/build/bench-win64/src/app/Lumatra.exe")" "$(win "$dir/src/app/Lumatra.exe")"
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
