#!/usr/bin/env bash
# A session's first print on the real program (bench/app/print_road.py):
# this tree's release Lumatra.exe beside earlier commits', each started, its
# Print button and the dialog's Print clicked, timed until the job lies in
# the spool of a cupsd of the benchmark's own, the builds in turn ROUNDS
# times (default 10):
#   scripts/bench-print-road.sh [--rounds N] EARLIER_TREE...
# Each EARLIER_TREE is a checkout of an earlier commit, made for the purpose
# (git worktree add --detach /tmp/earlier COMMIT): its Lumatra.exe is built in
# its bench-win64 folder. Prints a table of medians, each over the first
# build's (the first earlier tree's).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"
source "$here/cups.sh"

rounds=10
if [[ ${1:-} == --rounds ]]; then rounds=$2; shift 2; fi
(($#)) || { echo "name the checkouts of the earlier commits" >&2; exit 2; }
"$here/setup.sh"
exes=()
for tree in "$@"; do
  tree=$(cd "$tree" && pwd)
  lm_bench_win64_in "$tree" Lumatra lm_skin_files
  exes+=("$tree/build/bench-win64/src/app/Lumatra.exe")
done
lm_bench_win64 Lumatra lm_skin_files
exes+=("$dir/src/app/Lumatra.exe")
cups=$dir/print-road-cups
lm_start_cups "$cups" LmBenchPdf
trap 'lm_stop_cups; lm_remove_cups "$cups"' EXIT
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
CUPS_SERVER=$LM_CUPS_SOCKET python3 "$LM_ROOT/bench/app/print_road.py" "$rounds" "$prefix" "${exes[@]}"
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$LM_CUPS_PDF_DIR"/*.pdf 2>/dev/null || true
