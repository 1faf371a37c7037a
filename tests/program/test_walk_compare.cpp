// A user's walk to two rides side by side in the tracker's window at 1024x700, after reading two
// rides of one road from a watch's drive (FIT files written by the format maker's encoder): the
// activity tree's right-click menu item "Compare With..." opens the comparison of the ride chosen,
// the second ride is chosen in its list by its name, the chart is set by distance and clicked
// where the user wants the figures; the time at that distance of each ride and how far the second
// is behind or ahead are judged against a script of their own (tests/support/compare_gap.mjs) on
// the records the maker's decoder reads. Every control the walk needs must be shown, enabled and
// uncut.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "base/json_reader.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sportviews/ui/activity_compare_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "sportviews/ui/compare_chart.h"
#include "tests/program/in_process_tracker.h"
#include "tests/program/walk_device_log.h"
#include "tests/support/cut_texts.h"
#include "tests/support/fit_json.h"
#include "tests/support/format_decoders.h"
#include "tests/support/walk_through.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
namespace d = testsupport::decoded;

constexpr long kStart = 1700000000;  // 2023-11-14 22:13:20 UTC
constexpr long kDaySeconds = 86400;

// A ride north along one road, a record a second: the speeds (m/s) of its stretches of
// seconds, power and heart rate rising with the speed, the road climbing 1 m in 100.
testsupport::FitMessages Ride(long start, const std::vector<std::pair<int, double>>& stretches) {
    testsupport::FitMessages m;
    m.Add("fileId", {{"type", "activity"},
                     {"manufacturer", "development"},
                     {"product", 1},
                     {"timeCreated", start}});
    m.Add("event", {{"timestamp", start}, {"event", "timer"}, {"eventType", "start"}});
    double metres = 0;
    long at = start;
    double speed = stretches.front().second;
    const auto record = [&] {
        m.Add("record", {{"timestamp", at},
                         {"positionLat", 47 + metres / 111195.0},
                         {"positionLong", 8.0},
                         {"distance", metres},
                         {"speed", speed},
                         {"altitude", 400 + metres / 100},
                         {"heartRate", std::round(100 + 8 * speed)},
                         {"power", std::round(30 * speed)}});
    };
    for (const auto& [seconds, mps] : stretches) {
        for (int k = 0; k < seconds; ++k, ++at) {
            speed = mps;
            record();
            metres += speed;
        }
    }
    // The last record where the ride ends.
    record();
    const long seconds = at - start;
    m.Add("event", {{"timestamp", at}, {"event", "timer"}, {"eventType", "stopAll"}});
    m.Add("session", {{"timestamp", at},
                      {"startTime", start},
                      {"totalElapsedTime", seconds},
                      {"totalTimerTime", seconds},
                      {"sport", "cycling"}});
    m.Add("activity", {{"timestamp", at}, {"numSessions", 1}, {"totalTimerTime", seconds}});
    return m;
}

class WalkCompare : public WalkDeviceLogTest {};

