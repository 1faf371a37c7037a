#include "store/exchange/track_text_exports.h"

#include "store/exchange/csv_writer.h"
#include "store/exchange/export_walk.h"
#include "store/exchange/nmea_writer.h"
#include "store/exchange/track_point_writer.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"

namespace {

struct Logged {
    uint32_t high = 0;
    uint32_t low = 0;
    double speed = 0;
};

// Calls visit(waypoint, log) for each waypoint of the line with a logger record.
template <class Visit>
void WalkLogged(const wivLine_C* line, Visit&& visit) {
    wivExport_WalkLine(line, false, [&](const wivWayPoint_C* wp) {
        Logged log;
        if (wivWayPoint_GetLogData(wp, &log.high, &log.low, &log.speed)) visit(wp, log);
    });
}

}  // namespace

bool ExportTracksNmea(wivProjectDB* /*db*/, const char16_t* path, const wivObjList& lines) {
    if (lines.GetCount() == 0) return false;
    wivNmeaWriter_C writer;
    for (const wivLine_C* line : wivExport_SortLines(lines)) {
        const wivWayPoint_C* previous = nullptr;
        wivExport_WalkLine(line, false, [&](const wivWayPoint_C* wp) {
            Logged log;
            if (wivWayPoint_GetLogData(wp, &log.high, &log.low, &log.speed)) {
                const double course = previous
                                          ? GeoBearing(previous->fLongitude, previous->fLatitude,
                                                       wp->fLongitude, wp->fLatitude)
                                          : 0.0;
                writer.WritePoint(wp->fLatitude, wp->fLongitude, wp->fAltitude, log.speed, course,
                                  log.high, log.low);
            }
            previous = wp;
        });
    }
    return writer.Finish(path);
}

bool ExportTrackPointFile(wivProjectDB* /*db*/, const char16_t* path, const wivObjList& lines) {
    if (lines.GetCount() == 0) return false;
    wivTrackPointWriter_C writer;
    writer.WriteHeader(0);
    for (const wivLine_C* line : wivExport_SortLines(lines)) {
        WalkLogged(line, [&](const wivWayPoint_C* wp, const Logged& log) {
            writer.WritePoint(wp->fLatitude, wp->fLongitude, wp->fAltitude, log.high, log.low);
        });
    }
    return writer.Finish(path);
}

bool ExportTracksCsv(wivProjectDB* /*db*/, const char16_t* path, wivObjList& lines,
                     int localOffsetMinutes) {
    if (lines.GetCount() == 0) return false;
    const std::vector<wivLine_C*> sorted = wivExport_SortLines(lines);
    wivExport_Refill(lines, sorted);
    wivCsvWriter_C writer(localOffsetMinutes);
    writer.Begin();
    int trackNumber = 0;
    for (const wivLine_C* line : sorted) {
        ++trackNumber;
        WalkLogged(line, [&](const wivWayPoint_C* wp, const Logged& log) {
            writer.WriteRow(trackNumber, wp->fLatitude, wp->fLongitude, wp->fAltitude, log.high,
                            log.low, log.speed);
        });
    }
    return writer.Finish(path);
}
