#!/usr/bin/env python3
"""Draws the item images of the planner's project tree into resources/bitmaps/360.png.

A strip 496 x 16 of 31 images of 16 pixels over transparency: 0 the top item (a globe); 3 a
placemark pin; 4 a plain line; 5 a line along roads; 6 a plan (a folder); 7 a pin on a route;
8 a folder with a pin; 10 a folder of finder points (a flag on it); 11 to 30 pins numbered 1 to
20. Places 1, 2 and 9 stay empty. Drawn with the shapes of make_info_page_images.py; run it again
after changing a shape and commit the picture.

Usage: make_project_tree_images.py [FOLDER]   (FOLDER defaults to resources/bitmaps)
"""
import os
import sys

from make_info_page_images import any_of, disc, polygon, rect, render, segment, write_png

COUNT = 31
WIDTH = COUNT * 16
HEIGHT = 16
WHITE = (255, 255, 255, 255)
INK = (30, 30, 30, 255)

# 3 x 5 digits, one row a string.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
}


def globe():
    edge = disc(8, 8, 7)
    sea = disc(8, 8, 6)
    land = any_of(polygon([(4, 4), (8, 3), (9, 6), (6, 8), (4, 7)]),
                  polygon([(9, 9), (13, 8), (12, 12), (9, 13)]))
    return render(16, 16, [(edge, (20, 70, 140, 255)), (sea, (90, 160, 230, 255)),
                           (land, (60, 150, 60, 255))])


def pin_shapes():
    edge = any_of(disc(8, 6, 6), polygon([(2.6, 7.8), (13.4, 7.8), (8, 16)]))
    body = any_of(disc(8, 6, 5.2), polygon([(3.4, 7.8), (12.6, 7.8), (8, 15.5)]))
    return edge, body


def pin(fill, edge_colour):
    edge, body = pin_shapes()
    return render(16, 16, [(edge, edge_colour), (body, fill), (disc(8, 6, 2), WHITE)])


def plain_line():
    path = any_of(segment(2, 13, 6, 5, 1.1), segment(6, 5, 10, 11, 1.1),
                  segment(10, 11, 14, 3, 1.1))
    return render(16, 16, [(path, (40, 90, 200, 255))])


def road_line():
    road = any_of(segment(2, 14, 7, 4, 2.4), segment(7, 4, 14, 12, 2.4))
    middle = any_of(segment(2, 14, 7, 4, 0.5), segment(7, 4, 14, 12, 0.5))
    return render(16, 16, [(road, (110, 110, 110, 255)), (middle, (250, 220, 60, 255))])


def folder_shapes():
    edge = polygon([(1, 3), (6, 3), (7.5, 4.5), (15, 4.5), (15, 14), (1, 14)])
    inside = polygon([(1.8, 5.5), (14.2, 5.5), (14.2, 13.2), (1.8, 13.2)])
    return [(edge, (170, 120, 20, 255)), (inside, (250, 205, 90, 255))]


def plan_folder():
    return render(16, 16, folder_shapes())


def folder_with_pin():
    mark = any_of(disc(10, 8, 2.6), polygon([(7.6, 8.8), (12.4, 8.8), (10, 13)]))
    return render(16, 16, folder_shapes() + [(mark, (210, 40, 40, 255)),
                                             (disc(10, 8, 0.9), WHITE)])


def finder_folder():
    pole = rect(6.5, 6, 7.5, 13)
    flag = polygon([(7.5, 6), (12.5, 7.5), (7.5, 9.5)])
    return render(16, 16, folder_shapes() + [(pole, INK), (flag, (30, 140, 50, 255))])


def numbered_pin(number):
    edge, body = pin_shapes()
    text = str(number)
    width = len(text) * 4 - 1
    left = 8 - width / 2.0

    def digits(x, y):
        gy = int(y - 3.5)
        if not 0 <= gy < 5 or y < 3.5:
            return False
        gx = x - left
        if gx < 0:
            return False
        cell = int(gx)
        index, column = divmod(cell, 4)
        if index >= len(text) or column == 3:
            return False
        return DIGITS[text[index]][gy][column] == "1"

    return render(16, 16, [(edge, (20, 80, 30, 255)), (body, (60, 170, 70, 255)),
                           (disc(8, 6, 4.6), WHITE), (digits, INK)])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "bitmaps")
    os.makedirs(out, exist_ok=True)
    images = {0: globe(), 3: pin((220, 50, 40, 255), (140, 20, 20, 255)), 4: plain_line(),
              5: road_line(), 6: plan_folder(), 7: pin((40, 110, 220, 255), (20, 50, 130, 255)),
              8: folder_with_pin(), 10: finder_folder()}
    for number in range(1, 21):
        images[10 + number] = numbered_pin(number)
    rows = [[(0, 0, 0, 0)] * WIDTH for _ in range(HEIGHT)]
    for index, pixels in images.items():
        for y in range(HEIGHT):
            rows[y][index * 16:index * 16 + 16] = pixels[y]
    write_png(os.path.join(out, "360.png"), WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
