/*
 * Cuts a dump's records into tracks in one pass, then lets a single track be dropped. A track is
 * known by its first and last record index, so the buffer must keep its order between the split
 * and the drop.
 */
#include "logger/dump_tracks.h"

#include <algorithm>

#include "logger/log_record.h"
#include "logger/records_to_project.h"
#include "store/values/geo_pos.h"

namespace {

constexpr size_t kMaxNameLength = 255;

}  // namespace

std::vector<DumpTrackSummary> SplitDumpTracks(const LogRecordBuf_C& records, int32_t modelType,
                                              const std::string& userName, int32_t splitMinutes) {
    std::vector<DumpTrackSummary> tracks;
    const bool onMarks = SplitsOnLogMarks(modelType);
    int32_t lastPlain = 0;  // the nearest earlier fix that is not a waypoint fix
    for (int32_t k = 0; k < records.GetCount(); ++k) {
        const LogRecord_S& r = records.GetAt(k);
        bool begins = k == 0;
        if (k > 0) {
            const LogRecord_S& previous = records.GetAt(k - 1);
            // Time running backwards begins a track on every model, whatever the split setting.
            begins = r.time < previous.time;
            if (onMarks) {
                begins = begins || r.logMark;
            } else if (splitMinutes > 0) {
                // The pause counts from the last plain fix. At 10 minutes, with a plain fix at 0
                // s, a waypoint fix at 400 s and a fix at 700 s, a track begins: 700 is over 600,
                // though the waypoint was only 300 s before.
                begins =
                    begins || r.time - records.GetAt(lastPlain).time > int64_t(splitMinutes) * 60;
            }
        }
        if (begins) {
            DumpTrackSummary track;
            track.name = LogTrackName(userName.c_str(), r.time, u"");
            if (track.name.size() > kMaxNameLength) track.name.resize(kMaxNameLength);
            track.firstRecord = track.lastRecord = k;
            track.start = track.end = r.time;
            tracks.push_back(track);
        } else {
            DumpTrackSummary& track = tracks.back();
            const LogRecord_S& previous = records.GetAt(k - 1);
            track.lastRecord = k;
            track.lengthKm += GeoDistanceKm(previous.lon, previous.lat, r.lon, r.lat);
            track.end = std::max(track.end, r.time);
        }
        if (!r.wayMark) lastPlain = k;
    }
    return tracks;
}

void DropDumpTrack(LogRecordBuf_C& records, const DumpTrackSummary& track) {
    for (int32_t k = track.firstRecord; k <= track.lastRecord; ++k) {
        LogRecord_S& r = records.GetAt(k);
        // Without its mark, the record no longer begins a track when a model that splits on marks
        // is split again.
        r.logMark = 0;
        r.speed = -1.0f;
    }
}
