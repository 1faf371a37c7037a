// What the conversions of logs make in a project: tracks (lines with the palette colour of
// their number), track points (waypoints with their logger records), points of interest made
// from marked fixes and GPX waypoints; and the progress and result codes they share.
#pragma once

#include <cstdint>
#include <string>

#include "logger/points/logger_result.h"
#include "store/records/store_db.h"
#include "store/values/geo_pos.h"

class wivProjectDB;
struct wivFieldDef_C;
struct wivLine_C;
struct wivPOI_C;
struct wivType_C;
struct wivWayPoint_C;
class wivWayPointBatch_C;
struct LogPOIStyleShare;

// The progress callback of logger operations: position 0..100, the caller's data, a progress
// code and one value for the code's text; false cancels.
using LogConvertProgress_Fn = bool (*)(int32_t position, void* userData, int32_t code,
                                       int32_t extra);
// "Creating %d line ... " with the colour counter as its value.
constexpr int32_t kProgressCreatingLine = 104;

// What the conversions answer, by the names their callers know them.
constexpr LoggerResult kLogImportDone = kLoggerDone;
constexpr LoggerResult kLogImportTrackFailed = kLoggerTrackFailed;  // the store refused a track
constexpr LoggerResult kLogImportCancelled = kLoggerCancelled;      // the callback answered false
constexpr LoggerResult kLogImportNothing = kLoggerNoData;           // no fix or point was usable

// A new line of the type and name with a style of its own: the palette colour of the counter,
// width 5, pattern 0; the start time as its "t1"/"t2" properties (none for a start time of 0, a
// track whose first point has no time). The counter goes up by one when the line was made. Null
// when the store refused it.
wivLine_C* CreateTrackLine(wivProjectDB* db, const wivType_C* lineType, const char16_t* name,
                           int64_t startSeconds, int32_t& colourCounter);

// The logged values of a track point beside its position.
struct TrackPointValues {
    int64_t seconds = 0;        // since 1970 UTC; 0: the point has no time
    uint32_t milliseconds = 0;  // after seconds
    double speed = 0;           // km/h
    double temperature = 0;
    double airPressure = 0;
    double heartRate = 0;
    double cadence = 0;
    double baroAltitude = 0;
    double sensorSpeed = 0;
    double power = 0;     // watts
    double distance = 0;  // metres, the device's own
    // Which of heart rate, cadence, power and distance the point holds a reading of
    // (wivPointFlag's read bits): a 0 of one is a reading only so, a value other than 0 always.
    uint32_t readings = 0;
    // The point ends a pause: the device's timer stopped after the point before it.
    bool pause = false;
};

// A waypoint appended to the line through the conversion's batch, with a logger record of its
// time and speed, the sensor values (power included) and the device's distance in their columns,
// and its readings and pause in its flags. order is its number on the line. A point without a time
// gets no logger record: it is then a position the track passed, as a drawn point is, and nothing
// reads a time it never had.
wivWayPoint_C* CreateTrackPoint(wivWayPointBatch_C& batch, wivLine_C* line, const wivGeoPos& pos,
                                const TrackPointValues& values, int32_t order);

// A point of interest made from a log.
struct LogPoiValues {
    const char16_t* name = nullptr;
    const char16_t* description = nullptr;
    const char16_t* placemarkType = nullptr;
    // The waypoint it is linked to on its line, if any.
    wivWayPoint_C* wp = nullptr;
    // The batch that appended the waypoint last, the line's view points all lying before it: the
    // view point goes to the end of the chain through it (see CreateLogPOIOfType).
    wivWayPointBatch_C* atLineEnd = nullptr;
    // The style the import's points of interest share, if any (see CreateLogPOIOfType).
    LogPOIStyleShare* style = nullptr;
    wivGeoPos pos;
    // Its start time in seconds since 1970, if any.
    const int64_t* seconds = nullptr;
};

// A point of interest of the type with the logger's icon (none without a name or a type). The
// description and the placemark type become values of the two field definitions, each when
// both text and definition exist.
wivPOI_C* CreatePoiWithValues(wivProjectDB* db, wivType_C* type,
                              const wivFieldDef_C* descriptionField, const wivFieldDef_C* typeField,
                              const LogPoiValues& poi);

// "Lat:%f, Lon:%f, Ele:%f": the name of a point of interest made from a fix without one;
// "Lat:%f, Lon:%f" for a fix without a height (kGeoNoValue).
std::u16string LogPoiName(double lat, double lon, double elevation);

// Takes each line out of the list and deletes it with its view points and their points of
// interest.
void DeleteLines(wivObjList& lines);

// The number of lines the project holds: where the colour counter of a conversion starts.
int32_t CountProjectLines(wivProjectDB* db);

// The high and low words of the file time of a time in seconds since 1970 and thousandths.
void LogTimeToFileTime(int64_t seconds, uint32_t words[2], uint32_t milliseconds = 0);
