// The conversion of a point buffer (GPX files, tracks downloaded from the logger's track
// index) into tracks and points of interest of a project: a track begins at the first usable
// track point and at every point that carries an activity; waypoints and named track points
// become points of interest.
#pragma once

#include <cstdint>
#include <vector>

#include "logger/log_project_objects.h"

class LogPointBuf_C;
class wivProjectDB;
struct wivFieldDef_C;
struct wivType_C;

// Appends the lines it makes to lines and, when lineStarts is given, the index in the buffer of
// the point that began each of them, so that callers pair lines with the tracks they came from
// whatever points were left out. Waypoints become points of interest of the type, appended to
// pois; named track points become points of interest linked to their waypoint. With
// dropStationary a point is left out of its track (not its first or last) when it and both its
// neighbours in the buffer moved slower than 1.01 km/h. The callback, when given, sees
// kProgressCreatingLine with the colour counter, and a last report of 100 whatever happened.
// Returns kLogImportDone, kLogImportNothing when no point was usable, or kLogImportTrackFailed /
// kLogImportCancelled, after which the lines it made are deleted again (the points of interest
// of waypoints stay).
int32_t LoggerPointsToProject(wivProjectDB* db, const wivType_C* lineType, wivType_C* poiType,
                              const wivFieldDef_C* descriptionField, const wivFieldDef_C* typeField,
                              const LogPointBuf_C& points, wivObjList& lines, wivObjList& pois,
                              LogConvertProgress_Fn callback, void* userData, bool dropStationary,
                              std::vector<int32_t>* lineStarts = nullptr);

// The same with the project's "Place Mark" type for the points of interest and no field
// definitions; the points of interest are not listed.
int32_t LoggerPointsToProjectDefault(wivProjectDB* db, const wivType_C* lineType,
                                     const LogPointBuf_C& points, wivObjList& lines,
                                     LogConvertProgress_Fn callback, void* userData,
                                     bool dropStationary,
                                     std::vector<int32_t>* lineStarts = nullptr);
