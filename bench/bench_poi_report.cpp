// The POI report of a project: what a placemark costs in a report of 100,000 placemarks against
// one of 10,000, each with its category and fields and both coordinate columns in a datum of the
// user's, in the same run: at most one and a half times, for the large report's memory. A field
// looked up by a walk over the store, or a conversion made anew for every position, would make
// the large report's placemarks dearer or the report slow.
//
// Usage: bench_poi_report [rounds]   (default 3 rounds; best round by CPU time)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/options_store.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "panels/gpx_poi_fields.h"
#include "panels/poi_report.h"
#include "platform/utf16.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/values/geo_pixel.h"

namespace {

bool MakePlaces(int number, int count) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.CloseActiveProject();
    std::u16string name = platform::FromUtf8("Report" + std::to_string(number));
    int32_t code = 0;
    if (!manager.CreateNewProject(name, code, true)) return false;
    wivType_C* type = FindGpxType(kTypeGpxPOI);
    wivPoint noPixel;
    wivPoint_Set(noPixel, -1, -1);
    for (int i = 0; i < count; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 108.0 + (i / 1000) * 1e-3, 34.0 + (i % 1000) * 1e-4, 400);
        const std::u16string place = platform::FromUtf8("Place " + std::to_string(i));
        wivPOI_C* poi =
            wivPOI_Create(manager.GetActiveDB(), place.c_str(), type, noPixel, pos, nullptr, 0);
        if (!poi) return false;
        wivPOI_SetFieldText(type, poi, kPoiTypeIndex, u"0x3000000");
        wivPOI_SetFieldText(type, poi, kPoiCreateTime, u"2024/3/5 9:7:2");
        wivPOI_SetFieldText(type, poi, kPoiComment, u"a comment, with a comma");
    }
    return wivProjectDB_Commit(manager.GetActiveDB());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = benchfolder::Make("bench-poi-report");
    if (folder.empty()) return 1;
    const std::string dir = folder;
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(dir + "/program"));
    if (manager.SetWorkspacePath(platform::FromUtf8(dir + "/ws")) != 0) return 1;
    CProjectMgr::CoorDatumData datums[3] = {{6378388, 297, -87, -98, -121},
                                            {6378245, 298.3, 15.8, -154.4, -82.3},
                                            {6378140, 298.257, 24, -123, -94}};
    Opt_SetDefinedCoorDatum(datums);
    Opt_SetCoorFormat(0, u"Beijing 1954");

    const int sizes[2] = {10000, 100000};
    double each[2] = {1e30, 1e30};
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
        ok = MakePlaces(k, sizes[k]);
        const std::u16string report = platform::FromUtf8(dir + "/report.csv");
        for (int r = 0; r < rounds && ok; ++r) {
            const benchtiming::Stopwatch watch;
            ok = WritePoiReport(report.c_str(), kPoiReportBoth) == PoiReportResult::kWritten;
            each[k] = std::min(each[k], watch.Stop().cpu / sizes[k]);
        }
    }
    manager.CloseActiveProject();
    std::filesystem::remove_all(dir);
    if (!ok) {
        std::fprintf(stderr, "making the places or writing the report failed\n");
        return 1;
    }
    const double ratio = each[1] / each[0];
    std::printf("POI report with both coordinate columns, best of %d rounds, cpu time\n", rounds);
    std::printf("%7d placemarks: %8.2f us a placemark\n", sizes[0], each[0] * 1e6);
    std::printf("%7d placemarks: %8.2f us a placemark\n", sizes[1], each[1] * 1e6);
    std::printf("ratio %.2f (limit 1.50)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}
