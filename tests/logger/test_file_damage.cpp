// Damage that a sport file's own sessions and records cannot explain, in files the format maker's
// encoder writes: what lies far off them (a record 84 years after the rest, a lap that begins 400
// days after its session, records days after the session or the laps, or after the larger run of
// records of a file without either) is left out and said, the import ends as a warning (the file
// is told damaged), and what is kept goes out as a FIT file and comes back whole; and real
// device files with bytes changed at random go out and come back whole too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "logger/files/any/activity_export.h"
#include "logger/files/any/activity_from_points.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/support/env_number.h"
#include "tests/support/fit_json.h"
#include "tests/support/format_decoders.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using testsupport::FitMessages;

constexpr long kS = 1700000000;  // 2023-11-14
constexpr long kDay = 86400;

// An activity file; one that says not when it was made gives its records nothing to be judged
// against but each other.
FitMessages Begin(bool made = true) {
    FitMessages m;
    if (made)
        m.Add("fileId", {{"type", "activity"},
                         {"manufacturer", "development"},
                         {"product", 1},
                         {"timeCreated", kS}});
    else
        m.Add("fileId", {{"type", "activity"}, {"manufacturer", "development"}, {"product", 1}});
    m.Add("event", {{"timestamp", kS}, {"event", "timer"}, {"eventType", "start"}});
    return m;
}

void Records(FitMessages& m, long from, long to) {
    for (long t = from; t <= to; ++t)
        m.Add("record", {{"timestamp", kS + t},
                         {"positionLat", 47 + (t % 100000) * 0.000045},
                         {"positionLong", 8.0},
                         {"heartRate", 120}});
}

void StopAll(FitMessages& m) {
    m.Add("event", {{"timestamp", kS + 600}, {"event", "timer"}, {"eventType", "stopAll"}});
}

void End(FitMessages& m, bool session = true) {
    StopAll(m);
    m.Add("lap", {{"timestamp", kS + 600},
                  {"startTime", kS},
                  {"totalElapsedTime", 600},
                  {"totalTimerTime", 600}});
    if (session)
        m.Add("session", {{"timestamp", kS + 600},
                          {"startTime", kS},
                          {"totalElapsedTime", 600},
                          {"totalTimerTime", 600},
                          {"sport", "cycling"}});
}

// A ride of ten minutes with a record 84 years after the rest.
FitMessages RecordYearsAfter(bool made) {
    FitMessages m = Begin(made);
    Records(m, 0, 600);
    m.Add("record",
          {{"timestamp", kS + 84 * 365 * kDay}, {"positionLat", 47.01}, {"positionLong", 8.0}});
    End(m);
    return m;
}

// A ride of ten minutes and a second run of records a second apart `days` later, the file ended
// by `end`.
FitMessages SecondRun(long days, long records, void (*end)(FitMessages&)) {
    FitMessages m = Begin();
    Records(m, 0, 600);
    Records(m, days * kDay, days * kDay + records - 1);
    end(m);
    return m;
}

struct DamageCase {
    const char* name;
    std::function<FitMessages()> messages;
    // The points the import keeps, and a text its report says of what it left out.
    int32_t kept;
    const char* said;
};

