// A sport logger's track index read through the session, with the names the dialogs show, and
// the download of the ticked tracks into points that carry each track's activity, calories and
// name on its first point.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>

#include "logger/link/device_records.h"
#include "logger/points/log_point.h"
#include "tests/logger/session_test_util.h"

using loggertest::Concat;
using loggertest::FamilyIdentity;
using sessiontest::IndexRecord;
using sessiontest::SessionFake;
using sessiontest::TrackRecord;
using sessiontest::WriteFile;

namespace {

// 2011-11-01 14:05:09 UTC in device seconds.
constexpr uint32_t kStart = 373471509;

// Three tracks of 2, 1 and 3 records.
const IndexRecord kTracks[] = {
    {1, "Morning Run", kStart, 0, 2, 300},
    {0, "", kStart + 3600, 2, 1, 0},
    {4, "Hill\xff\x80", kStart + 7200, 3, 3, 1250},
};

// Six records in one run, matching the 2 + 1 + 3 records that the three index entries claim. The
// latitude is 46 plus the record number and the time is a minute a record, so a downloaded point
// tells which record it came from. These times differ from the tracks' own starts: record 3 is at
// kStart + 180, while its track begins at kStart + 7200.
std::string TrackRecords() {
    std::string records;
    for (uint32_t i = 0; i < 6; ++i)
        records +=
            TrackRecord(kStart + 60 * i, 46.0f + i, 7.0f, static_cast<int16_t>(500 + i), 123);
    return records;
}

// Names are made from local times: the computer is set to UTC.
class SessionTracks : public sessiontest::UtcTest {
  protected:
    // Options in more come last, so a test can override a default: "--track-count 0" there wins
    // over the "3" given here.
    std::vector<std::string> Options(const std::string& userName,
                                     const std::vector<std::string>& more = {}) {
        std::string index;
        for (const auto& track : kTracks) index += track.Bytes();
        return Concat(Concat(FamilyIdentity(5),
                             {"--user-name", userName, "--track-count", "3", "--track-index",
                              WriteFile(files_, "index", index), "--track-records",
                              WriteFile(files_, "records", TrackRecords()), "--block-size", "40"}),
                      more);
    }

    testsupport::TempFolder files_;
};

std::vector<std::string> Names(const TrackIndexEntry* entries, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(entries[i].displayName);
    return names;
}

TEST_F(SessionTracks, IndexNamesWithAndWithoutUserName) {
    // The unnamed track starts an hour after kStart, at 15:05:09, and its made name drops the
    // seconds. An empty user name gives way to "track". Each of the two bytes beyond ASCII in
    // "Hill\xff\x80" shows as one space.
    const struct {
        const char* userName;
        std::vector<std::string> names;
    } cases[] = {
        {"Ann", {"Morning Run", "Ann-20111101-15:05", "Hill  "}},
        {"", {"Morning Run", "track-20111101-15:05", "Hill  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userName);
        SessionFake f(Options(c.userName));
        int count = 0;
        TrackIndexEntry* entries = nullptr;
        ASSERT_EQ(f.session.ReadTrackIndex(count, entries), 0);
        ASSERT_EQ(count, 3);
        EXPECT_EQ(Names(entries, count), c.names);
        EXPECT_EQ(entries[2].Calories(), 1250);
        EXPECT_EQ(f.progress.reports.back(), (sessiontest::Report{100, kProgressReadLog, 0}));
    }
}

TEST_F(SessionTracks, TickedTracksDownloadWithTheirSportCaloriesAndName) {
    SessionFake f(Options("Ann"));
    int count = 0;
    TrackIndexEntry* entries = nullptr;
    ASSERT_EQ(f.session.ReadTrackIndex(count, entries), 0);
    // Entry 0 stays unticked, so the download must skip the first two records.
    entries[1].selected = 1;
    entries[2].selected = 1;
    // Marked after the index read, so only what the download sends is counted.
    const size_t mark = f.Mark();
    LogPointBuf_C points(false);
    ASSERT_EQ(f.session.DownloadSelectedTracks(count, entries, points), 0);
    const auto received = f.ReceivedSince(mark);
    // The request carries the track's first record and its record count, as the index gives them.
    EXPECT_EQ(std::count(received.begin(), received.end(), "PKWD703,2,1"), 1);
    EXPECT_EQ(std::count(received.begin(), received.end(), "PKWD703,3,3"), 1);
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const std::string& s) { return s.rfind("PKWD703,0,", 0) == 0; }),
              0);

