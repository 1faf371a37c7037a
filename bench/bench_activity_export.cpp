// FIT export of an activity of a million points: the activity made of a project's track (its
// waypoints with their logger records and sensor values, as the track import makes them) and
// written as a FIT activity file, against our GPX export of the same track (ExportTracksGpx, the
// tracker's variant 2 with the sensor values) in the same process. The FIT export may take at
// most half the GPX export's CPU time, and its file at most 30 bytes a point. The FIT file is
// read back through our FIT reader (outside the timing), which must find every point.
//
// Usage: bench_activity_export [points [rounds]]   (default 1000000 points, 3 rounds; best round)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "logger/files/any/activity_from_points.h"
#include "logger/files/fit/fit_reader.h"
#include "logger/files/fit/fit_writer.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "store/exchange/gpx_export.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/values/time_value.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;

constexpr int kCycling = 2;

const wivTime kHeaderTime = [] {
    wivTime t;
    t.TimeToFileTime(1577934245, 0);
    return t;
}();

Timing ExportFit(const wivLine_C* line, const std::string& path) {
    const std::u16string wpath = longtrack::U16(path);
    const Stopwatch watch;
    ActivityDescription activity = ActivityFromTrackLine(line, kCycling);
    activity.created = 1577934245;
    if (FitWriter_WriteActivity(wpath.c_str(), activity).result != kLoggerDone) return {};
    return watch.Stop();
}

Timing ExportGpx(wivLine_C* line, const std::string& path) {
    const std::u16string wpath = longtrack::U16(path);
    const Stopwatch watch;
    wivObjList lines, pois;
    lines.AddTail(line);
    GpxExportOptions options;
    options.variant = 2;
    options.headerTime = &kHeaderTime;
    if (!ExportTracksGpx(wpath.c_str(), lines, pois, options)) return {};
    return watch.Stop();
}

// Counts the track points a reader hands it.
class CountingSink : public GpxPointSink {
  public:
    bool Add(LogPoint_S&& point) override {
        if (point.kind != LogPoint_S::kWayPoint) ++m_points;
        return true;
    }
    int64_t Points() const { return m_points; }

  private:
    int64_t m_points = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000u;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string folder = benchfolder::Make("bench-activity-export");
    if (folder.empty()) return 1;
    const std::string project = folder + "/track.poi";
    const std::string fit = folder + "/ours.fit";
    const std::string gpx = folder + "/baseline.gpx";
    wivProjectDB db;
    const std::u16string wproject = longtrack::U16(project);
    if (longtrack::WriteProject(project, n).wall < 0 || !wivProjectDB_Open(&db, wproject.c_str())) {
        std::fprintf(stderr, "the project could not be written or opened\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    auto* line = static_cast<wivLine_C*>(wivStore_FirstObject(db.GetStore(), kKindLine));
    Timing best, baseline;
    const bool ran = line && benchtiming::BestOfRounds(
                                 rounds, [&] { return ExportFit(line, fit); },
                                 [&] { return ExportGpx(line, gpx); }, best, baseline);
    if (!ran) {
        std::filesystem::remove_all(folder);
        return 1;
    }
    const double fitBytes = static_cast<double>(std::filesystem::file_size(fit));
    const double gpxBytes = static_cast<double>(std::filesystem::file_size(gpx));
    CountingSink sink;
    FitReadNotes notes;
    const std::u16string wfit = longtrack::U16(fit);
    const bool read = FitReader_ReadInto(wfit.c_str(), sink, &notes) == kLoggerDone &&
                      !notes.crcMismatch && sink.Points() == n;
    std::filesystem::remove_all(folder);
    const double perPoint = fitBytes / n;
    std::printf(
        "points %u: FIT %.1f MB (%.1f bytes a point, limit 30), GPX %.1f MB; "
        "read back whole: %s\n",
        n, fitBytes / 1048576.0, perPoint, gpxBytes / 1048576.0, read ? "yes" : "NO");
    const bool fast = benchtiming::ReportRatio("FIT", best, baseline, 0.5);
    return fast && perPoint <= 30 && read ? 0 : 1;
}
