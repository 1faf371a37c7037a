/*
 * Maps between times and slider positions on a track and finds the logged point at a position.
 * SetTrack reads the track's start and end and the time span of each leaf; the other methods only
 * read that state, so it has to be called again when the track's points change. A position becomes
 * a time through GetElapsed, the time picks a leaf, and a walk along that leaf picks the point.
 */
#include "panels/track_timeline.h"

#include <algorithm>

#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/waypoint.h"

namespace {

int64_t FileTime(uint32_t high, uint32_t low) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 with low 0 gives 4294967296.
    return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

// The leaf's waypoints in chain order, ending with its last one.
template <class Visit>
void ForEachWayPoint(const wivSegment* leaf, Visit visit) {
    // Bounds the walk even if the chain never meets m_lastWP.
    int32_t limit = leaf->m_wpCount + 1;
    for (wivWayPoint_C* wp = leaf->m_firstWP; wp && limit-- > 0;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        if (!visit(wp) || wp == leaf->m_lastWP) break;
    }
}

}  // namespace

bool WayPointTime(const wivWayPoint_C* wp, int64_t* time) {
    uint32_t high = 0;
    uint32_t low = 0;
    if (!wp || !wivWayPoint_GetLogData(wp, &high, &low, nullptr)) return false;
    *time = FileTime(high, low);
    return true;
}

void TrackTimeline::SetTrack(wivLine_C* line) {
    m_line = line;
    m_hasSpan = false;
    m_start = m_end = 0;
    m_leaves.clear();
    m_ordered = true;
    if (!line) return;
    uint32_t high = 0;
    uint32_t low = 0;
    if (!wivLine_GetStartTime(line, &high, &low)) return;
    // Kept aside because the next call reuses high and low.
    const int64_t start = FileTime(high, low);
    if (!wivLine_GetLastLogData(line, &high, &low)) return;
    m_start = start;
    m_end = FileTime(high, low);
    m_hasSpan = true;
    for (const wivSegment* leaf = wivLine_GetFirstSegment(line); leaf; leaf = leaf->m_next) {
        Leaf span{leaf, 0, 0};
        bool timed = false;
        ForEachWayPoint(leaf, [&](const wivWayPoint_C* wp) {
            int64_t t = 0;
            if (!WayPointTime(wp, &t)) return true;
            if (!timed) span.first = t;
            span.last = t;
            timed = true;
            return true;
        });
        // A leaf without any logged time cannot span a moment, so it is left out.
        if (!timed) continue;
        // The binary search needs last times that do not fall; one leaf out of order switches the
        // whole track to the linear scan.
        if (!m_leaves.empty() &&
            (span.first < m_leaves.back().first || span.last < m_leaves.back().last))
            m_ordered = false;
        m_leaves.push_back(span);
    }
}

int TrackTimeline::TimeToPosition(int64_t time) const {
    const int64_t duration = GetDuration();
    if (!HasSpan() || time < m_start || duration == 0) return 0;
    // Times decades apart would overflow 64 bits once multiplied.
    const __int128 share = static_cast<__int128>(time - m_start) * kRange / duration;
    return static_cast<int>(std::clamp<__int128>(share, INT32_MIN, INT32_MAX));
}

int64_t TrackTimeline::GetElapsed(int position) const {
    if (!HasSpan()) return 0;
    // Dividing first keeps the product within the span for positions up to kRange. A span of 10999
    // gives 10 per step, so position 1000 yields 10000.
    return GetDuration() / kRange * position;
}

int TrackTimeline::PositionWithin(int64_t time) const {
    if (!HasSpan() || GetDuration() <= 0 || time < m_start || time > m_end) return -1;
    // The time is at most m_end here, so the result cannot exceed kRange and needs no clamp.
    return static_cast<int>(static_cast<__int128>(time - m_start) * kRange / GetDuration());
}

wivWayPoint_C* TrackTimeline::FindPointAtPosition(int position) const {
    if (!HasSpan()) return nullptr;
    const int64_t t = m_start + GetElapsed(position);
    const Leaf* found = nullptr;
    if (m_ordered) {
        // The first leaf that ends at or after t is the first that can span it.
        auto it = std::lower_bound(m_leaves.begin(), m_leaves.end(), t,
                                   [](const Leaf& leaf, int64_t time) { return leaf.last < time; });
        // A time in the gap between two leaves finds the later one, whose first time is after t,
        // so no point is returned.
        if (it != m_leaves.end() && it->first <= t) found = &*it;
    } else {
        for (const Leaf& leaf : m_leaves) {
            if (leaf.first <= t && leaf.last >= t) {
                found = &leaf;
                break;
            }
        }
    }
    if (!found) return nullptr;
    wivWayPoint_C* result = nullptr;
    ForEachWayPoint(found->segment, [&](wivWayPoint_C* wp) {
        int64_t time = 0;
        if (!WayPointTime(wp, &time)) return true;
        // With times 10, 20 and 30 and t at 15, 10 is stored and the walk goes on, then 20
        // replaces it and ends the walk.
        result = wp;
        return time < t;
    });
    return result;
}
