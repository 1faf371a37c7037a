// The training analysis in the views, driven through their widgets: the activity's Power page
// with its curves, figures, zone tables and note, the thresholds dialog whose values change the
// figures, the Statistics view's fitness chart and best efforts, whose click opens the
// activity, and its spreadsheet export of the power and load figures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/sport_events.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/figures/power_analysis.h"
#include "sport/reports/sport_stat_periods.h"
#include "sportviews/ui/activity_power_dlg.h"
#include "sportviews/ui/best_efforts_wnd.h"
#include "sportviews/ui/edit_user_thresholds_dlg.h"
#include "sportviews/ui/fitness_chart_wnd.h"
#include "sportviews/ui/power_curve_chart.h"
#include "sportviews/ui/stat_export_filed_dlg.h"
#include "sportviews/ui/statistics_work_area_dlg.h"
#include "store/objects/device_thresholds.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "store/values/unit_formatter.h"
#include "tests/sport/xlsx_reader.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"
#include "tests/support/cut_texts.h"
#include "tests/support/fake_opener.h"

namespace summarytest {
namespace {

// 2009-03-08, the day of kStart.
const CSportDate kDay{2009, 3, 8};

// The table's rows as "cell|cell|..." lines.
std::string Rows(const QTableWidget* table) {
    std::string text;
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (c) text += '|';
            if (const QTableWidgetItem* item = table->item(r, c))
                text += item->text().toStdString();
        }
        text += '\n';
    }
    return text;
}

// The value of the row named so in a table of names and values; empty for none.
std::string ValueOf(const QTableWidget* table, const QString& name) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == name)
            return table->item(r, 1)->text().toStdString();
    return "";
}

struct Selections {
    void OnSelect(const SportEvtSelectActivity& select) { selected.push_back(select.activity); }
    std::vector<CSportTrack*> selected;
    CEventListener<&Selections::OnSelect> events{this, GetSportEventTrigger()};
};

class ActivityPower : public SummaryUiTest {
  protected:
    // A ride of the minutes at the watts (a sample a second, the heart rate following), on the
    // day the days after kStart; without power, the heart rate alone is recorded.
    CSportTrack* Ride(const std::u16string& name, int day,
                      const std::vector<std::pair<int, double>>& minutes, bool power = true) {
        std::vector<sporttest::TrackPoint> points;
        int64_t second = 0;
        for (const auto& [count, watts] : minutes) {
            for (int s = 0; s < count * 60; ++s, ++second) {
                sporttest::TrackPoint p;
                p.second = second;
                p.step = static_cast<double>(second) / 20;
                p.watts = power ? watts : 0;
                p.bpm = 100 + watts / 5;
                p.flags = power ? uint32_t{kPointPowerRead} : 0u;
                points.push_back(p);
            }
        }
        wivLine_C* line = Track(name, kStart + uint64_t{86400} * kTicksPerSecond * day, points);
        CSportTrack* activity = user->AddActivity(line, u"Trips", CSportObj::Cycling, false);
        EXPECT_NE(activity, nullptr);
        activity->ComputeStatistics();
        return activity;
    }

    // An hour of points a second apart going north, each filled in by fill(second, point).
    static std::vector<sporttest::TrackPoint> Hour(
        const std::function<void(int, sporttest::TrackPoint&)>& fill) {
        std::vector<sporttest::TrackPoint> points;
        for (int second = 0; second <= 3600; ++second) {
            sporttest::TrackPoint p;
            p.second = second;
            p.step = second / 20.0;
            fill(second, p);
            points.push_back(p);
        }
        return points;
    }

    static QString Text(uint32_t id) { return LocalizedText(id); }
};

