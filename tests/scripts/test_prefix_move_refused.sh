#!/usr/bin/env bash
# A user's Wine prefix that cannot be moved aside (a build folder its user
# cannot write) stops the scripts' prefix steps with a message, and the
# folder is left as it was: the prefix is neither marked as the tests' nor
# filled, which would have the next run take it for the tests' and remove it.
# The steps run as scripts/run.sh and scripts/test.sh run them (set -e), as a
# user without the right to write the folder: as root, nobody.
set -uo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Who runs the steps: root may write any folder, so root hands them to nobody.
as=()
if ((EUID == 0)); then
  if ! id -u nobody >/dev/null 2>&1; then
    echo "SKIPPED: running as root, and there is no user nobody to run the steps without root's rights"
    exit 77
  fi
  if command -v setpriv >/dev/null; then
    as=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  elif command -v runuser >/dev/null; then
    as=(runuser -u nobody --)
  else
    echo "SKIPPED: running as root, with neither setpriv nor runuser to run the steps as nobody"
    exit 77
  fi
fi

# The test's folder, where the user who runs the steps can enter: root's
# TMPDIR may be a folder of root's alone, and then the system's.
work=
for tmp in "${TMPDIR:-/tmp}" /tmp /var/tmp /dev/shm; do
  [[ -d $tmp ]] || continue
  made=$(mktemp -d "$tmp/lm-prefix-move.XXXXXX") || continue
  chmod 755 "$made"
  if "${as[@]}" test -x "$made"; then
    work=$made
    break
  fi
  rmdir "$made"
done
if [[ -z $work ]]; then
  echo "FAILED: no folder for the test that $(id -un) can make and the steps' user can enter" \
    "(${TMPDIR:-/tmp}, /tmp, /var/tmp, /dev/shm)"
  exit 1
fi
# The folder made unwritable is the test's own: writable again before it goes.
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

# The scripts as they are, where the user who runs the steps can read them.
mkdir "$work/scripts"
cp "$scripts/fresh-prefix.sh" "$scripts/common.sh" "$work/scripts/"
steps=$work/steps.sh
cat > "$steps" <<'STEPS'
#!/usr/bin/env bash
# steps.sh SCRIPTS BASE WIN64 STEP,...: run (run.sh's), test (test.sh's) or
# fresh (fresh-prefix.sh alone), in turn.
set -euo pipefail
source "$1/common.sh"
IFS=, read -ra order <<<"$4"
for step in "${order[@]}"; do
  [[ $step == fresh ]] || lm_keep_user_prefix "$3"
  [[ $step == run ]] || "$1/fresh-prefix.sh" "$2" "$3/wineprefix"
done
STEPS
chmod 755 "$steps"

base=$work/base
mkdir -p "$base/drive_c/windows/system32"
echo dll > "$base/drive_c/windows/system32/kernel32.dll"
echo "the base's machine" > "$base/system.reg"

# make_prefix DIR WHOSE KIND: a user's prefix, writable by whoever runs the
# steps (so that a step taking a refused move as done could fill it):
# "whole" has Wine's system.reg, "part" not.
make_prefix() {
  local dir=$1 whose=$2 kind=$3
  mkdir -p "$dir/drive_c/users/u/Pictures" "$dir/dosdevices"
  echo "$whose's skin: Quorvan" > "$dir/user.reg"
  echo "$whose's photo" > "$dir/drive_c/users/u/Pictures/photo.jpg"
  ln -s ../drive_c "$dir/dosdevices/c:"
  [[ $kind == whole ]] && echo "$whose's machine" > "$dir/system.reg"
  if ((EUID == 0)); then chown -R nobody "$dir"; fi
}

# lock WIN64: the build folder, readable but not writable by the steps' user.
lock() { if ((EUID == 0)); then chmod 755 "$1"; else chmod 555 "$1"; fi; }

# Only a folder the steps' user truly cannot write shows a refused move.
win64=$work/case/win64
mkdir -p "$win64"
make_prefix "$win64/wineprefix" "the user" whole
lock "$win64"
if "${as[@]}" touch "$win64/probe" 2>/dev/null; then
  echo "FAILED: the steps' user may write $win64, made read-only for it: no refused move can be shown"
  exit 1
fi
if ! "${as[@]}" touch "$win64/wineprefix/probe" 2>/dev/null; then
  echo "FAILED: the steps' user cannot write its own prefix $win64/wineprefix"
  exit 1
fi

# The build folder before | the steps (run, test, fresh: see steps.sh).
#   old: the user's build/win64/wineprefix (whole, or part: without Wine's
#        registry); run: a wineprefix-run is there (a user's too)
cases=(
  # old   run steps
  "whole  no  fresh"
  "whole  yes fresh"
  "part   no  fresh"
  "whole  no  test"
  "whole  yes test"
  "part   no  test"
  "whole  no  run"
  "whole  yes run"
  "whole  no  test,test"
  "whole  no  run,test"
)
for row in "${cases[@]}"; do
  read -r old run order <<<"$row"
  what="old prefix $old, wineprefix-run $run, steps $order, the folder not writable"
  before=$work/before
  chmod -R u+w "$work/case" 2>/dev/null
  rm -rf "$work/case" "$before"
  mkdir -p "$win64"
  make_prefix "$win64/wineprefix" "the old prefix" "$old"
  [[ $run == yes ]] && make_prefix "$win64/wineprefix-run" "the run prefix" whole
  cp -a "$win64" "$before"
  lock "$win64"

  "${as[@]}" "$steps" "$work/scripts" "$base" "$win64" "$order" >"$work/said" 2>&1
  status=$?
  ((status != 0)) || fail "$what: the steps ended with status 0"
  grep -q "could not move $win64/wineprefix aside" "$work/said" ||
    fail "$what: no message says the prefix could not be moved: $(tr '\n' ' ' <"$work/said")"
  [[ ! -e $win64/wineprefix/.lumatra-test-prefix ]] || fail "$what: the user's prefix is marked as the tests'"
  diff -r "$before" "$win64" >/dev/null || fail "$what: the folder is not as it was: $(diff -rq "$before" "$win64" | head -3 | tr '\n' ' ')"
done

((failures == 0)) && echo "a prefix that cannot be moved aside: all checks passed"
exit $((failures > 0))
