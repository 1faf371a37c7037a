// The exports of activities and courses in the tracker started in the test's own process: the
// File menu's items and the Analysis view's activity tree lead through the select-track dialog
// and the save or folder dialog to FIT and TCX files that the maker's decoder, gpsbabel and
// xmllint accept; a cancel and a folder that cannot be written leave nothing half-written;
// courses land in a sport device's GARMIN/NewFiles folder; and a recorded session of exports
// replays to the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "base/ui/progress_dialog.h"
#include "panels/ui/select_track_dlg.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/log_poi.h"
#include "store/projects/route_builder.h"
#include "tests/logger/activity_test_util.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/ordinary_permissions.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WhenModal;
using testsupport::WriteBytes;

// The names of the files in the folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Ticks the tracks of the rows given (all when empty) in the select-track dialog once it shows,
// and presses OK; the prompt it showed is kept.
void TickInTheDialog(std::vector<int> rows, QString* prompt = nullptr) {
    WhenModal<CSelectTrackDlg>([rows, prompt](CSelectTrackDlg& dialog) {
        if (prompt) *prompt = dialog.Prompt()->text();
        CSelTrackGridListWnd* grid = dialog.Grid();
        for (int row = 0; row < grid->RowCount(); ++row)
            grid->SetChecked(row, rows.empty() || std::count(rows.begin(), rows.end(), row));
        dialog.findChild<QPushButton*>("1")->click();
    });
}

// The row of the track of the name in the select-track dialog's list (the project's order).
int RowOf(const char16_t* name) {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    int row = 0;
    for (auto* pos = lines.GetHeadPosition(); pos; ++row) {
        if (std::u16string(wivLine_GetName(static_cast<wivLine_C*>(lines.GetNext(pos)))) == name)
            return row;
    }
    return -1;
}

wivLine_C* LineNamed(const char16_t* name) {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, name, true);
    auto* pos = lines.GetHeadPosition();
    return pos ? static_cast<wivLine_C*>(lines.GetNext(pos)) : nullptr;
}

// A track of n points a second apart with heart rate and cadence, made as an import makes it.
void AddLongTrack(wivProjectDB* db, const char16_t* name, uint32_t n, double lon) {
    wivLine_C* line = wivLine_Create(db, name, TypeOfKind(db, kKindLine), nullptr, nullptr);
    ASSERT_NE(line, nullptr);
    const wivTime start = writertest::FileTimeUtc(2011, 7, 1, 12, 0, 0);
    wivWayPointBatch_C batch(db);
    wivNewWayPoint wp;
    wp.line = line;
    wp.mapPos = NoMapPos();
    for (uint32_t i = 0; i < n; ++i) {
        wivGeoPos_Set(wp.pos, lon + i * 1e-5, 47.0 + i * 5e-6, 400 + (i % 300));
        wp.order = static_cast<int32_t>(i);
        wp.values.bpm = 100 + i % 60;
        wp.values.rpm = 80 + i % 20;
        wivLogValues log;
        const uint64_t at = start.Get() + uint64_t{i} * 10000000u;
        log.timeHigh = static_cast<uint32_t>(at >> 32);
        log.timeLow = static_cast<uint32_t>(at);
        log.speed = 18;
        ASSERT_NE(batch.Append(wp, &log), nullptr);
    }
    ASSERT_TRUE(batch.Finish());
    wivLine_SetStartTime(line, start.high, start.low);
    wivLine_ComputeLevels(line);
}

CPDlg* ShownProgress() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<CPDlg*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

class ActivityExportsTest : public InProcessTrackerTest {
  protected:
    static wivProjectDB* Db() { return CProjectMgr::g_PrjMgr().GetActiveDB(); }
    std::string Folder(const std::string& name) {
        const std::string folder = tmp_.File(name);
        fs::create_directories(folder);
        return folder;
    }
    CActivityPageDlg* Page() {
        return dynamic_cast<CActivityPageDlg*>(Frame().Pane(FramePaneKind::kActivityPage));
    }
};

