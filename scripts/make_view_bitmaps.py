#!/usr/bin/env python3
"""Draws the bitmaps and the split cursor of the view windows into
resources/sharedres/ (24-bit .bmp files and a 32-bit .cur file).

  11009  mode button faces, 48 x 16: normal, pressed, current
  11011  tab edges of a strip below its window, 88 x 16 (eight 11 x 16 pieces)
  15364  tab edges of a strip above its window (11011 upside down)
  15361  tab edges of a strip left of its window, 128 x 11 (eight 16 x 11 pieces)
  15366  tab edges of a strip right of its window
  11012  scroll buttons of horizontal strips, 64 x 64 (first, previous, next, last)
  15362  scroll buttons of vertical strips
  30980  the split cursor, 32 x 32
"""
import os
import struct
import sys

FACE = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (224, 224, 224)
CURRENT = (232, 232, 232)


def write_bmp(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for row in reversed(pixels):
        data = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        rows += data + b"\0" * (stride - len(data))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54))
        out.write(header + rows)


def mode_faces():
    pixels = [[FACE] * 48 for _ in range(16)]
    for face in range(3):
        f = face * 16
        fill = FACE if face < 2 else CURRENT
        light, dark = (WHITE, GREY) if face == 0 else (GREY, WHITE)
        for y in range(16):
            for x in range(16):
                c = fill
                if y == 0 or x == 0:
                    c = light
                if y == 15 or x == 15:
                    c = BLACK if face == 0 else dark
                elif (y == 14 or x == 14) and face == 0:
                    c = dark
                pixels[y][f + x] = c
    return pixels


def tab_piece(index, along, across):
    """Colour of a tab-edge piece at `along` (0..10 along the strip) and
    `across` (0 at the edge the tabs hang from .. 15)."""
    lead = across * 8 // 15          # edge of a tab that starts in this piece
    trail = 10 - across * 8 // 15    # edge of a tab that ends in this piece
    line = across == 15
    def body(selected):
        if line:
            return BLACK
        if across == 0 and not selected:
            return BLACK
        return WHITE if selected else LIGHT
    def starting(selected):
        if along > lead:
            return body(selected)
        if along == lead:
            return BLACK
        return None
    def ending(selected, last_column=10):
        edge = min(trail, last_column)
        if along < edge:
            return body(selected)
        if along == edge:
            return BLACK
        return None
    background = BLACK if across == 0 else FACE
    layers = {
        0: [starting(True)],
        1: [starting(False)],
        2: [ending(False)],
        3: [ending(True)],
        4: [starting(False), ending(False)],
        # The selected tab's edge keeps off the last two columns, which are
        # repeated along the plain tab that follows, as piece 4's are.
        5: [ending(True, 8), starting(False)],
        6: [starting(True), ending(False)],
    }.get(index, [])
    for colour in layers:
        if colour is not None:
            return colour
    return background


def tab_edges(orientation):
    horizontal = orientation in ("top", "bottom")
    width, height = (88, 16) if horizontal else (128, 11)
    pixels = [[FACE] * width for _ in range(height)]
    for piece in range(8):
        for along in range(11):
            for across in range(16):
                colour = tab_piece(piece, along, across)
                if orientation == "bottom":
                    x, y = piece * 11 + along, across
                elif orientation == "top":
                    x, y = piece * 11 + along, 15 - across
                elif orientation == "left":
                    x, y = piece * 16 + 15 - across, along
                else:
                    x, y = piece * 16 + across, along
                pixels[y][x] = colour
    return pixels


def arrow_image(kind, pressed):
    """A 16 x 16 button pointing right (towards the end) for kinds 2 and 3,
    left for 0 and 1; first and last carry a bar."""
    img = [[FACE] * 16 for _ in range(16)]
    light, dark = (GREY, WHITE) if pressed else (WHITE, GREY)
    for i in range(16):
        img[0][i] = light
        img[i][0] = light
        img[15][i] = BLACK if not pressed else dark
        img[i][15] = BLACK if not pressed else dark
    shift = 1 if pressed else 0
    forward = kind >= 2
    for row in range(-3, 4):
        length = 4 - abs(row)
        for k in range(length):
            x = (6 + k if forward else 9 - k) + shift
            img[7 + row + shift][x] = BLACK
    if kind in (0, 3):
        bar = (11 if forward else 4) + shift
        for row in range(-3, 4):
            img[7 + row + shift][bar] = BLACK
    return img


def scroll_buttons(vertical):
    pixels = [[FACE] * 64 for _ in range(64)]
    for row in range(4):
        pressed = row >= 2
        for kind in range(4):
            img = arrow_image(kind, pressed)
            for y in range(16):
                for x in range(16):
                    sx, sy = (y, x) if vertical else (x, y)
                    pixels[row * 16 + y][kind * 16 + x] = img[sy][sx]
    return pixels


def write_cursor(path):
    size = 32
    xor = []
    for y in range(size):
        row = []
        for x in range(size):
            on = False
            if 15 <= y <= 16 and 4 <= x <= 27:
                on = True  # the bar
            if 3 <= y <= 12 and 15 <= x <= 16:
                on = True
            if 19 <= y <= 28 and 15 <= x <= 16:
                on = True
            for k in range(5):
                if y == 3 + k and 15 - k <= x <= 16 + k:
                    on = True
                if y == 28 - k and 15 - k <= x <= 16 + k:
                    on = True
            row.append((0, 0, 0, 255) if on else (0, 0, 0, 0))
        xor.append(row)
    data = b""
    for row in reversed(xor):
        data += b"".join(struct.pack("BBBB", b, g, r, a) for (r, g, b, a) in row)
    mask = b"\0" * (size * size // 8)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(data) + len(mask), 0, 0, 0, 0)
    image = header + data + mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 2, 1))
        out.write(struct.pack("<BBBBHHII", size, size, 0, 0, 15, 15, len(image), 22))
        out.write(image)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sharedres")
    write_bmp(os.path.join(folder, "mode_button_faces.bmp"), mode_faces())
    write_bmp(os.path.join(folder, "view_tabs_bottom.bmp"), tab_edges("bottom"))
    write_bmp(os.path.join(folder, "view_tabs_top.bmp"), tab_edges("top"))
    write_bmp(os.path.join(folder, "view_tabs_left.bmp"), tab_edges("left"))
    write_bmp(os.path.join(folder, "view_tabs_right.bmp"), tab_edges("right"))
    write_bmp(os.path.join(folder, "view_tab_buttons_horz.bmp"), scroll_buttons(False))
    write_bmp(os.path.join(folder, "view_tab_buttons_vert.bmp"), scroll_buttons(True))
    write_cursor(os.path.join(folder, "split_bar.cur"))


if __name__ == "__main__":
    main()
