#!/usr/bin/env bash
# Gives a Wine prefix a drive letter for a test, or takes it away again:
#   prefix-drive.sh add PREFIX LETTER FOLDER   |   prefix-drive.sh remove PREFIX LETTER
set -euo pipefail
action=$1 prefix=$2 letter=$3
link="$prefix/dosdevices/$letter:"
case $action in
  add)
    mkdir -p "$4" "$prefix/dosdevices"
    ln -sfn "$4" "$link" ;;
  remove)
    rm -f "$link" ;;
esac
