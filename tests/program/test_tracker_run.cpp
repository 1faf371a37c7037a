// The tracker run as a program: its start-up and exit as the debug trace tells them, the run
// marker across runs, and start-ups with bad input. TRACKER_PROGRAM is the tracker itself;
// TRACKER_HOST runs the same start-up with its prompts printed, for runs that show messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"
#include "store/projects/project_resources.h"
#include "tests/base/text_test_util.h"
#include "tests/logger/logger_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

extern char** environ;

using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;

namespace {

const std::string kProgram = testsupport::BuildFile(TRACKER_PROGRAM);
const std::string kHost = testsupport::BuildFile(TRACKER_HOST);

struct ProgramRun {
    int status;
    std::string out;
};

// An environment variable set for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        m_had = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

ProgramRun Start(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    ProgramRun run;
    run.status = RunTool(args, &run.out);
    return run;
}

std::string Env(const char* name) {
    return std::getenv(name);
}

std::string StateFolder(const std::string& program) {
    return Env("XDG_STATE_HOME") + "/" + program.substr(program.rfind('/') + 1) + "/";
}

std::string TraceOf(const std::string& program) {
    return ReadBytes(StateFolder(program) + "debug.log");
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string MarkerOf(const std::string& program) {
    return StateFolder(program) + "preRunningFile.tmp";
}

std::string ExitScript() {
    return Env("GTS_SOURCE_DIR") + "/exit.cmd";
}

std::string Utf16File(const std::u16string& text) {
    return "\xFF\xFE" + texttest::Utf16LE(text);
}

// The bytes of a UTF-16LE file, one to one in a form that reads well in a failure: ASCII as
// it is, CR as "\r", LF as "\n" and a line end, a backslash doubled, other units as \uXXXX,
// and an odd last byte as \xXX.
std::string Readable(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned unit =
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit == '\\') {
            out += "\\\\";
        } else if (unit == '\r') {
            out += "\\r";
        } else if (unit == '\n') {
            out += "\\n\n";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 15];
        }
    }
    if (i < bytes.size())
        out += std::string("\\x") + digits[(bytes[i] >> 4) & 15] + digits[bytes[i] & 15];
    return out;
}

// The trace file of the lines, each ended by CR LF.
std::string Trace(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines) text += line + u"\r\n";
    return Readable(Utf16File(text));
}

