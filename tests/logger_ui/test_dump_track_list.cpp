// The memory dump's track list: where tracks begin for each kind of model, and that unticked rows
// drop exactly their own fixes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <QPushButton>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "logger/points/log_record.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_track_list_npz.h"
#include "tests/support/qt_app.h"

namespace {

// A whole minute, so the minute offsets in the tests give clock times that can be worked out by
// hand: 130 minutes later is 10:25.
constexpr int64_t kStart = 1278231300;  // 2010-07-04 08:15 UTC

// The defaults let a test name only what matters: {5} is a plain fix at minute 5, and {5, false,
// true} is one with a log mark.
struct DumpFix {
    int minutes;  // after kStart
    bool way = false;
    bool log = false;
    bool dropped = false;  // left out already, as an unticked track's fixes are
};

// Returns void because ASSERT_TRUE needs it. A failed Add ends Fill only, and the calling test
// goes on with the records added so far.
void Fill(LogRecordBuf_C& records, const std::vector<DumpFix>& fixes) {
    for (size_t i = 0; i < fixes.size(); ++i) {
        LogRecord_S f;
        f.time = kStart + int64_t(fixes[i].minutes) * 60;
        f.valid = 1;
        f.lat = 47.5;
        // At latitude 47.5 a step of 0.001 degrees of longitude is about 75 m, which gives the
        // length that the row test expects.
        f.lon = 8.5 + 0.001 * double(i);
        f.speed = 10;
        ASSERT_TRUE(records.Add(f, fixes[i].way, fixes[i].log));
        // The speed is changed after Add, on the record just appended. A speed of -1 is also what
        // the dialog leaves on the fixes of an unticked row.
        if (fixes[i].dropped) records.GetAt(records.GetCount() - 1).speed = -1.0f;
    }
}

// Both indices are inclusive, so {3, 4} is a track of two records and {2, 2} a track of one.
std::vector<std::pair<int32_t, int32_t>> Rows(const std::vector<DumpTrackSummary>& tracks) {
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (const DumpTrackSummary& t : tracks) rows.emplace_back(t.firstRecord, t.lastRecord);
    return rows;
}

class DumpTrackListTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ReloadStringTables();
        const char* tz = std::getenv("TZ");
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        if (tz) oldTz = tz;
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        // An unset TZ and an empty one mean different things to the C library, so hadTz decides
        // between restoring and removing it.
        if (hadTz)
            setenv("TZ", oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
    std::string oldTz;
    bool hadTz = false;
};

struct SplitCase {
    const char* what;
    int32_t modelType;
    int32_t splitMinutes;
    std::vector<DumpFix> fixes;
    std::vector<std::pair<int32_t, int32_t>> rows;
};

TEST_F(DumpTrackListTest, TracksBeginWhereTheModelSplitsItsLog) {
    // The step from minute 10 to minute 130 is 120 minutes, the only one above the 60-minute
    // split.
    const std::vector<DumpFix> gap = {{0}, {5}, {10}, {130}, {135}};
    // In the waypoint case both steps are 35 minutes, under the limit, yet the 70 minutes between
    // the plain fixes split the log, and the waypoint stays with the first track. In the dropped
    // case record 1 is in neither row, and the split comes from the 100 minutes between its
    // neighbours.
    const std::vector<SplitCase> cases = {
        {"a 2-hour gap splits", 1, 60, gap, {{0, 2}, {3, 4}}},
        {"no split minutes, no split", 1, 0, gap, {{0, 4}}},
        {"a gap of exactly the split time stays", 1, 60, {{0}, {60}}, {{0, 1}}},
        {"type 8 ignores gaps", 8, 60, gap, {{0, 4}}},
        {"type 8 splits on log marks", 8, 60, {{0}, {5}, {10, false, true}}, {{0, 1}, {2, 2}}},
        {"type 11 splits on log marks", 11, 60, {{0}, {5, false, true}}, {{0, 0}, {1, 1}}},
        {"other types ignore log marks", 1, 60, {{0}, {5, false, true}}, {{0, 1}}},
        {"time going back splits", 8, 0, {{10}, {0}}, {{0, 0}, {1, 1}}},
        {"a waypoint fix does not hide the gap", 1, 60, {{0}, {35, true}, {70}}, {{0, 1}, {2, 2}}},
        {"a dropped fix is in no track",
         1,
         60,
         {{0}, {70, false, false, true}, {100}},
         {{0, 0}, {2, 2}}},
    };
    for (const SplitCase& c : cases) {
        LogRecordBuf_C records;
        Fill(records, c.fixes);
        EXPECT_EQ(Rows(SplitDumpTracks(records, c.modelType, "", c.splitMinutes)), c.rows)
            << c.what;
    }
}

TEST_F(DumpTrackListTest, RowsShowNamesTimesAndLength) {
    LogRecordBuf_C records;
    // The 125 minutes before the last fix leave it alone in a second track, which has no length
    // and ends when it starts.
    Fill(records, {{0}, {5}, {130}});
    const std::vector<DumpTrackSummary> tracks = SplitDumpTracks(records, 1, "", 60);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, u"2010/07/04_08:15");
    EXPECT_EQ(SplitDumpTracks(records, 1, "Anna", 60)[1].name, u"Anna2010/07/04_10:25");
    EXPECT_NEAR(tracks[0].lengthKm, 0.0751, 0.001);
    EXPECT_EQ(tracks[0].end, kStart + 300);
    EXPECT_EQ(tracks[1].lengthKm, 0.0);
    EXPECT_EQ(tracks[1].start, tracks[1].end);

