#!/usr/bin/env bash
# The gallery's delete and add on the real program (bench/app/gallery_road.py): the delete of a
# tile, the delete of a category of 5 pictures and the add of 10 pictures through the Add button's
# open dialog, each timed from the input that answers or ends it until the screen shows it done; the
# add also until the grid is laid anew (the store's adds and the save), and from then to the thumbnails.
# This tree's release Lumatra.exe beside earlier commits', the builds in turn ROUNDS times
# (default 10), each session taking each step REPEATS times (default 3):
#   scripts/bench-gallery-road.sh [--rounds N] [--repeats N] EARLIER_TREE...
# Each EARLIER_TREE is a checkout of an earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): its Lumatra.exe is built in its bench-win64
# folder. Prints a table of medians and of the rounds' ratios to the first build's (the first
# earlier tree's), with their spread.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

lm_bench_app_road gallery_road.py "$@"
