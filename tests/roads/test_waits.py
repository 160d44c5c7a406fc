#!/usr/bin/env python3
"""The roads' waits on the screen, against a screen made up here: a dialog
whose edit has a blinking caret settles, the caret's blink alone is no change,
and a real change still is one."""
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


if __name__ == "__main__":
    unittest.main()
