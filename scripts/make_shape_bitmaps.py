#!/usr/bin/env python3
"""Draws the Basic palette's pictures of the shape factories into
resources/korbenchres/shapes/: 32 x 30 on magenta (the transparent colour),
one per factory, under the number of the factory's name string.

  18071 text            18078 image           18083 arrow
  18072 line            18079 wormhole        18084 double arrow
  18073 polyline        18080 composite       18220 alignment panel
  18074 polygon         18081 multi-polygon
  18075 rectangle       18082 multi-polyline
  18076 rounded rect    18077 ellipse
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
from make_stock_bitmaps import BLACK, BLUE, GREEN, LIGHT, MAGENTA, SKY, WHITE, YELLOW, canvas, disc, line  # noqa: E402
from make_view_bitmaps import write_bmp  # noqa: E402

WIDTH, HEIGHT = 32, 30
# The strokes of the open shapes and the letter: light, since the palette
# shows its items on dark grey.
INK = WHITE


def picture(draw):
    pixels = canvas(WIDTH, HEIGHT, MAGENTA)
    draw(pixels)
    return pixels


def path(pixels, points, colour, closed=False):
    for (x1, y1), (x2, y2) in zip(points, points[1:] + (points[:1] if closed else [])):
        line(pixels, x1, y1, x2, y2, colour)


def text(pixels):
    # A capital A over a short baseline.
    line(pixels, 8, 24, 16, 4, INK)
    line(pixels, 9, 24, 17, 4, INK)
    line(pixels, 16, 4, 24, 24, INK)
    line(pixels, 17, 4, 25, 24, INK)
    line(pixels, 12, 16, 21, 16, INK)
    line(pixels, 4, 27, 28, 27, SKY)


def straight(pixels):
    line(pixels, 4, 25, 27, 4, INK)


def head(pixels, x, y, dx, dy):
    # A filled head with its tip at (x, y), pointing along the diagonal
    # (dx, dy).
    fill_polygon(pixels, [(x, y), (x - 9 * dx, y - 2 * dy), (x - 2 * dx, y - 9 * dy)], INK, INK)


def arrow(pixels):
    straight(pixels)
    head(pixels, 28, 3, 1, -1)


def double_arrow(pixels):
    arrow(pixels)
    head(pixels, 3, 26, -1, 1)


def polyline(pixels):
    path(pixels, [(3, 24), (10, 8), (17, 20), (28, 5)], INK)


def multi_polyline(pixels):
    path(pixels, [(3, 14), (9, 4), (15, 12)], INK)
    path(pixels, [(14, 26), (21, 16), (28, 24)], SKY)


def fill_polygon(pixels, points, inside, edge):
    for y in range(HEIGHT):
        crossings = []
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 <= y < y2) or (y2 <= y < y1):
                crossings.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        crossings.sort()
        for left, right in zip(crossings[::2], crossings[1::2]):
            for x in range(int(left + 0.5), int(right + 0.5)):
                pixels[y][x] = inside
    path(pixels, points, edge, closed=True)


def polygon(pixels):
    fill_polygon(pixels, [(4, 20), (12, 4), (27, 9), (24, 26), (10, 26)], SKY, BLACK)


def multi_polygon(pixels):
    fill_polygon(pixels, [(2, 12), (8, 2), (15, 8), (11, 15)], SKY, BLACK)
    fill_polygon(pixels, [(14, 26), (18, 15), (29, 17), (27, 27)], GREEN, BLACK)


def rectangle(pixels):
    box(pixels, 4, 6, 27, 23, LIGHT)
    frame(pixels, 4, 6, 27, 23, BLACK)


def rounded(pixels):
    box(pixels, 5, 6, 26, 23, LIGHT)
    box(pixels, 4, 8, 27, 21, LIGHT)
    line(pixels, 7, 5, 24, 5, BLACK)
    line(pixels, 7, 24, 24, 24, BLACK)
    line(pixels, 3, 9, 3, 20, BLACK)
    line(pixels, 28, 9, 28, 20, BLACK)
    for x, y, dx, dy in ((4, 8, 1, -1), (27, 8, -1, -1), (4, 21, 1, 1), (27, 21, -1, 1)):
        line(pixels, x, y, x + 2 * dx, y + 2 * dy, BLACK)


def ellipse(pixels):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = ((x - 15.5) / 12.5) ** 2 + ((y - 14.5) / 9.5) ** 2
            if d <= 1.0:
                pixels[y][x] = BLACK if d > 0.8 else LIGHT


def image(pixels):
    box(pixels, 3, 4, 28, 25, SKY)
    fill_polygon(pixels, [(4, 25), (12, 13), (19, 25)], GREEN, GREEN)
    fill_polygon(pixels, [(14, 25), (21, 15), (28, 25)], GREEN, GREEN)
    disc(pixels, 22, 9, 3, YELLOW)
    frame(pixels, 3, 4, 28, 25, BLACK)


def wormhole(pixels):
    for radius, colour in ((12, BLUE), (9, SKY), (6, BLUE), (3, BLACK)):
        disc(pixels, 15, 15, radius, colour)


def composite(pixels):
    rectangle_at = ((3, 4, 17, 15, LIGHT), (12, 13, 28, 26, SKY))
    for left, top, right, bottom, colour in rectangle_at:
        box(pixels, left, top, right, bottom, colour)
        frame(pixels, left, top, right, bottom, BLACK)


def panel(pixels):
    box(pixels, 2, 3, 29, 26, WHITE)
    frame(pixels, 2, 3, 29, 26, BLACK)
    for top in (6, 13, 20):
        box(pixels, 6, top, 25, top + 4, LIGHT)
        frame(pixels, 6, top, 25, top + 4, BLUE)


PICTURES = (
    ("text", text), ("line", straight), ("polyline", polyline), ("polygon", polygon),
    ("rectangle", rectangle), ("rounded_rectangle", rounded), ("ellipse", ellipse), ("image", image),
    ("wormhole", wormhole), ("composite", composite), ("multi_polygon", multi_polygon),
    ("multi_polyline", multi_polyline), ("arrow", arrow), ("double_arrow", double_arrow), ("panel", panel),
)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres", "shapes")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        write_bmp(os.path.join(out, "shape_" + name + ".bmp"), picture(draw))


if __name__ == "__main__":
    main()