const DamageCase kCases[] = {
    {"a record 84 years after the rest", [] { return RecordYearsAfter(true); }, 601,
     "more than a year off"},
    {"a record 84 years after the rest, in a file that says not when it was made",
     [] { return RecordYearsAfter(false); }, 601, "more than a year off"},
    {"a session that begins 400 days before its records",
     [] {
         FitMessages m = Begin(false);
         Records(m, 0, 600);
         StopAll(m);
         m.Add("session", {{"timestamp", kS + 600},
                           {"startTime", kS - 400 * kDay},
                           {"totalElapsedTime", 400.0 * kDay + 600},
                           {"totalTimerTime", 600},
                           {"sport", "cycling"}});
         return m;
     },
     601, "records do not explain"},
    {"records three days after a session of ten minutes",
     [] { return SecondRun(3, 100, [](FitMessages& m) { End(m); }); }, 601, "far off its sessions"},
    {"a lap that begins 400 days after its session",
     [] {
         FitMessages m = Begin();
         Records(m, 0, 600);
         End(m);
         m.Add("lap", {{"timestamp", kS + 400 * kDay + 60},
                       {"startTime", kS + 400 * kDay},
                       {"totalElapsedTime", 60},
                       {"totalTimerTime", 60}});
         return m;
     },
     601, "records do not explain"},
    {"records three days after a ride of laps without a session",
     [] { return SecondRun(3, 100, [](FitMessages& m) { End(m, false); }); }, 601,
     "far off its sessions"},
    {"a smaller run of records ten days after the first, without sessions or laps",
     [] { return SecondRun(10, 200, [](FitMessages& m) { StopAll(m); }); }, 601,
     "far off its sessions"},
    {"a second run of records a century after the first, without sessions",
     [] { return SecondRun(36500, 201, [](FitMessages& m) { StopAll(m); }); }, 601,
     "more than a year off"},
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class FileDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(FileDamage, WhatNothingExplainsIsLeftOutAndSaid) {
    const DamageCase& c = GetParam();
    testsupport::TempFolder dir;
    const std::string path = dir.File("damaged.fit");
    ASSERT_EQ(testsupport::EncodeFitFile(c.messages().Json(), path), "");
    // The maker's decoder reads the file whole: the damage is of its values, not its form.
    const testsupport::DecodedFile decoded = testsupport::DecodeFitFile(path);
    ASSERT_EQ(decoded.problem, "");
    ASSERT_TRUE(decoded.integrity);

    const ProjectImport made(path, dir.File("first.ulvom"));
    ASSERT_TRUE(made.opened);
    ASSERT_EQ(made.result, kLoggerDone);
    ASSERT_EQ(made.lines.GetCount(), 1);
    const auto* line = static_cast<const wivLine_C*>(made.lines.GetHeadPosition()->data);
    EXPECT_EQ(wivLine_CountWayPoints(line), c.kept);
    // The track spans its activity's ten minutes, its stretches too.
    const std::vector<TrackSample> points = ListTrackSamples(line);
    ASSERT_FALSE(points.empty());
    EXPECT_LE(points.back().time - points.front().time, 600 * kTicksPerSecond);
    for (const wivLapValues& v : wivLine_GetLaps(line))
        EXPECT_LE(v.end - v.start, uint64_t{600} * kTicksPerSecond) << int(v.type);
    // The import says so, and tells the file damaged: its report is a warning.
    EXPECT_TRUE(made.notes.damaged);
    std::string said;
    for (const std::u16string& m : made.notes.messages) said += testsupport::N(m) + "\n";
    EXPECT_NE(said.find(c.said), std::string::npos) << said;

    // What was kept goes out and comes back whole.
    const ActivityDescription a = ActivityFromTrackLine(line, 2);
    const std::string out = dir.File("again.fit");
    ASSERT_EQ(WriteActivityFiles({{ProjectImport::Wide(out), [&a] { return a; }}},
                                 ActivityFileFormat::kFit, false)
                  .last.result,
              kLoggerDone);
    const ProjectImport again(out, dir.File("again.ulvom"));
    ASSERT_EQ(again.result, kLoggerDone);
    ASSERT_EQ(again.lines.GetCount(), 1);
    const auto* back = static_cast<const wivLine_C*>(again.lines.GetHeadPosition()->data);
    EXPECT_EQ(wivLine_CountWayPoints(back), c.kept);
    EXPECT_FALSE(again.notes.damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, FileDamage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

}  // namespace

namespace {

// The FIT files of the device files' folders, the smallest first: a round takes one of them.
std::vector<std::string> FitFilesBySize() {
    std::vector<std::pair<uintmax_t, std::string>> sized;
    for (const std::filesystem::path& path : devicefiles::AllDeviceFiles())
        if (path.extension() == ".fit")
            sized.emplace_back(std::filesystem::file_size(path), path.string());
    std::sort(sized.begin(), sized.end());
    std::vector<std::string> files;
    for (auto& [size, path] : sized) files.push_back(std::move(path));
    return files;
}

// A point's time to the second, as a FIT record keeps it.
int64_t Second(const TrackSample& s) {
    return s.time / static_cast<int64_t>(kTicksPerSecond);
}

// Real device files with a few bytes changed at random (seeded, so that a failure comes again;
// scripts set GTS_MUTATION_SEED and GTS_MUTATION_ROUNDS for more): whatever the import keeps of
// one goes out as a FIT file and comes back whole, every point at the second it was at. The rounds
// take the folder's files up to 400 KB, the smallest most often, so that a round stays short.
// The rounds go in parts, each a test of its own; every part draws the whole sequence.
constexpr int kMutationParts = 2;

class MutatedFiles : public testing::TestWithParam<int> {};

TEST_P(MutatedFiles, WhatIsKeptComesBackWhole) {
    std::vector<std::string> files = FitFilesBySize();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& f) {
                                   return std::filesystem::file_size(f) > (400u << 10);
                               }),
                files.end());
    ASSERT_FALSE(files.empty()) << "no FIT file of 400 KB or less in "
                                << devicefiles::DeviceFilesDir() << " (set DEVICE_FILES_DIR)";
    std::mt19937 random(static_cast<uint32_t>(testsupport::EnvNumber("GTS_MUTATION_SEED", 128)));
    testsupport::TempFolder tmp;
    int compared = 0;
    const int rounds = static_cast<int>(testsupport::EnvNumber("GTS_MUTATION_ROUNDS", 140));
    for (int round = 0; round < rounds; ++round) {
        // The smaller half of the files twice as often as the rest.
        const size_t pick = random() % (files.size() + (files.size() + 1) / 2);
        const std::string& source = files[pick < files.size() ? pick : pick - files.size()];
        std::string bytes = testsupport::ReadBytes(source);
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k)
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        if (round % kMutationParts != GetParam()) continue;
        const std::string path = tmp.File("m" + std::to_string(round) + ".fit");
        ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
        SCOPED_TRACE("round " + std::to_string(round) + " of " + source);
        const ProjectImport made(path, tmp.File("m" + std::to_string(round) + ".ulvom"));
        if (made.result != kLoggerDone || made.notes.course) continue;
        int track = 0;
        for (auto* pos = made.lines.GetHeadPosition(); pos; ++track) {
            const auto* line = static_cast<const wivLine_C*>(made.lines.GetNext(pos));
            const ActivityDescription a = ActivityFromTrackLine(line, 2);
            if (a.samples.empty()) continue;
            const std::string out =
                tmp.File("m" + std::to_string(round) + "-" + std::to_string(track) + ".fit");
            ASSERT_EQ(WriteActivityFiles({{ProjectImport::Wide(out), [&a] { return a; }}},
                                         ActivityFileFormat::kFit, false)
                          .last.result,
                      kLoggerDone);
            const ProjectImport again(out, out + ".ulvom");
            ASSERT_EQ(again.result, kLoggerDone);
            std::vector<int64_t> sent, back;
            for (const TrackSample& s : ListTrackSamples(line)) sent.push_back(Second(s));
            for (auto* p = again.lines.GetHeadPosition(); p;)
                for (const TrackSample& s :
                     ListTrackSamples(static_cast<const wivLine_C*>(again.lines.GetNext(p))))
                    back.push_back(Second(s));
            size_t same = 0;
            while (same < back.size() && same < sent.size() && back[same] == sent[same]) ++same;
            std::string said;
            for (const ProjectImport* import : {&made, &again})
                for (const std::u16string& m : import->notes.messages)
                    said += "\n  " + testsupport::N(m);
            EXPECT_TRUE(back == sent)
                << said << "\ntrack " << track << ": " << sent.size() << " points went out, "
                << back.size() << " came back, the first that differs at " << same << ": "
                << (same < sent.size() ? sent[same] : -1) << " went out, "
                << (same < back.size() ? back[same] : -1) << " came back";
            ++compared;
        }
    }
    // Most rounds keep something to send: a file that keeps nothing tests nothing.
    EXPECT_GT(compared, rounds / kMutationParts / 2);
}

INSTANTIATE_TEST_SUITE_P(Part, MutatedFiles, testing::Range(0, kMutationParts));

}  // namespace
