// The import of a course: a plan a sport device follows (a FIT course file, a TCX "Course", a file
// of a device's course folder) comes into the project as the route list keeps routes
// (store/projects/route_builder.h), never as a track or an activity: each course of the file a
// route through its track points, its course points the route's places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logger/files/any/log_file_reader.h"
#include "logger/points/logger_result.h"

class wivProjectDB;
struct wivLine_C;

// What a course import made.
struct CourseImport {
    // One route a course, in file order.
    std::vector<wivLine_C*> routes;
    // The course points that became places of a route.
    int32_t places = 0;
};

// Reads the file whole (LogFile_Read) and makes each course of it (a track: it begins at each
// point that carries an activity) a route of the project named by the course (fallbackName when
// it has none), through its track points' positions and heights. Each course point (waypoint)
// belongs to the course begun last before it in the file (the first when none was): it becomes
// a place of that route, a point of interest at its own position and of its name, tied to the
// route's waypoint at its time (the nearest in time, where both have times) or else at its
// position (the nearest of the waypoints from the last place tied on), in file order. A course
// without track points is a route through its places. Each route gets its style and figures
// (GpxRouteBuilder::Finish, WriteFigures with now). kLoggerDone with at least one route; the
// reader's failure, kLoggerNoData without a project or anything to make a route of, or
// kLoggerTrackFailed when the project refused every route (nothing made then). notes, when
// given, hear what the read met.
LoggerResult ImportCourse(const char16_t* path, wivProjectDB* db,
                          const std::u16string& fallbackName, CourseImport& made,
                          LogFileNotes* notes = nullptr);