    CDlgTrackListNPZ dialog(records, 1, "", 60, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Select Track");
    const QTreeWidget* grid = dialog.Grid();
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    EXPECT_EQ(grid->headerItem()->text(1), "Track Name");
    EXPECT_EQ(grid->headerItem()->text(4), "Total Distance");
    EXPECT_EQ(grid->topLevelItem(0)->text(1), "2010/07/04_08:15");
    EXPECT_FALSE(grid->topLevelItem(0)->text(4).isEmpty());
    EXPECT_TRUE(grid->topLevelItem(1)->text(4).isEmpty());
    EXPECT_EQ(grid->topLevelItem(1)->text(2), grid->topLevelItem(1)->text(3));
    EXPECT_EQ(dialog.Grid()->CheckedRows(), (std::vector<int>{0, 1}));
}

TEST_F(DumpTrackListTest, AnUntickedRowDropsOnlyItsFixes) {
    LogRecordBuf_C records;
    // Model type 1 ignores log marks, so only the gap of 125 minutes splits: the rows are records
    // 0 to 1 and 2 to 4.
    Fill(records, {{0}, {5, false, true}, {130}, {135, false, true}, {140}});
    {
        CDlgTrackListNPZ dialog(records, 1, "", 60, nullptr);
        dialog.Grid()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        dialog.findChild<QPushButton*>("2")->click();
        // A dialog that is not accepted must leave the records alone, even with a row unticked.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    for (int32_t k = 0; k < records.GetCount(); ++k) EXPECT_EQ(records.GetAt(k).speed, 10.0f);
    CDlgTrackListNPZ dialog(records, 1, "", 60, nullptr);
    dialog.Grid()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    dialog.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<float> speeds = {10, 10, -1, -1, -1};
    // The mark on record 3 goes with its dropped track, while the one on record 1, in the ticked
    // track, stays.
    const std::vector<uint8_t> marks = {0, 1, 0, 0, 0};
    for (int32_t k = 0; k < records.GetCount(); ++k) {
        EXPECT_EQ(records.GetAt(k).speed, speeds[size_t(k)]) << k;
        EXPECT_EQ(records.GetAt(k).logMark, marks[size_t(k)]) << k;
    }
}

}  // namespace
