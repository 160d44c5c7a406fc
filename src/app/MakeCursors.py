#!/usr/bin/env python3
"""Draws the canvas cursors: black strokes with a white rim, 32 x 32, as Windows
.cur files (32-bit with alpha and a mask) with their hot spots, and writes
Cursors.rc, which names each one as a cursor resource. Deterministic.

usage: MakeCursors.py OUT_DIR
"""
import math
import os
import struct
import sys

N = 32
CLEAR, INK, RIM = 0, 1, 2


class Glyph:
    def __init__(self):
        self.px = [[CLEAR] * N for _ in range(N)]

    def dot(self, x, y):
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = INK

    def line(self, x0, y0, x1, y1, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0), 1) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                for dy in range(width):
                    self.dot(int(round(x)) + dx - (width - 1) // 2, int(round(y)) + dy - (width - 1) // 2)

    def poly(self, points, closed=True, width=1):
        for a, b in zip(points, points[1:] + (points[:1] if closed else [])):
            self.line(a[0], a[1], b[0], b[1], width)

    def fill(self, points):
        """Fills a polygon (even-odd, pixel centres)."""
        for y in range(N):
            cy = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(N):
                    if a <= x + 0.5 < b:
                        self.dot(x, y)

    def circle(self, cx, cy, r, width=1):
        steps = 64
        pts = [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
               for i in range(steps)]
        self.poly(pts, True, width)

    def arc(self, cx, cy, r, a0, a1, width=1):
        steps = 48
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        self.poly(pts, False, width)

    def rect(self, x0, y0, x1, y1):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def box(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y)

    def pixels(self):
        """Ink with a one-pixel white rim round it (visible on dark and light)."""
        out = [row[:] for row in self.px]
        for y in range(N):
            for x in range(N):
                if self.px[y][x] != CLEAR:
                    continue
                for dx in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        if 0 <= x + dx < N and 0 <= y + dy < N and self.px[y + dy][x + dx] == INK:
                            out[y][x] = RIM
        return out


def cross(g, cx, cy, arm=7, gap=2):
    g.line(cx - arm, cy, cx - gap, cy)
    g.line(cx + gap, cy, cx + arm, cy)
    g.line(cx, cy - arm, cx, cy - gap)
    g.line(cx, cy + gap, cx, cy + arm)


def badge(g, kind):
    """The add ("+") or subtract ("-") mark at the lower right."""
    if kind == "P":
        g.line(21, 25, 29, 25, 2)
        g.line(25, 21, 25, 29, 2)
    elif kind == "M":
        g.line(21, 25, 29, 25, 2)


def arrow(g):
    """The pointer arrow, tip at (1, 1)."""
    pts = [(1, 1), (1, 17), (5, 13), (8, 20), (10, 19), (7, 12), (12, 12)]
    g.fill(pts)


def zoom():
    g = Glyph()
    g.circle(12, 12, 8, 2)
    g.line(18, 18, 27, 27, 3)
    g.line(8, 12, 16, 12)
    g.line(12, 8, 12, 16)
    return g, (12, 12)


def pencil():
    g = Glyph()
    g.poly([(2, 29), (4, 23), (22, 5), (26, 9), (8, 27)], True)
    g.line(4, 23, 8, 27)
    g.line(19, 8, 23, 12)
    g.line(2, 29, 4, 27, 2)
    return g, (2, 29)


def fill():
    g = Glyph()
    g.poly([(9, 6), (21, 18), (14, 25), (2, 13)], True, 2)
    g.line(9, 6, 9, 1)
    g.line(2, 13, 21, 13)
    g.fill([(25, 20), (28, 26), (25, 29), (22, 26)])
    return g, (25, 29)


def color_pick():
    g = Glyph()
    # The dropper's bulb at the upper right, the glass down to the tip.
    g.fill([(20, 3), (25, 2), (29, 6), (28, 11), (24, 12), (19, 7)])
    g.line(17, 10, 21, 14, 2)
    g.poly([(18, 12), (5, 25), (3, 28), (6, 26), (19, 13)], True)
    g.line(2, 29, 3, 28)
    return g, (2, 29)


def hand():
    g = Glyph()
    for x, top in ((9, 6), (13, 3), (17, 4), (21, 7)):
        g.poly([(x, 17), (x, top + 1), (x + 1, top), (x + 2, top), (x + 3, top + 1), (x + 3, 17)], False)
    g.poly([(9, 16), (6, 13), (4, 14), (4, 16), (9, 23)], False)
    g.poly([(9, 23), (10, 28), (22, 28), (24, 22), (24, 17)], False)
    return g, (15, 15)


def rotate():
    g = Glyph()
    g.arc(15, 16, 9, 200, 500, 2)
    g.fill([(21, 3), (28, 9), (20, 11)])
    return g, (15, 16)


def add_node(active):
    g = Glyph()
    arrow(g)
    if active:
        g.box(20, 20, 30, 30)
        for x in range(22, 29):
            g.px[25][x] = CLEAR
        for y in range(22, 29):
            g.px[y][25] = CLEAR
    else:
        badge(g, "P")
    return g, (1, 1)


def selection_cross(kind):
    g = Glyph()
    cross(g, 11, 11, 8, 2)
    badge(g, kind)
    return g, (11, 11)


def lasso(kind):
    g = Glyph()
    # A flat loop of rope with its end hanging down to the knot.
    pts = [(17 + 12 * math.cos(math.radians(a)), 9 + 7 * math.sin(math.radians(a))) for a in range(0, 360, 8)]
    g.poly(pts, True)
    g.line(8, 14, 7, 22)
    g.circle(7, 24, 2)
    badge(g, kind)
    return g, (7, 26)


def poly_lasso(kind):
    g = Glyph()
    g.poly([(4, 26), (6, 6), (18, 2), (28, 12), (16, 16)], False)
    g.box(3, 25, 5, 27)
    badge(g, kind)
    return g, (4, 26)


def node_lasso():
    g = Glyph()
    pts = [(4, 26), (6, 6), (18, 2), (28, 12), (16, 18)]
    g.poly(pts, False)
    for x, y in pts:
        g.box(x - 1, y - 1, x + 1, y + 1)
    return g, (4, 26)


def wand(kind):
    g = Glyph()
    g.line(3, 28, 16, 15, 2)
    cx, cy = 21, 10
    for a in range(0, 360, 45):
        r = 7 if a % 90 == 0 else 4
        g.line(cx, cy, cx + round(r * math.cos(math.radians(a))), cy + round(r * math.sin(math.radians(a))))
    badge(g, kind)
    return g, (21, 10)


def four_way(g, cx, cy, arm):
    g.line(cx - arm, cy, cx + arm, cy)
    g.line(cx, cy - arm, cx, cy + arm)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tx, ty = cx + dx * arm, cy + dy * arm
        g.fill([(tx + dx * 2, ty + dy * 2), (tx - dx * 3 + dy * 3, ty - dy * 3 + dx * 3),
                (tx - dx * 3 - dy * 3, ty - dy * 3 - dx * 3)])


def move(kind):
    g = Glyph()
    arrow(g)
    four_way(g, 22, 22, 6)
    if kind == "cut":
        # Scissors' blades crossing beside the arrow.
        g.line(14, 2, 20, 8)
        g.line(20, 2, 14, 8)
        g.circle(13, 10, 1)
        g.circle(21, 10, 1)
    elif kind == "copy":
        g.line(12, 2, 18, 2, 2)
        g.line(15, -1, 15, 5, 2)
    return g, (1, 1)


CURSORS = [
    ("Cursor_Zoom", zoom),
    ("Cursor_Pencil", pencil),
    ("Cursor_Fill", fill),
    ("Cursor_ColorPick", color_pick),
    ("Cursor_Hand", hand),
    ("Cursor_Rotate", rotate),
    ("Cursor_FreeShape_AddNode", lambda: add_node(False)),
    ("Cursor_FreeShape_AddNode_P", lambda: add_node(True)),
    ("Cursor_Selection_Cross", lambda: selection_cross("")),
    ("Cursor_Selection_Cross_P", lambda: selection_cross("P")),
    ("Cursor_Selection_Cross_M", lambda: selection_cross("M")),
    ("Cursor_Selection_Lasso", lambda: lasso("")),
    ("Cursor_Selection_Lasso_P", lambda: lasso("P")),
    ("Cursor_Selection_Lasso_M", lambda: lasso("M")),
    ("Cursor_Selection_PolyLasso", lambda: poly_lasso("")),
    ("Cursor_Selection_PolyLasso_P", lambda: poly_lasso("P")),
    ("Cursor_Selection_PolyLasso_M", lambda: poly_lasso("M")),
    ("Cursor_Selection_NodeLasso", node_lasso),
    ("Cursor_Selection_Wand", lambda: wand("")),
    ("Cursor_Selection_Wand_P", lambda: wand("P")),
    ("Cursor_Selection_Wand_M", lambda: wand("M")),
    ("Cursor_Selection_MoveCut", lambda: move("cut")),
    ("Cursor_Selection_Move", lambda: move("")),
    ("Cursor_Selection_MoveCopy", lambda: move("copy")),
]


def cur_file(pixels, hot):
    """A one-image .cur: 32-bit BGRA rows bottom-up, then the 1-bit mask (1 = clear)."""
    colour = {CLEAR: (0, 0, 0, 0), INK: (0, 0, 0, 255), RIM: (255, 255, 255, 255)}
    xor = bytearray()
    mask = bytearray()
    for y in range(N - 1, -1, -1):
        bits = 0
        for x in range(N):
            b, g_, r, a = colour[pixels[y][x]]
            xor += bytes((b, g_, r, a))
            bits = (bits << 1) | (1 if pixels[y][x] == CLEAR else 0)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, N, N * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", N, N, 0, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = ["// The canvas cursors (written by MakeCursors.py)."]
    for name, draw in CURSORS:
        glyph, hot = draw()
        path = os.path.join(out, name + ".cur")
        with open(path, "wb") as f:
            f.write(cur_file(glyph.pixels(), hot))
        lines.append('%s CURSOR "%s"' % (name, os.path.abspath(path).replace("\\", "/")))
    with open(os.path.join(out, "Cursors.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
