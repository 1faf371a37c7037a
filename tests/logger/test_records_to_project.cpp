// Fixes of a memory dump made into tracks and points of interest of the active project, judged
// by the sqlite3 tool on the saved project file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logger/import/records_to_project.h"
#include "logger/points/log_record.h"
#include "store/objects/line.h"
#include "store/records/object_records.h"
#include "store/values/colour_word.h"
#include "store/values/time_value.h"
#include "tests/logger/conversion_fixture.h"

namespace {

using convtest::Progress;

// Fixture times are given as minutes after this instant, so minute 45 reads as 12:45 in a track
// name.
constexpr int64_t k1000 = 1278237600;  // 2010-07-04 10:00:00 UTC, 12:00 in the test zone

// One fix in short form: a test names only the fields it cares about, and the defaults make the
// rest an ordinary track point. The initialisers are positional, so the field order matters: {20,
// true} is a waypoint fix at minute 20, {2, false, true} a log mark at minute 2.
struct Rec {
    int minute;
    bool way = false;
    bool log = false;
    int button = 0;
    double lat = 47.0;
    double lon = 8.0;
    float height = 400;
    float speed = 10;
};

// Turns the short forms into logger records, in the given order. The ASSERT inside leaves only
// this helper, so after a refused record the calling test goes on with a partly filled buffer,
// already marked as failed.
void Fill(LogRecordBuf_C& buf, const std::vector<Rec>& recs) {
    for (size_t i = 0; i < recs.size(); ++i) {
        const Rec& r = recs[i];
        LogRecord_S f;
        f.time = k1000 + r.minute * 60;
        f.valid = 1;
        // Each fix moves north by its index times 0.0001 degrees, so no two default fixes share a
        // position. Expected names must include this: the fix at index 1 reads 47.000100, and
        // 12.345678 at index 2 becomes 12.345878.
        f.lat = r.lat + i * 1e-4;
        f.lon = r.lon;
        f.height = r.height;
        f.speed = r.speed;
        f.button = r.button;
        ASSERT_TRUE(buf.Add(f, r.way, r.log)) << i;
    }
}

// Gives the high word, then the low word, which is the order the queries get by sorting "t1"
// before "t2". Both are cast to signed 32 bits because the expected text must match signed
// numbers: a word with its top bit set prints as negative.
std::string FileTimeWords(int64_t seconds) {
    wivTime t;
    t.TimeToFileTime(seconds, 0);
    return std::to_string(int32_t(t.high)) + "|" + std::to_string(int32_t(t.low));
}

class RecordsToProjectTest : public convtest::ConversionTest {
  protected:
    // Runs the conversion with the fixture's database and its list of lines. A null type is
    // replaced by routeType here, so a test that needs a missing type, or its own progress range,
    // has to call RecordsToProject directly.
    int32_t Convert(const LogRecordBuf_C& buf, int32_t model, int32_t split, const char* user = "",
                    Progress* progress = nullptr, const wivType_C* type = nullptr) {
        LogConvertProgress range;
        if (progress) {
            range.callback = &Progress::Callback;
            range.userData = progress;
        }
        return RecordsToProject(db, type ? type : routeType, buf, user, lines, split, model, range);
    }
    std::vector<int> PointsPerLine() {
        std::vector<int> out;
        // GetNext moves pos on as it returns the element, which is why the loop header has no step
        // of its own.
        for (auto* pos = lines.GetHeadPosition(); pos;)
            out.push_back(wivLine_CountWayPoints(static_cast<wivLine_C*>(lines.GetNext(pos))));
        return out;
    }
    wivObjList lines;
};

// A gap splits only when it is greater than the limit: from minute 1 to 40 is 39, which splits at
// 30 but not at 39. Split 0 turns off the gap rule alone; time going back still splits, and so
// does a log mark for type 11. The marked fix opens the new track, hence {1, 2} for a mark on the
// second of three.
TEST_F(RecordsToProjectTest, TracksSplitByGapsMarkersAndTimeGoingBack) {
    const struct {
        const char* what;
        int32_t model, split;
        std::vector<Rec> recs;
        // Points of each track in list order. Waypoint fixes are not counted, so three fixes with
        // one waypoint add up to two.
        std::vector<int> points;
    } table[] = {
        {"a gap over the split, type 1", 1, 30, {{0}, {1}, {40}}, {2, 1}},
        {"type 8 never splits on gaps", 8, 30, {{0}, {1}, {40}}, {3}},
        {"a gap of exactly the split", 1, 39, {{0}, {1}, {40}}, {3}},
        {"split 0 keeps one track whatever the gaps and markers",
         1,
         0,
         {{0}, {1, false, true}, {400}},
         {3}},
        {"type 8 splits at a log mark", 8, 30, {{0}, {1}, {2, false, true}}, {2, 1}},
        {"type 11 splits at a log mark", 11, 0, {{0}, {1, false, true}, {2}}, {1, 2}},
        {"type 1 does not", 1, 30, {{0}, {1, false, true}, {2}}, {3}},
        {"time going back, type 1", 1, 0, {{0}, {10}, {5}}, {2, 1}},
        {"time going back, type 8", 8, 0, {{0}, {10}, {5}}, {2, 1}},
        {"the gap after a waypoint fix counts from the track point before it",
         1,
         30,
         {{0}, {20, true}, {45}},
         {1, 1}},
        {"the fix after the waypoint fix stays on the track within the split",
         1,
         30,
         {{0}, {20, true}, {25}},
         {2}},
    };
    for (const auto& row : table) {
        LogRecordBuf_C buf;
        Fill(buf, row.recs);
        // The list belongs to the fixture and is shared by all rows, so it is emptied to let
        // PointsPerLine see this row's tracks only.
        lines.RemoveAll();
        EXPECT_EQ(Convert(buf, row.model, row.split), kLogImportDone) << row.what;
        EXPECT_EQ(PointsPerLine(), row.points) << row.what;
    }
}

TEST_F(RecordsToProjectTest, TracksWaypointsAndButtonsInTheSavedProject) {
    // Two lines already: the new tracks take palette colours 2 and 3.
    ASSERT_NE(wivLine_Create(db, u"old 1", routeType, nullptr, nullptr), nullptr);
    // The old lines take IDs 1 and 2, so the queries below can pick the new tracks as fID > 2, or
    // as 3 and 4.
    ASSERT_NE(wivLine_Create(db, u"old 2", routeType, nullptr, nullptr), nullptr);
    LogRecordBuf_C buf;
    Rec button{1};
    button.button = 1;
    Rec way{20, true};
    way.lat = 12.345678;
    way.lon = 98.765432;
    way.height = 12;
    // Minutes 0, 1, 20 and 45 with a split of 30: the waypoint at 20 is passed over, so the gap is
    // 45 - 1 = 44 and a second track starts at 45.
    Fill(buf, {{0}, button, way, {45}});
    Progress progress;
    ASSERT_EQ(Convert(buf, 1, 30, "Bob", &progress), kLogImportDone);
    EXPECT_EQ(lines.GetCount(), 2);

    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0 AND fID > 2 ORDER BY fID;"),
              "Bob2010/07/04_12:00\nBob2010/07/04_12:45\n");
    // Colour, width and pattern of each new track's own style.
    const std::string colours = std::to_string(int32_t(wivColor_ForTrack(2))) + "|5|0\n" +
                                std::to_string(int32_t(wivColor_ForTrack(3))) + "|5|0\n";
    // Tag rows with start type 11 lead from a line to its style; the limit on the start ID leaves
    // out the two old lines.
    EXPECT_EQ(Sql("SELECT s.fVSFColor, s.fVSWidth, s.fVSPattern FROM VSTag t JOIN VStyle s ON "
                  "s.fID = t.fEndID WHERE t.fZero = 0 AND t.fStartType = 11 AND t.fStartID > 2 "
                  "ORDER BY t.fStartID;"),
              colours);
    // The start times as "t1" and "t2" of each line.
    EXPECT_EQ(Sql("SELECT group_concat(fValue, '|') FROM (SELECT fValue FROM PropInt WHERE "
                  "fZero = 0 AND fObjType = 11 AND fObjID = 3 ORDER BY fName);"),
              FileTimeWords(k1000) + "\n");
    EXPECT_EQ(Sql("SELECT group_concat(fValue, '|') FROM (SELECT fValue FROM PropInt WHERE "
                  "fZero = 0 AND fObjType = 11 AND fObjID = 4 ORDER BY fName);"),
              FileTimeWords(k1000 + 45 * 60) + "\n");
    // Three track points with their logger records; the waypoint fix is none of them.
    EXPECT_EQ(Sql("SELECT w.fParentID, w.fOrder, g.fGPSSpeed, g.fGPSTime1 || '|' || g.fGPSTime2 "
                  "FROM WP w JOIN GPSLog g ON g.fID = w.fGPSLogID WHERE w.fZero = 0 ORDER BY "
                  "w.fID;"),
              "3|0|10.0|" + FileTimeWords(k1000) + "\n3|1|10.0|" + FileTimeWords(k1000 + 60) +
                  "\n4|0|10.0|" + FileTimeWords(k1000 + 45 * 60) + "\n");
    // The waypoint fix: a placemark of its own, with its time and no view point; the button
    // fix: a placemark linked to its waypoint.
    EXPECT_EQ(Sql("SELECT p.fName, t.fName, (SELECT count(*) FROM VP v WHERE v.fZero = 0 AND "
                  "v.fPOIID = p.fID), (SELECT v.fWPID FROM VP v WHERE v.fZero = 0 AND v.fPOIID = "
                  "p.fID) FROM POI p JOIN TypeD t ON t.fID = p.fTypeID WHERE p.fZero = 0 ORDER "
                  "BY p.fID;"),
              "Lat:47.000100, Lon:8.000000, Ele:400.000000|Place Mark|1|2\n"
              "Lat:12.345878, Lon:98.765432, Ele:12.000000|Place Mark|0|\n");
    // Placemarks are made in the order of the fixes, so the button fix has ID 1 and the waypoint
    // fix ID 2.
    EXPECT_EQ(Sql("SELECT group_concat(fValue, '|') FROM (SELECT fValue FROM PropInt WHERE "
                  "fZero = 0 AND fObjType = 9 AND fObjID = 2 ORDER BY fName);"),
              FileTimeWords(k1000 + 20 * 60) + "\n");
    EXPECT_EQ(Sql("SELECT s.fVSIconName FROM VSTag t JOIN VStyle s ON s.fID = t.fEndID WHERE "
                  "t.fZero = 0 AND t.fStartType = 9;"),
              "push_to_log.png\npush_to_log.png\n");
    // Each new track reported with the colour counter after it.
    ASSERT_GE(progress.reports.size(), 2u);
    EXPECT_EQ(progress.reports[0].code, kProgressCreatingLine);
    // The two old lines set the counter to 2; the first track uses 2 and reports 3, the second
    // uses 3 and reports 4.
    EXPECT_EQ(progress.reports[0].extra, 3);
    EXPECT_EQ(progress.reports.back().extra, 4);
}

