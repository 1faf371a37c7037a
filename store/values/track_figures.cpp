/*
 * Computes a track's figures in passes over its samples in chain order: top speed, the split into
 * moving, stopped and paused time, and ascent and descent. SetTrackPauses writes the timer's
 * pauses into the samples, so it has to run before TrackFigures adds them up for those pauses to
 * count. The climb goes its own way: heights are picked, averaged within runs of rising time, and
 * fed to a ClimbCounter, whose hysteresis comes from a setting shared by the whole process. Time
 * sums and differences are held at the ends of the 64-bit range instead of wrapping.
 */
#include "store/values/track_figures.h"

#include <algorithm>
#include <atomic>

int64_t TrackTimeSpan(int64_t from, int64_t to) {
    int64_t span = 0;
    // The difference overflows only when the two times have opposite signs, so comparing them
    // tells which end of the range was passed.
    if (__builtin_sub_overflow(to, from, &span)) return to > from ? INT64_MAX : INT64_MIN;
    return span;
}

namespace {

void AddTo(int64_t& sum, int64_t dt) {
    // Capping at the top suits steps of 0 or more; AddStep drops negative ones before they get
    // here.
    if (__builtin_add_overflow(sum, dt, &sum)) sum = INT64_MAX;
}

}  // namespace

void TrackMotion::AddStep(int64_t dt, double speed) {
    if (dt < 0) return;
    // Both limits are exact: at 1.5 km/h a step of 120 s still moves and a longer one is stopped,
    // while a speed of exactly 1.0 stands. NaN fails the plausibility test and so counts as
    // stopped.
    const bool stops =
        dt > kTrackStopGap || !IsPlausibleTrackSpeed(speed) || speed <= kTrackMovingSpeed;
    AddTo(stops ? stopped : moving, dt);
}

void TrackMotion::AddStepInto(int64_t dt, const TrackSample& point) {
    // The pause comes off before the stop gap is tested: if 200 s of a 300 s step were paused, the
    // remaining 100 s is within the gap and can still count as moving.
    const int64_t stood = TrackPausedIn(point, dt);
    AddTo(paused, stood);
    AddStep(dt - stood, point.speed);
}

void TrackFigures::Add(const TrackSample& point) {
    // Tested ahead of the log check, so a point without a logger record can still make the track
    // barometric.
    if (IsTrackBaroHeight(point.baroAltitude)) barometric = true;
    if (!point.hasLog) return;
    if (IsPlausibleTrackSpeed(point.speed) && point.speed > maxSpeed) maxSpeed = point.speed;
    if (m_anyLogged) motion.AddStepInto(TrackTimeSpan(m_lastLoggedTime, point.time), point);
    m_anyLogged = true;
    // Taken even when time went back: logged at 10, 8 and 12 s, the step of -2 s is dropped and
    // the next counts 4 s.
    m_lastLoggedTime = point.time;
}

namespace {

// Two separate atomics, each loaded and stored by itself, starting from the defaults of
// ClimbHysteresis.
std::atomic<double> g_gpsHysteresis{ClimbHysteresis{}.gps};
std::atomic<double> g_baroHysteresis{ClimbHysteresis{}.barometric};

}  // namespace

ClimbHysteresis GetClimbHysteresis() {
    return {g_gpsHysteresis.load(), g_baroHysteresis.load()};
}

void SetClimbHysteresis(const ClimbHysteresis& hysteresis) {
    g_gpsHysteresis = hysteresis.gps;
    g_baroHysteresis = hysteresis.barometric;
}

double ClimbHysteresisOf(bool barometric) {
    return barometric ? g_baroHysteresis.load() : g_gpsHysteresis.load();
}

void ClimbCounter::Add(double h) {
    if (std::isnan(h)) return;
    if (!m_started) {
        m_started = true;
        m_low = m_high = h;
        return;
    }
    switch (m_direction) {
        case 0:
            // The first leg starts at the lowest or highest point before it went far enough.
            m_low = std::min(m_low, h);
            m_high = std::max(m_high, h);
            // With a hysteresis of 5, heights 100, 98, 104 start a climb here: 104 is 6 above the
            // low of 98, which becomes the base, so the ascent is 6 at once.
            if (h - m_low > m_hysteresis) {
                m_direction = 1;
                m_base = m_low;
                m_extreme = h;
            } else if (m_high - h > m_hysteresis) {
                m_direction = -1;
                m_base = m_high;
                m_extreme = h;
            }
            break;
        case 1:
            if (h > m_extreme) {
                m_extreme = h;
            } else if (m_extreme - h > m_hysteresis) {
                // The leg is booked only at its turn. With a hysteresis of 5, base 98 and extreme
                // 110, a height of 105 changes nothing, but 104 adds 12 to the ascent and starts a
                // descent from 110 that already measures 6.
                m_ascent += m_extreme - m_base;
                m_base = m_extreme;
                m_extreme = h;
                m_direction = -1;
            }
            break;
        default:
            if (h < m_extreme) {
                m_extreme = h;
            } else if (h - m_extreme > m_hysteresis) {
                m_descent += m_base - m_extreme;
                m_base = m_extreme;
                m_extreme = h;
                m_direction = 1;
            }
            break;
    }
}