std::vector<std::u16string> operator+(std::vector<std::u16string> a,
                                      const std::vector<std::u16string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::u16string> kStartUp = {
    u">> Start debug dumping",
    u">>After ProcessRegressCmdArgs",
    u">>Initialize GDI+.",
    u">>InitCommonControls",
    u">>Initialize OLE libraries",
    u">>CWinApp::InitInstance",
    u">>InitPrjMgr",
    u">>SetupUiAdvancedOptions",
    u">>LoadViewOptionFromReg",
    u">>LoadUnitOptionFromReg",
    u">>LoadViewOptionFromReg",
    u">>Register the application's document templates",
    u">>EnableShellOpen",
    u">>RegisterShellFileTypes",
    u">>ParseCommandLine",
    u">>RegisterCmdTable",
    u">>ProcessShellCommand",
    u">>Get preset language setting from registry",
    u">>g_CmdManager->ProfileWndAdd",
    u">>CMainFrame::_UpdateCommandManager",
    u">>Register command manager",
    u">>CMainFrame::i_CreateMenuAndToolBar",
    u">>CMainFrame::i_CreateDispTimeZoneCtrl",
    u">>m_wndGoogleMapView.Create",
    u">>m_wndTrackObjListView.Create",
    u">>m_wndSpeedAltitudeView.Create",
    u">>m_wndPhotoMgrDlg.Create",
    u">>m_wndPhotoListDlg.Create",
    u">>CMainFrame::i_DockToolbar",
    u">>CMainFrame::_ConfigureCustomizeSite",
    u">>CExtControlBar::ProfileBarStateLoad",
    u">>CMainFrame::ActivateFrame",
    u">>CMainFrame::Reset",
    u">>m_iconPoolListHdl.UpdateListFromIconMgr",
    u">>CMainFrame::DragAcceptFiles",
};

// The media pane, told of a project change on the program bus.
// The area map hears it first.
const char16_t* const kAreaMapNotified =
    u">>CEventTrigger::ProjectChange/LogChange/UnitChange/DestinationFileImport => "
    u"CMainAreaMapWnd";
// Then the route and POI list pages (the route list names itself as the track list does).
const char16_t* const kRouteListNotified =
    u">>CEventTrigger::ProjectChange/LogChange => CTrackListDlg";
const char16_t* const kPOIListNotified = u">>CEventTrigger::ProjectChange/LogChange => CPOIListDlg";
// Then the finder and destination pages.
const char16_t* const kFinderPageNotified = u">>CEventTrigger::ProjectChange => CFinderListDlg";
const char16_t* const kDestPageNotified = u">>CEventTrigger::ProjectChange => CDestListDlg";
const char16_t* const kMediaPaneNotified =
    u">>CEventTrigger::ProjectChange/MediaChange/UnitChange/DisplayTimeChange => CMediaListDlg";
// The photo list pane, told of it next.
const char16_t* const kPhotoListNotified =
    u">>CEventTrigger::ProjectChange/PhotoChange/DBModified/UnitChange/DisplayTimeChange => "
    u"CPhotoListDlg";
// Then the photo view pane.
const char16_t* const kPhotoViewNotified = u">>CEventTrigger::ProjectChange => CPhotoMgrDlg";
// Then the track list pane.
const char16_t* const kTrackListNotified =
    u">>CEventTrigger::ProjectChange/LogChange => CTrackListDlg";

// The project manager's labels go to the trace as they are, without line ends.
const std::vector<std::u16string> kNewProject = {
    u">>create a new project",
    u">>start pDoc->NewProject",
    u">>CmyPOIDoc::NewProject",
    u">>CProjectMgr::g_PrjMgr()->CreateNewProject()",
    u"IsProjectExistCloseActiveProjectNewProjSaveProjCloseProjOpenProjectwivType_C::Create POI "
    u"TypewivType_C::Create Line Typereturn>>CmyPOIDoc::OnNewDocument",
    u">>CmyPOIDoc::UpdateContents",
    u">>m_prjIconListHdl.UpdateListFromIconMgr()",
    u">>CmyPOIDoc::UpdateAllViews()",
    u">>Start CEventTrigger::ProjectChange",
    kAreaMapNotified,
    kRouteListNotified,
    kPOIListNotified,
    kFinderPageNotified,
    kDestPageNotified,
    kMediaPaneNotified,
    kPhotoListNotified,
    kPhotoViewNotified,
    kTrackListNotified,
    u">>CEventTrigger::ProjectChange/LogChange/DestinationFileImport => CGoogleMapView",
    u">>End CEventTrigger::ProjectChange",
    u">>end pDoc->NewProject",
    u">>end create a new project",
};

// The window closed by the user, then the exit.
const std::vector<std::u16string> kClosedByUser = {
    u">>return CMorrowvaneApp::InitInstance",
    u">>CExtControlBar::ProfileBarStateSave",
    u">>SaveViewOptionToReg",
    u">>SaveUnitOptionToReg",
    u">> End of debug dumping",
};

class TrackerRunTest : public testing::Test {
  protected:
    void SetUp() override { testsupport::QtApp(); }

    TempFolder tmp_;
    ScopedEnv resources_{"GTS_HOST_RESOURCES", Env("GTS_SOURCE_DIR") + "/resources"};
    // The programs show the web map; what its engine keeps until exit is no leak of ours.
    ScopedEnv leaks_{"LSAN_OPTIONS",
                     "suppressions=" + Env("GTS_SOURCE_DIR") + "/tests/webmap_ui/web_engine.lsan"};
};

// Makes the workspace project "Trip" with one track and packs it as a project file.
std::string MakeProjectFile(const TempFolder& tmp) {
    CProjectMgr manager;
    InstallProjectResources(manager);
    manager.InitWorkspace(platform::FromUtf8(tmp.File("program")));
    EXPECT_EQ(manager.SetWorkspacePath(platform::FromUtf8(tmp.File("workspace"))), 0);
    std::u16string name = u"Trip";
    int32_t code = 0;
    EXPECT_NE(manager.CreateNewProject(name, code, false), nullptr);
    manager.CloseActiveProject();
    const std::string file = tmp.File("Trip.ulvom");
    EXPECT_EQ(ExportProjectPackage(manager, u"Trip", platform::FromUtf8(file)), 0);
    return file;
}

}  // namespace

