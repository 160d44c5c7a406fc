#!/usr/bin/env bash
# Runs a Windows program under wine64 in the given prefix:
#   wine-exec.sh PREFIX PROGRAM [ARGS...]
# The prefix is made by scripts/wine-prefix.sh; WINEDEBUG defaults to silence
# but for a module that fails to load or start and an unhandled exception:
# a program that ends before it prints anything then still says why.
# Run by ctest alone, too: Wine's processes start with a fixed address layout.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lm_fixed_layout "$@" || true
prefix=$1; shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all,err+module,err+seh}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The helper processes Wine starts on first use (services, the desktop
# process) outlive the program and inherit its output: through a pipe, the
# caller would wait for them. A file has no such end to wait for.
out=$(mktemp)
wine "$@" </dev/null >"$out" 2>&1
rc=$?
# A test program says something before its first test, and says why when it
# crashes or an exception ends it (tests/TestMain.cpp). One that failed with
# no word at all never ran its main: Wine did not start it (seen once, in a
# full run on a shared machine). It is started once more, and the log says
# so; a second such end is the failure.
if ((rc != 0)) && [[ ! -s $out ]]; then
  echo "wine-exec.sh: $1 ended with status $rc before it printed anything; starting it again" >&2
  WINEDEBUG=${WINEDEBUG},err+all wine "$@" </dev/null >"$out" 2>&1
  rc=$?
fi
cat "$out"
# A test program that dies under Wine (a stack overflow, say) can end with
# status 0: once its tests have started, only their closing line says they
# all ran.
if ((rc == 0)) && grep -q '^\[==========\] Running ' "$out" &&
   ! grep -q '^\[==========\] .* ran\.' "$out"; then
  echo "wine-exec.sh: the test program ended before its tests did" >&2
  rc=1
fi
rm -f "$out"
exit $rc
