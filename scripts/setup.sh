#!/usr/bin/env bash
# Installs everything the build needs, non-interactively and idempotently:
# Debian packages, and libjpeg-turbo, libpng, giflib and libdeflate cross-built for both
# mingw targets from Debian's own source packages into a versioned cache.
# A second run installs nothing and builds nothing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/common.sh
source "$here/common.sh"

packages=(
  build-essential cmake ninja-build ccache nasm pkg-config dpkg-dev lld
  mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  gcc-mingw-w64-x86-64-posix gcc-mingw-w64-i686-posix libz-mingw-w64-dev
  wine wine64 xvfb xauth x11-utils xdotool imagemagick locales
  fonts-wine fonts-liberation fonts-wqy-microhei fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libpng-dev libgif-dev python3
  cups printer-driver-cups-pdf poppler-utils
  clang libclang-rt-14-dev
  libclang1-15 libclang-common-15-dev
)
# The printing tests print to a PDF queue of a cupsd that scripts/test.sh starts
# with a private configuration (scripts/cups.sh); Wine prints through CUPS.
# The road tests make a Chinese locale of their own from the locales package.
# clang builds the host configuration; its libFuzzer the fuzz targets for
# fuzzing by hand (the fuzz configuration of scripts/test.sh). The class-size
# check parses the headers with libclang and clang's own headers of its
# version: version 15 or later, the first that reads the mingw-w64 C++
# library's std::source_location (scripts/checks/class_members.py). The benchmarks'
# peers are installed by scripts/bench.sh: they are not needed to build and test.

# One set-up at a time: apt and the image libraries' cache are shared by every
# checkout (scripts/run.sh started while scripts/test.sh sets up waits here).
# The script runs again under the lock, which flock holds: a service that a
# package starts keeps no copy of it.
if [[ -z ${LM_SETUP_LOCKED:-} ]]; then
  lock=${LM_DEPS_CACHE%/*}/setup.lock
  mkdir -p "${lock%/*}"
  if ! flock -n -o "$lock" true; then lm_say "waiting for another set-up that holds $lock"; fi
  LM_SETUP_LOCKED=1 exec flock -o "$lock" "$0" "$@"
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  lm_say "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

# The cross-built image libraries, one cache folder per source version and target.
"$here/build-deps.sh"
