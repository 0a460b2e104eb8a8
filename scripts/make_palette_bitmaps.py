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
  3D controls   18100-18102, 300-322
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_korscope_bitmaps import box, frame  # noqa: E402
from make_stock_bitmaps import BLACK, BLUE, GREEN, GREY, LIGHT, MAGENTA, RED, SKIN, SKY, WHITE, YELLOW, canvas, disc, line  # noqa: E402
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


# 3D controls: a chart of the kind on a floor seen from above and aside.
DEPTH = 3


def shade(colour):
    return tuple(c * 5 // 8 for c in colour)


def slab(pixels, left, top, right, bottom, colour):
    # A block with its top and right side shaded behind it.
    for d in range(DEPTH, 0, -1):
        box(pixels, left + d, top - d, right + d, bottom - d, shade(colour))
    box(pixels, left, top, right, bottom, colour)


def floor(pixels):
    path(pixels, [(2, 27), (25, 27), (29, 23)], INK)


def pie_3d(pixels, smooth=False):
    for depth in (4, 3, 2, 1, 0):
        for y in range(HEIGHT):
            for x in range(WIDTH):
                d = ((x - 15.5) / 13) ** 2 + ((y - 12.5 - depth) / 8) ** 2
                if d <= 1.0:
                    right = x >= 15.5 and y - depth <= 12.5
                    colour = RED if right else (YELLOW if smooth else SKY)
                    pixels[y][x] = colour if depth == 0 else shade(colour)


def pie_3d_smooth(pixels):
    pie_3d(pixels, smooth=True)


def torus_3d(pixels):
    for depth in (3, 2, 1, 0):
        for y in range(HEIGHT):
            for x in range(WIDTH):
                d = ((x - 15.5) / 13) ** 2 + ((y - 13.5 - depth) / 8) ** 2
                inner = ((x - 15.5) / 6) ** 2 + ((y - 13.5 - depth) / 3.5) ** 2
                if d <= 1.0 and inner > 1.0:
                    colour = GREEN if x < 15.5 else YELLOW
                    pixels[y][x] = colour if depth == 0 else shade(colour)


def bar_3d(pixels):
    floor(pixels)
    for i, length in enumerate((14, 22, 9)):
        slab(pixels, 3, 6 + i * 7, 3 + length, 9 + i * 7, (SKY, RED, GREEN)[i])


def column_3d(pixels):
    floor(pixels)
    for i, height in enumerate((10, 18, 13, 6)):
        slab(pixels, 4 + i * 6, 26 - height, 7 + i * 6, 26, (SKY, RED, GREEN, YELLOW)[i])


def oblique_3d(pixels):
    floor(pixels)
    for row, colour in ((1, RED), (0, SKY)):
        for i, height in enumerate((8, 14, 10)):
            x = 5 + i * 8 + row * 3
            box(pixels, x, 24 - height - row * 3, x + 3, 24 - row * 3, colour if row == 0 else shade(colour))


def area_3d(pixels):
    floor(pixels)
    fill_polygon(pixels, [(5, 23), (5, 15), (12, 9), (19, 14), (27, 6), (27, 23)], shade(SKY), shade(SKY))
    fill_polygon(pixels, [(3, 26), (3, 18), (10, 12), (17, 17), (25, 9), (25, 26)], SKY, BLACK)


def ribbon_3d(pixels):
    floor(pixels)
    for d in range(4):
        path(pixels, [(3, 20 - d), (10, 10 - d), (17, 16 - d), (25, 6 - d)], RED if d < 3 else shade(RED))


def surface_3d(pixels):
    for row in range(5):
        for col in range(6):
            x = 2 + col * 4 + row
            y = 22 - row * 3 - (col % 3) * 2
            box(pixels, x, y, x + 4, y + 2, (BLUE, SKY, GREEN, YELLOW, RED)[(row + col) % 5])


def point_3d(pixels):
    floor(pixels)
    for x, y, colour in ((6, 18, SKY), (12, 10, RED), (18, 15, GREEN), (24, 6, YELLOW), (22, 20, SKY)):
        disc(pixels, x, y, 2, colour)


def bubble_3d(pixels):
    floor(pixels)
    for x, y, radius, colour in ((8, 18, 5, SKY), (18, 9, 6, RED), (24, 20, 3, GREEN)):
        disc(pixels, x, y, radius, shade(colour))
        disc(pixels, x - 1, y - 1, radius - 1, colour)


def stack_bar_3d(pixels):
    floor(pixels)
    for i, parts in enumerate(((8, 6), (12, 9), (5, 7))):
        x = 3
        for length, colour in zip(parts, (SKY, RED)):
            slab(pixels, x, 6 + i * 7, x + length, 9 + i * 7, colour)
            x += length + 1


def stack_column_3d(pixels):
    floor(pixels)
    for i, parts in enumerate(((6, 5), (9, 8), (4, 7), (7, 3))):
        y = 26
        for height, colour in zip(parts, (SKY, RED)):
            slab(pixels, 4 + i * 6, y - height, 7 + i * 6, y, colour)
            y -= height + 1


def stack_line_3d(pixels):
    floor(pixels)
    path(pixels, [(3, 22), (10, 18), (17, 20), (26, 14)], SKY)
    path(pixels, [(3, 14), (10, 8), (17, 11), (26, 4)], RED)


def stack_area_3d(pixels):
    floor(pixels)
    fill_polygon(pixels, [(3, 26), (3, 14), (10, 8), (17, 11), (26, 4), (26, 26)], RED, RED)
    fill_polygon(pixels, [(3, 26), (3, 21), (10, 17), (17, 19), (26, 13), (26, 26)], SKY, SKY)


def stock_3d(pixels):
    floor(pixels)
    for i, (high, low, opening, closing) in enumerate(((6, 20, 10, 16), (9, 24, 18, 12), (4, 15, 12, 7))):
        x = 7 + i * 8
        line(pixels, x, high, x, low, INK)
        slab(pixels, x - 2, min(opening, closing), x + 2, max(opening, closing), GREEN if closing < opening else RED)


def float_bar_3d(pixels):
    floor(pixels)
    for i, (start, end) in enumerate(((4, 15), (9, 25), (2, 11))):
        slab(pixels, start, 6 + i * 7, end, 9 + i * 7, (SKY, RED, GREEN)[i])


def radar_3d(pixels):
    centre = (15, 15)
    for angle in range(0, 360, 60):
        x = round(15 + 12 * math.sin(math.radians(angle)))
        y = round(15 - 12 * math.cos(math.radians(angle)))
        line(pixels, centre[0], centre[1], x, y, GREY)
    fill_polygon(pixels, [(15, 5), (24, 11), (22, 20), (15, 23), (8, 18), (7, 10)], SKY, BLUE)


def polar_3d(pixels):
    for radius in (12, 8, 4):
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if abs(((x - 15) ** 2 + (y - 15) ** 2) ** 0.5 - radius) < 0.5:
                    pixels[y][x] = GREY
    path(pixels, [(15, 15), (24, 8), (21, 22), (10, 20), (15, 15)], RED)


def shmoo_3d(pixels):
    for row in range(6):
        for col in range(7):
            colour = GREEN if (col - 3) ** 2 + (row - 2.5) ** 2 < 7 else RED
            box(pixels, 2 + col * 4, 3 + row * 4, 4 + col * 4, 5 + row * 4, colour)


def text_3d(pixels):
    for d in range(DEPTH, -1, -1):
        colour = SKY if d == 0 else shade(SKY)
        for a, b in (((6 + d, 24 - d), (13 + d, 5 - d)), ((13 + d, 5 - d), (20 + d, 24 - d)),
                     ((9 + d, 16 - d), (17 + d, 16 - d))):
            line(pixels, a[0], a[1], b[0], b[1], colour)
            line(pixels, a[0] + 1, a[1], b[0] + 1, b[1], colour)


def clock_3d(pixels):
    disc(pixels, 16, 16, 12, shade(LIGHT))
    disc(pixels, 15, 15, 12, WHITE)
    for x, y in ((15, 5), (25, 15), (15, 25), (5, 15)):
        box(pixels, x - 1, y - 1, x, y, BLACK)
    line(pixels, 15, 15, 15, 7, BLACK)
    line(pixels, 15, 15, 21, 18, RED)


def legend_3d(pixels):
    box(pixels, 3, 3, 28, 26, WHITE)
    frame(pixels, 3, 3, 28, 26, GREY)
    for i, colour in enumerate((SKY, RED, GREEN)):
        y = 7 + i * 7
        slab(pixels, 6, y, 10, y + 3, colour)
        line(pixels, 14, y + 1, 25, y + 1, BLACK)


def rich_text(pixels):
    box(pixels, 3, 3, 28, 26, WHITE)
    frame(pixels, 3, 3, 28, 26, GREY)
    for y, colour, end in ((7, RED, 24), (7, RED, 24), (12, BLACK, 22), (17, BLUE, 25), (22, BLACK, 18)):
        line(pixels, 6, y, end, y, colour)
        line(pixels, 6, y + 1, end, y + 1, colour)


def web_browser(pixels):
    box(pixels, 2, 3, 29, 26, WHITE)
    box(pixels, 2, 3, 29, 7, BLUE)
    frame(pixels, 2, 3, 29, 26, GREY)
    disc(pixels, 15, 17, 7, SKY)
    path(pixels, [(9, 17), (21, 17)], GREEN)
    for y in range(10, 25):
        for x in range(8, 23):
            if ((x - 15) / 3.5) ** 2 + ((y - 17) / 7) ** 2 <= 1.0 and abs(((x - 15) / 3.5) ** 2 + ((y - 17) / 7) ** 2 - 1) < 0.3:
                pixels[y][x] = GREEN


def media_player(pixels):
    box(pixels, 2, 4, 29, 25, BLACK)
    box(pixels, 4, 6, 27, 19, SKY)
    fill_polygon(pixels, [(12, 8), (12, 17), (20, 12)], WHITE, WHITE)
    line(pixels, 5, 22, 26, 22, GREY)
    box(pixels, 11, 21, 13, 23, WHITE)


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
    ("rich_text", rich_text), ("web_browser", web_browser), ("media_player", media_player),
    ("pie_3d", pie_3d), ("pie_3d_smooth", pie_3d_smooth), ("torus_3d", torus_3d), ("bar_3d", bar_3d),
    ("column_3d", column_3d), ("oblique_3d", oblique_3d), ("area_3d", area_3d), ("ribbon_3d", ribbon_3d),
    ("surface_3d", surface_3d), ("point_3d", point_3d), ("bubble_3d", bubble_3d), ("stack_bar_3d", stack_bar_3d),
    ("stack_column_3d", stack_column_3d), ("stack_line_3d", stack_line_3d), ("stack_area_3d", stack_area_3d),
    ("stock_3d", stock_3d), ("float_bar_3d", float_bar_3d), ("radar_3d", radar_3d), ("polar_3d", polar_3d),
    ("shmoo_3d", shmoo_3d), ("text_3d", text_3d), ("clock_3d", clock_3d), ("legend_3d", legend_3d),
)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "korbenchres", "palette")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        write_bmp(os.path.join(out, name + ".bmp"), picture(draw))


if __name__ == "__main__":
    main()
