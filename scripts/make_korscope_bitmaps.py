#!/usr/bin/env python3
"""Draws korscope's bitmaps into resources/korscope/ (24-bit .bmp files).

  128  the standard tool bar's buttons, 16 x 15 each, in the order of tool
       bar 128: open, open web address, copy, print, about, context help
  131  the splash screen, 400 x 240
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_view_bitmaps import write_bmp  # noqa: E402

FACE = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
YELLOW = (255, 255, 0)
OCHRE = (128, 128, 0)
BLUE = (0, 0, 128)
SKY = (0, 128, 255)
GREEN = (0, 128, 0)
NAVY = (16, 32, 80)


def box(pixels, left, top, right, bottom, colour, x0=0):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            pixels[y][x0 + x] = colour


def frame(pixels, left, top, right, bottom, colour, x0=0):
    for x in range(left, right + 1):
        pixels[top][x0 + x] = colour
        pixels[bottom][x0 + x] = colour
    for y in range(top, bottom + 1):
        pixels[y][x0 + left] = colour
        pixels[y][x0 + right] = colour


def disc(pixels, cx, cy, r, colour, x0=0):
    for y in range(15):
        for x in range(16):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pixels[y][x0 + x] = colour


def toolbar():
    pixels = [[FACE] * (16 * 6) for _ in range(15)]
    # Open: a yellow folder.
    x0 = 0
    box(pixels, 1, 4, 13, 12, YELLOW, x0)
    frame(pixels, 1, 4, 13, 12, OCHRE, x0)
    box(pixels, 2, 2, 6, 3, OCHRE, x0)
    # Open web address: a globe.
    x0 = 16
    disc(pixels, 7, 7, 6, SKY, x0)
    for y in range(1, 14):
        pixels[y][x0 + 7] = BLUE
    for x in range(1, 14):
        pixels[7][x0 + x] = BLUE
    box(pixels, 3, 4, 5, 6, GREEN, x0)
    box(pixels, 9, 8, 11, 11, GREEN, x0)
    # Copy: two pages.
    x0 = 32
    box(pixels, 1, 1, 8, 9, WHITE, x0)
    frame(pixels, 1, 1, 8, 9, BLACK, x0)
    box(pixels, 6, 5, 13, 13, WHITE, x0)
    frame(pixels, 6, 5, 13, 13, BLACK, x0)
    # Print: a printer with a page.
    x0 = 48
    box(pixels, 4, 1, 11, 6, WHITE, x0)
    frame(pixels, 4, 1, 11, 6, BLACK, x0)
    box(pixels, 1, 6, 14, 11, GREY, x0)
    frame(pixels, 1, 6, 14, 11, BLACK, x0)
    box(pixels, 4, 11, 11, 13, WHITE, x0)
    frame(pixels, 4, 11, 11, 13, BLACK, x0)
    # About: a question mark in a blue disc.
    x0 = 64
    disc(pixels, 7, 7, 6, BLUE, x0)
    for (x, y) in [(5, 4), (6, 3), (7, 3), (8, 3), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8), (7, 10)]:
        pixels[y][x0 + x] = WHITE
    # Context help: an arrow and a question mark.
    x0 = 80
    for y in range(1, 11):
        for x in range(1, 1 + (y - 1) // 2 + 1):
            pixels[y][x0 + x] = BLACK
    for (x, y) in [(3, 11), (4, 12), (4, 13)]:
        pixels[y][x0 + x] = BLACK
    for (x, y) in [(9, 3), (10, 2), (11, 2), (12, 2), (13, 3), (13, 4), (12, 5), (11, 6), (11, 7), (11, 9)]:
        pixels[y][x0 + x] = BLUE
    return pixels


def splash():
    width, height = 400, 240
    pixels = [[NAVY] * width for _ in range(height)]
    # A light band across the middle and three nested frames: a world's
    # scenes, one inside another.
    for y in range(150, 190):
        for x in range(width):
            pixels[y][x] = (224, 232, 248)
    for i, colour in enumerate([SKY, YELLOW, WHITE]):
        left, top = 150 + i * 20, 30 + i * 20
        right, bottom = 250 - i * 20, 130 - i * 20
        for t in range(3):
            for x in range(left + t, right - t + 1):
                pixels[top + t][x] = colour
                pixels[bottom - t][x] = colour
            for y in range(top + t, bottom - t + 1):
                pixels[y][left + t] = colour
                pixels[y][right - t] = colour
    return pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "korscope")
    write_bmp(os.path.join(folder, "korscope_toolbar.bmp"), toolbar())
    write_bmp(os.path.join(folder, "korscope_splash.bmp"), splash())


if __name__ == "__main__":
    main()
