/*
 * Filters a stream of track points and passes on those that fit in time and place. Each point goes
 * from Next through InTime, which settles steps back in time, and InPlace, which settles jumps in
 * position, to Out, which feeds m_speeds and through it the m_done callback. InTime and InPlace
 * may hold points until later ones show whether they belong, so output can lag behind input.
 * EndSegment, EndTrack or Reset must be called after the last point to settle what is still held.
 */
#include "logger/track_point_order.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/values/geo_pos.h"

namespace {

// No great circle between two points is longer than the way along a meridian and then along a
// parallel, and a degree of either is at most this long: a bound that needs no trigonometry.
constexpr double kMostKmPerDegree = 111.32;

}  // namespace

LogTrackPointOrder::LogTrackPointOrder(Done done) : m_done(std::move(done)) {}

// Held points are flushed first; clearing m_lastTime then lets the next track start at any time.
// EndTrack alone keeps m_lastTime.
void LogTrackPointOrder::Reset(int64_t reference) {
    EndTrack();
    m_reference = reference;
    m_lastTime = 0;
}

// A time is refused when it lies over kYearSeconds before the last one, or that far past both the
// reference and the last time. Zero means unknown: an unknown one has no say, and with both
// unknown nothing is refused.
bool LogTrackPointOrder::IsNoTime(int64_t time) const {
    if (m_lastTime != 0 && time < m_lastTime - kYearSeconds) return true;
    if (m_reference == 0 && m_lastTime == 0) return false;
    return (m_reference == 0 || time > m_reference + kYearSeconds) &&
           (m_lastTime == 0 || time > m_lastTime + kYearSeconds);
}

void LogTrackPointOrder::Next(LogPoint_S&& point, bool ownSpeed, bool segmentStart) {
    InTime(point, ownSpeed, segmentStart || point.pause != 0);
}

void LogTrackPointOrder::EndSegment() {
    DropStepBack();
    // Cleared after DropStepBack, which sets these marks again for the points it leaves out.
    m_carrySegment = m_carryPause = false;
    // The suspect must reach m_speeds before End closes the segment there.
    if (m_holdingSuspect) KeepSuspect();
    m_speeds.End([this](LogPoint_S&& done) { m_done(std::move(done)); });
    m_hasLast = false;
}

void LogTrackPointOrder::EndTrack() {
    EndSegment();
    // Set after EndSegment, as a suspect flushed there passes through Out and would use the flag
    // up.
    m_firstOfTrack = true;
}

// --- Time order ------------------------------------------------------------------------------

void LogTrackPointOrder::Carry(LogPoint_S& p, bool& segmentStart) {
    if (m_carrySegment) segmentStart = true;
    if (m_carryPause) p.pause = 1;
    m_carrySegment = m_carryPause = false;
}

// A point left out hands its segment start and pause on to the next point through Carry, so the
// break in the track survives.
void LogTrackPointOrder::LeaveOut(const LogPoint_S& p, bool segmentStart) {
    m_carrySegment = m_carrySegment || segmentStart;
    m_carryPause = m_carryPause || p.pause != 0;
}

void LogTrackPointOrder::Hold(std::vector<Entry>& held, LogPoint_S& p, bool ownSpeed,
                              bool segmentStart) {
    held.emplace_back();
    held.back().point = std::move(p);
    held.back().ownSpeed = ownSpeed;
    held.back().segmentStart = segmentStart;
}

// With a last time of 100, the times 50, 51, 101 hold the first two and drop them at 101. If later
// times keep rising below 100 until kClockSetBackPoints timed points are held, the clock counts as
// set back and the run is kept.
void LogTrackPointOrder::InTime(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    Carry(p, segmentStart);
    const int64_t t = p.time;
    if (m_stepBack.empty()) {
        if (t != 0 && m_lastTime != 0 && t < m_lastTime) {
            m_stepBackLast = t;
            m_stepBackTimed = 1;
            Hold(m_stepBack, p, ownSpeed, segmentStart);
            return;
        }
        if (t != 0) m_lastTime = t;
        InPlace(p, ownSpeed, segmentStart);
        return;
    }
    if (t == 0) {
        Hold(m_stepBack, p, ownSpeed, segmentStart);
    } else if (t >= m_lastTime) {
        // Back at the time it stepped back from: what came between was out of order.
        DropStepBack();
        // Needed a second time: DropStepBack has just set marks from the dropped points.
        Carry(p, segmentStart);
        m_lastTime = t;
        InPlace(p, ownSpeed, segmentStart);
    } else if (t < m_stepBackLast) {
        ++m_counts.backInTime;
        LeaveOut(p, segmentStart);
    } else {
        m_stepBackLast = t;
        ++m_stepBackTimed;
        Hold(m_stepBack, p, ownSpeed, segmentStart);
        if (m_stepBackTimed >= kClockSetBackPoints) KeepStepBack();
    }
}