TEST_F(ActivityPower, ThePageShowsTheCurvesFiguresZonesAndTheNote) {
    CSportTrack* older = Ride(u"Older", -30, {{5, 400}});
    CSportTrack* ride = Ride(u"Steady", 0, {{10, 150}, {20, 250}});
    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.resize(900, 1200);
    page.ShowActivity(ride);

    const auto& curves = page.Chart()->Curves();
    // All time, the last 90 days, the critical-power model of their best efforts, and this
    // activity's last.
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_TRUE(curves[2].name.startsWith(Text(kStrModelCurve).remove(QStringLiteral("%s"))));
    // All time holds the older ride's five minutes at 400 W; this activity's curve ends with
    // its whole half hour.
    EXPECT_EQ(curves[0].points.front().watts, 400);
    ASSERT_FALSE(curves[3].points.empty());
    EXPECT_EQ(curves[3].points.back().seconds, 1800 - 1);
    EXPECT_LT(page.Chart()->XOf(5), page.Chart()->XOf(60));
    // On a logarithmic axis 1 s to 10 s spans what 10 s to 100 s does.
    EXPECT_NEAR(page.Chart()->XOf(10) - page.Chart()->XOf(1),
                page.Chart()->XOf(100) - page.Chart()->XOf(10), 1e-6);
    (void)older;

    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrAveragePower)), "217 W");
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrPowerWork)), "390 kJ");
    // No threshold yet: no intensity, no load, no zones, and the page says what to set.
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrPowerIntensity)), "--");
    EXPECT_EQ(page.PowerZones()->rowCount(), 0);
    EXPECT_FALSE(page.Missing()->text().isEmpty());
    EXPECT_NE(page.Note()->text().indexOf(QStringLiteral("2,500 W")), -1);
    EXPECT_NE(page.Note()->text().indexOf(QStringLiteral("gap")), -1);
    EXPECT_EQ(ValueOf(page.Bests(), QStringLiteral("Best 5 min power")), "250 W");
}

TEST_F(ActivityPower, ThresholdsEditedInTheDialogChangeTheFigures) {
    CSportTrack* ride = Ride(u"Hour", 0, {{60, 300}});
    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.ShowActivity(ride);
    testsupport::WhenModal<CEditUserThresholdsDlg>([](CEditUserThresholdsDlg& dialog) {
        auto* add = dialog.findChild<QPushButton*>(IdName(kCtlThresholdsAdd));
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        QTableWidget* table = dialog.Table();
        ASSERT_EQ(table->rowCount(), 2);
        // A threshold power of 300 W from a day before the ride, and a threshold heart rate.
        qobject_cast<QDateEdit*>(table->cellWidget(0, 1))->setDate(QDate(2009, 1, 1));
        qobject_cast<QDoubleSpinBox*>(table->cellWidget(0, 2))->setValue(300);
        qobject_cast<QComboBox*>(table->cellWidget(1, 0))->setCurrentIndex(1);
        qobject_cast<QDateEdit*>(table->cellWidget(1, 1))->setDate(QDate(2009, 1, 1));
        qobject_cast<QDoubleSpinBox*>(table->cellWidget(1, 2))->setValue(160);
        QTest::mouseClick(dialog.findChild<QPushButton*>(IdName(kCtlOk)), Qt::LeftButton);
    });
    QTest::mouseClick(page.ThresholdsButton(), Qt::LeftButton);

    // An hour at a threshold of 300 W: intensity 1.00, load 100.
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrPowerIntensity)), "1.00");
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrTrainingLoad)), "100");
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrThresholdPower)), "300 W");
    // The seven power zones with their bounds, the hour at 100 % in the fourth (90 to 105 %);
    // the five heart-rate zones of 160 bpm.
    ASSERT_EQ(page.PowerZones()->rowCount(), kPowerZones.count);
    EXPECT_EQ(page.PowerZones()->item(0, 1)->text().toStdString(), "0 - 165 W");
    EXPECT_EQ(page.PowerZones()->item(3, 1)->text().toStdString(), "270 - 315 W");
    EXPECT_EQ(page.PowerZones()->item(6, 1)->text().toStdString(), "\u2265 450 W");
    EXPECT_EQ(page.PowerZones()->item(3, 3)->text().toStdString(), "100.0 %");
    ASSERT_EQ(page.HeartRateZones()->rowCount(), kHeartRateZones.count);
    EXPECT_EQ(page.HeartRateZones()->item(1, 1)->text().toStdString(), "130 - 144 bpm");
    EXPECT_TRUE(page.Missing()->text().isEmpty());
    // Kept with the user and with the activity, through a save and a reload.
    ASSERT_TRUE(store->Save());
    store.reset();
    store = OpenStore();
    CSportUser* again = store->GetActiveUser();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetThresholds().SetOn(ThresholdKind::Power, kDay).value, 300);
    ASSERT_EQ(again->GetActivities().size(), 1u);
    EXPECT_NEAR(again->GetActivities()[0]->GetEffort().load, 100, 0.5);
}

