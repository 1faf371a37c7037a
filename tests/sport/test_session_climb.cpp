// The climb of the real rides, runs and walks of ../shared/devices/sessions (or of the folder
// SPORT_FILES_DIR names), imported as Read Device Log imports them, against the same hysteresis
// computed by a script of its own (tests/support/climb.py) over the heights the format maker's
// decoder reads from a FIT file (a plain read of a TCX file). The device's own total ascent is
// shown beside ours, not matched: devices smooth their heights their own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "store/values/track_figures.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/support/format_decoders.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

std::string SportFilesDir() {
    if (const char* dir = std::getenv("SPORT_FILES_DIR")) return dir;
    return devicefiles::DeviceFilesDir() + "/sessions";
}

// The climb the script gives of the heights, at the hysteresis.
bool ScriptClimb(const std::vector<double>& heights, double hysteresis, const std::string& scratch,
                 double* ascent, double* descent) {
    std::ostringstream text;
    text.precision(10);
    for (double h : heights) text << h << "\n";
    if (!testsupport::WriteBytes(scratch, text.str())) return false;
    std::string out;
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", hysteresis);
    const int status = testsupport::RunTool(
        {"python3", testsupport::decoded::SourceDir() + "/tests/support/climb.py", value, scratch},
        &out);
    return status == 0 && std::sscanf(out.c_str(), "%lf %lf", ascent, descent) == 2;
}

// The files of the folder, a test each.
const char* const kSessionFiles[] = {
    "indoor-ride-power.fit",       "multi-session.tcx",
    "multisport-triathlon.fit",    "pool-swim-hr-strap.fit",
    "pool-swim-lengths.fit",       "pool-swim-untimed-records.fit",
    "ride-record-inside-stop.fit", "ride-smart-recording.fit",
    "road-ride-laps-power.fit",    "run-10k-laps.tcx",
    "run-lap-ends-at-start.fit",   "walk-lap-before-session.fit",
};

class SessionClimb : public testing::TestWithParam<const char*> {};

TEST_P(SessionClimb, EachTrackClimbsAsTheScriptCountsItsHeights) {
    const std::filesystem::path path = std::filesystem::path(SportFilesDir()) / GetParam();
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "no file " << path;
    const std::string name = GetParam();
    const bool fit = path.extension() == ".fit";
    const testsupport::DecodedFile decoded =
        fit ? testsupport::DecodeFitFile(path.string()) : testsupport::DecodeTcxFile(path.string());
    ASSERT_EQ(decoded.problem, "") << name;
    testsupport::TempFolder out;
    ProjectImport import(path.string(), out.File("p.poi"));
    ASSERT_TRUE(import.opened) << name;
    for (auto* pos = import.lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(import.lines.GetNext(pos));
        const std::vector<TrackSample> samples = ListTrackSamples(line);
        if (samples.size() < 2) continue;
        const TrackFigures figures = ComputeTrackFigures(samples.data(), samples.size());
        const TrackClimb ours = ComputeTrackClimb(samples.data(), samples.size());
        // The file's heights over the track's time, in the file's order. A barometric height
        // of 0 is none, as every figure of a track takes it (track_figures.h).
        const double first = static_cast<double>(SampleSeconds(samples.front()));
        const double last = static_cast<double>(SampleSeconds(samples.back()));
        std::vector<double> heights;
        for (const testsupport::DecodedRecord& r : decoded.records) {
            if (!r.time || *r.time < first || *r.time > last + 0.999) continue;
            const bool none = !r.altitude || (figures.barometric && *r.altitude == 0);
            heights.push_back(none ? std::nan("") : *r.altitude);
        }
        double ascent = 0, descent = 0;
        ASSERT_TRUE(ScriptClimb(heights, ClimbHysteresisOf(figures.barometric),
                                out.File("heights.txt"), &ascent, &descent))
            << "the judge (python3 tests/support/climb.py) failed on " << name;
        double device = -1;
        for (const wivLapValues& lap : wivLine_GetLaps(line)) {
            if (lap.type == kLapSession && lap.ascent >= 0) device = lap.ascent;
        }
        std::printf(
            "%s, track of %zu points: ascent %.1f m (script %.1f m, device %s), "
            "descent %.1f m (script %.1f m)\n",
            name.c_str(), samples.size(), ours.ascent, ascent,
            device < 0 ? "none" : std::to_string(device).c_str(), ours.descent, descent);
        // The script counts the file's records, we the track's points: a record the import
        // leaves out (no time, an absurd height) may move a turn by a little.
        EXPECT_NEAR(ours.ascent, ascent, 1 + 0.005 * ascent) << name;
        EXPECT_NEAR(ours.descent, descent, 1 + 0.005 * descent) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(SessionFiles, SessionClimb, testing::ValuesIn(kSessionFiles),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c && *c != '.'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
