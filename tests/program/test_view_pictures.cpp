// What a user sees of the sport log, Read Device Log and the exports at the window sizes users
// run the tracker at, after reading real files of sport devices from a watch's drive: every
// view, dialog and chart is looked at as it paints itself, and no column, label or axis text may
// be elided or cut while the window has room for it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/tab_page_wnds.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "panels/ui/select_track_dlg.h"
#include "sport/athlete_thresholds.h"
#include "sport/sport_db.h"
#include "sport/sport_track.h"
#include "sport/sport_user.h"
#include "sport/ui/export_track_report_dlg.h"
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

const QSize kWindowSizes[] = {QSize(1280, 800), QSize(1920, 1080)};

// Delivers what showing a page set going, so that it is measured as it is laid out.
void LayOut() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class ViewPictures : public InProcessTrackerTest {
  protected:
    // Every text cut in the widget, each line said where it was seen.
    void Look(QWidget* widget, const std::string& where) {
        ASSERT_NE(widget, nullptr) << where;
        LayOut();
        for (const std::string& line : testsupport::CutTexts(widget))
            cut_ += where + ": " + line + "\n";
        ++looks_;
    }
    // A dialog as it opens, then with the room of each window size.
    void LookAtDialog(QDialog& dialog, const std::string& name) {
        dialog.show();
        Look(&dialog, name + " as it opens");
        for (const QSize size : kWindowSizes) {
            dialog.resize(size);
            Look(&dialog, name + " at " + std::to_string(size.width()));
        }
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

    std::string cut_;
    int looks_ = 0;
};

TEST_F(ViewPictures, NoTextIsCutWhereItHasRoom) {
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
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", drive);
    Start();
    CMainFrame& frame = Frame();
    frame.show();
    ReadTheDrive();
    CSportDB& sportLog = CSportDB::Instance();
    CSportUser* user = sportLog.GetActiveUser();
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetActivities().size(), 4u);
    // Thresholds of the user's own, dated, for the zones and the thresholds dialog.
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2010, 1, 1}, 250);
    thresholds.Set(ThresholdKind::HeartRate, {2010, 1, 1}, 165);
    // And a threshold pace, for the run's pace zones.
    thresholds.Set(ThresholdKind::RunPace, {2010, 1, 1}, 300);
    user->SetThresholds(thresholds);

    auto* activities = dynamic_cast<CActivityPageDlg*>(frame.Pane(FramePaneKind::kActivityPage));
    auto* statistics = frame.findChild<CStatisticsPageDlg*>();
    ASSERT_NE(activities, nullptr);
    ASSERT_NE(statistics, nullptr);
    CTabPageWnds* tabs = activities->TabContainer();
    ASSERT_NE(tabs, nullptr);
    for (const QSize size : kWindowSizes) {
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        frame.showNormal();
        frame.resize(size);
        // The Analysis view: each activity on each of its tabs.
        Command(kCmdAnalysis);
        for (CSportTrack* activity : user->GetActivities()) {
            activities->Tree()->SelectActivity(activity);
            const std::string name = activitytest::U8(activity->GetName());
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                const std::string where =
                    at + " Analysis, " + name + ", " + tabs->tabText(tab).toStdString();
                Look(activities, where);
                Look(tabs, where);
            }
        }
        // The Statistics view over all the user's years, each of its views.
        Command(kCmdStatistics);
        statistics->PeriodButton(CStatisticsPageDlg::kAllPeriods)->click();
        QTabWidget* views = statistics->WorkArea()->ViewTabs();
        for (int view = 0; view < views->count(); ++view) {
            views->setCurrentIndex(view);
            const std::string where = at + " Statistics, " + views->tabText(view).toStdString();
            Look(statistics, where);
            Look(statistics->WorkArea(), where);
        }
        views->setCurrentIndex(0);
    }

    // The sport log's dialogs, of the ride with power.
    CSportTrack* ride = nullptr;
    for (CSportTrack* activity : user->GetActivities())
        if (activity->HasPower()) ride = activity;
    ASSERT_NE(ride, nullptr);
    {
        CEditUserThresholdsDlg dialog(user, &frame);
        LookAtDialog(dialog, "Thresholds");
    }
    {
        CActivityTrackPropDlg dialog(ride, &frame);
        LookAtDialog(dialog, "Activity properties");
    }
    {
        CEditUserBirthDlg dialog(user, &frame);
        LookAtDialog(dialog, "Birth date");
    }
    {
        CEditUserWeightDlg dialog(user, &frame);
        LookAtDialog(dialog, "Weight");
    }
    {
        CStatExportFiledDlg dialog(statistics->WorkArea()->Table(), &frame);
        LookAtDialog(dialog, "Statistics export fields");
    }
    {
        CExportTrackReportDlg dialog(sportLog.GetLine(ride), &frame);
        LookAtDialog(dialog, "Track report");
    }
    // The exports' and the send's choice of tracks.
    for (int command : {kCmdExportActivityFit, kCmdExportCourseTcx, kCmdSendCourseToDevice}) {
        testsupport::WhenModal<CSelectTrackDlg>([this, command](CSelectTrackDlg& dialog) {
            Look(&dialog, "Select tracks of command " + std::to_string(command));
            dialog.resize(kWindowSizes[0]);
            Look(&dialog, "Select tracks of command " + std::to_string(command) + " at 1280");
            dialog.reject();
        });
        Command(command);
    }
    EXPECT_GT(looks_, 60);
    EXPECT_EQ(cut_, "");
}

}  // namespace
}  // namespace apptest
