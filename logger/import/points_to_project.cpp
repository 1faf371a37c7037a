/*
 * Runs a point buffer through one LogPointConversion, first point to last, and returns its result.
 * Both forms of LoggerPointsToProject go through Convert, which adds what a single point cannot
 * tell: its progress position and whether it lies in a stationary run. The default form only fills
 * in the options first.
 */
#include "logger/import/points_to_project.h"

#include <algorithm>

#include "logger/import/log_point_conversion.h"
#include "logger/points/log_point.h"
#include "store/projects/log_poi.h"

namespace {

constexpr float kStationaryKmh = 1.01f;

bool Stationary(const LogPointBuf_C& points, int32_t i) {
    return points.GetAt(i).speed < kStationaryKmh;
}

// The conversion; with consumed (the buffer itself), the points it is done with are freed.
LoggerResult Convert(const LogPointsOptions& options, const LogPointBuf_C& points,
                     LogPointBuf_C* consumed, wivObjList& lines, wivObjList& pois) {
    const int32_t n = points.GetCount();
    LogPointConversion conversion(options, points.GetWindowStart(), pois);
    for (int32_t i = 0; i < n; ++i) {
        // The point before this one is looked at still (a stationary run).
        if (consumed) consumed->FreeBefore(i - 1);
        // In 64 bits, as the product would overflow 32 from some 21 million points on. Of 200
        // points the 100th gives 50; the last would give 100 but is held at 99, leaving 100 to
        // Finish.
        const int32_t at = std::min<int32_t>(int32_t((int64_t(i) + 1) * 100 / n), 99);
        // The index tests come first, so that no neighbour outside the buffer is asked for. Speeds
        // of 0.5, 0.8 and 1.2 keep the middle point, since one neighbour moved.
        const bool stationary = options.dropStationary && i > 0 && i < n - 1 &&
                                Stationary(points, i - 1) && Stationary(points, i) &&
                                Stationary(points, i + 1);
        if (!conversion.Take(points.GetAt(i), i, at, stationary)) break;
    }
    // Needed after a break too, since it abandons the lines of a stopped conversion.
    const LoggerResult result = conversion.Finish(lines);
    if (consumed) consumed->Clear();
    return result;
}

}  // namespace

LoggerResult LoggerPointsToProject(const LogPointsOptions& options, const LogPointBuf_C& points,
                                   wivObjList& lines, wivObjList& pois) {
    return Convert(options, points, nullptr, lines, pois);
}

LoggerResult LoggerPointsToProject(const LogPointsOptions& options, LogPointBuf_C&& points,
                                   wivObjList& lines, wivObjList& pois) {
    // The same buffer goes in twice, once to be read and once to be freed from.
    return Convert(options, points, &points, lines, pois);
}

LoggerResult LoggerPointsToProjectDefault(wivProjectDB* db, const wivType_C* lineType,
                                          const LogPointBuf_C& points, wivObjList& lines,
                                          LogConvertProgress_Fn callback, void* userData,
                                          bool dropStationary, std::vector<int32_t>* lineStarts) {
    LogPointsOptions options;
    options.target.db = db;
    options.target.lineType = lineType;
    options.target.poiType = FindOrCreatePlaceMarkTypeIn(db);
    options.callback = callback;
    options.userData = userData;
    options.dropStationary = dropStationary;
    options.lineStarts = lineStarts;
    wivObjList pois;
    return LoggerPointsToProject(options, points, lines, pois);
}
