// The profile chart's zoom and scroll: a zoom step and a scroll step, each followed by the layout
// a paint does, on a chart of 1,000,000 samples against one of 10,000 samples (the baseline) at
// the same plot width, both made and laid out once before timing. A cycle starts from the whole
// track as the chart first shows it: one step in, one to the right, back to the left end and one
// out, each with its paint. The layout of a window takes each pixel column's lowest and highest
// point from a tree built with the samples and finds the window's first and last points by
// binary search, so both sides cost about the same, at most three times (the tree's few more
// levels and the long chart's memory); a layout that walked the samples in the window would
// cost up to a hundred times more on the long one.
//
// For information it also times the same steps six zooms deep, where the verdict does not look:
// there the short chart has fewer samples in its window than the plot has pixel columns and
// lays out each sample, while the long one still has about 15 samples a column, so the two do
// different work and their ratio says how a column compares with a sample.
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
constexpr int kDeepCycles = 200;
constexpr int kDeepDepth = 6;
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

// Zooms in depth steps with a scroll to the right after each, then scrolls to the left end and
// zooms back out, laying the window out after every step as a paint does; points counts what
// the layouts found.
benchtiming::Timing Cycles(GraphModel& model, int cycles, int depth, size_t& points) {
    points = 0;
    const benchtiming::Stopwatch watch;
    for (int c = 0; c < cycles; ++c) {
        for (int d = 0; d < depth; ++d) {
            model.ZoomIn();
            Paint(model);
            points += model.ScreenPoints(0).size();
            model.ScrollByBar(GraphScroll::kLineRight, model.XRange().ScrollState().position, 0);
            Paint(model);
            points += model.ScreenPoints(1).size();
        }
        model.ScrollByBar(GraphScroll::kLeftEnd, model.XRange().ScrollState().position, 0);
        Paint(model);
        points += model.ScreenPoints(1).size();
        // From the left end each step out doubles the window, so the last one shows the
        // whole track again and every cycle starts where the first did.
        for (int d = 0; d < depth; ++d) {
            model.ZoomOut();
            Paint(model);
            points += model.ScreenPoints(0).size();
        }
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
    if (!benchtiming::BestOfRounds(
            rounds, [&] { return Cycles(*longChart, kCycles, 1, pointsLong); },
            [&] { return Cycles(*shortChart, kCycles, 1, pointsShort); }, best, baseline))
        return 1;
    size_t deepLong = 0, deepShort = 0;
    benchtiming::Timing deep, deepBaseline;
    if (!benchtiming::BestOfRounds(
            rounds, [&] { return Cycles(*longChart, kDeepCycles, kDeepDepth, deepLong); },
            [&] { return Cycles(*shortChart, kDeepCycles, kDeepDepth, deepShort); }, deep,
            deepBaseline))
        return 1;
    if (pointsLong == 0 || pointsShort == 0) {
        std::fprintf(stderr, "the layouts found no points\n");
        return 1;
    }
    std::printf(
        "for information, %d cycles %d zooms deep: %.2f ms and %.2f ms a cycle (cpu), "
        "ratio %.2f; points laid out: %zu and %zu\n",
        kDeepCycles, kDeepDepth, deep.cpu * 1e3 / kDeepCycles, deepBaseline.cpu * 1e3 / kDeepCycles,
        deep.cpu / deepBaseline.cpu, deepLong, deepShort);
    std::printf(
        "%d cycles of a zoom step and a scroll step each way from the whole track, best "
        "of %d rounds; points laid out: %zu and %zu\n",
        kCycles, rounds, pointsLong, pointsShort);
    return benchtiming::ReportRatio("1M pts", best, baseline, 3.0) ? 0 : 1;
}
