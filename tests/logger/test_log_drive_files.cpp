// The logs of the drives: the log folders of every drive found without reading a file, each file
// dated by its activity's own start whatever its kind and whatever the file system says of it,
// courses told from activities, and the scan that dates every file and then measures them,
// newest first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "logger/files/any/log_drive_files.h"
#include "platform/utf16.h"
#include "tests/logger/drive_file_texts.h"
#include "tests/support/test_files.h"

namespace {

using drivetest::k2010;
using drivetest::kDay;
using platform::FromUtf8;

TEST(LogDriveFiles, EveryDrivesLogFoldersAreFoundWithoutReadingAFile) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("empty/track"));
    std::filesystem::create_directories(dir.File("a/track"));
    std::filesystem::create_directories(dir.File("b/track/old.gpx"));  // a folder, not a log
    std::filesystem::create_directories(dir.File("b/Garmin/activities"));
    std::filesystem::create_directories(dir.File("b/Garmin/COURSES"));
    std::filesystem::create_directories(dir.File("b/Garmin/Settings"));
    testsupport::WriteBytes(dir.File("a/track/one.gpx"), "x");
    testsupport::WriteBytes(dir.File("a/track/notes.txt"), "x");
    testsupport::WriteBytes(dir.File("b/track/TWO.GPX"), "x");
    testsupport::WriteBytes(dir.File("b/Garmin/activities/b.fit"), "x");
    testsupport::WriteBytes(dir.File("b/Garmin/activities/A.tcx"), "x");
    testsupport::WriteBytes(dir.File("b/Garmin/COURSES/loop.FIT"), "x");
    testsupport::WriteBytes(dir.File("b/Garmin/Settings/settings.fit"), "x");
    const LogDriveFolders found =
        FindLogDriveFolders({dir.File("missing"), dir.File("empty"), dir.File("a"), dir.File("b")});
    EXPECT_EQ(found.folders,
              (std::vector<std::u16string>{
                  FromUtf8(dir.File("empty/track")), FromUtf8(dir.File("a/track")),
                  FromUtf8(dir.File("b/track")), FromUtf8(dir.File("b/Garmin/activities")),
                  FromUtf8(dir.File("b/Garmin/COURSES"))}));
    EXPECT_EQ(found.paths,
              (std::vector<std::u16string>{FromUtf8(dir.File("a/track/one.gpx")),
                                           FromUtf8(dir.File("b/track/TWO.GPX")),
                                           FromUtf8(dir.File("b/Garmin/activities/A.tcx")),
                                           FromUtf8(dir.File("b/Garmin/activities/b.fit")),
                                           FromUtf8(dir.File("b/Garmin/COURSES/loop.FIT"))}));
    EXPECT_TRUE(FindLogDriveFolders({dir.File("none")}).folders.empty());
}

TEST(LogDriveFiles, FilesOfADevicesCourseFolderAreCourses) {
    const struct {
        const char16_t* path;
        bool course;
    } cases[] = {
        {u"/media/ann/W/GARMIN/Courses/loop.gpx", true},
        {u"/media/ann/W/garmin/COURSES/loop.fit", true},
        {u"GARMIN/Courses/loop.fit", true},
        {u"/media/ann/W/GARMIN/Activities/run.fit", false},
        {u"/media/ann/W/Courses/loop.fit", false},
        {u"/media/ann/W/GARMIN/Courses", false},
        {u"Courses/loop.fit", false},
        {u"loop.fit", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogFile_InCourseFolder(c.path), c.course) << platform::ToUtf8(c.path);
}

// Hands the scan's batches to the test's thread.
struct ScanResults {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<DatedLogFile> dated;
    std::vector<std::pair<std::u16string, double>> measured;
    bool allDated = false;
    bool allMeasured = false;
    size_t measuredBeforeAllDated = 0;

    LogFileScan::Callbacks Callbacks() {
        LogFileScan::Callbacks c;
        c.dated = [this](std::vector<DatedLogFile>&& batch) {
            const std::lock_guard<std::mutex> lock(mutex);
            dated.insert(dated.end(), batch.begin(), batch.end());
            changed.notify_all();
        };
        c.allDated = [this] {
            const std::lock_guard<std::mutex> lock(mutex);
            allDated = true;
            measuredBeforeAllDated = measured.size();
        };
        c.measured = [this](std::vector<std::pair<std::u16string, double>>&& batch) {
            const std::lock_guard<std::mutex> lock(mutex);
            measured.insert(measured.end(), batch.begin(), batch.end());
        };
        c.allMeasured = [this] {
            const std::lock_guard<std::mutex> lock(mutex);
            allMeasured = true;
            changed.notify_all();
        };
        return c;
    }
    bool WaitMeasured() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::minutes(2), [this] { return allMeasured; });
    }
    bool WaitDated(size_t files) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20),
                                [this, files] { return dated.size() >= files; });
    }
};

