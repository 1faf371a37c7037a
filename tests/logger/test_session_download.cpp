// A memory logger's log copied through the session into a dump file of the project's folder
// and read into fixes or tracks: the file's name and content, names that are taken already, no
// folder, nothing logged, an unplugged device; and GPX files read without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>

#include "logger/import/track_import.h"
#include "logger/link/logger_device_info.h"
#include "logger/points/log_record.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/values/time_value.h"
#include "tests/logger/conversion_fixture.h"
#include "tests/logger/dump_writer.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/logger/session_test_util.h"

using loggertest::Concat;
using loggertest::FamilyIdentity;
using sessiontest::SessionFake;

namespace {

// Runs whole downloads against a fake memory logger whose flash holds ten known fixes, then
// compares the parsed records, the .bin files in a temporary project folder and the progress
// reports with what went in. MemoryFake sets up the device and keeps the results of a download;
// the SessionConversion tests go one step further, to lines in a database, and the GPX test does
// so from a file, with no fake at all. Flash() builds the same bytes on each call, so it serves
// both as the device's content and as the expected dump.
constexpr uint32_t k2010 = 1278231330;  // 2010-07-04 08:15:30 UTC
constexpr int kFixes = 10;
constexpr size_t kChunk = 0x8000;

std::string Flash() {
    return dumptest::FiveSecondFlash(k2010, kFixes);
}

// The error code overload yields an empty list for a folder that cannot be read instead of
// throwing. Directory order is unspecified, so the names are sorted before tests compare them.
std::vector<std::string> BinFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".bin") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Widens byte by byte, which fits ASCII paths only.
std::u16string U16(const std::string& path) {
    return std::u16string(path.begin(), path.end());
}

struct MemoryFake : SessionFake {
    // The options in more come last, so that a repeated one can replace a default: the test with
    // nothing logged passes --record-count 0 after the 10 given here.
    explicit MemoryFake(const testsupport::TempFolder& files,
                        const std::vector<std::string>& more = {}, LoggerClock* clock = nullptr)
        : SessionFake(
              Concat(Concat(FamilyIdentity(3),
                            {"--flash-image", sessiontest::WriteFile(files, "flash", Flash()),
                             "--flash-id", "C22016", "--firmware", "X", "--record-count", "10",
                             "--memory-used", "300", "--user-name", "Ann"}),
                     more),
              clock) {}
    // A null folder stays null on its way to the session, which keeps "no folder" apart from an
    // empty name.
    int Download(const std::u16string* folder) {
        return session.DownloadToFile(records, &info, modelType,
                                      folder ? folder->c_str() : nullptr);
    }
    LogRecordBuf_C records;
    LoggerDeviceInfo info;
    int modelType = 0;
};

TEST(SessionDownload, DumpFileHoldsTheFlashReadAndTheFixesAreParsed) {
    testsupport::TempFolder files, project;
    MemoryFake f(files);
    const std::u16string folder = U16(project.path());
    ASSERT_EQ(f.Download(&folder), 0);
    EXPECT_EQ(f.modelType, 3);
    EXPECT_EQ(f.info.recordCount, 10);
    EXPECT_STREQ(f.info.userName.GetBuffer(), "Ann");
    ASSERT_EQ(f.records.GetCount(), kFixes);
    // Ten fixes five seconds apart: the last lies 9 * 5 = 45 s after the first.
    EXPECT_EQ(f.records.GetAt(9).time, k2010 + 45);
    const auto bins = BinFiles(project.path());
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_TRUE(std::regex_match(bins[0], std::regex("20[0-9]{6}_[0-9]{6}\\.bin"))) << bins[0];
    EXPECT_TRUE(testsupport::ReadBytes(project.File(bins[0])) == Flash());
    // The download moves through 20..90, the parse and the last report to 100.
    const auto reads = f.progress.Of(kProgressReadLog);
    ASSERT_GE(reads.size(), 2u);
    EXPECT_EQ(reads.front().position, 20);
    EXPECT_EQ(reads.back(), (sessiontest::Report{100, kProgressReadLog, 0}));
}

