#!/usr/bin/env bash
# Links a Wine prefix's files into a new folder for one test or road:
#   link-prefix.sh PREFIX NEW-FOLDER
# (cp -al: a second instead of copying 700 MB.) Tests that run in the
# build's own prefix make and remove temporary files there meanwhile; a file
# gone between cp's listing and its link is not one the copy needs, so that
# error alone is let pass.
set -uo pipefail
src=$1 dst=$2
err=$(cp -al "$src" "$dst" 2>&1 >/dev/null)
rc=$?
((rc == 0)) && exit 0
if [[ -d $dst ]] && ! grep -qv 'No such file or directory$' <<<"$err"; then exit 0; fi
echo "$err" >&2
exit "$rc"
