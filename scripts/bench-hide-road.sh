#!/usr/bin/env bash
# The roads on which a window of the program hides, on the real program (bench/app/hide_road.py):
# a dialog's close, the region capture's start with the main window restored and maximised, the
# hide to the tray and the exit, each timed until the screen shows it (the exit: until the program
# has ended). This tree's release Lumatra.exe beside earlier commits', the builds in turn ROUNDS
# times (default 10), each session taking each step REPEATS times (default 3):
#   scripts/bench-hide-road.sh [--rounds N] [--repeats N] EARLIER_TREE...
# Each EARLIER_TREE is a checkout of an earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): its Lumatra.exe is built in its bench-win64
# folder. Prints a table of medians and of the rounds' ratios to the first build's (the first
# earlier tree's), with their spread.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

lm_bench_app_road hide_road.py "$@"
