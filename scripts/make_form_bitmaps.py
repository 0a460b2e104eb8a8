#!/usr/bin/env python3
"""Draws the glyph strips of the form controls into resources/sharedres/
(24-bit .bmp files).

  15326  check box, 108 x 12: nine 12 x 12 images, image i shows value
         (i mod 3) (unchecked, checked, indeterminate) in kind (i div 3)
         (normal: white box, pressed: grey box, disabled: grey box, grey mark)
  15327  option button, 72 x 12: six 12 x 12 discs on magenta, not selected
         and selected in the kinds normal (white), pressed and disabled
         (grey, the dot grey when disabled)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_view_bitmaps import write_bmp  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
FACE = (192, 192, 192)
DARK = (64, 64, 64)
MAGENTA = (255, 0, 255)

# The check mark, as (x, y) pixels of a 12 x 12 image.
CHECK = [(3, 5), (3, 6), (3, 7), (4, 6), (4, 7), (4, 8), (5, 7), (5, 8), (5, 9), (6, 6), (6, 7), (6, 8),
         (7, 5), (7, 6), (7, 7), (8, 4), (8, 5), (8, 6)]


def check_box_strip():
    pixels = [[WHITE] * 108 for _ in range(12)]
    for image in range(9):
        value, kind = image % 3, image // 3
        left = image * 12
        fill = WHITE if kind == 0 else FACE
        mark = GREY if kind == 2 or value == 2 else BLACK
        for y in range(12):
            for x in range(12):
                if x == 0 or y == 0:
                    c = GREY
                elif x == 11 or y == 11:
                    c = WHITE
                elif x == 1 or y == 1:
                    c = DARK
                elif x == 10 or y == 10:
                    c = FACE
                elif value == 2:
                    # The dithered box of the indeterminate value.
                    c = fill if (x + y) % 2 == 0 else FACE
                else:
                    c = fill
                pixels[y][left + x] = c
        if value != 0:
            for (x, y) in CHECK:
                pixels[y][left + x] = mark
    return pixels


def option_button_strip():
    pixels = [[MAGENTA] * 72 for _ in range(12)]
    for image in range(6):
        selected, kind = image % 2, image // 2
        left = image * 12
        fill = WHITE if kind == 0 else FACE
        dot = GREY if kind == 2 else BLACK
        for y in range(12):
            for x in range(12):
                d = (x - 5.5) ** 2 + (y - 5.5) ** 2
                if d <= 3.0 ** 2 and selected == 0:
                    c = fill
                elif d <= 1.6 ** 2:
                    c = dot
                elif d <= 4.3 ** 2:
                    c = fill
                elif d <= 6.0 ** 2:
                    # The ring: dark above and left, light below and right.
                    c = GREY if x + y < 11 else FACE
                else:
                    continue
                pixels[y][left + x] = c
    return pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sharedres")
    write_bmp(os.path.join(folder, "check_box_glyphs.bmp"), check_box_strip())
    write_bmp(os.path.join(folder, "option_button_glyphs.bmp"), option_button_strip())


if __name__ == "__main__":
    main()
