// The project document and the project commands in the tracker started in the test's own
// process: titles, the save question, the project files written and read, the error boxes, the
// track exports read back by outside tools, the map pages of the track editor, and a recorded
// session played again by the tracker on a fresh workspace.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/prj_cmd_object.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/area_map_wnd.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/my_poi_doc.h"
#include "app/ui/options_dlg.h"
#include "app/ui/tab_page_wnds.h"
#include "base/json_reader.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/ui/export_html_dlg.h"
#include "photo/ui/media_grid_list_wnd.h"
#include "platform/utf16.h"
#include "platform/zip_archive.h"
#include "program/tracker_program.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/event_trigger.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"
#include "store/projects/project_resources.h"
#include "store/records/object_records.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/program/in_process_tracker.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/busy_timeout_scope.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToUtf8;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

using apptest::AddTrack;
using apptest::BuildResources;
using apptest::Env;
using apptest::MakeProjectFile;
using apptest::Workspace;
using ProjectDocumentTest = apptest::InProcessTrackerTest;

constexpr uint8_t kSeveralLinesText = 12;

using apptest::Dump;
using apptest::DumpOfProject;
using apptest::FreshHome;
using apptest::ScopedEnv;

std::unique_ptr<quvoJsonValue_C> Json(const char* text) {
    quvoJsonReader_C reader;
    return std::unique_ptr<quvoJsonValue_C>(reader.ParseA(text));
}

template <class T>
T* First(const wivObjList& list) {
    auto* pos = list.GetHeadPosition();
    return pos ? static_cast<T*>(list.GetNext(pos)) : nullptr;
}

wivLine_C* LineNamed(const char16_t* name) {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, name, true);
    return First<wivLine_C>(lines);
}

int LineId(const char16_t* name) {
    const wivLine_C* line = LineNamed(name);
    return line ? static_cast<int>(line->m_id) : 0;
}

// The points of a track file as gpsbabel reads them: "lat,lon" lines.
std::string PointsRead(const std::string& format, const std::string& file) {
    std::string out;
    EXPECT_EQ(RunTool({"gpsbabel", "-t", "-i", format, "-f", file, "-o", "csv", "-F", "-"}, &out),
              0)
        << format;
    std::string points;
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = out.substr(at, end - at);
        const size_t second = line.find(',', line.find(',') + 1);
        points += line.substr(0, second) + "\n";
    }
    return points;
}

}  // namespace

// The first Save asks for the file, the next one writes the same file without asking; Save As
// always asks. Saving Trip as Holiday.ulvom goes on with the workspace project Holiday.
TEST_F(ProjectDocumentTest, SaveAsksOnceSaveAsAlwaysAndTheFileNamesTheProject) {
    Start();
    EXPECT_EQ(Title(), "Untitled");
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Pellamoor Dravensor daze");
    Commands().SaveProjectAs(u"Trip");
    Edit();
    EXPECT_EQ(Title(), "Trip*");

    const QString trip = QString::fromStdString(tmp_.File("Trip.ulvom"));
    prompts_.savePaths = {trip};
    Command(kCmdSaveProject);
    EXPECT_EQ(prompts_.saveDialogs, 1);
    EXPECT_EQ(prompts_.lastFilter, "Map File (*.ulvom)|*.ulvom||");
    EXPECT_EQ(prompts_.lastExtension, "ulvom");
    EXPECT_EQ(Title(), "Trip");
    const std::string firstWrite = ReadBytes(trip.toStdString());
    EXPECT_FALSE(firstWrite.empty());

    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Second", 9.0);
    Edit();
    Command(kCmdSaveProject);
    EXPECT_EQ(prompts_.saveDialogs, 1);
    EXPECT_EQ(Title(), "Trip");
    EXPECT_NE(ReadBytes(trip.toStdString()), firstWrite);
    EXPECT_NE(DumpOfProject(Workspace(), "Trip").find("Second"), std::string::npos);

    prompts_.savePaths = {QString::fromStdString(tmp_.File("Holiday.ulvom"))};
    Command(kCmdSaveProjectAs);
    EXPECT_EQ(prompts_.saveDialogs, 2);
    EXPECT_EQ(ActiveName(), u"Holiday");
    EXPECT_EQ(Title(), "Holiday");
    EXPECT_TRUE(fs::exists(tmp_.File("Holiday.ulvom")));
    EXPECT_TRUE(ProjectExists("Trip"));
    EXPECT_NE(DumpOfProject(Workspace(), "Holiday").find("Second"), std::string::npos);

    // A cancelled dialog writes nothing and keeps the project.
    Command(kCmdSaveProjectAs);
    EXPECT_EQ(prompts_.saveDialogs, 3);
    EXPECT_EQ(ActiveName(), u"Holiday");
    EXPECT_TRUE(prompts_.messages.empty());
}

