#!/usr/bin/env python3
"""Draws the pictures of two dialogs into resources/bitmaps/.

136 (64 x 64), the planner's About box: a folded map with a planned route and a pin at its end.
719 (200 x 48), the account page of the JogNote upload: a note book beside a trail of footsteps
on a light band.

Drawn with the shapes of make_info_page_images.py; run it again after changing a shape and
commit the pictures.

Usage: make_dialog_pictures.py [FOLDER]   (FOLDER defaults to resources/bitmaps of this repository)
"""
import os
import sys

from make_info_page_images import any_of, disc, polygon, rect, render, segment, write_png

DARK = (40, 60, 90, 255)
PANEL_LIGHT = (226, 238, 210, 255)
PANEL_DARK = (198, 220, 180, 255)
WATER = (150, 195, 235, 255)
ROUTE = (210, 50, 40, 255)
PIN_EDGE = (140, 20, 20, 255)
WHITE = (255, 255, 255, 255)
BAND = (228, 244, 232, 255)
BAND_EDGE = (120, 180, 140, 255)
COVER = (46, 150, 90, 255)
PAGE = (252, 252, 244, 255)
STEP = (70, 110, 90, 255)


def folded_map():
    panels = [[(4, 14), (22, 8), (22, 56), (4, 62)], [(22, 8), (42, 14), (42, 62), (22, 56)],
              [(42, 14), (60, 8), (60, 56), (42, 62)]]
    outline = polygon([(2.5, 12.8), (22, 6.4), (42, 12.6), (61.5, 6.2), (61.5, 57.2), (42, 63.6),
                       (22, 57.4), (2.5, 63.4)])
    layers = [(outline, DARK)]
    for k, panel in enumerate(panels):
        layers.append((polygon(panel), PANEL_DARK if k == 1 else PANEL_LIGHT))
    layers.append((polygon([(42, 40), (60, 34), (60, 56), (42, 62)]), WATER))
    route = [(9, 52), (16, 44), (25, 46), (31, 36), (38, 32), (45, 24), (51, 20)]
    dashes = [segment(ax, ay, bx, by, 1.4) for (ax, ay), (bx, by) in zip(route, route[1:])]
    layers.append((any_of(*dashes), ROUTE))
    layers.append((disc(9, 52, 2.6), DARK))
    pin_edge = any_of(disc(51, 14, 6.2), polygon([(45.4, 16), (56.6, 16), (51, 24)]))
    pin = any_of(disc(51, 14, 5), polygon([(46.6, 16), (55.4, 16), (51, 22.4)]))
    layers += [(pin_edge, PIN_EDGE), (pin, ROUTE), (disc(51, 14, 2), WHITE)]
    return render(64, 64, layers)


def account_band():
    band = any_of(rect(1, 5, 199, 43), rect(5, 1, 195, 47), disc(5, 5, 4), disc(195, 5, 4),
                  disc(5, 43, 4), disc(195, 43, 4))
    inner = any_of(rect(2, 5, 198, 43), rect(5, 2, 195, 46), disc(5, 5, 3), disc(195, 5, 3),
                   disc(5, 43, 3), disc(195, 43, 3))
    layers = [(band, BAND_EDGE), (inner, BAND)]
    layers.append((rect(12, 7, 44, 41), COVER))
    layers.append((rect(17, 10, 41, 38), PAGE))
    layers.append((any_of(*[rect(21, y, 37, y + 1.2) for y in (16, 21, 26, 31)]), BAND_EDGE))
    layers.append((any_of(*[disc(14.5, y, 1.8) for y in (12, 19, 26, 33)]), DARK))
    # Footsteps along a gentle curve, left and right feet in turn.
    steps = []
    for k in range(9):
        x = 60 + k * 15
        y = 28 - 10 * (k / 8.0) + (4 if k % 2 else -4)
        steps.append(any_of(disc(x, y, 3.2), disc(x + 4.2, y, 2.2)))
    layers.append((any_of(*steps), STEP))
    return render(200, 48, layers)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "bitmaps")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "136.png"), 64, 64, folded_map())
    write_png(os.path.join(folder, "719.png"), 200, 48, account_band())


if __name__ == "__main__":
    main()
