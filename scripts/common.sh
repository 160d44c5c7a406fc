# Shared settings of the build scripts; sourced, not run.
LM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LM_BUILD=${LM_BUILD:-$LM_ROOT/build}
# Bump when the way the image libraries are built changes: a new cache folder is made.
LM_DEPS_REV=2
LM_DEPS_CACHE=${LM_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumatra/deps-r$LM_DEPS_REV}
LM_JOBS=${LM_JOBS:-$(nproc)}
# The nested build of the build machine's tools (an ExternalProject) keeps to the same number.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$LM_JOBS}
# Paths inside the tree are hashed relative to it, so work trees of one repository share
# the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$LM_ROOT}
lm_say() { printf '[lumatra] %s\n' "$*" >&2; }

# lm_heartbeat WHAT: until the next lm_heartbeat or lm_heartbeat_stop, a line
# every 30 seconds saying WHAT still runs and for how long, so that a first
# run's long steps (packages, the image libraries, a cold build) never go
# silent for minutes. The line stops by itself when the script has ended.
LM_HEARTBEAT_PID=
lm_heartbeat() {
  lm_heartbeat_stop
  local what=$1 start parent=$$
  start=$(date +%s)
  (
    while sleep 30 && kill -0 "$parent" 2>/dev/null; do
      s=$(($(date +%s) - start))
      lm_say "$what: still working ($((s / 60)) min $((s % 60)) s)"
    done
  ) &
  LM_HEARTBEAT_PID=$!
}
lm_heartbeat_stop() {
  if [[ -n $LM_HEARTBEAT_PID ]]; then
    kill "$LM_HEARTBEAT_PID" 2>/dev/null || true
    wait "$LM_HEARTBEAT_PID" 2>/dev/null || true
    LM_HEARTBEAT_PID=
  fi
}

# lm_fixed_layout "$@": runs the calling script again with the kernel's address
# randomization off, unless it is off already; every process it starts (Wine's
# included) inherits that. Wine here has no preloader to claim its addresses
# before the kernel places a process's heap, anywhere in the gigabyte above
# Wine's loader: about one start in several thousand put it over the page Wine
# maps at 0x7ffe0000, and that process died before its main ("failed to map the
# shared user data"). Unrandomized, the heap starts right above the loader.
# Returns 1 where the kernel refuses the setting (the caller may say so).
lm_fixed_layout() {
  local personality
  personality=$(cat /proc/self/personality 2>/dev/null) || return 1
  ((16#$personality & 0x40000)) && return 0
  setarch "$(uname -m)" -R true 2>/dev/null || return 1
  exec setarch "$(uname -m)" -R "$BASH" "$0" "$@"
}

# lm_locked FILE COMMAND...: runs COMMAND holding an exclusive lock on FILE
# (made if missing), waiting for whoever holds it and saying so: two scripts
# that install packages, build the image libraries into the shared cache or
# build one folder at the same time would spoil each other's work. flock holds
# the lock itself and passes it to nothing COMMAND starts: a server left
# running (a wineserver, a cupsd) would otherwise hold it for ever.
lm_locked() {
  local file=$1
  shift
  mkdir -p "$(dirname "$file")"
  if ! flock -n -o "$file" true; then lm_say "waiting for another build script that holds $file"; fi
  flock -o "$file" "$@"
}

# lm_build DIR [ARGS...]: cmake --build DIR -j LM_JOBS ARGS, printing one progress line per
# tenth of the work ("[lumatra] building win64: 40% (340/850)") instead of a line per unit;
# whatever else the build prints (warnings, errors, the failed command) passes through.
lm_build() {
  local dir=$1 name
  shift
  name=$(basename "$dir")
  # One build of a folder at a time (scripts/run.sh beside scripts/test.sh).
  lm_locked "$dir/.lm-build.lock" cmake --build "$dir" -j "$LM_JOBS" "$@" 2>&1 | awk -v name="$name" '
    # The check of the build files before the build: a count of its own.
    /^\[[0-9]+\/[0-9]+\] Re-(checking globbed directories|running CMake)/ { next }
    # The nested build of the tools marks its own lines ("[tools 3/40] ...").
    /^\[(tools )?[0-9]+\/[0-9]+\] / {
      tools = $1 == "[tools"
      split(substr(tools ? $2 : $1, tools ? 1 : 2), n, /[\/\]]/)
      what = tools ? "the tools for " name : name
      # A count per build; the total of one may shrink as it goes (steps found up to date).
      step = int(n[1] * 10 / n[2])
      if (step > shown[tools]) { shown[tools] = step; printf "[lumatra] building %s: %d%% (%d/%d)\n", what, step * 10, n[1], n[2]; fflush() }
      next
    }
    /^ninja: no work to do/ { next }  # the nested build of the tools says it too
    /^-- / { next }  # the nested configure of the tools: its compiler checks and found packages
    { print; fflush() }'
}

# lm_set_aside DIR: DIR, a Wine prefix that no script of ours made for the
# tests (it lacks .lumatra-test-prefix: one a user may have run the program
# in, with their settings and pictures), is never removed: it moves to the
# first free name of DIR-kept, DIR-kept-2, ... (never over another), and the
# script says where. An empty folder holds nothing of anyone's and goes.
lm_set_aside() {
  local dir=${1%/} to n=1
  [[ -e $dir || -L $dir ]] || return 0
  rmdir "$dir" 2>/dev/null && return 0
  to=$dir-kept
  while [[ -e $to || -L $to ]]; do to=$dir-kept-$((++n)); done
  # A move refused (a folder the user cannot write) ends here too, also
  # under set -e: the caller must not go on as if DIR were gone.
  if ! mv -n -T "$dir" "$to" || [[ -e $dir || -L $dir ]]; then
    lm_say "could not move $dir aside to $to: it stays as it is"
    return 1
  fi
  lm_say "$dir was not made by the test command (a prefix the program may have run in): kept as $to"
}

# lm_keep_user_prefix WIN64: before scripts/run.sh had a prefix of its own
# (WIN64/wineprefix-run) it ran the program in the tests' prefix,
# WIN64/wineprefix. Whichever of run.sh and test.sh runs first moves such a
# prefix (one the test command did not make) to wineprefix-run, where the
# program then finds the user's settings and pictures again; when
# wineprefix-run is there already, it is set aside (lm_set_aside) instead.
lm_keep_user_prefix() {
  local old=$1/wineprefix run=$1/wineprefix-run
  [[ -e $old || -L $old ]] || return 0
  [[ -e $old/.lumatra-test-prefix ]] && return 0
  if [[ -d $old && ! -L $old && -f $old/system.reg && ! -e $run && ! -L $run ]]; then
    # Refused, it is set aside below, which says why it stays.
    mv -n -T "$old" "$run" 2>/dev/null || true
    [[ -e $old ]] || { lm_say "the prefix the program ran in before, $old, is now $run"; return 0; }
  fi
  lm_set_aside "$old"
}
