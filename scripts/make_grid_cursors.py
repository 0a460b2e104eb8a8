#!/usr/bin/env python3
"""Draws the grid's column-move cursors into resources/sharedres/ (32-bit
.cur files, black ink with a white rim, as the viewer's cursors).

  20194  an arrow over a column outline: the dragged columns may be dropped here
  20208  a circle struck through beside the column outline: no drop here
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_viewer_cursors import Ink, write_cursor  # noqa: E402


def pointer(ink):
    """The plain arrow pointer, its tip at (0, 0)."""
    for y in range(16):
        ink.rect(0, y, min(y, 10) if y < 11 else max(0, 15 - y), y)
    ink.line(5, 11, 9, 19, 2)


def column(ink, x0, y0):
    """The outline of a grid column: its header cell and three cells below."""
    ink.rect(x0, y0, x0 + 11, y0 + 3)  # the header strip, filled
    for y in (y0 + 8, y0 + 13):
        ink.rect(x0, y, x0 + 11, y)
    ink.rect(x0, y0, x0, y0 + 17)
    ink.rect(x0 + 11, y0, x0 + 11, y0 + 17)
    ink.rect(x0, y0 + 17, x0 + 11, y0 + 17)


def move_allowed():
    ink = Ink()
    pointer(ink)
    column(ink, 14, 12)
    return ink, (0, 0)


def move_refused():
    ink = Ink()
    ink.ring(10.5, 10.5, 9.5, 7.5)
    ink.line(4, 16, 16, 4, 2)
    column(ink, 20, 13)
    return ink, (10, 10)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "sharedres")
    write_cursor(os.path.join(folder, "grid_move_allowed.cur"), move_allowed())
    write_cursor(os.path.join(folder, "grid_move_refused.cur"), move_refused())


if __name__ == "__main__":
    main()
