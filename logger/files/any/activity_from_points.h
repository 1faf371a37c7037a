// Activity descriptions (activity_description.h) of what the program holds points in: a buffer of
// points as the readers and the logger give them, and a line of a project.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logger/files/activity_description.h"

class LogPointBuf_C;
struct wivLine_C;
struct wivWayPoint_C;

// The activity of the buffer's points. Its track points are the samples, in buffer order: the
// time, position (none for a point at exactly 0,0, where devices put a missing fix), height,
// speed (of every point with a time: the readers give each one, 0 standing still), heart rate,
// cadence and power where read (LogPoint_S::readings, or any value but 0), temperature where not
// 0, and the distance its device measured (LogPoint_S::distance) where it has one, else along
// the positions on from the last the device measured. Each run of tracks of one activity
// (LogPoint_S::activity of a track's first point) is a session of that sport; where a track of
// the run begins, or a point is marked (LogPoint_S::pause), the timer paused. The waypoints are
// the course points, at the distance and time of the sample nearest to each, in their order along
// the samples; their type from the placemark type TCX gives (LogPoint_S::extType).
ActivityDescription ActivityFromLogPoints(const LogPointBuf_C& points);

// The activity of the line's waypoints, one session of the sport (the protocol's number): its
// waypoints are the samples with their logged time and speed, position, height (the barometric
// one where the line has such, as the GPX export takes it), heart rate, cadence, temperature and
// power as the exports read them (wivTrackPoint: a reading of 0 too), the distance its device
// measured where the point keeps one (wivWayPoint_GetDistance), else along the positions on
// from the last the device measured, and the pauses the points mark. Where the track keeps the
// sessions, laps and pool lengths its device gave (line_laps.h), those are its own with the
// device's figures, each session of its own sport (of the sport where it gives none).
ActivityDescription ActivityFromTrackLine(const wivLine_C* line, int32_t sport);

// A named place of a line: a point of interest tied to one of its waypoints.
struct ActivityPlace {
    const wivWayPoint_C* wayPoint = nullptr;
    std::u16string name;
    double lat = 0;
    double lon = 0;
};

// The places of the line: the points of interest its view points show (a track's marked places,
// a route's places), in the order of its view points, each at its view point's waypoint.
std::vector<ActivityPlace> ActivityPlacesOfLine(const wivLine_C* line);

// A course along the line (ActivityFromTrackLine, its name the line's), its places the course
// points: each at the distance and time of its waypoint's sample, in their order along the line;
// a place whose waypoint is none of the line's is left out.
ActivityDescription ActivityCourseFromTrackLine(const wivLine_C* line, int32_t sport,
                                                const std::vector<ActivityPlace>& places);
