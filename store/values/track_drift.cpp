/*
 * Marks the points of a track profile that look like position drift: spikes, out-and-back jumps,
 * slow runs and stops. The marks in the profile array are the shared state: 1 is a candidate, 2 a
 * point found to belong to a drift, 0 a point kept. Spikes, jumps and stops are found in two
 * passes, first setting candidates and then judging the stretches they begin or enclose. The
 * functions do not reset marks on entry, so what the caller left there takes part in the later
 * pass and in the count returned.
 */
#include "store/values/track_drift.h"

#include "base/wide_string.h"

namespace {

constexpr double kSpikeStepKm = 0.3;
constexpr double kSpikeLongStepKm = 0.6;
constexpr double kSpikeDefaultSpeed = 2.0;
constexpr int64_t kSpikeWindow = 120 * kTicksPerSecond;
constexpr double kJumpKm = 0.3;
constexpr double kJumpReturnKm = 0.15;
constexpr int64_t kJumpWindow = 600 * kTicksPerSecond;
constexpr double kSlowSpeed = 2.0;
constexpr long kSlowRun = 5;
constexpr double kStopRadiusKm = 0.3;
constexpr double kStopFastSpeed = 4.0;
constexpr int64_t kStopLookAhead = 60 * kTicksPerSecond;
constexpr double kStopMovingSpeed = 1.6;
// One unit in the last place below 0.1 and 1.8: the comparisons were made against these.
constexpr double kStopNearKm = 0.09999999999999999;
constexpr double kStopWanderKm = 1.7999999999999998;
constexpr long kStopMinPoints = 16;
constexpr int kStopDetailLevel = 15;
constexpr long kStopTrimPoints = 60;
constexpr int64_t kStopPlacemarkAfter = 1200 * kTicksPerSecond;

// A point without a valid position gives 0 here, so within StopEnd it counts as inside the radius
// and never ends a stop.
double Km(const TrackSample* s, long a, long b) {
    return wivGeoPos_DistanceKm(s[a].pos, s[b].pos);
}

int Count(const TrackProfilePoint* p, size_t n, bool anyMark) {
    int marked = 0;
    for (size_t i = 0; i < n; ++i) {
        if (anyMark ? p[i].mark != 0 : p[i].mark == 2) ++marked;
    }
    return marked;
}

// Where the stop that begins at a candidate point ends: at the first point beyond the radius
// after which the track does not come back within a minute, or at the end of the track.
// fastTail is the number of fast points that lead up to that end.
long StopEnd(const TrackSample* s, const TrackProfilePoint* p, long n, long a, long* fastTail) {
    long t = 0;
    for (long m = a; m < n; ++m) {
        // Counts the unbroken run of fast points ending at m; one slower point sets it back to 0.
        t = p[m].speed > kStopFastSpeed ? t + 1 : 0;
        if (Km(s, m, a) <= kStopRadiusKm) continue;
        bool returns = false;
        for (long l = m + 1; l < n; ++l) {
            // Only a return within 60 seconds of leaving keeps the stop going, so a brief
            // excursion of the position does not split it.
            if (p[l].elapsed - p[m].elapsed > kStopLookAhead) break;
            if (Km(s, l, a) < kStopRadiusKm) {
                returns = true;
                break;
            }
        }
        if (!returns) {
            *fastTail = t;
            return m;
        }
    }
    *fastTail = t;
    return n;
}

// Walks from the stop's edge towards its middle point, keeping the points by which the track
// came (or went) until it is close to the middle or 60 points were looked at. Returns the
// point closest to the middle that was met.
long TrimEdge(const TrackSample* s, TrackProfilePoint* p, long from, long to, long step,
              long middle, double best, long closest) {
    long looked = 0;
    for (long k = from; step > 0 ? k < to : k > to; k += step) {
        const double d = Km(s, k, middle);
        if (d < best) {
            best = d;
            closest = k;
        }
        // This test comes before the mark is cleared, so the point that ends the walk keeps its
        // mark, and at most 59 points are released.
        if (best < kStopNearKm || ++looked >= kStopTrimPoints) break;
        p[k].mark = 0;
    }
    return closest;
}

}  // namespace

