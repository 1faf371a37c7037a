// The read-log dialogs: the choice of photos to geotag after a read, the drive's logs newest
// first with the five newest activities ticked (not a course, not a file read before), the
// window that shows before its list is filled, the question before reading many files, every
// file but the courses ticked for clearing, the ticked tracks of a track index, and the
// full-memory prompt that keeps "Don't show again".
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidgetItem>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "logger/ui/dlg_track_list.h"
#include "logger/ui/gps_cmd_ui_qt.h"
#include "platform/utf16.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/logger/drive_file_texts.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

class ReadLogDialogsTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ReloadStringTables();
        SetPrompts(&prompts);
        std::filesystem::create_directories(dir.File("drive/track"));
        setenv("GTS_REMOVABLE_DRIVES", dir.File("drive").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("GTS_REMOVABLE_DRIVES");
        SetPrompts(nullptr);
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
    void Logs(int count) {
        for (int i = 0; i < count; ++i)
            testsupport::WriteBytes(dir.File("drive/track/" + std::to_string(i) + ".gpx"), "x");
    }
    static void PressOk(QDialog& dialog) { dialog.findChild<QPushButton*>("1")->click(); }
    // Waits until every file is dated and measured.
    static void WaitListed(CDlgReadLogFromFile& dialog) {
        ASSERT_TRUE(testsupport::WaitFor([&] { return dialog.IsMeasured(); }, 120000));
    }

    testsupport::TempFolder dir;
    ScriptedPrompts prompts;
};

TEST_F(ReadLogDialogsTest, ReadingTicksTheFirstFiveLogs) {
    Logs(6);
    // A side file gives its log's distance, a track its length; a file that is no GPX has none.
    testsupport::WriteBytes(dir.File("drive/track/2.tki"), "distance=12345\r\n");
    testsupport::WriteBytes(dir.File("drive/track/4.gpx"),
                            "<gpx><trk><trkseg><trkpt lat=\"47\" lon=\"8\"/>"
                            "<trkpt lat=\"47.05\" lon=\"8\"/></trkseg></trk></gpx>");
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    WaitListed(dialog);
    EXPECT_EQ(dialog.Grid()->CheckedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(dialog.windowTitle(), "Read log from files");
    ASSERT_EQ(dialog.Grid()->topLevelItemCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const QTreeWidgetItem* item = dialog.Grid()->topLevelItem(row);
        const QString distance = item->text(1) == "2.gpx"   ? "12.3km"
                                 : item->text(1) == "4.gpx" ? "5.6km"
                                                            : "";
        EXPECT_EQ(item->text(CDlgReadLogFromFile::kDistanceColumn), distance) << row;
    }
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CheckedFiles().size(), 5u);
    EXPECT_TRUE(prompts.messages.empty());
}

