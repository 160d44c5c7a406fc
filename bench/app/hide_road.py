#!/usr/bin/env python3
"""The roads on which a window of the program hides, on the real program as a
user takes them: each build's Lumatra.exe is started with a 600 x 400
picture on a display and prefix of its own (tests/roads/desk.py), its main
window at its designed size, and timed:
  dialog     a dialog's close: Escape on the preset panel's effect dialog,
             until the screen no longer shows the dialog's middle;
  capture    the region capture's start: its hotkey, until the selection
             screen shows its cross-hair (the capture hides the main window
             first); ended by Escape, untimed;
  capture-max  the same with the main window maximised;
  tray       the hide to the tray: a click on the main window's close button,
             until the screen shows the bare desktop where the window was;
             restored from the tray's icon, untimed;
  exit       the exit: a click on the tray menu's Exit, with the main window
             shown, until the program has ended.
Each session takes each step REPEATS times (the exit once) and ends with the
exit. The builds take turns, the order turned each round, so that they share
the machine's moods; a first session per build before the rounds makes its
tables and answers the close button's one-time notice. Run by
scripts/bench-hide-road.sh:
  hide_road.py ROUNDS REPEATS PREFIX LUMATRA_EXE...
Prints each session's figures, then per step and build the median [fastest-
slowest] milliseconds and, for each later build, the median of the rounds'
own ratios to the first build's (each round's median over the first build's
in the same round) with its 95% interval from the rounds drawn again at
random (2,000 draws) and their quartiles."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "roads"))
from desk import Desk, RoadFailure  # noqa: E402
import roads  # noqa: E402
import rounds as rounds_  # noqa: E402

STEPS = ["dialog", "capture", "capture-max", "tray", "exit"]
# The preset panel's "Increase light" effect, from the main window's corner.
EFFECT = (993, 277)


def desktop(c):
    return c < 0x202020


def pixel(desk, x, y):
    return desk.grab(x, y, 1, 1).rgb(x, y)


def dialog_close(desk, w):
    desk.click(w.x + EFFECT[0], w.y + EFFECT[1])
    d = desk.wait_window("^Increase light$", min_w=200, what="the effect dialog")
    shown = desk.wait_steady((d.x, d.y, d.w, d.h), "the effect dialog")
    x, y = d.x + d.w // 2 - 20, d.y + d.h // 2 - 20
    mid = shown.region(x, y, 40, 40)
    t0 = time.monotonic()
    desk.key("Escape")
    rounds_.poll(desk, lambda: desk.grab(x, y, 40, 40).region(x, y, 40, 40) != mid,
                 "the dialog's middle gone from the screen")
    ms = (time.monotonic() - t0) * 1000
    desk.wait_no_window("^Increase light$", min_w=200)
    desk.wait_steady((w.x, w.y, w.w, w.h), "the main window after the dialog")
    return ms


def selection_screen(desk):
    """The selection screen over the frozen bare desktop (the capture hid the
    main window first), the pointer at (600, 400): its cross-hair's lines
    bright between dark, and the desktop dark away from them."""
    down, across = desk.grab(590, 700, 21, 1), desk.grab(1000, 390, 1, 21)
    return (down.rgb(600, 700) > 0x808080 and desktop(down.rgb(590, 700)) and desktop(down.rgb(600 + 10, 700)) and
            across.rgb(1000, 400) > 0x808080 and desktop(across.rgb(1000, 390)) and
            desktop(across.rgb(1000, 400 + 10)) and desktop(pixel(desk, 300, 200)))


def capture_start(desk, rect):
    desk.move(600, 400)
    desk.wait_steady(rect, "the main window under the pointer")
    if selection_screen(desk):
        raise RoadFailure("the main window looks like the selection screen: the step cannot be timed")
    t0 = time.monotonic()
    desk.key("ctrl+shift+s")
    rounds_.poll(desk, lambda: selection_screen(desk), "the selection screen's cross-hair")
    ms = (time.monotonic() - t0) * 1000
    desk.wait_steady((0, 0, 1280, 800), "the selection screen")
    desk.key("Escape")
    rounds_.poll(desk, lambda: not desktop(pixel(desk, 300, 200)), "the main window back after Escape")
    desk.wait_steady(rect, "the main window back")
    return ms


def maximised(desk, w, on):
    desk.click(w.x + 600, w.y + 14 if on else 14, repeat=2)
    if on:
        m = desk.wait_window("p.png - ", min_w=1270, what="the maximised main window")
        desk.wait_steady((m.x, m.y, m.w, m.h), "the maximised main window")
        return (max(0, m.x), max(0, m.y), min(1280, m.w), min(800, m.h))
    w2 = roads.main_window(desk, doc="p.png")
    desk.wait_steady((w2.x, w2.y, w2.w, w2.h), "the restored main window")
    return w2


def hide_to_tray(desk, w):
    points = [(w.x + w.w // 4, w.y + w.h // 2), (w.x + w.w // 2, w.y + w.h // 3), (w.x + 3 * w.w // 4, w.y + w.h // 2)]
    desk.move(w.x + w.w - 22, w.y + 14)
    desk.wait_steady((w.x, w.y, w.w, w.h), "the main window")
    t0 = time.monotonic()
    desk.click_here()
    rounds_.poll(desk, lambda: all(desktop(pixel(desk, x, y)) for x, y in points), "the main window's hide to the tray")
    ms = (time.monotonic() - t0) * 1000
    if desk.windows("^Notice$"):
        raise RoadFailure("the close button's notice came again")
    desk.click(12, 32)
    w2 = roads.main_window(desk, doc="p.png")
    desk.wait_steady((w2.x, w2.y, w2.w, w2.h), "the main window restored from the tray")
    return ms


def exit_(desk, proc):
    before = desk.grab()
    desk.click(12, 32, button=3)
    _, menu = roads.popup_box(desk, before, (0, 30, 420, 600), "the tray menu")
    desk.move(menu[0] + 40, menu[1] + menu[3] - 12)
    desk.wait_steady((0, 30, 420, 600), "the tray menu", polls=12)
    t0 = time.monotonic()
    desk.click_here()
    if proc.wait(timeout=60) != 0:
        raise RoadFailure("the program ended with a failure")
    return (time.monotonic() - t0) * 1000


def session(desk, repeats):
    proc, w = rounds_.start(desk)
    got = {s: [] for s in STEPS}
    for _ in range(repeats):
        got["dialog"].append(dialog_close(desk, w))
    for _ in range(repeats):
        got["capture"].append(capture_start(desk, (w.x, w.y, w.w, w.h)))
    full = maximised(desk, w, True)
    for _ in range(repeats):
        got["capture-max"].append(capture_start(desk, full))
    w = maximised(desk, w, False)
    for _ in range(repeats):
        got["tray"].append(hide_to_tray(desk, w))
    got["exit"].append(exit_(desk, proc))
    return {s: statistics.median(v) for s, v in got.items()}


def first_session(desk):
    """Makes the tables and answers the close button's one-time notice."""
    proc, w = rounds_.start(desk)
    desk.click(w.x + w.w - 22, w.y + 14)
    n = desk.wait_window("^Notice$", min_w=100)
    desk.wait_steady((n.x, n.y, n.w, n.h), "the close notice")
    desk.click(n.x + 261, n.y + 120)
    desk.wait_no_window("p.png - ")
    roads.tray_exit(desk)
    desk.wait_exit(proc, 60)


def main():
    rounds, repeats, prefix, exes = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    out = os.path.join(os.path.dirname(os.path.abspath(prefix)), "hide-road")
    desks, runs = [], []
    try:
        for i, exe in enumerate(exes):
            desk = Desk(f"hide{i}", exe, prefix, os.path.join(out, str(i)))
            desks.append(desk)
            desk.picture = os.path.join(desk.files, "p.png")
            roads.make_picture(desk.picture, "600x400")
            first_session(desk)
        runs = rounds_.run_rounds(rounds, len(exes), lambda i: session(desks[i], repeats), STEPS)
    finally:
        for desk in desks:
            desk.close()
    rounds_.print_table(runs, STEPS)


if __name__ == "__main__":
    main()