// The run's first point opens a new segment, so InPlace measures no jump across the clock change.
void LogTrackPointOrder::KeepStepBack() {
    ++m_counts.clockSetBack;
    m_lastTime = m_stepBackLast;
    m_stepBack.front().segmentStart = true;
    m_stepBack.front().point.pause = 1;
    for (Entry& e : m_stepBack) InPlace(e.point, e.ownSpeed, e.segmentStart);
    m_stepBack.clear();
    m_stepBackTimed = 0;
}

void LogTrackPointOrder::DropStepBack() {
    for (const Entry& e : m_stepBack) {
        // Points without a time are left out with the run but not counted.
        if (e.point.time != 0) ++m_counts.backInTime;
        LeaveOut(e.point, e.segmentStart);
    }
    m_stepBack.clear();
    m_stepBackTimed = 0;
}

// --- Jumps -----------------------------------------------------------------------------------

bool LogTrackPointOrder::IsJump(double lat, double lon, int64_t time, const LogPoint_S& to) {
    if (time == 0 || to.time == 0 || !to.HasPosition()) return false;
    // At least one second, so that equal times still allow some distance.
    const double seconds = static_cast<double>(std::max<int64_t>(to.time - time, 1));
    const double mostKm = kFastestKmh * seconds / 3600.0;
    double dLon = std::fabs(to.lon - lon);
    // Across the date line, 179.5 to -179.5 gives 359, which becomes 1 degree.
    if (dLon > 180) dLon = 360 - dLon;
    if (kMostKmPerDegree * (std::fabs(to.lat - lat) + dLon) <= mostKm) return false;
    return GeoDistanceKm(lon, lat, to.lon, to.lat) > mostKm;
}

void LogTrackPointOrder::InPlace(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    if (segmentStart) {
        if (m_holdingSuspect) KeepSuspect();
        Out(p, ownSpeed, segmentStart);
        return;
    }
    // A point without a position tells nothing of a jump: a point held after one goes out
    // before it, as the device recorded it.
    if (m_holdingSuspect && !p.HasPosition()) KeepSuspect();
    if (m_holdingSuspect) {
        const LogPoint_S& b = m_suspect.point;
        // m_last still describes the point before the suspect. Only a point within reach of that
        // one and out of reach of the suspect condemns it; otherwise the suspect goes out and
        // becomes the point to measure from.
        if (!IsJump(m_lastLat, m_lastLon, m_lastOutTime, p) && IsJump(b.lat, b.lon, b.time, p)) {
            // Far off the points on both sides of it, which lie near each other: a wrong fix.
            ++m_counts.jumpsLeftOut;
            // No marks to hand on: a point with a pause or segment start goes straight out and
            // never becomes a suspect.
            m_holdingSuspect = false;
            m_suspect = Entry();
        } else {
            KeepSuspect();
        }
    }
    if (m_hasLast && IsJump(m_lastLat, m_lastLon, m_lastOutTime, p)) {
        m_suspect.point = std::move(p);
        m_suspect.ownSpeed = ownSpeed;
        m_suspect.segmentStart = false;
        m_holdingSuspect = true;
        return;
    }
    Out(p, ownSpeed, false);
}

void LogTrackPointOrder::KeepSuspect() {
    ++m_counts.jumpsKept;
    m_holdingSuspect = false;
    Out(m_suspect.point, m_suspect.ownSpeed, false);
    m_suspect = Entry();
}

// --- Speeds and segments ---------------------------------------------------------------------

void LogTrackPointOrder::Out(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    const auto done = [this](LogPoint_S&& out) { m_done(std::move(out)); };
    // A track's first point needs no End, since EndTrack has already closed the speeds, and a
    // pause before it has no meaning.
    if (m_firstOfTrack) {
        p.pause = 0;
        m_firstOfTrack = false;
    } else if (segmentStart) {
        m_speeds.End(done);
    }
    // Jumps are measured from the last point with a position, across those without one.
    if (p.HasPosition()) {
        m_lastLat = p.lat;
        m_lastLon = p.lon;
        m_lastOutTime = p.time;
        m_hasLast = true;
    }
    m_speeds.Next(std::move(p), ownSpeed, done);
}
