#!/usr/bin/env python3
"""Draws the studio shell's bitmaps and icons into resources/korbenchres/.

  17100  the main tool bar, 16 x 15 per button, in the order of tool bar
         17100: new world, open, save, cut, copy, paste, undo, redo, new
         scene, new query, about
  21333  the alignment tool bar: align left edges, centres, right edges,
         tops, middles, bottoms, bring to front, send to back
  107    the format bar: the font name and size boxes' places, bold,
         italic, underline, text left, centre, right, top, middle, bottom,
         larger, smaller and the text colour (its bar at rows 10 to 14)
  167    the font name list's type marks, 16 x 15 each: none, TrueType (two
         overlapping Ts), drawn over the list with AND: white is left out
  17121  the scene frame's mode buttons (design, run), 16 x 16 each
  17120  the query frame's mode buttons (data sheet, diagram, SQL text)
  17330  the world frame's mode buttons (structure, pseudo code)
  19005  the splash screen, 400 x 240
  103, 104, 105, 17129   icons of 16 x 16: a scene, a world, a query (the
         world tab of the world manager bar too), the workbooks tab
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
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
RED = (192, 0, 0)
NAVY = (16, 32, 80)
MAGENTA = (255, 0, 255)


def canvas(count, width=16, height=15, colour=FACE):
    return [[colour] * (width * count) for _ in range(height)]


def line(pixels, x1, y1, x2, y2, colour, x0=0):
    steps = max(abs(x2 - x1), abs(y2 - y1), 1)
    for i in range(steps + 1):
        x = x1 + (x2 - x1) * i // steps
        y = y1 + (y2 - y1) * i // steps
        pixels[y][x0 + x] = colour


def page(pixels, x0):
    box(pixels, 3, 1, 12, 13, WHITE, x0)
    frame(pixels, 3, 1, 12, 13, BLACK, x0)


def arrow(pixels, x0, left):
    # A curved arrow: undo points left, redo right.
    for x in range(4, 12):
        pixels[5][x0 + x] = BLUE
    for y in range(5, 11):
        pixels[y][x0 + (11 if left else 4)] = BLUE
    tip = 4 if left else 11
    step = 1 if left else -1
    for d in range(3):
        pixels[5 - d][x0 + tip + step * d] = BLUE
        pixels[5 + d][x0 + tip + step * d] = BLUE


def main_toolbar():
    pixels = canvas(11)
    page(pixels, 0)                                    # new world
    box(pixels, 1, 4, 13, 12, YELLOW, 16)              # open
    frame(pixels, 1, 4, 13, 12, OCHRE, 16)
    box(pixels, 2, 2, 6, 3, OCHRE, 16)
    box(pixels, 2, 1, 13, 13, NAVY, 32)                # save
    box(pixels, 4, 2, 11, 6, WHITE, 32)
    box(pixels, 5, 9, 10, 13, GREY, 32)
    for d in range(9):                                 # cut
        pixels[1 + d][48 + 3 + d // 2] = BLACK
        pixels[1 + d][48 + 12 - d // 2] = BLACK
    frame(pixels, 2, 10, 6, 13, BLACK, 48)
    frame(pixels, 9, 10, 13, 13, BLACK, 48)
    box(pixels, 1, 1, 8, 9, WHITE, 64)                 # copy
    frame(pixels, 1, 1, 8, 9, BLACK, 64)
    box(pixels, 6, 5, 13, 13, WHITE, 64)
    frame(pixels, 6, 5, 13, 13, BLACK, 64)
    box(pixels, 2, 3, 11, 13, OCHRE, 80)               # paste
    box(pixels, 6, 6, 13, 13, WHITE, 80)
    frame(pixels, 6, 6, 13, 13, BLACK, 80)
    box(pixels, 5, 1, 8, 3, GREY, 80)
    arrow(pixels, 96, True)                            # undo
    arrow(pixels, 112, False)                          # redo
    box(pixels, 1, 2, 14, 12, WHITE, 128)              # new scene: a scene with a bar
    frame(pixels, 1, 2, 14, 12, BLACK, 128)
    box(pixels, 4, 7, 6, 11, GREEN, 128)
    box(pixels, 8, 4, 10, 11, RED, 128)
    box(pixels, 1, 2, 14, 12, WHITE, 144)              # new query: a grid
    frame(pixels, 1, 2, 14, 12, BLACK, 144)
    for y in (5, 8):
        line(pixels, 1, y, 14, y, GREY, 144)
    for x in (5, 10):
        line(pixels, x, 2, x, 12, GREY, 144)
    box(pixels, 6, 2, 9, 4, BLUE, 160)                 # about: an i
    box(pixels, 6, 6, 9, 13, BLUE, 160)
    return pixels


def align_toolbar():
    pixels = canvas(8)
    for i, (vertical, where) in enumerate([(True, 0), (True, 1), (True, 2), (False, 0), (False, 1), (False, 2)]):
        x0 = i * 16
        if vertical:
            x = (2, 7, 13)[where]
            line(pixels, x, 1, x, 13, BLACK, x0)
            widths = (8, 5)
            for row, w in enumerate(widths):
                top = 3 + row * 5
                left = {0: 3, 1: 7 - w // 2, 2: 12 - w}[where]
                box(pixels, left, top, left + w, top + 2, BLUE, x0)
        else:
            y = (1, 7, 13)[where]
            line(pixels, 1, y, 14, y, BLACK, x0)
            heights = (8, 5)
            for col, h in enumerate(heights):
                left = 3 + col * 6
                top = {0: 2, 1: 7 - h // 2, 2: 12 - h}[where]
                box(pixels, left, top, left + 3, top + h, BLUE, x0)
    box(pixels, 1, 1, 9, 9, GREY, 96)                  # bring to front
    box(pixels, 5, 5, 14, 13, SKY, 96)
    frame(pixels, 5, 5, 14, 13, BLACK, 96)
    box(pixels, 5, 5, 14, 13, SKY, 112)                # send to back
    box(pixels, 1, 1, 9, 9, GREY, 112)
    frame(pixels, 1, 1, 9, 9, BLACK, 112)
    return pixels


# 5 x 7 letters, one text row per pixel row.
LETTERS = {
    "B": ["1110", "1001", "1001", "1110", "1001", "1001", "1110"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "U": ["1001", "1001", "1001", "1001", "1001", "1001", "0110"],
    "A": ["0110", "1001", "1001", "1111", "1001", "1001", "1001"],
    "F": ["1111", "1000", "1000", "1110", "1000", "1000", "1000"],
    "S": ["0111", "1000", "1000", "0110", "0001", "0001", "1110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
}


def letter(pixels, ch, left, top, colour, x0):
    for row, bits in enumerate(LETTERS[ch]):
        for col, bit in enumerate(bits):
            if bit == "1":
                pixels[top + row][x0 + left + col] = colour


def format_toolbar():
    pixels = canvas(14)
    letter(pixels, "F", 6, 4, BLACK, 0)                # font name box
    letter(pixels, "S", 6, 4, BLACK, 16)               # font size box
    letter(pixels, "B", 6, 4, BLACK, 32)               # bold: doubled strokes
    letter(pixels, "B", 7, 4, BLACK, 32)
    letter(pixels, "I", 6, 4, BLACK, 48)               # italic
    letter(pixels, "U", 6, 3, BLACK, 64)               # underline
    line(pixels, 4, 12, 11, 12, BLACK, 64)
    for i, where in enumerate((0, 1, 2)):              # left, centre, right
        x0 = 80 + i * 16
        for row, width in enumerate((10, 6, 10, 6)):
            left = {0: 2, 1: 8 - width // 2, 2: 13 - width}[where]
            line(pixels, left, 3 + row * 3, left + width - 1, 3 + row * 3, BLACK, x0)
    for i, where in enumerate((0, 1, 2)):              # top, middle, bottom
        x0 = 128 + i * 16
        frame(pixels, 2, 1, 13, 13, GREY, x0)
        top = {0: 3, 1: 6, 2: 9}[where]
        line(pixels, 4, top, 11, top, BLACK, x0)
        line(pixels, 4, top + 2, 9, top + 2, BLACK, x0)
    for i, up in enumerate((True, False)):             # larger, smaller
        x0 = 176 + i * 16
        letter(pixels, "A", 2, 5, BLACK, x0)
        tip = 2 if up else 7
        for d in range(3):
            y = tip + d if up else tip - d
            line(pixels, 11 - d, y, 11 + d, y, BLUE, x0)
    letter(pixels, "A", 6, 1, BLACK, 208)              # text colour
    box(pixels, 0, 10, 15, 14, RED, 208)
    return pixels


def font_types():
    pixels = canvas(2, colour=WHITE)
    letter(pixels, "T", 1, 2, GREY, 16)
    letter(pixels, "T", 6, 6, BLACK, 16)
    return pixels


def mode_buttons(kinds, background):
    pixels = canvas(len(kinds), 16, 16, background)
    for i, kind in enumerate(kinds):
        x0 = i * 16
        if kind == "design":
            frame(pixels, 2, 2, 13, 13, BLACK, x0)
            for c in ((2, 2), (13, 2), (2, 13), (13, 13)):
                box(pixels, c[0] - 1, c[1] - 1, c[0], c[1], BLUE, x0)
        elif kind == "run":
            for d in range(6):
                line(pixels, 4 + d, 2 + d, 4 + d, 13 - d, GREEN, x0)
        elif kind == "sheet":
            box(pixels, 1, 2, 14, 13, WHITE, x0)
            frame(pixels, 1, 2, 14, 13, BLACK, x0)
            for y in (5, 8, 11):
                line(pixels, 1, y, 14, y, GREY, x0)
        elif kind == "diagram":
            box(pixels, 1, 2, 6, 8, WHITE, x0)
            frame(pixels, 1, 2, 6, 8, BLACK, x0)
            box(pixels, 9, 7, 14, 13, WHITE, x0)
            frame(pixels, 9, 7, 14, 13, BLACK, x0)
            line(pixels, 6, 5, 9, 10, BLUE, x0)
        elif kind == "sql":
            for y in (3, 6, 9, 12):
                line(pixels, 2, y, 13 - (y % 4), y, NAVY, x0)
        elif kind == "structure":
            box(pixels, 6, 1, 9, 4, BLUE, x0)
            box(pixels, 1, 11, 4, 14, BLUE, x0)
            box(pixels, 11, 11, 14, 14, BLUE, x0)
            line(pixels, 7, 4, 2, 11, BLACK, x0)
            line(pixels, 8, 4, 12, 11, BLACK, x0)
        elif kind == "code":
            for y, w in ((3, 10), (6, 6), (9, 9), (12, 5)):
                line(pixels, 2 + (y % 2) * 2, y, 2 + w, y, BLACK, x0)
    return pixels


def splash():
    pixels = [[NAVY] * 400 for _ in range(240)]
    for y in range(60, 180):
        for x in range(40, 360):
            if (x // 40 + y // 40) % 2 == 0:
                pixels[y][x] = (24, 48, 112)
    box(pixels, 60, 150, 90, 200, RED)
    box(pixels, 110, 110, 140, 200, GREEN)
    box(pixels, 160, 130, 190, 200, SKY)
    box(pixels, 210, 80, 240, 200, YELLOW)
    return pixels


def icon_pixels(kind):
    pixels = [[None] * 16 for _ in range(16)]
    for y in range(1, 15):
        for x in range(1, 15):
            pixels[y][x] = WHITE
    for x in range(1, 15):
        pixels[1][x] = pixels[14][x] = BLACK
    for y in range(1, 15):
        pixels[y][1] = pixels[y][14] = BLACK
    if kind == "scene":
        box(pixels, 4, 8, 6, 12, GREEN)
        box(pixels, 9, 5, 11, 12, RED)
    elif kind == "world":
        box(pixels, 6, 3, 9, 5, BLUE)
        box(pixels, 3, 10, 5, 12, BLUE)
        box(pixels, 10, 10, 12, 12, BLUE)
        line(pixels, 7, 5, 4, 10, BLACK)
        line(pixels, 8, 5, 11, 10, BLACK)
    elif kind == "query":
        for y in (5, 8, 11):
            line(pixels, 2, y, 13, y, GREY)
        line(pixels, 6, 2, 6, 13, GREY)
    elif kind == "workbook":
        box(pixels, 3, 3, 12, 12, YELLOW)
        frame(pixels, 3, 3, 12, 12, OCHRE)
    return pixels


def write_icon(path, pixels):
    """One 16 x 16 image of 32 bits per pixel with its mask."""
    rows = b""
    for row in reversed(pixels):
        for colour in row:
            if colour is None:
                rows += b"\0\0\0\0"
            else:
                r, g, b = colour
                rows += struct.pack("BBBB", b, g, r, 255)
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, colour in enumerate(row):
            if colour is None:
                bits |= 0x8000 >> x
        mask += struct.pack(">H", bits) + b"\0\0"
    header = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = header + rows + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(image), 22)
    with open(path, "wb") as out:
        out.write(directory + image)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres")
    write_bmp(os.path.join(out, "main_toolbar.bmp"), main_toolbar())
    write_bmp(os.path.join(out, "align_toolbar.bmp"), align_toolbar())
    write_bmp(os.path.join(out, "format_toolbar.bmp"), format_toolbar())
    write_bmp(os.path.join(out, "font_types.bmp"), font_types())
    write_bmp(os.path.join(out, "scene_modes.bmp"), mode_buttons(["design", "run"], WHITE))
    write_bmp(os.path.join(out, "query_modes.bmp"), mode_buttons(["sheet", "diagram", "sql"], MAGENTA))
    write_bmp(os.path.join(out, "world_modes.bmp"), mode_buttons(["structure", "code"], MAGENTA))
    write_bmp(os.path.join(out, "studio_splash.bmp"), splash())
    for name, kind in (("scene", "scene"), ("world", "world"), ("query", "query"), ("workbooks", "workbook")):
        write_icon(os.path.join(out, name + ".ico"), icon_pixels(kind))


if __name__ == "__main__":
    main()
