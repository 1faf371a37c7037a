/*
 * Cuts a stretch out of a track by time and measures what lies in it, sharing out the steps that
 * cross its edges. ComputeLapFigures walks the logged steps for paused and moving time, reads
 * distance and ascent at both edges through ValueAt, and takes the sensor averages from
 * ComputeSensorFigures. For a pool swim AddPoolFigures then overwrites the distance and, where the
 * records fit, the averages. It needs the lengths sorted by their middles, as SportPoolLengthsOf
 * leaves them.
 */
#include "sport/figures/activity_laps.h"

#include <algorithm>

#include "store/values/track_figures.h"

namespace {

// A value of the profile at a time, taken on the line between the logged points around it (the
// first's before them, the last's after).
template <class Value>
double ValueAt(const std::vector<TrackSample>& points, const TrackProfilePoint* profile,
               uint64_t time, size_t from, Value value) {
    const size_t after = SportSampleAt(points, time, from);
    size_t before = points.size();
    // Searches back past from, to the track's start if need be, as the logged point before the
    // time may come earlier than from.
    for (size_t i = std::min(after, points.size()); i-- > 0;) {
        if (points[i].hasLog) {
            before = i;
            break;
        }
    }
    if (after == points.size()) {
        return before == points.size() ? 0 : value(profile[before]);
    }
    const uint64_t t1 = static_cast<uint64_t>(points[after].time);
    if (before == points.size() || t1 == time) return value(profile[after]);
    const uint64_t t0 = static_cast<uint64_t>(points[before].time);
    // At 11 s between points at 10 s and 14 s the share is 0.25, so 1.00 km and 1.04 km give 1.01
    // km. Points with no time between them take the later value, which avoids dividing by zero.
    const double share =
        t1 > t0 ? static_cast<double>(time - t0) / static_cast<double>(t1 - t0) : 1;
    return value(profile[before]) + share * (value(profile[after]) - value(profile[before]));
}

// A pool swim's lap: its distance of its lengths, and where its records are its lengths', the
// readings of its lengths' records.
void AddPoolFigures(const std::vector<TrackSample>& points, const SportAverageRules& rules,
                    const SportPoolLengths& pool, uint64_t start, uint64_t end,
                    SportLapFigures& f) {
    using Length = SportPoolLengths::Length;
    const std::vector<Length>& lengths = pool.lengths;
    const auto first = std::lower_bound(lengths.begin(), lengths.end(), start,
                                        [](const Length& l, uint64_t t) { return l.Middle() < t; });
    auto after = first;
    int32_t swum = 0;
    // Rests widen the range, and so the count the records are held against below, but add no
    // distance: three lengths swum and one rest in a 25 m pool give 0.075 km.
    for (; after != lengths.end() && after->Middle() < end; ++after) swum += after->swum ? 1 : 0;
    f.distance = swum * pool.poolMetres / 1000;
    if (first == after) return;
    // Its records: from its first length's end to the end of the length after its last.
    const uint64_t recordsFrom = first->end;
    // With lengths ending at 30, 60, 90 and 120 s, a lap of the second and third takes the records
    // from 60 s up to, but not including, 120 s.
    const uint64_t recordsTo = after == lengths.end() ? UINT64_MAX : after->end;
    const size_t a = SportSampleAt(points, recordsFrom, 0);
    const size_t b = SportSampleAt(points, recordsTo, a);
    size_t records = 0;
    for (size_t i = a; i < b; ++i) records += points[i].hasLog ? 1 : 0;
    // With more records than lengths, a record does not stand for a whole length, and the averages
    // the caller took by time stay.
    if (records > static_cast<size_t>(after - first)) return;
    f.sensors = ComputeSensorFigures(points, a, b, rules);
}

}  // namespace

