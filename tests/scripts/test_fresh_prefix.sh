#!/usr/bin/env bash
# scripts/fresh-prefix.sh: the tests' prefix made from the base keeps nothing a
# run before wrote in it (a picture in the profile, a registry key, a drive),
# and nothing a run writes, in place or anew, reaches the base.
set -uo pipefail
fresh=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/fresh-prefix.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base=$work/base prefix=$work/prefix
mkdir -p "$base"/drive_c/windows/system32 "$base"/drive_c/users/u "$base"/dosdevices
echo dll > "$base/drive_c/windows/system32/kernel32.dll"
echo ini > "$base/drive_c/windows/win.ini"
echo reg > "$base/user.reg"
ln -s ../drive_c "$base/dosdevices/c:"
failures=0
check() {  # check WHAT COMMAND...
  if ! "${@:2}"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}

"$fresh" "$base" "$prefix" || { echo "FAILED: fresh-prefix.sh ended with status $?"; exit 1; }
check "the copy has the base's files" diff -r "$base" "$prefix" -x .lumatra-test-prefix
check "the copy's drive is a link to its own drive_c" test "$(readlink "$prefix/dosdevices/c:")" = ../drive_c
check "the copy is marked as the tests'" test -f "$prefix/.lumatra-test-prefix"
# A run writes: files in place, new files, a drive.
echo changed > "$prefix/drive_c/windows/win.ini"
echo changed > "$prefix/user.reg"
mkdir -p "$prefix/drive_c/users/u/Quorvan" && echo jpg > "$prefix/drive_c/users/u/Quorvan/Sample5.jpg"
ln -s /tmp "$prefix/dosdevices/e:"
check "a file written in place in the copy leaves the base's" test "$(cat "$base/drive_c/windows/win.ini")" = ini
check "the registry written in the copy leaves the base's" test "$(cat "$base/user.reg")" = reg
check "a new file of the copy is not in the base" test ! -e "$base/drive_c/users/u/Quorvan"

"$fresh" "$base" "$prefix" || { echo "FAILED: fresh-prefix.sh ended with status $?"; exit 1; }
check "the next copy has nothing the run wrote" diff -r "$base" "$prefix" -x .lumatra-test-prefix
check "the next copy has no drive the run added" test ! -L "$prefix/dosdevices/e:"
((failures == 0)) && echo "fresh-prefix.sh: all checks passed"
exit $((failures > 0))
