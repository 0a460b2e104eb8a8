#!/usr/bin/env python3
"""Draws the palette and layout-list pictures of the chart kinds into
resources/korbenchres/stock/: 64 x 48 on magenta (the transparent colour),
the figure in the top-left 48 x 32 pixels, which the graph wizard's layout
list shows.

  18148  bar chart: horizontal bars from a left axis
  18149  column chart: columns standing on a bottom axis
  18133  stock chart: price bars with open and close ticks
  18134  candlestick chart: green and red bodies with wicks
  18135  timeline chart: points joined along a date axis
  18136  event-band chart: grey vertical bands over a time base
  18138  multivariate chart: a three by three matrix of scatter cells
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
from make_stock_bitmaps import BLACK, BLUE, GREEN, LIGHT, MAGENTA, RED, WHITE, canvas, line  # noqa: E402
from make_view_bitmaps import write_bmp  # noqa: E402


def chart(draw):
    pixels = canvas(64, 48, MAGENTA)
    box(pixels, 0, 0, 47, 31, WHITE)
    frame(pixels, 0, 0, 47, 31, BLACK)
    draw(pixels)
    return pixels


def axes(pixels):
    line(pixels, 4, 27, 44, 27, BLACK)
    line(pixels, 4, 3, 4, 27, BLACK)


def columns(pixels):
    axes(pixels)
    for i, top in enumerate((16, 8, 12, 5, 19)):
        left = 8 + i * 7
        box(pixels, left, top, left + 4, 26, BLUE)
        frame(pixels, left, top, left + 4, 26, BLACK)


def bars(pixels):
    axes(pixels)
    for i, right in enumerate((26, 38, 31, 42)):
        top = 5 + i * 5
        box(pixels, 5, top, right, top + 3, GREEN)
        frame(pixels, 5, top, right, top + 3, BLACK)


def stock(pixels):
    axes(pixels)
    for i, (low, high, opening, closing) in enumerate(((20, 8, 16, 12), (18, 6, 12, 9), (22, 12, 14, 19),
                                                       (16, 4, 13, 6), (19, 9, 10, 15))):
        x = 10 + i * 7
        line(pixels, x, high, x, low, BLUE)
        line(pixels, x - 2, opening, x, opening, BLUE)
        line(pixels, x, closing, x + 2, closing, BLUE)


def candlestick(pixels):
    axes(pixels)
    for i, (low, high, top, bottom, colour) in enumerate(((22, 6, 10, 18, GREEN), (20, 8, 11, 16, RED),
                                                          (24, 10, 13, 21, GREEN), (18, 4, 7, 14, RED))):
        x = 11 + i * 9
        line(pixels, x, high, x, low, BLACK)
        box(pixels, x - 2, top, x + 2, bottom, colour)
        frame(pixels, x - 2, top, x + 2, bottom, BLACK)


def timeline(pixels):
    axes(pixels)
    points = ((8, 20), (15, 14), (22, 17), (29, 9), (36, 12), (42, 6))
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        line(pixels, x1, y1, x2, y2, BLUE)
    for x, y in points:
        box(pixels, x - 1, y - 1, x + 1, y + 1, RED)


def event_band(pixels):
    line(pixels, 4, 27, 44, 27, BLACK)
    for left, right in ((7, 12), (16, 19), (24, 33), (37, 41)):
        box(pixels, left, 3, right, 26, LIGHT)
    for x in range(6, 44, 6):
        line(pixels, x, 27, x, 29, BLACK)


def multivariate(pixels):
    for r in range(3):
        for c in range(3):
            left, top = 3 + c * 15, 2 + r * 10
            frame(pixels, left, top, left + 12, top + 8, BLACK)
            if r == c:
                line(pixels, left + 3, top + 4, left + 9, top + 4, BLUE)
            else:
                for k in range(4):
                    px = left + 2 + (k * 3 + r * 2 + c) % 9
                    py = top + 2 + (k * 2 + c * 3 + r) % 5
                    pixels[py][px] = RED


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres", "stock")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("column", columns), ("bar", bars), ("stock", stock), ("candlestick", candlestick), ("timeline", timeline),
                       ("event_band", event_band), ("multivariate", multivariate)):
        write_bmp(os.path.join(out, "graph_" + name + ".bmp"), chart(draw))


if __name__ == "__main__":
    main()