// Writing a project file named like another workspace project would replace that project: the
// user is asked before anything is written, and No changes nothing.
TEST_F(ProjectDocumentTest, ExportOverAnotherProjectAsksFirst) {
    Start();
    Commands().NewProject(u"Other", false);
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Kept", 7.0);
    Edit();
    ASSERT_EQ(CProjectMgr::g_PrjMgr().SaveActiveProject(), 0);
    Commands().NewProject(u"Trip", false);
    const std::string before = DumpOfProject(Workspace(), "Other");
    const std::string file = tmp_.File("other.ulvom");

    prompts_.answers = {kXmbIdNo};
    EXPECT_EQ(Commands().ExportProject(u"Trip", FromUtf8(file))->status, 0);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Project Other exists.\nReplace it with the current project?");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(DumpOfProject(Workspace(), "Other"), before);
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, 0);
    EXPECT_EQ(ActiveName(), u"Trip");
    EXPECT_EQ(Title(), "Trip");

    prompts_.answers = {kXmbIdYes};
    EXPECT_EQ(Commands().ExportProject(u"Trip", FromUtf8(file))->status, kCmdSuccess);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ActiveName(), u"other");
    EXPECT_EQ(DumpOfProject(Workspace(), "other").find("Kept"), std::string::npos);
    EXPECT_FALSE(ProjectExists("Other"));
}

// The save question before a project is replaced: Cancel, and Yes with a save that did not
// happen, keep the modified project; No lets the changes go.
TEST_F(ProjectDocumentTest, TheSaveQuestionDecidesWhetherTheOpeningGoesOn) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    Start();
    const struct {
        int answer;
        bool opened;
    } cases[] = {{kXmbIdCancel, false}, {kXmbIdYes, false}, {kXmbIdNo, true}};
    for (const auto& c : cases) {
        Edit();
        prompts_.messages.clear();
        prompts_.answers = {c.answer};
        prompts_.openPaths = {{QString::fromStdString(trip), 0}};
        // Yes asks for a file, and the dialog is cancelled.
        prompts_.savePaths.clear();
        Command(kCmdOpenProject);
        ASSERT_EQ(prompts_.messages.size(), 1u) << c.answer;
        EXPECT_EQ(prompts_.messages[0], "Save changes to Untitled?");
        EXPECT_EQ(ActiveName(), c.opened ? u"Trip" : u"Untitled") << c.answer;
        EXPECT_EQ(Title(), c.opened ? "Trip" : "Untitled*") << c.answer;
    }
    EXPECT_EQ(prompts_.saveDialogs, 1);
    EXPECT_EQ(prompts_.lastFilter, "Project File (*.ulvom)|*.ulvom||");

    // New Project asks the same question.
    Edit();
    prompts_.messages.clear();
    prompts_.answers = {kXmbIdCancel};
    Command(kCmdNewProject);
    EXPECT_EQ(ActiveName(), u"Trip");
    prompts_.answers = {kXmbIdNo};
    Command(kCmdNewProject);
    EXPECT_EQ(ActiveName(), u"Untitled");
    EXPECT_EQ(Title(), "Untitled");
    EXPECT_EQ(prompts_.messages.size(), 2u);
}

// Opening turns the one-line "Description" field of a placemark type into the several-lines
// field of that name, keeping its text; the panel tabs show the track list.
TEST_F(ProjectDocumentTest, OpeningConvertsTheDescriptionField) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    Start();
    Frame().PanelTabs()->setCurrentIndex(2);
    EXPECT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);
    EXPECT_EQ(Frame().PanelTabs()->currentIndex(), 0);
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    wivObjList pois;
    wivProjectDB_ListPOIs(db, pois, nullptr, wivGeoBox());
    ASSERT_EQ(pois.GetCount(), 1);
    auto* bakery = First<wivPOI_C>(pois);
    wivType_C* shop = wivObj_GetType(bakery);
    wivObjList values;
    wivObj_ListValues(bakery, values, shop, false);
    ASSERT_EQ(values.GetCount(), 1);
    auto* value = First<wivValue_C>(values);
    EXPECT_EQ(std::u16string(wivVal_GetText(value)), u"Fresh bread");
    wivFieldDef_C* field = wivVal_GetDef(value);
    EXPECT_EQ(std::u16string(wivValD_GetName(field)), u"Description");
    EXPECT_EQ(wivValD_GetObjType(field), kSeveralLinesText);
}