std::u16string StopName(int64_t duration) {
    // Whole minutes, rounded down: 95 minutes and 40 seconds give "Stop for 1hr35mins".
    const long minutes = static_cast<long>(duration / kTicksPerMinute);
    quvoWStr_C name;
    if (minutes / 60 > 0) {
        name.Format(u"Stop for %dhr%dmins", static_cast<int>(minutes / 60),
                    static_cast<int>(minutes % 60));
    } else {
        name.Format(u"Stop for %dmins", static_cast<int>(minutes % 60));
    }
    return name.GetBuffer();
}

int MarkSpikes(const TrackSample*, TrackProfilePoint* p, size_t count) {
    if (!p) return 0;
    for (size_t i = 1; i < count; ++i) {
        // Rounded down to whole seconds, so a step shorter than one second counts as no time at
        // all.
        const int64_t seconds = (p[i].elapsed - p[i - 1].elapsed) / kTicksPerSecond;
        const double dd = p[i].distance - p[i - 1].distance;
        const double v = p[i].speed > 0 ? p[i].speed : kSpikeDefaultSpeed;
        // No time at all between two points is an infinite speed.
        auto tooFast = [&](double factor) {
            return seconds == 0 || dd / (static_cast<double>(seconds) / 3600.0) > factor * v;
        };
        // The longer step needs the smaller factor. At a speed of 5, a step of 0.4 km in 20
        // seconds is 72 km/h and passes 10 * 5; one of 0.7 km in 60 seconds is 42 km/h, which
        // misses 50 but passes 8 * 5.
        if ((dd > kSpikeStepKm && tooFast(10)) || (dd > kSpikeLongStepKm && tooFast(8)))
            p[i].mark = 1;
    }
    size_t k = 0;
    for (size_t i = 1; i < count; ++i) {
        if (p[i].mark != 1) continue;
        // Two candidates less than 120 seconds apart enclose a drift: with candidates 40 and 43,
        // points 40 to 42 become 2 and 43 stays 1. As k starts at 0, the first candidate is paired
        // with the start of the track.
        if (p[i].elapsed - p[k].elapsed < kSpikeWindow) {
            for (size_t j = k; j < i; ++j) p[j].mark = 2;
        }
        k = i;
    }
    // Lone spikes still marked 1 are counted too, unlike in the other functions.
    return Count(p, count, true);
}

int MarkJumps(const TrackSample* s, TrackProfilePoint* p, size_t count) {
    if (!p || count < 2) return 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (p[i + 1].distance - p[i].distance > kJumpKm) p[i + 1].mark = 1;
    }
    long k = 1;
    for (long i = 1; i + 1 < static_cast<long>(count); ++i) {
        if (p[i].mark != 1) continue;
        // Compares the landing point of this jump with the point before the previous one. After
        // jumps into 40 and 45, point 45 lying within 0.15 km of 39 and under 600 seconds later
        // means the track went out and came back, so 40 to 44 are marked.
        if (Km(s, k - 1, i) < kJumpReturnKm && p[i].elapsed - p[k - 1].elapsed < kJumpWindow) {
            for (long j = k; j < i; ++j) p[j].mark = 2;
        }
        k = i;
    }
    return Count(p, count, false);
}

int MarkSlowRuns(const TrackSample*, TrackProfilePoint* p, size_t count) {
    if (!p) return 0;
    const long n = static_cast<long>(count);
    long i = 0;
    while (i < n) {
        // A run must start below the limit, but a speed of exactly 2.0 continues it.
        if (p[i].speed < kSlowSpeed) {
            long j = i;
            while (j < n && !(p[j].speed > kSlowSpeed)) ++j;
            if (j - i >= kSlowRun) {
                // The last point of the run stays unmarked: for slow points 10 to 14, j is 15 and
                // 10 to 13 are marked.
                for (long k = i; k <= j - 2; ++k) p[k].mark = 2;
                // Point j is either past the end or faster than the limit, so it cannot begin
                // another run.
                i = j + 1;
                continue;
            }
        }
        ++i;
    }
    return Count(p, count, false);
}

