// Zoom levels and the polyline encoding on plain arrays: the search for the farthest point must
// give exactly what scanning every inner point of every run gives, on ordinary tracks and on
// shapes made to produce ties and deep recursions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "store/values/split_distances.h"
#include "store/values/zoom_levels.h"
#include "tests/support/env_number.h"

namespace {

struct Track {
    std::vector<double> lon, lat;
    void Add(double x, double y) {
        lon.push_back(x);
        lat.push_back(y);
    }
    size_t size() const { return lon.size(); }
};

// The simplification as plainly as it can be written: a last-in first-out work list of runs,
// every inner point of a run measured, the first of equal maxima kept.
std::vector<double> PlainSplitDistances(const Track& t) {
    const size_t n = t.size();
    std::vector<double> e(n, 0.0);
    if (n < 3) return e;
    auto toSegment = [&](size_t w, size_t p, size_t q, double x) {
        double wx = t.lon[w], wy = t.lat[w], px = t.lon[p], py = t.lat[p], qx = t.lon[q],
               qy = t.lat[q];
        auto d = [](double ax, double ay, double bx, double by) {
            return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
        };
        if (px == qx && py == qy) return d(wx, wy, px, py);
        double u = ((wx - px) * (qx - px) + (wy - py) * (qy - py)) / x;
        if (u <= 0) return d(wx, wy, px, py);
        if (u >= 1) return d(wx, wy, qx, qy);
        return d(wx, wy, px + u * (qx - px), py + u * (qy - py));
    };
    std::vector<std::pair<size_t, size_t>> work{{0, n - 1}};
    while (!work.empty()) {
        auto [p, q] = work.back();
        work.pop_back();
        double x = (t.lat[q] - t.lat[p]) * (t.lat[q] - t.lat[p]) +
                   (t.lon[q] - t.lon[p]) * (t.lon[q] - t.lon[p]);
        double best = 0;
        size_t far = 0;
        for (size_t w = p + 1; w < q; ++w) {
            e[w] = 0;
            double d = toSegment(w, p, q, x);
            if (d > best) {
                best = d;
                far = w;
            }
        }
        if (far != 0 && best > 0.00004) {
            e[far] = best;
            work.emplace_back(p, far);
            work.emplace_back(far, q);
        }
    }
    return e;
}

// The search's split distances, the end points left 0. How the search is asked to go: as the
// program runs it, or leaving later twins of a place out from its first run on rather than only
// once it has met many ties (the result must be the same).
enum class Twins { kWhenNeeded, kFromStart };

std::vector<double> SearchSplitDistances(const Track& t, Twins twins) {
    std::vector<double> e(t.size(), 0.0);
    if (twins == Twins::kWhenNeeded) {
        wivLevel_SplitDistances(t.lon.data(), t.lat.data(), t.size(), e.data());
    } else {
        struct Arrays {
            const Track& t;
            double* e;
            double X(size_t i) const { return t.lon[i]; }
            double Y(size_t i) const { return t.lat[i]; }
            double& Dist(size_t i) const { return e[i]; }
        };
        wivLevel_SplitDistancesOf(Arrays{t, e.data()}, t.size(), true, 0);
    }
    return e;
}

constexpr Twins kBothWays[] = {Twins::kWhenNeeded, Twins::kFromStart};

Track RandomWalk(size_t n, unsigned seed, double step) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> turn(0, 0.3), noise(0, step * 0.2);
    Track t;
    double x = 11.5, y = 48.1, heading = 0;
    for (size_t i = 0; i < n; ++i) {
        heading += turn(rng);
        x += step * std::cos(heading) + noise(rng);
        y += step * std::sin(heading) + noise(rng);
        t.Add(x, y);
    }
    return t;
}

// Inward spiral: every chord ends near the centre and the farthest point keeps lying on the
// outer turn, the shape on which a plain recursion goes deep.
Track Spiral(size_t n, double turns) {
    Track t;
    for (size_t i = 0; i < n; ++i) {
        double f = double(i) / double(n);
        double r = 1.0 - 0.98 * f, a = 2 * M_PI * turns * f;
        t.Add(r * std::cos(a), r * std::sin(a));
    }
    return t;
}

// Points on a grid of 0.0001 degrees: exact equal distances everywhere.
Track GridWalk(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Track t;
    int x = 0, y = 0;
    for (size_t i = 0; i < n; ++i) {
        switch (rng() % 4) {
            case 0:
                ++x;
                break;
            case 1:
                --x;
                break;
            case 2:
                ++y;
                break;
            default:
                --y;
                break;
        }
        t.Add(x * 0.0001, y * 0.0001);
    }
    return t;
}