namespace {

// Averages the heights of a run of logged points in time order (NaN: none) over the smoothing
// span, from prefix sums of the heights with their times, in one pass of two edges: both edges
// of a point's window only move forward, as its later half and the narrowing at the ends do.
void SmoothClimbHeights(const TrackSample* points, double* heights, size_t count) {
    std::vector<int64_t> times;
    std::vector<double> sums{0};
    for (size_t i = 0; i < count; ++i) {
        if (std::isnan(heights[i])) continue;
        times.push_back(points[i].time);
        sums.push_back(sums.back() + heights[i]);
    }
    // One or two heights are all ends, and ends keep their heights.
    if (times.size() < 3) return;
    const int64_t first = times.front(), last = times.back();
    size_t lo = 0, hi = 0, k = 0;
    for (size_t i = 0; i < count; ++i) {
        if (std::isnan(heights[i])) continue;
        const int64_t t = times[k++];
        // With a half span of 8 s, a point 3 s after the first averages over 3 s either way, and
        // the first point over 0 s. The window thus stays symmetric in time and holds at least the
        // point itself.
        const int64_t half = std::min({kClimbSmoothingSpan / 2, t - first, last - t});
        while (times[lo] < t - half) ++lo;
        while (hi + 1 < times.size() && times[hi + 1] <= t + half) ++hi;
        // To the micrometre: a turn of exactly the hysteresis counts alike however the sum
        // was taken.
        const double mean = (sums[hi + 1] - sums[lo]) / static_cast<double>(hi + 1 - lo);
        heights[i] = std::floor(mean * 1e6 + 0.5) / 1e6;
    }
}

}  // namespace

void ComputeClimbHeights(const TrackSample* points, size_t count, bool barometric,
                         std::vector<double>& heights) {
    heights.assign(count, std::nan(""));
    for (size_t i = 0; points && i < count; ++i) {
        double metres = 0;
        if (TrackHeightOf(points[i], barometric, &metres)) heights[i] = metres;
    }
    for (size_t start = 0; start < count;) {
        size_t end = start + 1;
        // A run breaks where a record is missing or time goes back, since the moving window edges
        // need times that don't fall: times 10, 12, 11, 13 give the runs 10, 12 and 11, 13.
        while (points[start].hasLog && end < count && points[end].hasLog &&
               points[end].time >= points[end - 1].time)
            ++end;
        if (points[start].hasLog)
            SmoothClimbHeights(points + start, heights.data() + start, end - start);
        start = end;
    }
}

TrackClimb ComputeTrackClimb(const TrackSample* points, size_t count, bool barometric) {
    std::vector<double> heights;
    ComputeClimbHeights(points, count, barometric, heights);
    ClimbCounter counter(ClimbHysteresisOf(barometric));
    for (double height : heights) counter.Add(height);
    return {counter.Ascent(), counter.Descent()};
}

TrackFigures ComputeTrackFigures(const TrackSample* points, size_t count) {
    TrackFigures figures;
    for (size_t i = 0; points && i < count; ++i) figures.Add(points[i]);
    return figures;
}

void SetTrackPauses(TrackSample* points, size_t count, std::vector<TrackPause> pauses) {
    // Merged into pauses that neither overlap nor touch, by their stops.
    pauses.erase(std::remove_if(pauses.begin(), pauses.end(),
                                [](const TrackPause& p) { return p.start <= p.stop; }),
                 pauses.end());
    // The merge below needs a first pause to merge into.
    if (pauses.empty() || !points) return;
    std::sort(pauses.begin(), pauses.end(),
              [](const TrackPause& a, const TrackPause& b) { return a.stop < b.stop; });
    size_t merged = 0;
    for (size_t i = 1; i < pauses.size(); ++i) {
        // Sorted by stop, a pause can only meet the last merged one: 10-20, 15-30, 30-40 and 50-60
        // become 10-40 and 50-60.
        if (pauses[i].stop <= pauses[merged].start)
            pauses[merged].start = std::max(pauses[merged].start, pauses[i].start);
        else
            pauses[++merged] = pauses[i];
    }
    // The starts now ascend along with the stops, which the binary search by start relies on.
    pauses.resize(merged + 1);
    bool anyLogged = false;
    int64_t before = 0;
    for (size_t i = 0; i < count; ++i) {
        TrackSample& point = points[i];
        if (!point.hasLog) continue;
        const int64_t from = before, to = point.time;
        // The first logged point has no step before it, and a step of no time or back in time can
        // hold no pause.
        const bool stepped = anyLogged && to > from;
        anyLogged = true;
        before = point.time;
        if (!stepped) continue;
        // The first pause that ends after the step begins, and those after it up to its end.
        auto it = std::upper_bound(pauses.begin(), pauses.end(), from,
                                   [](int64_t t, const TrackPause& p) { return t < p.start; });
        int64_t stood = 0;
        for (; it != pauses.end() && it->stop < to; ++it) {
            const int64_t a = std::max(it->stop, from), b = std::min(it->start, to);
            // Each pause reached here takes more than 0 of the step, so a sum of 0 means this is
            // the first. For a step from 100 to 200 and pauses 90-120 and 150-160, the run before
            // is 0 and the time stood is 20 + 10 = 30.
            if (stood == 0) point.runBeforePause = a - from;
            stood += b - a;
        }
        if (stood == 0) continue;
        point.paused = stood;
        point.endsPause = true;
    }
}
