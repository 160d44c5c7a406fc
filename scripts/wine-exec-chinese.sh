#!/usr/bin/env bash
# Runs a Windows test program in a Chinese session (a zh_CN.UTF-8 locale:
# code page 936 and the Chinese user language under Wine), for tests of
# what a Chinese system lists or names differently:
#   wine-exec-chinese.sh PREFIX PROGRAM [ARGS...]
# The locale is made once beside the prefix. The program gets a Wine server
# of its own: the prefix is linked (not copied) into a temporary folder, and
# the server writes its registry through new files, which leaves the shared
# prefix (and the sessions of the tests beside it) as they were.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$1
shift
locales=$(dirname "$prefix")/locale
(
  flock 9
  if [[ ! -d $locales/zh_CN.UTF-8 ]]; then
    mkdir -p "$locales"
    localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" >/dev/null 2>&1 ||
      [[ -d $locales/zh_CN.UTF-8 ]] || { echo "wine-exec-chinese.sh: could not make the zh_CN.UTF-8 locale" >&2; exit 1; }
  fi
) 9>"$(dirname "$prefix")/.locale.lock"
tmp=$(mktemp -d)
cleanup() {
  WINEPREFIX=$tmp/prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
"$here/link-prefix.sh" "$prefix" "$tmp/prefix" || exit 1
LOCPATH=$locales LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$here/wine-exec.sh" "$tmp/prefix" "$@"
