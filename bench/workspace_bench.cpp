/*
 * Moves the user's home and settings folders into the benchmark's folder and opens a workspace
 * there; Open must run before NewProject.
 */
#include "bench/workspace_bench.h"

#include <cstdio>
#include <cstdlib>

#include "platform/utf16.h"
#include "store/projects/project_manager.h"

namespace benchworkspace {

bool Open(const std::string& folder) {
    // Set before the manager is first used here, so its lookups see them; the 1 replaces values
    // already set.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        setenv(name, folder.c_str(), 1);
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(folder + "/program"));
    if (manager.SetWorkspacePath(platform::FromUtf8(folder + "/ws")) == 0) return true;
    std::fprintf(stderr, "no workspace\n");
    return false;
}

bool NewProject(const std::u16string& name) {
    std::u16string used = name;
    int32_t code = 0;
    if (CProjectMgr::g_PrjMgr().CreateNewProject(used, code, true)) return true;
    std::fprintf(stderr, "no project\n");
    return false;
}

}  // namespace benchworkspace
