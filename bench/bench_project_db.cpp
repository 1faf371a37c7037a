// Making a project with one long track through the program's own creation path (the batch the
// track import uses: waypoints with their logger records, the line, the commit), against the
// bare SQLite insert of the same rows in one transaction (long_track_project.h), at several
// track lengths: the ratio at each, at most 2 (the records, the segment tree and the zoom levels
// on top of the rows), and how the cost a point grows from the shortest to the longest, at
// most 1.3 (nothing done per point may grow with the track). The verdict takes the CPU times, which
// other programs on a busy machine do not inflate.
//
// Usage: bench_project_db [rounds [points ...]]   (default 3 rounds; 100000 and 1000000 points;
//                                                  add 10000000 for the long run, about 3 GB)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/long_track_project.h"

namespace {

using namespace longtrack;

struct Result {
    uint32_t points = 0;
    Timing project{1e30, 1e30};
    Timing baseline{1e30, 1e30};
    double Ratio() const { return project.cpu / baseline.cpu; }
    double MicrosAPoint() const { return project.cpu * 1e6 / points; }
};

Timing Best(const Timing& a, const Timing& b) {
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<uint32_t> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(static_cast<uint32_t>(std::atol(argv[i])));
    if (sizes.empty()) sizes = {100000u, 1000000u};
    const std::string folder = benchfolder::Make("bench-project-db");
    if (folder.empty()) return 1;
    const std::string project = std::string(folder) + "/ulvouser.poi";
    const std::string baseline = std::string(folder) + "/baseline.poi";

    std::vector<Result> results;
    bool ok = true;
    for (uint32_t n : sizes) {
        Result r;
        r.points = n;
        // Alternating rounds, best of each: a busy machine slows single runs unevenly.
        for (int round = 0; round < rounds && ok; ++round) {
            std::filesystem::remove(project);
            std::filesystem::remove(baseline);
            const Timing ours = WriteProject(project, n);
            const Timing bare = WriteBaseline(baseline, n);
            ok = ours.cpu >= 0 && bare.cpu >= 0;
            r.project = Best(r.project, ours);
            r.baseline = Best(r.baseline, bare);
        }
        if (!ok) break;
        results.push_back(r);
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("track made through the creation path against the bare SQLite insert, best of %d\n",
                rounds);
    std::printf("  points      project cpu  baseline cpu  ratio   us a point\n");
    bool met = true;
    for (const Result& r : results) {
        std::printf("  %9u   %9.3f s   %9.3f s  %5.2f   %6.2f\n", r.points, r.project.cpu,
                    r.baseline.cpu, r.Ratio(), r.MicrosAPoint());
        met = met && r.Ratio() <= 2.0;
    }
    std::printf("ratio target <= 2 at every length: %s\n", met ? "met" : "MISSED");
    // Growth from the shortest to the longest track (the fixed costs of a file make short
    // tracks dearer a point, which is no growth).
    const auto byLength =
        std::minmax_element(results.begin(), results.end(),
                            [](const Result& a, const Result& b) { return a.points < b.points; });
    const double growth = byLength.second->MicrosAPoint() / byLength.first->MicrosAPoint();
    std::printf("cost a point, longest over shortest track: %.2f (target <= 1.3)\n", growth);
    met = met && growth <= 1.3;
    return met ? 0 : 2;
}