TEST_F(RecordsToProjectTest, AWaypointFixNamedByItsPosition) {
    LogRecordBuf_C buf;
    LogRecord_S f;
    f.time = k1000;
    f.valid = 1;
    f.lat = 12.345678;
    f.lon = 98.765432;
    f.height = 12;
    ASSERT_TRUE(buf.Add(f, true, false));
    ASSERT_EQ(Convert(buf, 1, 30), kLogImportDone);
    // A lone waypoint fix counts as a successful import although it yields no track.
    EXPECT_EQ(lines.GetCount(), 0);
    EXPECT_EQ(Sql("SELECT fName FROM POI WHERE fZero = 0;"),
              "Lat:12.345678, Lon:98.765432, Ele:12.000000\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM WP WHERE fZero = 0;"), "0\n");
}

TEST_F(RecordsToProjectTest, NamesWithoutAUserAndInLocalTime) {
    EXPECT_EQ(LogTrackName("", k1000), u"Track2010/07/04_12:00");
    // Null and empty user names both fall back to "Track". Noon plus 11:59 is the last minute of
    // the local day; one minute more, below, must change the date.
    EXPECT_EQ(LogTrackName(nullptr, k1000 + 11 * 3600 + 59 * 60), u"Track2010/07/04_23:59");
    EXPECT_EQ(LogTrackName("Ann", k1000 + 12 * 3600), u"Ann2010/07/05_00:00");
}

