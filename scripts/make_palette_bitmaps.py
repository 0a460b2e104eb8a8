#!/usr/bin/env python3
"""Draws the palette's pictures of the shape, hotspot, data-symbol, control
and connector factories into resources/korbenchres/palette/: 32 x 30 on
magenta (the transparent colour), one per factory, under the number of the
factory's name string.

  shapes        18071-18078, 18080-18084, 18220 (alignment panel)
  hotspot       18079
  data symbols  18161-18167, 18170, 18171
  controls      18098, 18099, 18103, 18104, 18106-18108, 18172, 21123
  connectors    18090-18093
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
from make_stock_bitmaps import BLACK, BLUE, GREEN, GREY, LIGHT, MAGENTA, RED, SKY, WHITE, YELLOW, canvas, disc, line  # noqa: E402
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


# Data symbols: the marks a data set draws per row.
def marker(pixels):
    fill_polygon(pixels, [(15, 6), (24, 15), (15, 24), (6, 15)], YELLOW, BLACK)


def column(pixels):
    line(pixels, 3, 27, 28, 27, INK)
    box(pixels, 11, 6, 20, 26, SKY)
    frame(pixels, 11, 6, 20, 26, BLACK)


def vertical_label(pixels):
    column(pixels)
    for y in (9, 13, 17):
        line(pixels, 14, y, 17, y, BLACK)


def bar(pixels):
    line(pixels, 3, 2, 3, 27, INK)
    box(pixels, 4, 10, 25, 19, SKY)
    frame(pixels, 4, 10, 25, 19, BLACK)


def horizontal_label(pixels):
    bar(pixels)
    for x in (8, 12, 16):
        line(pixels, x, 13, x, 16, BLACK)


def price_line(pixels):
    line(pixels, 15, 3, 15, 26, INK)
    line(pixels, 9, 9, 15, 9, INK)
    line(pixels, 15, 20, 21, 20, INK)


def candlestick(pixels):
    line(pixels, 15, 2, 15, 27, INK)
    box(pixels, 10, 8, 20, 21, GREEN)
    frame(pixels, 10, 8, 20, 21, BLACK)


def vertical_band(pixels):
    box(pixels, 10, 2, 21, 27, LIGHT)
    line(pixels, 2, 24, 29, 24, INK)


def horizontal_band(pixels):
    box(pixels, 2, 10, 29, 19, LIGHT)
    line(pixels, 5, 2, 5, 27, INK)


# Controls: a small likeness of each.
def text_box(pixels):
    box(pixels, 2, 8, 29, 21, WHITE)
    frame(pixels, 2, 8, 29, 21, GREY)
    for x in (5, 6, 9, 10):
        line(pixels, x, 12, x, 17, BLACK)
    line(pixels, 14, 11, 14, 18, BLACK)


def button(pixels):
    box(pixels, 2, 8, 29, 21, LIGHT)
    line(pixels, 2, 8, 29, 8, WHITE)
    line(pixels, 2, 8, 2, 21, WHITE)
    line(pixels, 2, 21, 29, 21, BLACK)
    line(pixels, 29, 8, 29, 21, BLACK)
    line(pixels, 10, 15, 21, 15, BLACK)


def check_box(pixels):
    box(pixels, 8, 7, 23, 22, WHITE)
    frame(pixels, 8, 7, 23, 22, GREY)
    line(pixels, 11, 14, 14, 18, BLACK)
    line(pixels, 14, 18, 20, 10, BLACK)
    line(pixels, 11, 15, 14, 19, BLACK)
    line(pixels, 14, 19, 20, 11, BLACK)


def option_group(pixels):
    for y, chosen in ((8, True), (20, False)):
        disc(pixels, 7, y, 4, GREY)
        disc(pixels, 7, y, 3, WHITE)
        if chosen:
            disc(pixels, 7, y, 1, BLACK)
        line(pixels, 14, y, 28, y, INK)


def horizontal_slider(pixels):
    line(pixels, 3, 15, 28, 15, INK)
    line(pixels, 3, 16, 28, 16, GREY)
    box(pixels, 12, 9, 17, 21, LIGHT)
    frame(pixels, 12, 9, 17, 21, BLACK)


def vertical_slider(pixels):
    line(pixels, 15, 2, 15, 27, INK)
    line(pixels, 16, 2, 16, 27, GREY)
    box(pixels, 9, 12, 22, 17, LIGHT)
    frame(pixels, 9, 12, 22, 17, BLACK)


def combo(pixels):
    text_box(pixels)
    box(pixels, 20, 9, 28, 20, LIGHT)
    fill_polygon(pixels, [(21, 13), (28, 13), (24, 17)], BLACK, BLACK)


def list_box(pixels):
    box(pixels, 4, 3, 27, 26, WHITE)
    frame(pixels, 4, 3, 27, 26, GREY)
    box(pixels, 5, 10, 26, 15, BLUE)
    for y in (6, 12, 18, 23):
        line(pixels, 8, y, 22, y, WHITE if y == 12 else BLACK)


def animated_gif(pixels):
    box(pixels, 2, 5, 29, 24, BLACK)
    for x in range(4, 28, 5):
        box(pixels, x, 6, x + 2, 7, WHITE)
        box(pixels, x, 22, x + 2, 23, WHITE)
    box(pixels, 4, 10, 14, 19, SKY)
    box(pixels, 17, 10, 27, 19, YELLOW)


# Connectors: the line kinds between two connection points.
def ends(pixels, a, b):
    disc(pixels, a[0], a[1], 2, RED)
    disc(pixels, b[0], b[1], 2, RED)


def straight_connector(pixels):
    line(pixels, 5, 24, 26, 5, INK)
    ends(pixels, (5, 24), (26, 5))


def elbow_connector(pixels):
    path(pixels, [(5, 24), (15, 24), (15, 5), (26, 5)], INK)
    ends(pixels, (5, 24), (26, 5))


def curved_connector(pixels):
    points = []
    for i in range(21):
        t = i / 20
        # A cubic from (5, 24) to (26, 5) leaving and arriving level.
        x = (1 - t) ** 3 * 5 + 3 * (1 - t) ** 2 * t * 18 + 3 * (1 - t) * t * t * 13 + t ** 3 * 26
        y = (1 - t) ** 3 * 24 + 3 * (1 - t) ** 2 * t * 24 + 3 * (1 - t) * t * t * 5 + t ** 3 * 5
        points.append((round(x), round(y)))
    path(pixels, points, INK)
    ends(pixels, (5, 24), (26, 5))


def connection_point(pixels):
    disc(pixels, 15, 15, 8, RED)
    disc(pixels, 15, 15, 6, MAGENTA)
    line(pixels, 15, 4, 15, 26, INK)
    line(pixels, 4, 15, 26, 15, INK)


PICTURES = (
    ("text", text), ("line", straight), ("polyline", polyline), ("polygon", polygon),
    ("rectangle", rectangle), ("rounded_rectangle", rounded), ("ellipse", ellipse), ("image", image),
    ("wormhole", wormhole), ("composite", composite), ("multi_polygon", multi_polygon),
    ("multi_polyline", multi_polyline), ("arrow", arrow), ("double_arrow", double_arrow), ("panel", panel),
    ("marker", marker), ("column", column), ("vertical_label", vertical_label), ("bar", bar),
    ("horizontal_label", horizontal_label), ("price_line", price_line), ("candlestick", candlestick),
    ("vertical_band", vertical_band), ("horizontal_band", horizontal_band),
    ("text_box", text_box), ("button", button), ("check_box", check_box), ("option_group", option_group),
    ("horizontal_slider", horizontal_slider), ("vertical_slider", vertical_slider), ("combo", combo),
    ("list", list_box), ("animated_gif", animated_gif),
    ("straight_connector", straight_connector), ("elbow_connector", elbow_connector),
    ("curved_connector", curved_connector), ("connection_point", connection_point),
)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres", "palette")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        write_bmp(os.path.join(out, name + ".bmp"), picture(draw))


if __name__ == "__main__":
    main()
