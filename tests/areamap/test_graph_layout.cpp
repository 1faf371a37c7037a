// The layout of the chart's window: per-column thinning, the first and last visible points,
// missing values, and the window's layout checked against the layout of the whole track seen
// through the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "areamap/graph_model.h"
#include "areamap/graph_series_value.h"
#include "areamap/graph_track_samples.h"

namespace {

// A chart of synthetic samples (no line) on a plot of width x 200 pixels; sample i at x[i]
// with values v[i] on both axes. The x range is the given total.
struct Chart {
    GraphModel model{0};

    Chart(const std::vector<int64_t>& x, const std::vector<int64_t>& v, int width, int64_t total,
          int64_t first = 0, int64_t step = 100) {
        model.SetAxisSeries(0, kSeriesHeartRate);
        model.SetAxisSeries(1, kSeriesCadence);
        std::vector<GraphSample_S>& samples = model.BeginRebuild();
        for (size_t i = 0; i < x.size(); ++i) {
            GraphSample_S s;
            s.distance = x[i];
            s.value[0] = s.value[1] = v[i];
            samples.push_back(s);
        }
        // Axis 0 takes the range of the values, axis 1 the given scale.
        model.SetAxisRangesFromSamples();
        model.SetAxisRange(1, first, first + 5 * step);
        model.ChooseAxisTicks();
        model.SetXRange(total, 0, total);
        model.SetPlotRect({10, 10, 10 + width, 210});
        model.LayoutSamples();
    }
    void Window(int64_t start, int64_t span) {
        model.SetXRange(model.XRange().Total(), start, span);
        model.LayoutSamples();
    }
    std::vector<int> VisibleSamples(int axis) const {
        std::vector<int> out;
        for (const GraphLayoutPoint_S& p : model.VisiblePoints(axis)) out.push_back(p.sampleIndex);
        return out;
    }
};

std::vector<int64_t> Iota(size_t n, int64_t step) {
    std::vector<int64_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int64_t>(i) * step;
    return v;
}

TEST(GraphLayout, FirstAndLastVisiblePoints) {
    // 50 points 10 apart on a plot of 100 pixels over a window of 100: one pixel a unit.
    Chart chart(Iota(50, 10), std::vector<int64_t>(50, 5), 100, 500);
    struct Row {
        int64_t start;
        int first, last;
    } rows[] = {
        // No point on the left edge: the one before it; none on the right edge: the one after.
        {105, 10, 21},
        // Points on both edges: the window ends there.
        {100, 10, 20},
        {0, 0, 10},
        // Past the last point only the last point is left.
        {600, 49, 49},
    };
    for (const Row& r : rows) {
        chart.Window(r.start, 100);
        const std::vector<int> visible = chart.VisibleSamples(0);
        ASSERT_FALSE(visible.empty()) << r.start;
        EXPECT_EQ(visible.front(), r.first) << r.start;
        EXPECT_EQ(visible.back(), r.last) << r.start;
        EXPECT_EQ(visible.size(), static_cast<size_t>(r.last - r.first + 1)) << r.start;
    }
    // Screen points are the plot's pixels; the points beyond the edges are pulled onto them,
    // along their segments.
    chart.Window(105, 100);
    const std::vector<GraphScreenPoint>& screen = chart.model.ScreenPoints(0);
    EXPECT_EQ(screen.front().x, 10 - 1);
    EXPECT_TRUE(screen.front().edge);
    EXPECT_EQ(screen[1].x, 10 + 5);
    EXPECT_FALSE(screen[1].edge);
    EXPECT_EQ(screen.back().x, 10 + 100 + 1);
    EXPECT_TRUE(screen.back().edge);
}

TEST(GraphLayout, ThinsEachPixelColumnFromAHundredPoints) {
    // Ten points a column: 5, 1, 9, then 5s, the last 6.
    std::vector<int64_t> x, v;
    const int64_t pattern[10] = {5, 1, 9, 5, 5, 5, 5, 5, 5, 6};
    for (int i = 0; i < 1000; ++i) {
        x.push_back(i / 10);
        v.push_back(pattern[i % 10]);
    }
    Chart chart(x, v, 100, 100, 0, 2);
    const std::vector<GraphLayoutPoint_S>& points = chart.model.VisiblePoints(1);
    // Per column: the first, the lowest, the highest and the last (its height differs).
    ASSERT_EQ(points.size(), 4u * 100);
    for (int c = 0; c < 100; ++c) {
        EXPECT_EQ(points[4 * c].sampleIndex, 10 * c);
        EXPECT_EQ(points[4 * c + 1].sampleIndex, 10 * c + 1);
        EXPECT_EQ(points[4 * c + 2].sampleIndex, 10 * c + 2);
        EXPECT_EQ(points[4 * c + 3].sampleIndex, 10 * c + 9);
        EXPECT_EQ(points[4 * c].x, c);
    }
    EXPECT_EQ(points[1].height, 200 * 1 / 10);
    EXPECT_EQ(points[2].height, 200 * 9 / 10);

    // Fewer than 100 points keep every one, several in a column.
    Chart few(std::vector<int64_t>(x.begin(), x.begin() + 99),
              std::vector<int64_t>(v.begin(), v.begin() + 99), 100, 100, 0, 2);
    EXPECT_EQ(few.model.VisiblePoints(1).size(), 99u);
}

TEST(GraphLayout, MissingValuesAreNotPlotted) {
    // Series 10: a point without terrain under it (NaN) is missing, on its own axis only.
    GraphModel model(0);
    model.SetAxisSeries(0, kSeriesGroundElevation);
    model.SetAxisSeries(1, kSeriesDistance);
    std::vector<GraphSample_S>& samples = model.BeginRebuild();
    for (int i = 0; i < 10; ++i) {
        GraphSample_S s;
        s.distance = i * 100;
        s.groundElevation = i % 3 == 0 ? std::nan("") : 400 + i;
        samples.push_back(s);
    }
    model.FillAxisValues();
    EXPECT_TRUE(model.Samples()[3].missing[0]);
    EXPECT_FALSE(model.Samples()[3].missing[1]);
    model.SetAxisRangesFromSamples();
    // The missing values count for the range as zeros.
    EXPECT_EQ(model.AxisMinimum(0), 0);
    model.ChooseAxisTicks();
    model.SetXRange(1000, 0, 1000);
    model.SetPlotRect({0, 0, 500, 100});
    model.LayoutSamples();
    std::vector<int> shown;
    for (const GraphLayoutPoint_S& p : model.VisiblePoints(0)) shown.push_back(p.sampleIndex);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(model.VisiblePoints(1).size(), 10u);
    // The curve breaks where a value is missing, on that axis only.
    std::vector<bool> gaps;
    for (const GraphScreenPoint& p : model.ScreenPoints(0)) gaps.push_back(p.gap);
    EXPECT_EQ(gaps, (std::vector<bool>{false, false, true, false, true, false}));
    for (const GraphScreenPoint& p : model.ScreenPoints(1)) EXPECT_FALSE(p.gap);
}

TEST(GraphLayout, TheCurveBreaksAtEveryMissingRunAndPauseAndNowhereElse) {
    // Thinned columns of ten samples and a kept few, each with runs of missing samples inside
    // and across columns, and points that end a pause of the device's timer: a gap lies between
    // two screen points just where a missing sample lies between their samples or the later of
    // them (or one between) ends a pause.
    for (const size_t count : {size_t{60}, size_t{1000}}) {
        GraphModel model(0);
        model.SetAxisSeries(0, kSeriesGroundElevation);
        std::vector<GraphSample_S>& samples = model.BeginRebuild();
        for (size_t i = 0; i < count; ++i) {
            GraphSample_S s;
            s.distance = static_cast<int64_t>(i);
            const bool missing = i % 97 == 13 || (i >= 30 && i < 45) || i % 10 == 9;
            s.groundElevation = missing ? std::nan("") : 400 + static_cast<double>(i * 7 % 50);
            s.endsPause = i % 89 == 51 || i == 21 ? 1 : 0;
            samples.push_back(s);
        }
        model.FillAxisValues();
        model.SetAxisRangesFromSamples();
        model.ChooseAxisTicks();
        model.SetXRange(static_cast<int64_t>(count), 0, static_cast<int64_t>(count));
        model.SetPlotRect({0, 0, 100, 100});
        model.LayoutSamples();
        const std::vector<GraphLayoutPoint_S>& layout = model.VisiblePoints(0);
        const std::vector<GraphScreenPoint>& screen = model.ScreenPoints(0);
        ASSERT_EQ(layout.size(), screen.size());
        ASSERT_GT(screen.size(), 10u) << count;
        int gaps = 0, pauses = 0;
        for (size_t k = 1; k < screen.size(); ++k) {
            const int a = std::min(layout[k - 1].sampleIndex, layout[k].sampleIndex);
            const int b = std::max(layout[k - 1].sampleIndex, layout[k].sampleIndex);
            bool missing = false, paused = false;
            for (int s = a + 1; s <= b; ++s) {
                missing = missing || (s < b && model.Samples()[s].missing[0]);
                paused = paused || model.Samples()[s].endsPause;
            }
            EXPECT_EQ(screen[k].gap, missing || paused) << count << " point " << k;
            gaps += screen[k].gap;
            pauses += paused && !missing;
        }
        EXPECT_GE(gaps, 5) << count;
        EXPECT_GE(pauses, count > 100 ? 5 : 1) << count;
    }
}

// The walk over a track's points marks the samples that end a pause.
TEST(GraphLayout, TheWalkMarksThePointsThatEndAPause) {
    std::vector<TrackSample> points(3);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].hasLog = true;
        points[i].time = static_cast<int64_t>(i) * kTicksPerSecond;
    }
    points[2].endsPause = true;
    std::vector<GraphSample_S> walked;
    GraphSamplesOf(points, GraphSampleRules(), walked);
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked[1].endsPause, 0);
    EXPECT_EQ(walked[2].endsPause, 1);
}

