#include "logger/points_to_project.h"

#include <algorithm>

#include "base/wide_string.h"
#include "logger/log_point.h"
#include "store/objects/line.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"

namespace {

constexpr float kStationaryKmh = 1.01f;

std::u16string TrackName(const LogPoint_S& p) {
    if (p.trackName && p.trackName[0]) return p.trackName.get();
    wivTime t;
    t.TimeToFileTime(p.time, 0);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    t.GetUtcFields(&year, &month, &day, &hour, &minute, &second, 0);
    quvoWStr_C name;
    name.Format(u"Track%d/%02d/%02d_%02d:%02d", year, month, day, hour, minute);
    return name.GetBuffer();
}

std::u16string PoiName(const LogPoint_S& p) {
    if (p.name) return p.name.get();
    return LogPoiName(p.lat, p.lon, p.elevation);
}

bool Stationary(const LogPointBuf_C& points, int32_t i) {
    return points.GetAt(i).speed < kStationaryKmh;
}

}  // namespace

int32_t LoggerPointsToProject(wivProjectDB* db, const wivType_C* lineType, wivType_C* poiType,
                              const wivFieldDef_C* descriptionField, const wivFieldDef_C* typeField,
                              const LogPointBuf_C& points, wivObjList& lines, wivObjList& pois,
                              LogConvertProgress_Fn callback, void* userData, bool dropStationary,
                              std::vector<int32_t>* lineStarts) {
    const int32_t n = points.GetCount();
    int32_t colour = CountProjectLines(db);
    int32_t reported = 0;
    wivObjList made;
    wivWayPointBatch_C batch(db);
    std::vector<int32_t> starts;
    wivLine_C* line = nullptr;
    int32_t order = 0;
    int32_t taken = 0;
    int32_t result = kLogImportDone;
    for (int32_t i = 0; i < n; ++i) {
        const LogPoint_S& p = points.GetAt(i);
        wivGeoPos pos;
        wivGeoPos_Set(pos, p.lon, p.lat, p.elevation);
        if (p.kind == LogPoint_S::kWayPoint) {
            ++taken;
            if (wivPOI_C* poi = CreatePoiWithValues(
                    db, poiType, descriptionField, typeField, PoiName(p).c_str(), p.desc.get(),
                    p.extType.get(), nullptr, pos, p.time > 0 ? &p.time : nullptr)) {
                pois.AddTail(poi);
            }
            continue;
        }
        if (!p.IsInTimeWindow(points.GetWindowStart(), 0) || !p.HasValidPosition()) continue;
        ++taken;
        const int32_t at = std::min<int32_t>(int32_t((int64_t(i) + 1) * 100 / n), 99);
        if (!line || p.activity != 0) {
            if (line) wivLine_ComputeLevels(line);
            line = CreateTrackLine(db, lineType, TrackName(p).c_str(), p.time, colour);
            if (!line) {
                result = kLogImportTrackFailed;
                break;
            }
            made.AddTail(line);
            starts.push_back(i);
            order = 0;
            if (callback && !callback(at, userData, kProgressCreatingLine, colour)) {
                result = kLogImportCancelled;
                break;
            }
        }
        if (callback && at > reported) {
            if (!callback(at, userData, kProgressCreatingLine, colour)) {
                result = kLogImportCancelled;
                break;
            }
            reported = at;
        }
        if (dropStationary && i > 0 && i < n - 1 && Stationary(points, i - 1) &&
            Stationary(points, i) && Stationary(points, i + 1)) {
            continue;
        }
        TrackPointValues values;
        values.seconds = p.time;
        values.speed = p.speed;
        values.temperature = p.temperature;
        values.airPressure = p.airPressure;
        values.heartRate = p.heartRate;
        values.cadence = p.cadence;
        values.baroAltitude = p.baroAltitude;
        values.sensorSpeed = p.sensorSpeed;
        values.pause = p.pause != 0;
        wivWayPoint_C* wp = CreateTrackPoint(batch, line, pos, values, order++);
        if (wp && p.kind == LogPoint_S::kNamedTrackPoint) {
            CreatePoiWithValues(db, poiType, descriptionField, typeField, PoiName(p).c_str(),
                                p.desc.get(), p.extType.get(), wp, pos, &p.time);
        }
    }
    if (callback) callback(100, userData, kProgressCreatingLine, colour);

    // Every point written before the lines are deleted or handed out.
    batch.Finish();
    if (result != kLogImportDone) {
        DeleteLines(made);
        return result;
    }
    if (line) wivLine_ComputeLevels(line);
    while (wivObject_C* madeLine = made.RemoveHead()) lines.AddTail(madeLine);
    if (lineStarts) lineStarts->insert(lineStarts->end(), starts.begin(), starts.end());
    return taken == 0 ? kLogImportNothing : kLogImportDone;
}

int32_t LoggerPointsToProjectDefault(wivProjectDB* db, const wivType_C* lineType,
                                     const LogPointBuf_C& points, wivObjList& lines,
                                     LogConvertProgress_Fn callback, void* userData,
                                     bool dropStationary, std::vector<int32_t>* lineStarts) {
    wivObjList pois;
    return LoggerPointsToProject(db, lineType, FindOrCreatePlaceMarkTypeIn(db), nullptr, nullptr,
                                 points, lines, pois, callback, userData, dropStationary,
                                 lineStarts);
}
