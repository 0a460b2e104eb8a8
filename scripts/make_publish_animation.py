#!/usr/bin/env python3
"""Draws the studio's publishing animation (animation 8177 of korbenchres): a
sheet flying from a folder to a server, 16 frames of 272 x 40 pixels, written
as a run-length encoded (RLE8) AVI clip to resources/korbenchres/publish.avi.
The first pixel is the background, which the animation control shows in the
dialog's colour."""
import math
import os
import struct

WIDTH, HEIGHT, FRAMES = 272, 40, 16
PALETTE = [
    (192, 192, 192),  # 0 background (transparent)
    (0, 0, 0),        # 1 outline
    (255, 255, 255),  # 2 sheet
    (240, 200, 64),   # 3 folder
    (96, 96, 112),    # 4 server
    (64, 160, 64),    # 5 server light
    (160, 160, 176),  # 6 server front
]


def blank():
    return [[0] * WIDTH for _ in range(HEIGHT)]


def box(pixels, left, top, right, bottom, fill, outline=1):
    for y in range(max(0, top), min(HEIGHT, bottom)):
        for x in range(max(0, left), min(WIDTH, right)):
            edge = y in (top, bottom - 1) or x in (left, right - 1)
            pixels[y][x] = outline if edge and outline is not None else fill


def frame(index):
    pixels = blank()
    # The folder: a tab and a body.
    box(pixels, 8, 12, 24, 16, 3)
    box(pixels, 8, 15, 52, 36, 3)
    # The server: a tower with two lights.
    box(pixels, 222, 4, 258, 37, 6)
    box(pixels, 226, 8, 254, 12, 4)
    box(pixels, 226, 16, 254, 20, 4)
    box(pixels, 246, 28, 250, 32, 5, None)
    # The sheet, on an arc from the folder to the server.
    t = index / (FRAMES - 1)
    x = int(30 + t * (222 - 40))
    y = int(20 - 16 * math.sin(t * math.pi))
    box(pixels, x, y, x + 14, y + 18, 2)
    for line in range(y + 4, y + 15, 3):
        for lx in range(x + 3, x + 11):
            if 0 <= line < HEIGHT and 0 <= lx < WIDTH:
                pixels[line][lx] = 1
    return pixels


def rle8(pixels):
    """Bottom-up rows, each as (count, index) runs, ended by 0 0; 0 1 ends."""
    out = bytearray()
    for row in reversed(pixels):
        x = 0
        while x < WIDTH:
            value = row[x]
            run = 1
            while x + run < WIDTH and row[x + run] == value and run < 255:
                run += 1
            out += bytes([run, value])
            x += run
        out += b"\x00\x00"
    out[-2:] = b"\x00\x01"
    return bytes(out)


def chunk(code, data):
    return code + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) & 1 else b"")


def riff_list(kind, data):
    return chunk(b"LIST", kind + data)


def main():
    frames = [rle8(frame(i)) for i in range(FRAMES)]
    micro = 80000
    avih = struct.pack("<10I4I", micro, 0, 0, 0x10, FRAMES, 0, 1, 0, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = b"vids" + b"\x00\x00\x00\x00" + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, 1000000 // micro * 1,
                                                        0, FRAMES, 0, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    strf = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, 0, 0, 0, len(PALETTE), 0) + palette
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) + riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi = riff_list(b"movi", b"".join(chunk(b"00dc", data) for data in frames))
    body = b"AVI " + hdrl + movi
    target = os.path.join(os.path.dirname(__file__), "..", "resources", "korbenchres", "publish.avi")
    with open(target, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    main()
