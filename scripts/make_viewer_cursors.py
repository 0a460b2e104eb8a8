#!/usr/bin/env python3
"""Draws the viewer's tool cursors and its two stock pictures into
resources/sharedres/ (32-bit .cur files, 24-bit .bmp files).

  129    a pointing hand: the pointer is over a clickable object
  208    a magnifier with a plus: zoom in
  211    a magnifier with two plus signs: zoom in, more detail here
  213    a cross hair: set the centre
  215    a target of rings: enter the wormhole here
  218    a magnifier with a minus: zoom out
  11021  an open hand: grab
  11022  a closed hand: grabbing
  15381  four arrows: pan
  15382  an hourglass: busy
  bitmap 216   the default image of new image objects (a portrait), 64 x 64
  bitmap 1141  the stand-in of an unknown stock image (a question mark), 64 x 64

Each cursor is black ink with a one-pixel white rim, so it shows on any scene.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_view_bitmaps import write_bmp  # noqa: E402

SIZE = 32


class Ink:
    def __init__(self, size=SIZE):
        self.size = size
        self.on = [[False] * size for _ in range(size)]

    def dot(self, x, y):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.on[y][x] = True

    def rect(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y)

    def ring(self, cx, cy, outer, inner=0.0):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x - cx, y - cy)
                if inner <= d <= outer:
                    self.dot(x, y)

    def line(self, x0, y0, x1, y1, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.rect(round(x), round(y), round(x) + width - 1, round(y) + width - 1)

    def arrow(self, x, y, dx, dy):
        """A filled arrow head with its tip at (x, y), pointing along (dx, dy)."""
        for k in range(5):
            for s in range(-k, k + 1):
                self.dot(x - dx * k + dy * s, y - dy * k + dx * s)


def magnifier(signs):
    ink = Ink()
    ink.ring(12, 12, 10, 8)
    ink.line(19, 19, 28, 28, 3)
    for i, sign in enumerate(signs):
        cx = 12 if len(signs) == 1 else 8 + 8 * i
        ink.rect(cx - 3, 11, cx + 3, 12)
        if sign == "+":
            ink.rect(cx - 1 if len(signs) == 1 else cx - 1, 8, cx, 15)
    return ink, (12, 12)


def hand(closed):
    ink = Ink()
    ink.rect(8, 14, 23, 24)  # the palm
    ink.rect(10, 25, 21, 27)  # the wrist
    tops = (12, 12, 12, 12) if closed else (4, 2, 3, 6)
    for i, top in enumerate(tops):
        ink.rect(8 + 4 * i, top, 10 + 4 * i, 14)
    if not closed:
        ink.line(8, 18, 3, 12, 3)  # the thumb
    return ink, (15, 16)


def pointing_hand():
    ink = Ink()
    ink.rect(9, 0, 12, 16)  # the index finger, its tip the hot spot
    ink.rect(13, 9, 15, 16)
    ink.rect(16, 10, 18, 16)
    ink.rect(19, 11, 21, 16)
    ink.rect(9, 16, 21, 25)
    ink.line(9, 18, 4, 13, 3)
    return ink, (10, 0)


def cross_hair():
    ink = Ink()
    ink.rect(15, 2, 16, 12)
    ink.rect(15, 19, 16, 29)
    ink.rect(2, 15, 12, 16)
    ink.rect(19, 15, 29, 16)
    ink.ring(15.5, 15.5, 7, 6)
    return ink, (15, 15)


def target():
    ink = Ink()
    ink.ring(15.5, 15.5, 13, 11.5)
    ink.ring(15.5, 15.5, 8, 6.5)
    ink.ring(15.5, 15.5, 3)
    return ink, (15, 15)


def four_arrows():
    ink = Ink()
    ink.rect(15, 4, 16, 27)
    ink.rect(4, 15, 27, 16)
    for tip, d in (((15, 1), (0, -1)), ((15, 30), (0, 1)), ((1, 15), (-1, 0)), ((30, 15), (1, 0))):
        ink.arrow(tip[0], tip[1], d[0], d[1])
        ink.arrow(tip[0] + abs(d[1]), tip[1] + abs(d[0]), d[0], d[1])
    return ink, (15, 15)


def hourglass():
    ink = Ink()
    ink.rect(7, 2, 24, 4)
    ink.rect(7, 27, 24, 29)
    for y in range(5, 27):
        half = abs(y - 15.5)
        width = max(1, round(half * 0.75))
        ink.rect(16 - width - 1, y, 16 - width, y)
        ink.rect(15 + width, y, 15 + width + 1, y)
        if y > 20:
            ink.rect(16 - width + 1, y, 15 + width - 1, y)  # the sand below
    return ink, (15, 15)


def write_cursor(path, drawing):
    ink, (hot_x, hot_y) = drawing
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            rim = not ink.on[y][x] and any(
                0 <= x + dx < SIZE and 0 <= y + dy < SIZE and ink.on[y + dy][x + dx]
                for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            row.append((0, 0, 0, 255) if ink.on[y][x] else (255, 255, 255, 255) if rim else (0, 0, 0, 0))
        rows.append(row)
    data = b""
    for row in reversed(rows):
        data += b"".join(struct.pack("BBBB", b, g, r, a) for (r, g, b, a) in row)
    mask = b"\0" * (SIZE * SIZE // 8)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(data) + len(mask), 0, 0, 0, 0)
    image = header + data + mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 2, 1))
        out.write(struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_x, hot_y, len(image), 22))
        out.write(image)


def picture(drawing, paper, ink_colour):
    size = 64
    ink = Ink(size)
    drawing(ink)
    return [[ink_colour if ink.on[y][x] else paper for x in range(size)] for y in range(size)]


def portrait(ink):
    ink.ring(32, 22, 11)  # the head
    ink.ring(32, 64, 26, 0)  # the shoulders
    ink.rect(0, 0, 63, 1)
    ink.rect(0, 62, 63, 63)
    ink.rect(0, 0, 1, 63)
    ink.rect(62, 0, 63, 63)


def question_mark(ink):
    ink.ring(32, 22, 14, 9)
    for y in range(8, 37):
        for x in range(14, 32):
            if y > 22 and x < 32:
                ink.on[y][x] = False  # open the left of the hook's lower half
    ink.rect(29, 34, 34, 44)
    ink.ring(31.5, 52, 3.5)
    ink.rect(0, 0, 63, 1)
    ink.rect(0, 62, 63, 63)
    ink.rect(0, 0, 1, 63)
    ink.rect(62, 0, 63, 63)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sharedres")
    cursors = {
        "viewer_clickable.cur": pointing_hand(),
        "viewer_zoom_in.cur": magnifier("+"),
        "viewer_zoom_in_more.cur": magnifier("++"),
        "viewer_set_center.cur": cross_hair(),
        "viewer_wormhole.cur": target(),
        "viewer_zoom_out.cur": magnifier("-"),
        "viewer_grab.cur": hand(False),
        "viewer_grabbing.cur": hand(True),
        "viewer_pan.cur": four_arrows(),
        "viewer_busy.cur": hourglass(),
    }
    for name, drawing in cursors.items():
        write_cursor(os.path.join(folder, name), drawing)
    write_bmp(os.path.join(folder, "viewer_default_image.bmp"), picture(portrait, (236, 232, 220), (96, 112, 140)))
    write_bmp(os.path.join(folder, "viewer_unknown_image.bmp"), picture(question_mark, (255, 255, 255), (160, 160, 160)))


if __name__ == "__main__":
    main()
