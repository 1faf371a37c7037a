// The training models in the activity's pages, driven through their widgets: the Power page's
// W' balance and critical-power model over the span chosen, its pace zones of a run, the Laps
// page's intervals found in a ride (a row chosen announces its stretch), and the thresholds
// dialog taking CP, W' and a pace as a user types them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/figures/critical_power.h"
#include "sport/log/training_summary.h"
#include "sportviews/activity_lap_table.h"
#include "sportviews/ui/activity_laps_dlg.h"
#include "sportviews/ui/activity_power_dlg.h"
#include "sportviews/ui/edit_user_thresholds_dlg.h"
#include "sportviews/ui/power_curve_chart.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"

namespace summarytest {
namespace {

// 2009-03-08, the day of kStart.
const CSportDate kDay{2009, 3, 8};

QString ValueOf(const QTableWidget* table, uint32_t name) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == LocalizedText(name))
            return table->item(r, 1)->text();
    return {};
}

class TrainingViews : public SummaryUiTest {
  protected:
    // A ride of the minutes at the watts and speeds, a sample a second.
    CSportTrack* Ride(const std::u16string& name, int day,
                      const std::vector<std::pair<int, double>>& minutes,
                      int32_t sport = CSportObj::Cycling, double kmh = 30) {
        std::vector<sporttest::TrackPoint> points;
        int64_t second = 0;
        for (const auto& [count, watts] : minutes) {
            for (int s = 0; s < count * 60; ++s, ++second) {
                sporttest::TrackPoint p;
                p.second = second;
                p.step = static_cast<double>(second) / 20;
                p.watts = watts;
                p.speed = sport == CSportObj::Cycling ? kmh : watts;
                p.flags = uint32_t{kPointPowerRead};
                points.push_back(p);
            }
        }
        wivLine_C* line = Track(name, kStart + uint64_t{86400} * kTicksPerSecond * day, points);
        CSportTrack* activity = user->AddActivity(line, u"Trips", sport, false);
        EXPECT_NE(activity, nullptr);
        activity->ComputeStatistics();
        return activity;
    }

    void Set(ThresholdKind kind, double value) {
        CAthleteThresholds thresholds = user->GetThresholds();
        thresholds.Set(kind, {2000, 1, 1}, value);
        user->SetThresholds(thresholds);
    }
};

TEST_F(TrainingViews, ThePowerPageShowsTheBalanceAndTheModelOfTheSpan) {
    Set(ThresholdKind::CriticalPower, 250);
    Set(ThresholdKind::WPrime, 80);
    // Ten minutes 100 W above CP, ten 100 W below.
    CSportTrack* ride = Ride(u"Halves", 0, {{10, 350}, {10, 150}});
    // A run's foot-pod power above the ride's: no rider's effort.
    Ride(u"Run", -1, {{25, 400}}, CSportObj::Running);
    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.resize(1024, 1400);
    page.show();
    page.ShowActivity(ride);
    ASSERT_TRUE(page.BalanceFigures()->isVisible());
    EXPECT_FALSE(page.NoBalance()->isVisible());
    EXPECT_EQ(ValueOf(page.BalanceFigures(), kStrLowestWPrimeBalance), "20.0 kJ at 10:00");
    EXPECT_EQ(ValueOf(page.BalanceFigures(), kStrWPrimeSpent), "60.0 kJ");
    EXPECT_EQ(ValueOf(page.BalanceFigures(), kStrWPrimeMatches), "1");
    EXPECT_EQ(ValueOf(page.BalanceFigures(), kStrModelCountedAgainst), "250 W, 80.0 kJ");

    // The model of the last 90 days, the span shown first: its figures, and its curve over the
    // best curve from a minute on.
    EXPECT_EQ(page.ModelSpan()->currentText(), LocalizedText(kStrPast90Days));
    const CriticalPowerModel model = CriticalPowerOn(user, kDay);
    ASSERT_TRUE(model.fitted);
    EXPECT_EQ(ValueOf(page.ModelFigures(), kStrCriticalPower),
              QString::asprintf("%.1f W", model.criticalPower));
    EXPECT_EQ(ValueOf(page.ModelFigures(), kStrWPrime),
              QString::asprintf("%.1f kJ", model.wPrime / 1000));
    EXPECT_EQ(ValueOf(page.ModelFigures(), kStrPeakPower), "350 W");
    EXPECT_FALSE(page.ModelNote()->isVisible());
    const auto& curves = page.Chart()->Curves();
    const auto drawn = std::find_if(curves.begin(), curves.end(), [](const auto& curve) {
        return curve.name.startsWith(LocalizedFormat(kStrModelCurve, QString()));
    });
    ASSERT_NE(drawn, curves.end());
    // The statistics' "Past 90 Days": from the day 90 days before to the day.
    EXPECT_TRUE(drawn->name.contains(QStringLiteral("2008-12-08 - 2009-03-08")))
        << drawn->name.toStdString();
    EXPECT_EQ(drawn->points.front().seconds, 60);
    EXPECT_NEAR(drawn->points.back().watts, model.PowerAt(drawn->points.back().seconds), 1e-9);

    // A span without activities (the week before the ride's): the model says why it has none,
    // and no curve of it is drawn.
    page.ModelSpan()->setCurrentIndex(kSportPeriodLastWeek);
    EXPECT_TRUE(page.ModelNote()->isVisible());
    EXPECT_EQ(page.ModelNote()->text(), LocalizedFormat(kStrModelTooFewEfforts, "0"));
    EXPECT_EQ(ValueOf(page.ModelFigures(), kStrCriticalPower), "--");
    for (const auto& curve : page.Chart()->Curves())
        EXPECT_FALSE(curve.name.startsWith(LocalizedFormat(kStrModelCurve, QString())));
}