// Of ten logs the five newest start ticked, and the line under the list says how many of all
// are ticked as the user changes them, of a list of one in the singular. The dialog opens wide
// enough for the whole names (the folders are named above the list, each path is the tip of its
// name), the dates and the distances; a name wider than the screen keeps both ends in view.
TEST_F(ReadLogDialogsTest, TheListSaysWhatIsTickedAndShowsPathsAndDistancesWhole) {
    // Names longer than the name column is at first.
    const std::string name = "_" + std::string(50, 'l') + ".gpx";
    for (int i = 0; i < 10; ++i)
        testsupport::WriteBytes(dir.File("drive/track/" + std::to_string(i) + name), "x");
    const std::string folder = dir.File("elsewhere");
    std::filesystem::create_directories(folder);
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    dialog.show();
    WaitListed(dialog);
    auto* ticks = dialog.findChild<QLabel*>("ticks");
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(ticks->text(), "5 of 10 files ticked");
    CCheckListGridWnd* grid = dialog.Grid();
    grid->topLevelItem(7)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(ticks->text(), "6 of 10 files ticked");
    grid->SetAllChecked(false);
    EXPECT_EQ(ticks->text(), "0 of 10 files ticked");

    const QRect viewport = grid->viewport()->rect();
    for (int row = 0; row < grid->topLevelItemCount(); ++row) {
        SCOPED_TRACE(row);
        const QTreeWidgetItem* item = grid->topLevelItem(row);
        const QRect name =
            grid->visualItemRect(item).intersected(grid->visualRect(grid->model()->index(row, 1)));
        EXPECT_GE(name.width(), grid->fontMetrics().horizontalAdvance(item->text(1)));
        const QRect distance =
            grid->visualRect(grid->model()->index(row, CDlgReadLogFromFile::kDistanceColumn));
        EXPECT_TRUE(viewport.contains(distance)) << distance.x() << "+" << distance.width();
        const QRect date =
            grid->visualRect(grid->model()->index(row, CDlgReadLogFromFile::kDateColumn));
        EXPECT_GE(date.width(), grid->fontMetrics().horizontalAdvance(
                                    item->text(CDlgReadLogFromFile::kDateColumn)));
        EXPECT_EQ(item->toolTip(1),
                  QString::fromStdString(dir.File("drive/track/")) + item->text(1));
    }

    // "Dir" with logs of a folder whose paths no screen holds.
    prompts.folder = QString::fromStdString(folder);
    for (int i = 0; i < 2; ++i)
        testsupport::WriteBytes(folder + "/" + std::string(200, 'n') + std::to_string(i) + ".gpx",
                                "x");
    dialog.findChild<QPushButton*>("1273")->click();
    WaitListed(dialog);
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    EXPECT_LE(dialog.width(), dialog.screen()->availableSize().width());
    EXPECT_EQ(grid->textElideMode(), Qt::ElideMiddle);
    EXPECT_TRUE(grid->topLevelItem(0)->toolTip(1).endsWith("0.gpx"));
    EXPECT_EQ(ticks->text(), "2 of 2 files ticked");

    // A list of one file says so in the singular.
    const std::string single = dir.File("single");
    std::filesystem::create_directories(single);
    testsupport::WriteBytes(single + "/only.gpx", "x");
    prompts.folder = QString::fromStdString(single);
    dialog.findChild<QPushButton*>("1273")->click();
    WaitListed(dialog);
    ASSERT_EQ(grid->topLevelItemCount(), 1);
    EXPECT_EQ(ticks->text(), "1 of 1 file ticked");
    grid->SetAllChecked(false);
    EXPECT_EQ(ticks->text(), "0 of 1 file ticked");
}

TEST_F(ReadLogDialogsTest, ManyTickedFilesAreReadOnlyWhenTheUserAgrees) {
    Logs(21);
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    WaitListed(dialog);
    dialog.Grid()->SetAllChecked(true);
    prompts.answers = {kXmbIdNo};
    PressOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].startsWith("Reading too many files"));
    EXPECT_EQ(dialog.Grid()->CheckedRows().size(), 21u);
    prompts.answers = {kXmbIdYes};
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CheckedFiles().size(), 21u);
}

TEST_F(ReadLogDialogsTest, WithoutTheQuestionManyTickedFilesAreReadAtOnce) {
    Logs(25);
    ReadLogDialogStyle style = TrackerReadLogStyle();
    style.askOverMany = false;
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr, style);
    WaitListed(dialog);
    dialog.Grid()->SetAllChecked(true);
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CheckedFiles().size(), 25u);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ReadLogDialogsTest, ClearingTicksEveryLogAndNeverAsks) {
    Logs(21);
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kClear, "Clear log ... ", nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Clear log ... ");
    WaitListed(dialog);
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CheckedFiles().size(), 21u);
    EXPECT_TRUE(prompts.messages.empty());
}