// --- The whole-track layout, as a reference ------------------------------------------------------

struct Ref {
    int64_t x, height;
};

// Every point of the track laid out at x * width / total span, thinned by columns from 100
// points on, then the window's points from the first on its left edge (or the one before) to
// the last on its right edge (or the one after).
std::vector<Ref> ReferenceWindow(const std::vector<int64_t>& xs, const std::vector<int64_t>& vs,
                                 int64_t width, int64_t height, int64_t start, int64_t span,
                                 int64_t first, int64_t step) {
    auto h = [&](size_t i) {
        return static_cast<int64_t>(static_cast<__int128>(height) * (vs[i] - first) / (5 * step));
    };
    auto col = [&](int64_t x) {
        return static_cast<int64_t>(static_cast<__int128>(x) * width / span);
    };
    std::vector<Ref> all;
    const size_t n = xs.size();
    for (size_t a = 0; a < n;) {
        size_t b = a;
        while (b < n && col(xs[b]) == col(xs[a])) ++b;
        if (n < 100) {
            for (size_t k = a; k < b; ++k) all.push_back({col(xs[k]), h(k)});
        } else {
            all.push_back({col(xs[a]), h(a)});
            size_t low = a, high = a;
            for (size_t k = a; k < b; ++k) {
                if (h(k) < h(low)) low = k;
                if (h(k) > h(high)) high = k;
            }
            if (h(low) < h(a) && h(low) < h(b - 1)) all.push_back({col(xs[low]), h(low)});
            if (h(high) > h(a) && h(high) > h(b - 1)) all.push_back({col(xs[high]), h(high)});
            if (b - 1 != a && (h(b - 1) != all.back().height || b == n))
                all.push_back({col(xs[b - 1]), h(b - 1)});
        }
        a = b;
    }
    const int64_t p0 = static_cast<int64_t>(static_cast<__int128>(width) * start / span);
    const int64_t p1 = static_cast<int64_t>(static_cast<__int128>(width) * (start + span) / span);
    size_t f = all.size();
    for (size_t i = 0; i < all.size() && f == all.size(); ++i)
        if (all[i].x == p0) f = i;
    if (f == all.size()) {
        size_t j = 0;
        while (j < all.size() && all[j].x <= p0) ++j;
        f = j > 0 ? j - 1 : 0;
    }
    size_t j = 0;
    while (j < all.size() && all[j].x <= p1) ++j;
    size_t l = j == all.size() ? all.size() - 1 : (j > 0 && all[j - 1].x == p1 ? j - 1 : j);
    return std::vector<Ref>(all.begin() + f, all.begin() + l + 1);
}