// A watch's and a logger's files, whose file system times (all made now, some written with
// times far off) say nothing of their activities: each is dated by its activity's own start
// (a FIT file's first record, else its creation time; a TCX file's first Trackpoint; a GPX
// file's first timed point), a file that gives no time by when it was made; a track starts at its
// first record, one without a position too. The scan hands every file on dated, then each
// distance, newest first.
TEST(LogDriveFiles, EachKindIsDatedByItsActivitysOwnStart) {
    using namespace drivetest;
    testsupport::TempFolder dir;
    for (const char* folder : {"watch/GARMIN/Activities", "watch/GARMIN/Courses", "watch/track"})
        std::filesystem::create_directories(dir.File(folder));
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = dir.File("watch/" + name);
        testsupport::WriteBytes(path, bytes);
        return path;
    };
    const std::string ride =
        write("GARMIN/Activities/ride.fit", FitFile(4, k2010 + 2 * kDay, 3, true, 12345));
    const std::string indoor =
        write("GARMIN/Activities/indoor.fit", FitFile(4, k2010 + 5 * kDay, 3, false));
    const std::string run = write("GARMIN/Activities/run.tcx", TcxActivity(k2010 + 3 * kDay, 4, 2));
    const std::string loop =
        write("GARMIN/Courses/loop.fit", FitFile(6, k2010 + kDay, 3, true, 0, "Loop"));
    const std::string plan = write("GARMIN/Courses/plan.gpx", GpxTrack(k2010 + 6 * kDay, 3));
    const std::string planned = write("track/planned.tcx", TcxCourse("Hill", k2010 + 4 * kDay, 3));
    const std::string walk = write("track/walk.gpx", GpxTrack(k2010, 3));
    const std::string untimed =
        write("track/untimed.gpx", gpxtest::Gpx("<trk><trkseg><trkpt lat=\"47\" lon=\"8\"/>"
                                                "</trkseg></trk>"));
    // Written last in a far future, or long ago.
    std::filesystem::last_write_time(
        walk, std::filesystem::file_time_type::clock::now() + std::chrono::hours(24 * 3650));
    std::filesystem::last_write_time(
        plan, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 3650 * 3));

    const LogDriveFolders found = FindLogDriveFolders({dir.File("watch")});
    ASSERT_EQ(found.paths.size(), 8u);
    std::vector<DatedLogFile> dated;
    for (const std::u16string& path : found.paths) dated.push_back(DateLogFile(path));
    std::sort(dated.begin(), dated.end(), LogFile_ListedBefore);
    const struct {
        std::string path;
        int64_t time;  // 0: the file's own, made now
        int64_t trackStart;
        bool course;
    } expected[] = {
        {untimed, 0, 0, false},
        {plan, k2010 + 6 * kDay, k2010 + 6 * kDay, true},
        {indoor, k2010 + 5 * kDay, k2010 + 5 * kDay, false},
        {planned, k2010 + 4 * kDay, k2010 + 4 * kDay, true},
        {run, k2010 + 3 * kDay, k2010 + 3 * kDay, false},
        {ride, k2010 + 2 * kDay, k2010 + 2 * kDay, false},
        {loop, k2010 + kDay, k2010 + kDay, true},
        {walk, k2010, k2010, false},
    };
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    ASSERT_EQ(dated.size(), std::size(expected));
    for (size_t i = 0; i < dated.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(dated[i].path, FromUtf8(expected[i].path));
        if (expected[i].time == 0) {
            EXPECT_NEAR(dated[i].time, now, 600);
        } else {
            EXPECT_EQ(dated[i].time, expected[i].time);
        }
        EXPECT_EQ(dated[i].trackStart, expected[i].trackStart);
        EXPECT_EQ(dated[i].course, expected[i].course);
    }

    ScanResults results;
    {
        LogFileScan scan(found.paths, results.Callbacks());
        ASSERT_TRUE(results.WaitMeasured());
    }
    EXPECT_EQ(results.measuredBeforeAllDated, 0u);
    ASSERT_EQ(results.dated.size(), found.paths.size());
    for (size_t i = 0; i < found.paths.size(); ++i)
        EXPECT_EQ(results.dated[i].path, found.paths[i]);
    ASSERT_EQ(results.measured.size(), dated.size());
    for (size_t i = 0; i < dated.size(); ++i)
        EXPECT_EQ(results.measured[i].first, dated[i].path) << i;
    const auto distance = [&](const std::string& path) {
        for (const auto& [file, km] : results.measured)
            if (file == FromUtf8(path)) return km;
        return -1.0;
    };
    EXPECT_NEAR(distance(ride), 12.345, 1e-9);
    EXPECT_NEAR(distance(walk), 0.2, 0.001);
    EXPECT_EQ(distance(untimed), 0);
}