// A project file that is no package, or is cut short, shows "Failed to open project" and
// leaves the active project as it was; so does an export into a folder that is missing.
TEST_F(ProjectDocumentTest, BadProjectFilesLeaveTheActiveProject) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    const std::string whole = ReadBytes(trip);
    ASSERT_TRUE(WriteBytes(tmp_.File("Cut.ulvom"), whole.substr(0, whole.size() / 2)));
    ASSERT_TRUE(WriteBytes(tmp_.File("Text.ulvom"), "just some text\n"));
    Start();
    for (const char* name : {"Cut.ulvom", "Text.ulvom"}) {
        prompts_.messages.clear();
        EXPECT_EQ(Commands().OpenProject(FromUtf8(tmp_.File(name)))->status, 2) << name;
        ASSERT_EQ(prompts_.messages.size(), 1u) << name;
        EXPECT_TRUE(prompts_.messages[0].startsWith("Failed to open project - ")) << name;
        EXPECT_EQ(ActiveName(), u"Untitled") << name;
        EXPECT_EQ(Title(), "Untitled") << name;
    }

    prompts_.messages.clear();
    const std::string missing = tmp_.File("no-such-folder/Trip.ulvom");
    EXPECT_EQ(Commands().ExportProject(u"Untitled", FromUtf8(missing))->status, 2);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].startsWith("Fail")) << prompts_.messages[0].toStdString();
    EXPECT_TRUE(prompts_.messages[0].contains(QString::fromStdString(missing)));
    EXPECT_EQ(ActiveName(), u"Untitled");
    EXPECT_FALSE(ProjectExists("Trip"));
}

// Opening a project file named like a workspace project that holds something else asks first,
// as writing one does: No opens the file under the next free name and keeps the project, Yes
// replaces it. The file of the project as it is opens it without a question. A file without a
// sound database opens nothing and leaves the workspace as it was.
TEST_F(ProjectDocumentTest, OpeningAProjectFileOverAnotherProjectOfItsNameAsksFirst) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    const std::string broken = tmp_.File("broken/Trip.ulvom");
    fs::create_directories(tmp_.File("broken"));
    ASSERT_TRUE(WriteBytes(tmp_.File("text"), "file is not a database"));
    {
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(FromUtf8(broken)));
        ASSERT_TRUE(writer.AddFile(u"ulvouser.poi", FromUtf8(tmp_.File("text"))));
        ASSERT_TRUE(writer.Close());
    }
    Start();
    Commands().NewProject(u"Trip", false);
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Mine", 7.0);
    Edit();
    ASSERT_EQ(CProjectMgr::g_PrjMgr().SaveActiveProject(), 0);
    Commands().NewProject(u"Other", false);
    const std::string mine = DumpOfProject(Workspace(), "Trip");
    ASSERT_NE(mine.find("Mine"), std::string::npos);

    const struct {
        std::string file;
        int answer;  // 0: no question
        int status;
        std::u16string active;
        std::string message;
    } cases[] = {
        {broken, 0, 2, u"Other", "Failed to open project - " + broken + "."},
        {trip, kXmbIdNo, kCmdSuccess, u"Trip2", "Do you want to replace project Trip?"},
        {broken, 0, 2, u"Trip2", "Failed to open project - " + broken + "."},
        {trip, kXmbIdYes, kCmdSuccess, u"Trip", "Do you want to replace project Trip?"},
        {trip, 0, kCmdSuccess, u"Trip", ""},
    };
    for (const auto& c : cases) {
        prompts_.messages.clear();
        prompts_.answers.clear();
        if (c.answer) prompts_.answers = {c.answer};
        EXPECT_EQ(Commands().OpenProject(FromUtf8(c.file))->status, c.status) << c.file;
        EXPECT_EQ(ActiveName(), c.active) << c.file;
        if (c.message.empty()) {
            EXPECT_TRUE(prompts_.messages.empty()) << c.file;
        } else {
            ASSERT_FALSE(prompts_.messages.empty()) << c.file;
            EXPECT_EQ(prompts_.messages[0].toStdString(), c.message) << c.file;
        }
        // Trip holds its own track until the user said Yes.
        const bool replaced = c.active == u"Trip";
        EXPECT_EQ(DumpOfProject(Workspace(), "Trip").find("Mine") == std::string::npos, replaced)
            << c.file;
        EXPECT_FALSE(fs::exists(Workspace() + "Trip3")) << c.file;
    }
    EXPECT_NE(DumpOfProject(Workspace(), "Trip2").find("Ridge"), std::string::npos);
    EXPECT_EQ(DumpOfProject(Workspace(), "Trip2").find("Mine"), std::string::npos);
}

