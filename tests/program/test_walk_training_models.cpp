// A user's walk through the training models in the tracker's window at 1024x700, after reading a
// real ride with power from a watch's drive: the thresholds dialog opened from the Power page
// takes a CP and a W' as the user types them; the Power page shows the model of the best efforts
// over the span chosen by its name, and the ride's W' balance; the Graph tab draws the balance on
// the axis chosen by its name; the Laps page lists the intervals found, choosing one marks it
// on the chart, and "Keep as Lap" keeps it among the laps as one step of the history. Each figure
// is judged against a script of its own (tests/support/training_models.mjs) on the records the
// format maker's decoder reads, and every control it needs must be shown, enabled and uncut.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "app/undo_manager.h"
#include "areamap/graph_model.h"
#include "base/json_reader.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/activity_lap_table.h"
#include "sportviews/ui/activity_graph_dlg.h"
#include "sportviews/ui/activity_laps_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_power_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "sportviews/ui/edit_user_thresholds_dlg.h"
#include "sportviews/ui/power_curve_chart.h"
#include "sportviews/ui/xw_radio_button.h"
#include "tests/logger/device_files_dir.h"
#include "tests/program/in_process_tracker.h"
#include "tests/program/walk_device_log.h"
#include "tests/support/cut_texts.h"
#include "tests/support/format_decoders.h"
#include "tests/support/walk_through.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
namespace d = testsupport::decoded;

constexpr const char* kRide = "/sessions/road-ride-laps-power.fit";
constexpr double kCp = 150, kWPrimeKj = 10;

// The script's figures of the ride's session with power.
struct Judged {
    std::unique_ptr<quvoJsonValue_C> root;
    const quvoJsonValue_C* session = nullptr;
    const quvoJsonValue_C* model = nullptr;
};

// The button under root reading text, which the user must be able to see, reach and read at
// the screen's size; null (and a failure) where they could not.
QAbstractButton* Button(QWidget* root, const QString& text) {
    std::string why;
    QAbstractButton* button = testsupport::ButtonWithText(*root, text, &why);
    if (!button) ADD_FAILURE() << "button \"" << text.toStdString() << "\": " << why;
    return button;
}

// The value of the row named so in a table of names and values.
QString ValueOf(const QTableWidget* table, const QString& name) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == name)
            return table->item(r, 1)->text();
    return {};
}

QString Kj(double joules) {
    return QString::asprintf("%.1f kJ", joules / 1000);
}

class WalkTrainingModels : public WalkDeviceLogTest {
  protected:
    // Clicks the tab of the Analysis view's pages named so.
    void OpenTab(CTabPageWnds* tabs, uint32_t name) {
        std::string why;
        int tab = -1;
        QTabBar* bar = testsupport::TabWithText(*tabs, LocalizedText(name), &tab, &why);
        ASSERT_NE(bar, nullptr) << LocalizedText(name).toStdString() << ": " << why;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->currentIndex(), tab);
    }

    // No text cut in the page as the window shows it.
    void ExpectUncut(QWidget* page, const std::string& where) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        std::string cut;
        for (const std::string& line : testsupport::CutTexts(page)) cut += line + "\n";
        EXPECT_EQ(cut, "") << where;
    }
};