// The file list offered when no logger answered says so: as a warning when the drive holds no
// logs, and as the reason with where the logs come from when it does (a logger that shows
// itself as a drive is no fault). The logs of a folder chosen with "Dir" come from no drive:
// the note keeps the reason only.
TEST_F(ReadLogDialogsTest, FileListSaysWhyItIsOffered) {
    GpsCmdUiQt ui(nullptr);
    const std::string folder = dir.File("elsewhere");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(testsupport::WriteBytes(folder + "/other.gpx", "x"));
    prompts.folder = QString::fromStdString(folder);
    const struct {
        int logs;
        const char* note;
        const char* afterDir;
    } cases[] = {
        {0, "No logger answered.", "No logger answered."},
        {2, "No logger answered on a serial port. These are the logs found on removable drives.",
         "No logger answered on a serial port."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logs);
        Logs(c.logs);
        QString note, afterDir;
        int rows = -1;
        testsupport::WhenModal<CDlgReadLogFromFile>([&](CDlgReadLogFromFile& dialog) {
            auto* label = dialog.findChild<QLabel*>("note");
            if (label && label->isVisible()) note = label->text();
            rows = static_cast<int>(dialog.FoundFiles());
            dialog.findChild<QPushButton*>("1273")->click();
            if (label && label->isVisible() && dialog.FoundFiles() == 1) afterDir = label->text();
            dialog.reject();
        });
        std::vector<std::u16string> files;
        EXPECT_FALSE(ui.ChooseLogFiles(false, u"No logger answered.", {}, files));
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(afterDir, c.afterDir);
        EXPECT_EQ(rows, c.logs);
    }

    CDlgReadLogFromFile plain(CDlgReadLogFromFile::kRead, QString(), nullptr);
    EXPECT_TRUE(plain.findChild<QLabel*>("note")->isHidden());
}

// A drive that gives one file only once its device answers: the list's dating waits at that
// file until the test lets it through (or the list stops its scan). The file itself holds no log.
class SlowLogFile {
  public:
    explicit SlowLogFile(const std::string& path) : m_path(platform::FromUtf8(path)) {
        m_made = testsupport::WriteBytes(path, "x");
        LogFileScan::SetDateFn([this](const std::u16string& file, const std::atomic<bool>* stop) {
            while (file == m_path && !m_answered && !*stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return DateLogFile(file, stop);
        });
    }
    ~SlowLogFile() { LogFileScan::SetDateFn(nullptr); }
    bool Made() const { return m_made; }
    void Answer() { m_answered = true; }

  private:
    std::u16string m_path;
    bool m_made = false;
    std::atomic<bool> m_answered{false};
};

// The window is there at once, before any file is read: the list fills while the files are
// dated, one file that keeps the list waiting keeps none of the others out of it, and OK pressed
// before every file is dated reads the files ticked once they are.
TEST_F(ReadLogDialogsTest, TheWindowShowsAtOnceAndItsListFillsWhileItAnswers) {
    for (int i = 0; i < 70; ++i) {
        testsupport::WriteBytes(dir.File("drive/track/a" + std::to_string(100 + i) + ".gpx"),
                                drivetest::GpxTrack(drivetest::k2010 + i * drivetest::kDay, 2));
    }
    SlowLogFile slow(dir.File("drive/track/zz.gpx"));
    ASSERT_TRUE(slow.Made());
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.FoundFiles(), 71u);
    auto* ticks = dialog.findChild<QLabel*>("ticks");
    EXPECT_EQ(ticks->text(), "Dating the files: 0 of 71");
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return dialog.Grid()->topLevelItemCount() > 0; }, 60000));
    const int shown = dialog.Grid()->topLevelItemCount();
    EXPECT_LT(shown, 71);
    EXPECT_FALSE(dialog.IsDated());
    EXPECT_TRUE(ticks->text().startsWith("Dating the files: "));
    // The newest shown so far come first, ticked, each by its file's name, its path the tip.
    const std::string newestShown = "a" + std::to_string(100 + shown - 1) + ".gpx";
    EXPECT_EQ(dialog.Grid()->topLevelItem(0)->text(CDlgReadLogFromFile::kNameColumn),
              QString::fromStdString(newestShown));
    EXPECT_EQ(dialog.Grid()->topLevelItem(0)->toolTip(CDlgReadLogFromFile::kNameColumn),
              QString::fromStdString(dir.File("drive/track/" + newestShown)));
    PressOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("1")->isEnabled());

    slow.Answer();
    ASSERT_TRUE(testsupport::WaitFor([&] { return dialog.result() == QDialog::Accepted; }, 60000));
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), 71);
    // The slow file holds no log: dated when it was made, today, it is the newest.
    std::vector<std::u16string> newest = {platform::FromUtf8(dir.File("drive/track/zz.gpx"))};
    for (int i = 69; i > 65; --i)
        newest.push_back(
            platform::FromUtf8(dir.File("drive/track/a" + std::to_string(100 + i) + ".gpx")));
    EXPECT_EQ(dialog.CheckedFiles(), newest);
}