TEST(ZoomLevels, SearchGivesExactlyThePlainResult) {
    struct Case {
        const char* name;
        Track track;
    };
    std::vector<Case> cases;
    for (unsigned seed : {1u, 2u, 3u})
        cases.push_back({"random walk", RandomWalk(5000, seed, 1e-4)});
    cases.push_back({"coarse random walk", RandomWalk(3000, 9, 0.05)});
    cases.push_back({"spiral", Spiral(4000, 12)});
    cases.push_back({"grid walk", GridWalk(6000, 4)});
    {
        Track circle;  // every point at the same distance from the closing chord
        for (int i = 0; i <= 2000; ++i)
            circle.Add(std::cos(2 * M_PI * i / 2000.0), std::sin(2 * M_PI * i / 2000.0));
        cases.push_back({"closed circle", circle});
    }
    {
        Track zigzag;  // equal peaks: the first must win
        for (int i = 0; i < 3000; ++i) zigzag.Add(i * 0.001, (i % 2) * 0.01);
        cases.push_back({"zigzag", zigzag});
    }
    {
        Track laps;  // a lap passed again and again over exactly the same points
        const Track lap = RandomWalk(300, 6, 1e-4);
        for (int k = 0; k < 12; ++k) {
            for (size_t i = 0; i < lap.size(); ++i) laps.Add(lap.lon[i], lap.lat[i]);
        }
        cases.push_back({"repeated lap", laps});
    }
    {
        Track gaps = RandomWalk(2000, 5, 1e-3);  // points without a position among the others
        for (size_t i = 100; i < gaps.size(); i += 150) gaps.lon[i] = gaps.lat[i] = -5000.0;
        cases.push_back({"missing positions", gaps});
    }
    for (const Case& c : cases) {
        const Track& t = c.track;
        std::vector<double> plain = PlainSplitDistances(t);
        for (Twins twins : kBothWays) {
            const std::vector<double> fast = SearchSplitDistances(t, twins);
            size_t splits = 0;
            for (size_t i = 0; i < t.size(); ++i) {
                ASSERT_EQ(plain[i], fast[i])
                    << c.name << " at point " << i
                    << (twins == Twins::kFromStart ? ", twins left out from the start" : "");
                splits += plain[i] > 0;
            }
            EXPECT_GT(splits, 0u) << c.name;
        }
    }
}

// --- Random tracks against the plain recursion ---------------------------------------------

// A step of a track's making: what it adds to the points so far.
//   'W' a walk of a points turning at random (seed b), at a logger's six decimals;
//   'G' a walk of a points on a grid of 0.0001 degrees (seed b): equal distances everywhere;
//   'R' a points more that go round the last (b % points) + 1 points again, as a lap does;
//   'B' the last a points again backwards, as a way back along the way out;
//   'S' the last point a times more, as a logger at rest;
//   'J' point b % points again, as a track that closes its loop or starts over.
struct Step {
    char kind;
    uint32_t a, b;
};

Track Make(const std::vector<Step>& steps) {
    Track t;
    t.Add(11.5, 48.1);
    for (const Step& s : steps) {
        const size_t n = t.size();
        switch (s.kind) {
            case 'W': {
                std::mt19937 rng(s.b);
                std::normal_distribution<double> turn(0, 0.5);
                double heading = 0;
                for (uint32_t i = 0; i < s.a; ++i) {
                    heading += turn(rng);
                    t.Add(std::round((t.lon.back() + 3e-5 * std::cos(heading)) * 1e6) / 1e6,
                          std::round((t.lat.back() + 3e-5 * std::sin(heading)) * 1e6) / 1e6);
                }
                break;
            }
            case 'G': {
                const Track walk = GridWalk(s.a, s.b);
                for (size_t i = 0; i < walk.size(); ++i)
                    t.Add(walk.lon[i] + 11.5, walk.lat[i] + 48.1);
                break;
            }
            case 'R': {
                const size_t lap = s.b % n + 1;
                for (uint32_t i = 0; i < s.a; ++i) {
                    const size_t at = n - lap + i % lap;
                    t.Add(t.lon[at], t.lat[at]);
                }
                break;
            }
            case 'B':
                for (uint32_t i = 0; i < s.a && i < n; ++i)
                    t.Add(t.lon[n - 1 - i], t.lat[n - 1 - i]);
                break;
            case 'S':
                for (uint32_t i = 0; i < s.a; ++i) t.Add(t.lon[n - 1], t.lat[n - 1]);
                break;
            default:
                t.Add(t.lon[s.b % n], t.lat[s.b % n]);
                break;
        }
    }
    return t;
}

