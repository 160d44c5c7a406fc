#!/usr/bin/env bash
# Makes PREFIX afresh as a copy of BASE, a prefix scripts/wine-prefix.sh made
# and nothing runs in: fresh-prefix.sh BASE PREFIX
# The test command starts each run from it, so that nothing a run before left
# in its prefix (settings, pictures in the profile, registry keys, drives)
# reaches the next. No wineserver may be running in PREFIX.
# Wine's own programs and libraries (system32, nine tenths of the 700 MB) are
# linked, as nothing writes them; the rest (profile, registry, fonts, drives)
# is copied, so that no file written in place reaches BASE: about a second.
set -euo pipefail
base=$1 prefix=$2
rm -rf "$prefix"
mkdir -p "$prefix"
linked=(drive_c/windows/system32 drive_c/windows/syswow64)
tar -C "$base" "${linked[@]/#/--exclude=./}" -cf - . | tar -C "$prefix" -xf -
for d in "${linked[@]}"; do
  if [[ -d $base/$d ]]; then cp -al "$base/$d" "$prefix/$d"; fi
done
# What scripts/test.sh looks for to tell its own prefix from one a user ran
# the program in.
touch "$prefix/.lumatra-test-prefix"