// A ride whose device counted its zones against 280 W and 170 bpm, the user having set none:
// its figures count against the device's, which the thresholds dialog shows as the device's.
// With its track closed, thresholds set then change its load at once; the page says its zones
// and heart-rate load wait for the track, and they follow once it is open again.
TEST_F(ActivityPower, TheDevicesThresholdsHoldUntilTheUserSetsThem) {
    wivLine_C* line = Track(u"Device", kStart, Hour([](int, sporttest::TrackPoint& p) {
                                p.watts = 280;
                                p.bpm = 150;
                                p.flags = kPointPowerRead | kPointHeartRateRead;
                            }));
    wivDeviceThresholds given;
    given.power = 280;
    given.heartRate = 170;
    ASSERT_TRUE(wivLine_SetDeviceThresholds(line, given));
    store->AddActivitiesFromTracks({line}, {}, {});
    CSportTrack* ride = store->GetSportTrackOfLine(line);
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->GetEffort().thresholds.power, 280);
    EXPECT_NEAR(ride->GetEffort().load, 100, 0.01);
    ASSERT_EQ(ride->GetEffort().heartRateZones.size(), 5u);

    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.ShowActivity(ride);
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrThresholdPower)), "280 W");
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrTrainingLoad)), "100");
    EXPECT_TRUE(page.Missing()->text().isEmpty()) << page.Missing()->text().toStdString();
    std::string rows;
    testsupport::WhenModal<CEditUserThresholdsDlg>([&rows](CEditUserThresholdsDlg& dialog) {
        rows = Rows(dialog.Table());
        QTest::mouseClick(dialog.findChild<QPushButton*>(IdName(kCtlCancel)), Qt::LeftButton);
    });
    QTest::mouseClick(page.ThresholdsButton(), Qt::LeftButton);
    EXPECT_EQ(rows,
              "Threshold Power|from the device, 2009-03-08|280\n"
              "Threshold Heart Rate|from the device, 2009-03-08|170\n");

    // The project closes; the user sets 350 W and 140 bpm for the ride's day.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
    CAthleteThresholds set = user->GetThresholds();
    set.Set(ThresholdKind::Power, {2009, 1, 1}, 350);
    set.Set(ThresholdKind::HeartRate, {2009, 1, 1}, 140);
    user->SetThresholds(set);
    page.ShowActivity(ride);
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrThresholdPower)), "350 W");
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrTrainingLoad)), "64");
    EXPECT_NE(page.Missing()->text().indexOf(LocalizedMessage(kStrZonesWaitForTrack)), -1)
        << page.Missing()->text().toStdString();
    // The zones shown are those counted, with the bounds they were counted against.
    EXPECT_EQ(page.HeartRateZones()->item(1, 1)->text().toStdString(), "138 - 153 bpm");

    // Its project is opened again: every figure follows.
    store->BindActivitiesToTracks({line});
    page.ShowActivity(ride);
    EXPECT_EQ(ride->GetEffort().zoneThresholds.heartRate, 140);
    EXPECT_EQ(page.Missing()->text().indexOf(LocalizedMessage(kStrZonesWaitForTrack)), -1);
    EXPECT_EQ(page.HeartRateZones()->item(1, 1)->text().toStdString(), "113 - 126 bpm");
}