// Several tracks go to a folder, a file each named after its activity and day, as FIT activity
// files of their activities' sports; files of those names there are replaced only when the user
// says so. One track goes to the file the save dialog gives, proposed the same way, as TCX.
TEST_F(ActivityExportsTest, TracksGoOutAsActivityFilesNamedByTheirActivitiesAndDays) {
    Start({MakeProjectFile(tmp_, u"Trip", {u"Ridge", u"Valley"})});
    CSportTrack* ridge = CSportDB::Instance().GetSportTrackOfLine(LineNamed(u"Ridge"));
    ASSERT_NE(ridge, nullptr);
    ridge->SetSportType(1);
    const std::string out = Folder("out");
    prompts_.folder = QString::fromStdString(out);
    QString prompt;
    TickInTheDialog({}, &prompt);
    Command(kCmdExportActivityFit);
    EXPECT_EQ(prompt, "Please select the tracks to export as activities, a file each:");
    EXPECT_EQ(prompts_.lastFolderTitle, "Choose the folder for the 2 files");
    const std::string ridgeFile = out + "/Ridge 2009-03-04.fit";
    const std::string valleyFile = out + "/Valley 2009-03-04.fit";
    ASSERT_EQ(FilesIn(out),
              (std::vector<std::string>{"Ridge 2009-03-04.fit", "Valley 2009-03-04.fit"}));
    EXPECT_TRUE(prompts_.messages.empty());
    for (const auto& [file, sport] : {std::pair{ridgeFile, 1.0}, std::pair{valleyFile, 0.0}}) {
        const testsupport::DecodedFile d = activitytest::DecodeWhole(file, 4, 3);
        ASSERT_EQ(d.sessions.size(), 1u);
        EXPECT_EQ(d.sessions[0].sport, sport);
        EXPECT_EQ(activitytest::Babel("garmin_fit", file).points, 3);
    }

    for (const int answer : {kXmbIdNo, kXmbIdYes}) {
        ASSERT_TRUE(WriteBytes(valleyFile, "what was there"));
        prompts_.messages.clear();
        prompts_.answers = {answer};
        TickInTheDialog({});
        Command(kCmdExportActivityFit);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].toStdString(),
                  "These files are in " + out +
                      " already:\nRidge 2009-03-04.fit\nValley 2009-03-04.fit\nReplace them?");
        EXPECT_EQ(ReadBytes(valleyFile) == "what was there", answer == kXmbIdNo);
    }
    activitytest::DecodeWhole(valleyFile, 4, 3);

    const std::string single = tmp_.File("chosen.tcx");
    prompts_.savePaths = {QString::fromStdString(single)};
    TickInTheDialog({RowOf(u"Ridge")});
    Command(kCmdExportActivityTcx);
    EXPECT_EQ(prompts_.lastFileName, "Ridge 2009-03-04.tcx");
    EXPECT_EQ(prompts_.lastFilter, "TCX Activity File (*.tcx)|*.tcx||");
    EXPECT_EQ(prompts_.lastExtension, "tcx");
    EXPECT_EQ(activitytest::TcxSchemaProblems(single), "");
    EXPECT_EQ(activitytest::Babel("gtrnctr", single).points, 3);
    EXPECT_NE(ReadBytes(single).find("<Activity Sport=\"Running\">"), std::string::npos);
}

// The Analysis view's tree exports the activity selected in it, and only an activity with a
// track.
TEST_F(ActivityExportsTest, TheActivityTreeExportsTheSelectedActivity) {
    Start({MakeProjectFile(tmp_, u"Trip", {u"Ridge", u"Valley"})});
    CActivityTreeCtrl& tree = *Page()->Tree();
    CSportTrack* valley = CSportDB::Instance().GetSportTrackOfLine(LineNamed(u"Valley"));
    ASSERT_NE(valley, nullptr);
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_FALSE(tree.ExportFitAction()->isEnabled());
    tree.setCurrentItem(tree.ItemOf(valley));
    EXPECT_TRUE(tree.ExportFitAction()->isEnabled());
    EXPECT_EQ(tree.ExportTcxAction()->text(), "Export as TCX...");
    EXPECT_EQ(tree.contextMenuPolicy(), Qt::ActionsContextMenu);
    const std::string fit = tmp_.File("valley.fit");
    const std::string tcx = tmp_.File("valley.tcx");
    prompts_.savePaths = {QString::fromStdString(fit), QString::fromStdString(tcx)};
    tree.ExportFitAction()->trigger();
    EXPECT_EQ(prompts_.lastFileName, "Valley 2009-03-04.fit");
    tree.ExportTcxAction()->trigger();
    EXPECT_EQ(prompts_.lastFileName, "Valley 2009-03-04.tcx");
    activitytest::DecodeWhole(fit, 4, 3);
    EXPECT_EQ(activitytest::TcxSchemaProblems(tcx), "");
    EXPECT_TRUE(prompts_.messages.empty());
}