TEST_F(TrainingViews, WithoutCpTheThresholdPowerAndTheBalanceComeFromTheModel) {
    // No thresholds of the user's: the model of the rides stands in, and says so.
    Ride(u"Short", -2, {{3, 400}});
    CSportTrack* ride = Ride(u"Long", 0, {{10, 300}, {10, 150}});
    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.resize(1024, 1400);
    page.show();
    ride->UpdateEffortThresholds();
    page.ShowActivity(ride);
    const CriticalPowerModel model = CriticalPowerOn(user, kDay);
    ASSERT_TRUE(model.fitted);
    EXPECT_EQ(ValueOf(page.Figures(), kStrThresholdPower),
              LocalizedFormat(kStrFromTheModel, QString::asprintf("%.0f W", model.criticalPower)));
    ASSERT_TRUE(page.BalanceFigures()->isVisible());
    EXPECT_EQ(ValueOf(page.BalanceFigures(), kStrModelCountedAgainst),
              QString::asprintf("%.0f W, %.1f kJ", model.criticalPower, model.wPrime / 1000));
}

TEST_F(TrainingViews, ARunShowsItsPaceZones) {
    // 5:00 a km, 12 km/h: two minutes at 10 km/h and three at 13 km/h (the ride's helper takes
    // the speed from the watts of a run).
    Set(ThresholdKind::RunPace, 300);
    CSportTrack* run = Ride(u"Run", 0, {{2, 10}, {3, 13}}, CSportObj::Running);
    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.resize(1024, 1400);
    page.show();
    page.ShowActivity(run);
    QTableWidget* zones = page.PaceZones();
    ASSERT_TRUE(zones->isVisible());
    ASSERT_EQ(zones->rowCount(), 5);
    EXPECT_EQ(zones->item(0, 1)->text().toStdString(), "> 6:15 /km");
    EXPECT_EQ(zones->item(1, 1)->text().toStdString(), "5:41 - 6:15 /km");
    EXPECT_EQ(zones->item(4, 1)->text().toStdString(), "\u2264 4:54 /km");
    EXPECT_EQ(zones->item(1, 2)->text().toStdString(), "2:00");
    EXPECT_EQ(zones->item(4, 2)->text().toStdString(), "2:59");
    // A ride has none.
    CSportTrack* ride = Ride(u"Ride", 1, {{5, 200}});
    page.ShowActivity(ride);
    EXPECT_FALSE(page.PaceZones()->isVisible());
}

