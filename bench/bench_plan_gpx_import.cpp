// A GPX track whose every point is named, imported into a plan of the planner: each named point
// becomes a placemark on the track's route. The CPU time a named point of a 20,000-point file
// against that of a 2,000-point file, in one project and process: the larger file's cost a point
// must stay within 1.5 times the smaller's. A placemark linked to its route by a walk of the
// route's view points or a search of its vertices would make the larger file's points ten times
// dearer.
// The verdict takes the CPU times, which other programs on a busy machine do not inflate.
//
// Usage: bench_plan_gpx_import [small [large [rounds]]]   (default 2000, 20000, 3 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/workspace_bench.h"
#include "planner/place_mark.h"
#include "planner/plan_exchange.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"

namespace {

using benchtiming::BestOf;
using benchtiming::Timing;

// One track of n points a second and a few metres apart, each with a name of its own.
bool WriteTrack(const std::string& path, int n) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Named</name><trkseg>\n";
    char line[200];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><time>2024-05-01T%02d:%02d:%02dZ</time>"
                      "<name>Point %d</name></trkpt>\n",
                      47 + i * 2e-5, 8 + (i % 1000) * 3e-5, 6 + i / 3600, i / 60 % 60, i % 60, i);
        out << line;
    }
    out << "</trkseg></trk></gpx>\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const int small = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int large = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string folder = benchfolder::Make("bench-plan-gpx-import");
    if (folder.empty()) return 1;
    const std::string root = folder;
    if (!benchworkspace::Open(root) || !benchworkspace::NewProject(u"plannerPrj") ||
        !WriteTrack(root + "/small.gpx", small) || !WriteTrack(root + "/large.gpx", large)) {
        std::fprintf(stderr, "no project or no file\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    PlanList plans;
    auto import = [&](const char* file, int named) {
        return [&, file, named] {
            CPlanProject* plan = PlanList_CreatePlan(plans, platform::FromUtf8(file));
            std::vector<CPlanRoute*> routes;
            if (!PlanModel_ImportGpx(plan, platform::FromUtf8(root + "/" + file), routes))
                return false;
            size_t onRoute = 0;
            for (const auto& placeMark : plan->GetPlacemarks())
                onRoute += placeMark->GetRoute() != nullptr;
            return routes.size() == 1 && onRoute == static_cast<size_t>(named);
        };
    };
    const Timing few = BestOf(rounds, import("small.gpx", small));
    const Timing many = BestOf(rounds, import("large.gpx", large));
    plans.clear();
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    std::filesystem::remove_all(folder);
    if (few.cpu < 0 || many.cpu < 0) {
        std::fprintf(stderr, "an import went wrong\n");
        return 1;
    }
    const double fewEach = few.cpu * 1e6 / small;
    const double manyEach = many.cpu * 1e6 / large;
    std::printf("GPX track of named points imported into a plan, the best of %d rounds\n", rounds);
    std::printf("  named points   wall        cpu        us a point (cpu)\n");
    std::printf("  %12d   %7.3f s   %7.3f s   %9.2f\n", small, few.wall, few.cpu, fewEach);
    std::printf("  %12d   %7.3f s   %7.3f s   %9.2f\n", large, many.wall, many.cpu, manyEach);
    const double growth = manyEach / fewEach;
    const bool met = growth <= 1.5;
    std::printf("cost a point, %d over %d: %.2f (target <= 1.5): %s\n", large, small, growth,
                met ? "met" : "MISSED");
    return met ? 0 : 2;
}
