// The planner started in the test's own process, its prompts scripted: each test gets a
// workspace of its own, the build tree's resources and no map tiles (nothing leaves the
// machine).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "planner/plan_model.h"
#include "planner/planner_events.h"
#include "planner/planner_options.h"
#include "planner/ui/kalvermont_app.h"
#include "planner/ui/planner_main_frame.h"
#include "planner/ui/planner_program.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/store/store_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace plannerprogtest {

using testsupport::N;
using testsupport::U;

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Runs act on the modal dialog of the type once the code under test shows it.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start(10);
}

class PlannerInProcessTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetUpPlannerPlatform();
        SetProgramResourceFolder(Env("GTS_BINARY_DIR") + "/resources/");
        Opt_SetMapTileUrl(u"");
        workspace = tmp.File("PellamoorPlanner_Workspace");
        PlannerOpt_SetWorkspaceLocation(U(workspace));
    }
    void TearDown() override {
        Stop();
        SetProgramResourceFolder("");
    }

    // The planner's start-up; false when it ended at once.
    bool Start() {
        app = std::make_unique<CKalvermontApp>(PlannerProgramParts());
        char arg0[] = "Kalvermont";
        char* argv[] = {arg0, nullptr};
        return app->InitInstance(1, argv);
    }
    void Stop() {
        if (!app) return;
        app->ExitInstance();
        app.reset();
    }
    CPlannerMainFrame& Frame() { return *app->MainFrame(); }
    void Run(int command) {
        QAction* action = Frame().Action(command);
        ASSERT_NE(action, nullptr) << command;
        Frame().UpdateCommands();
        action->trigger();
    }
    // A plan made active as the project tree makes it.
    CPlanProject* ActivePlan(const char* name = "Trip") {
        g_curPlan = PlanList_CreatePlan(g_planList, U(name));
        CEventTrigger::Instance().Fire(-1, EvtActivePlanChange{});
        return g_curPlan;
    }
    std::string ProjectDb() const { return workspace + "/plannerPrj/ulvouser.poi"; }
    // The names of the routes saved in the project folder, one a line.
    std::string SavedLines() const {
        return storetest::Sqlite3Tool(
            ProjectDb(),
            "SELECT l.fName FROM Line l JOIN TypeD t ON t.fID = l.fTypeID "
            "WHERE l.fZero = 0 AND t.fName = 'PlanRouteType' "
            "ORDER BY l.fName;");
    }

    testsupport::TempFolder tmp;
    std::string workspace;
    ScriptedPrompts prompts;
    std::unique_ptr<CKalvermontApp> app;
};

}  // namespace plannerprogtest
