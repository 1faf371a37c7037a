// The zoom-level simplification of a track: time per point from 10,000 to 1,000,000 points
// for a recorded track and for a log that passes the same places again and again, against the
// plain recursion (every inner point of every run scanned) run in the same process. Two shapes
// that drive the plain recursion deep are timed as well. The results equal the plain
// recursion's, and for both the recorded track and the repeated log the time a point grows at
// most one and a half times from the smallest track to the largest (the search's boxes make it
// about n log n).
//
// Usage: bench_zoom_levels [rounds]   (default 3 rounds; each size is repeated to at least
// a million points a round)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "bench/long_track_project.h"
#include "store/values/zoom_levels.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Track {
    std::vector<double> lon, lat;
};

// A track as a logger records it.
Track Recorded(size_t n) {
    Track t;
    for (const auto& [lon, lat] : longtrack::RecordedPositions(n)) {
        t.lon.push_back(lon);
        t.lat.push_back(lat);
    }
    return t;
}

// A log of 1,000 recorded points at a logger's six decimals, passed again and again: every place
// recurs exactly, so that many points lie exactly as far from a chord.
Track RepeatedLog(size_t n) {
    const Track log = Recorded(1000);
    Track t;
    for (size_t i = 0; i < n; ++i) {
        t.lon.push_back(std::round(log.lon[i % 1000] * 1e6) / 1e6);
        t.lat.push_back(std::round(log.lat[i % 1000] * 1e6) / 1e6);
    }
    return t;
}

// Laps of a 400 m oval, 90 points a lap.
Track Laps(size_t n) {
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 3e-5);
    Track t;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * double(i) / 90.0;
        t.lon.push_back(0.0018 * std::cos(a) + noise(rng));
        t.lat.push_back(0.0007 * std::sin(a) + noise(rng));
    }
    return t;
}

// An inward spiral of 1,000 points a turn: every chord ends near the centre and the farthest
// point stays on the outer turn.
Track Spiral(size_t n) {
    Track t;
    const double turns = double(n) / 1000.0;
    for (size_t i = 0; i < n; ++i) {
        const double f = double(i) / double(n), r = 1.0 - 0.98 * f, a = 2 * M_PI * turns * f;
        t.lon.push_back(r * std::cos(a));
        t.lat.push_back(r * std::sin(a));
    }
    return t;
}

void Plain(const Track& t, double* dist) {
    const size_t n = t.lon.size();
    std::fill(dist, dist + n, 0.0);
    std::vector<std::pair<size_t, size_t>> work{{0, n - 1}};
    while (!work.empty()) {
        auto [p, q] = work.back();
        work.pop_back();
        const double x = (t.lat[q] - t.lat[p]) * (t.lat[q] - t.lat[p]) +
                         (t.lon[q] - t.lon[p]) * (t.lon[q] - t.lon[p]);
        double best = 0;
        size_t far = 0;
        for (size_t w = p + 1; w < q; ++w) {
            const double d = wivLevel_SegmentDistance(t.lon[w], t.lat[w], t.lon[p], t.lat[p],
                                                      t.lon[q], t.lat[q], x);
            if (d > best) {
                best = d;
                far = w;
            }
        }
        if (far != 0 && best > kLevelFinestTolerance) {
            dist[far] = best;
            work.emplace_back(p, far);
            work.emplace_back(far, q);
        }
    }
}

// Best nanoseconds a point over the rounds; each round repeats the run to a million points.
template <class Run>
double NanosPerPoint(size_t n, int rounds, Run run) {
    const size_t repeats = std::max<size_t>(1, 1000000 / n);
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const Clock::time_point start = Clock::now();
        for (size_t k = 0; k < repeats; ++k) run();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        best = std::min(best, s * 1e9 / double(n * repeats));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    struct Shape {
        const char* name;
        Track (*make)(size_t);
        size_t plainLimit;  // the plain recursion gets slow beyond this on some shapes
    };
    const Shape shapes[] = {{"recorded track", Recorded, 1000000},
                            {"repeated log", RepeatedLog, 100000},
                            {"laps of an oval", Laps, 100000},
                            {"inward spiral", Spiral, 100000}};
    const size_t sizes[] = {10000, 100000, 1000000};
    double first = 0, last = 0, firstRepeated = 0, lastRepeated = 0;
    bool same = true;
    std::printf("ns a point (best of %d rounds)   search      plain\n", rounds);
    for (const Shape& shape : shapes) {
        for (size_t n : sizes) {
            const Track t = shape.make(n);
            std::vector<double> fast(n), plain(n);
            const double ours = NanosPerPoint(n, rounds, [&] {
                wivLevel_SplitDistances(t.lon.data(), t.lat.data(), n, fast.data());
            });
            double base = -1;
            if (n <= shape.plainLimit) {
                base = NanosPerPoint(n, 1, [&] { Plain(t, plain.data()); });
                for (size_t i = 1; i + 1 < n; ++i) same = same && fast[i] == plain[i];
            }
            std::printf("%-16s %8zu points %9.1f %10s\n", shape.name, n, ours,
                        base < 0 ? "-" : std::to_string(base).substr(0, 8).c_str());
            if (shape.make == Recorded) {
                if (n == sizes[0]) first = ours;
                last = ours;
            }
            if (shape.make == RepeatedLog) {
                if (n == sizes[0]) firstRepeated = ours;
                lastRepeated = ours;
            }
        }
    }
    std::printf(
        "recorded track, 1,000,000 against 10,000 points a point: ratio %.2f "
        "(target <= 1.5)\n",
        last / first);
    std::printf(
        "repeated log, 1,000,000 against 10,000 points a point: ratio %.2f "
        "(target <= 1.5)\n",
        lastRepeated / firstRepeated);
    if (!same) std::printf("the search and the plain recursion disagree\n");
    return same && last / first <= 1.5 && lastRepeated / firstRepeated <= 1.5 ? 0 : 2;
}