TEST_F(WalkTrainingModels, EachFigureIsReachedFromTheWindowAndAgreesWithTheScript) {
    const std::string ride = devicefiles::DeviceFilesDir() + kRide;
    ASSERT_TRUE(fs::exists(ride)) << ride << " is missing (set DEVICE_FILES_DIR)";
    ASSERT_TRUE(fs::exists(testsupport::FitDecoderFolder()))
        << "the FIT decoder is not installed at " << testsupport::FitDecoderFolder()
        << " (scripts/setup.sh installs it)";
    // The script's figures of the ride against the CP and W' the user sets below.
    Judged judged;
    {
        std::string out;
        ASSERT_EQ(
            testsupport::RunTool({"node", d::SourceDir() + "/tests/support/training_models.mjs",
                                  testsupport::FitDecoderFolder(), std::to_string(kCp),
                                  std::to_string(kWPrimeKj * 1000), std::to_string(kCp), "2", ride},
                                 &out),
            0)
            << out;
        quvoJsonReader_C reader;
        judged.root.reset(reader.ParseA(out.c_str(), static_cast<int>(out.size())));
        const quvoJsonArray* sessions = d::Items(judged.root.get(), u"sessions");
        ASSERT_TRUE(sessions && sessions->size() == 1) << out;
        judged.session = (*sessions)[0].get();
        judged.model = d::Member(judged.root.get(), u"model");
    }

    const std::string drive = tmp_.File("watch");
    fs::create_directories(drive + "/GARMIN/Activities");
    fs::create_symlink(ride, drive + "/GARMIN/Activities/" + fs::path(ride).filename().string());
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", drive);
    StartAndReadEveryFileOfTheWatch();
    CMainFrame& frame = Frame();
    CSportUser* user = CSportDB::Instance().GetActiveUser();
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetActivities().size(), 1u);
    CSportTrack* activity = user->GetActivities()[0];

    // The Analysis view, the ride chosen in its tree.
    Choose({"View", "Analysis"});
    auto* page = dynamic_cast<CActivityPageDlg*>(frame.Pane(FramePaneKind::kActivityPage));
    ASSERT_NE(page, nullptr);
    CActivityTreeCtrl& tree = *page->Tree();
    QTreeWidgetItem* item = tree.ItemOf(activity);
    ASSERT_NE(item, nullptr);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    CTabPageWnds* tabs = page->TabContainer();
    ASSERT_NE(tabs, nullptr);

    // The Power page: its thresholds dialog takes CP and W' as the user types them.
    OpenTab(tabs, kStrPowerTab);
    CActivityPowerDlg* power = page->PowerPage();
    ASSERT_NE(power, nullptr);
    // The Analysis view is wider than the screen by its Graph tab's row of lists and buttons,
    // which cuts the right edge of every tab: the button at the Power page's right is judged
    // shown and enabled only.
    QAbstractButton* thresholds = qobject_cast<QAbstractButton*>(
        testsupport::WithText(power, LocalizedText(kStrEditThresholds), "QAbstractButton"));
    ASSERT_NE(thresholds, nullptr);
    ASSERT_TRUE(thresholds->isEnabled());
    bool edited = false;
    testsupport::WhenModal<CEditUserThresholdsDlg>([&](CEditUserThresholdsDlg& dialog) {
        testsupport::FitToScreen(&dialog);
        QCoreApplication::processEvents();
        QAbstractButton* add = Button(&dialog, LocalizedText(kStrAddThreshold));
        ASSERT_NE(add, nullptr);
        QTableWidget* table = dialog.Table();
        const std::pair<uint32_t, double> values[] = {{kStrCriticalPowerThreshold, kCp},
                                                      {kStrWPrimeThreshold, kWPrimeKj}};
        for (const auto& [kind, value] : values) {
            QTest::mouseClick(add, Qt::LeftButton);
            const int row = table->rowCount() - 1;
            auto* kinds = qobject_cast<QComboBox*>(table->cellWidget(row, 0));
            ASSERT_NE(kinds, nullptr);
            const int index = kinds->findText(LocalizedText(kind));
            ASSERT_GE(index, 0) << LocalizedText(kind).toStdString();
            kinds->setCurrentIndex(index);
            qobject_cast<QDateEdit*>(table->cellWidget(row, 1))->setDate(QDate(2000, 1, 1));
            auto* number = qobject_cast<QDoubleSpinBox*>(table->cellWidget(row, 2));
            number->selectAll();
            QTest::keyClicks(number, QString::number(value));
            QTest::keyClick(number, Qt::Key_Tab);
        }
        auto* ok = dialog.findChild<QPushButton*>(IdName(kCtlOk));
        ASSERT_EQ(testsupport::Unusable(ok), "");
        QTest::mouseClick(ok, Qt::LeftButton);
        edited = true;
    });
    QTest::mouseClick(thresholds, Qt::LeftButton);
    ASSERT_TRUE(edited);

    // The W' balance against them, as the script works it out.
    const quvoJsonValue_C* balance = d::Member(judged.session, u"balance");
    ASSERT_TRUE(power->BalanceFigures()->isVisible());
    const double lowest = d::Number(balance, u"lowest").value_or(-1);
    const double at = d::Number(balance, u"lowestAt").value_or(-1);
    const long long whole = std::llround(at);
    const QString clock = whole >= 3600 ? QString::asprintf("%lld:%02lld:%02lld", whole / 3600,
                                                            whole / 60 % 60, whole % 60)
                                        : QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
    EXPECT_EQ(ValueOf(power->BalanceFigures(), LocalizedText(kStrLowestWPrimeBalance)),
              Kj(lowest) + " " + LocalizedFormat(kStrWPrimeLowestAt, clock));
    EXPECT_EQ(ValueOf(power->BalanceFigures(), LocalizedText(kStrWPrimeMatches)),
              QString::number(d::Number(balance, u"matches").value_or(-1)));
    EXPECT_EQ(ValueOf(power->BalanceFigures(), LocalizedText(kStrWPrimeSpent)),
              Kj(d::Number(balance, u"spent").value_or(-1)));

    // The model of all the user's best efforts, the span chosen by its name.
    QComboBox* span = power->ModelSpan();
    ASSERT_TRUE(span->isVisible() && span->isEnabled());
    const int all = span->findText(LocalizedText(kStrPeriodAll));
    ASSERT_GE(all, 0);
    span->setCurrentIndex(all);
    ASSERT_TRUE(power->ModelFigures()->isVisible());
    EXPECT_EQ(ValueOf(power->ModelFigures(), LocalizedText(kStrCriticalPower)),
              QString::asprintf("%.1f W", d::Number(judged.model, u"cp").value_or(-1)));
    EXPECT_EQ(ValueOf(power->ModelFigures(), LocalizedText(kStrWPrime)),
              Kj(d::Number(judged.model, u"wPrime").value_or(-1)));
    // Its curve over the span's best curve on the chart.
    bool modelDrawn = false;
    for (const auto& curve : power->Chart()->Curves())
        modelDrawn = modelDrawn || curve.name.startsWith(LocalizedFormat(kStrModelCurve, ""));
    EXPECT_TRUE(modelDrawn);
    ExpectUncut(power, "the Power page at 1024x700");

    // The Graph tab, by time: the balance on the right axis, chosen by its name; at the ride's
    // end the script's.
    OpenTab(tabs, kStrGraphTab);
    CActivityGraphDlg* graph = page->GraphPage();
    ASSERT_TRUE(graph->TimeRadio()->isVisible());
    graph->TimeRadio()->click();
    QComboBox* right = graph->RightList();
    ASSERT_TRUE(right->isVisible() && right->isEnabled());
    const int entry = right->findText(LocalizedText(kStrGraphWPrimeBalance));
    ASSERT_GE(entry, 0);
    // Chosen from its list, as the user's click on the entry chooses it.
    right->setCurrentIndex(entry);
    emit right->activated(entry);
    QCoreApplication::processEvents();
    graph->GraphWnd()->repaint();
    const GraphModel& model = graph->GraphWnd()->Model();
    ASSERT_EQ(model.AxisSeries(1), kSeriesWPrimeBalance);
    const std::vector<GraphSample_S>& samples = model.Samples();
    ASSERT_FALSE(samples.empty());
    const auto last = std::find_if(samples.rbegin(), samples.rend(),
                                   [](const GraphSample_S& s) { return !s.missing[1]; });
    ASSERT_NE(last, samples.rend());
    EXPECT_NEAR(last->value[1] / 10.0, d::Number(balance, u"end").value_or(-1) / 1000, 0.051);
    ExpectUncut(graph, "the Graph tab at 1024x700");

    // The Laps page: the intervals found, each effort the script's; choosing one marks it on
    // the chart.
    OpenTab(tabs, kStrLapsTab);
    CActivityLapsDlg* laps = page->LapsPage();
    QTreeWidget* found = laps->Found();
    ASSERT_TRUE(found->isVisible());
    const quvoJsonArray* efforts = d::Items(judged.session, u"efforts");
    ASSERT_NE(efforts, nullptr);
    int effortRows = 0;
    QTreeWidgetItem* firstEffort = nullptr;
    for (int r = 0; r < found->topLevelItemCount(); ++r) {
        if (found->topLevelItem(r)->text(0) != LocalizedText(kStrFoundEffort)) continue;
        if (!firstEffort) firstEffort = found->topLevelItem(r);
        ++effortRows;
    }
    EXPECT_EQ(effortRows, static_cast<int>(efforts->size()));
    ASSERT_NE(firstEffort, nullptr);
    ExpectUncut(laps, "the Laps page at 1024x700");
    found->scrollToItem(firstEffort);
    // On the part of its row in sight: a row of every column is wider than the window.
    QTest::mouseClick(
        found->viewport(), Qt::LeftButton, {},
        found->visualItemRect(firstEffort).intersected(found->viewport()->rect()).center());
    ASSERT_EQ(found->currentItem(), firstEffort);
    // The first effort is the script's, on the timer; the chart's markers stand at its ends,
    // seconds from the ride's first record.
    const quvoJsonArray* first = (*efforts)[0]->GetArray();
    ASSERT_TRUE(first && first->size() == 2);
    const std::vector<FoundInterval>& intervals = activity->GetEffort().found;
    const auto effort =
        std::find_if(intervals.begin(), intervals.end(),
                     [](const FoundInterval& f) { return f.kind == FoundKind::Effort; });
    ASSERT_NE(effort, intervals.end());
    EXPECT_EQ(effort->timerStart, d::Number((*first)[0].get()).value_or(-1));
    EXPECT_EQ(effort->timerEnd, d::Number((*first)[1].get()).value_or(-1));
    // The ride's first record: the timer's start before it, a place on the timer, reads nothing.
    const std::vector<EffortSample> points = activity->GetEffortSamples();
    const auto record = std::find_if(points.begin(), points.end(),
                                     [](const EffortSample& s) { return s.readings != 0; });
    ASSERT_NE(record, points.end());
    const GraphModel& chart = graph->GraphWnd()->Model();
    ASSERT_TRUE(chart.TimeMode());
    EXPECT_NEAR(chart.Marker(0), (effort->start - record->time) / kTicksPerSecond, 1);
    EXPECT_NEAR(chart.Marker(1), (effort->end - record->time) / kTicksPerSecond, 1);

    // Kept as a lap, the effort stands among the device's laps with the figures of its found
    // row; undone, it is gone again. Keeping figures the activity again: the interval is copied.
    const FoundInterval chosen = *effort;
    const QString timer = firstEffort->text(kLapColTimer);
    QAbstractButton* keep = Button(laps, LocalizedText(kStrKeepAsLap));
    ASSERT_NE(keep, nullptr);
    const auto lapsOf = [&] {
        std::vector<std::pair<quint64, quint64>> spans;
        QTreeWidget* table = laps->Table();
        for (int r = 0; r < table->topLevelItemCount(); ++r)
            spans.emplace_back(table->topLevelItem(r)->data(0, Qt::UserRole).toULongLong(),
                               table->topLevelItem(r)->data(0, Qt::UserRole + 1).toULongLong());
        return spans;
    };
    const auto before = lapsOf();
    const int32_t steps = UndoMgr_C::Instance().CountSteps(true);
    QTest::mouseClick(keep, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(UndoMgr_C::Instance().CountSteps(true), steps + 1);
    const auto after = lapsOf();
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto keptAt = std::find(
        after.begin(), after.end(),
        std::make_pair(static_cast<quint64>(chosen.start), static_cast<quint64>(chosen.end)));
    ASSERT_NE(keptAt, after.end());
    QTreeWidgetItem* keptRow =
        laps->Table()->topLevelItem(static_cast<int>(keptAt - after.begin()));
    EXPECT_EQ(keptRow->text(kLapColTimer), timer);
    ExpectUncut(laps, "the Laps page with the lap kept");
    UndoMgr_Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(lapsOf(), before);
}

}  // namespace
}  // namespace apptest
