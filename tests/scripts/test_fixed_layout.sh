#!/usr/bin/env bash
# Wine here has no preloader: a process whose heap the kernel placed, at
# random, over the page Wine maps at 0x7ffe0000 died before its main ("failed
# to map the shared user data"). The scripts that start Wine start it with the
# kernel's address randomization off, whatever the shell they were started
# from had: wine-exec.sh (every test program), and test.sh and run.sh through
# common.sh's lm_fixed_layout, which the starter below calls as they do. A
# stand-in Wine says what its process has and what it was given.
set -uo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

arch=$(uname -m)
if ! setarch "$arch" -R true 2>/dev/null; then
  echo "the kernel refuses to turn address randomization off here: nothing to check"
  exit 77
fi

mkdir -p "$work/bin" "$work/prefix"
cat > "$work/bin/wine" <<'STAND_IN'
#!/usr/bin/env bash
echo "personality $(cat /proc/self/personality), given [$*]"
STAND_IN
chmod +x "$work/bin/wine"
cat > "$work/starter.sh" <<STARTER
#!/usr/bin/env bash
set -euo pipefail
source "$scripts/common.sh"
lm_fixed_layout "\$@"
wine "\$@"
STARTER
chmod +x "$work/starter.sh"

# Each starter from a shell with randomization on (a user's, ctest's alone)
# and from one that has it off already (the test command's own).
starters=("wine-exec.sh|$scripts/wine-exec.sh|$work/prefix" "lm_fixed_layout|$work/starter.sh")
for row in "${starters[@]}"; do
  IFS='|' read -r what command first <<<"$row"
  for shell in on off; do
    if [[ $shell == on ]]; then flags=(); else flags=(-R); fi
    said=$(PATH="$work/bin:$PATH" setarch "$arch" "${flags[@]}" "$command" ${first:+"$first"} prog.exe "an argument" --flag 2>&1)
    want="personality 00040000, given [prog.exe an argument --flag]"
    [[ $said == "$want" ]] || fail "$what, randomization $shell in the shell: Wine saw [$said], not [$want]"
  done
done

((failures == 0)) && echo "Wine's address layout: all checks passed"
exit $((failures > 0))
