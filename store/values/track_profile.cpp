#include "store/values/track_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/wide_string.h"
#include "store/values/track_figures.h"

namespace {

constexpr double kMinKeyDistanceKm = 0.1;
constexpr double kShortTrackKeyDistanceKm = 0.005;
constexpr double kShortTrackKm = 0.3;
constexpr double kKeyAltitudeStep = 3.0;
constexpr double kGradeDistanceKm = 0.1;
constexpr double kMaxGrade = 30.0;

// Where the track has no time for its first points, they take the first time there is, so that
// elapsed times start at 0.
int64_t FirstTime(const TrackSample* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (s[i].hasLog) return s[i].time;
    }
    return 0;
}

bool IsBarometric(const TrackSample* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (IsTrackBaroHeight(s[i].baroAltitude)) return true;
    }
    return false;
}

// The first height of the track, 0 when it has none.
double FirstHeight(const TrackSample* s, size_t n, bool barometric) {
    double height = 0;
    for (size_t i = 0; i < n; ++i) {
        if (TrackHeightOf(s[i], barometric, &height)) return height;
    }
    return 0;
}

// The key points of the altitude smoothing over a track of totalKm: each point in order with
// its altitude, whether it is a key point, and the altitude of the key point it is held at
// (its own for a key point). A point without a height has the last height before it (the
// track's first height before that): it neither climbs nor descends, nor does it turn the
// climb, where taking its missing height for sea level would add the whole height of the track
// to both the ascent and the descent.
template <class Visit>
void WalkKeyPoints(const TrackSample* s, size_t n, bool barometric, double totalKm, Visit visit) {
    const double limit = totalKm < kShortTrackKm ? kShortTrackKeyDistanceKm : kMinKeyDistanceKm;
    size_t anchor = 0;
    double altitude = FirstHeight(s, n, barometric);
    double anchorAltitude = altitude;
    for (size_t i = 0; i < n; ++i) {
        TrackHeightOf(s[i], barometric, &altitude);
        const double rise = altitude - anchorAltitude;
        const bool key = wivGeoPos_DistanceKm(s[anchor].pos, s[i].pos) > limit ||
                         rise > kKeyAltitudeStep || rise < -kKeyAltitudeStep || i == n - 1;
        if (key) {
            anchor = i;
            anchorAltitude = altitude;
        }
        visit(i, altitude, key, anchorAltitude);
    }
}

void MarkKeyPoints(const TrackSample* s, TrackProfilePoint* p, size_t n, bool barometric) {
    WalkKeyPoints(s, n, barometric, p[n - 1].distance,
                  [p](size_t i, double altitude, bool key, double held) {
                      p[i].altitude = altitude;
                      p[i].key = key ? 1 : 0;
                      p[i].heldAltitude = held;
                  });
}

void ComputeGrades(const TrackSample* s, TrackProfilePoint* p, size_t n) {
    size_t k = 0;
    for (size_t i = 1; i < n; ++i) {
        const double rise = p[i].altitude - p[k].altitude;
        const double d = wivGeoPos_DistanceKm(s[k].pos, s[i].pos);
        if ((rise != 0 && d > kGradeDistanceKm) || i == n - 1) {
            double g = rise * 100.0 / (d * 1000.0);
            // No rise over no distance (the last point on top of its anchor) is level ground;
            // 0/0 would otherwise slip through the clamp below as NaN. A step to or from a point
            // without a position has no known distance, and so no grade.
            if (std::isnan(g) || !wivGeoPos_IsValid(s[k].pos) || !wivGeoPos_IsValid(s[i].pos))
                g = 0.0;
            for (size_t j = k + 1; j <= i; ++j) p[j].grade = g;
            k = i;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (p[i].grade > kMaxGrade) p[i].grade = kMaxGrade;
        if (p[i].grade < -kMaxGrade) p[i].grade = -kMaxGrade;
    }
}

// The climb since the start at every point, by the one rule of the climb (track_figures.h).
void ComputeClimb(const TrackSample* s, TrackProfilePoint* p, size_t n, bool barometric) {
    std::vector<double> heights;
    ComputeClimbHeights(s, n, barometric, heights);
    ClimbCounter counter(ClimbHysteresisOf(barometric));
    for (size_t i = 0; i < n; ++i) {
        counter.Add(heights[i]);
        p[i].ascent = counter.Ascent();
        p[i].descent = counter.Descent();
    }
}

// Twice the area of the triangle (a, b, p) over the length of a-b; the distance from a when a
// and b coincide.
double PerpendicularDistance(const GradeProfilePoint& a, const GradeProfilePoint& b,
                             const GradeProfilePoint& p) {
    const double bx = b.distanceM - a.distanceM, by = b.altitude - a.altitude;
    const double px = p.distanceM - a.distanceM, py = p.altitude - a.altitude;
    const double base = std::sqrt(bx * bx + by * by);
    if (base == 0) return std::sqrt(px * px + py * py);
    return std::fabs(bx * py - by * px) / base;
}

}  // namespace

