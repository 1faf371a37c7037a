// The heatmap of every trip as a map first shows it: the points of 1,000 activities of 10,000
// points each (rides from a few homes over shared streets, as a user's years of trips lie), their
// index made and the tiles of a first view drawn within 2 s of the thread's CPU time; then each
// further tile, of zoom levels 3 to 16 picked at random where the trips are, within 20 ms. The
// points are taken as the program holds them once read from the projects' databases (latitude
// and longitude); a tile's time is its pixels counted and coloured. Beside it, a baseline in the
// same run: a plain sort of as many numbers.
//
// Usage: bench_heatmap_tiles [activities] [points]   (default 1000 10000)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "bench/cpu_timing.h"
#include "webmap/heat_index.h"

namespace {

using benchtiming::Percentile;
using benchtiming::ThreadCpuMs;

constexpr double kFirstViewLimitMs = 2000;
constexpr double kTileLimitMs = 20;
// The first view: 1024 by 700 pixels at zoom 12 around the first home, 5 by 4 tiles.
constexpr int kViewZoom = 12;
constexpr int kViewColumns = 5, kViewRows = 4;

struct Point {
    double lat, lon;
};

struct MapTile {
    int z, x, y;
};

MapTile TileAt(double latitude, double longitude, int z) {
    const double n = std::ldexp(1.0, z), phi = latitude * M_PI / 180.0;
    return {z, static_cast<int>(std::floor((longitude + 180.0) / 360.0 * n)),
            static_cast<int>(std::floor((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n))};
}

}  // namespace

int main(int argc, char** argv) {
    const int activities = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
    const int perActivity = argc > 2 ? std::max(100, std::atoi(argv[2])) : 10000;

    // Rides from five homes: random walks of a few metres a step that keep their heading for a
    // while, so that many pass the same places.
    std::mt19937 random(131);
    std::normal_distribution<double> step(0, 0.00004);
    const Point homes[] = {{47.2692, 11.3933},
                           {47.2710, 11.4040},
                           {47.2600, 11.3800},
                           {47.3100, 11.5000},
                           {47.2000, 11.2500}};
    std::vector<Point> points;
    points.reserve(size_t(activities) * perActivity);
    for (int a = 0; a < activities; ++a) {
        Point at = homes[a % 5];
        double dlat = 0, dlon = 0;
        for (int i = 0; i < perActivity; ++i) {
            dlat = 0.95 * dlat + step(random);
            dlon = 0.95 * dlon + step(random);
            at.lat += dlat;
            at.lon += dlon;
            points.push_back(at);
        }
    }

    // The first view: the index of every point, and the view's tiles drawn.
    OverlayPixels pixels;
    size_t drawn = 0;
    const double start = ThreadCpuMs();
    std::vector<uint64_t> codes;
    codes.reserve(points.size());
    for (const Point& p : points) {
        uint64_t code = 0;
        if (HeatCode(p.lat, p.lon, &code)) codes.push_back(code);
    }
    const std::shared_ptr<const HeatIndex> index = HeatIndex().Add(std::move(codes));
    const MapTile middle = TileAt(homes[0].lat, homes[0].lon, kViewZoom);
    for (int row = 0; row < kViewRows; ++row) {
        for (int column = 0; column < kViewColumns; ++column) {
            drawn += index->Render(kViewZoom, middle.x - kViewColumns / 2 + column,
                                   middle.y - kViewRows / 2 + row, &pixels);
        }
    }
    const double firstView = ThreadCpuMs() - start;

    // Further tiles where the trips are, at every zoom level a user scrolls through.
    std::vector<double> times;
    std::uniform_int_distribution<size_t> anyPoint(0, points.size() - 1);
    std::uniform_int_distribution<int> anyZoom(3, kHeatDeepestZoom);
    constexpr int kTiles = 600;
    for (int i = 0; i < kTiles; ++i) {
        const Point& p = points[anyPoint(random)];
        const MapTile t = TileAt(p.lat, p.lon, anyZoom(random));
        const double begin = ThreadCpuMs();
        drawn += index->Render(t.z, t.x, t.y, &pixels);
        times.push_back(ThreadCpuMs() - begin);
    }

    // The baseline: a sort of as many numbers.
    std::vector<uint64_t> numbers(points.size());
    for (uint64_t& n : numbers) n = random();
    const double sortStart = ThreadCpuMs();
    std::sort(numbers.begin(), numbers.end());
    const double sortMs = ThreadCpuMs() - sortStart;

    const double median = Percentile(times, 0.5), p99 = Percentile(times, 0.99);
    const double slowest = *std::max_element(times.begin(), times.end());
    std::printf(
        "heatmap of %d activities of %d points (%zu points): first view (index and %d "
        "tiles) %.0f ms of CPU (limit %.0f); a plain sort of as many numbers %.0f ms\n",
        activities, perActivity, points.size(), kViewColumns * kViewRows, firstView,
        kFirstViewLimitMs, sortMs);
    std::printf(
        "further tiles: %d, median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms "
        "(limit %.0f)\n",
        kTiles, median, p99, slowest, kTileLimitMs);
    const bool pass = drawn > 0 && firstView < kFirstViewLimitMs && slowest < kTileLimitMs;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