int MarkStops(const TrackSample* s, TrackProfilePoint* p, size_t count,
              std::vector<TrackStop>* stops) {
    if (!p) return 0;
    const long n = static_cast<long>(count);
    // The last ten points never become candidates, which also keeps the look at five points inside
    // the array.
    for (long i = 0; i + 10 < n; ++i) {
        bool still = p[i].speed < kSlowSpeed;
        for (long j = i; still && j < i + 5; ++j) still = p[j].speed <= kSlowSpeed;
        if (still) p[i].mark = 1;
    }

    long pos = 0;
    while (pos < n) {
        if (p[pos].mark != 1) {
            ++pos;
            continue;
        }
        long fastTail = 0;
        // Takes the fast points of the departure off the stop. If it is left at point 50 and 48 to
        // 50 are fast, end is 47, one past the stop's last point.
        const long end = StopEnd(s, p, n, pos, &fastTail) - fastTail;
        const long f = end - 1, g = pos + 1;
        // Without a point between the two edges there is nothing to average, and the divisions by
        // f - g below need at least one.
        if (f <= g) {
            ++pos;
            continue;
        }

        long fast = 0;
        for (long i = pos; i < f; ++i) {
            if (p[i].speed > kStopMovingSpeed) ++fast;
        }
        const long slow = (f - pos) - fast;
        double meanLon = 0, meanLat = 0;
        for (long i = g; i < f; ++i) {
            meanLon += s[i].pos.lon;
            meanLat += s[i].pos.lat;
        }
        meanLon /= static_cast<double>(f - g);
        meanLat /= static_cast<double>(f - g);
        long near = 0, far = 0, detail = 0, middle = g;
        // In kilometres, larger than any distance expected within a stop, so that the first point
        // replaces it.
        double best = 1000;
        for (long i = g; i < f; ++i) {
            const double d = GeoDistanceKm(s[i].pos.lon, s[i].pos.lat, meanLon, meanLat);
            if (d < kStopNearKm) {
                ++near;
            } else {
                ++far;
            }
            if (d < best) {
                best = d;
                middle = i;
            }
            if (s[i].level > kStopDetailLevel) ++detail;
        }
        // The length of the recorded path, not the distance between its ends: a resting logger
        // adds up length while staying near one place.
        const double wander = p[end - 1].distance - p[pos].distance;
        // Enough path and at least 16 points are required, then one sign of resting suffices. For
        // the last sign, 200 near points allow 19 far ones but not 20.
        const bool isStop =
            wander >= kStopRadiusKm && end - pos >= kStopMinPoints &&
            (detail > 8 || wander > kStopWanderKm || slow > fast || near > 10 * far);
        if (!isStop) {
            pos = f + 1;
            continue;
        }

        // Everything inside is marked first, then the middle point is released to stand for the
        // stop. The trimming must come after this, since it clears marks set here.
        for (long i = g; i < f; ++i) p[i].mark = 2;
        p[middle].mark = 0;
        const long s1 = TrimEdge(s, p, pos + 2, middle, +1, middle, Km(s, g, middle), g);
        const long e1 =
            TrimEdge(s, p, end - 2, middle, -1, middle, Km(s, end - 2, middle), end - 2);
        // Measured between the points nearest the middle on the way in and out, so the approach
        // and departure kept by TrimEdge add no time to the stop.
        const int64_t duration = p[e1].elapsed - p[s1].elapsed;
        // Only stops of more than 20 minutes are listed; stops may be null, and the marks are made
        // either way.
        if (duration > kStopPlacemarkAfter && stops)
            stops->push_back({static_cast<size_t>(middle), StopName(duration)});
        pos = f + 1;
    }
    return Count(p, count, false);
}
