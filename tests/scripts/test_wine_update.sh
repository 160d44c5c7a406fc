#!/usr/bin/env bash
# After Wine changed, the tests' base prefix is brought up to date once, in
# itself: the test command's runs (scripts/wine-prefix.sh over the base, a
# copy by scripts/fresh-prefix.sh, a program started in the copy) make no
# update in the copies, which would write Wine's files in system32 anew
# through their links into the base at every run.
# A stand-in Wine does what Wine does with a prefix: at a program's start,
# when the prefix's .update-timestamp is not its wine.inf's time, it writes
# every file under system32 in place and the time into .update-timestamp.
set -uo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

wine=$work/wine
mkdir -p "$wine/bin" "$wine/share/wine"
echo 8.0 > "$wine/version"
touch -d @1600000000 "$wine/share/wine/wine.inf"
cat > "$wine/bin/wine" <<EOF
#!/usr/bin/env bash
# The stand-in's Wine: its version, or a program started in \$WINEPREFIX.
if [[ \${1:-} == --version ]]; then echo "wine-\$(cat "$wine/version")"; exit 0; fi
echo "\$WINEPREFIX" >> "$wine/starts"
inf=\$(stat -c %Y "$wine/share/wine/wine.inf")
if [[ \$(cat "\$WINEPREFIX/.update-timestamp" 2>/dev/null) != "\$inf" ]]; then
  for f in "\$WINEPREFIX"/drive_c/windows/system32/*; do echo "written by the update in \$WINEPREFIX" > "\$f"; done
  echo "\$WINEPREFIX" >> "$wine/updates"
  echo "\$inf" > "\$WINEPREFIX/.update-timestamp"
fi
EOF
cat > "$wine/bin/wineboot" <<EOF
#!/usr/bin/env bash
# A new prefix: its registry, Wine's files and the time of the Wine that made them.
mkdir -p "\$WINEPREFIX/drive_c/windows/system32"
echo registry > "\$WINEPREFIX/system.reg"
for f in kernel32.dll user32.dll; do echo "made" > "\$WINEPREFIX/drive_c/windows/system32/\$f"; done
stat -c %Y "$wine/share/wine/wine.inf" > "\$WINEPREFIX/.update-timestamp"
EOF
printf '#!/bin/sh\necho "C:\\\\reg.reg"\n' > "$wine/bin/winepath"
printf '#!/bin/sh\nexit 0\n' > "$wine/bin/wineserver"
chmod +x "$wine"/bin/*
export PATH=$wine/bin:$PATH

base=$work/wineprefix.base prefix=$work/wineprefix
# run: one test run's prefix steps, as scripts/test.sh takes them.
run() {
  "$scripts/wine-prefix.sh" "$base" 2>/dev/null || fail "wine-prefix.sh ended with status $?"
  "$scripts/fresh-prefix.sh" "$base" "$prefix" 2>/dev/null || fail "fresh-prefix.sh ended with status $?"
  WINEPREFIX=$prefix wine cmd /c exit
}
run
[[ ! -e $wine/updates ]] || fail "the first run, in a base made by this Wine, made an update"

# What changed | what it does to the stand-in Wine.
cases=(
  "a new Wine|echo 9.0 > $wine/version; touch -d @1700000000 $wine/share/wine/wine.inf"
  "Wine's files reinstalled at another time|touch -d @1710000000 $wine/share/wine/wine.inf"
  "a new Wine of the same wine.inf|echo 9.1 > $wine/version"
  "a base that an earlier set-up left behind its Wine|echo 1500000000 > $base/.update-timestamp"
)
for row in "${cases[@]}"; do
  what=${row%%|*}
  rm -f "$wine/updates" "$wine/starts"
  eval "${row#*|}"
  for _ in 1 2 3; do run; done
  updates=$(cat "$wine/updates" 2>/dev/null)
  case $what in
    # Nothing tells Wine to update: only the set-up is made again.
    "a new Wine of the same wine.inf") want= ;;
    *) want=$base ;;
  esac
  [[ $updates == "$want" ]] || fail "$what: Wine's updates in three runs were [${updates//$'\n'/, }], not [$want]"
  set_up=$(grep -cx -- "$base" "$wine/starts")
  ((set_up == 1)) || fail "$what: the base was set up $set_up times in three runs, not once"
  for f in "$base"/drive_c/windows/system32/*; do
    [[ $(cat "$f") != *"in $prefix" ]] || fail "$what: the base's $(basename "$f") was written through a copy's link"
  done
done

((failures == 0)) && echo "Wine updates: all checks passed"
exit $((failures > 0))
