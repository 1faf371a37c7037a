#include "logger/files/track_point_order.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/units.h"
#include "store/values/geo_pos.h"

namespace {

// No great circle between two points is longer than the way along a meridian and then along a
// parallel, and a degree of either is at most this long: a bound that needs no trigonometry.
using units::kMostKmPerDegree;

}  // namespace

LogTrackPointOrder::LogTrackPointOrder(Done done) : m_done(std::move(done)) {}

void LogTrackPointOrder::Reset(int64_t reference) {
    EndTrack();
    m_reference = reference;
    m_expected = 0;
    m_lastTime = 0;
    m_awaitingFirst = true;
}

bool LogTrackPointOrder::IsNoTime(int64_t time) const {
    if (m_lastTime != 0 && time < m_lastTime - kYearSeconds) return true;
    if (m_reference == 0 && m_lastTime == 0) return false;
    const bool offReference =
        m_reference == 0 || time > m_reference + kYearSeconds || time < m_reference - kYearSeconds;
    return offReference && (m_lastTime == 0 || time > m_lastTime + kYearSeconds);
}

void LogTrackPointOrder::Next(LogPoint_S&& point, bool ownSpeed, bool segmentStart) {
    InTime(point, ownSpeed, segmentStart || point.pause != 0);
}

void LogTrackPointOrder::EndSegment() {
    if (m_holdingFirst) {
        // More than one point of another year outweigh the lone first one.
        if (m_stepBackTimed > 1) {
            LeaveFirst();
        } else {
            DropHeld(m_counts.noTime);
            KeepFirst();
        }
    }
    DropHeld(m_counts.backInTime);
    m_carrySegment = m_carryPause = false;
    if (m_holdingSuspect) KeepSuspect();
    m_speeds.End([this](LogPoint_S&& done) { m_done(std::move(done)); });
}

void LogTrackPointOrder::EndTrack() {
    EndSegment();
    m_hasLast = false;
    m_firstOfTrack = true;
}

// --- Time order ------------------------------------------------------------------------------

void LogTrackPointOrder::Carry(LogPoint_S& p, bool& segmentStart) {
    if (m_carrySegment) segmentStart = true;
    if (m_carryPause) p.pause = 1;
    m_carrySegment = m_carryPause = false;
}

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