SportLapFigures ComputeLapFigures(const std::vector<TrackSample>& points,
                                  const TrackProfilePoint* profile, uint64_t start, uint64_t end,
                                  const SportAverageRules& rules, size_t from,
                                  const TrackTimer* timer, const SportPoolLengths* pool) {
    SportLapFigures f;
    if (!profile || points.empty() || end < start) return f;
    f.elapsed = static_cast<int64_t>(end - start);
    const size_t first = SportSampleAt(points, start, from);
    const size_t last = SportSampleAt(points, end, first);
    int64_t paused = 0;
    uint64_t previous = 0;  // the last logged time before the point
    // The step into the first point may begin before the stretch, and its start is needed to count
    // the part inside. 0 stands for no logged point before.
    for (size_t k = first; k-- > 0;) {
        if (points[k].hasLog) {
            previous = static_cast<uint64_t>(points[k].time);
            break;
        }
    }
    // Runs on to the first logged point at or after end, as the step into it still covers the last
    // part of the stretch.
    for (size_t i = first; i < points.size(); ++i) {
        const TrackSample& p = points[i];
        if (!p.hasLog) continue;
        const uint64_t time = static_cast<uint64_t>(p.time);
        if (previous != 0) {
            // The part of the step that lies within the stretch, and the part of its pause.
            const uint64_t from = std::max(previous, start), to = std::min(time, end);
            const int64_t within = to > from ? static_cast<int64_t>(to - from) : 0;
            const int64_t dt = TrackTimeSpan(static_cast<int64_t>(previous), p.time);
            const int64_t stood = TrackPausedIn(p, dt);
            const uint64_t stop = previous + static_cast<uint64_t>(p.runBeforePause);
            // The pause is clipped to the stretch as its step is. A step from 100 s to 160 s that
            // ran 10 s and then stood 40 s has its pause from 110 s to 150 s; for a stretch from
            // 120 s on, 40 s lie within, 30 of them paused, which leaves 10 to count as moving.
            const uint64_t a = std::max(from, stop);
            const uint64_t b = std::min(to, stop + static_cast<uint64_t>(stood));
            const int64_t pausedWithin = b > a ? static_cast<int64_t>(b - a) : 0;
            TrackMotion step;
            step.AddStepInto(dt, p);
            paused += pausedWithin;
            if (step.moving > 0) f.moving += within - pausedWithin;
        }
        previous = time;
        if (time >= end) break;
    }
    f.timer = timer ? timer->RanIn(static_cast<int64_t>(start), static_cast<int64_t>(end))
                    : f.elapsed - paused;
    for (size_t i = first; i < last; ++i) {
        if (!points[i].hasLog) continue;
        ++f.points;
        f.maxSpeed = std::max(f.maxSpeed, SportFinite(points[i].speed));
    }
    const auto distance = [](const TrackProfilePoint& p) { return p.distance; };
    const auto ascent = [](const TrackProfilePoint& p) { return p.ascent; };
    f.distance = SportFinite(ValueAt(points, profile, end, first, distance) -
                             ValueAt(points, profile, start, first, distance));
    f.ascent = SportFinite(ValueAt(points, profile, end, first, ascent) -
                           ValueAt(points, profile, start, first, ascent));
    f.sensors = ComputeSensorFigures(points, first, last, rules);
    // Must come after the figures it replaces and before the average speed, which is taken from
    // the final distance.
    if (pool && pool->Any()) AddPoolFigures(points, rules, *pool, start, end, f);
    const double hours = static_cast<double>(f.timer) / kTicksPerHour;
    f.averageSpeed = hours > 0 ? f.distance / hours : 0;
    return f;
}

SportPoolLengths SportPoolLengthsOf(const std::vector<wivLapValues>& stretches) {
    SportPoolLengths pool;
    for (const wivLapValues& s : stretches) {
        if ((s.type == kLapLength || s.type == kLapRest) && s.start != 0)
            pool.lengths.push_back({s.start, std::max(s.start, s.end), s.type == kLapLength});
        // The first session with both values sets the pool, and later ones leave it: 1,000 m in 40
        // lengths give 25 m.
        if (s.type == kLapSession && pool.poolMetres <= 0 && s.distance > 0 && s.lengths > 0)
            pool.poolMetres = s.distance / s.lengths;
    }
    std::stable_sort(pool.lengths.begin(), pool.lengths.end(),
                     [](const SportPoolLengths::Length& a, const SportPoolLengths::Length& b) {
                         return a.Middle() < b.Middle();
                     });
    return pool;
}