// A script's newProject with a name no folder can take is refused before anything closes: the
// open project stays. A lone surrogate in the name becomes U+FFFD, and the letter after it
// stays.
TEST_F(ProjectDocumentTest, AScriptsNewProjectWithAnUnusableNameKeepsTheProjectOpen) {
    Start();
    Commands().NewProject(u"Trip", false);
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Unsaved", 7.0);
    // Plays the one line as a UTF-16 script.
    auto play = [&](const std::u16string& line) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : line + u"\r\r\n")
            bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        ASSERT_TRUE(WriteBytes(tmp_.File("script.cmd"), bytes));
        cmdRegistry_C::Instance().PlayScript(FromUtf8(tmp_.File("script.cmd")).c_str());
    };
    play(u"newProject( { \"projectName\" : \"" + std::u16string(300, u'x') + u"\" } );");
    EXPECT_EQ(ActiveName(), u"Trip");
    EXPECT_NE(LineNamed(u"Unsaved"), nullptr);
    EXPECT_FALSE(prompts_.messages.empty());

    play(u"newProject( { \"projectName\" : \"\\ud800lone\" } );");
    EXPECT_EQ(ActiveName(), u"\ufffdlone");
    EXPECT_TRUE(fs::exists(Workspace() + "\xEF\xBF\xBDlone/ulvouser.poi"));
}

// A script's openProject of a file named like the active project, which has unsaved changes,
// asks about those changes before anything replaces the project, as the menu command does:
// Cancel keeps the project with its changes; No lets them go and the replace question follows.
TEST_F(ProjectDocumentTest, AScriptsOpenProjectAsksAboutUnsavedChangesFirst) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    Start();
    Commands().NewProject(u"Trip", false);
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Saved", 7.0);
    ASSERT_EQ(Commands().SaveProject()->status, kCmdSuccess);
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Unsaved", 7.5);
    Edit();
    std::string bytes = "\xFF\xFE";
    for (char16_t c :
         u"openProject( { \"projectFileName\" : \"" + FromUtf8(trip) + u"\" } );\r\r\n")
        bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    ASSERT_TRUE(WriteBytes(tmp_.File("script.cmd"), bytes));
    const struct {
        std::vector<int> answers;
        std::vector<QString> questions;
        bool replaced;
    } cases[] = {
        {{kXmbIdCancel}, {"Save changes to Trip?"}, false},
        {{kXmbIdNo, kXmbIdYes},
         {"Save changes to Trip?", "Do you want to replace project Trip?"},
         true},
    };
    for (const auto& c : cases) {
        prompts_.messages.clear();
        prompts_.answers.assign(c.answers.begin(), c.answers.end());
        cmdRegistry_C::Instance().PlayScript(FromUtf8(tmp_.File("script.cmd")).c_str());
        EXPECT_EQ(prompts_.messages, c.questions);
        EXPECT_EQ(ActiveName(), u"Trip");
        EXPECT_EQ(LineNamed(u"Unsaved") != nullptr, !c.replaced);
        EXPECT_EQ(LineNamed(u"Ridge") != nullptr, c.replaced);
        EXPECT_EQ(Title(), c.replaced ? "Trip" : "Trip*");
    }
}

