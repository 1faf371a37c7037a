// Routing along roads over a synthetic city: an OpenStreetMap extract of more than 100 MB that
// the benchmark writes itself (arterial roads every 800 m, each block a comb of residential
// streets with dead-end side streets, footpaths across the blocks, curved enough that the
// routing data keeps their nodes), made into routing data through the planner's data build
// (planetsplitter with progress), then routed through the planner's routing helper as the map
// asks it:
//   1. the data of the extract within 5 minutes, with progress all along;
//   2. a route of 50 km across the city within 200 ms, for each profile;
//   3. 1,000 re-routes of a dragged waypoint (its two legs of about 2 km each), each within
//      100 ms.
// Each figure takes the best of the rounds; beside it the same work of the routing engine in
// this process, without the helper, as the baseline (its ratio shows what the helper costs).
//
// Usage: bench_routing [rounds]   (default 3)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "planner/routing/routing_data_build.h"
#include "planner/routing/routing_engine.h"
#include "planner/routing/routing_process.h"

namespace {

constexpr double kLat0 = 50.0;
constexpr double kLon0 = 7.0;
constexpr double kKmLat = 1 / 111.2;
const double kKmLon = 1 / (111.2 * std::cos((kLat0 + 0.4) * M_PI / 180));
constexpr int kCells = 100;  // 100 blocks of 800 m a side: 80 km across
constexpr double kCellKm = 0.8;
constexpr int kPieces = 8;  // nodes of an arterial side, 100 m apart

// Writes the city; its size in bytes, or -1.
long long WriteCity(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return -1;
    long long next = 0;
    const auto node = [&](double eastKm, double northKm) {
        std::fprintf(f, " <node id=\"%lld\" version=\"1\" lat=\"%.7f\" lon=\"%.7f\"/>\n", ++next,
                     kLat0 + northKm * kKmLat, kLon0 + eastKm * kKmLon);
        return next;
    };
    struct Way {
        std::vector<long long> nodes;
        const char* highway;
        std::string name;
    };
    std::vector<Way> ways;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n");
    const int n = kCells + 1;
    std::vector<long long> junction(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) junction[i * n + j] = node(j * kCellKm, i * kCellKm);
    // The sides of the blocks along the arterials, gently curved.
    std::vector<std::vector<long long>> rows(n * kCells), columns(n * kCells);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < kCells; ++j) {
            for (int k = 1; k < kPieces; ++k) {
                const double along = j * kCellKm + k * kCellKm / kPieces;
                rows[i * kCells + j].push_back(node(along, i * kCellKm + 0.006 * std::sin(k)));
                columns[i * kCells + j].push_back(node(i * kCellKm + 0.006 * std::sin(k), along));
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        Way row{{}, i % 3 == 0 ? "primary" : "secondary", "Avenue " + std::to_string(i)};
        Way column{{}, i % 3 == 0 ? "primary" : "secondary", "Street " + std::to_string(i)};
        for (int j = 0; j < kCells; ++j) {
            row.nodes.push_back(junction[i * n + j]);
            column.nodes.push_back(junction[j * n + i]);
            for (long long id : rows[i * kCells + j]) row.nodes.push_back(id);
            for (long long id : columns[i * kCells + j]) column.nodes.push_back(id);
        }
        row.nodes.push_back(junction[i * n + kCells]);
        column.nodes.push_back(junction[kCells * n + i]);
        ways.push_back(std::move(row));
        ways.push_back(std::move(column));
    }
    // Each block: a residential spine from its west side to its east side with side streets,
    // and a footpath from its south-west corner to the spine.
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const double y = i * kCellKm + kCellKm / 2;
            Way spine{{columns[j * kCells + i][kPieces / 2 - 1]},
                      "residential",
                      "Lane " + std::to_string(i) + "-" + std::to_string(j)};
            for (int k = 1; k < 2 * kPieces; ++k) {
                const double x = j * kCellKm + k * kCellKm / (2 * kPieces);
                const long long on = node(x, y + 0.004 * std::sin(1.3 * k));
                spine.nodes.push_back(on);
                if (k % 2 == 0) {
                    for (int side : {1, -1}) {
                        Way dead{{on}, "residential", ""};
                        for (int t = 1; t <= 6; ++t)
                            dead.nodes.push_back(node(x + 0.005 * t * t, y + side * 0.055 * t));
                        ways.push_back(std::move(dead));
                    }
                }
            }
            spine.nodes.push_back(columns[(j + 1) * kCells + i][kPieces / 2 - 1]);
            Way path{{junction[i * n + j]}, "footway", ""};
            for (int t = 1; t <= 5; ++t)
                path.nodes.push_back(node(j * kCellKm + 0.06 * t, i * kCellKm + 0.03 * t * t / 5));
            path.nodes.push_back(spine.nodes[3]);
            ways.push_back(std::move(spine));
            ways.push_back(std::move(path));
        }
    }
    for (size_t w = 0; w < ways.size(); ++w) {
        std::fprintf(f, " <way id=\"%zu\" version=\"1\">\n", w + 1);
        for (long long id : ways[w].nodes) std::fprintf(f, "  <nd ref=\"%lld\"/>\n", id);
        std::fprintf(f, "  <tag k=\"highway\" v=\"%s\"/>\n", ways[w].highway);
        if (!ways[w].name.empty())
            std::fprintf(f, "  <tag k=\"name\" v=\"%s\"/>\n", ways[w].name.c_str());
        std::fprintf(f, " </way>\n");
    }
    std::fprintf(f, "</osm>\n");
    const long long size = std::ftell(f);
    return std::fclose(f) == 0 ? size : -1;
}

