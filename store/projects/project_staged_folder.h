// A folder of a project whose entries are staged in the working copy and carried into the
// project folder only when the project is saved (the project's icon pool and map image grids).
// Each registers with the project manager, which tells it where the project and its working
// copy live and when to save or copy.
#pragma once

#include <string>

#include "store/projects/staged_file_ops.h"

class prjStagedFolder_A {
  public:
    virtual ~prjStagedFolder_A() = default;

    // At start-up: the program folder, which holds the shared resources.
    virtual void InitWorkspace(const std::u16string& programFolder) = 0;
    // Before a project is opened: its folder, to bring an older layout up to date.
    virtual void UpgradeProjectFolder(const std::u16string& projectFolder) = 0;
    // A project was opened: its folder and its working copy (each with a trailing '/').
    virtual void Bind(const std::u16string& projectFolder, const std::u16string& workingFolder) = 0;
    // The open project's folder got a new name.
    virtual void SetProjectFolder(const std::u16string& projectFolder) = 0;
    // What was added and removed since opening, for the save to carry into the project folder.
    virtual void ListSaveChanges(StagedChanges& changes) = 0;
    // The changes listed reached the project folder.
    virtual void Saved() = 0;
    // Copies the live entries into another project folder (save as, save as template).
    virtual void CopyTo(const std::u16string& projectFolder) = 0;
};