// OK pressed while the files are dated waits for them; "Dir" then lists another folder, and
// that OK was for the old list: the new one shows with its ticks, and nothing is taken until
// the user presses OK again (in clear mode, every file of a folder seen by no one would go).
TEST_F(ReadLogDialogsTest, ANewListingForgetsTheOkPressedForTheOldOne) {
    Logs(2);
    SlowLogFile slow(dir.File("drive/track/zz.gpx"));
    ASSERT_TRUE(slow.Made());
    const std::string folder = dir.File("elsewhere");
    std::filesystem::create_directories(folder);
    for (const char* name : {"/a.gpx", "/b.gpx"}) testsupport::WriteBytes(folder + name, "x");
    prompts.folder = QString::fromStdString(folder);
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kClear, "Clear log", nullptr);
    auto* ok = dialog.findChild<QPushButton*>("1");
    PressOk(dialog);
    EXPECT_FALSE(ok->isEnabled());
    dialog.findChild<QPushButton*>("1273")->click();
    WaitListed(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.Grid()->CheckedRows(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(dialog.CheckedFiles().empty());
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CheckedFiles().size(), 2u);
}

// A FIFO under a log's name in a folder chosen with "Dir", which no one writes, is no log: the
// folder's logs are listed without it, dated and measured, and Cancel closes the window.
TEST_F(ReadLogDialogsTest, AFifoOfTheFolderIsNoLog) {
    const std::string folder = dir.File("elsewhere");
    std::filesystem::create_directories(folder);
    testsupport::WriteBytes(folder + "/a.gpx", "x");
    ASSERT_EQ(mkfifo((folder + "/pipe.gpx").c_str(), 0600), 0);
    prompts.folder = QString::fromStdString(folder);
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    dialog.findChild<QPushButton*>("1273")->click();
    EXPECT_EQ(dialog.FoundFiles(), 1u);
    WaitListed(dialog);
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), 1);
    dialog.findChild<QPushButton*>("2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Clearing ticks every log but the courses, plans the user put on the device: a FIT course, a
// TCX Course and any file of the course folder stay unticked, also where they come into the list
// after the user changed a tick (a file that comes then is ticked for clearing).
TEST_F(ReadLogDialogsTest, ClearingTicksEveryLogButTheCourses) {
    using namespace drivetest;
    const std::string activities = dir.File("watch/GARMIN/Activities");
    const std::string courses = dir.File("watch/GARMIN/Courses");
    std::filesystem::create_directories(activities);
    std::filesystem::create_directories(courses);
    setenv("GTS_REMOVABLE_DRIVES", dir.File("watch").c_str(), 1);
    // Enough activities for a batch of their own before the courses come.
    const size_t rides = LogFileScan::kBatchFiles;
    for (size_t i = 0; i < rides; ++i) {
        testsupport::WriteBytes(activities + "/a" + std::to_string(100 + i) + ".gpx",
                                GpxTrack(k2010 + static_cast<int64_t>(i) * kDay, 2));
    }
    const std::vector<std::string> plans = {activities + "/course.fit", activities + "/loop.tcx",
                                            courses + "/plan.gpx"};
    testsupport::WriteBytes(plans[0], FitFile(6, k2010, 3, true, 0, "Loop"));
    testsupport::WriteBytes(plans[1], TcxCourse("Loop", k2010, 3));
    testsupport::WriteBytes(plans[2], GpxTrack(k2010, 3));
    const auto tickedPlans = [&](const CDlgReadLogFromFile& dialog) {
        int ticked = 0;
        for (const std::u16string& file : dialog.CheckedFiles())
            ticked += std::count(plans.begin(), plans.end(), platform::ToUtf8(file));
        return ticked;
    };
    {
        CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kClear, "Clear log", nullptr);
        WaitListed(dialog);
        EXPECT_EQ(dialog.Grid()->topLevelItemCount(), static_cast<int>(rides + 3));
        PressOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.CheckedFiles().size(), rides);
        EXPECT_EQ(tickedPlans(dialog), 0);
    }

    SlowLogFile slow(activities + "/zz.gpx");
    ASSERT_TRUE(slow.Made());
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kClear, "Clear log", nullptr);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return dialog.Grid()->topLevelItemCount() >= static_cast<int>(rides); }, 60000));
    QTreeWidgetItem* kept = dialog.Grid()->topLevelItem(0);
    const std::u16string keptFile =
        kept->toolTip(CDlgReadLogFromFile::kNameColumn).toStdU16String();
    kept->setCheckState(0, Qt::Unchecked);
    slow.Answer();
    WaitListed(dialog);
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), static_cast<int>(rides + 4));
    PressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<std::u16string>& checked = dialog.CheckedFiles();
    EXPECT_EQ(checked.size(), rides);
    EXPECT_EQ(tickedPlans(dialog), 0);
    EXPECT_EQ(std::count(checked.begin(), checked.end(), keptFile), 0);
    EXPECT_EQ(
        std::count(checked.begin(), checked.end(), platform::FromUtf8(activities + "/zz.gpx")), 1);
}

