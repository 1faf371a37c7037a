#!/usr/bin/env python3
"""Draws the icons of the destination pages and of the POI categories into resources/icons/.

Buttons of the Destinations and Finder List pages (16 x 16): 314 clear a filter, a grey disc with
a white cross; 316 import a file, a sheet with a green arrow coming in; 317 export to a file, a
sheet with a blue arrow going out; 318 edit the categories, a tag; 319 write to the device, a
handheld with a red arrow going in; 338 read from the device, the handheld with a green arrow
coming out.

POI categories (16 x 16, a badge of the category's colour with a white sign): 383 waypoint, a
flag; 384 food and drink, a cup; 385 shopping, a bag; 387 transportation, a bus; 388
entertainment, a star; 389 medical care, a cross; 390 government, a columned building; 391 public
service, an information sign; 392 financial services, a coin; 393 culture and art, a note; 394
house and living, a house; 395 company and store, a shop front; 396 social service, two people.
No category shows 386.

Drawn with the shapes of make_info_page_images.py; run it again after changing a shape and
commit the pictures.

Usage: make_destination_icons.py [FOLDER]   (FOLDER defaults to resources/icons of this repository)
"""
import os
import sys

from make_info_page_images import any_of, disc, polygon, rect, render, segment, star, write_png

DARK = (40, 60, 90, 255)
GREY = (130, 130, 130, 255)
PAPER = (250, 250, 240, 255)
BLUE = (40, 110, 200, 255)
GREEN = (46, 150, 60, 255)
RED = (200, 30, 30, 255)
TAG = (240, 190, 60, 255)
TAG_EDGE = (160, 110, 20, 255)
SCREEN = (170, 210, 240, 255)
WHITE = (255, 255, 255, 255)


def arrow(ax, ay, bx, by, colour):
    """A shaft from (ax, ay) to a head at (bx, by), for arrows along an axis or a diagonal."""
    dx, dy = bx - ax, by - ay
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / length, dy / length
    back_x, back_y = bx - 3.2 * ux, by - 3.2 * uy
    head = polygon([(bx, by), (back_x - 2.6 * uy, back_y + 2.6 * ux),
                    (back_x + 2.6 * uy, back_y - 2.6 * ux)])
    return (any_of(segment(ax, ay, back_x, back_y, 1.0), head), colour)


def clear():
    cross = any_of(segment(5.2, 5.2, 10.8, 10.8, 1.1), segment(10.8, 5.2, 5.2, 10.8, 1.1))
    return render(16, 16, [(disc(8, 8, 7), GREY), (cross, WHITE)])


def sheet_layers():
    outline = polygon([(2, 1), (9, 1), (12, 4), (12, 15), (2, 15)])
    inside = polygon([(3, 2), (8.6, 2), (11, 4.4), (11, 14), (3, 14)])
    lines = any_of(rect(4.5, 6, 9.5, 6.8), rect(4.5, 8.5, 9.5, 9.3), rect(4.5, 11, 8, 11.8))
    return [(outline, DARK), (inside, PAPER), (lines, GREY)]


def import_file():
    return render(16, 16, sheet_layers() + [arrow(15.5, 3, 8.5, 10, GREEN)])


def export_file():
    return render(16, 16, sheet_layers() + [arrow(7.5, 10.5, 15, 3, BLUE)])


def category_tag():
    outline = polygon([(1, 8), (7, 2), (15, 2), (15, 14), (7, 14)])
    inside = polygon([(2.4, 8), (7.5, 3), (14, 3), (14, 13), (7.5, 13)])
    return render(16, 16, [(outline, TAG_EDGE), (inside, TAG), (disc(6.5, 8, 1.5), TAG_EDGE),
                           (rect(9, 6, 12.5, 6.8), TAG_EDGE), (rect(9, 9.2, 12.5, 10), TAG_EDGE)])


def device_layers():
    body = polygon([(1.5, 4), (8.5, 4), (8.5, 15), (1.5, 15)])
    screen = rect(2.8, 5.4, 7.2, 10)
    keys = any_of(disc(3.8, 12.6, 0.8), disc(6.2, 12.6, 0.8))
    aerial = rect(6.4, 1, 7.4, 4)
    return [(any_of(body, aerial), DARK), (screen, SCREEN), (keys, WHITE)]


def write_device():
    return render(16, 16, device_layers() + [arrow(15, 2, 10.5, 9.5, RED)])


def read_device():
    return render(16, 16, device_layers() + [arrow(10, 10, 15, 2.5, GREEN)])


def badge(colour, sign):
    """A rounded square of the colour with the white sign on it."""
    square = any_of(rect(1, 2.5, 15, 13.5), rect(2.5, 1, 13.5, 15), disc(2.5, 2.5, 1.5),
                    disc(13.5, 2.5, 1.5), disc(2.5, 13.5, 1.5), disc(13.5, 13.5, 1.5))
    return render(16, 16, [(square, colour), (sign, WHITE)])


