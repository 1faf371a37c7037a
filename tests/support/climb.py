#!/usr/bin/env python3
"""The climb of a list of heights, written apart from the program's own code as a judge of it.

First the heights of timed points are averaged: each is the mean of the heights of the points
timed within 8 seconds before and after it, the 8 seconds narrowed to what lies between the
first and the last height of its run (so the ends keep their heights), to the micrometre. A run
is the points in a row that have times not going back; an untimed point keeps its height and
ends the run. Then a leg up counts once the heights have risen more than the hysteresis above the lowest point since
the last turn, and in full, up to its highest point, once they fall more than the hysteresis
below that (or the heights end); a leg down likewise. A point without a height is no step.

Usage: climb.py HYSTERESIS FILE   (a line a point: "height", or "seconds height" for a timed
point; a height that is no number is none); prints "ascent descent".
"""
import bisect
import math
import sys

HALF_SPAN = 8.0  # seconds


def smoothed(points):
    """The heights of the points (time or None, height or None) averaged as the docstring says."""
    out = [h for _, h in points]
    runs, run = [], []
    for i, (t, _) in enumerate(points):
        if t is None or (run and t < points[run[-1]][0]):
            if run:
                runs.append(run)
            run = [] if t is None else [i]
        else:
            run.append(i)
    if run:
        runs.append(run)
    for run in runs:
        timed = [(points[i][0], points[i][1]) for i in run if points[i][1] is not None]
        if len(timed) < 3:
            continue
        times = [t for t, _ in timed]
        first, last = times[0], times[-1]
        k = 0
        for i in run:
            if points[i][1] is None:
                continue
            t = times[k]
            k += 1
            half = min(HALF_SPAN, t - first, last - t)
            lo = bisect.bisect_left(times, t - half)
            hi = bisect.bisect_right(times, t + half)
            window = [h for _, h in timed[lo:hi]]
            out[i] = math.floor(sum(window) / len(window) * 1e6 + 0.5) / 1e6
    return out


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


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return None if math.isnan(value) else value


def read(path):
    points = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) >= 2:
                points.append((number(words[0]), number(words[1])))
            else:
                points.append((None, number(words[0]) if words else None))
    return points


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    a, d = climb(smoothed(read(sys.argv[2])), float(sys.argv[1]))
    print("%.6f %.6f" % (a, d))
