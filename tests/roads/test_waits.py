#!/usr/bin/env python3
"""The roads' waits on the screen, against a screen made up here: a dialog
whose edit has a blinking caret settles, the caret's blink alone is no change,
a real change still is one, and a closed dialog is gone only once the screen
no longer shows it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import desk as desk_module  # noqa: E402

W, H = 200, 120
DIALOG = (0, 0, W, H)
CARET_X, CARET_Y, CARET_H = 60, 40, 14


def picture(caret, button=0xC0C0C0):
    """The dialog as BGRX rows: grey, a white edit, the caret when on, a button."""
    data = bytearray(W * H * 4)

    def fill(x, y, w, h, rgb):
        for r in range(y, y + h):
            for c in range(x, x + w):
                o = (r * W + c) * 4
                data[o:o + 4] = bytes((rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF, 0))

    fill(0, 0, W, H, 0xD4D0C8)
    fill(20, 36, 160, 22, 0xFFFFFF)
    if caret:
        fill(CARET_X, CARET_Y, 1, CARET_H, 0x000000)
    fill(120, 80, 60, 24, button)
    return bytes(data)


class FakeDisplay:
    """A display whose every grab is slow: the caret has blinked since the last."""

    def __init__(self):
        self.grabs = 0
        self.button = 0xC0C0C0

    def grab(self, x=0, y=0, w=W, h=H):
        self.grabs += 1
        full = desk_module.Shot(0, 0, W, H, picture(self.grabs % 2 == 1, self.button), W * 4)
        data = full.region(x, y, w, h)
        return desk_module.Shot(x, y, w, h, data, w * 4)


def fake_desk():
    d = desk_module.Desk.__new__(desk_module.Desk)
    d.dpy = FakeDisplay()
    d.shot = lambda name: None
    return d


class Waits(unittest.TestCase):
    def test_a_blinking_caret_lets_the_dialog_settle(self):
        d = fake_desk()
        d.wait_steady(DIALOG, "the dialog", timeout=2)

    def test_the_caret_alone_is_no_change_but_a_button_is(self):
        d = fake_desk()
        before = d.grab()
        with self.assertRaises(desk_module.RoadFailure):
            d.wait_change(DIALOG, before, "the caret", timeout=0.5)
        d.dpy.button = 0x000080
        d.wait_change(DIALOG, before, "the button", timeout=2)

    def test_a_change_wider_than_a_caret_keeps_it_from_settling(self):
        d = fake_desk()
        grab = d.dpy.grab

        def changing(*a):
            d.dpy.button = (d.dpy.button + 0x10) & 0xFFFFFF
            return grab(*a)

        d.dpy.grab = changing
        with self.assertRaises(desk_module.RoadFailure):
            d.wait_steady(DIALOG, "the dialog", timeout=0.5)


class ClosingDisplay:
    """The dialog over a black screen. Once closed it is gone from the window
    list at once, but its pixels stay for some grabs (None: for good) until
    what lay under it repaints, as on a loaded machine without a window
    manager."""

    def __init__(self, lingering):
        self.lingering = lingering
        self.closed = False
        self.grabs_since = 0

    def grab(self, x=0, y=0, w=W, h=H):
        w, h = min(w, W - x), min(h, H - y)
        if self.closed:
            self.grabs_since += 1
        shown = not self.closed or self.lingering is None or self.grabs_since <= self.lingering
        full = desk_module.Shot(0, 0, W, H, picture(False) if shown else bytes(W * H * 4), W * 4)
        return desk_module.Shot(x, y, w, h, full.region(x, y, w, h), w * 4)


def closing_desk(lingering):
    """A desk whose one dialog closes right after the first look at the window list."""
    d = fake_desk()
    d.dpy = ClosingDisplay(lingering)

    def windows(pattern="."):
        if d.dpy.closed:
            return []
        d.dpy.closed = True
        return [desk_module.Window("1", "Dialog", 0, 0, W, H)]

    d.windows = windows
    return d


class ClosedWindows(unittest.TestCase):
    def test_a_closed_window_is_gone_once_the_screen_under_it_repainted(self):
        for lingering in (0, 1, 5, 20):
            with self.subTest(lingering=lingering):
                d = closing_desk(lingering)
                # The bound only ends a wait that never succeeds: twenty fake
                # grabs took over five seconds on a machine at load 50.
                d.wait_no_window("^Dialog$", timeout=120)
                self.assertGreater(d.dpy.grabs_since, lingering)

    def test_pixels_that_stay_for_good_end_the_road(self):
        d = closing_desk(None)
        with self.assertRaises(desk_module.RoadFailure):
            d.wait_no_window("^Dialog$", timeout=0.5)


if __name__ == "__main__":
    unittest.main()
