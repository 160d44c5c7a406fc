#!/usr/bin/env bash
# Creates and configures a Wine prefix once: wine-prefix.sh PREFIX
# Silent (no Mono or Gecko prompts), fonts mapped, no window-manager delays,
# a fixed Windows version. Re-applied only when the configuration changes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

# Wine takes only a full path as its prefix.
prefix=$(realpath -m "$1")
reg_in=$here/wine/prefix.reg.in
# Wine brings a prefix up to date at its first start after Wine changed (its
# wine.inf's time is not the one in the prefix's .update-timestamp), writing
# its programs and libraries under system32 anew. The test command's prefixes
# link those files from a base (scripts/fresh-prefix.sh): a base Wine would
# update were rewritten through the links at every run. So a prefix is set up
# again, and Wine updates it here, once, when Wine's version is not the one
# of the stamp or Wine would update it.
wine_inf=$(dirname "$(realpath "$(command -v wine)")")/../share/wine/wine.inf
[[ -f $wine_inf ]] || wine_inf=/usr/share/wine/wine.inf
stamp=$prefix/.lumatra-$({ cat "$reg_in" "$0"; WINEDEBUG=-all wine --version 2>/dev/null; } | md5sum | cut -c1-12)
set_up() {
  [[ -f $stamp ]] || return 1
  [[ -f $wine_inf ]] || return 0
  local updated
  updated=$(head -c 32 "$prefix/.update-timestamp" 2>/dev/null | tr -dc 0-9a-z)
  [[ $updated == disable || $updated == $(stat -c %Y "$wine_inf") ]]
}
set_up && exit 0

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $prefix/system.reg ]]; then
  # Wine prints nothing while it makes a prefix: say what the wait is.
  lm_say "Wine prefix 1/3: creating $prefix (once; about half a minute: Wine installs its programs and registry)"
  mkdir -p "$prefix"
  wineboot -i </dev/null >/dev/null 2>&1 || true
else
  lm_say "Wine prefix: $prefix was set up by another Wine or configuration: bringing it up to date (once)"
fi
lm_say "Wine prefix 2/3: copying Wine's fonts into it"
# Wine's own fonts (Tahoma, Marlett, MS Sans Serif, ...) from Debian's
# fonts-wine are not on this Wine's font path: put them into the prefix.
mkdir -p "$prefix/drive_c/windows/Fonts"
cp -f /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
lm_say "Wine prefix 3/3: mapping the font names and setting the display driver and the Windows version"
# regedit wants the file in UTF-16 for the Chinese face names.
reg=$(mktemp --suffix=.reg)
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$reg_in"; } > "$reg"
wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" </dev/null >/dev/null 2>&1
wineserver -w
# The stamps of an earlier configuration go (not the test command's mark).
rm -f "$reg" "$prefix"/.lumatra-[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]
touch "$stamp"