// A save whose database commit fails (another program holds a read lock on the working copy)
// shows project error 20 and reports the failure.
TEST_F(ProjectDocumentTest, AFailedCommitIsShownAndReported) {
    // The reader below holds its lock until the test lets go: the commit's wait ends in failure.
    testsupport::BusyTimeoutScope shortWait;
    Start();
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Unsaved", 8.0);
    Edit();
    const std::string working =
        ToUtf8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "ulvouser.poi";
    sqlite3* reader = nullptr;
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_open(working.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT * FROM ULVO_WIVLib;", -1, &reading, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);

    EXPECT_EQ(Commands().SaveProject()->status, 2);
    EXPECT_EQ(prompts_.messages, std::vector<QString>{"Failed to save project - Untitled."});
    EXPECT_EQ(Title(), "Untitled*");
    sqlite3_finalize(reading);
    sqlite3_close(reader);
}

// Deleting the active project asks first; deleting another one does not.
TEST_F(ProjectDocumentTest, DeletingTheActiveProjectAsksFirst) {
    Start();
    Commands().NewProject(u"Other", false);
    Commands().NewProject(u"Trip", false);
    prompts_.answers = {kXmbIdCancel};
    EXPECT_FALSE(Commands().DeleteProject(u"Trip"));
    EXPECT_EQ(prompts_.messages, std::vector<QString>{"Delete current active project - Trip?"});
    EXPECT_TRUE(ProjectExists("Trip"));

    EXPECT_TRUE(Commands().DeleteProject(u"Other"));
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_FALSE(ProjectExists("Other"));

    prompts_.answers = {kXmbIdOk};
    EXPECT_TRUE(Commands().DeleteProject(u"Trip"));
    EXPECT_FALSE(ProjectExists("Trip"));
    EXPECT_EQ(ActiveName(), u"");
    EXPECT_EQ(Title(), "Untitled");
}

// The tracks in GPX, KML and NMEA read back by gpsbabel with the same points; the XML ones are
// well formed. An unknown format (formats are lower case) writes nothing and says so; ids that
// name no line are dropped.
TEST_F(ProjectDocumentTest, ExportTrackWritesWhatOutsideToolsReadBack) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    Start();
    ASSERT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);
    const int ridge = LineId(u"Ridge");
    ASSERT_GT(ridge, 0);
    const std::string expected = "47.00000, 08.50000\n47.00050, 08.50100\n47.00100, 08.50200\n";
    const struct {
        const char* ext;
        const char* reader;  // gpsbabel's format
        bool xml;
        bool asks;
    } cases[] = {{"gpx", "gpx", true, true},
                 {"kml", "kml", true, true},
                 {"nmea", "nmea,gpgga=0", false, false}};
    for (const auto& c : cases) {
        const std::string file = tmp_.File(std::string("out.") + c.ext);
        prompts_.messages.clear();
        prompts_.answers = {kXmbIdNo};
        const std::string args =
            std::string("{\"ext\": \"") + c.ext + "\", \"exportFileName\": \"" + file +
            "\", \"exportTrackIdList\": [99999, " + std::to_string(ridge) + "]}";
        ASSERT_TRUE(cmdRegistry_C::Instance().Execute(u"exportTrack", *Json(args.c_str())));
        EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdSuccess) << c.ext;
        EXPECT_EQ(prompts_.messages.size(), c.asks ? 1u : 0u) << c.ext;
        EXPECT_EQ(PointsRead(c.reader, file), expected) << c.ext;
        if (c.xml) {
            EXPECT_EQ(RunTool({"xmllint", "--noout", file}), 0) << c.ext;
        }
        if (std::string(c.ext) == "gpx") writertest::ExpectValidGpx11(file);
    }

    prompts_.messages.clear();
    prompts_.styles.clear();
    const std::string file = tmp_.File("upper.gpx");
    const std::vector<wivLine_C*> lines = {LineNamed(u"Ridge")};
    EXPECT_EQ(Commands().ExportTrack(u"GPX", FromUtf8(file), lines)->status, 2);
    EXPECT_EQ(prompts_.messages, std::vector<QString>{"Failed to export track(s)!"});
    EXPECT_EQ(prompts_.styles[0], kXmbOk | kXmbIconHand);
    EXPECT_FALSE(fs::exists(file));
}

