#!/usr/bin/env bash
# A form with one of every control made, shown, painted and freed, CYCLES
# times, by a release win64 build under Wine on a display of its own:
#   scripts/bench-forms.sh [cycles]        (default 200)
# Prints milliseconds per cycle and per step (median and fastest): the
# framework's controls, then the skinned ones (built-in look and the skin
# "Rire"), each beside the same form of the platform's own windows, and the
# skinned classes taking turns (per control, against the median class).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

cycles=${1:-200}
"$here/setup.sh"
lm_bench_win64 bench_Forms_EveryControl bench_SkinForms_EveryControl lm_builtin_skin
lm_bench_display
skin=$(find "$dir" -name Rire.skn | head -n 1)
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_Forms_EveryControl.exe" "$cycles"
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_SkinForms_EveryControl.exe" "$((cycles / 2))"
"$here/wine-exec.sh" "$prefix" "$dir/bench/bench_SkinForms_EveryControl.exe" "$((cycles / 2))" \
  "$(WINEPREFIX=$prefix winepath -w "$skin" 2>/dev/null)"
