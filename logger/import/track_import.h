// The logger's room import/: points (points/) and the fixes of a memory dump made into a
// project's tracks, routes and points of interest: the import of a log file as its reader of
// files/ goes (gpx_import.h), the conversions of a point buffer and of a dump
// (points_to_project.h, records_to_project.h), of a course into a route (course_import.h), the
// objects they make (log_project_objects.h) and the one import they all feed (here). It knows the
// file formats and the store; it never talks to the device, and the link never includes it.
//
// LogTrackImport: one import of a log into a project, fed by both log readers (the fixes of a
// memory dump, the points of a GPX file or of a device's track index). The reader decides where
// a new track starts; the import makes the tracks (lines with the palette colour of their
// number), appends their track points through one waypoint batch, makes the points of interest
// and tells the progress callback. At the end it is finished, which hands the tracks over, or
// abandoned, which deletes them again, the points of interest staying either way; or taken
// back whole, for a file that could not be read.
#pragma once

#include <cstdint>

#include "logger/import/log_project_objects.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/log_poi.h"
#include "store/records/store_mark.h"

// Where an import puts what it makes.
struct LogImportTarget {
    wivProjectDB* db = nullptr;
    const wivType_C* lineType = nullptr;
    // The type of the points of interest; none: the project's "Place Mark" type, found (or
    // made) when the first point of interest is made.
    wivType_C* poiType = nullptr;
    // The fields that take a point's description and placemark type; none leaves them out.
    const wivFieldDef_C* descriptionField = nullptr;
    const wivFieldDef_C* typeField = nullptr;
    // Points without a name, or with an empty one, become points of interest without a name,
    // instead of being named after their position: the planner's placemarks may be unnamed,
    // and one it wrote so comes back so.
    bool keepUnnamed = false;
    // Track points without a position are left out: a route runs through places only (the
    // planner's), where a track keeps them as samples of its time series.
    bool placesOnly = false;
};

// The values both kinds of log carry for a track point.
template <class Fix>
TrackPointValues LoggedValues(const Fix& fix) {
    TrackPointValues values;
    values.seconds = fix.time;
    values.speed = fix.speed;
    values.temperature = fix.temperature;
    values.airPressure = fix.airPressure;
    values.heartRate = fix.heartRate;
    values.cadence = fix.cadence;
    return values;
}

class LogTrackImport {
  public:
    // The colour counter starts at the number of lines the project holds. The callback, when
    // given, hears of the import's progress.
    LogTrackImport(const LogImportTarget& target, LogConvertProgress_Fn callback, void* userData);
    // Abandons an import that was neither finished nor abandoned.
    ~LogTrackImport();
    LogTrackImport(const LogTrackImport&) = delete;
    LogTrackImport& operator=(const LogTrackImport&) = delete;

    // Ends the current track (its zoom levels computed) and begins a new one of the name and
    // start time (0: none yet; the first point with a time gives it); false, with no current
    // track, when the store refused it.
    bool BeginLine(const char16_t* name, int64_t startSeconds);
    bool HasLine() const { return m_line != nullptr; }
    // Gives the current track another name (a file may name its track after its points).
    void RenameLine(const char16_t* name);
    // A track point after the last of the current track (there must be one); null when the
    // store refused it.
    wivWayPoint_C* AddPoint(const wivGeoPos& pos, const TrackPointValues& values);
    // A point of interest of the target's type with the logger's icon (see
    // CreatePoiWithValues), also of an empty name; null without a name, or when the store
    // refused it. One linked to the point the import
    // added last goes to the end of its track's chain of view points: the import links its
    // points of interest in the order of their points, so no search for the place is needed.
    wivPOI_C* AddPoi(const LogPoiValues& poi);
    // Reports the position with code kProgressCreatingLine and the colour counter; false when
    // the callback asks to cancel.
    bool Report(int32_t position) const;

    // Writes what the batch still holds, computes the zoom levels of the last track and appends
    // the tracks to the list, in the order they were begun.
    void Finish(wivObjList& lines);
    // Writes what the batch still holds and deletes the tracks again.
    void Abandon();
    // Takes back every record made since the import began (wivStoreMark), its tracks out of the
    // project's segment tree, so that the project is as it was: no deleted rows, no counts
    // changed. Where that cannot be (the store changed
    // otherwise meanwhile), abandons the import instead and is false.
    bool TakeBack();

  private:
    LogImportTarget m_target;
    LogConvertProgress_Fn m_callback;
    void* m_userData;
    int32_t m_colour;
    wivWayPointBatch_C m_batch;
    wivStoreMark m_mark;
    wivObjList m_made;
    wivLine_C* m_line = nullptr;
    int32_t m_order = 0;
    // The track point added last, and the last one a point of interest was linked to.
    wivWayPoint_C* m_lastPoint = nullptr;
    wivWayPoint_C* m_lastLinked = nullptr;
    // The style its points of interest share: all have the logger's icon.
    LogPOIStyleShare m_poiStyle;
    // Whether the current track has its start time.
    bool m_lineTimed = false;
    bool m_ended = false;
};
