// The main window's own commands in the tracker started in the test's process: their enable
// rules, the dialogs and commands they lead to, the display time zone and the planner.
#include "app/resource_ids.h"
#include "program/frame_commands.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/photo_library_link.h"
#include "app/ui/tab_page_wnds.h"
#include "base/registry.h"
#include "panels/ui/select_track_dlg.h"
#include "photo/photo_manager.h"
#include "store/projects/program_events.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using apptest::AddTrack;
using apptest::InProcessTrackerTest;
using testsupport::WhenModal;

// A small JPEG photo in the folder.
std::string WritePhoto(const testsupport::TempFolder& folder, const std::string& name) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const std::string path = folder.File(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG"));
    return path;
}

int32_t Photos() {
    return GetPhotoLibraryLink()->GetPhotoCount();
}

size_t Lines() {
    wivObjList lines;
    return static_cast<size_t>(
        wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true));
}

// The offsets of the DisplayTimeChange events while it lives.
struct DisplayTimeEvents {
    void OnDisplayTimeChange(const EvtDisplayTimeChange& change) {
        offsets.push_back(change.offset);
    }
    std::vector<int32_t> offsets;
    CEventListener<&DisplayTimeEvents::OnDisplayTimeChange> events{this};
};

class FrameCommandsTest : public InProcessTrackerTest {
  protected:
    wivProjectDB* Db() { return CProjectMgr::g_PrjMgr().GetActiveDB(); }
    bool Enabled(int id) { return Frame().QueryCommand(id).enabled; }
};

}  // namespace