void LogTrackPointOrder::InTime(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    Carry(p, segmentStart);
    const int64_t t = p.time;
    if (m_holdingFirst) {
        AfterFirst(p, ownSpeed, segmentStart);
        return;
    }
    if (t != 0 && m_awaitingFirst) {
        m_awaitingFirst = false;
        m_holdingFirst = true;
        m_first.point = std::move(p);
        m_first.ownSpeed = ownSpeed;
        m_first.segmentStart = segmentStart;
        return;
    }
    if (m_stepBack.empty()) {
        if (t != 0 && m_lastTime != 0 && t < m_lastTime && segmentStart) {
            // Where the file says the timer started again (or a segment begins), a time behind
            // the one it stopped at is the clock's step back, as writers put it that keep the
            // times of a track whose clock stepped back at a pause: the gap is no time.
            ++m_counts.clockSetBack;
            p.pause = 1;
            m_lastTime = t;
            InPlace(p, ownSpeed, segmentStart);
            return;
        }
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
        DropHeld(m_counts.backInTime);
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

// Points more than a year off the first are held as a run while it is; a point near it keeps
// it and leaves that run out, a run of kClockSetBackPoints leaves it out. A point that fits
// neither (back in the run, or a year off both) is left out at once.
void LogTrackPointOrder::AfterFirst(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    const int64_t t = p.time;
    const int64_t first = m_first.point.time;
    const bool nearFirst = t >= first - kYearSeconds && t <= first + kYearSeconds;
    if ((t == 0 && m_stepBack.empty()) || (t != 0 && nearFirst)) {
        DropHeld(m_counts.noTime);
        KeepFirst();
        InTime(p, ownSpeed, segmentStart);
        return;
    }
    if (t == 0) {
        Hold(m_stepBack, p, ownSpeed, segmentStart);
        return;
    }
    if (!m_stepBack.empty() && (t < m_stepBackLast || t > m_stepBackLast + kYearSeconds)) {
        CountLeftOut(t < m_stepBackLast && t >= m_stepBackLast - kYearSeconds ? m_counts.backInTime
                                                                              : m_counts.noTime,
                     p);
        LeaveOut(p, segmentStart);
        return;
    }
    m_stepBackLast = t;
    ++m_stepBackTimed;
    Hold(m_stepBack, p, ownSpeed, segmentStart);
    const auto nearExpected = [this](int64_t time) {
        return time >= m_expected - kYearSeconds && time <= m_expected + kYearSeconds;
    };
    if (m_stepBackTimed >= kClockSetBackPoints ||
        (m_expected != 0 && m_stepBackTimed == 1 && nearExpected(t) && !nearExpected(first)))
        LeaveFirst();
}

void LogTrackPointOrder::KeepFirst() {
    m_holdingFirst = false;
    m_lastTime = m_first.point.time;
    InPlace(m_first.point, m_first.ownSpeed, m_first.segmentStart);
    m_first = Entry();
}

// The run goes on as if it had come first; the first point's marks go to the run's first.
void LogTrackPointOrder::LeaveFirst() {
    m_holdingFirst = false;
    CountLeftOut(m_counts.noTime, m_first.point);
    LeaveOut(m_first.point, m_first.segmentStart);
    m_first = Entry();
    std::vector<Entry> run = std::move(m_stepBack);
    m_stepBack.clear();
    m_stepBackTimed = 0;
    for (Entry& e : run) InTime(e.point, e.ownSpeed, e.segmentStart);
}

void LogTrackPointOrder::KeepStepBack() {
    ++m_counts.clockSetBack;
    m_lastTime = m_stepBackLast;
    m_stepBack.front().segmentStart = true;
    m_stepBack.front().point.pause = 1;
    for (Entry& e : m_stepBack) InPlace(e.point, e.ownSpeed, e.segmentStart);
    m_stepBack.clear();
    m_stepBackTimed = 0;
}

void LogTrackPointOrder::CountLeftOut(int32_t& count, const LogPoint_S& p) {
    ++count;
    if (&count == &m_counts.noTime && m_noTimeLeftOut) m_noTimeLeftOut(p);
}

void LogTrackPointOrder::DropHeld(int32_t& count) {
    for (const Entry& e : m_stepBack) {
        if (e.point.time != 0) CountLeftOut(count, e.point);
        LeaveOut(e.point, e.segmentStart);
    }
    m_stepBack.clear();
    m_stepBackTimed = 0;
}

// --- Jumps -----------------------------------------------------------------------------------

bool LogTrackPointOrder::IsJump(double lat, double lon, int64_t time, const LogPoint_S& to) {
    if (time == 0 || to.time == 0 || to.time < time || !to.HasPosition()) return false;
    const double seconds = static_cast<double>(std::max<int64_t>(to.time - time, 1));
    const double mostKm = kFastestKmh * seconds / 3600.0;
    double dLon = std::fabs(to.lon - lon);
    if (dLon > 180) dLon = 360 - dLon;
    if (kMostKmPerDegree * (std::fabs(to.lat - lat) + dLon) <= mostKm) return false;
    return GeoDistanceKm(lon, lat, to.lon, to.lat) > mostKm;
}

void LogTrackPointOrder::InPlace(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    // A point without a position tells nothing of a jump: a point held after one goes out
    // before it, as the device recorded it.
    if (m_holdingSuspect && !p.HasPosition()) KeepSuspect();
    if (m_holdingSuspect) {
        const LogPoint_S& b = m_suspect.point;
        // A point after a gap tells nothing of the one before the gap.
        if (!segmentStart && !IsJump(m_lastLat, m_lastLon, m_lastOutTime, p) &&
            IsJump(b.lat, b.lon, b.time, p)) {
            // Far off the points on both sides of it, which lie near each other: a wrong fix.
            // The point after it begins the segment or ends the pause it began.
            ++m_counts.jumpsLeftOut;
            segmentStart = m_suspect.segmentStart;
            if (b.pause) p.pause = 1;
            m_holdingSuspect = false;
            m_suspect = Entry();
        } else {
            KeepSuspect();
        }
    }
    if (m_hasLast && IsJump(m_lastLat, m_lastLon, m_lastOutTime, p)) {
        m_suspect.point = std::move(p);
        m_suspect.ownSpeed = ownSpeed;
        m_suspect.segmentStart = segmentStart;
        m_holdingSuspect = true;
        return;
    }
    Out(p, ownSpeed, segmentStart);
}

void LogTrackPointOrder::KeepSuspect() {
    ++m_counts.jumpsKept;
    m_holdingSuspect = false;
    Out(m_suspect.point, m_suspect.ownSpeed, m_suspect.segmentStart);
    m_suspect = Entry();
}

// --- Speeds and segments ---------------------------------------------------------------------

void LogTrackPointOrder::Out(LogPoint_S& p, bool ownSpeed, bool segmentStart) {
    const auto done = [this](LogPoint_S&& out) { m_done(std::move(out)); };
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
