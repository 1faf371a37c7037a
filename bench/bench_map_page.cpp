// The map pane's page of a project whose track has a million points (every one shown: the
// track zigzags), against a baseline in the same run that formats the same coordinates, taken
// from a plain array, with std::to_chars into a byte buffer and writes them. The baseline's
// point array is compared with the page's, so both sides format exactly the same numbers. The
// page may cost twice the baseline: it walks the project and builds its text in UTF-16, which
// it then saves as UTF-8.
//
// Both sides are timed by the wall clock and by the process's CPU time; the verdict takes the
// CPU times, which other programs on a busy machine do not inflate.
//
// Usage: bench_map_page [points [rounds]]   (default 1000000 points, 3 rounds; best round)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/wide_text_buffer.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "bench/zigzag_line.h"
#include "store/exchange/export_file.h"
#include "store/projects/project_db.h"
#include "webmap/map_pane_page.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using benchtiming::Stopwatch;
using benchtiming::Timing;
using longtrack::U16;

using zigzag::Point;

Timing WritePage(wivProjectDB& db, const std::string& path) {
    const Stopwatch watch;
    MapPaneInputs in;
    in.db = &db;
    in.webBase = u"file:///usr/share/Dravensor_daze/";
    in.productPath = u"/usr/share/Dravensor_daze/";
    const MapPanePage page(in);
    quvoWTextBuf_C text;
    if (!page.Write(text) || !wivSaveUtf8(text, U16(path).c_str(), true)) return {};
    return watch.Stop();
}

// The baseline: the page's point array straight into bytes.
Timing WriteBaseline(const std::string& path, const std::vector<Point>& points) {
    const Stopwatch watch;
    const std::string out = zigzag::BaselineArray(points);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok) return {};
    return watch.Stop();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000u;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string folder = benchfolder::Make("bench-map-page");
    if (folder.empty()) return 1;
    const std::string ours = std::string(folder) + "/GMapV3TmpFile0.htm";
    const std::string base = std::string(folder) + "/baseline.txt";
    wivProjectDB db;
    const Clock::time_point made = Clock::now();
    if (!zigzag::MakeProject(db, std::string(folder) + "/ulvouser.poi", n)) {
        std::fprintf(stderr, "making the project failed\n");
        return 1;
    }
    std::printf("project of %u points made in %.1f s\n", n, Seconds(made));
    const std::vector<Point> points = zigzag::Points(n);
    Timing best, bestBase;
    if (!benchtiming::BestOfRounds(
            rounds, [&] { return WritePage(db, ours); },
            [&] { return WriteBaseline(base, points); }, best, bestBase)) {
        return 1;
    }
    const std::string page = ReadAll(ours);
    const bool same = zigzag::PathArrayOf(page) == ReadAll(base);

    std::filesystem::remove_all(folder);
    std::printf("points %u, page %.1f MB, same coordinates %s\n", n, page.size() / 1048576.0,
                same ? "yes" : "NO");
    const bool fast = benchtiming::ReportRatio("page", best, bestBase, 2.0);
    return same && fast ? 0 : 1;
}
