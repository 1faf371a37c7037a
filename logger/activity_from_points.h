// Activity descriptions (activity_description.h) of what the program holds points in: a buffer of
// points as the readers and the logger give them, and a line of a project.
#pragma once

#include <cstdint>

#include "logger/activity_description.h"

class LogPointBuf_C;
struct wivLine_C;

// The activity of the buffer's points. Its track points are the samples, in buffer order: the
// time, position (none for a point at exactly 0,0, where devices put a missing fix), height,
// speed (of every point with a time: the readers give each one, 0 standing still), heart rate,
// cadence and power where read (LogPoint_S::readings, or any value but 0), temperature where not
// 0, and the distance along the positions from the first. Each run of tracks of one activity
// (LogPoint_S::activity of a track's first point) is a session of that sport; where a track of
// the run begins, or a point is marked (LogPoint_S::pause), the timer paused. The waypoints are
// the course points, at the distance and time of the sample nearest to each, in their order along
// the samples; their type from the placemark type TCX gives (LogPoint_S::extType).
ActivityDescription ActivityFromLogPoints(const LogPointBuf_C& points);

// The activity of the line's waypoints, one session of the sport (the protocol's number): its
// waypoints are the samples with their logged time and speed, position, height (the barometric
// one where the line has such, as the GPX export takes it), heart rate, cadence, temperature and
// power as the exports read them (wivTrackPoint: a reading of 0 too), the distance along the
// positions, and the pauses the points mark.
ActivityDescription ActivityFromTrackLine(const wivLine_C* line, int32_t sport);