// A ride whose power meter dropped out after its first 20 minutes of an hour: its load counts
// those minutes, and the heart-rate load stands in as the day's, which the page says.
TEST_F(ActivityPower, TheHeartRateLoadStandsInWherePowerCoversTooLittle) {
    CAthleteThresholds set;
    set.Set(ThresholdKind::Power, {2009, 1, 1}, 200);
    set.Set(ThresholdKind::HeartRate, {2009, 1, 1}, 140);
    set.Set(ThresholdKind::MaxHeartRate, {2009, 1, 1}, 190);
    set.Set(ThresholdKind::RestingHeartRate, {2009, 1, 1}, 50);
    user->SetThresholds(set);
    const std::vector<sporttest::TrackPoint> points =
        Hour([](int second, sporttest::TrackPoint& p) {
            p.bpm = 140;
            p.flags = kPointHeartRateRead;
            if (second < 1200) {
                p.watts = 200;
                p.flags |= kPointPowerRead;
            }
        });
    CSportTrack* ride =
        user->AddActivity(Track(u"Dropout", kStart, points), u"Trips", CSportObj::Cycling, false);
    ride->ComputeStatistics();
    EXPECT_NEAR(ride->GetEffort().load, 100.0 / 3, 0.01);
    EXPECT_NEAR(ride->GetEffort().DailyLoad(), ride->GetEffort().heartRateLoad, 1e-9);
    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.ShowActivity(ride);
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrTrainingLoad)), "33");
    EXPECT_EQ(ValueOf(page.Figures(), Text(kStrHeartRateLoad)), "100");
    EXPECT_NE(page.Missing()->text().indexOf(
                  LocalizedFormat(kStrHeartRateLoadStandsIn, QStringLiteral("33 %"))),
              -1)
        << page.Missing()->text().toStdString();
}

TEST_F(ActivityPower, TheStatisticsShowFitnessAndBestEffortsThatOpenTheirActivity) {
    Ride(u"Monday", 0, {{20, 200}});
    CSportTrack* best = Ride(u"Tuesday", 1, {{20, 280}});
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2009, 1, 1}, 250);
    user->SetThresholds(thresholds);
    CStatisticsWorkAreaDlg area(nullptr, store.get());
    area.SetPeriod({{2009, 3, 1}, {2009, 3, 31}}, 0);

    const TrainingLoadSeries& series = area.Fitness()->Series();
    ASSERT_EQ(series.load.size(), 31u);
    EXPECT_GT(series.load[7], 0);
    EXPECT_GT(series.load[8], series.load[7]);
    EXPECT_GT(series.fatigue[8], series.fitness[8]);
    EXPECT_LT(series.form[8], 0);

    // Over every sport type, the rides' under their sport's name: their power, no run times.
    CBestEffortsWnd* table = area.Bests();
    ASSERT_EQ(table->rowCount(), 6);
    EXPECT_EQ(Rows(table).substr(0, Rows(table).find('\n')), "Biking|||");
    EXPECT_EQ(table->columnSpan(0, 0), 4);
    EXPECT_EQ(Rows(table).substr(
                  Rows(table).find('\n') + 1,
                  Rows(table).find('\n', Rows(table).find('\n') + 1) - Rows(table).find('\n') - 1),
              "Best 5 s power|280 W|Tuesday|2009-03-09");
    // Twenty minutes reach no hour.
    EXPECT_EQ(table->item(5, 2)->text(), LocalizedText(kStrNoBestEffort));

    Selections selections;
    area.ViewTabs()->setCurrentWidget(table);
    area.resize(800, 600);
    area.show();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(1, 2)).center());
    ASSERT_EQ(selections.selected.size(), 1u);
    EXPECT_EQ(selections.selected[0], best);
    // A row no activity reaches opens nothing, nor does a sport's name.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(5, 2)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(0, 0)).center());
    EXPECT_EQ(selections.selected.size(), 1u);
}

