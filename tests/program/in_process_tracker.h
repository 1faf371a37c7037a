// The tracker started in the test's own process with its prompts scripted, and the projects
// and tracks its tests work on.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/prj_cmd_object.h"
#include "app/program_resources.h"
#include "app/sport_log_link.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/my_poi_doc.h"
#include "platform/utf16.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"
#include "store/projects/project_resources.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/program/tracker_in_process.h"
#include "tests/store/export_fixture.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace apptest {

using platform::FromUtf8;
using platform::ToUtf8;
using testsupport::TempFolder;

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The build tree's resources, which hold the page scripts and the map library besides the
// string tables (the test program lies in <build>/tests/program).
inline std::string BuildResources() {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path().parent_path() / "resources").string() + "/";
}

inline wivType_C* TypeOfKind(wivProjectDB* db, uint8_t kind) {
    wivObjList types;
    wivProjectDB_ListTypes(db, types, nullptr);
    for (auto* pos = types.GetHeadPosition(); pos;) {
        auto* type = static_cast<wivType_C*>(types.GetNext(pos));
        if (wivType_GetObjKind(type) == kind) return type;
    }
    return nullptr;
}

using exporttest::NoMapPos;
using exporttest::Pos;

// A track of three points logged ten seconds apart, from noon of 4 March 2009 unless given, each
// the degrees given east of the one before and half as many north.
inline wivLine_C* AddTrack(wivProjectDB* db, const char16_t* name, double lon,
                           const wivTime& start = writertest::FileTimeUtc(2009, 3, 4, 12, 0, 0),
                           double degrees = 0.001) {
    wivLine_C* line = wivLine_Create(db, name, TypeOfKind(db, kKindLine), nullptr, nullptr);
    wivWayPoint_C* after = nullptr;
    for (int i = 0; i < 3; ++i) {
        wivTime at;
        at.Set(start.Get() + static_cast<uint64_t>(i) * 100000000u);
        wivLogValues log;
        log.timeHigh = at.high;
        log.timeLow = at.low;
        log.speed = 4.5;
        wivNewWayPoint wp{line, NoMapPos(),
                          Pos(lon + i * degrees, 47.0 + i * degrees / 2, 400 + i)};
        wp.order = i;
        after = wivWayPoint_CreateWithLog(db, wp, after, log);
        EXPECT_NE(after, nullptr);
    }
    wivLine_SetStartTime(line, start.high, start.low);
    wivLine_ComputeLevels(line);
    return line;
}

constexpr uint8_t kOneLineText = 0;

// The project "name" with the tracks (by default "Ridge", each a tenth of a degree east of the
// one before) and a placemark whose type keeps its text in a one-line field "Description",
// packed as <folder>/<name>.ulvom.
inline std::string MakeProjectFile(const TempFolder& folder, const std::u16string& name,
                                   const std::vector<std::u16string>& tracks = {u"Ridge"}) {
    CProjectMgr manager;
    InstallProjectResources(manager);
    manager.InitWorkspace(FromUtf8(folder.File("maker")));
    EXPECT_EQ(manager.SetWorkspacePath(FromUtf8(folder.File("maker-workspace"))), 0);
    std::u16string used = name;
    int32_t code = 0;
    EXPECT_NE(manager.CreateNewProject(used, code, false), nullptr);
    wivProjectDB* db = manager.GetActiveDB();
    for (size_t i = 0; i < tracks.size(); ++i)
        AddTrack(db, tracks[i].c_str(), 8.5 + 0.1 * static_cast<double>(i));
    wivStore* store = db->GetStore();
    wivType_C* shop =
        wivStore_CreateType(store, u"Shop", u"shop.png", nullptr, nullptr, kKindPOI, false);
    wivFieldDef_C* description =
        wivValD_Create(store, u"Description", shop, kOneLineText, nullptr, false);
    wivPOI_C* bakery =
        wivPOI_Create(db, u"Bakery", shop, NoMapPos(), Pos(8.51, 47.01, 410), nullptr, 0);
    wivVal_CreateIn(store, u"Fresh bread", bakery, description);
    EXPECT_EQ(manager.SaveActiveProject(), 0);
    manager.CloseActiveProject();
    const std::string file = folder.File(ToUtf8(name) + ".ulvom");
    EXPECT_EQ(ExportProjectPackage(manager, name, FromUtf8(file)), 0);
    return file;
}