def flag():
    return any_of(rect(4, 3, 5.2, 13.5), polygon([(5.2, 3), (12.5, 5.5), (5.2, 8.5)]))


def cup():
    bowl = polygon([(3.5, 5), (10.5, 5), (9.5, 12), (4.5, 12)])
    handle = any_of(segment(10.3, 6.5, 12.5, 7, 0.7), segment(12.5, 7, 12, 9.5, 0.7),
                    segment(12, 9.5, 9.8, 10, 0.7))
    return any_of(bowl, handle, rect(3, 12.8, 11, 13.6))


def bag():
    body = polygon([(3, 6), (13, 6), (12.2, 14), (3.8, 14)])
    ring = lambda x, y: 2.3 ** 2 <= (x - 8) ** 2 + (y - 6) ** 2 <= 3.2 ** 2 and y <= 6
    return any_of(body, ring)


def bus():
    body = any_of(rect(3, 3, 13, 12), rect(4, 12, 5.6, 13.8), rect(10.4, 12, 12, 13.8))
    windows = any_of(rect(4.2, 4.5, 7.6, 7.5), rect(8.4, 4.5, 11.8, 7.5))
    return lambda x, y: body(x, y) and not windows(x, y)


def medical():
    return any_of(rect(6.5, 3, 9.5, 13), rect(3, 6.5, 13, 9.5))


def government():
    roof = polygon([(2.5, 6), (8, 2.5), (13.5, 6)])
    columns = any_of(*[rect(x, 7, x + 1.4, 12) for x in (3.6, 6, 8.6, 11)])
    return any_of(roof, columns, rect(2.5, 12.5, 13.5, 13.8))


def information():
    return any_of(disc(8, 4.3, 1.5), rect(7, 7, 9, 13), rect(5.8, 7, 9, 8.2),
                  rect(5.8, 12, 10.2, 13.2))


def coin():
    face = lambda x, y: 4.2 ** 2 <= (x - 8) ** 2 + (y - 8) ** 2 <= 5.4 ** 2
    letter = any_of(rect(6, 5.5, 10, 6.5), rect(6, 7.5, 10, 8.5), rect(6, 9.5, 10, 10.5),
                    rect(6, 5.5, 7, 8.5), rect(9, 7.5, 10, 10.5), rect(7.5, 4.5, 8.5, 11.5))
    return any_of(face, letter)


def note():
    return any_of(disc(6, 11.5, 2.2), rect(7.4, 3, 8.4, 11.5),
                  polygon([(8.4, 3), (12.5, 5), (12.5, 7), (8.4, 5)]))


def house():
    roof = polygon([(1.8, 8), (8, 2.2), (14.2, 8)])
    walls = rect(3.5, 7.5, 12.5, 13.5)
    door = rect(7, 9.5, 9, 13.5)
    return lambda x, y: (roof(x, y) or walls(x, y)) and not door(x, y)


def shop():
    awning = any_of(*[rect(x, 3, x + 1.5, 6) for x in (2.5, 5.5, 8.5, 11.5)])
    front = rect(3, 6.8, 13, 13.5)
    window = rect(4.5, 8, 8, 11)
    door = rect(9.2, 8.5, 11.5, 13.5)
    return any_of(awning, lambda x, y: front(x, y) and not window(x, y) and not door(x, y),
                  rect(2, 2.2, 14, 3))


def people():
    return any_of(disc(4.75, 5, 2.1), disc(11.25, 5, 2.1),
                  polygon([(1.8, 13.5), (2.6, 8.2), (6.9, 8.2), (7.4, 13.5)]),
                  polygon([(8.6, 13.5), (9.1, 8.2), (13.4, 8.2), (14.2, 13.5)]))


CATEGORIES = {
    383: ((200, 60, 50, 255), flag()),
    384: ((220, 120, 30, 255), cup()),
    385: ((190, 60, 140, 255), bag()),
    387: ((40, 110, 200, 255), bus()),
    388: ((130, 70, 190, 255), star(8, 8.3, 6, 2.6)),
    389: ((210, 40, 40, 255), medical()),
    390: ((80, 90, 110, 255), government()),
    391: ((30, 140, 160, 255), information()),
    392: ((190, 150, 20, 255), coin()),
    393: ((160, 60, 90, 255), note()),
    394: ((60, 140, 70, 255), house()),
    395: ((110, 80, 50, 255), shop()),
    396: ((230, 100, 110, 255), people()),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "icons")
    os.makedirs(folder, exist_ok=True)
    icons = {314: clear(), 316: import_file(), 317: export_file(), 318: category_tag(),
             319: write_device(), 338: read_device()}
    for name, (colour, sign) in CATEGORIES.items():
        icons[name] = badge(colour, sign)
    for name, pixels in sorted(icons.items()):
        write_png(os.path.join(folder, "%d.png" % name), 16, 16, pixels)


if __name__ == "__main__":
    main()
