#!/usr/bin/env python3
"""Draws the studio's built-in stock pictures into resources/korbenchres/stock/.

  216    the first built-in picture (string 214, "Portrait"): a head and
         shoulders, 48 x 48
  17331  "_FormImage": a form with two fields and a button, 48 x 48
  17209  "_ConnPtImage": a connection point, a ringed dot, 16 x 16
  19040  "UnknownStockImage": a frame with a question mark, 32 x 32
  18129-18146  the graph templates' pictures, 64 x 48 on magenta (the
         transparent colour): 18129 table, 18130 pie, 18137 cluster (the
         default graph), 18141 old table, 18142 matrix, 18143 spiral,
         18144 horizon, 18145 organisation chart, 18146 tree
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
from make_view_bitmaps import write_bmp  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
BLUE = (0, 0, 160)
SKY = (96, 160, 224)
RED = (200, 32, 32)
GREEN = (0, 140, 60)
YELLOW = (240, 200, 0)
SKIN = (240, 200, 160)
MAGENTA = (255, 0, 255)


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def disc(pixels, cx, cy, radius, colour):
    for y in range(len(pixels)):
        for x in range(len(pixels[0])):
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                pixels[y][x] = colour


def line(pixels, x1, y1, x2, y2, colour):
    steps = max(abs(x2 - x1), abs(y2 - y1), 1)
    for i in range(steps + 1):
        pixels[y1 + (y2 - y1) * i // steps][x1 + (x2 - x1) * i // steps] = colour


def portrait():
    pixels = canvas(48, 48, SKY)
    disc(pixels, 24, 17, 9, SKIN)
    for y in range(30, 48):
        half = 8 + (y - 30)
        for x in range(max(0, 24 - half), min(48, 24 + half)):
            pixels[y][x] = BLUE
    frame(pixels, 0, 0, 47, 47, BLACK)
    return pixels


def form():
    pixels = canvas(48, 48, LIGHT)
    box(pixels, 0, 0, 47, 7, BLUE)
    for top in (12, 22):
        box(pixels, 6, top, 41, top + 6, WHITE)
        frame(pixels, 6, top, 41, top + 6, GREY)
    box(pixels, 26, 36, 41, 43, LIGHT)
    frame(pixels, 26, 36, 41, 43, BLACK)
    frame(pixels, 0, 0, 47, 47, BLACK)
    return pixels


def connection_point():
    pixels = canvas(16, 16, WHITE)
    disc(pixels, 7, 7, 7, BLACK)
    disc(pixels, 7, 7, 5, WHITE)
    disc(pixels, 7, 7, 2, RED)
    return pixels


def unknown():
    pixels = canvas(32, 32, WHITE)
    frame(pixels, 0, 0, 31, 31, GREY)
    frame(pixels, 1, 1, 30, 30, GREY)
    # A question mark.
    for x in range(11, 21):
        pixels[7][x] = RED
        pixels[8][x] = RED
    box(pixels, 19, 7, 21, 14, RED)
    box(pixels, 15, 14, 21, 16, RED)
    box(pixels, 15, 16, 17, 20, RED)
    box(pixels, 15, 23, 17, 25, RED)
    return pixels


def template(draw):
    pixels = canvas(64, 48, MAGENTA)
    draw(pixels)
    return pixels


def table(pixels, rows=4, columns=3, header=BLUE):
    box(pixels, 4, 4, 59, 43, WHITE)
    box(pixels, 4, 4, 59, 13, header)
    for r in range(rows + 1):
        y = 4 + r * 39 // rows
        line(pixels, 4, y, 59, y, BLACK)
    for c in range(columns + 1):
        x = 4 + c * 55 // columns
        line(pixels, x, 4, x, 43, BLACK)


def old_table(pixels):
    table(pixels, 3, 2, GREY)


def matrix(pixels):
    for r in range(4):
        for c in range(5):
            colour = (RED, GREEN, BLUE, YELLOW)[(r + c) % 4]
            box(pixels, 6 + c * 11, 5 + r * 10, 14 + c * 11, 12 + r * 10, colour)


def pie(pixels):
    colours = (RED, GREEN, BLUE, YELLOW)
    for y in range(48):
        for x in range(64):
            dx, dy = x - 32, y - 24
            if dx * dx + dy * dy <= 400:
                angle = (math.atan2(dy, dx) + math.pi) / (2 * math.pi)
                pixels[y][x] = colours[min(3, int(angle * 4))]


def cluster(pixels):
    for index, (x, y) in enumerate(((14, 14), (40, 12), (26, 32), (50, 34), (12, 36))):
        disc(pixels, x, y, 6, (RED, GREEN, BLUE, YELLOW, SKY)[index])


def horizon(pixels):
    box(pixels, 2, 30, 61, 31, BLACK)
    for index, height in enumerate((10, 18, 6, 22, 14)):
        box(pixels, 6 + index * 11, 30 - height, 12 + index * 11, 29, BLUE)
        box(pixels, 6 + index * 11, 32, 12 + index * 11, 32 + height // 2, RED)


def spiral(pixels):
    for step in range(400):
        angle = step / 25.0
        radius = 2 + step / 20.0
        x, y = int(32 + radius * math.cos(angle)), int(24 + radius * math.sin(angle) * 0.9)
        if 0 <= x < 64 and 0 <= y < 48:
            pixels[y][x] = BLUE


def organisation(pixels):
    box(pixels, 24, 4, 39, 13, BLUE)
    line(pixels, 31, 14, 31, 22, BLACK)
    line(pixels, 10, 22, 53, 22, BLACK)
    for x in (10, 31, 53):
        line(pixels, x, 22, x, 30, BLACK)
        box(pixels, x - 7, 31, x + 7, 40, SKY)


def tree(pixels):
    box(pixels, 4, 4, 20, 11, BLUE)
    line(pixels, 10, 12, 10, 40, BLACK)
    for index, y in enumerate((18, 29, 40)):
        line(pixels, 10, y, 22, y, BLACK)
        box(pixels, 23, y - 3, 44 + index * 5, y + 3, SKY)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres", "stock")
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "portrait.bmp"), portrait())
    write_bmp(os.path.join(out, "form.bmp"), form())
    write_bmp(os.path.join(out, "connection_point.bmp"), connection_point())
    write_bmp(os.path.join(out, "unknown.bmp"), unknown())
    for name, draw in (("table", table), ("pie", pie), ("cluster", cluster), ("old_table", old_table),
                       ("matrix", matrix), ("spiral", spiral), ("horizon", horizon),
                       ("organisation", organisation), ("tree", tree)):
        write_bmp(os.path.join(out, "graph_" + name + ".bmp"), template(draw))


if __name__ == "__main__":
    main()
