// The planner as a program of its own: the start-up printed by the host (which runs the same
// start-up), the settings it leaves judged by sqlite3, and the built program started as the
// tracker starts it. Each run gets a home and XDG folders of its own.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_lock.h"
#include "tests/planner_program/planner_in_process.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

extern char** environ;

namespace plannerprogtest {
namespace {

using testsupport::RunTool;

class PlannerRunTest : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(tmp.File("home/Documents")); }

    std::vector<std::string> Environment() const {
        return {"HOME=" + tmp.File("home"),
                "XDG_CONFIG_HOME=" + tmp.File("home/.config"),
                "XDG_STATE_HOME=" + tmp.File("home/.local/state"),
                "XDG_DATA_HOME=" + tmp.File("home/.local/share"),
                "XDG_CACHE_HOME=" + tmp.File("home/.cache"),
                "GTS_HOST_RESOURCES=" + Env("GTS_BINARY_DIR") + "/resources/",
                "GTS_HOST_CLOSE=1"};
    }
    // The host's printed lines.
    std::string RunHost(const std::vector<std::string>& arguments = {}) const {
        std::vector<std::string> args = {"env"};
        for (const std::string& e : Environment()) args.push_back(e);
        args.push_back(testsupport::BuildFile(PLANNER_HOST));
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::string out;
        EXPECT_EQ(RunTool(args, &out), 0) << out;
        return out;
    }
    // The host's exit status, its printed lines in out.
    int RunHostStatus(std::string& out) const {
        std::vector<std::string> args = {"env"};
        for (const std::string& e : Environment()) args.push_back(e);
        args.push_back(testsupport::BuildFile(PLANNER_HOST));
        return RunTool(args, &out);
    }
    std::string Settings(const std::string& sql) const {
        return storetest::Sqlite3Tool(tmp.File("home/.config/gps-trip-suite/settings.db"), sql);
    }
    std::string Workspace() const { return tmp.File("home/Documents/PellamoorPlanner_Workspace"); }

    testsupport::TempFolder tmp;
};

TEST_F(PlannerRunTest, TheFirstStartMakesItsWorkspaceQuietlyAndEveryStartWipesOnlyItsProfile) {
    // No map tiles are fetched from anywhere.
    EXPECT_EQ(RunHost(), "title: Pellamoor Planner\nplans: New Project\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(Workspace() + "/plannerPrj/ulvouser.poi"));
    EXPECT_EQ(Settings("SELECT v.name || '=' || v.data FROM settings_value v JOIN settings_key k "
                       "ON v.key_id = k.id ORDER BY v.name;"),
              "DisplayLanguage=1033\nWorkspace_Location_Planner=" + Workspace() + "\n");

    // What the windows kept last time, and the tracker's own options.
    Settings(
        "INSERT INTO settings_key(path, folded) VALUES('Software\\Vantoro Ruve - Kalvermont: "
        "6.3', 'SOFTWARE\\VANTORO RUVE - KALVERMONT: 6.3');"
        "INSERT INTO settings_value SELECT id, 'Layout', 'LAYOUT', 1, 'x' FROM settings_key "
        "WHERE folded = 'SOFTWARE\\VANTORO RUVE - KALVERMONT: 6.3';"
        "INSERT INTO settings_value SELECT id, 'DistanceUnit', 'DISTANCEUNIT', 1, '1' FROM "
        "settings_key WHERE folded LIKE '%GPSSORVEL\\OPTIONSSETTING';");
    EXPECT_EQ(RunHost(), "title: Pellamoor Planner\nplans: New Project\n");
    EXPECT_EQ(Settings("SELECT count(*) FROM settings_key WHERE folded LIKE '%KALVERMONT: 6.3%';"),
              "0\n");
    EXPECT_EQ(
        Settings("SELECT v.name || '=' || v.data FROM settings_value v JOIN settings_key k "
                 "ON v.key_id = k.id ORDER BY v.name;"),
        "DisplayLanguage=1033\nDistanceUnit=1\nWorkspace_Location_Planner=" + Workspace() + "\n");
}

// A settings file that is no database and arguments of any kind change nothing of the start.
TEST_F(PlannerRunTest, DamagedSettingsAndArgumentsStartAsUsual) {
    std::filesystem::create_directories(tmp.File("home/.config/gps-trip-suite"));
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
    testsupport::WriteBytes(tmp.File("home/.config/gps-trip-suite/settings.db"), garbage);
    EXPECT_EQ(RunHost({tmp.File("some.gpx"), "-play:" + tmp.File("x.cmd"), "/etc/passwd"}),
              "title: Pellamoor Planner\nplans: New Project\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(Workspace() + "/plannerPrj/ulvouser.poi"));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("some.gpx")));
}

// A second planner says which workspace another one holds and ends with a failure status, so
// that whoever started it can tell; a start that opens its project ends with 0.
TEST_F(PlannerRunTest, ASecondPlannerSaysWhoHoldsTheWorkspaceAndFails) {
    std::string out;
    ASSERT_EQ(RunHostStatus(out), 0) << out;
    platform::FolderLock running;
    ASSERT_TRUE(running.TryLock(U(Workspace())));
    EXPECT_EQ(RunHostStatus(out), 1);
    EXPECT_EQ(out, "message: Another planner is already working in the workspace " + Workspace() +
                       ".\nSwitch to that window, or close it before you start the planner "
                       "again.\n");
    // A project that does not open fails the start too.
    running.Unlock();
    testsupport::WriteBytes(Workspace() + "/plannerPrj/ulvouser.poi", std::string(4096, 'x'));
    EXPECT_EQ(RunHostStatus(out), 1);
    EXPECT_EQ(out, "message: Failed to open project - plannerPrj.\n");
}

TEST_F(PlannerRunTest, TheBuiltProgramComesUpInItsWorkspace) {
    std::vector<std::string> args = {testsupport::BuildFile(PLANNER_PROGRAM)};
    std::vector<std::string> env = Environment();
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    const std::string record = Workspace() + "/plannerPrj/ulvouser.poi";
    const bool up = testsupport::WaitFor([&] { return std::filesystem::exists(record); }, 60000);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(up);
}

}  // namespace
}  // namespace plannerprogtest