inline std::string Workspace() {
    return Env("HOME") + "/Documents/Fyndel_Workspace/db.v2/";
}

// An environment variable set for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name), m_old(Env(name)) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { setenv(m_name, m_old.c_str(), 1); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* m_name;
    std::string m_old;
};

// A home folder of its own, made when missing, for the programs the test runs while the
// object lives, with the program's resources.
struct FreshHome {
    explicit FreshHome(const std::string& folder)
        : made(std::filesystem::create_directories(folder)),
          home("HOME", folder),
          config("XDG_CONFIG_HOME", folder + "/.config"),
          state("XDG_STATE_HOME", folder + "/.local/state"),
          data("XDG_DATA_HOME", folder + "/.local/share"),
          resources("GTS_HOST_RESOURCES", Env("GTS_SOURCE_DIR") + "/resources"),
          // The program shows the web map; what its engine keeps until exit is no leak of ours.
          leaks("LSAN_OPTIONS",
                "suppressions=" + Env("GTS_SOURCE_DIR") + "/tests/webmap_ui/web_engine.lsan") {}
    bool made;
    ScopedEnv home, config, state, data, resources, leaks;
};

inline std::string Dump(const std::string& database) {
    std::string out;
    EXPECT_EQ(testsupport::RunTool({"sqlite3", database, ".dump"}, &out), 0) << database;
    return out;
}

inline std::string DumpOfProject(const std::string& workspace, const std::string& name) {
    return Dump(workspace + name + "/ulvouser.poi");
}

// The working copy of the active project as sqlite3 dumps it, committed first.
inline std::string DumpOfActiveProject() {
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    EXPECT_TRUE(wivProjectDB_Commit(projects.GetActiveDB()));
    return Dump(ToUtf8(projects.GetActiveProjectPath()) + "ulvouser.poi");
}

// The sport log's database as sqlite3 dumps it, saved first.
inline std::string DumpOfSportLog() {
    SportLogLink_A* sportLog = GetSportLogLink();
    EXPECT_TRUE(sportLog && sportLog->Save() && sportLog->GetStore());
    return sportLog && sportLog->GetStore() ? Dump(ToUtf8(sportLog->GetStore()->GetPath())) : "";
}

// After a tracker of the test's process ended: the process runs more trackers (the tests of one
// program, each starting its own), whose dialogs must still wait for their answers.
inline void ExpectDialogsWaitAfterExit() {
    EXPECT_TRUE(testsupport::DialogsWait())
        << "the tracker's exit left the application quitting: every later dialog closes at once";
}

class InProcessTrackerTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        // The resources the tracker finds beside it in the build tree, whether or not the test
        // runs under ctest.
        SetProgramResourceFolder(BuildResources());
    }
    void TearDown() override {
        Stop();
        SetProgramResourceFolder("");
        ExpectDialogsWaitAfterExit();
    }

    // Runs the start-up with the command-line words given after the program name.
    void Start(std::vector<std::string> args = {}, bool withWebMap = false) {
        ASSERT_TRUE(tracker_.Start(std::move(args), withWebMap));
    }
    void Stop() { tracker_.Stop(); }

    CMainFrame& Frame() { return *tracker_.App().MainFrame(); }
    CmyPOIDoc& Doc() { return *tracker_.App().Document(); }
    static std::u16string ActiveName() { return CProjectMgr::g_PrjMgr().GetActiveProjectName(); }
    QString Title() { return Doc().GetTitle(); }
    void Command(int id) { Frame().RunCommand(id); }
    // A change of the active project, as the panes announce it.
    static void Edit() {
        CEventTrigger::Instance().Fire(kUndoSender, EvtDBModified{kDBModEdited, nullptr});
    }
    prjCmdObj_C& Commands() { return *prjCmdObj_C::Instance(); }
    bool ProjectExists(const std::string& name) {
        return std::filesystem::exists(Workspace() + name + "/ulvouser.poi");
    }

    TempFolder tmp_;
    ScriptedPrompts prompts_;

  private:
    TrackerInProcess tracker_;
};

}  // namespace apptest
