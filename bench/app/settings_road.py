#!/usr/bin/env python3
"""The settings' road on the real program, as a user takes it: each build's
Lumatra.exe is started on the data folder its first start left, on a display
and prefix of its own (tests/roads/desk.py), until its window is painted
("start"); its program menu's Settings is opened and the dialog closed by
Return, its OK ("settings": from the click on the menu button until the
dialog is gone); and the tray's Exit ends it ("exit": from the click on Exit
until the process has ended, the settings written). The builds take turns,
the order turned each round, so that they share the machine's moods; a first
start per build before the rounds makes its tables.
  settings_road.py ROUNDS PREFIX LUMATRA_EXE...
Prints each round's figures, then per build the medians and the whole
road's median over the first build's."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "roads"))
from desk import Desk, RoadFailure  # noqa: E402
import roads  # noqa: E402
import rounds as rounds_  # noqa: E402


def tray_exit(desk):
    """The tray menu's Exit, its last item: the menu looked for above the
    program menu's button, whose look changes as the window loses the keys."""
    before = desk.grab()
    desk.click(12, 32, button=3)
    _, menu = roads.popup_box(desk, before, (0, 30, 420, 400), "the tray menu")
    desk.click(menu[0] + 40, menu[1] + menu[3] - 12)


def settings_road(desk):
    """(start ms, settings ms, exit ms) of one session."""
    t0 = time.monotonic()
    proc, w = rounds_.start(desk)
    t1 = time.monotonic()
    time.sleep(1)
    t2 = time.monotonic()
    before = desk.grab()
    desk.click(w.x + 35, w.y + 623)
    roads.popup_box(desk, before, (w.x, w.y + 560, 300, 800 - w.y - 560), "the program menu")
    # Settings is the program menu's first item.
    desk.key("Down")
    desk.key("Return")
    d = desk.wait_window("^Settings$", min_w=300, what="the settings dialog")
    desk.wait_steady((d.x, d.y, d.w, d.h), "the settings dialog")
    desk.key("Return")
    desk.wait_no_window("^Settings$", min_w=300)
    t3 = time.monotonic()
    # The window repainted where the dialog was, before the tray's menu is
    # looked for beside it.
    desk.wait_steady((w.x, w.y, w.w, w.h), "the main window after the settings")
    time.sleep(0.5)
    t4 = time.monotonic()
    tray_exit(desk)
    if desk.wait_exit(proc, 60) != 0:
        raise RoadFailure("the program did not end cleanly")
    t5 = time.monotonic()
    return (t1 - t0) * 1000, (t3 - t2) * 1000, (t5 - t4) * 1000


def main():
    rounds, prefix, exes = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    out = os.path.join(os.path.dirname(os.path.abspath(prefix)), "settings-road")
    desks, times = [], [[] for _ in exes]
    try:
        for i, exe in enumerate(exes):
            desk = Desk(f"settings{i}", exe, prefix, os.path.join(out, str(i)))
            desks.append(desk)
            proc, _ = rounds_.start(desk)
            time.sleep(2)
            roads.tray_exit(desk)
            desk.wait_exit(proc, 60)
        for r in range(rounds):
            for i in [(r + k) % len(exes) for k in range(len(exes))]:
                t = settings_road(desks[i])
                times[i].append(t)
                print(f"round {r + 1} build {i + 1}: start {t[0]:.0f} ms, settings {t[1]:.0f} ms, "
                      f"exit {t[2]:.0f} ms", flush=True)
    finally:
        for desk in desks:
            desk.close()
    base = None
    print("| build | start (median) | settings (median) | exit (median) | the road (median) | over the first |")
    print("|---|---:|---:|---:|---:|---:|")
    for exe, t in zip(exes, times):
        total = statistics.median(sum(x) for x in t)
        base = base or total
        print(f"| {exe} | {statistics.median(x[0] for x in t):.0f} ms | {statistics.median(x[1] for x in t):.0f} ms "
              f"| {statistics.median(x[2] for x in t):.0f} ms | {total:.0f} ms | {total / base:.2f} |")


if __name__ == "__main__":
    main()