    ASSERT_EQ(points.GetCount(), 4);
    // Sport 0 of the index arrives as activity 2 and sport 4 as 6. Activity 0 is left for points
    // that do not begin a track, and those have no calories or name either.
    const struct {
        int activity;
        float calories;
        const char* trackName;
        uint32_t record;
    } expected[] = {{2, 0, "Ann-20111101-15:05", 2},
                    {6, 1250, "Hill  ", 3},
                    {0, 0, nullptr, 4},
                    {0, 0, nullptr, 5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LogPoint_S& p = points.GetAt(i);
        EXPECT_EQ(p.activity, expected[i].activity);
        EXPECT_EQ(p.calories, expected[i].calories);
        if (expected[i].trackName) {
            // Stops the test on a null name, which the next check would dereference.
            ASSERT_TRUE(p.trackName);
            EXPECT_EQ(std::u16string(p.trackName.get()),
                      std::u16string(expected[i].trackName,
                                     expected[i].trackName + strlen(expected[i].trackName)));
        } else {
            EXPECT_FALSE(p.trackName);
        }
        EXPECT_EQ(p.time, DeviceTimeToTime(kStart + 60 * expected[i].record));
        EXPECT_FLOAT_EQ(p.lat, 46.0f + expected[i].record);
        // The record holds speed in tenths: 123 is 12.3.
        EXPECT_FLOAT_EQ(p.speed, 12.3f);
    }
    // Each track moves the bar through its share of 10..100 by its records: 1 of 4, then 3.
    const auto reports = f.progress.Of(kProgressReadLog);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().position, 10);
    EXPECT_EQ(reports.back().position, 100);
    // After the first track the bar is at 10 + 90 x 1/4 = 32.5, cut to 32.
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [](const sessiontest::Report& r) { return r.position == 32; }));
}

TEST_F(SessionTracks, NothingTickedDownloadsNothing) {
    SessionFake f(Options("Ann"));
    int count = 0;
    TrackIndexEntry* entries = nullptr;
    ASSERT_EQ(f.session.ReadTrackIndex(count, entries), 0);
    const size_t mark = f.Mark();
    LogPointBuf_C points(false);
    // No ticked track is a success, not an error, and nothing goes to the device.
    EXPECT_EQ(f.session.DownloadSelectedTracks(count, entries, points), 0);
    EXPECT_EQ(points.GetCount(), 0);
    EXPECT_TRUE(f.ReceivedSince(mark).empty());
}

TEST_F(SessionTracks, EmptyIndexAndIndexRecordsThatPointNowhere) {
    {
        SessionFake f(Options("Ann", {"--track-count", "0"}));
        // Starts at -1 so that the 0 expected below shows that the call wrote the count.
        int count = -1;
        TrackIndexEntry* entries = nullptr;
        EXPECT_EQ(f.session.ReadTrackIndex(count, entries), 13);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(entries, nullptr);
    }
    SessionFake f(Options("Ann"));
    // First record 0xFFFFFFF0 plus 0x20 records wraps to 16 in 32 bits, so an end worked out that
    // way looks small. The download must fail and add no point.
    IndexRecord garbage{0, "", 0, 0xFFFFFFF0u, 0x20, 0};
    TrackIndexEntry entry;
    // The record's bytes are a temporary that is gone once this statement ends.
    entry.Set(reinterpret_cast<const uint8_t*>(garbage.Bytes().data()), "");
    entry.selected = 1;
    LogPointBuf_C points(false);
    EXPECT_EQ(f.session.DownloadSelectedTracks(1, &entry, points), 2);
    EXPECT_EQ(points.GetCount(), 0);
}

// On the real clock: a device unplugged in the middle of a track gives its code back at once.
TEST_F(SessionTracks, UnpluggedDuringTheIndexRead) {
    // Declared before the session that is given its address, so it is destroyed after it.
    loggertest::ScaledClock real(1);
    SessionFake f(Options("Ann", {"--fault", "hangup:PKWD900,902,3"}), &real);
    int count = 0;
    TrackIndexEntry* entries = nullptr;
    EXPECT_EQ(f.session.ReadTrackIndex(count, entries), 2);
    // The fake must be gone before the reconnect below, which expects to find no device.
    EXPECT_TRUE(f.fake.WaitForExit(loggertest::kWaitMs));
    f.session.Disconnect();
    // A value that Connect must overwrite, so the 1 checked below is its own answer.
    LoggerResult result = LoggerResult(-1);
    EXPECT_EQ(f.session.Connect(result), nullptr);
    EXPECT_EQ(result, 1);
}

}  // namespace
