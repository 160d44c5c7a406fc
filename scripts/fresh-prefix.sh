#!/usr/bin/env bash
# Makes PREFIX afresh as a copy of BASE, a prefix scripts/wine-prefix.sh made
# and nothing runs in: fresh-prefix.sh BASE PREFIX
# The test command starts each run from it, so that nothing a run before left
# in its prefix (settings, pictures in the profile, registry keys, drives)
# reaches the next. No wineserver may be running in PREFIX.
# Wine's own programs and libraries (system32, nine tenths of the 700 MB) are
# linked; the rest (profile, registry, fonts, drives) is copied, so that no
# file written in place reaches BASE: about a second. Only Wine's update of a
# prefix writes the linked files in place (hundreds of them, after Wine
# changed): scripts/wine-prefix.sh BASE, run first, makes it in BASE, so that
# no copy needs it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
base=$1 prefix=$2
# Only a prefix made here is made again; any other (a user's, with their
# settings and pictures) is kept aside under a free name; when it cannot be
# moved, nothing is made in it: marked and filled, the next run would take it
# for the tests' own and remove it.
if [[ -e $prefix/.lumatra-test-prefix ]]; then
  rm -rf "$prefix"
elif ! lm_set_aside "$prefix"; then
  lm_say "no tests' prefix is made in $prefix: move it elsewhere first"
  exit 1
fi
mkdir -p "$prefix"
# Marked first: a copy cut short is still known as the tests'.
touch "$prefix/.lumatra-test-prefix"
linked=(drive_c/windows/system32 drive_c/windows/syswow64)
tar -C "$base" "${linked[@]/#/--exclude=./}" -cf - . | tar -C "$prefix" -xf -
for d in "${linked[@]}"; do
  if [[ -d $base/$d ]]; then cp -al "$base/$d" "$prefix/$d"; fi
done
