#!/usr/bin/env python3
"""Draws the workbook image strip into resources/korbenchres/.

  2066  the workbook tree's and the import wizard's images, 16 x 16 each,
        magenta (0xFF00FF) transparent, by index:
          0 workbook, 1 workbook not yet saved or a connection catalogue,
          3 host workbook; 6 the data label, 7 types, 8 functions, 9 filter
          functions, operators and booleans, 10 general functions,
          11 aggregates, 12 procedures; 13 operator or boolean function,
          14 general function, 15 aggregate, 16 procedure; 17/18 table,
          19/20 view, 21/22 synonym (normal and selected); from 23 one group
          of four per data type kind (column, selected, key column,
          selected key column): 23 text, 27 decimal and money, 31 integer,
          35 float, 39 binary, 43 date, 47 time, 51 date and time, 55 long
          text, 59 large object, 63 row, 67 collection, 71 (unused),
          75 opaque, 79 list, 83 multiset, 87 set, 91 unknown; 95 owner;
          113 host query, 114 the host queries label, 115 its selected form.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
from make_view_bitmaps import write_bmp  # noqa: E402

MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
YELLOW = (255, 255, 0)
OCHRE = (192, 160, 0)
BLUE = (0, 0, 160)
SKY = (64, 128, 255)
GREEN = (0, 128, 0)
RED = (192, 0, 0)
TEAL = (0, 128, 128)
PURPLE = (128, 0, 128)
BROWN = (128, 64, 0)

CELLS = 116

# The colour of each data type kind's column, from image 23 on.
TYPE_COLOURS = [BLUE, GREEN, TEAL, SKY, GREY, RED, PURPLE, BROWN, BLUE, GREY, OCHRE, OCHRE, GREY, GREY, TEAL,
                PURPLE, GREEN, BLACK]


def book(pixels, x0, cover):
    box(pixels, 2, 2, 13, 13, cover, x0)
    frame(pixels, 2, 2, 13, 13, BLACK, x0)
    for y in range(3, 13):
        pixels[y][x0 + 4] = BLACK
    box(pixels, 6, 5, 11, 6, WHITE, x0)


def folder(pixels, x0, mark):
    box(pixels, 1, 4, 14, 13, YELLOW, x0)
    box(pixels, 1, 3, 6, 4, YELLOW, x0)
    frame(pixels, 1, 4, 14, 13, OCHRE, x0)
    if mark is not None:
        box(pixels, 9, 8, 12, 11, mark, x0)


def grid(pixels, x0, header, selected):
    """A table, view or synonym: a small grid under a coloured header."""
    box(pixels, 1, 2, 14, 13, SKY if selected else WHITE, x0)
    box(pixels, 1, 2, 14, 4, header, x0)
    frame(pixels, 1, 2, 14, 13, BLACK, x0)
    for y in (7, 10):
        for x in range(2, 14):
            pixels[y][x0 + x] = GREY
    for x in (5, 9):
        for y in range(5, 13):
            pixels[y][x0 + x] = GREY


def column(pixels, x0, colour, key, selected):
    box(pixels, 4, 1, 11, 14, SKY if selected else WHITE, x0)
    box(pixels, 4, 1, 11, 3, colour, x0)
    frame(pixels, 4, 1, 11, 14, BLACK, x0)
    if key:
        # A small key in the lower left corner.
        box(pixels, 0, 10, 3, 13, YELLOW, x0)
        frame(pixels, 0, 10, 3, 13, OCHRE, x0)
        for x in range(3, 8):
            pixels[11][x0 + x] = OCHRE
        pixels[12][x0 + 7] = OCHRE


def symbol(pixels, x0, kind):
    if kind == "operator":
        for y in (6, 9):
            for x in range(4, 12):
                pixels[y][x0 + x] = BLUE
    elif kind == "function":
        for y in range(3, 13):
            pixels[y][x0 + 7] = GREEN
        for x in range(7, 11):
            pixels[3][x0 + x] = GREEN
        for x in range(5, 10):
            pixels[7][x0 + x] = GREEN
    elif kind == "aggregate":
        for x in range(4, 12):
            pixels[3][x0 + x] = RED
            pixels[12][x0 + x] = RED
        for i in range(5):
            pixels[3 + i][x0 + 4 + i] = RED
            pixels[12 - i][x0 + 4 + i] = RED
    elif kind == "procedure":
        box(pixels, 3, 3, 12, 12, PURPLE, x0)
        box(pixels, 6, 6, 9, 9, WHITE, x0)


def owner(pixels, x0):
    box(pixels, 6, 2, 9, 5, OCHRE, x0)
    box(pixels, 4, 7, 11, 13, BLUE, x0)
    frame(pixels, 6, 2, 9, 5, BROWN, x0)


def strip():
    pixels = [[MAGENTA] * (16 * CELLS) for _ in range(16)]

    def at(index):
        return index * 16

    book(pixels, at(0), BLUE)
    book(pixels, at(1), SKY)
    book(pixels, at(2), BLUE)
    book(pixels, at(3), GREEN)
    for index, mark in ((6, None), (7, TEAL), (8, GREEN), (9, BLUE), (10, GREEN), (11, RED), (12, PURPLE)):
        folder(pixels, at(index), mark)
    symbol(pixels, at(13), "operator")
    symbol(pixels, at(14), "function")
    symbol(pixels, at(15), "aggregate")
    symbol(pixels, at(16), "procedure")
    for index, header in ((17, BLUE), (19, GREEN), (21, PURPLE)):
        grid(pixels, at(index), header, False)
        grid(pixels, at(index + 1), header, True)
    for kind, colour in enumerate(TYPE_COLOURS):
        first = 23 + 4 * kind
        for offset in range(4):
            column(pixels, at(first + offset), colour, offset >= 2, offset % 2 == 1)
    owner(pixels, at(95))
    grid(pixels, at(113), TEAL, False)
    folder(pixels, at(114), TEAL)
    folder(pixels, at(115), SKY)
    return pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres")
    write_bmp(os.path.join(out, "workbook_images.bmp"), strip())


if __name__ == "__main__":
    main()
