#!/usr/bin/env bash
# A user's Wine prefix survives the scripts' prefix steps: the one the program
# ran in before scripts/run.sh had a prefix of its own (build/win64/wineprefix,
# now the tests'), a wineprefix-run and a prefix kept aside before. run.sh's
# step (lm_keep_user_prefix) and test.sh's (the same, then fresh-prefix.sh)
# run in either order over each state of the build folder, and fresh-prefix.sh
# alone over a user's prefix handed straight to it: every prefix the test
# command did not make is found afterwards, whole, under a name of its own;
# the tests' prefix is a fresh copy of the base. (A move aside that fails:
# test_prefix_move_refused.sh.)
set -uo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
source "$scripts/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# make_prefix DIR WHOSE KIND: a small stand-in of a prefix: its registry, a
# picture in the profile and drive C's link; "whole" has system.reg (Wine
# made it to the end), "tests" is marked as the test command's, "empty" is
# a bare folder.
make_prefix() {
  local dir=$1 whose=$2 kind=$3
  mkdir -p "$dir"
  [[ $kind == empty ]] && return
  mkdir -p "$dir/drive_c/users/u/Pictures" "$dir/dosdevices"
  echo "$whose's skin: Quorvan" > "$dir/user.reg"
  echo "$whose's photo" > "$dir/drive_c/users/u/Pictures/photo.jpg"
  ln -s ../drive_c "$dir/dosdevices/c:"
  [[ $kind == part ]] && return
  echo "$whose's machine" > "$dir/system.reg"
  [[ $kind == tests ]] && touch "$dir/.lumatra-test-prefix"
  return 0
}

base=$work/base
mkdir -p "$base/drive_c/windows/system32"
echo dll > "$base/drive_c/windows/system32/kernel32.dll"
echo "the base's machine" > "$base/system.reg"

# The build folder before | the steps | where the user's old prefix ends up.
#   old: what build/win64/wineprefix is (none, empty, whole: a user's, part:
#        a user's without Wine's registry, tests: one the test command made)
#   run: a wineprefix-run is there (a user's too); kept: a wineprefix-kept is
#   steps: run.sh's then test.sh's, or test.sh's alone, or fresh-prefix.sh
#          alone (fresh)
cases=(
  # old   run kept steps     the old prefix ends at
  "whole  no  no   run,test  wineprefix-run"
  "whole  no  no   test      wineprefix-run"
  "whole  yes no   run,test  wineprefix-kept"
  "whole  yes no   test      wineprefix-kept"
  "whole  yes yes  test      wineprefix-kept-2"
  "part   no  no   test      wineprefix-kept"
  "tests  yes no   test      -"
  "empty  no  no   run,test  -"
  "none   no  no   test      -"
  "whole  no  no   fresh     wineprefix-kept"
  "whole  yes yes  fresh     wineprefix-kept-2"
  "part   no  no   fresh     wineprefix-kept"
  "tests  yes no   fresh     -"
  "empty  no  no   fresh     -"
)
for row in "${cases[@]}"; do
  read -r old run kept steps ends <<<"$row"
  what="old prefix $old, wineprefix-run $run, wineprefix-kept $kept, steps $steps"
  win64=$work/case/win64 before=$work/before
  rm -rf "$work/case" "$before"
  mkdir -p "$win64" "$before"
  [[ $old != none ]] && make_prefix "$win64/wineprefix" "the old prefix" "$old"
  [[ $run == yes ]] && make_prefix "$win64/wineprefix-run" "the run prefix" whole
  [[ $kept == yes ]] && make_prefix "$win64/wineprefix-kept" "the kept prefix" whole
  # What each prefix a user had held, to look for afterwards.
  for p in wineprefix wineprefix-run wineprefix-kept; do
    [[ -d $win64/$p ]] || continue
    [[ $p == wineprefix && ( $old == tests || $old == empty ) ]] && continue
    cp -a "$win64/$p" "$before/$p"
  done

  IFS=, read -ra order <<<"$steps"
  for step in "${order[@]}"; do
    [[ $step == fresh ]] || lm_keep_user_prefix "$win64" 2>/dev/null
    if [[ $step == run ]]; then
      # run.sh's prefix, made by scripts/wine-prefix.sh when it is not there.
      [[ -e $win64/wineprefix-run ]] || make_prefix "$win64/wineprefix-run" "a new run prefix" whole
    else
      "$scripts/fresh-prefix.sh" "$base" "$win64/wineprefix" 2>/dev/null || fail "$what: fresh-prefix.sh ended with status $?"
    fi
  done

  # The old prefix where the table says, the other two where they were.
  declare -A expect=()
  [[ -d $before/wineprefix ]] && expect[wineprefix]=$ends
  [[ -d $before/wineprefix-run ]] && expect[wineprefix-run]=wineprefix-run
  [[ -d $before/wineprefix-kept ]] && expect[wineprefix-kept]=wineprefix-kept
  for p in "${!expect[@]}"; do
    if [[ ! -d $win64/${expect[$p]} ]]; then
      fail "$what: what $p held (settings, a photo) is not at ${expect[$p]}"
    elif ! diff -r "$before/$p" "$win64/${expect[$p]}" >/dev/null; then
      fail "$what: ${expect[$p]} is not what $p held"
    fi
  done
  # Nothing else appears, and the tests' own prefix is the base's copy.
  listed=$(cd "$win64" && ls -d wineprefix-* 2>/dev/null | sort | tr '\n' ' ')
  names=("${expect[@]}")
  [[ $steps == *run* ]] && names+=(wineprefix-run)
  wanted=$(printf '%s\n' "${names[@]}" | grep -vx -- - | grep . | sort -u | tr '\n' ' ')
  [[ $listed == "$wanted" ]] || fail "$what: the folder holds [$listed], not [$wanted]"
  if [[ $steps == *test* || $steps == *fresh* ]]; then
    [[ -f $win64/wineprefix/.lumatra-test-prefix ]] || fail "$what: the tests' prefix is not marked as theirs"
    diff -r "$base" "$win64/wineprefix" -x .lumatra-test-prefix >/dev/null ||
      fail "$what: the tests' prefix is not the base's copy"
  fi
  unset expect
done

# A name of the kept series taken by a file, or a link, is not written over.
rm -rf "$work/case"
mkdir -p "$work/case"
make_prefix "$work/case/p" "the user" whole
echo note > "$work/case/p-kept"
ln -s /nonexistent "$work/case/p-kept-2"
lm_set_aside "$work/case/p" 2>/dev/null
[[ $(cat "$work/case/p-kept") == note && -L $work/case/p-kept-2 ]] || fail "a taken name was written over"
[[ -f $work/case/p-kept-3/drive_c/users/u/Pictures/photo.jpg ]] || fail "the prefix is not kept at the first free name"

((failures == 0)) && echo "user prefixes: all checks passed"
exit $((failures > 0))