// Best efforts are each sport's own: over every sport type a run's power (of a foot pod) is the
// runs' best, not the rides'; one sport type chosen lists its figures alone, as before. The Power
// page compares a ride with the rides' best curves, and says a ride without heart rate has none
// where its heart-rate zones would be.
TEST_F(ActivityPower, BestEffortsAreEachSportsOwn) {
    CSportTrack* ride = Ride(u"Ride", 0, {{20, 250}});
    CSportTrack* run = Ride(u"Run", -1, {{25, 400}});
    run->SetSportType(CSportObj::Running);
    CSportTrack* bare = Ride(u"Bare", -2, {{10, 200}});
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::HeartRate, {2009, 1, 1}, 160);
    user->SetThresholds(thresholds);
    CStatisticsWorkAreaDlg area(nullptr, store.get());
    area.SetPeriod({{2009, 3, 1}, {2009, 3, 31}}, 0);
    CBestEffortsWnd* table = area.Bests();
    std::map<std::string, CSportTrack*> bestFive;
    std::string sport;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->columnSpan(row, 0) > 1)
            sport = table->item(row, 0)->text().toStdString();
        else if (table->item(row, 0)->text() == QStringLiteral("Best 5 s power"))
            bestFive[sport] = table->ActivityOfRow(row);
    }
    EXPECT_EQ(bestFive, (std::map<std::string, CSportTrack*>{{"Biking", ride}, {"Running", run}}));
    EXPECT_NE(Rows(table).find("Running|||\nBest 5 s power|400 W|Run|"), std::string::npos)
        << Rows(table);
    // The runs' own times follow their power, from the fastest 400 m to the marathon; a ride's
    // section has none.
    const auto section = [&table](const std::string& sport) {
        std::string rows;
        bool in = false;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->columnSpan(row, 0) > 1)
                in = table->item(row, 0)->text().toStdString() == sport;
            else if (in)
                rows += table->item(row, 0)->text().toStdString() + "\n";
        }
        return rows;
    };
    const std::string runs = section("Running");
    EXPECT_LT(runs.find("Best 5 s power\n"), runs.find("Fastest 400 m\nFastest 1 km\n")) << runs;
    EXPECT_NE(runs.find("Fastest 400 m\nFastest 1 km\nFastest 5 km\nFastest 10 km\n"),
              std::string::npos)
        << runs;
    EXPECT_EQ(runs.substr(runs.size() - std::string("Fastest marathon\n").size()),
              "Fastest marathon\n");
    EXPECT_EQ(section("Biking").find("Fastest"), std::string::npos) << section("Biking");

    CActivityPowerDlg page(nullptr, [] { return kDay; });
    page.resize(900, 1200);
    page.show();
    page.ShowActivity(bare);
    // All time and the last 90 days are the rides': 250 W, not the run's 400 W.
    ASSERT_EQ(page.Chart()->Curves().size(), 3u);
    EXPECT_EQ(page.Chart()->Curves()[0].points.front().watts, 250);
    EXPECT_EQ(page.Chart()->Curves()[1].points.front().watts, 250);
    EXPECT_TRUE(page.HeartRateZones()->isVisible());
    EXPECT_FALSE(page.NoHeartRate()->isVisible());
    // A ride of power alone: no heart rate, said where its zones would be.
    CSportTrack* powerOnly = nullptr;
    {
        std::vector<sporttest::TrackPoint> points = Hour([](int, sporttest::TrackPoint& p) {
            p.watts = 180;
            p.flags = kPointPowerRead;
        });
        powerOnly = user->AddActivity(
            Track(u"PowerOnly", kStart - uint64_t{86400} * 3 * kTicksPerSecond, points), u"Trips",
            CSportObj::Cycling, false);
        powerOnly->ComputeStatistics();
    }
    page.ShowActivity(powerOnly);
    EXPECT_FALSE(page.HeartRateZones()->isVisible());
    EXPECT_TRUE(page.NoHeartRate()->isVisible());
    EXPECT_EQ(page.NoHeartRate()->text(), Text(kStrNoHeartRateRecorded));
    EXPECT_EQ(testsupport::CutTexts(&page), std::vector<std::string>{});
}

// The fitness chart over fifteen years marks each year, and its value lines are labelled with
// their own values: a load of at most 10 once read 10, 8, 5, 3 and 0 for lines at 10, 7.5, 5,
// 2.5 and 0, with the span's two ends its only dates.
TEST_F(ActivityPower, TheFitnessChartMarksItsYearsAndLabelsItsLinesWithTheirValues) {
    Ride(u"Short", 0, {{1, 120}});
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2009, 1, 1}, 250);
    user->SetThresholds(thresholds);
    CStatisticsWorkAreaDlg area(nullptr, store.get());
    area.SetPeriod({{2000, 1, 1}, {2014, 12, 31}}, 0);
    area.ViewTabs()->setCurrentWidget(area.Fitness());
    area.resize(1200, 700);
    area.show();
    QCoreApplication::processEvents();
    std::vector<std::string> years, values;
    for (const testsupport::PaintedText& text : testsupport::PaintedTexts(area.Fitness())) {
        const std::string label = text.text.toStdString();
        if (label.size() == 4 && label[0] == '2') years.push_back(label);
        if (text.rect.right() < 50) values.push_back(label);
    }
    std::vector<std::string> everyYear;
    for (int year = 2000; year <= 2014; ++year) everyYear.push_back(std::to_string(year));
    EXPECT_EQ(years, everyYear);
    // Round steps from below the lowest value (the form dips below 0) to 10, each line its
    // value; the fitness chart once labelled 7.5 "8".
    ASSERT_GE(values.size(), 3u);
    const double step = std::stod(values[1]) - std::stod(values[0]);
    EXPECT_TRUE(step == 1 || step == 2 || step == 5) << step;
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(std::stod(values[i]) - std::stod(values[i - 1]), step) << values[i];
    EXPECT_EQ(std::count(values.begin(), values.end(), "0"), 1);
    EXPECT_EQ(values.back(), "10");
    EXPECT_EQ(testsupport::CutTexts(&area), std::vector<std::string>{});
}