// A photo and a video added to the open project through the photo command become its file
// records, the video shows in the media pane, and both come back when the saved project file is
// opened again.
TEST_F(ProjectDocumentTest, AddedPhotosReachTheProjectAndTheMediaPane) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    const std::string photo = tmp_.File("shot.jpg");
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(photo), "JPG"));
    const std::string clip = tmp_.File("clip.mp4");
    ASSERT_TRUE(WriteBytes(clip, "not really a video"));
    Start();
    ASSERT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);

    const std::string args = "{\"fileNameList\": [\"" + photo + "\", \"" + clip + "\"]}";
    ASSERT_TRUE(cmdRegistry_C::Instance().Execute(u"addPhotoFromFiles", *Json(args.c_str())));
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdSuccess);
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->FindPhoto(FromUtf8(photo)));
    EXPECT_EQ(library->GetMediaCount(), 1);

    Frame().SelectPanelTab(kPanelMediaList);
    auto* list = Frame().Pane(FramePaneKind::kMediaList)->Widget()->findChild<CMediaGridListWnd*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), "clip.mp4");

    prompts_.savePaths = {QString::fromStdString(trip)};
    Command(kCmdSaveProject);
    std::string names;
    EXPECT_EQ(RunTool({"sqlite3", Workspace() + "Trip/ulvouser.poi",
                       "SELECT fName FROM FileD WHERE fZero=0 ORDER BY fName;"},
                      &names),
              0);
    EXPECT_EQ(names, "clip.mp4\nshot.jpg\n");

    ASSERT_EQ(Commands().NewProject(u"Other", false)->status, kCmdSuccess);
    EXPECT_FALSE(library->FindPhoto(FromUtf8(photo)));
    ASSERT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);
    EXPECT_TRUE(library->FindPhoto(FromUtf8(photo)));
    EXPECT_EQ(library->GetMediaCount(), 1);
}

// Two map images inserted one after the other give two area-map windows; the track editor
// shows the second, and the selected page of the map tabs stays. An image that can be no map
// shows error 4. Without a project the command is disabled.
TEST_F(ProjectDocumentTest, InsertedMapsBecomeTrackEditorPages) {
    Start();
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(tmp_.File("north.png"))));
    ASSERT_TRUE(image.save(QString::fromStdString(tmp_.File("south.png"))));
    ASSERT_TRUE(WriteBytes(tmp_.File("broken.png"), "no picture"));
    CTabPageWnds* tabs = Frame().MapTabs();
    tabs->setCurrentIndex(0);
    const int views = Doc().MapPages().ViewCount();
    EXPECT_TRUE(Frame().QueryCommand(kCmdInsertMap).enabled);

    prompts_.openPaths = {{QString::fromStdString(tmp_.File("north.png")), 0},
                          {QString::fromStdString(tmp_.File("south.png")), 5}};
    Command(kCmdInsertMap);
    Command(kCmdInsertMap);
    EXPECT_EQ(prompts_.shownFilterIndex, 0);
    EXPECT_EQ(Doc().MapPages().ViewCount(), views + 2);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(1), "Track Editor");
    AreaMapWnd_A* shown = Doc().MapPages().GetActiveMapWnd();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(tabs->widget(1), shown->Widget());
    EXPECT_TRUE(shown->Widget()->windowTitle().startsWith("south"));
    EXPECT_TRUE(shown->HasImage());
    EXPECT_TRUE(Frame().QueryCommand(kCmdZoom100).enabled);
    EXPECT_EQ(Title(), "Untitled*");
    EXPECT_TRUE(prompts_.messages.empty());

    // The filter chosen last is the one shown next.
    const std::string broken = tmp_.File("broken.png");
    prompts_.openPaths = {{QString::fromStdString(broken), 0}};
    Command(kCmdInsertMap);
    EXPECT_EQ(prompts_.shownFilterIndex, 5);
    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_EQ(prompts_.messages.back(),
              QString::fromStdString("Failed to create map - " + broken + "!"));
    EXPECT_EQ(Doc().MapPages().ViewCount(), views + 2);
    EXPECT_EQ(Doc().MapPages().GetActiveMapWnd(), shown);

    prompts_.answers = {kXmbIdOk};
    ASSERT_TRUE(Commands().DeleteProject(u"Untitled"));
    EXPECT_FALSE(Frame().QueryCommand(kCmdInsertMap).enabled);
}

