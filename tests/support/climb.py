#!/usr/bin/env python3
"""The climb of a list of heights with a hysteresis, written apart from the program's own code
as a judge of it: a leg up counts once the heights have risen more than the hysteresis above the
lowest point since the last turn, and in full, up to its highest point, once they fall more than
the hysteresis below that (or the heights end); a leg down likewise. Lines that hold no number
are points without a height.

Usage: climb.py HYSTERESIS FILE   (one height a line); prints "ascent descent".
"""
import math
import sys


def climb(heights, hysteresis):
    ascent = descent = 0.0
    turns = []  # the turning points: the first leg's start, then every confirmed extreme
    low = high = None
    leg = None  # None before the first leg, else +1 up or -1 down
    extreme = None
    for h in heights:
        if h is None or math.isnan(h):
            continue
        if low is None:
            low = high = h
            continue
        if leg is None:
            low, high = min(low, h), max(high, h)
            if h - low > hysteresis:
                leg, turns, extreme = 1, [low], h
            elif high - h > hysteresis:
                leg, turns, extreme = -1, [high], h
            continue
        if leg * (h - extreme) > 0:
            extreme = h
        elif leg * (extreme - h) > hysteresis:
            turns.append(extreme)
            leg, extreme = -leg, h
    if leg is not None:
        turns.append(extreme)
    for a, b in zip(turns, turns[1:]):
        if b > a:
            ascent += b - a
        else:
            descent += a - b
    return ascent, descent


def read(path):
    heights = []
    with open(path) as f:
        for line in f:
            try:
                heights.append(float(line))
            except ValueError:
                heights.append(None)
    return heights


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    a, d = climb(read(sys.argv[2]), float(sys.argv[1]))
    print("%.6f %.6f" % (a, d))
