#!/usr/bin/env python3
"""Draws the item images of the activity tree into resources/bitmaps/350.png.

A strip 202 x 16 of twelve 16-pixel images (the last 10 columns unused) over transparency: image
0 the user, a head and shoulders; 2 a folder (sport types and months); 9 an activity, a stopwatch.
The other places stay empty. Drawn with the shapes of make_info_page_images.py; run it again
after changing a shape and commit the picture.

Usage: make_activity_tree_images.py [FOLDER]   (FOLDER defaults to resources/bitmaps)
"""
import os
import sys

from make_info_page_images import any_of, disc, polygon, rect, render, write_png

WIDTH = 202
HEIGHT = 16


def user():
    edge = any_of(disc(8, 5, 3.6), polygon([(1.5, 15.5), (2.5, 10), (5, 8.6), (11, 8.6),
                                            (13.5, 10), (14.5, 15.5)]))
    body = any_of(disc(8, 5, 2.8), polygon([(2.4, 14.8), (3.2, 10.4), (5.3, 9.4), (10.7, 9.4),
                                            (12.8, 10.4), (13.6, 14.8)]))
    return render(16, 16, [(edge, (40, 70, 120, 255)), (body, (90, 140, 210, 255))])


def folder():
    edge = any_of(polygon([(1, 3), (6, 3), (7.5, 4.5), (15, 4.5), (15, 14), (1, 14)]))
    inside = polygon([(1.8, 5.5), (14.2, 5.5), (14.2, 13.2), (1.8, 13.2)])
    return render(16, 16, [(edge, (170, 120, 20, 255)), (inside, (250, 205, 90, 255))])


def stopwatch():
    edge = any_of(disc(8, 9.5, 6.2), rect(6.5, 1, 9.5, 3.2))
    face = disc(8, 9.5, 5)
    hands = any_of(rect(7.5, 5.5, 8.5, 10), polygon([(8, 9), (11.5, 11.3), (11, 12), (7.6, 10)]))
    return render(16, 16, [(edge, (30, 110, 50, 255)), (face, (255, 255, 255, 255)),
                           (hands, (30, 110, 50, 255))])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "bitmaps")
    os.makedirs(out, exist_ok=True)
    images = {0: user(), 2: folder(), 9: stopwatch()}
    rows = [[(0, 0, 0, 0)] * WIDTH for _ in range(HEIGHT)]
    for index, pixels in images.items():
        for y in range(HEIGHT):
            rows[y][index * 16:index * 16 + 16] = pixels[y]
    write_png(os.path.join(out, "350.png"), WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
