/*
 * Brings the planner to an open project in steps that build on each other: the workspace folder is
 * looked up or chosen and remembered, the manager's workspace is locked, and only then is the
 * project opened or created. The caller owns the lock object and passes it in.
 */
#include "planner/planner_start.h"

#include <filesystem>

#include "base/registry.h"
#include "planner/planner_options.h"
#include "planner/planner_project.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_result.h"

const char16_t* const kPlannerProfileKey = u"Software\\Vantoro Ruve - Kalvermont: 6.3";
const char16_t* const kPlannerWorkspaceName = u"PellamoorPlanner_Workspace";

void DeletePlannerProfile() {
    CRegistry profile;
    if (profile.Open(kPlannerProfileKey, HKEY_CURRENT_USER, KEY_ALL_ACCESS)) profile.DeleteKey();
}

std::u16string GetPlannerWorkspaceFolder() {
    std::u16string folder = PlannerOpt_GetWorkspaceLocation();
    // A stored folder is returned without a look at the disk; PlannerWorkspaceExists does that.
    if (!folder.empty()) return folder;
    // Without a documents folder the workspace goes into the home folder.
    std::string documents = platform::DocumentsFolder();
    std::error_code error;
    if (documents.empty() || !std::filesystem::is_directory(documents, error))
        documents = platform::HomeFolder() + "/";
    // The name is joined without a separator, which is why the home folder gets its slash above.
    folder = platform::FromUtf8(documents) + kPlannerWorkspaceName;
    PlannerOpt_SetWorkspaceLocation(folder);
    return folder;
}

bool PlannerWorkspaceExists() {
    std::error_code error;
    // Asking can also store the default location, because GetPlannerWorkspaceFolder does so when
    // none is stored.
    return std::filesystem::is_directory(platform::ToUtf8(GetPlannerWorkspaceFolder()), error);
}

bool LockPlannerWorkspace(CProjectMgr& manager, platform::FolderLock& lock) {
    const std::u16string workspace = manager.GetWorkspacePath();
    return !workspace.empty() && lock.TryLock(workspace);
}

int32_t OpenPlannerProject(CProjectMgr& manager, platform::FolderLock& lock) {
    if (!lock.IsLocked() && !LockPlannerWorkspace(manager, lock)) return kPrjErrOpen;
    std::u16string name = kPlannerProjectName;
    int32_t result = kPrjOK;
    if (manager.OpenProject(name, result)) return kPrjOK;
    // Only kPrjErrOpen can mean a missing project; any other code goes back without creating one.
    if (result != kPrjErrOpen) return result;
    // Only a project that is not there yet is made; one that did not open stays as it is.
    if (manager.IsProjectExist(name)) return kPrjErrOpen;
    if (manager.CreateNewProject(name, result, false)) return kPrjOK;
    return result != kPrjOK ? result : kPrjErrDBCreate;
}
