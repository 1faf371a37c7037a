#!/usr/bin/env python3
"""The heatmap's independent count: how many of the points fall in each pixel of a map tile.

Reads points as lines of "latitude longitude" from a file and prints the count of each of the
tile's 256 x 256 pixels (rows from the north, each row west to east), one line a row; for several
tiles, each tile's 256 lines in the order given. The map's
grid is the web maps' spherical Mercator one: 256 << zoom pixels around the earth, latitudes
beyond about 85.05 degrees off the map.

Usage: heat_count.py POINTS ZOOM X Y [ZOOM X Y ...]
"""
import math
import sys

EDGE = 85.0511287798066


def main():
    points = sys.argv[1]
    numbers = [int(v) for v in sys.argv[2:]]
    if not numbers or len(numbers) % 3:
        sys.exit("usage: heat_count.py POINTS ZOOM X Y [ZOOM X Y ...]")
    tiles = [numbers[i:i + 3] for i in range(0, len(numbers), 3)]
    # Each point's place on the grid as a share of the world, east and south of the north-west.
    places = []
    with open(points) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 2:
                continue
            lat, lon = float(parts[0]), float(parts[1])
            if not (abs(lat) <= EDGE and abs(lon) <= 180):
                continue
            s = math.sin(math.radians(lat))
            places.append(((lon + 180.0) / 360.0, 0.5 - math.log((1 + s) / (1 - s)) / (4 * math.pi)))
    out = sys.stdout
    for zoom, tx, ty in tiles:
        side = 256 * (1 << zoom)
        counts = [[0] * 256 for _ in range(256)]
        for fx, fy in places:
            px = min(max(int(math.floor(fx * side)), 0), side - 1) - tx * 256
            py = min(max(int(math.floor(fy * side)), 0), side - 1) - ty * 256
            if 0 <= px < 256 and 0 <= py < 256:
                counts[py][px] += 1
        for row in counts:
            out.write(" ".join(str(c) for c in row))
            out.write("\n")


if __name__ == "__main__":
    main()
