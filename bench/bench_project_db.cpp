// Writing and opening a project with one track of a million points (each with its logger
// record), against the bare SQLite baseline of the same rows (long_track_project.h).
//
// Usage: bench_project_db [points [rounds]]   (default 1000000 points, 3 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/long_track_project.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"

namespace {

using namespace longtrack;

double OpenProject(const std::string& path, uint32_t n) {
    std::u16string wpath = U16(path);
    Clock::time_point start = Clock::now();
    wivStore store;
    if (!store.Open(wivKindTable(), wpath.c_str(), nullptr)) return -1;
    const double t = Seconds(start);
    if (store.GetDB()->GetPool(kKindWP)->Count(true) != n ||
        store.GetDB()->GetPool(kKindGPSLog)->Count(true) != n) {
        return -1;
    }
    store.Close();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    // Each side runs several rounds, alternating, and keeps its best time: a busy machine
    // slows single runs unevenly.
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    char folder[] = "/tmp/bench-project-db-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string project = std::string(folder) + "/ulvouser.poi";
    const std::string baseline = std::string(folder) + "/baseline.poi";

    double write = 1e30, open = 1e30, baseWrite = 1e30, baseRead = 1e30;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        std::filesystem::remove(project);
        std::filesystem::remove(baseline);
        const double times[] = {WriteProject(project, n), OpenProject(project, n),
                                WriteBaseline(baseline, n), ReadBaseline(baseline, n)};
        for (double t : times) ok = ok && t >= 0;
        write = std::min(write, times[0]);
        open = std::min(open, times[1]);
        baseWrite = std::min(baseWrite, times[2]);
        baseRead = std::min(baseRead, times[3]);
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("points: %u (each with a logger record), best of %d rounds\n", n, rounds);
    std::printf("write: project %.3f s, baseline %.3f s, ratio %.2f (target <= 3)\n", write,
                baseWrite, write / baseWrite);
    std::printf("open:  project %.3f s, baseline %.3f s, ratio %.2f (target <= 3)\n", open,
                baseRead, open / baseRead);
    return write / baseWrite <= 3.0 && open / baseRead <= 3.0 ? 0 : 2;
}
