// The planner map page's record of a route whose line has a million points (every one shown:
// the line zigzags), as the map pane hands it to the page, against a baseline in the same run
// that formats the same coordinates, taken from a plain array, with std::to_chars into bytes.
// The baseline's point array is compared with the record's, so both sides format exactly the
// same numbers. The record may cost twice the baseline: it is text in UTF-16, twice the bytes,
// written once into the string the page gets. The verdict takes the CPU times.
//
// Usage: bench_plan_map_records [points [rounds]]   (default 1000000 points, 3 rounds; best)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/zigzag_line.h"
#include "planner/plan_route.h"
#include "planner/ui/plan_map_tables.h"
#include "store/projects/project_db.h"

int main(int argc, char** argv) {
    const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000u;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string folder = benchfolder::Make("bench-plan-records");
    if (folder.empty()) return 1;
    wivProjectDB db;
    wivLine_C* line = zigzag::MakeProject(db, std::string(folder) + "/ulvouser.poi", n);
    if (!line) {
        std::fprintf(stderr, "making the project failed\n");
        return 1;
    }
    const CPlanRoute route(line);
    const std::vector<zigzag::Point> points = zigzag::Points(n);
    std::u16string record;
    std::string baseline;
    benchtiming::Timing best, bestBase;
    if (!benchtiming::BestOfRounds(
            rounds,
            [&] {
                const benchtiming::Stopwatch watch;
                record = RoutePageArgs(&route).front();
                return watch.Stop();
            },
            [&] {
                const benchtiming::Stopwatch watch;
                baseline = zigzag::BaselineArray(points);
                return watch.Stop();
            },
            best, bestBase)) {
        return 1;
    }
    const std::string narrow(record.begin(), record.end());
    const bool same = zigzag::PathArrayOf(narrow) == baseline;
    std::filesystem::remove_all(folder);
    std::printf("points %u, record %.1f MB, same coordinates %s\n", n, narrow.size() / 1048576.0,
                same ? "yes" : "NO");
    const bool fast = benchtiming::ReportRatio("route record", best, bestBase, 2.0);
    return same && fast ? 0 : 1;
}
