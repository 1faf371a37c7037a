/*
 * Turns a point buffer into lines and points of interest in one pass. Convert takes waypoints out
 * first, drops track points outside the time window or without a valid position, and feeds the
 * rest to a LogTrackImport, which collects the lines. After the loop the import is either
 * abandoned or finished, and only finishing hands lines to the caller. The rvalue overload lets
 * Convert free points behind its reading position; the const one leaves the buffer alone.
 */
#include "logger/points_to_project.h"

#include <algorithm>

#include "base/wide_string.h"
#include "logger/log_point.h"
#include "store/projects/log_poi.h"
#include "store/values/time_value.h"

namespace {

constexpr float kStationaryKmh = 1.01f;

// A missing or empty track name is replaced by the UTC time of the point, such as
// Track2024/03/05_07:09, or by plain Track when the time is 0. Seconds are left out, so tracks
// begun in the same minute share a name.
std::u16string TrackName(const LogPoint_S& p) {
    if (p.trackName && p.trackName[0]) return p.trackName.get();
    if (p.time == 0) return u"Track";
    wivTime t;
    t.TimeToFileTime(p.time, 0);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    t.GetUtcFields(&year, &month, &day, &hour, &minute, &second, 0);
    quvoWStr_C name;
    name.Format(u"Track%d/%02d/%02d_%02d:%02d", year, month, day, hour, minute);
    return name.GetBuffer();
}

bool Stationary(const LogPointBuf_C& points, int32_t i) {
    return points.GetAt(i).speed < kStationaryKmh;
}

// Only a null name is replaced by one made from the position; an empty name is kept.
std::u16string PoiName(const LogPoint_S& p) {
    if (p.name) return p.name.get();
    return LogPoiName(p.lat, p.lon, p.elevation);
}

// The point as a point of interest of the name.
LogPoiValues PoiOf(const LogPoint_S& p, const std::u16string& name, const wivGeoPos& pos,
                   wivWayPoint_C* wp, const int64_t* seconds) {
    LogPoiValues poi;
    poi.name = name.c_str();
    poi.description = p.desc.get();
    poi.placemarkType = p.extType.get();
    poi.wp = wp;
    poi.pos = pos;
    poi.seconds = seconds;
    return poi;
}

// The conversion; with consumed (the buffer itself), the points it is done with are freed.
LoggerResult Convert(const LogPointsOptions& options, const LogPointBuf_C& points,
                     LogPointBuf_C* consumed, wivObjList& lines, wivObjList& pois) {
    const int32_t n = points.GetCount();
    LogTrackImport import(options.target, options.callback, options.userData);
    std::vector<int32_t> starts;
    int32_t reported = 0;
    int32_t taken = 0;
    LoggerResult result = kLogImportDone;
    for (int32_t i = 0; i < n; ++i) {
        // The point before this one is looked at still (a stationary run).
        if (consumed) consumed->FreeBefore(i - 1);
        const LogPoint_S& p = points.GetAt(i);
        wivGeoPos pos;
        wivGeoPos_Set(pos, p.lon, p.lat, p.elevation);
        // Waypoints are handled before the time window and position checks, so neither applies to
        // them.
        if (p.kind == LogPoint_S::kWayPoint) {
            ++taken;
            const std::u16string name = PoiName(p);
            if (wivPOI_C* poi =
                    import.AddPoi(PoiOf(p, name, pos, nullptr, p.time > 0 ? &p.time : nullptr)))
                pois.AddTail(poi);
            continue;
        }
        // With keepUntimed a point of time 0 skips the time window, but it still needs a valid
        // position.
        const bool untimed = p.time == 0 && options.keepUntimed;
        if ((!untimed && !p.IsInTimeWindow(points.GetWindowStart(), 0)) || !p.HasValidPosition())
            continue;
        ++taken;
        // Widened to 64 bits so that the product cannot overflow. Of 200 points, index 99 gives 50
        // and index 199 gives 100, capped to 99 because 100 is kept for the last report.
        const int32_t at = std::min<int32_t>(int32_t((int64_t(i) + 1) * 100 / n), 99);
        if (!import.HasLine() || p.activity != 0) {
            if (!import.BeginLine(TrackName(p).c_str(), p.time)) {
                result = kLogImportTrackFailed;
                break;
            }
            // Noted only once BeginLine has succeeded, so the indexes match the lines begun, in
            // order.
            starts.push_back(i);
            if (!import.Report(at)) {
                result = kLogImportCancelled;
                break;
            }
        }
        if (at > reported) {
            if (!import.Report(at)) {
                result = kLogImportCancelled;
                break;
            }
            reported = at;
        }
        // The neighbours are those in the buffer, whatever their kind. Speeds 0.5, 0.4, 0.9 drop
        // the middle point; 0.5, 0.4, 1.01 keep it. Looking back here is why the freeing above
        // stops short of i - 1.
        if (options.dropStationary && i > 0 && i < n - 1 && Stationary(points, i - 1) &&
            Stationary(points, i) && Stationary(points, i + 1)) {
            continue;
        }
        TrackPointValues values = LoggedValues(p);
        values.baroAltitude = p.baroAltitude;
        values.sensorSpeed = p.sensorSpeed;
        values.pause = p.pause != 0;
        wivWayPoint_C* wp = import.AddPoint(pos, values);
        // This point of interest hangs on the waypoint just made, so it is skipped when there is
        // none, and it is not appended to pois.
        if (wp && p.kind == LogPoint_S::kNamedTrackPoint)
            import.AddPoi(PoiOf(p, PoiName(p), pos, wp, p.time > 0 ? &p.time : nullptr));
    }
    import.Report(100);
    // Here points and consumed are the same buffer, so no point may be read after this.
    if (consumed) consumed->Clear();

    if (result != kLogImportDone) {
        import.Abandon();
        return result;
    }
    import.Finish(lines);
    // Reached only on success: a failed or cancelled conversion adds nothing to the caller's list.
    if (options.lineStarts)
        options.lineStarts->insert(options.lineStarts->end(), starts.begin(), starts.end());
    return taken == 0 ? kLogImportNothing : kLogImportDone;
}

}  // namespace

LoggerResult LoggerPointsToProject(const LogPointsOptions& options, const LogPointBuf_C& points,
                                   wivObjList& lines, wivObjList& pois) {
    return Convert(options, points, nullptr, lines, pois);
}

LoggerResult LoggerPointsToProject(const LogPointsOptions& options, LogPointBuf_C&& points,
                                   wivObjList& lines, wivObjList& pois) {
    // The buffer is passed twice, once to read and once to free; it comes back empty.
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
