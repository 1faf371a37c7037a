// What the planner's start-up does before its window opens: the window profile it throws away,
// the workspace folder it works in, and the project "plannerPrj" it opens there.
#pragma once

#include <cstdint>
#include <string>

class CProjectMgr;
namespace platform {
class FolderLock;
}

// "Software\Vantoro Ruve - Kalvermont: 6.3": what the planner's windows keep about themselves.
extern const char16_t* const kPlannerProfileKey;
// Deletes the profile with everything under it; nothing when there is none.
void DeletePlannerProfile();

// "PellamoorPlanner_Workspace"
extern const char16_t* const kPlannerWorkspaceName;
// The stored "Workspace_Location_Planner", as stored; when it is empty, the workspace folder
// in the user's documents folder (the home folder when there is none), which is then stored.
std::u16string GetPlannerWorkspaceFolder();

// Whether the workspace folder of GetPlannerWorkspaceFolder is there.
bool PlannerWorkspaceExists();

// Takes the lock of the manager's workspace, so that a second planner never works on the same
// project or its files; false when another planner holds it or there is no workspace.
bool LockPlannerWorkspace(CProjectMgr& manager, platform::FolderLock& lock);

// Opens "plannerPrj" of the manager's workspace, taking the workspace's lock first when the lock
// is not held yet. The project is created only when the workspace has no project of that name:
// a damaged or unreadable one is never replaced. 0, or the project manager's code of what failed
// (kPrjErrOpen also when another planner holds the workspace).
int32_t OpenPlannerProject(CProjectMgr& manager, platform::FolderLock& lock);
