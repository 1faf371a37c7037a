/*
 * Passes the project manager's staged-folder calls on to the stores that hold the entries. The
 * icon folder keeps no state and forwards to the two icon manager singletons, while the image grid
 * folder owns a list with a saved folder in the project and a working folder in the working copy.
 * Bind gives the stores both places, ListSaveChanges then reports what a save has to carry, and
 * Saved follows once that is done.
 */
#include "store/projects/project_resources.h"

#include "store/projects/icon_pool.h"
#include "store/projects/image_grid.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_paths.h"
#include "store/projects/staged_file_ops.h"

// --- Icons ------------------------------------------------------------------------------------

ProjectIconFolder& ProjectIconFolder::Instance() {
    // Made on the first call and kept until the program ends, so the pointer
    // InstallProjectResources gives the manager stays valid.
    static ProjectIconFolder folder;
    return folder;
}

void ProjectIconFolder::InitWorkspace(const std::u16string& programFolder) {
    SystemPoolIconMgr::Instance().SetRootFolder(programFolder);
}

void ProjectIconFolder::UpgradeProjectFolder(const std::u16string&) {}

void ProjectIconFolder::Bind(const std::u16string& projectFolder,
                             const std::u16string& workingFolder) {
    ProjectIconMgr::Instance().Open(projectFolder, workingFolder);
}

void ProjectIconFolder::SetProjectFolder(const std::u16string& projectFolder) {
    ProjectIconMgr::Instance().SetProjectFolder(projectFolder);
}

void ProjectIconFolder::ListSaveChanges(StagedChanges& changes) {
    ProjectIconMgr::Instance().ListChanges(changes);
}

void ProjectIconFolder::Saved() {
    ProjectIconMgr::Instance().Saved();
}

void ProjectIconFolder::CopyTo(const std::u16string& projectFolder) {
    ProjectIconMgr::Instance().CopyTo(JoinPath(projectFolder, u"icon", true));
}

// --- Image grids ------------------------------------------------------------------------------

ProjectImageGridFolder& ProjectImageGridFolder::Instance() {
    static ProjectImageGridFolder folder;
    return folder;
}

ProjectImageGridFolder::ProjectImageGridFolder() {
    m_list.SetFolderEntries(true);
}

void ProjectImageGridFolder::InitWorkspace(const std::u16string&) {}

void ProjectImageGridFolder::UpgradeProjectFolder(const std::u16string& projectFolder) {
    // Conversion needs an existing project folder and no "imagegrid" in it; once that folder is
    // there, later opens leave "image" alone.
    if (!wivPath_IsFolder(MakeFolderPath(projectFolder, false).c_str())) return;
    if (wivPath_IsFolder(JoinPath(projectFolder, u"imagegrid", false).c_str())) return;
    if (ImageGrid_ConvertOldImageFolder(projectFolder))
        StagedDelete(JoinPath(projectFolder, u"image", false));
}

void ProjectImageGridFolder::Bind(const std::u16string& projectFolder,
                                  const std::u16string& workingFolder) {
    // Must come first, since the next line reads the saved folder back from the list. Refresh
    // comes last, when both folders are set and have been created if missing.
    SetProjectFolder(projectFolder);
    CreateFolderIfMissing(m_list.GetSavedFolder());
    m_list.SetWorkingFolder(JoinPath(workingFolder, u"imagegrid", false));
    CreateFolderIfMissing(m_list.GetWorkingFolder());
    m_list.Refresh();
}

void ProjectImageGridFolder::SetProjectFolder(const std::u16string& projectFolder) {
    // Changes the saved side only: unlike Bind, a rename leaves the working folder as it is and
    // does not refresh the list.
    m_list.SetSavedFolder(JoinPath(projectFolder, u"imagegrid", true));
}

void ProjectImageGridFolder::ListSaveChanges(StagedChanges& changes) {
    m_list.ListChanges(changes);
}

void ProjectImageGridFolder::Saved() {
    m_list.Saved();
}

void ProjectImageGridFolder::CopyTo(const std::u16string& projectFolder) {
    m_list.CopyTo(JoinPath(projectFolder, u"imagegrid", false));
}

void InstallProjectResources(CProjectMgr& manager) {
    // The casts give both elements one pointer type, without which the braced list would not
    // compile.
    for (prjStagedFolder_A* folder :
         {static_cast<prjStagedFolder_A*>(&ProjectIconFolder::Instance()),
          static_cast<prjStagedFolder_A*>(&ProjectImageGridFolder::Instance())}) {
        // Removing before adding is what keeps a repeated call from registering a folder twice.
        manager.RemoveStagedFolder(folder);
        manager.AddStagedFolder(folder);
    }
}