// A plain start creates the project "Untitled"; closing the window runs the exit steps.
TEST_F(TrackerRunTest, PlainStartThenCloseTracesEveryStep) {
    ScopedEnv close("GTS_HOST_CLOSE", "1");
    const ProgramRun run = Start(kHost, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "title: Untitled - Pellamoor Dravensor daze\n");
    EXPECT_EQ(Readable(TraceOf(kHost)), Trace(kStartUp + kNewProject + kClosedByUser));
    EXPECT_FALSE(Exists(MarkerOf(kHost)));
    EXPECT_TRUE(Exists(Env("HOME") + "/Documents/Fyndel_Workspace/db.v2/Untitled/ulvouser.poi"));
}

// A project file given, even by a path that starts with '/', is imported and opened instead of
// a new project.
TEST_F(TrackerRunTest, StartWithAProjectFileOpensIt) {
    const std::string file = MakeProjectFile(tmp_);
    ASSERT_EQ(file[0], '/');
    ScopedEnv close("GTS_HOST_CLOSE", "1");
    const ProgramRun run = Start(kHost, {file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "title: Trip - Pellamoor Dravensor daze\n");
    EXPECT_EQ(
        Readable(TraceOf(kHost)),
        Trace(kStartUp +
              std::vector<std::u16string>{u">>import ulvom file", kAreaMapNotified,
                                          kRouteListNotified, kPOIListNotified, kFinderPageNotified,
                                          kDestPageNotified, kMediaPaneNotified, kPhotoListNotified,
                                          kPhotoViewNotified, kTrackListNotified,
                                          u">>CEventTrigger::ProjectChange/LogChange/"
                                          u"DestinationFileImport => CGoogleMapView"} +
              kClosedByUser));
    EXPECT_FALSE(Exists(Env("HOME") + "/Documents/Fyndel_Workspace/db.v2/Untitled"));
}

// -play runs after the project exists; its exitProg records itself, runs the exit steps once
// and ends the program: the script's later lines do not run.
TEST_F(TrackerRunTest, PlayedExitProgEndsTheProgram) {
    const std::string script = tmp_.File("script.cmd");
    ASSERT_TRUE(WriteBytes(
        script,
        Utf16File(u"exitProg();\r\r\nnewProject( { \"projectName\" : \"After\" } );\r\r\n")));
    const ProgramRun run = Start(kProgram, {"-play:" + script, "-log:" + tmp_.File("record.cmd")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Readable(TraceOf(kProgram)),
              Trace(kStartUp + kNewProject +
                    std::vector<std::u16string>{u">>SaveViewOptionToReg", u">>SaveUnitOptionToReg",
                                                u">>CExtControlBar::ProfileBarStateSave",
                                                u">>return CMorrowvaneApp::InitInstance",
                                                u">> End of debug dumping"}));
    EXPECT_EQ(Hex(ReadBytes(tmp_.File("record.cmd"))), Hex(Utf16File(u"exitProg();\r\r\n")));
    EXPECT_FALSE(Exists(MarkerOf(kProgram)));
    EXPECT_TRUE(Exists(Env("HOME") + "/Documents/Fyndel_Workspace/db.v2/Untitled"));
    EXPECT_FALSE(Exists(Env("HOME") + "/Documents/Fyndel_Workspace/db.v2/After"));

    // A path relative to the start folder still names the script after the start-up has
    // replaced the workspace's "Untitled" project (deleting a folder moves the current one).
    const std::string relative =
        std::filesystem::relative(ExitScript(), std::filesystem::current_path()).string();
    ASSERT_NE(relative[0], '/');
    EXPECT_EQ(Start(kProgram, {"-play:" + relative}).status, 0);
    EXPECT_FALSE(Exists(MarkerOf(kProgram)));
}

// A run killed without its exit steps leaves the marker; the next start finds it (and drops
// the window profile once more), then ends cleanly and leaves none.
TEST_F(TrackerRunTest, TheNextStartFindsTheMarkerOfAKilledRun) {
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kProgram.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    const std::string ready = texttest::Utf16LE(u">>return CMorrowvaneApp::InitInstance");
    const bool started = testsupport::WaitFor(
        [&] { return TraceOf(kProgram).find(ready) != std::string::npos; }, 60000);
    EXPECT_TRUE(started);
    EXPECT_TRUE(Exists(MarkerOf(kProgram)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(Exists(MarkerOf(kProgram)));

    const std::string found = texttest::Utf16LE(
        u">>After ProcessRegressCmdArgs\r\n>>PrepareRunMarker: the last run did not end "
        u"cleanly\r\n>>Initialize GDI+.\r\n");
    EXPECT_EQ(Start(kProgram, {"-play:" + ExitScript()}).status, 0);
    EXPECT_NE(TraceOf(kProgram).find(found), std::string::npos);
    EXPECT_FALSE(Exists(MarkerOf(kProgram)));
    EXPECT_EQ(Start(kProgram, {"-play:" + ExitScript()}).status, 0);
    EXPECT_EQ(TraceOf(kProgram).find(texttest::Utf16LE(u"PrepareRunMarker")), std::string::npos);
}

namespace {

// The processes below pid, found by their parents.
std::vector<pid_t> Descendants(pid_t pid) {
    std::vector<std::pair<pid_t, pid_t>> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadBytes("/proc/" + name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 > stat.size()) continue;
        parents.emplace_back(std::atoi(name.c_str()), std::atoi(stat.c_str() + close + 4));
    }
    std::vector<pid_t> found{pid};
    for (size_t i = 0; i < found.size(); ++i) {
        for (const auto& [child, parent] : parents) {
            if (parent == found[i]) found.push_back(child);
        }
    }
    found.erase(found.begin());
    return found;
}

bool RunsWebEngine(pid_t pid) {
    std::error_code ec;
    const std::string exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
    return exe.find("QtWebEngineProcess") != std::string::npos;
}

// There, and no zombie waiting to be collected.
bool Runs(pid_t pid) {
    const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

}  // namespace

// A killed run's web engine helpers end with it, and the photo work folder a killed run left
// goes at the next start, while one in use stays.
TEST_F(TrackerRunTest, AKilledRunLeavesNoHelpersAndItsPhotoFolderGoesAtTheNextStart) {
    const ScopedEnv tmpDir("TMPDIR", tmp_.path());
    const std::string left = tmp_.File("gts-photo-Left12");
    std::filesystem::create_directory(left);
    ASSERT_TRUE(WriteBytes(left + "/.owner", ""));
    ASSERT_TRUE(WriteBytes(left + "/JPEabcdef.jpg", "photo"));

    std::vector<char*> argv{const_cast<char*>(kProgram.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kProgram.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    const std::string ready = texttest::Utf16LE(u">>return CMorrowvaneApp::InitInstance");
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return TraceOf(kProgram).find(ready) != std::string::npos; }, 60000));
    std::vector<pid_t> helpers;
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
            helpers.clear();
            for (pid_t child : Descendants(pid)) {
                if (RunsWebEngine(child)) helpers.push_back(child);
            }
            return !helpers.empty();
        },
        60000));
    EXPECT_FALSE(Exists(left));

    // A helper that runs notices in time, on its own, that its channel to the program closed;
    // held still, it cannot, and only the program's own arrangements end it.
    for (pid_t helper : helpers) kill(helper, SIGSTOP);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    for (pid_t helper : helpers) {
        EXPECT_TRUE(testsupport::WaitFor([&] { return !Runs(helper); }, 20000)) << helper;
    }
    // Those left are ended here, so that a failure leaves nothing behind.
    for (pid_t helper : helpers) {
        if (Runs(helper)) kill(helper, SIGKILL);
    }
}

