// The climb of real device files, imported as Read Device Log imports them. Each track of the
// rides, runs and walks of ../shared/devices/sessions (or of the folder SPORT_FILES_DIR names)
// climbs as a script of its own (tests/support/climb.py) counts the heights and times the format
// maker's decoder reads from a FIT file (a plain read of a TCX file). And every ride of the device
// files (DEVICE_FILES_DIR and SPORT_FILES_DIR, any files, known as rides by their content) whose
// device counted its own total ascent climbs within a tenth of that figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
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

// A point of the script's list: its time in seconds (none for an untimed point) and height (NaN
// for none).
struct ScriptPoint {
    std::optional<double> time;
    double height;
};

// The climb the script gives of the points, at the hysteresis.
bool ScriptClimb(const std::vector<ScriptPoint>& points, double hysteresis,
                 const std::string& scratch, double* ascent, double* descent) {
    std::ostringstream text;
    text.precision(10);
    for (const ScriptPoint& p : points) {
        if (p.time) text << *p.time << " ";
        text << p.height << "\n";
    }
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
        fit ? testsupport::DecodeFitFile(path.string(), testsupport::Keep::kShared)
            : testsupport::DecodeTcxFile(path.string(), testsupport::Keep::kShared);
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
        // The file's heights and times of the track's points, in the file's order: a record is
        // the point of its second, each point taken once (a record the import leaves out would
        // move the averages of its neighbours). A barometric height of 0 is none, as every
        // figure of a track takes it (track_figures.h).
        std::multiset<int64_t> seconds;
        for (const TrackSample& sample : samples) seconds.insert(SampleSeconds(sample));
        std::vector<ScriptPoint> heights;
        for (const testsupport::DecodedRecord& r : decoded.records) {
            const auto point =
                r.time ? seconds.find(static_cast<int64_t>(std::floor(*r.time))) : seconds.end();
            if (point == seconds.end()) continue;
            seconds.erase(point);
            const bool none = !r.altitude || (figures.barometric && *r.altitude == 0);
            heights.push_back({r.time, none ? std::nan("") : *r.altitude});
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

// Whether the file is a FIT file by its header, whatever its name.
bool IsFitFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[12] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::string(header + 8, 4) == ".FIT";
}

// The regular files of the device files' folders and the folders within them, each once.
std::vector<std::filesystem::path> DeviceFolderFiles() {
    std::set<std::filesystem::path> files;
    for (const std::string& folder :
         {devicefiles::DeviceFilesDir(), devicefiles::SportFilesDir()}) {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(folder, error), end;
             !error && it != end; it.increment(error)) {
            if (it->is_regular_file(error))
                files.insert(std::filesystem::weakly_canonical(it->path(), error));
        }
    }
    return {files.begin(), files.end()};
}

// The FIT profile's sport of a ride.
constexpr double kCycling = 2;

// The rides of a FIT file whose device counted their total ascent, as the maker's decoder reads
// the file's sessions.
std::vector<testsupport::DecodedSpan> MeasuredRides(const std::filesystem::path& path) {
    std::vector<testsupport::DecodedSpan> rides;
    const testsupport::DecodedFile decoded =
        testsupport::DecodeFitFile(path.string(), testsupport::Keep::kShared);
    EXPECT_EQ(decoded.problem, "") << path;
    for (const testsupport::DecodedSpan& session : decoded.sessions) {
        if (session.sport == kCycling && session.ascent && *session.ascent > 0 && session.start &&
            session.end)
            rides.push_back(session);
    }
    return rides;
}

// The files are dealt out in parts of about one length, each a test of its own.
constexpr size_t kClimbParts = 3;

class DeviceClimb : public testing::TestWithParam<size_t> {};

// Every ride whose device counted its total ascent climbs within a tenth of the device's figure
// by our rule: the device's own smoothing and ours differ, but not by more on any ride of the
// shared files.
TEST_P(DeviceClimb, EveryRideClimbsWithinATenthOfItsDevicesTotalAscent) {
    ASSERT_TRUE(std::filesystem::is_directory(devicefiles::DeviceFilesDir()))
        << "no device files at " << devicefiles::DeviceFilesDir();
    std::vector<std::pair<uintmax_t, std::filesystem::path>> weighed;
    size_t rides = 0;
    for (const std::filesystem::path& path : DeviceFolderFiles()) {
        if (!IsFitFile(path)) continue;
        const size_t measured = MeasuredRides(path).size();
        rides += measured;
        std::error_code error;
        if (measured > 0) weighed.emplace_back(std::filesystem::file_size(path, error), path);
    }
    EXPECT_GT(rides, 0u) << "no ride with its device's total ascent in the device files";
    for (const std::filesystem::path& path :
         devicefiles::ItemsOfPart(std::move(weighed), kClimbParts, GetParam())) {
        const std::vector<testsupport::DecodedSpan> measured = MeasuredRides(path);
        testsupport::TempFolder out;
        ProjectImport import(path.string(), out.File("p.poi"));
        ASSERT_TRUE(import.opened) << path;
        for (auto* pos = import.lines.GetHeadPosition(); pos;) {
            auto* line = static_cast<wivLine_C*>(import.lines.GetNext(pos));
            const std::vector<TrackSample> samples = ListTrackSamples(line);
            if (samples.empty()) continue;
            const double start = static_cast<double>(SampleSeconds(samples.front()));
            for (const testsupport::DecodedSpan& session : measured) {
                if (start + 1 < *session.start || start > *session.end) continue;
                const TrackClimb ours = ComputeTrackClimb(samples.data(), samples.size());
                std::printf("%s: ride of %zu points climbs %.1f m, its device %.0f m\n",
                            path.filename().string().c_str(), samples.size(), ours.ascent,
                            *session.ascent);
                EXPECT_NEAR(ours.ascent, *session.ascent, 0.1 * *session.ascent) << path;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Part, DeviceClimb, testing::Range<size_t>(0, kClimbParts));

}  // namespace
