#include "logger/import/dump_tracks.h"

#include <algorithm>

#include "logger/import/records_to_project.h"
#include "logger/points/log_record.h"
#include "store/values/geo_pos.h"

namespace {

constexpr size_t kMaxNameLength = 255;

}  // namespace

std::vector<DumpTrackSummary> SplitDumpTracks(const LogRecordBuf_C& records, int32_t modelType,
                                              const std::string& userName, int32_t splitMinutes) {
    // The conversion's own rule, so that each row is one track of the import; fixes it skips
    // belong to no row, and a waypoint fix before the first track point to none either.
    std::vector<DumpTrackSummary> tracks;
    const LogRecord_S* previous = nullptr;  // the last fix taken
    int64_t lastPoint = 0;                  // the time of the last track point
    for (int32_t k = 0; k < records.GetCount(); ++k) {
        const LogRecord_S& r = records.GetAt(k);
        if (!LogFixIsTaken(r)) continue;
        if (!r.wayMark && LogFixBeginsTrack(tracks.empty(), r.time - lastPoint, r.logMark,
                                            modelType, splitMinutes, 1)) {
            DumpTrackSummary track;
            track.name = LogTrackName(userName.c_str(), r.time, u"");
            if (track.name.size() > kMaxNameLength) track.name.resize(kMaxNameLength);
            track.firstRecord = track.lastRecord = k;
            track.start = track.end = r.time;
            tracks.push_back(track);
        } else if (!tracks.empty()) {
            DumpTrackSummary& track = tracks.back();
            track.lastRecord = k;
            track.lengthKm += GeoDistanceKm(previous->lon, previous->lat, r.lon, r.lat);
            track.end = std::max(track.end, r.time);
        }
        previous = &r;
        if (!r.wayMark) lastPoint = r.time;
    }
    return tracks;
}

void DropDumpTrack(LogRecordBuf_C& records, const DumpTrackSummary& track) {
    for (int32_t k = track.firstRecord; k <= track.lastRecord; ++k) {
        LogRecord_S& r = records.GetAt(k);
        r.logMark = 0;
        r.speed = -1.0f;
    }
}
