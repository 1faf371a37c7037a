/*
 * Assembles the planner from its parts and runs it. PlannerProgramParts fills a table of factories
 * that are called later with a parent or the main frame, and RunPlanner moves that table into the
 * application object. The window system's application is made first, then the platform set-up,
 * then the planner's own object, whose InitInstance decides whether the event loop runs at all.
 */
#include "planner/ui/planner_program.h"

#include "app/program_resources.h"
#include "app/ui/desktop_program.h"
#include "planner/ui/about_dlg.h"
#include "planner/ui/graph_dlg.h"
#include "planner/ui/itinerary_dlg.h"
#include "planner/ui/options_dlg.h"
#include "planner/ui/planner_main_frame.h"
#include "planner/ui/project_tree_ctrl.h"
#include "planner/ui/project_tree_dlg.h"
#include "platform/folders.h"
#include "platform/image/qt_image_kit.h"
#include "webmap/heat_library.h"
#include "webmap/ui/heat_refresh.h"

namespace {

// The heatmap of the planner's maps: the tracks of the tracker's workspace, which keeps its
// projects in "db.v2" of "Fyndel_Workspace" in the documents folder.
void InstallPlannerHeatmap() {
    // The lambda looks the documents folder up when it is called, not here. The path is joined
    // without a separator, so DocumentsFolder() has to end with one.
    HeatRefresh::Install([] {
        HeatLibrary::Instance().SetProjects(platform::DocumentsFolder() + "Fyndel_Workspace/db.v2",
                                            u"", "");
    });
}

}  // namespace

PlannerParts PlannerProgramParts() {
    PlannerParts parts;
    parts.projectTree = [](QWidget* parent) -> QWidget* { return new CPrjTreeDlg(parent); };
    parts.graph = [](QWidget* parent) -> QWidget* { return new CGraphDlg(parent); };
    parts.itinerary = [](QWidget* parent) -> QWidget* { return new CItineraryDlg(parent); };
    parts.options = [](CPlannerMainFrame& frame) {
        planner::RunOptionsDialog(&frame, [&frame] { frame.ResetLocalizedResources(); });
    };
    parts.about = [](CPlannerMainFrame& frame) { planner::RunAboutDialog(&frame); };
    // The tree's edits mark the planner modified; its menus work on the map.
    parts.frameSetups.push_back([](CKalvermontApp& app) {
        // The cast holds only because parts.projectTree above makes a CPrjTreeDlg; another pane
        // there needs another cast here.
        auto* tree = static_cast<CPrjTreeDlg*>(app.MainFrame()->ProjectTreePane());
        ConnectPrjTreeToMapView(*tree, app.MainFrame()->MapView());
        QObject::connect(tree->GetTree(), &CPrjTreeCtrl::planModified, app.MainFrame(),
                         [&app] { app.SetModified(true); });
    });
    return parts;
}

void SetUpPlannerPlatform() {
    SetProgramTableFolder("planner/");
    platform::InstallQtImageKit();
    InstallPlannerHeatmap();
}

int RunPlanner(int argc, char** argv, PlannerParts parts) {
    CDesktopProgram qt(argc, argv);
    SetUpPlannerPlatform();
    int code = 0;
    {
        CKalvermontApp app(std::move(parts));
        if (app.InitInstance(argc, argv)) qt.Exec();
        // ExitInstance runs even when InitInstance fails, and its result is the exit code in both
        // cases.
        code = app.ExitInstance();
    }
    return code;
}