RoutePoint At(double eastKm, double northKm) {
    return {kLat0 + northKm * kKmLat, kLon0 + eastKm * kKmLon};
}

double Ms(const benchtiming::Stopwatch& watch) {
    return watch.Stop().wall * 1000;
}

// A leg through the helper or the engine, its wall time in ms; -1 when it found no way.
template <class Router>
double TimedLeg(Router& route, const char* profile, bool quickest, RoutePoint from, RoutePoint to,
                double* km) {
    const benchtiming::Stopwatch watch;
    const RouteLeg leg = route(profile, quickest, from, to);
    const double ms = Ms(watch);
    if (km) *km = leg.distanceKm;
    return leg.failure == RouteFailure::kNone ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = benchfolder::Make("bench-routing");
    if (folder.empty()) return 1;
    const std::string extract = folder + "/city.osm";
    const long long bytes = WriteCity(extract);
    std::printf("synthetic city extract: %.1f MB\n", bytes / 1e6);
    bool ok = bytes >= 100'000'000;
    if (!ok) std::printf("the extract came out under 100 MB\n");

    // 1. The data, with its progress.
    const std::string data = folder + "/data";
    int reports = 0;
    double lastFraction = 0;
    int phases = 0;
    CRoutingDataBuild::Phase lastPhase = CRoutingDataBuild::kReading;
    bool backwards = false;
    const benchtiming::Stopwatch buildWatch;
    const auto outcome =
        CRoutingDataBuild::Run(extract, data, [&](const CRoutingDataBuild::Progress& p) {
            ++reports;
            backwards = backwards || p.fraction < lastFraction;
            if (p.phase != lastPhase) ++phases;
            lastFraction = p.fraction;
            lastPhase = p.phase;
            return true;
        });
    const double buildSeconds = buildWatch.Stop().wall;
    const bool built = outcome.result == CRoutingDataBuild::Result::kDone;
    const bool buildOk = built && buildSeconds <= 300 && reports >= 10 && phases >= 5 && !backwards;
    std::printf(
        "1. data of the extract: %.1f s (limit 300 s), %d progress reports through %d "
        "phases, reaching %.0f%%: %s\n",
        buildSeconds, reports, phases + 1, lastFraction * 100, buildOk ? "PASS" : "FAIL");
    if (!built) {
        std::printf("   the data build failed: %s\n", outcome.details.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }
    ok = ok && buildOk;

    CRoutingProcess::Options options;
    options.helper = GTS_BINARY_DIR "/Kalvermont/Kalvermont_routing";
    options.dataFolder = data;
    CRoutingProcess helper(options);
    const auto viaHelper = [&](const char* profile, bool quickest, RoutePoint from, RoutePoint to) {
        return helper.Route({profile, quickest, from, to});
    };
    CRoutingEngine engine;
    if (engine.Open(data, CRoutingEngine::kInstalledProfiles) != CRoutingEngine::OpenResult::kOk) {
        std::printf("the routing engine cannot open the data\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    const auto inProcess = [&](const char* profile, bool quickest, RoutePoint from, RoutePoint to) {
        return engine.Route(profile, quickest, from, to);
    };
    // The helper started and its data read before the clock runs.
    TimedLeg(viaHelper, "foot", false, At(1, 1), At(2, 2), nullptr);

    // 2. 50 km across the city, west to east a little north of the middle.
    const RoutePoint west = At(4, 30.5), east = At(54, 34.5);
    bool crossOk = true;
    const struct {
        const char* profile;
        bool quickest;
    } crossings[] = {{"foot", false}, {"hiking", false}, {"bicycle", false}, {"motorcar", true}};
    for (const auto& c : crossings) {
        double best = 1e9, baseline = 1e9, km = 0;
        for (int r = 0; r < rounds; ++r) {
            const double ms = TimedLeg(viaHelper, c.profile, c.quickest, west, east, &km);
            const double base = TimedLeg(inProcess, c.profile, c.quickest, west, east, nullptr);
            if (ms < 0 || base < 0) best = 1e9;
            if (ms >= 0) best = std::min(best, ms);
            if (base >= 0) baseline = std::min(baseline, base);
        }
        const bool pass = best <= 200 && km >= 50;
        crossOk = crossOk && pass;
        std::printf(
            "2. %-8s %s %.1f km: %.1f ms (limit 200 ms), in-process engine %.1f ms "
            "(ratio %.2f): %s\n",
            c.profile, c.quickest ? "quickest" : "shortest", km, best, baseline, best / baseline,
            pass ? "PASS" : "FAIL");
    }
    ok = ok && crossOk;

    // 3. A waypoint between two others 4 km apart, dragged 1,000 steps of 4 m around a block:
    // each step asks for its two legs.
    const RoutePoint before = At(20, 20.3), after = At(24, 20.3);
    double bestWorst = 1e9, bestMedian = 1e9, baselineWorst = 1e9;
    bool dragFound = true;
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> times, base;
        for (int step = 0; step < 1000; ++step) {
            const double angle = step * 2 * M_PI / 1000;
            const RoutePoint at = At(22 + 0.6 * std::cos(angle), 21 + 0.6 * std::sin(angle));
            const benchtiming::Stopwatch watch;
            const double a = TimedLeg(viaHelper, "foot", false, before, at, nullptr);
            const double b = TimedLeg(viaHelper, "foot", false, at, after, nullptr);
            times.push_back(Ms(watch));
            dragFound = dragFound && a >= 0 && b >= 0;
            const benchtiming::Stopwatch baseWatch;
            TimedLeg(inProcess, "foot", false, before, at, nullptr);
            TimedLeg(inProcess, "foot", false, at, after, nullptr);
            base.push_back(Ms(baseWatch));
        }
        std::sort(times.begin(), times.end());
        std::sort(base.begin(), base.end());
        bestWorst = std::min(bestWorst, times.back());
        bestMedian = std::min(bestMedian, times[times.size() / 2]);
        baselineWorst = std::min(baselineWorst, base.back());
    }
    const bool dragOk = dragFound && bestWorst <= 100;
    std::printf(
        "3. 1,000 re-routes of a dragged waypoint: slowest %.1f ms (limit 100 ms), "
        "median %.1f ms; in-process engine slowest %.1f ms: %s\n",
        bestWorst, bestMedian, baselineWorst, dragOk ? "PASS" : "FAIL");
    if (!dragFound) std::printf("   a leg of the drag found no way\n");
    ok = ok && dragOk;

    engine.Close();
    std::filesystem::remove_all(folder);
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