// Cancel pressed in the progress dialog of a long export stops it: the files written before are
// whole, nothing of the file begun is there. A folder that cannot be written is named in the
// message, and nothing is left in it.
TEST_F(ActivityExportsTest, ACancelOrAFolderThatCannotBeWrittenLeavesNothingHalfWritten) {
    Start();
    for (const char16_t* name : {u"North", u"East", u"South", u"West"})
        AddLongTrack(Db(), name, 120000, 8.0);
    const std::string out = Folder("out");
    prompts_.folder = QString::fromStdString(out);
    bool cancelled = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        CPDlg* progress = ShownProgress();
        if (!progress || cancelled) return;
        cancelled = true;
        QTest::mouseClick(progress->m_cancelButton, Qt::LeftButton);
    });
    look.start(20);
    TickInTheDialog({});
    Command(kCmdExportActivityTcx);
    look.stop();
    ASSERT_TRUE(cancelled) << "the export ended before its progress dialog showed";
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdFailure);
    EXPECT_TRUE(prompts_.messages.empty());
    const std::vector<std::string> written = FilesIn(out);
    EXPECT_LT(written.size(), 4u);
    for (const std::string& name : written) {
        EXPECT_EQ(fs::path(name).extension(), ".tcx") << name;
        EXPECT_EQ(activitytest::TcxSchemaProblems(out + "/" + name), "") << name;
    }

    const std::string locked = Folder("locked");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    prompts_.folder = QString::fromStdString(locked);
    {
        const testsupport::OrdinaryPermissions user;
        TickInTheDialog({});
        Command(kCmdExportActivityFit);
    }
    chmod(locked.c_str(), 0755);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].toStdString(), "The FIT file " + locked +
                                                      "/North 2011-07-01.fit could not be written: "
                                                      "Permission denied.");
    EXPECT_TRUE(FilesIn(locked).empty());
}

// A track with a placemark tied to it and a route with its places go out as courses whose
// course points are the placemarks and places, named as they are.
TEST_F(ActivityExportsTest, TracksAndRoutesGoOutAsCoursesWithTheirPlaces) {
    Start();
    wivLine_C* ridge = AddTrack(Db(), u"Ridge", 8.5);
    wivWayPoint_C* top = wivLine_GetFirstWayPoint(ridge);
    top = wivWayPoint_GetNext(top, -1);
    ASSERT_NE(CreateLogPOI(Db(), u"Lookout", top, wivWayPoint_GetGeoPos(top), nullptr), nullptr);
    {
        GpxRouteBuilder loop(Db(), u"Loop");
        for (int i = 0; i < 5; ++i) {
            const wivGeoPos at = Pos(7.4 + i * 0.002, 46.9 + i * 0.003, kGeoNoValue);
            if (i == 1 || i == 3) {
                wivPOI_C* place = wivPOI_Create(Db(), i == 1 ? u"Fountain" : u"Summit",
                                                loop.PlaceType(), NoMapPos(), at, nullptr, 0);
                ASSERT_TRUE(loop.AddPlace(at, place, nullptr));
            } else {
                ASSERT_NE(loop.AddPoint(at), nullptr);
            }
        }
        loop.Finish();
    }
    const std::string out = Folder("courses");
    prompts_.folder = QString::fromStdString(out);
    QString prompt;
    TickInTheDialog({}, &prompt);
    Command(kCmdExportCourseFit);
    EXPECT_EQ(prompt, "Please select the tracks or routes to export as courses, a file each:");
    ASSERT_EQ(FilesIn(out), (std::vector<std::string>{"Loop.fit", "Ridge.fit"}));
    const testsupport::DecodedFile track = activitytest::DecodeWhole(out + "/Ridge.fit", 6, 3);
    const testsupport::DecodedFile loop = activitytest::DecodeWhole(out + "/Loop.fit", 6, 5);
    ASSERT_EQ(loop.coursePoints.size(), 2u);
    EXPECT_EQ(loop.coursePoints[0].name, u"Fountain");
    EXPECT_EQ(loop.coursePoints[1].name, u"Summit");
    ASSERT_EQ(track.coursePoints.size(), 1u);
    EXPECT_EQ(track.coursePoints[0].name, u"Lookout");
    EXPECT_EQ(activitytest::Babel("garmin_fit", out + "/Loop.fit").points, 5);

    const std::string tcx = tmp_.File("loop.tcx");
    prompts_.savePaths = {QString::fromStdString(tcx)};
    TickInTheDialog({RowOf(u"Loop")});
    Command(kCmdExportCourseTcx);
    EXPECT_EQ(prompts_.lastFileName, "Loop.tcx");
    EXPECT_EQ(activitytest::TcxSchemaProblems(tcx), "");
    const activitytest::BabelCount babel = activitytest::Babel("gtrnctr", tcx);
    EXPECT_EQ(babel.points, 5);
    for (const char* name : {"Fountain", "Summit"})
        EXPECT_NE(babel.gpx.find(std::string("<name>") + name + "</name>"), std::string::npos);
    EXPECT_TRUE(prompts_.messages.empty());
}

