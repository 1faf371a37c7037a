#include "planner/ui/kalvermont_app.h"

#include <QApplication>

#include "app/cmd_registry.h"
#include "app/localized_strings.h"
#include "app/terrain_options.h"
#include "app/ui/localized_text.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "planner/plan_model.h"
#include "planner/planner_prj_cmd.h"
#include "planner/planner_project.h"
#include "planner/planner_start.h"
#include "planner/ui/planner_ids.h"
#include "planner/ui/planner_main_frame.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_result.h"

namespace {

// The planner's string ids of the project manager's codes 1 to 24.
constexpr PrjMgrErrorStrings kPrjErrorStrings = {
    plannerid::kStrFailedCopyFile,        plannerid::kStrFailedCreateDirectory,
    plannerid::kStrFailedCreateFile,      plannerid::kStrFailedCreateMap,
    plannerid::kStrFailedDeleteFile,      plannerid::kStrFailedDeleteMap,
    plannerid::kStrFailedDeleteProject,   plannerid::kStrFailedDeleteTemplate,
    plannerid::kStrNameExistsOrInvalid,   plannerid::kStrIconExists,
    plannerid::kStrNotADirectory,         plannerid::kStrFailedLoadRapi,
    plannerid::kStrFailedMoveFile,        plannerid::kStrNoActiveProject,
    plannerid::kStrFailedOpenProject,     plannerid::kStrProjectExists,
    plannerid::kStrProjectNotExist,       plannerid::kStrFailedRenameProject,
    plannerid::kStrFailedRenameDirectory, plannerid::kStrFailedSaveProject,
    plannerid::kStrTemplateNotExist,      plannerid::kStrTemplateExists,
    plannerid::kStrFailedConnectMobile,   plannerid::kStrNoDataInDevice,
};

std::u16string WithSlash(std::u16string folder) {
    if (folder.empty() || folder.back() != u'/') folder += u'/';
    return folder;
}

}  // namespace

CKalvermontApp::CKalvermontApp(PlannerParts parts) : m_parts(std::move(parts)) {}

CKalvermontApp::~CKalvermontApp() {
    delete m_frame;
}

bool CKalvermontApp::InitInstance(int, char**) {
    // The caption of the planner's message boxes.
    std::u16string name;
    LoadLocalizedString(plannerid::kStrAppName, name);
    QGuiApplication::setApplicationDisplayName(QString::fromStdU16String(name));
    // Whatever the windows kept of the last run is thrown away: every start has the default
    // layout.
    DeletePlannerProfile();
    // A workspace that this start makes has no record of its own yet: the record begins with
    // the next start, as it always has.
    const bool workspaceThere = PlannerWorkspaceExists();
    // The program's own record before the files: the project manager keeps its working copies
    // in the program's state folder, which it names.
    cmdRegistry_C::Instance().OpenLogFiles(nullptr, nullptr);
    InitProjectManager();
    // Another planner may be working in the workspace: its record and dump are emptied only by
    // the planner that holds the workspace.
    const bool held = LockPlannerWorkspace(CProjectMgr::g_PrjMgr(), m_workspaceLock);
    if (!held && m_workspaceLock.IsHeldElsewhere()) {
        // The running planner has the user's window already: this one opens none.
        Prompts().Message(nullptr,
                          LocalizedFormat(plannerid::kStrWorkspaceInUse,
                                          QString::fromStdU16String(GetPlannerWorkspaceFolder())),
                          kXmbOk | kXmbIconExclamation);
        m_startFailed = true;
        return false;
    }
    if (held && workspaceThere) InitCommandLog();

    m_frame = new CPlannerMainFrame(*this);
    m_frame->show();
    m_frame->UpdateTitle();
    for (const auto& setup : m_parts.frameSetups) setup(*this);

    const int32_t opened =
        held ? OpenPlannerProject(CProjectMgr::g_PrjMgr(), m_workspaceLock) : kPrjErrOpen;
    if (opened != kPrjOK) {
        ShowPlannerPrjError(opened, m_frame);
        m_startFailed = true;
        return false;
    }
    PlanModel_LoadAll(g_planList);
    const bool hadPlans = !g_planList.empty();
    CEventTrigger::Instance().Fire(-1, EvtProjectChange{});
    // A workspace without plans gets its first plan from the project tree. It is kept at once,
    // so that the next start finds this very plan with what the user adds to it; one that
    // cannot be kept is a change the exit asks about, as any other.
    if (!hadPlans && !g_planList.empty() && CProjectMgr::g_PrjMgr().SaveActiveProject() != kPrjOK)
        SetModified(true);
    m_frame->UpdateCommands();
    return true;
}

int CKalvermontApp::ExitInstance() {
    delete m_frame;
    m_frame = nullptr;
    g_curPlan = nullptr;
    g_planList.clear();
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    m_workspaceLock.Unlock();
    // A start that ended at once is a failure to whoever started the program.
    return m_startFailed ? 1 : 0;
}

void CKalvermontApp::InitCommandLog() {
    // Emptied at every start: the record holds the project commands of this run.
    const std::u16string workspace = WithSlash(GetPlannerWorkspaceFolder());
    cmdRegistry_C::Instance().OpenLogFiles((workspace + u"cmdLog.cmd").c_str(),
                                           (workspace + u"dump.log").c_str());
}

void CKalvermontApp::InitProjectManager() {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(cmdRegistry_C::Instance().GetStateFolder());
    // A workspace that cannot be made shows when the project does not open.
    manager.SetWorkspacePath(GetPlannerWorkspaceFolder());
    // The terrain under the plans' routes comes from where the tracker's options say.
    ApplyTerrainOptions(GetPlannerWorkspaceFolder());
}

bool CKalvermontApp::SaveAllModified() {
    std::u16string question;
    LoadLocalizedString(plannerid::kStrSaveChanges, question);
    if (!m_modified) return true;
    const int answer = Prompts().Message(m_frame, QString::fromStdU16String(question),
                                         kXmbYesNoCancel | kXmbIconQuestion);
    if (answer == kXmbIdCancel) return false;
    if (answer == kXmbIdNo) return true;
    if (PlannerPrjCmdObj_C::Instance()->DoSaveProject()->status == kCmdSuccess) return true;
    ShowPlannerPrjError(kPrjErrCommit, m_frame);
    return false;
}

void CKalvermontApp::SetModified(bool modified) {
    m_modified = modified;
    if (m_frame) {
        m_frame->UpdateTitle();
        m_frame->UpdateCommands();
    }
}

void ShowPlannerPrjError(int code, QWidget* owner) {
    ShowPrjMgrError(code, kPlannerProjectName, owner, kPrjErrorStrings);
}