// A session of project commands recorded with -log, played with -play by the tracker on a
// fresh workspace, gives the same projects and the same files.
TEST_F(ProjectDocumentTest, ARecordedSessionReplaysToTheSameProjects) {
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    const std::string record = tmp_.File("session.cmd");
    fs::create_directories(tmp_.File("out"));
    Start({"-log:" + record});
    ASSERT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);
    ASSERT_EQ(Commands().SaveProjectAs(u"Copy")->status, kCmdSuccess);
    const std::string ridge = std::to_string(LineId(u"Ridge"));
    const std::string track = tmp_.File("out/ridge.nmea");
    ASSERT_TRUE(cmdRegistry_C::Instance().Execute(
        u"exportTrack", *Json(("{\"ext\": \"nmea\", \"exportFileName\": \"" + track +
                               "\", \"exportTrackIdList\": [" + ridge + "]}")
                                  .c_str())));
    ASSERT_EQ(Commands().ExportProject(u"Copy", FromUtf8(tmp_.File("out/Final.ulvom")))->status,
              kCmdSuccess);
    // A new project of the user's, then work on it: the replay must not do it on Final.
    prompts_.answers = {kXmbIdNo};
    Command(kCmdNewProject);
    ASSERT_EQ(Commands().SaveProjectAs(u"Last")->status, kCmdSuccess);
    Stop();

    const std::string workspace = Workspace();
    const std::vector<std::string> projects = {"Trip", "Copy", "Final", "Untitled", "Last"};
    std::vector<std::string> dumps;
    for (const std::string& name : projects) dumps.push_back(DumpOfProject(workspace, name));
    const std::string nmea = ReadBytes(track);
    EXPECT_FALSE(nmea.empty());
    fs::remove_all(tmp_.File("out"));
    fs::create_directories(tmp_.File("out"));

    const std::string home = tmp_.File("replay-home");
    const FreshHome fresh(home);
    std::string out;
    EXPECT_EQ(RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &out), 0) << out;
    ASSERT_EQ(Workspace(), home + "/Documents/Fyndel_Workspace/db.v2/");
    for (size_t i = 0; i < projects.size(); ++i)
        EXPECT_EQ(DumpOfProject(Workspace(), projects[i]), dumps[i]) << projects[i];
    EXPECT_EQ(ReadBytes(track), nmea);
    EXPECT_TRUE(fs::exists(tmp_.File("out/Final.ulvom")));
}

namespace {

// Once the export dialog is the modal window, saves it as path through the save dialog's
// answer; a dialog that stays open after Save is cancelled so that the command ends.
void SaveExportWhenShown(ScriptedPrompts& prompts, const QString& path, int* shown) {
    testsupport::WhenModal<CExportHtmlDlg>([&prompts, path, shown](CExportHtmlDlg& dlg) {
        ++*shown;
        prompts.savePaths.push_back(path);
        for (QPushButton* button : dlg.findChildren<QPushButton*>()) {
            if (button->isDefault()) button->click();
        }
        if (dlg.isVisible()) dlg.reject();
    });
}

}  // namespace

// "Export as Html..." saves the open project's placemarks and tracks as a page with the
// library's photos reduced in its asset folder; without a project it cannot be chosen.
TEST_F(ProjectDocumentTest, ExportAsHtmlSavesTheOpenProjectWithItsPhotos) {
    SetProgramResourceFolder(BuildResources());
    const std::string trip = MakeProjectFile(tmp_, u"Trip");
    const std::string photo = tmp_.File("shot.jpg");
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(photo), "JPG"));
    Start();
    ASSERT_EQ(Commands().OpenProject(FromUtf8(trip))->status, kCmdSuccess);
    const std::string args = "{\"fileNameList\": [\"" + photo + "\"]}";
    ASSERT_TRUE(cmdRegistry_C::Instance().Execute(u"addPhotoFromFiles", *Json(args.c_str())));
    ASSERT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdSuccess);
    const CPhoto* added = CPhotoManager::Instance().GetFirstPhoto();
    ASSERT_TRUE(added && added->GetFileObject());
    const std::string id = std::to_string(added->GetFileObject()->m_id);

    // The page draws the online tiles from their server with their credit, never the local
    // sets, which only the program's own maps can reach.
    Opt_SetMapTileUrl(u"http://127.0.0.1:9/{z}/{x}/{y}.png");
    Opt_SetMapTileAttribution(u"Tiles of our club");
    Opt_SetMapTileSets({FromUtf8(tmp_.File("Tiles"))});

    EXPECT_TRUE(Frame().QueryCommand(kCmdExportAsHtml).enabled);
    const std::string out = tmp_.File("site");
    fs::create_directories(out);
    int shown = 0;
    SaveExportWhenShown(prompts_, QString::fromStdString(out + "/Trip.htm"), &shown);
    Command(kCmdExportAsHtml);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front().toStdString();
    const std::string page = ReadBytes(out + "/Trip.htm");
    EXPECT_NE(page.find("Bakery"), std::string::npos);
    EXPECT_NE(page.find("Ridge"), std::string::npos);
    EXPECT_NE(page.find("http://127.0.0.1:9/{z}/{x}/{y}.png"), std::string::npos);
    EXPECT_NE(page.find("Tiles of our club"), std::string::npos);
    EXPECT_EQ(page.find("gtstile"), std::string::npos);
    EXPECT_EQ(page.find("tileLayers"), std::string::npos);
    Opt_SetMapTileSets({});
    const struct {
        const char* prefix;
        int side;
    } copies[] = {{"p", 480}, {"t", 160}};
    for (const auto& c : copies) {
        const QImage copy(QString::fromStdString(out + "/Trip.files/" + c.prefix + id + ".jpg"));
        ASSERT_FALSE(copy.isNull()) << c.prefix;
        EXPECT_EQ(std::max(copy.width(), copy.height()), c.side) << c.prefix;
    }

    prompts_.answers = {kXmbIdOk};
    ASSERT_TRUE(Commands().DeleteProject(u"Trip"));
    EXPECT_FALSE(Frame().QueryCommand(kCmdExportAsHtml).enabled);
    SaveExportWhenShown(prompts_, QString::fromStdString(out + "/Other.htm"), &shown);
    Command(kCmdExportAsHtml);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(fs::exists(out + "/Other.htm"));
}

