// Routes of the route list: a GPX route read in as a route with a place a point, and a route made
// through chosen places. What a point costs in a route of 100,000 points against one of 10,000,
// and what a place costs in a route through 5,000 places against one through 500, each in a
// new project of its own in the same run: at most one and a half times each. Work done once a
// point (zoom levels, a scan of the route) would make the long routes' points dearer.
//
// Usage: bench_gpx_routes [rounds [small large]]   (default 3 rounds of 10,000 and 100,000
// points; best round by CPU time)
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
#include "panels/gpx_poi_fields.h"
#include "panels/gpx_routes.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/values/geo_pixel.h"

namespace {

using benchtiming::Stopwatch;

// A GPX file of one route of n points wandering round a town.
std::string WriteRoute(const std::string& path, int n) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\">"
           "<rte><name>Long</name><extensions><bname>A</bname></extensions>\n";
    char line[160];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line,
                      "<rtept lat=\"%.6f\" lon=\"%.6f\"><name>P%d</name></rtept>\n",
                      47.0 + (i % 1000) * 1e-4, 8.0 + (i / 1000) * 1e-3 + (i % 7) * 1e-5, i);
        out << line;
    }
    out << "</rte></gpx>\n";
    return path;
}

bool NewProject(CProjectMgr& manager, int number) {
    manager.CloseActiveProject();
    std::u16string name = platform::FromUtf8("Bench" + std::to_string(number));
    int32_t code = 0;
    return manager.CreateNewProject(name, code, true) != nullptr;
}

// Places of the active project, n of them.
std::vector<wivPOI_C*> MakePlaces(int n) {
    std::vector<wivPOI_C*> places;
    wivType_C* type = FindGpxType(kTypeGpxPOI);
    wivPoint noPixel;
    wivPoint_Set(noPixel, -1, -1);
    for (int i = 0; i < n; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 8.0 + (i / 100) * 1e-3, 47.0 + (i % 100) * 1e-4, 400);
        places.push_back(wivPOI_Create(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Place", type,
                                       noPixel, pos, nullptr, 0));
    }
    return places;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = benchfolder::Make("bench-gpx-routes");
    if (folder.empty()) return 1;
    const std::string dir = folder;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(dir + "/program"));
    if (manager.SetWorkspacePath(platform::FromUtf8(dir + "/ws")) != 0) return 1;

    int project = 0;
    bool ok = true;
    const int importSizes[2] = {argc > 3 ? std::max(1, std::atoi(argv[2])) : 10000,
                                argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000};
    double importEach[2] = {1e30, 1e30};
    for (int k = 0; k < 2 && ok; ++k) {
        const std::string gpx = WriteRoute(dir + "/route.gpx", importSizes[k]);
        for (int r = 0; r < rounds && ok; ++r) {
            ok = NewProject(manager, ++project);
            wivLine_C* route = nullptr;
            const Stopwatch watch;
            ok = ok && ImportGpxRoute(platform::FromUtf8(gpx).c_str(), &route) == kLoggerDone;
            importEach[k] = std::min(importEach[k], watch.Stop().cpu / importSizes[k]);
            ok = ok && wivLine_CountWayPoints(route) == importSizes[k];
        }
    }
    const int placeSizes[2] = {500, 5000};
    double placeEach[2] = {1e30, 1e30};
    for (int k = 0; k < 2 && ok; ++k) {
        for (int r = 0; r < rounds && ok; ++r) {
            ok = NewProject(manager, ++project);
            const std::vector<wivPOI_C*> places = MakePlaces(placeSizes[k]);
            const Stopwatch watch;
            wivLine_C* route = CreateRouteThroughPOIs(places, std::tm{});
            placeEach[k] = std::min(placeEach[k], watch.Stop().cpu / placeSizes[k]);
            ok = route && wivLine_CountWayPoints(route) == placeSizes[k];
        }
    }
    manager.CloseActiveProject();
    std::filesystem::remove_all(dir);
    if (!ok) {
        std::fprintf(stderr, "an import or a route failed\n");
        return 1;
    }
    const double importRatio = importEach[1] / importEach[0];
    const double placeRatio = placeEach[1] / placeEach[0];
    std::printf("GPX route read in, best of %d rounds, cpu time\n", rounds);
    std::printf("%7d points: %8.2f us a point\n", importSizes[0], importEach[0] * 1e6);
    std::printf("%7d points: %8.2f us a point\n", importSizes[1], importEach[1] * 1e6);
    std::printf("ratio %.2f (limit 1.50)\n", importRatio);
    std::printf("route through places, best of %d rounds, cpu time\n", rounds);
    std::printf("%7d places: %8.2f us a place\n", placeSizes[0], placeEach[0] * 1e6);
    std::printf("%7d places: %8.2f us a place\n", placeSizes[1], placeEach[1] * 1e6);
    std::printf("ratio %.2f (limit 1.50)\n", placeRatio);
    return importRatio <= 1.5 && placeRatio <= 1.5 ? 0 : 2;
}
