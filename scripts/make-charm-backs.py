#!/usr/bin/env python3
"""Draws the two 32 x 32 backgrounds that the "Charm" skin puts behind the
property bar's shadow and reflection previews, as 24-bit BMP files in
resources/skin (the program carries them as bitmap resources).

Both are a pale blue face in the skin's colours, lit from the top, with a
rounded frame; the reflection's has a deeper "floor" from row 19 down, where
the preview's mirrored picture falls.

    scripts/make-charm-backs.py [REPO]
"""
import os
import struct
import sys

SIZE = 32


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def face(x, y, top, bottom, floor=None):
    """The colour (r, g, b) of pixel (x, y)."""
    if floor is not None and y >= floor[0]:
        t = (y - floor[0]) / max(1, SIZE - 1 - floor[0])
        c = mix(floor[1], floor[2], t)
        if y == floor[0]:
            c = mix(c, (255, 255, 255), 0.55)  # the floor's lit edge
    else:
        c = mix(top, bottom, y / (SIZE - 1))
    # A soft frame: the outermost ring darker, the next one lighter, the
    # corners cut round.
    edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
    corner = min(x, SIZE - 1 - x) + min(y, SIZE - 1 - y)
    if corner <= 1:
        return BACK
    if edge == 0 or corner == 2:
        return mix(c, FRAME, 0.8)
    if edge == 1:
        return mix(c, (255, 255, 255), 0.5)
    return c


# The skin's colours (red, green, blue).
BACK = (0xE1, 0xE7, 0xEE)  # the tool panels' background
FRAME = (0x9C, 0xB6, 0xD6)
TOP = (0xF7, 0xFA, 0xFE)
BOTTOM = (0xD4, 0xE1, 0xF0)


def shadow_back(x, y):
    return face(x, y, TOP, BOTTOM)


def reflect_back(x, y):
    return face(x, y, TOP, (0xE4, 0xEC, 0xF6), floor=(19, (0xC9, 0xD9, 0xEC), (0xB8, 0xCC, 0xE4)))


def write_bmp(path, pixel):
    row = SIZE * 3
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            pixels += bytes((b, g, r))
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, row * SIZE, 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    folder = os.path.join(repo, 'resources', 'skin')
    write_bmp(os.path.join(folder, 'ImageCharmSkinShadowBack.bmp'), shadow_back)
    write_bmp(os.path.join(folder, 'ImageCharmSkinReflectBack.bmp'), reflect_back)


if __name__ == '__main__':
    main()
