#!/usr/bin/env bash
# The print dialog in each state of the printer (bench/dialogs/bench_PrintStates.cpp):
# a printer offered, none offered (its queue refused a job) and offered again,
# the dialog's opening and the orientation radios' click action in each, on a
# PDF queue of a cupsd of the benchmark's own; this tree's build beside an
# earlier commit's, built from the same benchmark source and run in turn, a
# fresh session each time:
#   scripts/bench-print-states.sh EARLIER_TREE [rounds]      (default 15)
# EARLIER_TREE is a checkout of the earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT). The runs' lines go to
# build/bench-win64/print-states/, and a table of the medians over the
# rounds, with the ratio this / earlier, is printed at the end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LM_PRINT_BENCH=bench_PrintStates LM_PRINT_OUT=print-states LM_PRINT_TITLE="the print dialog's states" LM_PRINT_DIGITS=2 \
  exec "$here/bench-first-print.sh" "$@"
