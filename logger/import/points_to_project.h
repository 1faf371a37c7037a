// The conversion of a point buffer (GPX files, tracks downloaded from the logger's track
// index) into tracks and points of interest of a project: a track begins at the first usable
// track point and at every point that carries an activity; waypoints and named track points
// become points of interest.
#pragma once

#include <cstdint>
#include <vector>

#include "logger/import/track_import.h"

class LogPointBuf_C;
class wivProjectDB;
struct wivType_C;

// How the points are converted, beside where they go.
struct LogPointsOptions {
    LogImportTarget target;
    // Hears kProgressCreatingLine with the colour counter, and a last report of 100 whatever
    // happened.
    LogConvertProgress_Fn callback = nullptr;
    void* userData = nullptr;
    // A point is left out of its track (not its first or last) when it and both its neighbours
    // in the buffer moved slower than 1.01 km/h.
    bool dropStationary = false;
    // Track points without a time (0) are kept, as positions of their track without a time:
    // GPX files may leave times out, while a device's point without one is no real fix.
    bool keepUntimed = false;
    // Receives the index in the buffer of the point that began each line made, so that callers
    // pair lines with the tracks they came from whatever points were left out.
    std::vector<int32_t>* lineStarts = nullptr;
    // Receives the activity of each line made (LogPoint_S::activity): that of the track or route
    // its first point belongs to, as the track's first point carries it (taken into the line or
    // not); 1 where no point before carried one.
    std::vector<int32_t>* lineActivities = nullptr;
    // Receives the calories the device counted for each line made: those of the track its first
    // point belongs to (LogPoint_S::calories of the track's first point, or
    // GpxPointSink::TrackCalories as the file is read), 0 where the track gives none.
    std::vector<double>* lineCalories = nullptr;
};

// Appends the lines it makes to lines. Waypoints become points of interest of the target's
// type, appended to pois; named track points become points of interest linked to their
// waypoint. Returns kLogImportDone, kLogImportNothing when no point was usable, or
// kLogImportTrackFailed / kLogImportCancelled, after which the lines it made are deleted again
// (the points of interest of waypoints stay).
LoggerResult LoggerPointsToProject(const LogPointsOptions& options, const LogPointBuf_C& points,
                                   wivObjList& lines, wivObjList& pois);
// The same for a buffer that is not needed afterwards: its points are freed as they are
// converted (it is empty at the end), so that a long log and the tracks made of it are not
// both held whole at once.
LoggerResult LoggerPointsToProject(const LogPointsOptions& options, LogPointBuf_C&& points,
                                   wivObjList& lines, wivObjList& pois);

// The same with the project's "Place Mark" type for the points of interest and no field
// definitions; the points of interest are not listed.
LoggerResult LoggerPointsToProjectDefault(wivProjectDB* db, const wivType_C* lineType,
                                          const LogPointBuf_C& points, wivObjList& lines,
                                          LogConvertProgress_Fn callback, void* userData,
                                          bool dropStationary,
                                          std::vector<int32_t>* lineStarts = nullptr);