// Which commands can be chosen without a project, with 0, 1 and 2 tracks, and with a photo
// shown.
TEST_F(FrameCommandsTest, EnableRulesFollowTheProjectTracksAndPhotos) {
    Start();
    const int ids[] = {kCmdAddMediaFromFolder, kCmdAddMediaFromFiles,
                       kCmdRemovePhoto,        kCmdWriteGpsInfoIntoPhotos,
                       kCmdExportAsKmz,        kCmdExportTracks,
                       kCmdMergeTracks,        kCmdExportProjectArchive,
                       kCmdSaveProject,        kCmdImportProjectArchive,
                       kCmdShowViewTabs,       kCmdPlanner};
    const struct {
        const char* state;
        std::vector<bool> enabled;
    } rows[] = {
        {"no project", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
        {"0 lines", {1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1}},
        {"1 line", {1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1}},
        {"2 lines", {1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"photos", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& row : rows) {
        const std::string state = row.state;
        if (state == "no project") CProjectMgr::g_PrjMgr().CloseActiveProject();
        if (state == "0 lines") Commands().NewProject(u"Rules", false);
        if (state == "1 line") AddTrack(Db(), u"One", 8.5);
        if (state == "2 lines") AddTrack(Db(), u"Two", 8.6);
        if (state == "photos") {
            photoCmdObj_C::Instance()->AddPhotoFromFiles(
                {platform::FromUtf8(WritePhoto(tmp_, "shown.jpg"))});
            CPhotoManager& photos = CPhotoManager::Instance();
            photos.SetCurPhoto(photos.FindPhoto(platform::FromUtf8(tmp_.File("shown.jpg"))));
        }
        std::vector<bool> enabled;
        for (int id : ids) enabled.push_back(Enabled(id));
        EXPECT_EQ(enabled, row.enabled) << state;
    }
}

// Merge lists the project's tracks under its prompt, with OK only while one is ticked; fewer
// than two ticked is refused with the failure message and merges nothing, Cancel says nothing.
TEST_F(FrameCommandsTest, MergeWithFewerThanTwoTickedFails) {
    Start();
    AddTrack(Db(), u"Morning", 8.5);
    AddTrack(Db(), u"Evening", 8.6);
    QString prompt;
    int rows = 0;
    bool okWithNone = true;
    WhenModal<CSelectTrackDlg>([&](CSelectTrackDlg& dialog) {
        prompt = dialog.Prompt()->text();
        rows = dialog.Grid()->RowCount();
        QPushButton* ok = dialog.findChild<QPushButton*>("1");
        dialog.Grid()->SetChecked(0, false);
        dialog.Grid()->SetChecked(1, false);
        okWithNone = ok->isEnabled();
        dialog.Grid()->SetChecked(0, true);
        ok->click();
    });
    Command(kCmdMergeTracks);
    EXPECT_EQ(prompt, "Please select two or more tracks to merge into one track:");
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(okWithNone);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Failed to merge tracks!");
    EXPECT_EQ(Lines(), 2u);

    WhenModal<CSelectTrackDlg>([](CSelectTrackDlg& dialog) { dialog.reject(); });
    Command(kCmdMergeTracks);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(Lines(), 2u);
}

// The ticked tracks go to the file the user names, in the format its extension names in
// either case.
TEST_F(FrameCommandsTest, ExportTracksWritesTheTickedOnesByTheExtension) {
    Start();
    AddTrack(Db(), u"Kept", 8.5);
    AddTrack(Db(), u"Left", 9.5);
    WhenModal<CSelectTrackDlg>([](CSelectTrackDlg& dialog) {
        dialog.Grid()->SetChecked(1, false);
        dialog.accept();
    });
    const std::string file = tmp_.File("out.KML");
    prompts_.savePaths = {QString::fromStdString(file)};
    Command(kCmdExportTracks);
    EXPECT_EQ(prompts_.lastExtension, "gpx");
    std::string out;
    ASSERT_EQ(testsupport::RunTool(
                  {"gpsbabel", "-t", "-i", "kml", "-f", file, "-o", "csv", "-F", "-"}, &out),
              0);
    EXPECT_NE(out.find("08.50000"), std::string::npos) << out;
    EXPECT_EQ(out.find("09.50000"), std::string::npos) << out;
}

// Photos come from the folder the browser gives or the files the open dialog gives; the shown
// photo can be removed. A cancelled choice adds nothing.
TEST_F(FrameCommandsTest, PhotoCommandsAddAndRemovePhotos) {
    Start();
    testsupport::TempFolder album;
    WritePhoto(album, "a.jpg");
    WritePhoto(album, "b.jpg");
    Command(kCmdAddMediaFromFolder);
    EXPECT_EQ(Photos(), 0);
    prompts_.folder = QString::fromStdString(album.File(""));
    Command(kCmdAddMediaFromFolder);
    EXPECT_EQ(prompts_.lastFolderTitle, "Select Folder:");
    EXPECT_EQ(Photos(), 2);

    prompts_.files = {QString::fromStdString(WritePhoto(tmp_, "c.jpg"))};
    Command(kCmdAddMediaFromFiles);
    EXPECT_TRUE(prompts_.lastFilter.startsWith("Media File (all media type)|*.BMP;"));
    EXPECT_EQ(Photos(), 3);

    CPhotoManager& photos = CPhotoManager::Instance();
    photos.SetCurPhoto(photos.FindPhoto(prompts_.files.first().toStdU16String()));
    Command(kCmdRemovePhoto);
    EXPECT_EQ(Photos(), 2);
}

// "Show View Tabs" flips the option (any value but 1 counts as hidden) and the tab strip with it.
TEST_F(FrameCommandsTest, ShowViewTabsTwiceRestoresTheState) {
    Opt_SetShowViewTab(7);
    Start();
    QTabBar* strip = Frame().ViewTabs()->tabBar();
    EXPECT_FALSE(Frame().QueryCommand(kCmdShowViewTabs).checked);
    Command(kCmdShowViewTabs);
    EXPECT_EQ(Opt_GetShowViewTab(), 1);
    EXPECT_TRUE(strip->isVisibleTo(&Frame()));
    EXPECT_TRUE(Frame().QueryCommand(kCmdShowViewTabs).checked);
    Command(kCmdShowViewTabs);
    EXPECT_EQ(Opt_GetShowViewTab(), 0);
    EXPECT_FALSE(strip->isVisibleTo(&Frame()));
    EXPECT_FALSE(Frame().QueryCommand(kCmdShowViewTabs).checked);
}

// A bar toggle shows or hides the bar named by its id and is ticked while the bar shows; a toggle
// of a bar the window lacks cannot be chosen.
TEST_F(FrameCommandsTest, BarTogglesShowAndHideTheirBars) {
    Start();
    constexpr int kMissingBar = kBarToggleIds[2];  // the first bar the tracker does not make
    EXPECT_TRUE(Frame().QueryCommand(kBarTheme).enabled);
    EXPECT_FALSE(Frame().QueryCommand(kBarTheme).checked);
    Command(kBarTheme);
    EXPECT_FALSE(Frame().ThemeBar()->isHidden());
    EXPECT_TRUE(Frame().QueryCommand(kBarTheme).checked);
    Command(kBarTheme);
    EXPECT_TRUE(Frame().ThemeBar()->isHidden());
    EXPECT_FALSE(Frame().QueryCommand(kMissingBar).enabled);
}

// Choosing a zone fires DisplayTimeChange with its offset in minutes (UTC = local + offset),
// which the photo library takes; the daylight-saving box adds the zone's daylight bias.
TEST_F(FrameCommandsTest, TimeZoneBoxFiresDisplayTimeChange) {
    Opt_SetDaylightSaving(0);
    Start();
    auto seen = std::make_unique<DisplayTimeEvents>();
    QComboBox* zones = Frame().TimeZoneCombo();
    zones->setCurrentIndex(zones->findData("Asia/Tokyo"));
    zones->setCurrentIndex(zones->findData("America/New_York"));
    Frame().DaylightSavingBox()->click();
    const std::vector<int32_t> offsets = seen->offsets;
    seen.reset();

    EXPECT_EQ(offsets, std::vector<int32_t>({-540, 300, 240}));
    EXPECT_EQ(GetPhotoLibraryLink()->GetSecondOffset(), 240);
    EXPECT_EQ(Opt_GetDispTimeZone(), u"America/New_York");
    EXPECT_EQ(Opt_GetDaylightSaving(), 1);
    EXPECT_TRUE(Frame().DaylightSavingBox()->isChecked());
}

// The planner starts on its own with no arguments, from the stored path or else from the
// folder beside the program's.
TEST_F(FrameCommandsTest, PlannerStartsWithNoArguments) {
    Start();
    EXPECT_EQ(PlannerProgramPath(kCmdPlanner),
              QCoreApplication::applicationDirPath() + "/../Kalvermont/Kalvermont");
    const std::string record = tmp_.File("planner-args");
    const std::string planner = tmp_.File("planner");
    testsupport::WriteBytes(planner, "#!/bin/sh\necho \"$#:$*\" > '" + record + "'\n");
    std::filesystem::permissions(planner, std::filesystem::perms::owner_all);
    {
        CRegistry key(CRegistry::kCreate);
        ASSERT_TRUE(key.Open(u"Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle",
                             HKEY_CURRENT_USER, KEY_SET_VALUE | KEY_QUERY_VALUE));
        key[u"PannnerPath"].SetString(platform::FromUtf8(planner).c_str());
    }
    Command(kCmdPlanner);
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return !testsupport::ReadBytes(record).empty(); }, 10000));
    EXPECT_EQ(testsupport::ReadBytes(record), "0:\n");
}