// An activity without best efforts says so under their heading, and the power curves' legend
// names only the curves drawn: none of the last 90 days where the user rode nothing then.
TEST_F(ActivityPower, WhatThePowerPageHasNoneOfItSaysItHasNot) {
    CSportTrack* walk = Ride(u"Stroll", 0, {{10, 100}}, false);
    CActivityPowerDlg page(nullptr, [] { return CSportDate{2012, 1, 1}; });
    page.resize(1000, 800);
    page.ShowActivity(walk);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.Bests()->isHidden());
    EXPECT_FALSE(page.NoBests()->isHidden());
    EXPECT_EQ(page.NoBests()->text(), Text(kStrNoBestEfforts));
    std::vector<QString> legend;
    for (const testsupport::PaintedText& text : testsupport::PaintedTexts(page.Chart()))
        legend.push_back(text.text);
    EXPECT_EQ(std::count(legend.begin(), legend.end(), Text(kStrCurveBest90Days)), 0);
    EXPECT_EQ(std::count(legend.begin(), legend.end(), Text(kStrCurveThisActivity)), 0);

    // A ride with power has its bests, and its curve is named.
    CSportTrack* ride = Ride(u"Hour", 1, {{60, 300}});
    page.ShowActivity(ride);
    EXPECT_FALSE(page.Bests()->isHidden());
    EXPECT_TRUE(page.NoBests()->isHidden());
    legend.clear();
    for (const testsupport::PaintedText& text : testsupport::PaintedTexts(page.Chart()))
        legend.push_back(text.text);
    EXPECT_EQ(std::count(legend.begin(), legend.end(), Text(kStrCurveThisActivity)), 1);
}

// Each row of the thresholds dialog shows its kind, the day it holds from and its value whole,
// however narrow the columns' captions are: those the user has and one added in the dialog.
TEST_F(ActivityPower, TheThresholdsDialogShowsEachRowWhole) {
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::MaxHeartRate, {2009, 1, 1}, 190);
    user->SetThresholds(thresholds);
    CEditUserThresholdsDlg dialog(user);
    dialog.show();
    QCoreApplication::processEvents();
    QTest::mouseClick(dialog.findChild<QPushButton*>(IdName(kCtlThresholdsAdd)), Qt::LeftButton);
    QTableWidget* table = dialog.Table();
    ASSERT_EQ(table->rowCount(), 2);
    qobject_cast<QDoubleSpinBox*>(table->cellWidget(1, 2))->setValue(2750);
    QCoreApplication::processEvents();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QWidget* editor = table->cellWidget(row, column);
            ASSERT_NE(editor, nullptr);
            EXPECT_GE(editor->width(), editor->sizeHint().width()) << row << ", " << column;
        }
    }
    EXPECT_EQ(testsupport::CutTexts(&dialog), std::vector<std::string>{});
}

// The user's language and distance unit for the life of the object: German texts for a few ids
// over the English ones, and miles.
class GermanInMiles {
  public:
    explicit GermanInMiles(const std::string& strings) {
        std::filesystem::create_directories(m_resources.File("strings"));
        std::filesystem::copy_file(ProgramResourceFolder() + "/strings/1033.txt",
                                   m_resources.File("strings/1033.txt"));
        testsupport::WriteBytes(m_resources.File("strings/1031.txt"), strings);
        m_oldResources = ProgramResourceFolder();
        SetProgramResourceFolder(m_resources.File(""));
        ReloadStringTables();
        SetDesiredUILanguage(0x0407);
        GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kStatuteMiles;
    }
    ~GermanInMiles() {
        GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres;
        SetDesiredUILanguage(kNeutralUILanguage);
        SetProgramResourceFolder(m_oldResources);
        ReloadStringTables();
    }

