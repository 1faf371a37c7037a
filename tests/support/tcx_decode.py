#!/usr/bin/env python3
"""Reads a TCX file plainly, by the element names of the format alone, and prints what the tests
judge our reading by, as one JSON object in ASCII, in the form tests/support/fit_decode.mjs gives
for a FIT file (tests/support/format_decoders.h reads both):
  errors        what stopped the read (XML that is not well-formed); what came before is given
  records       one array a Trackpoint, in file order: [time, lat, lon, altitude, heartRate,
                cadence, power, distance, speed, null]
  laps          the Laps of the activities: start (StartTime), end (where the next Lap of its
                activity begins, as a device's laps follow each other; the activity's last Lap
                at the later of StartTime with TotalTimeSeconds and its last Trackpoint, which a
                pause may put after it), timerTime (TotalTimeSeconds), distance, avgHeartRate,
                avgCadence (Cadence, else the extension's AvgRunCadence), avgPower (the
                extension's AvgWatts)
  sessions      one an Activity: sport as the FIT protocol numbers it (Running 1, Biking 2, any
                other 0), start and end (those of its laps)
  coursePoints  a course's points: time, lat, lon, name, type
The rules the tracker's reader states of the format's values apply: a heart rate of 255 is none.
Times are seconds since 1970 UTC (with their fraction), positions degrees, heights metres, speeds
m/s, distances m; a value the Trackpoint does not hold, or one that is no number, is null. Both
forms of the format's cadence count (Cadence, the extension's RunCadence). Namespaces are not
looked at: devices and programs write the same names under several.

Usage: tcx_decode.py FILE
"""
import datetime
import json
import math
import re
import sys
import xml.etree.ElementTree as ElementTree

TIME = re.compile(
    r"^\s*(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(\.\d+)?(Z|[+-]\d\d:?\d\d)?\s*$")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def child(element, *names):
    """The first descendant along the path of local names, or None."""
    for name in names:
        if element is None:
            return None
        element = next((c for c in element if local(c.tag) == name), None)
    return element


def number(element):
    if element is None or element.text is None:
        return None
    try:
        value = float(element.text.strip())
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def seconds(element):
    return None if element is None else seconds_of(element.text)


def seconds_of(text):
    if text is None:
        return None
    m = TIME.match(text)
    if not m:
        return None
    year, month, day, hour, minute, second = (int(g) for g in m.groups()[:6])
    try:
        moment = datetime.datetime(year, month, day, hour, minute, second,
                                   tzinfo=datetime.timezone.utc)
    except ValueError:
        return None
    value = moment.timestamp() + (float(m.group(7)) if m.group(7) else 0.0)
    zone = m.group(8)
    if zone and zone != "Z":
        sign = -1 if zone[0] == "-" else 1
        digits = zone[1:].replace(":", "")
        value -= sign * (int(digits[:2]) * 3600 + int(digits[2:]) * 60)
    return value


def extension(trackpoint, name):
    """A value of the Trackpoint's extension (TPX) by its local name."""
    for element in trackpoint.iter():
        if local(element.tag) == name and element is not trackpoint:
            return number(element)
    return None


def heart_rate(value):
    """No heart beats 255 times a minute: devices write it for none, as the reader takes it."""
    return None if value == 255 else value


def record(trackpoint):
    cadence = number(child(trackpoint, "Cadence"))
    if cadence is None:
        cadence = extension(trackpoint, "RunCadence")
    return [
        seconds(child(trackpoint, "Time")),
        number(child(trackpoint, "Position", "LatitudeDegrees")),
        number(child(trackpoint, "Position", "LongitudeDegrees")),
        number(child(trackpoint, "AltitudeMeters")),
        heart_rate(number(child(trackpoint, "HeartRateBpm", "Value"))),
        cadence,
        extension(trackpoint, "Watts"),
        number(child(trackpoint, "DistanceMeters")),
        extension(trackpoint, "Speed"),
        None,
    ]


def lap(element, last_time):
    start = seconds_of(element.get("StartTime"))
    total = number(child(element, "TotalTimeSeconds"))
    cadence = number(child(element, "Cadence"))
    if cadence is None:
        cadence = extension(element, "AvgRunCadence")
    end = start + total if start is not None and total is not None else start
    if end is not None and last_time is not None:
        end = max(end, last_time)
    return {
        "start": start,
        "end": end,
        "timerTime": total,
        "distance": number(child(element, "DistanceMeters")),
        "avgHeartRate": number(child(element, "AverageHeartRateBpm", "Value")),
        "avgCadence": cadence,
        "avgPower": extension(element, "AvgWatts"),
    }


def session(element, laps):
    sport = {"Running": 1, "Biking": 2}.get(element.get("Sport"), 0)
    starts = [l["start"] for l in laps if l["start"] is not None]
    ends = [l["end"] for l in laps if l["end"] is not None]
    return {"sport": sport, "start": min(starts) if starts else None,
            "end": max(ends) if ends else None}


def course_point(element):
    name = child(element, "Name")
    kind = child(element, "PointType")
    return {
        "time": seconds(child(element, "Time")),
        "lat": number(child(element, "Position", "LatitudeDegrees")),
        "lon": number(child(element, "Position", "LongitudeDegrees")),
        "name": name.text if name is not None and name.text is not None else None,
        "type": kind.text if kind is not None else None,
    }


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: tcx_decode.py FILE\n")
        return 2
    records, course_points, laps, sessions, errors = [], [], [], [], []
    activity_laps, lap_last = [], None
    try:
        for event, element in ElementTree.iterparse(sys.argv[1], events=("start", "end")):
            name = local(element.tag)
            if event == "start":
                if name == "Activity":
                    activity_laps = []
                elif name == "Lap":
                    lap_last = None
            elif name == "Trackpoint":
                records.append(record(element))
                if records[-1][0] is not None:
                    lap_last = max(lap_last or records[-1][0], records[-1][0])
                element.clear()
            elif name == "Lap" and element.get("StartTime") is not None:
                activity_laps.append(lap(element, lap_last))
                element.clear()
            elif name == "Activity":
                for earlier, later in zip(activity_laps, activity_laps[1:]):
                    if later["start"] is not None:
                        earlier["end"] = later["start"]
                laps.extend(activity_laps)
                sessions.append(session(element, activity_laps))
                element.clear()
            elif name == "CoursePoint":
                course_points.append(course_point(element))
                element.clear()
    except (ElementTree.ParseError, OSError) as error:
        errors.append(str(error))
    sys.stdout.write(json.dumps({"errors": errors, "records": records, "laps": laps,
                                 "sessions": sessions, "coursePoints": course_points},
                                ensure_ascii=True) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
