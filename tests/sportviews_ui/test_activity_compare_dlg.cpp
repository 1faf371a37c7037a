// Two rides side by side, driven through the comparison's widgets: the values of both and their
// difference where the user clicks the chart, the time the second is behind at the same distance
// by distance and by time, and a stretch of a ride (an interval found in it) compared alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "sportviews/ui/activity_compare_dlg.h"
#include "sportviews/ui/compare_chart.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"

namespace summarytest {
namespace {

class ActivityCompareDlgTest : public SummaryUiTest {
  protected:
    // A ride of ten minutes on flat ground at the speed (m/s) and the watts, a point a second
    // with the distance its device measured.
    CSportTrack* Ride(const std::u16string& name, int day, double mps, double watts) {
        std::vector<sporttest::TrackPoint> points;
        for (int s = 0; s <= 600; ++s) {
            sporttest::TrackPoint p;
            p.second = s;
            p.step = s * mps / 100;
            p.distance = s * mps;
            p.speed = mps * 3.6;
            p.watts = watts;
            p.bpm = 140;
            p.flags = uint32_t{kPointPowerRead};
            points.push_back(p);
        }
        wivLine_C* line = Track(name, kStart + uint64_t{86400} * kTicksPerSecond * day, points);
        CSportTrack* activity = user->AddActivity(line, u"Trips", CSportObj::Cycling, false);
        EXPECT_NE(activity, nullptr);
        activity->ComputeStatistics();
        return activity;
    }

    static QString Cell(CActivityCompareDlg& dialog, int row, int column) {
        return dialog.Values()->item(row, column)->text();
    }
};

TEST_F(ActivityCompareDlgTest, AClickOnTheChartShowsBothRidesAndHowFarTheSecondIsBehind) {
    CSportTrack* fast = Ride(u"Fast", 0, 8, 250);
    CSportTrack* slow = Ride(u"Slow", 1, 7.5, 200);
    // The second is the other ride of the sport, found by itself.
    CActivityCompareDlg dialog(fast);
    dialog.resize(1024, 700);
    dialog.show();
    ASSERT_EQ(dialog.Activity(0), fast);
    ASSERT_EQ(dialog.Activity(1), slow);
    EXPECT_EQ(dialog.Place()->text(), LocalizedText(kStrComparePickPlace));
    ASSERT_TRUE(dialog.DistanceRadio()->isChecked());
    CCompareChart* chart = dialog.Chart();
    // Power, heart rate and speed; the flat road has its height.
    EXPECT_EQ(chart->DrawnBands().size(), 4u);

    QTest::mouseClick(chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(chart->ColumnOf(3000)), chart->height() / 2));
    const double metres = chart->Cursor();
    ASSERT_NEAR(metres, 3000, 20);
    const int power = static_cast<int>(CompareChannel::Power);
    EXPECT_EQ(Cell(dialog, power, CActivityCompareDlg::kFirstColumn), "250");
    EXPECT_EQ(Cell(dialog, power, CActivityCompareDlg::kSecondColumn), "200");
    EXPECT_EQ(Cell(dialog, power, CActivityCompareDlg::kDifferenceColumn), "-50");
    const int speed = static_cast<int>(CompareChannel::Speed);
    EXPECT_EQ(Cell(dialog, speed, CActivityCompareDlg::kDifferenceColumn), "-1.8");
    const auto clock = [](double seconds) {
        const long whole = std::lround(seconds);
        return QString::asprintf("%ld:%02ld", whole / 60, whole % 60);
    };
    const int gap = CActivityCompareDlg::kGapRow;
    EXPECT_EQ(Cell(dialog, gap, CActivityCompareDlg::kFirstColumn), clock(metres / 8));
    EXPECT_EQ(Cell(dialog, gap, CActivityCompareDlg::kSecondColumn), clock(metres / 7.5));
    EXPECT_EQ(Cell(dialog, gap, CActivityCompareDlg::kDifferenceColumn),
              LocalizedFormat(kStrCompareBehind, clock(metres / 7.5 - metres / 8)));
    EXPECT_EQ(dialog.Place()->text(),
              LocalizedFormat(kStrCompareAt, QString::asprintf("%.2f km", metres / 1000)));

    // By time the cursor stays where the first ride was: its time at that distance.
    QTest::mouseClick(dialog.TimeRadio(), Qt::LeftButton);
    ASSERT_FALSE(chart->ByDistance());
    EXPECT_NEAR(chart->Cursor(), metres / 8, 1e-6);
    EXPECT_EQ(dialog.Place()->text(), LocalizedFormat(kStrCompareAt, clock(metres / 8)));
    EXPECT_EQ(Cell(dialog, gap, CActivityCompareDlg::kDifferenceColumn),
              LocalizedFormat(kStrCompareBehind, clock(metres / 7.5 - metres / 8)));
    // Swapped, the first is ahead.
    dialog.SecondList()->setCurrentIndex(dialog.SecondList()->findText("Fast", Qt::MatchContains));
    dialog.FirstList()->setCurrentIndex(dialog.FirstList()->findText("Slow", Qt::MatchContains));
    ASSERT_EQ(dialog.Activity(0), slow);
    ASSERT_EQ(dialog.Activity(1), fast);
    QTest::mouseClick(dialog.DistanceRadio(), Qt::LeftButton);
    QTest::mouseClick(chart, Qt::LeftButton, {},
                      QPoint(static_cast<int>(chart->ColumnOf(3000)), chart->height() / 2));
    const double back = chart->Cursor();
    EXPECT_EQ(Cell(dialog, gap, CActivityCompareDlg::kDifferenceColumn),
              LocalizedFormat(kStrCompareAhead, clock(back / 7.5 - back / 8)));
}

TEST_F(ActivityCompareDlgTest, AFoundIntervalIsComparedFromItsOwnStart) {
    CSportTrack* first = Ride(u"First", 0, 8, 250);
    CSportTrack* second = Ride(u"Second", 1, 7.5, 200);
    CActivityCompareDlg dialog(first, nullptr, second);
    dialog.show();
    ASSERT_EQ(dialog.Series(0).size(), 600u);
    // Its best minute, as the Laps page names it.
    QComboBox* stretch = dialog.FirstStretch();
    EXPECT_EQ(stretch->itemText(0), LocalizedText(kStrCompareWhole));
    const int best = stretch->findText(
        LocalizedFormat(kStrFoundBest, QString::fromStdU16String(u"1 min")), Qt::MatchStartsWith);
    ASSERT_GE(best, 0);
    stretch->setCurrentIndex(best);
    ASSERT_EQ(dialog.Series(0).size(), 60u);
    EXPECT_EQ(dialog.Series(0).metres.front(), 0);
    EXPECT_NEAR(dialog.Series(0).metres.back(), 59 * 8, 1e-6);
    EXPECT_EQ(dialog.Series(1).size(), 600u);
}

}  // namespace
}  // namespace summarytest
