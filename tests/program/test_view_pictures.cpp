// What a user sees of the sport log, Read Device Log and the exports at the window sizes users
// run the tracker at, after reading real files of sport devices from a watch's drive: every
// view, dialog and chart is looked at as it paints itself, and no column, label or axis text may
// be elided or cut, nor any control pushed past the edge of its pane, while the window has room
// for it: down to 1024x700.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/tab_page_wnds.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "panels/ui/select_track_dlg.h"
#include "sport/figures/athlete_thresholds.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sport/ui/export_track_report_dlg.h"
#include "sportviews/ui/activity_compare_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_power_dlg.h"
#include "sportviews/ui/activity_track_prop_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "sportviews/ui/edit_user_birth_dlg.h"
#include "sportviews/ui/edit_user_thresholds_dlg.h"
#include "sportviews/ui/edit_user_weight_dlg.h"
#include "sportviews/ui/stat_export_filed_dlg.h"
#include "sportviews/ui/statistics_page_dlg.h"
#include "sportviews/ui/statistics_work_area_dlg.h"
#include "sportviews/ui/xw_radio_button.h"
#include "tests/logger/activity_test_util.h"
#include "tests/logger/device_files_dir.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/cut_texts.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The files a watch's drive holds: activities of eighteen years (a ride with power and laps, a
// run with laps, a pool swim, a ride of 2008) and a course.
struct DriveFile {
    std::string source;  // under the device files' folder
    const char* folder;  // under the drive's GARMIN folder
};
const DriveFile kDriveFiles[] = {
    {"/sessions/road-ride-laps-power.fit", "Activities"},
    {"/sessions/run-10k-laps.tcx", "Activities"},
    {"/sessions/pool-swim-lengths.fit", "Activities"},
    {"/history.tcx", "Activities"},
    {"/course.tcx", "Courses"},
};

// The window sizes, each a test of its own: a test looks at every view at one size.
const QSize kWindowSizes[] = {QSize(1024, 700), QSize(1280, 800), QSize(1920, 1080)};

// Delivers what showing a page set going, so that it is measured as it is laid out.
void LayOut() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class ViewPictures : public InProcessTrackerTest, public testing::WithParamInterface<QSize> {
  protected:
    // Every text cut in the widget, each line said where it was seen.
    void Look(QWidget* widget, const std::string& where) {
        ASSERT_NE(widget, nullptr) << where;
        LayOut();
        for (const std::string& line : testsupport::CutTexts(widget))
            cut_ += where + ": " + line + "\n";
        for (const std::string& line : testsupport::CutWidgets(widget))
            cut_ += where + ": " + line + "\n";
        ++looks_;
    }
    // A dialog as it opens, then with the room of the window size.
    void LookAtDialog(QDialog& dialog, const std::string& name) {
        dialog.show();
        Look(&dialog, name + " as it opens");
        dialog.resize(GetParam());
        Look(&dialog, name + " at " + std::to_string(GetParam().width()));
    }

    // Reads the drive's files as the user does, looking at the list of files once it is dated
    // and measured.
    void ReadTheDrive() {
        testsupport::WhenModal<CDlgReadLogAndPhoto>(
            [](CDlgReadLogAndPhoto& dialog) { dialog.findChild<QPushButton*>("1")->click(); });
        bool listed = false;
        testsupport::WhenModal<CDlgReadLogFromFile>([&](CDlgReadLogFromFile& dialog) {
            listed = testsupport::WaitFor([&] { return dialog.IsDated() && dialog.IsMeasured(); },
                                          60000);
            LookAtDialog(dialog, "Read Device Log's files");
            dialog.Grid()->SetAllChecked(true);
            dialog.findChild<QPushButton*>("1")->click();
        });
        Command(kCmdReadDeviceLog);
        ASSERT_TRUE(listed);
    }

    void StartWithTheDrive();
    void LookAtTheAnalysisView(size_t first, size_t last);

    std::string cut_;
    int looks_ = 0;
    CSportUser* user_ = nullptr;
    CStatisticsPageDlg* statistics_ = nullptr;
    std::string at_;
    std::unique_ptr<ScopedEnv> drives_;
};

// The watch's drive read, the user given thresholds of their own, dated, for the zones and the
// thresholds dialog; the window at the size of the test.
void ViewPictures::StartWithTheDrive() {
    const std::string devices = devicefiles::DeviceFilesDir();
    const std::string drive = tmp_.File("watch");
    for (const DriveFile& file : kDriveFiles) {
        ASSERT_TRUE(fs::exists(devices + file.source))
            << devices + file.source << " is missing (set DEVICE_FILES_DIR)";
        const std::string folder = drive + "/GARMIN/" + file.folder;
        fs::create_directories(folder);
        fs::create_symlink(devices + file.source,
                           folder + "/" + fs::path(file.source).filename().string());
    }
    drives_ = std::make_unique<ScopedEnv>("GTS_REMOVABLE_DRIVES", drive);
    Start();
    CMainFrame& frame = Frame();
    frame.show();
    ReadTheDrive();
    user_ = CSportDB::Instance().GetActiveUser();
    ASSERT_NE(user_, nullptr);
    ASSERT_EQ(user_->GetActivities().size(), 4u);
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2010, 1, 1}, 250);
    thresholds.Set(ThresholdKind::HeartRate, {2010, 1, 1}, 165);
    // And a threshold pace, for the run's pace zones.
    thresholds.Set(ThresholdKind::RunPace, {2010, 1, 1}, 300);
    user_->SetThresholds(thresholds);
    statistics_ = frame.findChild<CStatisticsPageDlg*>();
    ASSERT_NE(statistics_, nullptr);
    frame.showNormal();
    frame.resize(GetParam());
    ASSERT_EQ(frame.size(), GetParam());
    at_ = std::to_string(GetParam().width()) + "x" + std::to_string(GetParam().height());
}

