// GPX export of the placemarks of a project, each with five user field values, two of which the
// export writes (description and type): what one placemark costs in a project of 10,000 against
// what it costs in a project of 1,000 in the same run: at most one and a half times, for the
// larger project's memory. A value looked up by a walk over every value record of the store
// would make the large project's placemarks ten times dearer.
//
// Usage: bench_gpx_placemarks [small [large [rounds]]]   (default 1000, 10000, 5 rounds; best
// round by CPU time)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "store/exchange/gpx_export.h"
#include "store/objects/field_definition.h"
#include "store/objects/poi.h"
#include "store/objects/store_creators.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "store/values/time_value.h"

namespace {

constexpr int kFields = 5;

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

struct Project {
    wivProjectDB db;
    wivObjList pois;
    wivFieldDef_C* fields[kFields] = {};
};

// n placemarks of one type, each with a value for each of the type's five fields.
bool MakeProject(Project& p, const std::string& path, int n) {
    const std::u16string wpath = U16(path);
    if (!wivProjectDB_Open(&p.db, wpath.c_str())) return false;
    wivStore* store = p.db.GetStore();
    wivType_C* type =
        wivStore_CreateType(store, u"Place Mark", u"poi.png", nullptr, nullptr, kKindPOI, false);
    for (int f = 0; f < kFields; ++f) {
        const std::u16string name = U16("field " + std::to_string(f));
        p.fields[f] = wivValD_Create(store, name.c_str(), type, kKindPOI, nullptr, false);
        if (!p.fields[f]) return false;
    }
    wivPoint noPixel;
    wivPoint_Set(noPixel, -1, -1);
    for (int i = 0; i < n; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 8.0 + i * 1e-4, 47.0 + i * 5e-5, 400.0);
        const std::u16string name = U16("Placemark " + std::to_string(i));
        wivPOI_C* poi = wivPOI_Create(&p.db, name.c_str(), type, noPixel, pos, nullptr, 0);
        if (!poi || !p.pois.AddTail(poi)) return false;
        for (int f = 0; f < kFields; ++f) {
            const std::u16string text =
                U16("value " + std::to_string(f) + " of " + std::to_string(i));
            if (!wivStore_CreateValue(store, poi, p.fields[f], text.c_str())) return false;
        }
    }
    return wivProjectDB_Commit(&p.db);
}

// The best CPU time of one placemark's export over the rounds, or -1.
double PerPlacemark(Project& p, const std::string& path, int n, int rounds) {
    wivTime header;
    header.TimeToFileTime(1236233228, 0);
    const std::u16string wpath = U16(path);
    const wivObjList noLines;
    GpxExportOptions options;
    options.descriptionField = p.fields[0];
    options.typeField = p.fields[1];
    options.variant = 2;
    options.headerTime = &header;
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const benchtiming::Stopwatch watch;
        if (!ExportTracksGpx(wpath.c_str(), noLines, p.pois, options)) return -1;
        best = std::min(best, watch.Stop().cpu);
    }
    return best / n;
}

}  // namespace

int main(int argc, char** argv) {
    const int small = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int large = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::string folder = benchfolder::Make("bench-gpx-placemarks");
    if (folder.empty()) return 1;
    const std::string dir = folder;
    double per[2] = {-1, -1};
    const int counts[2] = {small, large};
    for (int k = 0; k < 2; ++k) {
        Project p;
        const std::string sub = dir + "/" + std::to_string(counts[k]);
        std::filesystem::create_directory(sub);
        if (MakeProject(p, sub + "/ulvouser.poi", counts[k])) {
            per[k] = PerPlacemark(p, sub + "/placemarks.gpx", counts[k], rounds);
        }
    }
    std::filesystem::remove_all(dir);
    if (per[0] < 0 || per[1] < 0) {
        std::fprintf(stderr, "making or exporting a project failed\n");
        return 1;
    }
    const double ratio = per[1] / per[0];
    std::printf("placemarks with %d fields each, best of %d rounds, cpu time\n", kFields, rounds);
    std::printf("%6d placemarks: %8.2f us a placemark\n", small, per[0] * 1e6);
    std::printf("%6d placemarks: %8.2f us a placemark\n", large, per[1] * 1e6);
    std::printf("ratio %.2f (limit 1.50)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}