TEST_F(WalkCompare, TheSecondRideIsBehindTheFirstByTheScriptsTimeAtTheDistanceClicked) {
    ASSERT_TRUE(fs::exists(testsupport::FitDecoderFolder()))
        << "the FIT decoder is not installed at " << testsupport::FitDecoderFolder()
        << " (scripts/setup.sh installs it)";
    // The first ride slow, then fast; the second even, and 30 s longer over the same road.
    const std::string drive = tmp_.File("watch");
    const std::string folder = drive + "/GARMIN/Activities";
    fs::create_directories(folder);
    const std::string files[2] = {folder + "/first.fit", folder + "/second.fit"};
    ASSERT_EQ(testsupport::EncodeFitFile(Ride(kStart, {{300, 5}, {300, 7}}).Json(), files[0]), "");
    ASSERT_EQ(testsupport::EncodeFitFile(Ride(kStart + kDaySeconds, {{630, 5.7}}).Json(), files[1]),
              "");

    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", drive);
    StartAndReadEveryFileOfTheWatch();
    CMainFrame& frame = Frame();
    CSportUser* user = CSportDB::Instance().GetActiveUser();
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetActivities().size(), 2u);
    // The rides by their days.
    CSportTrack* rides[2] = {user->GetActivities()[0], user->GetActivities()[1]};
    if (rides[1]->GetStartDate(false) < rides[0]->GetStartDate(false))
        std::swap(rides[0], rides[1]);

    // The Analysis view, the first ride chosen in its tree.
    Choose({"View", "Analysis"});
    auto* page = dynamic_cast<CActivityPageDlg*>(frame.Pane(FramePaneKind::kActivityPage));
    ASSERT_NE(page, nullptr);
    CActivityTreeCtrl& tree = *page->Tree();
    QTreeWidgetItem* item = tree.ItemOf(rides[0]);
    ASSERT_NE(item, nullptr);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    ASSERT_EQ(tree.GetSelectedActivity(), rides[0]);
    ASSERT_EQ(tree.contextMenuPolicy(), Qt::ActionsContextMenu);
    // The item of its right-click menu, by the text the user reads.
    QAction* compare = nullptr;
    for (QAction* action : tree.actions())
        if (testsupport::ReadText(action->text()) == "Compare With...") compare = action;
    ASSERT_NE(compare, nullptr) << "no \"Compare With...\" in the tree's menu";
    ASSERT_TRUE(compare->isEnabled() && compare->isVisible());

    double cursor = std::nan("");
    QString shown[3];
    bool walked = false;
    testsupport::WhenModal<CActivityCompareDlg>([&](CActivityCompareDlg& dialog) {
        // A failed step ends the walk with the dialog closed, not waiting on it.
        struct Closer {
            QDialog& dialog;
            ~Closer() {
                if (dialog.isVisible()) dialog.reject();
            }
        } closer{dialog};
        testsupport::FitToScreen(&dialog);
        QCoreApplication::processEvents();
        // The second ride, chosen in the list the label "Second:" names.
        auto* second = qobject_cast<QComboBox*>(testsupport::FieldOf(&dialog, "Second:"));
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(testsupport::Unusable(second), "");
        const int index =
            second->findText(QString::fromStdU16String(rides[1]->GetName()), Qt::MatchContains);
        ASSERT_GE(index, 0);
        second->setCurrentIndex(index);
        ASSERT_EQ(dialog.Activity(1), rides[1]);
        ASSERT_EQ(dialog.Activity(0), rides[0]);
        // By distance, as the user clicks it.
        auto* byDistance = qobject_cast<QRadioButton*>(
            testsupport::WithText(&dialog, LocalizedText(kStrDistance), "QRadioButton"));
        ASSERT_NE(byDistance, nullptr);
        ASSERT_EQ(testsupport::Unusable(byDistance), "");
        QTest::mouseClick(byDistance, Qt::LeftButton);
        ASSERT_TRUE(byDistance->isChecked());
        // A click on the chart at about 3 km: the first ride fast there for a while, the
        // second some seconds behind it.
        CCompareChart* chart = dialog.Chart();
        ASSERT_EQ(testsupport::Unusable(chart), "");
        ASSERT_EQ(chart->DrawnBands().size(), 4u);
        const int column = static_cast<int>(chart->ColumnOf(3000));
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(column, chart->height() / 2));
        cursor = chart->Cursor();
        ASSERT_TRUE(std::isfinite(cursor));
        QTableWidget* values = dialog.Values();
        ASSERT_EQ(testsupport::Unusable(values), "");
        for (int c = 0; c < 3; ++c)
            shown[c] = values->item(CActivityCompareDlg::kGapRow, c)->text();
        EXPECT_EQ(values->verticalHeaderItem(CActivityCompareDlg::kGapRow)->text(),
                  LocalizedText(kStrCompareGap));
        EXPECT_TRUE(dialog.Place()->text().startsWith("At "))
            << dialog.Place()->text().toStdString();
        std::string cut;
        for (const std::string& line : testsupport::CutTexts(&dialog)) cut += line + "\n";
        EXPECT_EQ(cut, "") << "the comparison at 1024x700";
        QAbstractButton* close =
            testsupport::ButtonWithText(dialog, LocalizedText(kStrClose), &cut);
        ASSERT_NE(close, nullptr) << cut;
        QTest::mouseClick(close, Qt::LeftButton);
        walked = true;
    });
    compare->trigger();
    ASSERT_TRUE(walked);

    // The script's times at the place clicked.
    std::string out;
    ASSERT_EQ(testsupport::RunTool(
                  {"node", d::SourceDir() + "/tests/support/compare_gap.mjs",
                   testsupport::FitDecoderFolder(), std::to_string(cursor), files[0], files[1]},
                  &out),
              0)
        << out;
    quvoJsonReader_C reader;
    const std::unique_ptr<quvoJsonValue_C> judged(
        reader.ParseA(out.c_str(), static_cast<int>(out.size())));
    const double first = d::Number(judged.get(), u"first").value_or(-1);
    const double second = d::Number(judged.get(), u"second").value_or(-1);
    const double gap = d::Number(judged.get(), u"gap").value_or(0);
    ASSERT_GT(first, 0) << out;
    ASSERT_GT(gap, 1) << out;
    // Each shown to the second: m:ss.
    const auto clock = [](double seconds) {
        const long whole = std::lround(seconds);
        return QString::asprintf("%ld:%02ld", whole / 60, whole % 60);
    };
    EXPECT_EQ(shown[0], clock(first)) << out;
    EXPECT_EQ(shown[1], clock(second)) << out;
    EXPECT_EQ(shown[2], LocalizedFormat(kStrCompareBehind, clock(gap))) << out;
}

}  // namespace
}  // namespace apptest