// A file that is no project: the error, then the program ends with the exit steps.
TEST_F(TrackerRunTest, AFileThatIsNoProjectEndsTheProgram) {
    ASSERT_TRUE(WriteBytes(tmp_.File("notes.ulvom"), "no project at all"));
    const ProgramRun run = Start(kHost, {tmp_.File("notes.ulvom")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("message: Failed to open project - " + tmp_.File("notes.ulvom") + ".\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Readable(TraceOf(kHost)),
              Trace(kStartUp + std::vector<std::u16string>{
                                   u">>import ulvom file", u">>CExtControlBar::ProfileBarStateSave",
                                   u">>SaveViewOptionToReg", u">>SaveUnitOptionToReg",
                                   u">> End of debug dumping"}));
    EXPECT_FALSE(Exists(MarkerOf(kHost)));
}

// Unknown switches, a damaged settings file, missing resources and a state folder that cannot
// be written: the program runs and ends normally. A case a process start, each a test of its
// own.
struct BadInputCase {
    const char* name;
    void (*run)(const TempFolder& tmp);
};

const BadInputCase kBadInputs[] = {
    {"UnknownSwitches",
     [](const TempFolder&) {
         EXPECT_EQ(Start(kProgram, {"-foo", "-bar:baz", "-play:" + ExitScript()}).status, 0);
     }},
    {"ADamagedSettingsFile",
     [](const TempFolder&) {
         const std::string settings = Env("XDG_CONFIG_HOME") + "/gps-trip-suite/settings.db";
         std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
         ASSERT_TRUE(WriteBytes(settings, std::string(4096, '\x5A')));
         EXPECT_EQ(Start(kProgram, {"-play:" + ExitScript()}).status, 0);
         ASSERT_EQ(unlink(settings.c_str()), 0);
     }},
    {"MissingResources",
     [](const TempFolder& tmp) {
         ScopedEnv noResources("GTS_HOST_RESOURCES", tmp.path());
         EXPECT_EQ(Start(kHost, {"-play:" + ExitScript()}).status, 0);
     }},
    // No project can be opened without a state folder: the retries of its creation pause
    // briefly.
    {"AStateFolderThatCannotBeWritten",
     [](const TempFolder& tmp) {
         ASSERT_TRUE(WriteBytes(tmp.File("file"), "x"));
         ScopedEnv state("XDG_STATE_HOME", tmp.File("file"));
         ScopedEnv shortWaits("GTS_HOST_SHORT_WAITS", std::to_string(loggertest::kSpanDivisor));
         EXPECT_EQ(Start(kHost, {"-play:" + ExitScript()}).status, 0);
     }},
};

void PrintTo(const BadInputCase& c, std::ostream* out) {
    *out << c.name;
}

class TrackerBadInput : public TrackerRunTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(TrackerBadInput, StillRunsAndEnds) {
    GetParam().run(tmp_);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackerBadInput, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                             return std::string(info.param.name);
                         });
