// One timer for every figure of an activity: the timer time its Summary shows, its Power page
// and load count, and its laps add up, all equal the device's own, as the maker's FIT decoder
// reads it from the session messages (a TCX activity: its laps' TotalTimeSeconds), to a second,
// on every real file of ../shared/devices (DEVICE_FILES_DIR, SPORT_FILES_DIR), and each lap the
// lap's where its timer time is one its elapsed time holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sport/activity_lap_rows.h"
#include "sport/sport_user.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/format_decoders.h"

namespace sporttest {
namespace {

constexpr double kFileTimeOf1970 = 11644473600.0;
// Devices round their totals: a second either way is agreement.
constexpr double kSecond = 1.0;

double Seconds(uint64_t fileTime) {
    return static_cast<double>(fileTime) / kTicksPerSecond - kFileTimeOf1970;
}

// A session as the file gives it, with its laps: its start and end, the timer time it gives,
// and of each lap its span and timer time.
struct GivenSession {
    double start = 0;
    double end = 0;
    double timer = -1;
    std::vector<testsupport::DecodedSpan> laps;
};

// The sessions of a file as its format's own reader gives them: a FIT file's session messages
// (their ends at their starts plus their elapsed times, as the file says them), a TCX file's
// activities with their laps' sums.
std::vector<GivenSession> SessionsOf(const std::string& path, std::string& problem) {
    const bool fit = std::filesystem::path(path).extension() == ".fit";
    const testsupport::DecodedFile file =
        fit ? testsupport::DecodeFitFile(path, testsupport::Keep::kShared)
            : testsupport::DecodeTcxFile(path, testsupport::Keep::kShared);
    problem = file.problem;
    std::vector<GivenSession> sessions;
    const std::vector<testsupport::DecodedSpan> spans =
        testsupport::StretchesAsTheFileSays(file, file.sessions);
    const std::vector<testsupport::DecodedSpan> laps =
        testsupport::StretchesAsTheFileSays(file, file.laps, &spans);
    for (const testsupport::DecodedSpan& s : spans) {
        if (!s.start || !s.end) continue;
        GivenSession given;
        given.start = *s.start;
        given.end = *s.end;
        if (s.timerTime) given.timer = *s.timerTime;
        double sum = 0;
        bool all = true;
        for (const testsupport::DecodedSpan& lap : laps) {
            if (!lap.start || *lap.start < given.start - kSecond || *lap.start >= given.end)
                continue;
            given.laps.push_back(lap);
            all = all && lap.timerTime;
            sum += lap.timerTime.value_or(0);
        }
        // A TCX activity's timer is its laps'.
        if (!fit && all && !given.laps.empty()) given.timer = sum;
        if (given.timer >= 0) sessions.push_back(given);
    }
    return sessions;
}

// The place of the store fixture outside a fixture of its own.
struct Place : SportStoreTest {
    void TestBody() override {}
    using SportStoreTest::ImportTracks;
    using SportStoreTest::OpenStore;
};

// Every page's timer time of each session of the file, each that differs from the file's a line.
std::string JudgeFile(const std::string& path, int& judged) {
    std::ostringstream out;
    std::string problem;
    const std::vector<GivenSession> sessions = SessionsOf(path, problem);
    if (!problem.empty()) return "  the format's own reader gave nothing: " + problem + "\n";
    if (sessions.empty()) return "";
    Place place;
    const std::vector<wivLine_C*> lines = place.ImportTracks(path);
    std::unique_ptr<CSportDB> store = place.OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const GivenSession& session : sessions) {
        // The session's track: the one that starts within it.
        wivLine_C* line = nullptr;
        for (wivLine_C* each : lines) {
            uint64_t start = 0, end = 0;
            if (!SportLineTimes(each, start, end)) continue;
            const double at = Seconds(start);
            if (at >= session.start - kSecond && at <= session.end) line = each;
        }
        std::ostringstream what;
        what << "  session at " << std::fixed << session.start << " (timer " << session.timer
             << " s): ";
        if (!line) {
            out << what.str() << "no track\n";
            continue;
        }
        CSportTrack* activity = user->AddActivity(line, u"Timer", CSportObj::Others, false);
        activity->ComputeStatistics();
        ++judged;
        const double summary = static_cast<double>(activity->GetTotalTimerTime()) / kTicksPerSecond;
        const double power = activity->GetEffort().timerSeconds;
        const double load = activity->GetEffort().LoadSeconds();
        const SportLapList list = SportLapListOf(*activity);
        double laps = 0;
        for (const SportLapEntry& entry : list.entries) laps += entry.ours.figure[kLapFigureTimer];
        const auto check = [&](const char* page, double ours) {
            if (std::fabs(ours - session.timer) > kSecond)
                out << what.str() << page << " " << ours << " s\n";
        };
        check("Summary", summary);
        check("Power page", power);
        if (activity->GetEffort().powerSeconds <= 0) check("load", load);
        if (!list.splits) check("laps together", laps);
        // Each lap whose timer time its elapsed time holds.
        for (size_t i = 0; i < list.entries.size(); ++i) {
            const SportLapEntry& entry = list.entries[i];
            if (entry.lap < 0 || entry.device.figure[kLapFigureTimer] <= 0) continue;
            const double given = entry.device.figure[kLapFigureTimer];
            const double elapsed = Seconds(entry.end) - Seconds(entry.start);
            // A timer time its elapsed time cannot hold; a lap that reaches outside its session,
            // whose timer the session's wins over.
            if (given > elapsed + kSecond) continue;
            if (Seconds(entry.start) < session.start - kSecond ||
                Seconds(entry.end) > session.end + kSecond)
                continue;
            const double ours = entry.ours.figure[kLapFigureTimer];
            if (std::fabs(ours - given) > kSecond)
                out << what.str() << "lap " << i + 1 << " " << ours << " s where the file gives "
                    << given << " s\n";
        }
    }
    return out.str();
}

// The files go in parts by their size, which the work of their import follows.
constexpr int kParts = 3;

class OneTimer : public testing::TestWithParam<int> {};

TEST_P(OneTimer, EveryPageCountsTheDevicesTimer) {
    std::vector<std::pair<uintmax_t, std::filesystem::path>> bySize;
    for (const std::filesystem::path& file : devicefiles::AllDeviceFiles())
        bySize.emplace_back(std::filesystem::file_size(file), file);
    ASSERT_FALSE(bySize.empty()) << "no device files in " << devicefiles::DeviceFilesDir();
    const std::vector<std::filesystem::path> files =
        devicefiles::ItemsOfPart(std::move(bySize), kParts, static_cast<size_t>(GetParam()));
    int judged = 0;
    for (const std::filesystem::path& file : files) {
        const std::string differs = JudgeFile(file.string(), judged);
        EXPECT_TRUE(differs.empty()) << file.filename().string() << ":\n" << differs;
    }
    std::cout << judged << " sessions judged\n";
}

INSTANTIATE_TEST_SUITE_P(Part, OneTimer, testing::Range(0, kParts));

}  // namespace
}  // namespace sporttest
