// The profile chart's zoom and scroll: time per zoom step and per scroll step, each followed by
// the layout a paint does, on a chart of 1,000,000 samples against one of 10,000 samples (the
// baseline) at the same plot width, both made and laid out once before timing. The layout of a
// window takes each pixel column's lowest and highest point from a tree built with the samples
// and finds the window's first and last points by binary search, so both sides cost about the
// same; a layout that walked the samples in the window would cost up to a hundred times more on
// the long one.
//
// Usage: bench_graph_zoom [rounds]   (default 3; each round times 2,000 cycles a side)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "areamap/graph_model.h"
#include "bench/cpu_timing.h"

namespace {

constexpr int kCycles = 2000;
constexpr int kDepth = 6;  // zoom steps in from the whole track and back out, a cycle
constexpr GraphRect kPlot{45, 35, 1045, 335};

// A chart of n samples 10 m apart with a heart rate and a cadence that wander.
std::unique_ptr<GraphModel> MakeChart(int n) {
    auto model = std::make_unique<GraphModel>(0);
    model->SetAxisSeries(0, kSeriesHeartRate);
    model->SetAxisSeries(1, kSeriesCadence);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 4);
    std::vector<GraphSample_S>& samples = model->BeginRebuild();
    samples.reserve(n);
    for (int i = 0; i < n; ++i) {
        GraphSample_S s;
        s.distance = int64_t{10} * i;
        s.time = 3 * int64_t{i};
        s.value[0] = static_cast<int64_t>(140 + 20 * std::sin(i * 1e-3) + noise(rng));
        s.value[1] = static_cast<int64_t>(85 + 10 * std::cos(i * 7e-4) + noise(rng));
        samples.push_back(s);
    }
    model->SetAxisRangesFromSamples();
    model->ChooseAxisTicks();
    const int64_t total = samples.back().distance + 1;
    model->SetXRange(total, 0, total);
    model->SetPlotRect(kPlot);
    model->LayoutSamples();
    return model;
}

// What a paint asks of the model before it draws.
void Paint(GraphModel& model) {
    model.LayoutSamples();
    model.UpdateVisiblePoints();
}

// Zooms in kDepth steps with a scroll to the right after each, then back out, laying the window
// out after every step as a paint does; points counts what the layouts found.
benchtiming::Timing Cycles(GraphModel& model, size_t& points) {
    points = 0;
    const benchtiming::Stopwatch watch;
    for (int c = 0; c < kCycles; ++c) {
        for (int d = 0; d < kDepth; ++d) {
            model.ZoomIn();
            Paint(model);
            points += model.ScreenPoints(0).size();
            model.ScrollByBar(GraphScroll::kLineRight, model.XRange().ScrollState().position, 0);
            Paint(model);
            points += model.ScreenPoints(1).size();
        }
        for (int d = 0; d < kDepth; ++d) {
            model.ZoomOut();
            Paint(model);
            points += model.ScreenPoints(0).size();
        }
        model.ScrollByBar(GraphScroll::kLeftEnd, model.XRange().ScrollState().position, 0);
        Paint(model);
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    std::unique_ptr<GraphModel> longChart = MakeChart(1000000);
    std::unique_ptr<GraphModel> shortChart = MakeChart(10000);
    size_t pointsLong = 0, pointsShort = 0;
    benchtiming::Timing best, baseline;
    const bool ok = benchtiming::BestOfRounds(
        rounds, [&] { return Cycles(*longChart, pointsLong); },
        [&] { return Cycles(*shortChart, pointsShort); }, best, baseline);
    if (!ok) return 1;
    std::printf(
        "%d cycles of %d zoom and scroll steps a side, best of %d rounds; points laid out: "
        "%zu and %zu\n",
        kCycles, 3 * kDepth, rounds, pointsLong, pointsShort);
    if (pointsLong == 0 || pointsShort == 0) {
        std::fprintf(stderr, "the layouts found no points\n");
        return 1;
    }
    return benchtiming::ReportRatio("1M pts", best, baseline, 3.0) ? 0 : 1;
}
