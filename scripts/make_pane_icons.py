#!/usr/bin/env python3
"""Draws the button icons of the photo and media panes into resources/icons/.

303: full screen, a screen with its four corners pointing outwards; 138: remove, a red cross.
Drawn with the shapes of make_info_page_images.py; run it again after changing a shape and
commit the pictures.

Usage: make_pane_icons.py [FOLDER]   (FOLDER defaults to resources/icons of this repository)
"""
import os
import sys

from make_info_page_images import any_of, polygon, rect, render, segment, write_png

DARK = (40, 60, 90, 255)
SCREEN = (120, 170, 230, 255)
RED = (200, 30, 30, 255)
RED_EDGE = (120, 10, 10, 255)


def full_screen():
    frame = rect(1, 2, 15, 14)
    inside = rect(2.2, 3.2, 13.8, 12.8)
    corners = any_of(polygon([(3, 4), (7, 4), (3, 8)]), polygon([(13, 4), (9, 4), (13, 8)]),
                     polygon([(3, 12), (7, 12), (3, 8)]), polygon([(13, 12), (9, 12), (13, 8)]))
    return render(16, 16, [(frame, DARK), (inside, SCREEN), (corners, DARK)])


def remove():
    edge = any_of(segment(3, 3, 13, 13, 2.3), segment(13, 3, 3, 13, 2.3))
    cross = any_of(segment(3, 3, 13, 13, 1.5), segment(13, 3, 3, 13, 1.5))
    return render(16, 16, [(edge, RED_EDGE), (cross, RED)])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "icons")
    os.makedirs(folder, exist_ok=True)
    for name, pixels in (("303.png", full_screen()), ("138.png", remove())):
        write_png(os.path.join(folder, name), 16, 16, pixels)


if __name__ == "__main__":
    main()
