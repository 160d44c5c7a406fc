#!/usr/bin/env bash
# A colour pick chosen from a colour button's drop-down (bench/dialogs/bench_ColorPick.cpp):
# the time from the click on the drop-down's pick row to the frozen screen on the display, in each
# case that may come before a pick (another pick 2.5-3 s or 13-14 s before, a capture ended by
# Escape, another program's window over the drop-down's place, a dialog closed over it, the window
# moved and back), and in how many picks the frozen screen holds the closed drop-down while the
# display holds its pixels for a second (case h). This tree's build beside earlier commits' built
# from the same benchmark source, each a process of its own, in turn round by round:
#   scripts/bench-color-pick.sh [--rounds N] [--picks N] [--cases LETTERS] EARLIER_TREE...
# (defaults: 4 rounds of 5 picks of each case, cases abcdefh; case h takes 3 times the picks).
# EARLIER_TREE is a checkout of an earlier commit, made for the purpose (git worktree add --detach
# /tmp/earlier COMMIT): the benchmark's source and its lines of bench/CMakeLists.txt are copied
# into it and its bench-win64 folder is built there. The runs' lines go to
# build/bench-win64/color-pick/; a table of each case's median [fastest-slowest] milliseconds per
# build, the ratio of this tree's median to the first earlier tree's, and the frozen screens that
# held the drop-down is printed at the end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/configure.sh"

rounds=4 picks=5 cases=abcdefh
earlier=()
while (($#)); do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --picks) picks=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    *) earlier+=("$(cd "$1" && pwd)"); shift ;;
  esac
done
((${#earlier[@]})) || { echo "name the checkout of an earlier commit" >&2; exit 2; }

"$here/setup.sh"
for tree in "${earlier[@]}"; do
  lm_bench_earlier "$tree" bench_ColorPick bench/dialogs/bench_ColorPick.cpp bench/WinTiming.h tests/HostCommand.h
done
lm_bench_win64 bench_ColorPick
lm_bench_display
out=$dir/color-pick
mkdir -p "$out"
rm -f "$out"/*.txt
names=()
for tree in "${earlier[@]}"; do names+=("$(git -C "$tree" rev-parse --short=8 HEAD)"); done
names+=("$(git -C "$LM_ROOT" rev-parse --short=8 HEAD)")
exes=()
for tree in "${earlier[@]}"; do exes+=("$tree/build/bench-win64/bench/bench_ColorPick.exe"); done
exes+=("$dir/bench/bench_ColorPick.exe")
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
  lm_say "round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))"
  for i in "${!exes[@]}"; do
    # Case h counts frozen screens: three times the picks.
    for ((c = 0; c < ${#cases}; ++c)); do
      case=${cases:c:1} n=$picks
      [[ $case == h ]] && n=$((picks * 3))
      "$here/wine-exec.sh" "$prefix" "${exes[$i]}" "$case" "$n" "$r" >>"$out/$i.txt"
    done
  done
done
lm_say "load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" "${names[@]}" <<'EOF2'
import statistics, sys
out, names = sys.argv[1], sys.argv[2:]
what = {"a": "picks 2.5-3 s apart", "b": "picks 13-14 s apart", "c": "1-1.5 s after a capture ended by Escape",
        "d": "another program's window over the drop-down's place", "e": "1 s after a dialog over the place closed",
        "f": "1 s after the window was moved and back", "h": "the display holding the drop-down for a second"}
runs = []
for i in range(len(names)):
    picks = {}
    for line in open(f"{out}/{i}.txt"):
        p = line.split()
        if len(p) == 4 and p[0] == "pick":
            picks.setdefault(p[1], []).append((float(p[2]), int(p[3])))
    runs.append(picks)
head = " | ".join(f"{n} median [min-max] ms" for n in names)
print(f"| case | {head} | {names[-1]} / {names[0]} | frozen screens holding the drop-down ({', '.join(names)}) |")
print("|---|" + "---:|" * len(names) + "---:|---|")
for case in what:
    if not all(case in r for r in runs):
        continue
    cells, medians = [], []
    for r in runs:
        ms = [m for m, _ in r[case] if m >= 0]
        medians.append(statistics.median(ms) if ms else float("nan"))
        cells.append(f"{medians[-1]:.0f} [{min(ms):.0f}-{max(ms):.0f}]" if ms else "none shown")
    held = ", ".join(f"{sum(1 for _, h in r[case] if h != 0)} of {len(r[case])}" for r in runs)
    print(f"| {case}. {what[case]} | " + " | ".join(cells) + f" | {medians[-1] / medians[0]:.2f} | {held} |")
EOF2
