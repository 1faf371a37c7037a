// The project's staged resource folders, plugged into the project manager: the icon pool
// ("icon", with the system pool under the program folder) and the map image grids
// ("imagegrid", which older projects kept as pictures in "image").
#pragma once

#include <string>

#include "store/projects/image_grid_list.h"
#include "store/projects/project_staged_folder.h"

class CProjectMgr;

class ProjectIconFolder : public prjStagedFolder_A {
  public:
    static ProjectIconFolder& Instance();

    void InitWorkspace(const std::u16string& programFolder) override;
    void UpgradeProjectFolder(const std::u16string& projectFolder) override;
    void Bind(const std::u16string& projectFolder, const std::u16string& workingFolder) override;
    void SetProjectFolder(const std::u16string& projectFolder) override;
    void ListSaveChanges(StagedChanges& changes) override;
    void Saved() override;
    void CopyTo(const std::u16string& projectFolder) override;

  private:
    ProjectIconFolder() = default;
};

class ProjectImageGridFolder : public prjStagedFolder_A {
  public:
    static ProjectImageGridFolder& Instance();

    ImageGridList& List() { return m_list; }

    void InitWorkspace(const std::u16string& programFolder) override;
    // A project without "imagegrid" gets its grids made from its old "image" folder, which is
    // then deleted; it is kept when a picture in it could not be read.
    void UpgradeProjectFolder(const std::u16string& projectFolder) override;
    void Bind(const std::u16string& projectFolder, const std::u16string& workingFolder) override;
    void SetProjectFolder(const std::u16string& projectFolder) override;
    void ListSaveChanges(StagedChanges& changes) override;
    void Saved() override;
    void CopyTo(const std::u16string& projectFolder) override;

  private:
    ProjectImageGridFolder();

    ImageGridList m_list;
};

// Registers both folders with the manager (once, however often it is called); the program
// does this before CProjectMgr::InitWorkspace.
void InstallProjectResources(CProjectMgr& manager);