// Without a drive that has a GARMIN folder the user hears that no device is connected; with one
// the courses land in its GARMIN/NewFiles folder, made for them, and the user hears where.
TEST_F(ActivityExportsTest, CoursesGoToTheDevicesNewFilesFolder) {
    const std::string drive = Folder("drive");
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", drive);
    Start();
    AddTrack(Db(), u"Ridge", 8.5);
    AddTrack(Db(), u"Ridge", 8.6);
    QString prompt;
    TickInTheDialog({}, &prompt);
    Command(kCmdSendCourseToDevice);
    EXPECT_EQ(prompt, "Please select the tracks or routes to send to the device as courses:");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0],
              "No sport device is connected: no drive has a GARMIN folder. Connect the device "
              "and try again.");
    EXPECT_EQ(FilesIn(drive), std::vector<std::string>{});

    fs::create_directories(drive + "/GARMIN/Courses");
    prompts_.messages.clear();
    TickInTheDialog({});
    Command(kCmdSendCourseToDevice);
    const std::string folder = drive + "/GARMIN/NewFiles";
    ASSERT_EQ(FilesIn(folder), (std::vector<std::string>{"Ridge (2).fit", "Ridge.fit"}));
    activitytest::DecodeWhole(folder + "/Ridge.fit", 6, 3);
    activitytest::DecodeWhole(folder + "/Ridge (2).fit", 6, 3);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].toStdString(),
              "Written to the device, in " + folder + ":\nRidge.fit\nRidge (2).fit");
}

// A track of three points without a position (a pool swim): no course can be made of it.
void AddSwim(wivProjectDB* db, const char16_t* name) {
    wivLine_C* line = wivLine_Create(db, name, TypeOfKind(db, kKindLine), nullptr, nullptr);
    ASSERT_NE(line, nullptr);
    const wivTime start = writertest::FileTimeUtc(2009, 3, 5, 7, 0, 0);
    wivWayPoint_C* after = nullptr;
    for (int i = 0; i < 3; ++i) {
        wivLogValues log;
        const uint64_t at = start.Get() + static_cast<uint64_t>(i) * 300000000u;
        log.timeHigh = static_cast<uint32_t>(at >> 32);
        log.timeLow = static_cast<uint32_t>(at);
        wivGeoPos pos;
        wivGeoPos_SetNoPosition(pos, kGeoNoValue);
        wivNewWayPoint wp{line, NoMapPos(), pos};
        wp.order = i;
        after = wivWayPoint_CreateWithLog(db, wp, after, log);
        ASSERT_NE(after, nullptr);
    }
    wivLine_SetStartTime(line, start.high, start.low);
    wivLine_ComputeLevels(line);
}