TEST_F(RecordsToProjectTest, ProgressWithinTheSessionsRange) {
    LogRecordBuf_C buf;
    std::vector<Rec> recs;
    // Four fixes share each minute, so this also needs equal times to stay on one track: only an
    // earlier time splits.
    for (int i = 0; i < 200; ++i) recs.push_back({i / 4});
    recs[0].speed = -1;  // dropped by the select-track dialog
    Fill(buf, recs);
    Progress progress;
    LogConvertProgress range{&Progress::Callback, &progress, 40, 90};
    ASSERT_EQ(RecordsToProject(db, routeType, buf, "", lines, 0, 1, range), kLogImportDone);
    EXPECT_EQ(PointsPerLine(), std::vector<int>{199});
    const std::vector<int32_t> at = progress.Positions();
    // Starting at 40, with steps of at least 5 and none above 89, there is room for ten positions
    // at most (40, 45, up to 85), so these checks together demand exactly ten. Being an ASSERT, it
    // also keeps front() off an empty vector.
    ASSERT_GE(at.size(), 10u);
    EXPECT_EQ(at.front(), 40);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i], at[i - 1] + 5);
        EXPECT_LE(at[i], 89);
    }
}

TEST_F(RecordsToProjectTest, NothingUsableCancelAndRefusedTracksLeaveNoLine) {
    LogRecordBuf_C empty;
    EXPECT_EQ(Convert(empty, 1, 30), kLogImportNothing);
    LogRecordBuf_C dropped;
    // The last value is the speed. With its only fix dropped, the buffer must give the same result
    // as an empty one.
    Fill(dropped, {{0, false, false, 0, 47, 8, 400, -1}});
    EXPECT_EQ(Convert(dropped, 1, 30), kLogImportNothing);

    wivLine_C* earlier = wivLine_Create(db, u"earlier", routeType, nullptr, nullptr);
    // A line already in the caller's list must survive every failed run below, both in the list
    // and in the project.
    lines.AddTail(earlier);
    LogRecordBuf_C buf;
    // Gaps of 49 minutes against a split of 30 make three tracks, so a cancel can also come when
    // there is earlier work to take back.
    Fill(buf, {{0}, {1}, {50}, {51}, {100}});
    for (size_t cancelAt : {0, 1, 2}) {
        Progress progress;
        progress.cancelAt = cancelAt;
        EXPECT_EQ(Convert(buf, 1, 30, "", &progress), kLogImportCancelled) << cancelAt;
        EXPECT_EQ(lines.GetCount(), 1) << cancelAt;
    }
    const auto* noType = static_cast<const wivType_C*>(nullptr);
    EXPECT_EQ(RecordsToProject(db, noType, buf, "", lines, 30, 1, LogConvertProgress{}),
              kLogImportTrackFailed);
    EXPECT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(lines.GetHeadPosition()->data, earlier);
    // Checked once after all the cancelled and refused runs, so rows left behind by any one of
    // them would show up here.
    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0;"), "earlier\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM WP WHERE fZero = 0;"), "0\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM GPSLog WHERE fZero = 0;"), "0\n");
}

}  // namespace
