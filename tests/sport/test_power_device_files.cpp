// The weighted power of real rides, read as Read Device Log reads them (a track a session) and
// kept by the sport log's activity, against the normalized power the device wrote in each
// session and against the formula worked on the records the maker's decoder reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sport/activity_effort.h"
#include "sport/sport_user.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/format_decoders.h"

namespace sporttest {
namespace {

constexpr double kFileTimeOf1970 = 11644473600.0;

// The folder of the sport files with sessions: SPORT_FILES_DIR, else the sessions folder of the
// device files.
std::string SportFilesDir() {
    if (const char* dir = std::getenv("SPORT_FILES_DIR")) return dir;
    return devicefiles::DeviceFilesDir() + "/sessions";
}

// The store fixture's folders and projects, outside a fixture of its own: the tests of the
// analysis share a suite.
struct DeviceImport : SportStoreTest {
    void TestBody() override {}
    using SportStoreTest::ImportTracks;
    using SportStoreTest::OpenStore;
};

// The normalized power by its formula on the records of the span: the 30-record rolling average
// of the records with power, in their order, from the 30th on; the fourth root of the mean of
// its fourth powers.
double FormulaOnRecords(const std::vector<testsupport::DecodedRecord>& records, double start,
                        double end) {
    std::deque<double> window;
    double sum = 0, fourth = 0;
    size_t counted = 0;
    for (const testsupport::DecodedRecord& r : records) {
        if (!r.time || !r.power || *r.time < start || *r.time > end) continue;
        window.push_back(*r.power);
        sum += *r.power;
        if (window.size() > 30) {
            sum -= window.front();
            window.pop_front();
        }
        if (window.size() < 30) continue;
        fourth += std::pow(sum / 30, 4);
        ++counted;
    }
    return counted ? std::pow(fourth / static_cast<double>(counted), 0.25) : 0;
}

TEST(PowerAnalysis, WeightedPowerAgreesWithTheDevice) {
    const std::string folder = SportFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "no " << folder << " (SPORT_FILES_DIR)";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    int sessionsJudged = 0;
    for (const std::string& path : files) {
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string ext = std::filesystem::path(path).extension().string();
        if (ext == ".md") continue;
        if (ext != ".fit") {
            std::cout << "left out: " << name << ": no session field of a normalized power\n";
            continue;
        }
        const testsupport::DecodedFile decoded = testsupport::DecodeFitFile(path);
        ASSERT_TRUE(decoded.problem.empty()) << decoded.problem;
        std::vector<const testsupport::DecodedSpan*> judged;
        for (const testsupport::DecodedSpan& session : decoded.sessions)
            if (session.normalizedPower && session.start && session.end) judged.push_back(&session);
        if (judged.empty()) {
            std::cout << "left out: " << name << ": no session holds a normalized power\n";
            continue;
        }
        SCOPED_TRACE(name);
        DeviceImport place;
        const std::vector<wivLine_C*> lines = place.ImportTracks(path);
        std::unique_ptr<CSportDB> store = place.OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        ASSERT_NE(user, nullptr);
        for (const testsupport::DecodedSpan* session : judged) {
            // The session's track: the one that starts within the session.
            const uint64_t from =
                static_cast<uint64_t>((*session->start + kFileTimeOf1970 - 1) * kTicksPerSecond);
            const uint64_t to =
                static_cast<uint64_t>((*session->end + kFileTimeOf1970) * kTicksPerSecond);
            wivLine_C* line = nullptr;
            for (wivLine_C* each : lines) {
                uint64_t start = 0, end = 0;
                if (SportLineTimes(each, start, end) && start >= from && start <= to) line = each;
            }
            ASSERT_NE(line, nullptr) << "no track for the session at " << *session->start;
            CSportTrack* activity = user->AddActivity(line, u"Rides", CSportObj::Cycling, false);
            ASSERT_NE(activity, nullptr);
            activity->ComputeStatistics();
            const double kept = activity->GetEffort().weightedPower;
            const double formula =
                FormulaOnRecords(decoded.records, *session->start, *session->end);
            std::cout << name << ", session at " << *session->start << ": device "
                      << *session->normalizedPower << " W, kept " << kept << " W, formula "
                      << formula << " W\n";
            EXPECT_NEAR(kept, *session->normalizedPower, 1.0);
            EXPECT_NEAR(kept, formula, 1.0);
            ++sessionsJudged;
        }
    }
    // The shared folder holds two: the road ride's and the triathlon's bike. Another folder may
    // hold none, each file named above with its reason.
    if (!std::getenv("SPORT_FILES_DIR")) EXPECT_GE(sessionsJudged, 2);
}

}  // namespace
}  // namespace sporttest
