#!/usr/bin/env python3
"""Draws the position markers of the sport maps into resources/web/js/imgctrl/images/.

One 48 x 48 pin per sport, its tip at (24, 47), in the sport's colour with a letter on a white
disc; the file names are the ones the sport map pages ask for. Run it again after changing a
shape and commit the pictures.

Usage: make_sport_marker_icons.py [FOLDER]
"""
import os
import sys

from make_info_page_images import render, write_png

SIZE = 48
CX, CY, RADIUS = 23.5, 17.5, 15.0
TIP_Y = 46.5
GLYPH_SCALE = 2.4
INK = (40, 40, 40, 255)
WHITE = (255, 255, 255, 255)

# 5 x 7 letters, one row a string.
GLYPHS = {
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
}

MARKERS = [
    ("POI_cycling.png", (214, 40, 40, 255), "C"),
    ("POI_runing.png", (230, 120, 20, 255), "R"),
    ("POI_hiking.png", (60, 140, 50, 255), "H"),
    ("POI_moto-cycling.png", (120, 60, 160, 255), "M"),
    ("POI_rowling.png", (30, 100, 200, 255), "W"),
    ("POI_skiing.png", (20, 160, 190, 255), "S"),
    ("POI_multi-sport.png", (180, 150, 20, 255), "+"),
    ("POI_other.png", (110, 110, 110, 255), "?"),
]


def pin(x, y):
    """A disc with a point below it that narrows to the tip."""
    if (x - CX) ** 2 + (y - CY) ** 2 <= RADIUS * RADIUS:
        return True
    if y < CY or y > TIP_Y:
        return False
    return abs(x - CX) <= RADIUS * 0.82 * (1 - (y - CY) / (TIP_Y - CY))


def face(x, y):
    return (x - CX) ** 2 + (y - CY) ** 2 <= (RADIUS - 3.2) ** 2


def letter(rows):
    def inside(x, y):
        gx = (x - (CX - 5 * GLYPH_SCALE / 2)) / GLYPH_SCALE
        gy = (y - (CY - 7 * GLYPH_SCALE / 2)) / GLYPH_SCALE
        return 0 <= gx < 5 and 0 <= gy < 7 and rows[int(gy)][int(gx)] == "1" and face(x, y)
    return inside


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "resources", "web", "js", "imgctrl", "images")
    os.makedirs(folder, exist_ok=True)
    for name, colour, glyph in MARKERS:
        pixels = render(SIZE, SIZE, [(pin, colour), (face, WHITE), (letter(GLYPHS[glyph]), INK)])
        write_png(os.path.join(folder, name), SIZE, SIZE, pixels)


if __name__ == "__main__":
    main()
