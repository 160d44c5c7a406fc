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

# lm_build DIR [ARGS...]: cmake --build DIR -j LM_JOBS ARGS, printing one progress line per
# tenth of the work ("[lumatra] building win64: 40% (340/850)") instead of a line per unit;
# whatever else the build prints (warnings, errors, the failed command) passes through.
lm_build() {
  local dir=$1 name
  shift
  name=$(basename "$dir")
  cmake --build "$dir" -j "$LM_JOBS" "$@" 2>&1 | awk -v name="$name" '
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