// The planner the tracker starts is the built program, which lands beside the tracker's folder,
// and it comes up in its own workspace.
TEST_F(FrameCommandsTest, TheBuiltPlannerComesUp) {
    namespace fs = std::filesystem;
    const fs::path tracker = testsupport::BuildFile(TRACKER_PROGRAM);
    EXPECT_EQ(fs::canonical(tracker.parent_path() / "../Kalvermont/Kalvermont"),
              fs::canonical(testsupport::BuildFile(PLANNER_PROGRAM)));
    Start();
    Opt_SetMapTileUrl(u"");  // nothing leaves the machine
    const std::string workspace = tmp_.File("planner workspace");
    {
        CRegistry key(CRegistry::kCreate);
        ASSERT_TRUE(key.Open(u"Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle",
                             HKEY_CURRENT_USER, KEY_SET_VALUE | KEY_QUERY_VALUE));
        key[u"PannnerPath"].SetString(
            platform::FromUtf8(testsupport::BuildFile(PLANNER_PROGRAM)).c_str());
        CRegistry planner(CRegistry::kCreate);
        ASSERT_TRUE(planner.Open(u"Software\\Vantoro-Ruve Applications\\Kalvermont\\OptionsSetting",
                                 HKEY_CURRENT_USER, KEY_SET_VALUE | KEY_QUERY_VALUE));
        planner[u"Workspace_Location_Planner"].SetString(platform::FromUtf8(workspace).c_str());
    }
    Command(kCmdPlanner);
    const bool up = testsupport::WaitFor(
        [&] { return fs::exists(workspace + "/plannerPrj/ulvouser.poi"); }, 60000);
    // The planner runs on its own: it is ended here by its process id.
    const fs::path program = fs::canonical(testsupport::BuildFile(PLANNER_PROGRAM));
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == program)
            kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
    }
    EXPECT_TRUE(up);
    EXPECT_TRUE(prompts_.messages.empty());
}

// A planner that is not where it was looked for (the stored path, or the default beside the
// program), or cannot be run, is named in a message.
TEST_F(FrameCommandsTest, AMissingPlannerIsNamedInAMessage) {
    Start();
    const std::string notRunnable = tmp_.File("planner.txt");
    testsupport::WriteBytes(notRunnable, "not a program\n");
    for (const std::string& stored :
         {std::string(), tmp_.File("nowhere/Kalvermont"), notRunnable}) {
        {
            CRegistry key(CRegistry::kCreate);
            ASSERT_TRUE(key.Open(u"Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle",
                                 HKEY_CURRENT_USER, KEY_SET_VALUE | KEY_QUERY_VALUE));
            key[u"PannnerPath"].SetString(platform::FromUtf8(stored).c_str());
        }
        const QString lookedFor = PlannerProgramPath(kCmdPlanner);
        if (!stored.empty()) {
            EXPECT_EQ(lookedFor.toStdString(), stored);
        }
        ASSERT_FALSE(QFileInfo(lookedFor).isExecutable()) << lookedFor.toStdString();
        prompts_.messages.clear();
        Command(kCmdPlanner);
        ASSERT_EQ(prompts_.messages.size(), 1u) << stored;
        EXPECT_EQ(prompts_.messages[0],
                  "The planner program " + lookedFor + " is missing or cannot be run.");
    }
}

// A project file dropped on the window opens; a drop of other files is refused and changes
// nothing.
TEST_F(FrameCommandsTest, DroppedProjectFilesOpenOtherFilesAreRefused) {
    Start();
    const std::string project = apptest::MakeProjectFile(tmp_, u"Dropped");
    const std::string text = tmp_.File("notes.txt");
    testsupport::WriteBytes(text, "not a project");
    const auto drop = [&](const std::string& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &dropped);
        return enter.isAccepted();
    };
    const std::u16string before = ActiveName();
    EXPECT_FALSE(drop(text));
    EXPECT_EQ(ActiveName(), before);
    EXPECT_TRUE(drop(project));
    EXPECT_EQ(ActiveName(), u"Dropped");
    EXPECT_TRUE(prompts_.messages.empty());
}
