// The power figures of real rides, read as Read Device Log reads them (a track a session) and
// kept by the sport log's activity: the weighted power against the normalized power the device
// wrote in each session and against the formula worked on the records the maker's decoder reads;
// and every figure against a script of its own (tests/support/power_formula.mjs) that works them
// out on the decoder's records and timer events by the rules the sport log counts by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "sport/figures/activity_effort.h"
#include "sport/log/sport_user.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/format_decoders.h"
#include "tests/support/run_tool.h"

namespace sporttest {
namespace {

constexpr double kFileTimeOf1970 = 11644473600.0;

using devicefiles::SportFilesDir;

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
        const testsupport::DecodedFile decoded =
            testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
        if (!decoded.problem.empty()) {
            ADD_FAILURE() << name << ": not judged: " << decoded.problem;
            continue;
        }
        if (!decoded.errors.empty() && decoded.records.empty() && decoded.sessions.empty()) {
            ADD_FAILURE() << name << ": not judged: the decoder reads nothing of it: "
                          << decoded.errors.front();
            continue;
        }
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
            CSportTrack* activity =
                line ? user->AddActivity(line, u"Rides", CSportObj::Cycling, false) : nullptr;
            if (!activity) {
                ADD_FAILURE() << name << ": no activity of a track for the session at "
                              << *session->start;
                continue;
            }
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
    if (!std::getenv("SPORT_FILES_DIR")) {
        EXPECT_GE(sessionsJudged, 2);
    }
}

// A session as the formula's script worked it out.
struct FormulaSession {
    double start = 0;
    std::map<std::u16string, double> figures;  // timer, work, weighted, load, powerSeconds, unread
    std::map<int32_t, std::optional<double>> best;
    std::vector<double> zones;
};

// The script's sessions of the file, or the problem with running it.
std::vector<FormulaSession> RunFormula(const std::string& path, double threshold,
                                       std::string& problem) {
    if (!std::filesystem::exists(testsupport::FitDecoderFolder())) {
        problem = "the FIT decoder is not installed at " + testsupport::FitDecoderFolder() +
                  " (scripts/setup.sh installs it)";
        return {};
    }
    const std::string script =
        testsupport::decoded::SourceDir() + "/tests/support/power_formula.mjs";
    // One script serves every file (node and the decoder start once); where it cannot, the file
    // is worked out by a script of its own, which tells why.
    static testsupport::decoded::ServedTool served(
        {"node", script, testsupport::FitDecoderFolder(), "--serve"});
    std::string out;
    int status = -1;
    std::error_code error;
    const std::string whole = std::filesystem::absolute(path, error).string();
    if (!error && whole.find('\t') == std::string::npos &&
        served.Ask(whole + "\t" + std::to_string(threshold), &out)) {
        // The status the script would have ended with, and what it would have written.
        if (!out.empty() && out[0] == '!') {
            status = 1;
            out.erase(0, 1);
        } else if (const size_t space = out.find(' '); space != std::string::npos) {
            status = std::atoi(out.substr(0, space).c_str());
            out.erase(0, space + 1);
        }
    }
    if (status < 0) {
        status = testsupport::RunTool(
            {"node", script, testsupport::FitDecoderFolder(), path, std::to_string(threshold)},
            &out);
    }
    std::vector<FormulaSession> sessions;
    quvoJsonReader_C reader;
    const std::unique_ptr<quvoJsonValue_C> root(
        reader.ParseA(out.c_str(), static_cast<int>(out.size())));
    // The script tells a file it cannot judge, and ends with the status 3.
    const std::u16string told =
        testsupport::decoded::Text(testsupport::decoded::Member(root.get(), u"problem"));
    if (status != 0 || !told.empty()) {
        problem = "the formula's script ended with status " + std::to_string(status) +
                  (told.empty() ? "" : ": " + std::string(told.begin(), told.end()));
        return sessions;
    }
    const quvoJsonArray* items = testsupport::decoded::Items(root.get(), u"sessions");
    if (reader.GetErrorCount() != 0 || !items) {
        problem = "the formula's script wrote no sessions";
        return sessions;
    }
    for (const auto& item : *items) {
        namespace d = testsupport::decoded;
        FormulaSession f;
        f.start = d::Number(item.get(), u"start").value_or(0);
        for (const char16_t* name :
             {u"timer", u"work", u"weighted", u"load", u"powerSeconds", u"unread"})
            f.figures[name] = d::Number(item.get(), name).value_or(-1);
        const quvoJsonValue_C* best = d::Member(item.get(), u"best");
        for (int32_t seconds : kPowerBestSeconds) {
            const std::string key = std::to_string(seconds);
            f.best[seconds] = d::Number(best, std::u16string(key.begin(), key.end()).c_str());
        }
        if (const quvoJsonArray* zones = d::Items(item.get(), u"zones")) {
            for (const auto& z : *zones) f.zones.push_back(d::Number(z.get()).value_or(-1));
        }
        sessions.push_back(std::move(f));
    }
    return sessions;
}

// Within 0.5 % of the formula's figure.
void ExpectNearFormula(const char* figure, double ours, double formula, double of) {
    EXPECT_NEAR(ours, formula, 0.005 * std::fabs(of) + 1e-9) << figure;
}

TEST(PowerAnalysis, EveryFigureAgreesWithTheFormula) {
    constexpr double kThreshold = 250;
    const std::string folder = SportFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "no " << folder << " (SPORT_FILES_DIR)";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".fit")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    int judged = 0;
    for (const std::string& path : files) {
        const std::string name = std::filesystem::path(path).filename().string();
        SCOPED_TRACE(name);
        std::string problem;
        const std::vector<FormulaSession> formula = RunFormula(path, kThreshold, problem);
        if (!problem.empty()) {
            ADD_FAILURE() << name << ": not judged: " << problem;
            continue;
        }
        if (formula.empty()) {
            std::cout << "left out: " << name << ": no session holds a second with power\n";
            continue;
        }
        DeviceImport place;
        const std::vector<wivLine_C*> lines = place.ImportTracks(path);
        std::unique_ptr<CSportDB> store = place.OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        ASSERT_NE(user, nullptr);
        CAthleteThresholds thresholds;
        thresholds.Set(ThresholdKind::Power, {1990, 1, 1}, kThreshold);
        user->SetThresholds(thresholds);
        for (const FormulaSession& f : formula) {
            SCOPED_TRACE(f.start);
            // The session's track: the one that starts with its first record.
            const uint64_t first =
                static_cast<uint64_t>((f.start + kFileTimeOf1970) * kTicksPerSecond);
            wivLine_C* line = nullptr;
            for (wivLine_C* each : lines) {
                uint64_t start = 0, end = 0;
                if (SportLineTimes(each, start, end) && start == first) line = each;
            }
            CSportTrack* activity =
                line ? user->AddActivity(line, u"Rides", CSportObj::Cycling, false) : nullptr;
            if (!activity) {
                ADD_FAILURE() << name << ": no activity of a track for the session at " << f.start;
                continue;
            }
            activity->ComputeStatistics();
            const ActivityEffort& e = activity->GetEffort();
            const double timer = f.figures.at(u"timer");
            std::cout << name << ", session at " << f.start << ": timer " << e.timerSeconds
                      << " s (formula " << timer << "), work " << e.workKj << " kJ ("
                      << f.figures.at(u"work") << "), weighted " << e.weightedPower << " W ("
                      << f.figures.at(u"weighted") << "), load " << e.load << " ("
                      << f.figures.at(u"load") << ")\n";
            ExpectNearFormula("timer", e.timerSeconds, timer, timer);
            ExpectNearFormula("work", e.workKj, f.figures.at(u"work"), f.figures.at(u"work"));
            ExpectNearFormula("weighted power", e.weightedPower, f.figures.at(u"weighted"),
                              f.figures.at(u"weighted"));
            ExpectNearFormula("load", e.load, f.figures.at(u"load"), f.figures.at(u"load"));
            ExpectNearFormula("seconds with power", e.powerSeconds, f.figures.at(u"powerSeconds"),
                              f.figures.at(u"powerSeconds"));
            for (size_t i = 0; i < kPowerBestCount; ++i) {
                const std::optional<double>& best = f.best.at(kPowerBestSeconds[i]);
                SCOPED_TRACE(kPowerBestSeconds[i]);
                EXPECT_EQ(e.bests.power[i].found, best.has_value());
                if (best && e.bests.power[i].found)
                    ExpectNearFormula("best power", e.bests.power[i].value, *best, *best);
            }
            // The zones are parts of the timer time: each within 0.5 % of it, and with the
            // seconds without power they make it up.
            EXPECT_EQ(e.powerZones.size(), f.zones.size());
            double zoned = 0;
            for (size_t z = 0; z < std::min(f.zones.size(), e.powerZones.size()); ++z) {
                SCOPED_TRACE(z);
                ExpectNearFormula("zone", e.powerZones[z], f.zones[z], timer);
                zoned += e.powerZones[z];
            }
            ExpectNearFormula("without power", e.timerSeconds - zoned, f.figures.at(u"unread"),
                              timer);
            ++judged;
        }
    }
    // The shared folder holds three: the indoor ride, the road ride and the triathlon's bike.
    if (!std::getenv("SPORT_FILES_DIR")) {
        EXPECT_GE(judged, 3);
    }
}

}  // namespace
}  // namespace sporttest