  private:
    testsupport::TempFolder m_resources;
    std::string m_oldResources;
};

// The Statistics view's export writes the power and load figures of each activity and of each
// period, under captions in the user's language, with the distances in the user's unit; the
// spreadsheet file is read back by a spreadsheet reader.
TEST_F(ActivityPower, TheSpreadsheetCarriesPowerAndLoadInTheUsersLanguageAndUnits) {
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2009, 1, 1}, 300);
    thresholds.Set(ThresholdKind::HeartRate, {2009, 1, 1}, 160);
    thresholds.Set(ThresholdKind::RestingHeartRate, {2009, 1, 1}, 50);
    user->SetThresholds(thresholds);
    // Half an hour at threshold power and threshold heart rate (160 bpm); an hour at threshold
    // heart rate without power. Both go 100 m north every 20 s.
    Ride(u"Ride", 0, {{30, 300}});
    Ride(u"Run", 1, {{60, 300}}, false);
    CStatisticsWorkAreaDlg area(nullptr, store.get());
    area.resize(800, 600);
    area.show();
    GermanInMiles options(
        "13\tDatum\n698\tDistanz\n24052\tGewichtete Leistung\n"
        "24056\tHerzfrequenzlast\n");
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtLanguageChange{});

    // Distance, average and weighted power, intensity, load, work and heart-rate load.
    const std::vector<int> fields{0, 14, 16, 17, 18, 19, 20};
    testsupport::FakeOpener opener;
    const auto exportFields = [&] {
        testsupport::WhenModal<CStatExportFiledDlg>([&](CStatExportFiledDlg& dialog) {
            EXPECT_EQ(dialog.Field(16)->text(), "Gewichtete Leistung");
            for (int k = 0; k < kSportExportFieldCount; ++k)
                dialog.Field(k)->setChecked(std::count(fields.begin(), fields.end(), k) > 0);
            QTest::mouseClick(dialog.findChild<QPushButton*>(IdName(kCtlOk)), Qt::LeftButton);
        });
        QTest::mouseClick(area.findChild<QPushButton*>(IdName(kCtlStatExport)), Qt::LeftButton);
        EXPECT_TRUE(prompts.messages.empty());
        return opener.Calls().empty() ? std::string()
                                      : sporttest::ReadBack(opener.Calls().back()[0]);
    };
    const auto row = [](int r, const std::vector<std::u16string>& texts) {
        std::string lines;
        for (size_t c = 0; c < texts.size(); ++c)
            lines += sporttest::Line(r, static_cast<int>(c) + 1, texts[c]);
        return lines;
    };
    const std::string header =
        row(1, {u"Datum", u"Distanz", u"Average Power", u"Gewichtete Leistung", u"Power Intensity",
                u"Training Load", u"Work", u"Herzfrequenzlast"});

    // A row an activity: the ride's load is its power's, the run's its heart rate's.
    area.SetPeriod({{2009, 3, 1}, {2009, 3, 31}}, kSportGroupActivity);
    EXPECT_EQ(exportFields(), header +
                                  row(2, {u"2009/3/8 Ride", u"5.6 mi", u"300 W", u"300 W", u"1.00",
                                          u"50", u"540 kJ", u"50"}) +
                                  row(3, {u"2009/3/9 Run", u"11.2 mi", u"--", u"--", u"--", u"100",
                                          u"--", u"100"}));
    // The month: power averaged over the activity with power, the loads and work summed.
    area.SetPeriod({{2009, 3, 1}, {2009, 3, 31}}, kSportGroupMonth);
    EXPECT_EQ(exportFields(), header + row(2, {u"2009/Mar", u"16.8 mi", u"300 W", u"300 W", u"1.00",
                                               u"150", u"540 kJ", u"150"}));
    EXPECT_EQ(opener.Calls().size(), 2u);
}

}  // namespace
}  // namespace summarytest