namespace {

// The options that toolOptions stores, as sqlite3 reads them from the settings file of the
// configuration folder.
std::string StoredToolOptions(const std::string& configFolder) {
    std::string out;
    EXPECT_EQ(RunTool({"sqlite3", configFolder + "/gps-trip-suite/settings.db",
                       "SELECT v.name || '=' || v.data FROM settings_value v JOIN settings_key k"
                       " ON k.id = v.key_id WHERE k.folded = 'SOFTWARE\\VANTORO-RUVE"
                       " APPLICATIONS\\GPSSORVEL\\OPTIONSSETTING' AND v.name IN ('DistanceUnit',"
                       " 'LatLongUnit', 'SeparateTrackMinute', 'PresetPhotoTimeZone',"
                       " 'MaxDiffPhotoTime', 'GroupPhotoDistance', 'MaxKMZPhotoSize',"
                       " 'UseChinaGoogleMap', 'DisplayLanguage') ORDER BY v.name;"},
                      &out),
              0);
    return out;
}

}  // namespace

// Tools > Options...: what the dialog hands over on OK is recorded, and a replay of the record
// by the program stores the same options in a settings file of its own.
TEST_F(ProjectDocumentTest, OptionsChosenInTheMenuReplayToTheSameOptions) {
    const std::string record = tmp_.File("options.cmd");
    Start({"-log:" + record});
    EXPECT_TRUE(Frame().QueryCommand(kCmdOptions).enabled);
    bool shown = false;
    testsupport::WhenModal<COptionsDlg>([&shown](COptionsDlg& dlg) {
        shown = true;
        const auto control = [&dlg](int id) {
            return dlg.findChild<QWidget*>(QString::number(id));
        };
        qobject_cast<QComboBox*>(control(COptionsDlg::kUnitComboId))->setCurrentIndex(1);
        qobject_cast<QRadioButton*>(control(COptionsDlg::kDegreesRadioId))->click();
        qobject_cast<QLineEdit*>(control(COptionsDlg::kSeparateTrackEditId))->setText("90");
        qobject_cast<QLineEdit*>(control(COptionsDlg::kKmzPhotoSizeEditId))->setText("800");
        qobject_cast<QPushButton*>(control(COptionsDlg::kOkId))->click();
    });
    Command(kCmdOptions);
    ASSERT_TRUE(shown);
    Stop();
    const std::string stored = StoredToolOptions(Env("XDG_CONFIG_HOME"));
    EXPECT_EQ(stored,
              "DisplayLanguage=1033\nDistanceUnit=1\nGroupPhotoDistance=50\nLatLongUnit=1\n"
              "MaxDiffPhotoTime=120\nMaxKMZPhotoSize=800\nSeparateTrackMinute=90\n"
              "UseChinaGoogleMap=0\n");

    const std::string home = tmp_.File("replay-home");
    const FreshHome fresh(home);
    std::string out;
    EXPECT_EQ(RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &out), 0) << out;
    EXPECT_EQ(StoredToolOptions(home + "/.config"), stored);
}
