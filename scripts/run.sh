#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine:
#   scripts/run.sh [--chinese] [image-file]
# Uses the current X display; without one it starts Xvfb and says how to look.
# --chinese starts it in a zh_CN.UTF-8 locale made here (code page 936 under
# Wine), in a Wine prefix of its own: the interface language is chosen at the
# first start in a prefix and kept in its settings.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
lm_fixed_layout "$@" || lm_say "the kernel keeps address randomization on: Wine may now and then fail to start the program"
source "$here/configure.sh"

chinese=
if [[ ${1:-} == --chinese ]]; then
  chinese=1
  shift
fi

# A picture that is not there stops here, before anything is built or started.
if (($#)) && [[ ! -f $1 ]]; then
  lm_say "no such file: $1"
  exit 1
fi

# One line per step with its count, so that a first run (a build of several
# minutes, then the Wine prefix) says where it is; the build itself adds a
# line per tenth of its work.
step=0
steps=$((chinese ? 6 : 5))
lm_step() {
  lm_say "step $((++step))/$steps: $*"
  lm_heartbeat "step $step/$steps"
}

lm_step "installing what is missing (Debian packages, the image libraries)"
"$here/setup.sh"
lm_step "configuring the win64 build"
lm_configure win64
lm_step "building Lumatra.exe"
lm_build "$LM_BUILD/win64" --target Lumatra

# A prefix of its own: the test command makes its prefix afresh each run, and
# what a user does here never reaches the tests. The program ran in the
# tests' prefix before: a user's settings and pictures there move here first.
lm_keep_user_prefix "$LM_BUILD/win64"
prefix=$LM_BUILD/win64/wineprefix-run
# The locale the prefix and the program run in; this shell keeps its own. A
# shell cannot switch to a locale from LOCPATH set inside it (the C library
# reads LOCPATH from the environment the process started with, so bash would
# warn "cannot change locale"): the Chinese locale goes to the programs started.
in_locale=(env)
if [[ -n $chinese ]]; then
  prefix=$LM_BUILD/win64/wineprefix-zh
  locales=$LM_BUILD/locale
  lm_step "making the zh_CN.UTF-8 locale in $locales"
  if [[ ! -d $locales/zh_CN.UTF-8 ]]; then
    mkdir -p "$locales"
    localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8"
  fi
  in_locale=(env LOCPATH="$locales" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8)
fi
lm_step "preparing the Wine prefix $prefix"
"${in_locale[@]}" "$here/wine-prefix.sh" "$prefix"
lm_heartbeat_stop

xvfb_pid=
if [[ -z ${DISPLAY:-} ]]; then
  source "$here/xvfb.sh"
  lm_start_xvfb
  xvfb_pid=$LM_XVFB_PID
  export DISPLAY=$LM_XVFB_DISPLAY
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  lm_say "no display: started Xvfb on $DISPLAY (1280x800)."
  lm_say "look at the window with: DISPLAY=$DISPLAY import -window root screenshot.png"
fi

# Wine turns file names into Unix names by the locale's character set: without
# a UTF-8 locale a name such as "我的 照片 1.jpg" cannot be opened at all.
if [[ -z $chinese ]]; then
  case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
    *[Uu][Tt][Ff]-8* | *[Uu][Tt][Ff]8*) ;;
    *) in_locale=(env LC_ALL=C.UTF-8) ;;
  esac
fi
args=()
if (($#)); then
  args+=("$(WINEPREFIX=$prefix "${in_locale[@]}" winepath -w "$(realpath -- "$1")" 2>/dev/null)")
fi
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
lm_say "step $((++step))/$steps: starting Lumatra.exe"
"${in_locale[@]}" wine "$LM_BUILD/win64/src/app/Lumatra.exe" "${args[@]}"
