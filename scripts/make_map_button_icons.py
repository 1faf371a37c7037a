#!/usr/bin/env python3
"""Draws the icons of the area map's on-map buttons and of the placemark dialog's photo buttons
into resources/icons/.

144 zoom in and 133 zoom out (20 x 20): a magnifier with a plus or a minus; 333 undo and 332 redo:
a bent arrow to the left or right; 336 area selection: a dashed frame, 337 the same armed (filled);
334 remove: a red cross; 315 property: a sheet with lines; 329 attach and 330 detach photos: a
picture with a plus or a minus. Drawn with the shapes of make_info_page_images.py; run it again
after changing a shape and commit the pictures.

Usage: make_map_button_icons.py [FOLDER]   (FOLDER defaults to resources/icons of this repository)
"""
import os
import sys

from make_info_page_images import any_of, disc, polygon, rect, render, segment, write_png

DARK = (40, 60, 90, 255)
GLASS = (200, 225, 250, 255)
BLUE = (40, 110, 200, 255)
RED = (200, 30, 30, 255)
RED_EDGE = (120, 10, 10, 255)
PAPER = (250, 250, 240, 255)
SKY = (120, 170, 230, 255)
GREEN = (46, 150, 60, 255)


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def magnifier(plus):
    lens = disc(8, 8, 5.2)
    rim = ring(8, 8, 6.5, 1.6)
    handle = segment(12.5, 12.5, 17.5, 17.5, 1.6)
    sign = [segment(5.5, 8, 10.5, 8, 0.8)]
    if plus:
        sign.append(segment(8, 5.5, 8, 10.5, 0.8))
    return render(20, 20, [(lens, GLASS), (any_of(rim, handle), DARK), (any_of(*sign), DARK)])


def bent_arrow(left):
    def flip(x):
        return x if left else 16 - x
    bow = any_of(segment(flip(5), 6, flip(10), 6, 1.2), segment(flip(10), 6, flip(13), 9, 1.2),
                 segment(flip(13), 9, flip(13), 13, 1.2))
    head = polygon([(flip(1.5), 6), (flip(6), 2), (flip(6), 10)])
    return render(16, 16, [(any_of(bow, head), BLUE)])


def area_frame(armed):
    dashes = []
    for k in range(0, 12, 3):
        dashes += [rect(2 + k, 2, 3.5 + k, 3), rect(2 + k, 13, 3.5 + k, 14),
                   rect(2, 2 + k, 3, 3.5 + k), rect(13, 2 + k, 14, 3.5 + k)]
    layers = [(any_of(*dashes), DARK)]
    if armed:
        layers.insert(0, (rect(3, 3, 13, 13), SKY))
    return render(16, 16, layers)


def remove():
    edge = any_of(segment(3, 3, 13, 13, 2.3), segment(13, 3, 3, 13, 2.3))
    cross = any_of(segment(3, 3, 13, 13, 1.5), segment(13, 3, 3, 13, 1.5))
    return render(16, 16, [(edge, RED_EDGE), (cross, RED)])


def property_sheet():
    sheet = rect(3, 1.5, 13, 14.5)
    inside = rect(4, 2.5, 12, 13.5)
    lines = any_of(*[rect(5, y, 11, y + 0.8) for y in (4.5, 7, 9.5, 12)])
    return render(16, 16, [(sheet, DARK), (inside, PAPER), (lines, DARK)])


def photo(plus):
    frame = rect(1, 3, 12, 12)
    picture = rect(2, 4, 11, 11)
    hill = polygon([(2, 11), (6, 6.5), (9, 9), (11, 7.5), (11, 11)])
    sign = [segment(10.5, 13, 15, 13, 1.0)]
    if plus:
        sign.append(segment(12.75, 10.75, 12.75, 15.25, 1.0))
    colour = GREEN if plus else RED
    return render(16, 16, [(frame, DARK), (picture, SKY), (hill, GREEN), (any_of(*sign), colour)])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "icons")
    os.makedirs(folder, exist_ok=True)
    icons = {144: (20, magnifier(True)), 133: (20, magnifier(False)),
             333: (16, bent_arrow(True)), 332: (16, bent_arrow(False)),
             336: (16, area_frame(False)), 337: (16, area_frame(True)),
             334: (16, remove()), 315: (16, property_sheet()),
             329: (16, photo(True)), 330: (16, photo(False))}
    for name, (side, pixels) in icons.items():
        write_png(os.path.join(folder, "%d.png" % name), side, side, pixels)


if __name__ == "__main__":
    main()
