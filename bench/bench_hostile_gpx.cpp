// What hostile GPX documents cost the reader (GpxReader_Read into a point buffer) against the
// plain file of the same 2,000 points with the track point extension (tests/logger/hostile_gpx.h):
// - 4,000 namespace declarations on the root (of other namespaces, and of the extension's under
//   prefixes of their own), no more than twice the plain file's length;
// - every point declaring the default namespace and the extension's again, as some exporters
//   write them (4,000 declarations);
// - a point of 20,000 empty attributes of names of their own before the points, no more than
//   twice that length either;
// - the same with 80,000 attributes.
// Each round reads every document once, in turn, so that a change in what else the machine runs
// falls on the documents alike.
//
// Verdicts, on the CPU time of the reading thread (other programs on a busy machine hardly
// inflate it), each document judged by its best round:
// - the declarations at most 2 times the plain file, and so the declarations on every point;
// - the point of many attributes at most 3 times the plain file: the parser keeps every distinct
//   attribute name it meets, an allocation a name, which costs about three times what the same
//   bytes of points do;
// - four times the attributes cost at most 8 times as much more than the plain file as the
//   attributes do: linear would be 4, a cost that grows with the square 16.
// Beside each verdict the spread of the rounds: the lowest and highest of the same ratio taken
// round by round.
//
// Usage: bench_hostile_gpx [rounds]   (default 15)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/log_point.h"
#include "tests/logger/hostile_gpx.h"

namespace {

using hostilegpx::kAttributed;
using hostilegpx::kAttributed4;
using hostilegpx::kDeclared;
using hostilegpx::kKinds;
using hostilegpx::kPlain;
using hostilegpx::kRedeclared;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

bool Write(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

// The CPU seconds of one read of the file; -1 when it did not give its points.
double Read(const std::string& path, int points) {
    LogPointBuf_C buffer(false);
    const std::u16string wide = gpxtest::U16(path);
    const double start = ThreadCpuSeconds();
    const LoggerResult result = GpxReader_Read(wide.c_str(), buffer);
    const double seconds = ThreadCpuSeconds() - start;
    const bool whole = result == 0 && buffer.GetCount() == points &&
                       buffer.GetAt(points - 1).heartRate == hostilegpx::kLastHeartRate;
    return whole ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string folder = benchfolder::Make("bench-hostile-gpx");
    if (folder.empty()) return 1;
    const std::vector<hostilegpx::Document> documents = hostilegpx::Documents();
    std::vector<std::string> paths;
    bool ok = true;
    for (const hostilegpx::Document& d : documents) {
        paths.push_back(folder + "/" + std::to_string(paths.size()) + ".gpx");
        ok = ok && Write(paths.back(), d.text);
    }
    // seconds[kind][round]
    std::vector<std::vector<double>> seconds(kKinds);
    for (int r = 0; r < rounds && ok; ++r) {
        for (int k = 0; k < kKinds && ok; ++k) {
            const double s = Read(paths[k], documents[k].points);
            ok = s >= 0;
            if (!ok)
                std::fprintf(stderr, "the %s document was not read whole\n", documents[k].name);
            seconds[k].push_back(s);
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) return 1;

    benchtiming::PrintLoad();
    std::printf("CPU ms of a read, %d rounds\n", rounds);
    std::printf("  %-28s %8s %8s %8s %8s\n", "", "KB", "best", "worst", "spread");
    std::vector<double> best(kKinds);
    for (int k = 0; k < kKinds; ++k) {
        best[k] = *std::min_element(seconds[k].begin(), seconds[k].end());
        const double worst = *std::max_element(seconds[k].begin(), seconds[k].end());
        std::printf("  %-28s %8.0f %8.3f %8.3f %7.0f%%\n", documents[k].name,
                    documents[k].text.size() / 1024.0, 1000 * best[k], 1000 * worst,
                    100 * (worst - best[k]) / best[k]);
    }
    // Each bound a ratio of the documents' costs, judged on the best rounds and taken round by
    // round for the spread.
    using Costs = std::vector<double>;
    const struct {
        const char* what;
        double (*ratio)(const Costs&);
        double limit;
    } bounds[] = {
        {"declarations / plain", [](const Costs& s) { return s[kDeclared] / s[kPlain]; }, 2},
        {"declared on every point / plain",
         [](const Costs& s) { return s[kRedeclared] / s[kPlain]; }, 2},
        {"attributes / plain", [](const Costs& s) { return s[kAttributed] / s[kPlain]; }, 3},
        {"4x attributes' more / attributes' more",
         [](const Costs& s) {
             return (s[kAttributed4] - s[kPlain]) / (s[kAttributed] - s[kPlain]);
         },
         8},
    };
    std::printf("verdicts\n");
    bool met = true;
    for (const auto& bound : bounds) {
        benchtiming::Spread spread;
        for (int r = 0; r < rounds; ++r) {
            Costs round;
            for (int k = 0; k < kKinds; ++k) round.push_back(seconds[k][r]);
            spread.Add(bound.ratio(round));
        }
        met = benchtiming::Verdict(bound.what, bound.ratio(best), bound.limit, &spread) && met;
    }
    return met ? 0 : 2;
}