// A watch's activities and courses, newest first by their own starts, each with its date; the
// folders read are named. Of them the five newest activities start ticked: a course (a plan)
// and an activity read before (its track starts when one of the project's does) are passed
// over, each saying why, the one read before greyed.
TEST_F(ReadLogDialogsTest, TheNewestActivitiesStartTickedButNoCourseAndNothingReadBefore) {
    using namespace drivetest;
    const std::string activities = dir.File("watch/GARMIN/Activities");
    const std::string courses = dir.File("watch/GARMIN/Courses");
    std::filesystem::create_directories(activities);
    std::filesystem::create_directories(courses);
    setenv("GTS_REMOVABLE_DRIVES", dir.File("watch").c_str(), 1);
    // Named against their order in time.
    for (int day = 1; day <= 8; ++day) {
        testsupport::WriteBytes(activities + "/" + std::to_string(20 - day) + ".fit",
                                FitFile(4, k2010 + day * kDay, 3, true, 1000 * day));
    }
    testsupport::WriteBytes(courses + "/loop.tcx", TcxCourse("Loop", k2010 + 9 * kDay, 3));
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    dialog.SetReadBefore({k2010 + 7 * kDay, k2010 + 100 * kDay});
    WaitListed(dialog);
    EXPECT_EQ(dialog.findChild<QLabel*>("1371")->text(),
              QString::fromStdString(activities + "\n" + courses));
    CCheckListGridWnd* grid = dialog.Grid();
    ASSERT_EQ(grid->topLevelItemCount(), 9);
    const QColor greyed = grid->palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const int day = 9 - row;
        const QTreeWidgetItem* item = grid->topLevelItem(row);
        const std::string path =
            day == 9 ? courses + "/loop.tcx" : activities + "/" + std::to_string(20 - day) + ".fit";
        EXPECT_EQ(item->text(CDlgReadLogFromFile::kNameColumn),
                  QString::fromStdString(std::filesystem::path(path).filename().string()));
        EXPECT_EQ(item->toolTip(CDlgReadLogFromFile::kNameColumn), QString::fromStdString(path));
        EXPECT_EQ(item->text(CDlgReadLogFromFile::kDateColumn),
                  QDateTime::fromSecsSinceEpoch(k2010 + day * kDay).toString("yyyy-MM-dd hh:mm"));
        EXPECT_EQ(item->text(CDlgReadLogFromFile::kNoteColumn), day == 9   ? "Course"
                                                                : day == 7 ? "Already read"
                                                                           : "");
        EXPECT_EQ(item->foreground(CDlgReadLogFromFile::kNameColumn).color() == greyed, day == 7);
        if (day < 9) {
            EXPECT_EQ(item->text(CDlgReadLogFromFile::kDistanceColumn), DistanceText(day));
        }
    }
    EXPECT_EQ(grid->CheckedRows(), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(dialog.findChild<QLabel*>("ticks")->text(), "5 of 9 files ticked");
    PressOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(
        dialog.CheckedFiles(),
        (std::vector<std::u16string>{
            platform::FromUtf8(activities + "/12.fit"), platform::FromUtf8(activities + "/14.fit"),
            platform::FromUtf8(activities + "/15.fit"), platform::FromUtf8(activities + "/16.fit"),
            platform::FromUtf8(activities + "/17.fit")}));
}