// The names of this second and the next two minutes (a busy machine may take its time to start
// the download) are taken by earlier dumps, which stay as they are; this dump is read in memory.
TEST(SessionDownload, NameTakenAlreadyIsNeverOverwritten) {
    testsupport::TempFolder files, project;
    MemoryFake f(files);
    // Asking for the model connects now, before the clock is read below, so the time this takes
    // does not use up the two minutes of taken names.
    ASSERT_EQ(f.session.GetModelType(), 3);
    std::vector<std::string> taken;
    const time_t now = std::time(nullptr);
    // From one second ago to 120 s ahead makes 122 names, in the local time that dump names use.
    // Should the download start later than that, it would find a free name and the test would
    // fail.
    for (time_t t = now - 1; t <= now + 120; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[32];
        std::strftime(name, sizeof name, "%Y%m%d_%H%M%S.bin", &local);
        testsupport::WriteBytes(project.File(name), "an earlier dump");
        taken.push_back(name);
    }
    const std::u16string folder = U16(project.path());
    ASSERT_EQ(f.Download(&folder), 0);
    EXPECT_EQ(f.records.GetCount(), kFixes);
    // The names sort in order of time, so the lists match only if no file was added under any
    // other name either.
    EXPECT_EQ(BinFiles(project.path()), taken);
    for (const auto& name : taken)
        EXPECT_EQ(testsupport::ReadBytes(project.File(name)), "an earlier dump") << name;
}

TEST(SessionDownload, WithoutAUsableFolderTheDumpIsReadInMemory) {
    testsupport::TempFolder files, project;
    const std::u16string missing = U16(project.File("missing"));
    const std::u16string empty;
    // Three ways to have no folder: none given, an empty name, and a path that does not exist. The
    // download succeeds in each, and the missing folder is not created.
    for (const std::u16string* folder :
         {static_cast<const std::u16string*>(nullptr), &empty, &missing}) {
        MemoryFake f(files);
        ASSERT_EQ(f.Download(folder), 0);
        EXPECT_EQ(f.records.GetCount(), kFixes);
    }
    EXPECT_FALSE(std::filesystem::exists(project.File("missing")));
}

TEST(SessionDownload, NothingLoggedLeavesNoEmptyDump) {
    testsupport::TempFolder files, project;
    // The flash still holds ten fixes; only the count that the device reports is zero, and that
    // alone has to keep the dump from being made.
    MemoryFake f(files, {"--record-count", "0"});
    const std::u16string folder = U16(project.path());
    EXPECT_EQ(f.Download(&folder), 0);
    EXPECT_EQ(f.records.GetCount(), 0);
    EXPECT_TRUE(BinFiles(project.path()).empty());
}

// On a clock held still: a device unplugged during the download gives the code back at once
// (one re-request alone would wait 12 s); the dump keeps the chunk that came.
TEST(SessionDownload, UnpluggedDeviceEndsTheDownloadAtOnce) {
    testsupport::TempFolder files, project;
    loggertest::ScaledClock held(loggertest::ScaledClock::kHeld);
    // The device hangs up at the request for address 8000 hex, which is kChunk: the first chunk
    // has arrived and the second never does.
    MemoryFake f(files, {"--fault", "hangup:PMTK182,7,8000"}, &held);
    ASSERT_EQ(f.session.GetModelType(), 3);
    const std::u16string folder = U16(project.path());
    EXPECT_EQ(f.Download(&folder), 2);
    EXPECT_TRUE(held.StillHeld());
    const auto bins = BinFiles(project.path());
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_TRUE(testsupport::ReadBytes(project.File(bins[0])) == Flash().substr(0, kChunk));
    // The partial dump stays on disk but is not parsed, so the caller gets the code 2 and no
    // records.
    EXPECT_EQ(f.records.GetCount(), 0);
}

class SessionConversion : public convtest::ConversionTest {};