std::vector<Step> RandomSteps(uint64_t seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    auto below = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    std::vector<Step> steps;
    size_t points = 1;
    for (uint32_t count = 2 + below(7); count > 0 && points < 3000; --count) {
        const char kinds[] = "WWGRRRBSJ";
        Step s{kinds[below(9)], 0, below(100000)};
        switch (s.kind) {
            case 'W':
            case 'G':
            case 'B':
                s.a = 1 + below(600);
                break;
            case 'R':
                s.a = 1 + below(2000);
                s.b = below(400);
                break;
            case 'S':
                s.a = 1 + below(60);
                break;
            default:
                s.a = 1;
                break;
        }
        points += s.a;
        steps.push_back(s);
    }
    return steps;
}

std::string Describe(const std::vector<Step>& steps) {
    std::string text = "{";
    for (const Step& s : steps) {
        text += std::string(text.size() > 1 ? ", " : "") + "{'" + s.kind + "', " +
                std::to_string(s.a) + ", " + std::to_string(s.b) + "}";
    }
    return text + "}";
}

// Where the search and the plain recursion differ on the track the steps make; empty when
// they agree.
std::string Differs(const std::vector<Step>& steps) {
    const Track t = Make(steps);
    const std::vector<double> plain = PlainSplitDistances(t);
    for (Twins twins : kBothWays) {
        const std::vector<double> fast = SearchSplitDistances(t, twins);
        for (size_t i = 1; i + 1 < t.size(); ++i) {
            if (fast[i] != plain[i]) {
                return "point " + std::to_string(i) + " of " + std::to_string(t.size()) +
                       ": plain " + std::to_string(plain[i]) + ", search " +
                       std::to_string(fast[i]) +
                       (twins == Twins::kFromStart ? " (twins left out from the start)" : "");
            }
        }
    }
    return "";
}

// The fewest and smallest steps found that still differ: steps left out one at a time, then
// each step's count halved while it still differs.
std::vector<Step> Minimise(std::vector<Step> steps) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (size_t i = 0; i < steps.size();) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            if (Differs(fewer).empty()) {
                ++i;
                continue;
            }
            steps = std::move(fewer);
            smaller = true;
        }
        for (Step& s : steps) {
            while (s.a > 1) {
                const uint32_t was = s.a;
                s.a /= 2;
                if (Differs(steps).empty()) {
                    s.a = was;
                    break;
                }
                smaller = true;
            }
        }
    }
    return steps;
}

// Laps, ways back, rests and loops closed give points of exactly the same place and so equal
// farthest distances: the search leaves the later of them out and must still find the point
// the plain recursion finds. A failing track's steps are minimised and printed; the variables
// GTS_LEVEL_SEQUENCES and GTS_LEVEL_SEED run other and more tracks.
TEST(ZoomLevels, RandomTracksGiveExactlyThePlainResult) {
    const uint64_t count = testsupport::EnvNumber("GTS_LEVEL_SEQUENCES", 40);
    const uint64_t first = testsupport::EnvNumber("GTS_LEVEL_SEED", 1);
    int failures = 0;
    for (uint64_t seed = first; seed < first + count && failures < 3; ++seed) {
        const std::vector<Step> steps = RandomSteps(seed);
        const std::string differs = Differs(steps);
        if (differs.empty()) continue;
        ++failures;
        const std::vector<Step> least = Minimise(steps);
        ADD_FAILURE() << "seed " << seed << ": " << differs << "\n  minimised: " << Describe(least)
                      << ",\n  differs at: " << Differs(least);
    }
}

TEST(ZoomLevels, StraightLineHasNoSplitPoints) {
    Track t;
    for (int i = 0; i < 1000; ++i) t.Add(7.0 + i * 0.001, 46.0 + i * 0.0005);
    std::vector<double> e(t.size(), 1.0);
    wivLevel_SplitDistances(t.lon.data(), t.lat.data(), t.size(), e.data());
    for (size_t i = 1; i + 1 < t.size(); ++i) ASSERT_EQ(0.0, e[i]) << i;
    EXPECT_EQ(1.0, e.front());  // the ends are not the simplification's to write
    EXPECT_EQ(1.0, e.back());
}