TEST(GraphLayout, TheWindowShowsTheWholeTracksLayout) {
    std::mt19937 rng(3);
    for (size_t n : {40u, 99u, 100u, 3000u, 20000u}) {
        std::vector<int64_t> xs(n), vs(n);
        int64_t x = 0, v = 500;
        for (size_t i = 0; i < n; ++i) {
            x += rng() % 4;  // repeated x values too
            v = std::clamp<int64_t>(v + static_cast<int64_t>(rng() % 41) - 20, 0, 1000);
            xs[i] = x;
            vs[i] = v;
        }
        const int64_t total = x + x / 100 + 1;
        Chart chart(xs, vs, 333, total, 0, 200);
        for (int zoom = 0; zoom < 8; ++zoom) {
            const int64_t span = std::max<int64_t>(total >> zoom, 5);
            for (int64_t start : {int64_t{0}, total / 3, total - span, total / 2 + 7}) {
                if (start < 0) continue;
                chart.Window(start, span);
                const std::vector<Ref> expected =
                    ReferenceWindow(xs, vs, 333, 200, start, span, 0, 200);
                const std::vector<GraphLayoutPoint_S>& got = chart.model.VisiblePoints(1);
                ASSERT_EQ(got.size(), expected.size()) << n << " " << start << "+" << span;
                for (size_t i = 0; i < got.size(); ++i) {
                    ASSERT_EQ(got[i].x, expected[i].x)
                        << n << " " << start << "+" << span << " " << i;
                    ASSERT_EQ(got[i].height, expected[i].height)
                        << n << " " << start << "+" << span << " " << i;
                }
            }
        }
    }
}

TEST(GraphLayout, BadSamplesAndSizesLayOutWithoutHarm) {
    // Times running backwards and repeated, values far beyond any axis, one sample, no width.
    std::vector<int64_t> xs = {0, 50, 50, 20, 80, 80, 10, 100},
                         vs = {5, 1000000000000, -5000, 5, 5, 5, 5, 5};
    for (int width : {0, 1, 10, 300}) {
        Chart chart(xs, vs, width, 100);
        for (int zoom = 0; zoom < 5; ++zoom) {
            chart.model.ZoomIn();
            chart.model.LayoutSamples();
        }
        for (const GraphScreenPoint& p : chart.model.ScreenPoints(0)) {
            EXPECT_GE(p.y, 10);
            EXPECT_LE(p.y, 210);
        }
    }
    Chart one({0}, {5}, 100, 0);
    EXPECT_TRUE(one.model.VisiblePoints(0).empty());  // no span
    Chart flat(Iota(300, 1), std::vector<int64_t>(300, 7), 100, 300);
    EXPECT_FALSE(flat.model.VisiblePoints(0).empty());
}

}  // namespace