// Only regular files are listed: a FIFO under a log's name and a link to a device are passed
// over. Nor does anything else under a name the scan reads keep it waiting: a listed log that
// became a FIFO before the scan came to it, or a log's side file that is one, is read as no
// file, and the scan ends.
TEST(LogDriveFiles, OnlyRegularFilesAreListedAndNoFifoKeepsTheScanWaiting) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("drive/track"));
    const std::string walk = dir.File("drive/track/walk.gpx");
    const std::string swapped = dir.File("drive/track/swapped.gpx");
    testsupport::WriteBytes(walk, drivetest::GpxTrack(k2010, 3));
    testsupport::WriteBytes(swapped, drivetest::GpxTrack(k2010 + kDay, 3));
    // No writer ever opens them.
    ASSERT_EQ(mkfifo(dir.File("drive/track/pipe.gpx").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("drive/track/walk.tki").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("drive/track/zero.fit"));

    const LogDriveFolders found = FindLogDriveFolders({dir.File("drive")});
    ASSERT_EQ(found.paths, (std::vector<std::u16string>{FromUtf8(swapped), FromUtf8(walk)}));
    std::filesystem::remove(swapped);
    ASSERT_EQ(mkfifo(swapped.c_str(), 0600), 0);

    ScanResults results;
    {
        LogFileScan scan(found.paths, results.Callbacks());
        ASSERT_TRUE(results.WaitMeasured());
    }
    ASSERT_EQ(results.dated.size(), 2u);
    EXPECT_EQ(results.dated[0].trackStart, 0);
    EXPECT_EQ(results.dated[1].trackStart, k2010);
    ASSERT_EQ(results.measured.size(), 2u);
    for (const auto& [path, km] : results.measured)
        EXPECT_NEAR(km, path == FromUtf8(walk) ? 0.2 : 0, 0.001) << platform::ToUtf8(path);
}

// A file that keeps its drive waiting (a device slow to answer) holds back none of the files
// dated before it: they are handed on while it is read, in time, not only with the next file.
TEST(LogDriveFiles, ASlowFileHoldsBackNoneDatedBeforeIt) {
    using namespace drivetest;
    testsupport::TempFolder dir;
    std::vector<std::u16string> paths;
    for (const char* name : {"a.gpx", "b.gpx", "slow.gpx"}) {
        testsupport::WriteBytes(dir.File(name), GpxTrack(k2010, 3));
        paths.push_back(FromUtf8(dir.File(name)));
    }
    std::atomic<bool> answered{false};
    LogFileScan::SetDateFn([&](const std::u16string& file, const std::atomic<bool>* stop) {
        while (file == paths.back() && !answered && !*stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return DateLogFile(file, stop);
    });
    ScanResults results;
    {
        LogFileScan scan(paths, results.Callbacks());
        LogFileScan::SetDateFn(nullptr);
        EXPECT_TRUE(results.WaitDated(2));
        answered = true;
        ASSERT_TRUE(results.WaitMeasured());
    }
    EXPECT_EQ(results.dated.size(), 3u);
    EXPECT_EQ(results.measured.size(), 3u);
}

// A scan that is stopped ends the file it reads at the file's next point: a long track is not
// read to its end for a list no one waits for.
TEST(LogDriveFiles, AStoppedReadEndsAtTheNextPoint) {
    using namespace drivetest;
    testsupport::TempFolder dir;
    const std::string gpx = dir.File("long.gpx");
    const std::string fit = dir.File("long.fit");
    testsupport::WriteBytes(gpx, GpxTrack(k2010, 2000));
    testsupport::WriteBytes(fit, FitFile(4, k2010, 2000, true, 12345));
    std::atomic<bool> stop{false};
    EXPECT_NEAR(LogFileDistanceKm(FromUtf8(gpx), &stop), 200, 0.5);
    EXPECT_NEAR(LogFileDistanceKm(FromUtf8(fit), &stop), 12.345, 1e-9);
    EXPECT_EQ(DateLogFile(FromUtf8(gpx), &stop).trackStart, k2010);
    stop = true;
    EXPECT_EQ(LogFileDistanceKm(FromUtf8(gpx), &stop), 0);
    EXPECT_EQ(LogFileDistanceKm(FromUtf8(fit), &stop), 0);
    EXPECT_EQ(DateLogFile(FromUtf8(gpx), &stop).trackStart, 0);
}

}  // namespace