// The Analysis view: each of the activities from first to last (in the user's order) on each of
// its tabs, no pane of the window pushed past its edge.
void ViewPictures::LookAtTheAnalysisView(size_t first, size_t last) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheDrive());
    CMainFrame& frame = Frame();
    auto* activities = dynamic_cast<CActivityPageDlg*>(frame.Pane(FramePaneKind::kActivityPage));
    ASSERT_NE(activities, nullptr);
    CTabPageWnds* tabs = activities->TabContainer();
    ASSERT_NE(tabs, nullptr);
    Command(kCmdAnalysis);
    const std::vector<CSportTrack*> all = user_->GetActivities();
    ASSERT_LT(last, all.size());
    for (size_t i = first; i <= last; ++i) {
        CSportTrack* activity = all[i];
        activities->Tree()->SelectActivity(activity);
        const std::string name = activitytest::U8(activity->GetName());
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            const std::string where =
                at_ + " Analysis, " + name + ", " + tabs->tabText(tab).toStdString();
            Look(activities, where);
            Look(tabs, where);
            for (const std::string& line : testsupport::CutWidgets(&frame))
                cut_ += where + ": " + line + "\n";
        }
    }
    EXPECT_GT(looks_, 15);
    EXPECT_EQ(cut_, "");
}

// The four activities in two tests a size, each of them quick.
TEST_P(ViewPictures, NoTextIsCutInTheAnalysisViewOfTheFirstTwoActivities) {
    LookAtTheAnalysisView(0, 1);
}
TEST_P(ViewPictures, NoTextIsCutInTheAnalysisViewOfTheLastTwoActivities) {
    LookAtTheAnalysisView(2, 3);
}

// The Statistics view over all the user's years, each of its views; the sport log's dialogs, of
// the ride with power (beside the latest other activity in the comparison); the exports' and
// the send's choice of tracks.
TEST_P(ViewPictures, NoTextIsCutInTheStatisticsAndTheDialogs) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheDrive());
    CMainFrame& frame = Frame();
    CStatisticsPageDlg* statistics = statistics_;
    Command(kCmdStatistics);
    statistics->PeriodButton(CStatisticsPageDlg::kAllPeriods)->click();
    QTabWidget* views = statistics->WorkArea()->ViewTabs();
    for (int view = 0; view < views->count(); ++view) {
        views->setCurrentIndex(view);
        const std::string where = at_ + " Statistics, " + views->tabText(view).toStdString();
        Look(statistics, where);
        Look(statistics->WorkArea(), where);
    }
    views->setCurrentIndex(0);

    CSportTrack* ride = nullptr;
    for (CSportTrack* activity : user_->GetActivities())
        if (activity->HasPower()) ride = activity;
    ASSERT_NE(ride, nullptr);
    {
        CEditUserThresholdsDlg dialog(user_, &frame);
        LookAtDialog(dialog, "Thresholds");
    }
    {
        CActivityTrackPropDlg dialog(ride, &frame);
        LookAtDialog(dialog, "Activity properties");
    }
    {
        CActivityCompareDlg dialog(ride, &frame);
        LookAtDialog(dialog, "Two activities side by side");
    }
    {
        CEditUserBirthDlg dialog(user_, &frame);
        LookAtDialog(dialog, "Birth date");
    }
    {
        CEditUserWeightDlg dialog(user_, &frame);
        LookAtDialog(dialog, "Weight");
    }
    {
        CStatExportFiledDlg dialog(statistics->WorkArea()->Table(), &frame);
        LookAtDialog(dialog, "Statistics export fields");
    }
    {
        CExportTrackReportDlg dialog(CSportDB::Instance().GetLine(ride), &frame);
        LookAtDialog(dialog, "Track report");
    }
    for (int command : {kCmdExportActivityFit, kCmdExportCourseTcx, kCmdSendCourseToDevice}) {
        testsupport::WhenModal<CSelectTrackDlg>([this, command](CSelectTrackDlg& dialog) {
            Look(&dialog, "Select tracks of command " + std::to_string(command));
            dialog.resize(GetParam());
            Look(&dialog, "Select tracks of command " + std::to_string(command) + " at " +
                              std::to_string(GetParam().width()));
            dialog.reject();
        });
        Command(command);
    }
    EXPECT_GT(looks_, 25);
    EXPECT_EQ(cut_, "");
}

INSTANTIATE_TEST_SUITE_P(AtSize, ViewPictures, testing::ValuesIn(kWindowSizes),
                         [](const testing::TestParamInfo<QSize>& size) {
                             return std::to_string(size.param.width()) + "x" +
                                    std::to_string(size.param.height());
                         });

}  // namespace
}  // namespace apptest