TEST_F(TrainingViews, TheLapsPageListsTheIntervalsFoundAndAnnouncesTheOneChosen) {
    Set(ThresholdKind::CriticalPower, 250);
    Set(ThresholdKind::WPrime, 20);
    CSportTrack* ride = Ride(u"Effort", 0, {{5, 150}, {6, 350}, {5, 150}});
    CActivityLapsDlg laps;
    laps.resize(1024, 700);
    laps.show();
    laps.ShowActivity(ride, true);
    QTreeWidget* found = laps.Found();
    ASSERT_TRUE(found->isVisible());
    std::vector<std::string> names;
    QTreeWidgetItem* effort = nullptr;
    for (int r = 0; r < found->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = found->topLevelItem(r);
        names.push_back(item->text(kLapColNumber).toStdString());
        if (item->text(kLapColNumber) == LocalizedText(kStrFoundEffort)) effort = item;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Best 1 min", "Best 5 min", "Effort"}));
    ASSERT_NE(effort, nullptr);
    EXPECT_EQ(effort->text(kLapColTimer).toStdString(), "6:00");
    EXPECT_EQ(effort->text(kLapColAvgPower).toStdString(), "350");
    EXPECT_EQ(effort->text(kLapColWeightedPower).toStdString(), "350");
    EXPECT_FALSE(found->isColumnHidden(kLapColWeightedPower));
    // Chosen, it announces its stretch: from 5 to 11 minutes after the start.
    // "Keep as Lap" waits for a found row to keep.
    ASSERT_TRUE(laps.KeepButton()->isVisible());
    EXPECT_EQ(laps.KeepButton()->text(), LocalizedText(kStrKeepAsLap));
    EXPECT_FALSE(laps.KeepButton()->isEnabled());
    QSignalSpy chosen(&laps, &CActivityLapsDlg::rangeChosen);
    found->setCurrentItem(effort);
    EXPECT_TRUE(laps.KeepButton()->isEnabled());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toULongLong(), kStart + 300 * uint64_t{kTicksPerSecond});
    EXPECT_EQ(chosen[0][1].toULongLong(), kStart + 660 * uint64_t{kTicksPerSecond});
    // The device's laps keep their columns: no found figure among them.
    EXPECT_TRUE(laps.Table()->isColumnHidden(kLapColWeightedPower));
}

TEST_F(TrainingViews, TheThresholdsDialogTakesCpWPrimeAndAPace) {
    testsupport::WhenModal<CEditUserThresholdsDlg>([](CEditUserThresholdsDlg& dialog) {
        auto* add = dialog.findChild<QPushButton*>(IdName(kCtlThresholdsAdd));
        ASSERT_NE(add, nullptr);
        QTableWidget* table = dialog.Table();
        const std::pair<uint32_t, QString> rows[] = {{kStrCriticalPowerThreshold, "265"},
                                                     {kStrWPrimeThreshold, "18.5"},
                                                     {kStrRunPaceThreshold, "04:30"}};
        for (const auto& [kind, typed] : rows) {
            QTest::mouseClick(add, Qt::LeftButton);
            const int row = table->rowCount() - 1;
            auto* kinds = qobject_cast<QComboBox*>(table->cellWidget(row, 0));
            kinds->setCurrentIndex(kinds->findText(LocalizedText(kind)));
            qobject_cast<QDateEdit*>(table->cellWidget(row, 1))->setDate(QDate(2009, 1, 1));
            QWidget* editor = table->cellWidget(row, 2);
            // A pace is typed as minutes and seconds.
            ASSERT_EQ(qobject_cast<QTimeEdit*>(editor) != nullptr, kind == kStrRunPaceThreshold);
            // Its minutes chosen, as a click on them chooses them; the colon moves on to the
            // seconds.
            if (auto* pace = qobject_cast<QTimeEdit*>(editor))
                pace->setSelectedSection(QDateTimeEdit::MinuteSection);
            else
                qobject_cast<QAbstractSpinBox*>(editor)->selectAll();
            QTest::keyClicks(editor, typed);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(IdName(kCtlOk)), Qt::LeftButton);
    });
    CEditUserThresholdsDlg dialog(user);
    dialog.exec();
    const ThresholdsOn on = user->GetThresholds().On(kDay, {});
    EXPECT_EQ(on.criticalPower.value, 265);
    EXPECT_EQ(on.wPrime.value, 18.5);
    EXPECT_EQ(on.runPace.value, 270);
}

}  // namespace
}  // namespace summarytest
