#!/usr/bin/env python3
"""Draws the tracker cursors of the class library into resources/korafx/ and
the table cursors of the studio into resources/korbenchres/ (32-bit .cur
files, black ink with a white rim, as the viewer's cursors).

  30983  a double arrow from top left to bottom right: size a corner
  30984  a double arrow from top right to bottom left: size a corner
  30985  a double arrow up and down: size a top or bottom edge
  30986  a double arrow left and right: size a left or right edge
  30987  four arrows: move
  21230  a thick arrow pointing down: select a table column
  21231  a thick arrow pointing right: select a table row
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_viewer_cursors import Ink, four_arrows, write_cursor  # noqa: E402


def double_arrow(dx, dy):
    """A shaft through the centre with a head at each end, along (dx, dy)."""
    ink = Ink()
    reach = 12
    ink.line(15 - dx * reach, 15 - dy * reach, 15 + dx * reach, 15 + dy * reach, 2)
    ink.arrow(15 + dx * (reach + 1), 15 + dy * (reach + 1), dx, dy)
    ink.arrow(15 - dx * (reach + 1), 15 - dy * (reach + 1), -dx, -dy)
    return ink, (15, 15)


def block_arrow(dx, dy):
    """A thick arrow with its tip at the hot spot, pointing along (dx, dy)."""
    ink = Ink()
    tip = (15 + dx * 12, 15 + dy * 12)
    ink.line(15 - dx * 10, 15 - dy * 10, tip[0] - dx * 4, tip[1] - dy * 4, 3)
    for shift in range(3):
        ink.arrow(tip[0] - dx * shift, tip[1] - dy * shift, dx, dy)
    return ink, tip


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    tracker = {
        "track_nwse.cur": double_arrow(1, 1),
        "track_nesw.cur": double_arrow(1, -1),
        "track_ns.cur": double_arrow(0, 1),
        "track_we.cur": double_arrow(1, 0),
        "track_4way.cur": four_arrows(),
    }
    for name, drawing in tracker.items():
        write_cursor(os.path.join(root, "korafx", name), drawing)
    write_cursor(os.path.join(root, "korbenchres", "table_column.cur"), block_arrow(0, 1))
    write_cursor(os.path.join(root, "korbenchres", "table_row.cur"), block_arrow(1, 0))


if __name__ == "__main__":
    main()