TEST_F(SessionConversion, PlannerFormMakesTracksOfTheDump) {
    testsupport::TempFolder files, project;
    MemoryFake f(files);
    wivObjList lines;
    LoggerDeviceInfo info;
    const std::u16string folder = U16(project.path());
    ASSERT_EQ(f.session.DownloadToFile(db, routeType, lines, 60, &info, folder.c_str()), 0);
    ASSERT_EQ(lines.GetCount(), 1);
    auto* head = lines.GetHeadPosition();
    auto* line = static_cast<wivLine_C*>(lines.GetNext(head));
    EXPECT_EQ(wivLine_CountWayPoints(line), kFixes);
    // The line's name joins the user name and the start of the first fix in local time: 08:15:30
    // UTC becomes 10:15, two hours ahead. The highest fID picks the line made last.
    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0 ORDER BY fID DESC LIMIT 1;"),
              "Ann2010/07/04_10:15\n");
    // The conversion moves the bar through 90..100.
    const auto lineReports = f.progress.Of(104);
    // Without this check the loop would pass on an empty list.
    ASSERT_FALSE(lineReports.empty());
    for (const auto& r : lineReports) {
        EXPECT_GE(r.position, 90);
        // 100 is left to the last report of the whole job, which comes under kProgressReadLog.
        EXPECT_LT(r.position, 100);
    }
    EXPECT_EQ(f.progress.reports.back(), (sessiontest::Report{100, kProgressReadLog, 0}));
    EXPECT_EQ(BinFiles(project.path()).size(), 1u);
}

// The file's tracks and routes become lines; a planned route's times go into the logger records
// of its line's points, as a track's do.
TEST_F(SessionConversion, GpxFileWithItsActivity) {
    testsupport::TempFolder folder;
    const std::string path = folder.File("ride.gpx");
    testsupport::WriteBytes(
        path, gpxtest::Gpx("<wpt lat=\"47\" lon=\"8\"><name>Start</name></wpt>"
                           "<trk><name>Ride</name><extensions><mode>running</mode></extensions>"
                           "<trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><time>2010-07-04T08:00:00Z"
                           "</time></trkpt><trkpt lat=\"47.2\" lon=\"8.2\"><time>"
                           "2010-07-04T08:01:00Z</time></trkpt></trkseg></trk>"
                           "<rte><name>Plan</name>"
                           "<rtept lat=\"47.3\" lon=\"8.3\"><time>2010-07-04T09:00:00Z</time>"
                           "</rtept><rtept lat=\"47.4\" lon=\"8.4\"><time>"
                           "2010-07-04T09:01:00Z</time></rtept></rte>"));
    // No Init and no port: reading a GPX file needs no device.
    LoggerSession session;
    wivObjList lines, pois;
    std::vector<int32_t> activities;
    const LogImportTarget target{db, routeType, FindOrCreatePlaceMarkTypeIn(db), nullptr, nullptr};
    EXPECT_EQ(session.ImportGpx(gpxtest::U16(path).c_str(), target, lines, pois, activities, false),
              0);
    // The track's mode, and the route's default.
    EXPECT_EQ(activities, (std::vector<int32_t>{3, 1}));
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(pois.GetCount(), 1);
    auto* head = lines.GetHeadPosition();
    // Steps over the track, which comes first in the list; GetNext returns the current line and
    // moves head on, so the next call gives the route.
    lines.GetNext(head);
    auto* route = static_cast<wivLine_C*>(lines.GetNext(head));
    std::vector<int64_t> seconds;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        // The log data fills the time as two halves, which Time64_Split then turns into whole
        // seconds; the route's 09:00 and 09:01 UTC become the two values expected below.
        wivTime t;
        ASSERT_TRUE(wivWayPoint_GetLogData(wp, &t.high, &t.low, nullptr));
        int64_t s = 0;
        t.Time64_Split(&s, nullptr);
        seconds.push_back(s);
    }
    EXPECT_EQ(seconds, (std::vector<int64_t>{1278234000, 1278234060}));
    // A missing file gives 11 and must leave the list of activities untouched, which the -1 put in
    // beforehand shows.
    std::vector<int32_t> none{-1};
    EXPECT_EQ(session.ImportGpx(gpxtest::U16(folder.File("missing.gpx")).c_str(), target, lines,
                                pois, none, false),
              11);
    EXPECT_EQ(none, std::vector<int32_t>{-1});
}

}  // namespace