void FormatDuration(int64_t duration, std::u16string* text) {
    if (!text) return;
    const int64_t hours = duration / kTicksPerHour;
    const int64_t rest = duration % kTicksPerHour;
    const int64_t minutes = rest / kTicksPerMinute;
    const int64_t seconds = rest % kTicksPerMinute / kTicksPerSecond;
    quvoWStr_C formatted;
    formatted.Format(u"%dhr %.2dmin %.2dsec", static_cast<int>(hours), static_cast<int>(minutes),
                     static_cast<int>(seconds));
    text->assign(formatted.GetBuffer());
}

std::unique_ptr<TrackProfilePoint[]> BuildTrackProfile(const TrackSample* s, size_t n) {
    if (!s || n == 0) return nullptr;
    const bool barometric = IsBarometric(s, n);
    std::unique_ptr<TrackProfilePoint[]> p(new TrackProfilePoint[n]());
    const int64_t first = FirstTime(s, n);
    int64_t time = first;
    double speed = 0;
    // The last point with the device's distance: from it, a point with one is as far on as
    // the device measured, where steps without fall back to the positions.
    size_t measured = n;
    for (size_t i = 0; i < n; ++i) {
        if (s[i].hasLog) {
            time = s[i].time;
            speed = s[i].speed;
        }
        p[i].waypoint = s[i].waypoint;
        p[i].endsPause = s[i].endsPause ? 1 : 0;
        p[i].paused = s[i].paused;
        p[i].speed = speed;
        p[i].elapsed = i == 0 ? 0 : TrackTimeSpan(first, time);
        if (i > 0) {
            p[i].distance = p[i - 1].distance + wivGeoPos_DistanceKm(s[i - 1].pos, s[i].pos);
            // A distance that goes back (a device's count started again, tracks merged) is no
            // step: the positions measure it.
            if (s[i].deviceDistance >= 0 && measured < n &&
                s[i].deviceDistance >= s[measured].deviceDistance) {
                const double km = (s[i].deviceDistance - s[measured].deviceDistance) / 1000;
                p[i].distance = std::max(p[i - 1].distance, p[measured].distance + km);
            }
        }
        if (s[i].deviceDistance >= 0) measured = i;
    }
    // The altitudes first: the grades are taken between them.
    MarkKeyPoints(s, p.get(), n, barometric);
    ComputeGrades(s, p.get(), n);
    ComputeClimb(s, p.get(), n, barometric);
    return p;
}

TrackClimb ComputeTrackClimb(const TrackSample* s, size_t n) {
    if (!s || n == 0) return {};
    return ComputeTrackClimb(s, n, IsBarometric(s, n));
}

LineStatistics ComputeTrackStatistics(const TrackSample* s, size_t n, double length,
                                      int64_t startTime, int64_t endTime) {
    LineStatistics st;
    st.length = length;
    st.startTime = startTime;
    st.endTime = endTime;
    st.totalTime = endTime >= startTime ? TrackTimeSpan(startTime, endTime) : kTicksPerHour;
    // The moving and stopped time by the rule the chart and the activity count them by, so
    // that a track shows one stopped time wherever it is shown.
    const TrackFigures figures = ComputeTrackFigures(s, n);
    st.maxSpeed = figures.maxSpeed;
    st.timerTime = TrackTimerTime(st.totalTime, figures.motion.paused);
    st.stoppedTime = TrackStoppedWithin(figures.motion.stopped, st.timerTime);
    st.movingTime = st.timerTime - st.stoppedTime;
    const int64_t movingSeconds = st.movingTime / kTicksPerSecond;
    st.avgMovingSpeed = movingSeconds ? length * 3600.0 / static_cast<double>(movingSeconds) : 0;
    const TrackClimb climb = ComputeTrackClimb(s, n);
    st.totalAscent = climb.ascent;
    st.totalDescent = climb.descent;
    return st;
}

void ThinAltitudeProfile(double tolerance, GradeProfilePoint* pts, size_t count) {
    if (!pts || count == 0) return;
    if (count <= 2) {
        for (size_t i = 0; i < count; ++i) pts[i].kept = 1;
        return;
    }
    pts[0].kept = 1;
    pts[count - 1].kept = 1;
    size_t end = count - 1;
    while (end > 0 && pts[end].altitude == pts[0].altitude &&
           pts[end].distanceM == pts[0].distanceM)
        --end;
    // The runs still to split, as (start, end); a stack in place of the recursion, which a long
    // profile would take too deep.
    std::vector<std::pair<size_t, size_t>> runs{{0, end}};
    while (!runs.empty()) {
        auto [start, last] = runs.back();
        runs.pop_back();
        while (start < last) {
            size_t best = start;
            double bestDistance = -1;
            for (size_t i = start; i < last; ++i) {
                const double d = PerpendicularDistance(pts[start], pts[last], pts[i]);
                if (d > bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            if (!(bestDistance > tolerance) || best == 0) break;
            pts[best].kept = 1;
            runs.push_back({start, best});
            start = best;
        }
    }
}
