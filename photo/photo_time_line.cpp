#include "photo/photo_time_line.h"

#include <algorithm>
#include <utility>

#include "store/exchange/export_walk.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

uint64_t PointTime(const wivWayPoint_C* wp) {
    uint32_t high = 0, low = 0;
    if (!wivWayPoint_GetLogData(wp, &high, &low, nullptr)) return 0;
    return static_cast<uint64_t>(high) << 32 | low;
}

}  // namespace

bool PhotoTimeLine::Build(wivProjectDB* db) {
    m_entries.clear();
    wivObjList lines;
    wivProjectDB_ListLines(db, lines, nullptr, true);
    // Start times are read once: the comparison of a sort would read them again and again.
    std::vector<std::pair<uint64_t, wivLine_C*>> tracks;
    for (auto* node = lines.GetHeadPosition(); node;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(node));
        uint32_t high = 0, low = 0;
        const bool timed = wivLine_GetStartTime(line, &high, &low);
        // A track without a start time counts as time 0 and is left out below.
        tracks.emplace_back(timed ? (static_cast<uint64_t>(high) << 32 | low) : 0, line);
        if (!timed) tracks.back().second = nullptr;
    }
    if (tracks.empty()) return true;
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int points = 0;
    for (const auto& track : tracks) {
        if (track.second) points += wivLine_CountWayPoints(track.second);
    }
    if (points < 1) return false;
    m_entries.reserve(static_cast<size_t>(points));
    uint64_t last = 0;
    for (const auto& track : tracks) {
        if (!track.second) continue;
        wivExport_WalkLine(track.second, false, [&](wivWayPoint_C* wp) {
            // A point without a position has no place to give a photo.
            if (!wivWayPoint_HasPosition(wp)) return;
            const uint64_t time = PointTime(wp);
            if (time <= last) return;
            m_entries.push_back({wp, time});
            last = time;
        });
    }
    return true;
}

bool PhotoTimeLine::Cursor::Offer(uint64_t time, const std::function<bool(const Entry&)>& take) {
    if (m_line.empty()) return false;
    while (m_at < m_line.size() && m_line[m_at].time < time) ++m_at;
    if (m_at == m_line.size()) m_at = m_line.size() - 1;
    if (m_at == 0) return take(m_line[0]);
    // The nearer neighbour first (the earlier one on a tie): taking the earlier whenever it is
    // within reach puts an item after a gap in the log at a place far from where it was made.
    const Entry& earlier = m_line[m_at - 1];
    const Entry& later = m_line[m_at];
    const auto distance = [time](const Entry& e) {
        return e.time > time ? e.time - time : time - e.time;
    };
    const bool laterFirst = distance(later) < distance(earlier);
    if (take(laterFirst ? later : earlier)) return true;
    return take(laterFirst ? earlier : later);
}
