// The logs of the drives' "track" folders: files of every drive with their own folder, the
// first drive with logs as the folder shown, other files left out, and the limit on their count;
// a sport device's activity and course folders, their FIT files dated by their first point and
// measured by their own distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "logger/log_drive_files.h"
#include "platform/utf16.h"
#include "tests/logger/fit_builder.h"
#include "tests/support/test_files.h"

namespace {

TEST(LogDriveFiles, EveryDrivesTrackFolderIsSearched) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("empty/track"));
    std::filesystem::create_directories(dir.File("a/track"));
    std::filesystem::create_directories(dir.File("b/track/old.gpx"));  // a folder, not a log
    testsupport::WriteBytes(dir.File("a/track/one.gpx"), "x");
    testsupport::WriteBytes(dir.File("a/track/notes.txt"), "x");
    testsupport::WriteBytes(dir.File("b/track/TWO.GPX"), "x");
    const LogDriveFiles found =
        FindLogDriveFiles({dir.File("missing"), dir.File("empty"), dir.File("a"), dir.File("b")});
    EXPECT_EQ(found.folder, platform::FromUtf8(dir.File("a/track")));
    std::vector<std::u16string> paths = found.paths;
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::u16string>{platform::FromUtf8(dir.File("a/track/one.gpx")),
                                           platform::FromUtf8(dir.File("b/track/TWO.GPX"))}));
}

TEST(LogDriveFiles, AtMostTheLimitIsListedAndAFolderHasNone) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("d/track"));
    for (size_t i = 0; i < LogDriveFiles::kMaxFiles + 6; ++i)
        testsupport::WriteBytes(dir.File("d/track/" + std::to_string(i) + ".gpx"), "x");
    EXPECT_EQ(FindLogDriveFiles({dir.File("d")}).paths.size(), LogDriveFiles::kMaxFiles);
    EXPECT_EQ(FindLogFiles(platform::FromUtf8(dir.File("d/track"))).size(),
              LogDriveFiles::kMaxFiles + 6);
    EXPECT_TRUE(FindLogDriveFiles({dir.File("none")}).folder.empty());
}

// An activity of three records from start, its distance given by the records (metres) or, with
// session, by its session.
std::string FitActivity(int64_t start, uint32_t metres, bool session) {
    using fittest::FitTime;
    fittest::FitBuilder b;
    b.Define(0, 0, {{0, 1, fittest::kEnum}, {4, 4, fittest::kUint32}}).Data(0, {4, FitTime(start)});
    b.Define(1, 20,
             {{253, 4, fittest::kUint32},
              {0, 4, fittest::kSint32},
              {1, 4, fittest::kSint32},
              {5, 4, fittest::kUint32}});
    for (uint32_t i = 0; i < 3; ++i)
        b.Data(1, {FitTime(start + i), fittest::Semicircles(47 + i * 0.01), fittest::Semicircles(8),
                   session ? 0u : metres * 100 * i / 2});
    if (session) {
        b.Define(2, 18, {{253, 4, fittest::kUint32}, {9, 4, fittest::kUint32}})
            .Data(2, {FitTime(start + 2), metres * 100});
    }
    return b.File();
}

// A watch's drive: its activities and courses (folder names in any case) newest first by the
// time of their first point, whatever the order they were written in, beside the logs of its
// "track" folder; each with the distance it gives. Dir lists FIT files beside GPX files.
TEST(LogDriveFiles, ASportDevicesActivitiesAndCoursesAreListedByTheirDates) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("watch/Garmin/activities"));
    std::filesystem::create_directories(dir.File("watch/Garmin/COURSES"));
    std::filesystem::create_directories(dir.File("watch/track"));
    constexpr int64_t k2010 = 1278231330;
    const std::string newest = dir.File("watch/Garmin/activities/ride.fit");
    const std::string course = dir.File("watch/Garmin/COURSES/loop.FIT");
    const std::string oldest = dir.File("watch/Garmin/activities/run.fit");
    testsupport::WriteBytes(newest, FitActivity(k2010 + 2 * 86400, 12345, true));
    testsupport::WriteBytes(course, FitActivity(k2010 + 86400, 8000, false));
    testsupport::WriteBytes(oldest, FitActivity(k2010, 5000, true));
    testsupport::WriteBytes(dir.File("watch/Garmin/activities/notes.txt"), "x");
    // Written today: newer than every activity.
    const std::string log = dir.File("watch/track/today.gpx");
    testsupport::WriteBytes(log, "x");
    const LogDriveFiles found = FindLogDriveFiles({dir.File("watch")});
    EXPECT_EQ(found.folder, platform::FromUtf8(dir.File("watch/track")));
    EXPECT_EQ(found.paths, (std::vector<std::u16string>{
                               platform::FromUtf8(log), platform::FromUtf8(newest),
                               platform::FromUtf8(course), platform::FromUtf8(oldest)}));
    EXPECT_NEAR(LogFileDistanceKm(platform::FromUtf8(newest)), 12.345, 1e-9);
    EXPECT_NEAR(LogFileDistanceKm(platform::FromUtf8(course)), 8.0, 1e-9);
    EXPECT_EQ(LogFileDistanceKm(platform::FromUtf8(log)), 0);
    EXPECT_EQ(
        FindLogFiles(platform::FromUtf8(dir.File("watch/Garmin/activities"))),
        (std::vector<std::u16string>{platform::FromUtf8(newest), platform::FromUtf8(oldest)}));
}

}  // namespace