TEST(ZoomLevels, ToleranceTable) {
    const double* t = wivLevel_Tolerances();
    EXPECT_DOUBLE_EQ(5.24288, t[0]);
    EXPECT_DOUBLE_EQ(0.00004, t[17]);
    for (int i = 0; i < 18; ++i) EXPECT_DOUBLE_EQ(std::pow(2.0, 17 - i) * 0.00004, t[i]) << i;
}

TEST(ZoomLevels, LevelOfASplitDistance) {
    struct {
        double e;
        int level;
    } cases[] = {
        {0.0, -1},     {6.0, 0},      {5.24288, 0},    {5.0, 1},    {2.62144, 1},  {2.6, 2},
        {0.00008, 16}, {0.00005, 17}, {0.0000401, 17}, {0.001, 13}, {0.00128, 12}, {0.00127, 13},
    };
    for (const auto& c : cases) EXPECT_EQ(c.level, wivLevel_FromDistance(c.e)) << c.e;
}

TEST(ZoomLevels, DistanceExactlyAtTheFinestToleranceDoesNotSplit) {
    // The middle point lies 0.00004 degrees off the chord (exact in binary up to rounding of
    // the sum, which the plain formula shares).
    Track t;
    t.Add(0.0, 0.0);
    t.Add(0.5, 0.00004);
    t.Add(1.0, 0.0);
    std::vector<double> e(3, 0.0);
    wivLevel_SplitDistances(t.lon.data(), t.lat.data(), 3, e.data());
    EXPECT_EQ(0.0, e[1]);
    t.lat[1] = 0.0000401;
    wivLevel_SplitDistances(t.lon.data(), t.lat.data(), 3, e.data());
    EXPECT_EQ(0.0000401, e[1]);
}

// --- Polyline encoding, read back by a decoder of its own -------------------------------

// Removes the escaping for a quoted script string, then reads the values.
std::vector<int64_t> Decode(const std::u16string& escaped, bool isSigned) {
    std::u16string s;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == u'\\' && i + 1 < escaped.size()) ++i;
        s += escaped[i];
    }
    std::vector<int64_t> values;
    size_t i = 0;
    while (i < s.size()) {
        uint64_t result = 0;
        int shift = 0;
        int chunk;
        do {
            chunk = s[i++] - 63;
            result |= uint64_t(chunk & 0x1f) << shift;
            shift += 5;
        } while (chunk >= 0x20 && i < s.size());
        if (isSigned) {
            int64_t v = (result & 1) ? ~int64_t(result >> 1) : int64_t(result >> 1);
            values.push_back(v);
        } else {
            values.push_back(int64_t(result));
        }
    }
    return values;
}

TEST(Polyline, SignedValuesDecodeBack) {
    std::vector<int32_t> values = {
        0, 1, -1, 15, 16, -16, 3850000, -12025000, 2147483647, -2147483647 - 1, 123456789};
    std::u16string text;
    for (int32_t v : values) wivPolyline_AppendSigned(text, v);
    std::vector<int64_t> back = Decode(text, true);
    ASSERT_EQ(values.size(), back.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], back[i]) << i;
}

TEST(Polyline, LevelCharacters) {
    std::u16string text;
    wivPolyline_AppendUnsigned(text, 17 - 0);
    EXPECT_EQ(std::u16string(1, char16_t(80)), text);
    text.clear();
    wivPolyline_AppendUnsigned(text, 17 - 17);
    EXPECT_EQ(std::u16string(1, char16_t(63)), text);
}

TEST(Polyline, BackslashIsEscaped) {
    // 29 encodes as the single character 92, a backslash.
    std::u16string text;
    wivPolyline_AppendUnsigned(text, 29);
    EXPECT_EQ(u"\\\\", text);
    EXPECT_EQ(std::vector<int64_t>{29}, Decode(text, false));
}

TEST(Polyline, FixedPointFloors) {
    struct {
        double value;
        int32_t fixed;
    } cases[] = {
        {38.5, 3850000},
        {-120.25, -12025000},
        {12.345678, 1234567},
        {-12.345678, -1234568},
        {-0.000001, -1},
        {0.0, 0},
        {179.999999, 17999999},
        {-5000.0, -500000000},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
        {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fixed, wivPolyline_FixedPoint(c.value)) << c.value;
}

}  // namespace