// Of a folder of more than a thousand logs every one is listed.
TEST_F(ReadLogDialogsTest, EveryFileOfALargeFolderIsListed) {
    Logs(1030);
    CDlgReadLogFromFile dialog(CDlgReadLogFromFile::kRead, QString(), nullptr);
    EXPECT_EQ(dialog.FoundFiles(), 1030u);
    WaitListed(dialog);
    EXPECT_EQ(dialog.Grid()->topLevelItemCount(), 1030);
    EXPECT_EQ(dialog.findChild<QLabel*>("ticks")->text(), "5 of 1030 files ticked");
}

TEST_F(ReadLogDialogsTest, TrackListMarksTheTickedEntries) {
    std::vector<TrackIndexEntry> entries(3);
    uint8_t record[kTrackIndexRecordSize] = {};
    for (TrackIndexEntry& entry : entries) entry.Set(record, "Ann");
    CDlgTrackList dialog(entries, nullptr);
    EXPECT_EQ(dialog.Grid()->CheckedRows(), (std::vector<int>{0, 1, 2}));
    dialog.Grid()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(entries[0].selected, 1);
    EXPECT_EQ(entries[1].selected, 0);
    EXPECT_EQ(entries[2].selected, 1);
}

TEST_F(ReadLogDialogsTest, FullMemoryPromptKeepsDontShowAgain) {
    GpsCmdUiQt ui(nullptr);
    prompts.answers = {kXmbIdCancel};
    EXPECT_FALSE(ui.AskClearFullMemory(81));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              "The data logger is almost full (81% used) , do you want to clear log?\"");
    EXPECT_EQ(prompts.captions[0], "Device memory is nearly full...");
    EXPECT_TRUE(prompts.styles[0] & kXmbDontShowAgain);
    prompts.answers = {kXmbIdOk | kXmbDontShowAgain};
    EXPECT_TRUE(ui.AskClearFullMemory(90));
    EXPECT_TRUE(ui.AskClearFullMemory(95));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// Photos are imported only from a folder: asking for them without one keeps the dialog open, and
// a folder typed before going back to "Read log only" is no request for photos.
TEST_F(ReadLogDialogsTest, PhotosAfterTheReadNeedAFolder) {
    CDlgReadLogAndPhoto dialog(nullptr);
    auto* logOnly = dialog.findChild<QRadioButton*>("1383");
    auto* withPhotos = dialog.findChild<QRadioButton*>("1384");
    auto* folder = dialog.findChild<QLineEdit*>("1226");
    EXPECT_EQ(dialog.windowTitle(), "Read log");
    EXPECT_TRUE(logOnly->isChecked());
    EXPECT_FALSE(folder->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("1273")->isEnabled());

    withPhotos->click();
    EXPECT_TRUE(folder->isEnabled());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("1273")->isEnabled());
    PressOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Please select a folder"});

    folder->setText("/photos/trip");
    logOnly->click();
    EXPECT_FALSE(folder->isEnabled());
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.ImportPhotos());

    withPhotos->click();
    PressOk(dialog);
    EXPECT_TRUE(dialog.ImportPhotos());
    EXPECT_EQ(dialog.PhotoFolder(), "/photos/trip");
    EXPECT_EQ(prompts.messages.size(), 1u);
}

}  // namespace
