// LogPointConversion: makes project objects of log points one by one, in the order of their
// buffer or file, for both conversions of points: LoggerPointsToProject over a buffer and the
// GPX import as the file is read (gpx_import.h). A track begins at the first point it takes and
// at every point it takes that carries an activity (the first of a track or route); waypoints
// become points of interest, named track points also, linked to their track point.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "logger/import/points_to_project.h"
#include "logger/import/track_import.h"

struct LogPoint_S;

// The point's position and height as the project keeps them.
wivGeoPos LogPoint_GeoPos(const LogPoint_S& point);

class LogPointConversion {
  public:
    // windowStart: a track point without a time at or after it is not taken (unless the options
    // keep untimed points). Waypoints' points of interest go to pois.
    LogPointConversion(const LogPointsOptions& options, int64_t windowStart, wivObjList& pois);
    LogPointConversion(const LogPointConversion&) = delete;
    LogPointConversion& operator=(const LogPointConversion&) = delete;

    // Converts the point, the index-th of its buffer or file, at progress position at (0..99);
    // a stationary point is taken into its track but made no track point. False once the
    // conversion stopped (Result tells why); later points are not looked at.
    bool Take(const LogPoint_S& point, int32_t index, int32_t at, bool stationary);
    // The last point's track or route ended with the name and activity it gave in the end (a
    // GPX track may give them after its points): the line begun at its first point takes the
    // name, and a line begun within it the activity, should they have begun under others, and
    // the calories the device counted where they are more than 0.
    void EndTrack(const char16_t* name, int32_t activity, double calories);
    // Reports 100; then, when the conversion stopped, deletes the lines it made again, else
    // appends them to lines (their starts to the options' list). Returns the result:
    // kLogImportNothing when no point was taken.
    LoggerResult Finish(wivObjList& lines);
    // Takes back every line and every point of interest it made, as if nothing had been read
    // (LogTrackImport::TakeBack; where that cannot be, they are deleted).
    void Undo();
    LoggerResult Result() const { return m_result; }

  private:
    // Begins a line at the point; false when the conversion stopped.
    bool BeginLine(const LogPoint_S& point, int32_t index, int32_t at);

    LogPointsOptions m_options;
    int64_t m_windowStart;
    wivObjList& m_pois;
    LogTrackImport m_import;
    LoggerResult m_result = kLogImportDone;
    int32_t m_taken = 0;
    int32_t m_reported = 0;
    std::vector<int32_t> m_starts;
    std::vector<int32_t> m_activities;
    std::vector<double> m_calories;
    // The activity and calories of the track or route the last track point belongs to.
    int32_t m_trackActivity = 1;
    double m_trackCalories = 0;
    // Whether the current line was begun at the first point of the last track or route, and
    // whether within it.
    bool m_lineOfTrack = false;
    bool m_lineInTrack = false;
    // The points of interest of waypoints made and their places in the list, for Undo.
    std::vector<std::pair<wivPOI_C*, wivObjList::Node*>> m_waypointPois;
};
