// The TCX reader: reads the activities and courses of a Training Center Database (version 2)
// file as LogPoint_S points and hands them, in document order, to the same sink as the GPX
// reader (gpx_log_reader.h), so that everything made of GPX points is made of them alike. The
// reader itself makes no project objects.
//
// What a file becomes:
// - each "Activity" (directly under "Activities", or a sport of a "MultiSportSession", whose
//   transitions are not read) one track, its activity from its "Sport" attribute (running 3,
//   biking 2, anything else the default 1), unnamed (the conversion names it by its start);
//   each "Track" of its laps a segment of it, within which points without a speed of their own
//   take one from their neighbours (LogSpeedDeriver), as in a GPX track segment; its points in
//   time order (LogTrackPointOrder, told when the activity began by its "Id", else by its first
//   "Lap"'s "StartTime"): a point whose time goes back is left out, or where the device's clock
//   was set back and the points after it follow, they are a new segment of the same track whose
//   first point is marked as ending a pause; the first point kept of each "Track" after the
//   first of a lap ends a pause of the timer (devices begin a Track where the timer started
//   again), as LogPoint_S::pause marks it;
// - each "Course" one track of the default activity, named by its "Name", its "Track"s segments
//   as above; each of its "CoursePoint"s a waypoint (kind kWayPoint) with its name, time,
//   height, "Notes" as description and "PointType" as placemark type (extType);
// - each "Trackpoint" with a position one track point: "Time" (with its fraction of a second; 0
//   without one, in an activity or
//   course whose track points have none), "Position", "AltitudeMeters" as height and barometric
//   altitude (kGeoNoValue and 0 without one), "HeartRateBpm/Value", "Cadence", and of the
//   activity extension namespace
//   (http://www.garmin.com/xmlschemas/ActivityExtension/v2, by its URI whatever the prefix,
//   no other URI however like it) "Speed" (m/s, given as km/h), "Watts" (power) and
//   "RunCadence" (the cadence where the point gives no "Cadence"), and "DistanceMeters" (the
//   device's distance). A heart rate, cadence, power or distance element with a number is a
//   reading (LogPoint_S::readings), 0 included;
// - each "Activity" a session and each of its "Lap"s a lap (TcxReadNotes::laps): a lap from its
//   "StartTime" to that and its "TotalTimeSeconds" (its timer time), never before its last
//   Trackpoint; its "DistanceMeters", "MaximumSpeed", "Calories", average and maximum heart
//   rate, "Cadence", "TriggerMethod", and of the activity extension's "LX" "AvgSpeed",
//   "AvgWatts", "MaxWatts" and "AvgRunCadence". The session spans its laps and holds the totals
//   and maxima they give, where every lap gives its part. An activity whose laps count more
//   than 0 calories in all tells the sink so before its track ends (GpxPointSink::TrackCalories).
// The elements of the file's own namespace are also taken without a namespace.
//
// What is left out, and said once a file (TcxReadNotes, and the program's trace): records
// without a "Position" (an indoor ride: no point), points whose position is no number or off
// the globe, track points whose "Time" cannot be read or that have none in an activity or course
// whose track points have times (an untimed point amid timed ones sits nowhere in time), whose
// time lies more than a year off the points around them in their activity or course (a device
// clock that was reset) or goes back, and points far off their neighbours
// (LogTrackPointOrder): never a point at a place or time the file did not give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logger/files/log_point_sink.h"
#include "logger/points/log_point.h"
#include "logger/points/logger_result.h"
#include "store/objects/lap_values.h"

// What a read met besides its points.
struct TcxReadNotes {
    // The line at which a document cut short ends, and the line from which a document is no
    // well-formed XML (after its root began); 0 for a document that ended whole.
    int endedEarlyAtLine = 0;
    int damagedAtLine = 0;
    // Trackpoints kept as points without a position (LogPoint_S::ClearPosition): they have none
    // (an indoor ride, a treadmill run), or one that is no number or off the globe (also
    // counted in offGlobe).
    int32_t withoutPosition = 0;
    int32_t offGlobe = 0;
    // Records left out: Trackpoints without a position and a time, course points without a
    // position on the globe; with a "Time" that cannot be read, or without one in an activity or
    // course whose track points have times; with a time more than a year off the points around
    // it in its activity or course (a device's clock that was reset: no time); with a time that
    // goes back behind the point before.
    int32_t positionLeftOut = 0;
    int32_t unreadableTimes = 0;
    int32_t noTime = 0;
    int32_t backInTime = 0;
    // Trackpoints without a position left out for the one with a position that follows them,
    // written at an earlier time (but not before the point before them): a device that writes a
    // fix a second back after a record without one. The one with the position is kept.
    int32_t unplacedReplaced = 0;
    // Steps back of the device's clock after which the points were kept as a new segment of
    // their track (LogTrackPointOrder).
    int32_t clockSetBack = 0;
    // Points left out for lying far off their neighbours, a jump no vehicle makes, and such
    // jumps kept as the points after them follow.
    int32_t jumpsLeftOut = 0;
    int32_t jumpsKept = 0;
    // The time of the first Trackpoint that gives one, a record left out included: when the
    // file's activity or course began; 0 for none. And whether the first activity or course of
    // the file is a "Course": a plan to follow, not an activity done. Both are known once the
    // first point is handed on.
    int64_t firstTime = 0;
    bool course = false;
    // The sessions and laps of the activities, in file order, each session before its laps.
    std::vector<wivLapValues> laps;
    // What the reader says of the file, each message naming it: why it was not read, where it
    // ends when cut short, and the counts above that are not 0.
    std::vector<std::u16string> messages;
};

// Reads the file into the sink, each point handed on as soon as it is complete, the file read
// piece by piece and never held whole; only the track points of an activity or course that have
// no time (and its course points after them) wait until its first point with a time (which
// leaves them out) or its end (which hands them on) tells whether it has times. The first point of
// a track carries its activity and the name known so far; EndTrack gives its name in the end (null
// for none). A file whose document is cut short, or is no well-formed XML (with namespaces) from a
// place after its root began, keeps every point it completed before, the tracks and segments it
// left open closed there, and says the line and what was kept; the record it was writing is left
// out. kLoggerDone; kLoggerFileFailed when the file was not opened or not read to its end, its
// root cannot be read, or the sink stopped it (the sink has then had points it must take back
// itself); kLoggerNoData when its root is no "TrainingCenterDatabase" of the file's own namespace.
LoggerResult TcxReader_ReadInto(const char16_t* path, GpxPointSink& sink,
                                TcxReadNotes* notes = nullptr);

// Appends the points to the buffer (it is not cleared first; its filter applies to every
// point). The first point that a track stored carries its activity and name. A file that fails
// part of the way leaves the buffer as it was.
LoggerResult TcxReader_Read(const char16_t* path, LogPointBuf_C& points,
                            TcxReadNotes* notes = nullptr);