// The export and send dialogs tick what the user chose in the view they came from (a track of
// the Track List, the activity the Analysis view shows), none when nothing was chosen; a send
// goes on past a track that cannot be a course and names every course written and every one
// not, with why.
TEST_F(ActivityExportsTest, TheDialogsTickTheChosenLineAndASendGoesOnPastWhatCannotBeACourse) {
    const std::string drive = Folder("drive");
    fs::create_directories(drive + "/GARMIN");
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", drive);
    Start({MakeProjectFile(tmp_, u"Trip", {u"Ridge"})});
    AddSwim(Db(), u"Swim");
    AddTrack(Db(), u"Valley", 8.6);
    ASSERT_EQ(RowOf(u"Ridge"), 0);
    ASSERT_EQ(RowOf(u"Swim"), 1);
    ASSERT_EQ(RowOf(u"Valley"), 2);
    // The rows the command's select-track dialog ticks when it shows; it is then cancelled.
    const auto tickedBy = [this](int command) {
        std::vector<bool> ticked;
        WhenModal<CSelectTrackDlg>([&ticked](CSelectTrackDlg& dialog) {
            for (const auto& [line, on] : dialog.GetTrackChecks()) ticked.push_back(on);
            dialog.reject();
        });
        Command(command);
        return ticked;
    };

    // Chosen in the Track List (as its grid tells the program).
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtTrackSelect{LineNamed(u"Valley"), true});
    for (int command : {kCmdExportActivityFit, kCmdExportCourseTcx, kCmdSendCourseToDevice}) {
        EXPECT_EQ(tickedBy(command), (std::vector<bool>{false, false, true})) << command;
    }
    // Opened from the Analysis view: the activity it shows.
    CActivityTreeCtrl& tree = *Page()->Tree();
    tree.setCurrentItem(tree.ItemOf(CSportDB::Instance().GetSportTrackOfLine(LineNamed(u"Ridge"))));
    Command(kCmdAnalysis);
    EXPECT_EQ(tickedBy(kCmdExportActivityTcx), (std::vector<bool>{true, false, false}));
    // Nothing chosen: nothing ticked.
    Command(kCmdTour);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtTrackSelect{nullptr, true});
    EXPECT_EQ(tickedBy(kCmdExportCourseFit), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(FilesIn(drive + "/GARMIN") == std::vector<std::string>{});

    // The swim between the two tracks holds back neither.
    TickInTheDialog({});
    Command(kCmdSendCourseToDevice);
    const std::string folder = drive + "/GARMIN/NewFiles";
    ASSERT_EQ(FilesIn(folder), (std::vector<std::string>{"Ridge.fit", "Valley.fit"}));
    activitytest::DecodeWhole(folder + "/Valley.fit", 6, 3);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].toStdString(),
              "Written to the device, in " + folder +
                  ":\nRidge.fit\nValley.fit\n\nNot written to the device:\nThe FIT file " + folder +
                  "/Swim.fit was not written: the course has no point with a position.");
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdFailure);
}

// A session of exports recorded with -log, played with -play by the tracker on a fresh
// workspace, writes the same files again.
TEST_F(ActivityExportsTest, ARecordedSessionOfExportsReplaysToTheSameFiles) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip", {u"Ridge", u"Valley"});
    const std::string record = tmp_.File("session.cmd");
    const std::string out = Folder("out");
    const std::string drive = Folder("drive");
    fs::create_directories(drive + "/GARMIN");
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", drive);
    Start({"-log:" + record});
    ASSERT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);
    prompts_.folder = QString::fromStdString(out);
    TickInTheDialog({});
    Command(kCmdExportActivityFit);
    prompts_.savePaths = {QString::fromStdString(out + "/valley.tcx")};
    TickInTheDialog({RowOf(u"Valley")});
    Command(kCmdExportCourseTcx);
    TickInTheDialog({RowOf(u"Ridge")});
    Command(kCmdSendCourseToDevice);
    Stop();
    const std::vector<std::string> files = {out + "/Ridge 2009-03-04.fit",
                                            out + "/Valley 2009-03-04.fit", out + "/valley.tcx",
                                            drive + "/GARMIN/NewFiles/Ridge.fit"};
    std::vector<testsupport::DecodedFile> decoded;
    for (const std::string& file : files) {
        ASSERT_TRUE(fs::exists(file)) << file;
        if (fs::path(file).extension() == ".fit")
            decoded.push_back(testsupport::DecodeFitFile(file));
    }
    const std::string tcx = ReadBytes(out + "/valley.tcx");
    fs::remove_all(out);
    fs::remove_all(drive + "/GARMIN/NewFiles");
    fs::create_directories(out);

    const FreshHome fresh(tmp_.File("replay-home"));
    std::string output;
    EXPECT_EQ(
        testsupport::RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &output), 0)
        << output;
    size_t k = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(file));
        if (fs::path(file).extension() != ".fit") continue;
        const testsupport::DecodedFile again = testsupport::DecodeFitFile(file);
        const testsupport::DecodedFile& before = decoded[k++];
        EXPECT_TRUE(again.integrity);
        ASSERT_EQ(again.records.size(), before.records.size());
        for (size_t i = 0; i < again.records.size(); ++i) {
            EXPECT_EQ(again.records[i].time, before.records[i].time);
            EXPECT_EQ(again.records[i].lat, before.records[i].lat);
            EXPECT_EQ(again.records[i].lon, before.records[i].lon);
        }
    }
    EXPECT_EQ(ReadBytes(out + "/valley.tcx"), tcx);
}

}  // namespace
}  // namespace apptest
