#!/usr/bin/env python3
"""Draws the pictures of the object information pages into resources/Res/.

The rating and price-rating strips (60 x 12, five marks of which N are lit), the note and play
buttons and the fallback icons of placemark and route types. Shapes are sampled 4 x 4 times a
pixel, so edges come out smooth; run it again after changing a shape and commit the pictures.

Usage: make_info_page_images.py [FOLDER]   (FOLDER defaults to resources/Res of this repository)
"""
import math
import os
import struct
import sys
import zlib

SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(width, height, layers):
    """layers: (inside(x, y) -> bool, (r, g, b, a)) painted in order over transparency."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = (0, 0, 0, 0)
                    for inside, fill in layers:
                        if inside(x, y):
                            colour = fill
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[i] / acc[3]) for i in range(3)) +
                           (round(alpha * 255),))
        rows.append(row)
    return rows


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half_width ** 2
    return inside


def star(cx, cy, outer, inner):
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return polygon(points)


def any_of(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


GOLD = (242, 176, 30, 255)
GOLD_EDGE = (176, 112, 0, 255)
GREEN = (46, 150, 60, 255)
GREEN_EDGE = (20, 96, 32, 255)
UNLIT = (224, 224, 224, 255)
UNLIT_EDGE = (160, 160, 160, 255)
WHITE = (255, 255, 255, 255)


def rating_strip(lit):
    layers = []
    for i in range(5):
        cx = i * 12 + 6
        edge, fill = (GOLD_EDGE, GOLD) if i < lit else (UNLIT_EDGE, UNLIT)
        layers.append((star(cx, 6.4, 6.0, 2.6), edge))
        layers.append((star(cx, 6.4, 4.6, 1.9), fill))
    return render(60, 12, layers)


def price_strip(lit):
    layers = []
    for i in range(5):
        cx = i * 12 + 6
        edge, fill = (GREEN_EDGE, GREEN) if i < lit else (UNLIT_EDGE, UNLIT)
        layers.append((disc(cx, 6, 5.6), edge))
        layers.append((disc(cx, 6, 4.5), fill))
        # A dollar-like mark: an S of three bars and a stem.
        mark = WHITE if i < lit else UNLIT_EDGE
        layers.append((any_of(rect(cx - 2, 3, cx + 2, 3.9), rect(cx - 2, 5.6, cx + 2, 6.5),
                              rect(cx - 2, 8.1, cx + 2, 9), rect(cx - 2, 3, cx - 1.1, 6.5),
                              rect(cx + 1.1, 5.6, cx + 2, 9), rect(cx - 0.45, 2, cx + 0.45, 10)),
                       mark))
    return render(60, 12, layers)


def note():
    sheet = polygon([(2, 1), (11, 1), (14, 4), (14, 15), (2, 15)])
    inner = polygon([(3, 2), (10.5, 2), (13, 4.5), (13, 14), (3, 14)])
    fold = polygon([(10.5, 1.5), (10.5, 4.5), (13.5, 4.5)])
    lines = any_of(rect(4.5, 6.5, 11.5, 7.3), rect(4.5, 9, 11.5, 9.8), rect(4.5, 11.5, 9.5, 12.3))
    return render(16, 16, [(sheet, (150, 120, 20, 255)), (inner, (255, 236, 130, 255)),
                           (fold, (215, 180, 60, 255)), (lines, (150, 120, 20, 255))])


def play():
    return render(32, 32, [(disc(16, 16, 15), (20, 80, 160, 255)),
                           (disc(16, 16, 13.5), (46, 120, 210, 255)),
                           (polygon([(12, 9), (24, 16), (12, 23)]), WHITE)])


def placemark_type():
    drop = any_of(disc(8, 6, 5.2), polygon([(3.4, 7.8), (12.6, 7.8), (8, 15.5)]))
    edge = any_of(disc(8, 6, 6), polygon([(2.6, 7.8), (13.4, 7.8), (8, 16)]))
    return render(16, 16, [(edge, (140, 20, 20, 255)), (drop, (220, 50, 40, 255)),
                           (disc(8, 6, 2), WHITE)])


def route_type():
    path = any_of(segment(3, 13, 7, 6, 1.2), segment(7, 6, 10, 10, 1.2),
                  segment(10, 10, 13, 3, 1.2))
    return render(16, 16, [(path, (40, 90, 200, 255)), (disc(3, 13, 2.4), (30, 140, 50, 255)),
                           (disc(13, 3, 2.4), (200, 40, 40, 255))])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "Res")
    os.makedirs(folder, exist_ok=True)
    pictures = {"note.png": (16, 16, note()), "play.png": (32, 32, play()),
                "Generic_Type.png": (16, 16, placemark_type()),
                "Route_Type.png": (16, 16, route_type())}
    for n in range(6):
        pictures["Rating_%d.png" % n] = (60, 12, rating_strip(n))
        pictures["PriceRating_%d.png" % n] = (60, 12, price_strip(n))
    for name, (w, h, pixels) in sorted(pictures.items()):
        write_png(os.path.join(folder, name), w, h, pixels)


if __name__ == "__main__":
    main()
