// CProjectMgr: the process-wide manager of the projects of a workspace. Every project is a
// folder of the workspace; the open project is edited as a working copy in the program
// folder's "ActiveProject" folder, copied back into the project folder only when saved and
// deleted when closed, so a project that was not saved is unchanged whatever happens. Templates
// are folders of "Template". Operations report failures by the codes of PrjResult.
//
// Two running programs share the ActiveProject folder: each keeps a lock on its working copy
// while the project is open, and start-up deletes only the working copies that no one holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/projects/project_list.h"

namespace platform {
class FolderLock;
}

class prjDocListener_A;
class prjStagedFolder_A;
struct StagedChanges;
class wivProjectDB;
class wivProjectDoc_C;

class CProjectMgr {
  public:
    // The three project files, carried between a project folder and its working copy.
    static constexpr const char16_t* kProjectFiles[] = {u"ulvouser.ulvox", u"ulvouser.poi",
                                                        u"summary.txt"};
    // The one of them without which a folder is no project.
    static constexpr const char16_t* kDatabaseFile = u"ulvouser.poi";
    // How many numbered working-copy names ("name2" ... "name1001") are tried.
    static constexpr int kLastWorkingNumber = 1001;

    // One user-defined datum: semi-major axis and shifts in metres, inverse flattening. The
    // options keep three of them.
    struct CoorDatumData {
        double A = 0.0;
        double F = 0.0;
        double Dx = 0.0;
        double Dy = 0.0;
        double Dz = 0.0;
    };

    static CProjectMgr& g_PrjMgr();

    // The program has one manager (g_PrjMgr); more are made only to stand for other programs
    // sharing the same folders.
    CProjectMgr();
    ~CProjectMgr();
    CProjectMgr(const CProjectMgr&) = delete;
    CProjectMgr& operator=(const CProjectMgr&) = delete;

    // Takes the program folder (which holds "Template" and "ActiveProject"), creates
    // "ActiveProject" when missing and deletes the working copies that no running program
    // holds: those an unclean exit left behind.
    void InitWorkspace(const std::u16string& programFolder);
    // 0, kPrjErrNotAFolder or kPrjErrFolderCreate.
    int32_t SetWorkspacePath(const std::u16string& path);
    std::u16string GetWorkspacePath() const { return m_workspaceFolder; }
    void SetDocument(prjDocListener_A* document) { m_document = document; }
    // Registered folders are told of every open, save, copy and rename, in the order added.
    void AddStagedFolder(prjStagedFolder_A* folder);
    void RemoveStagedFolder(prjStagedFolder_A* folder);

    // Whether the name can be that of a project folder of the workspace (there must be one).
    bool IsProjectName(const std::u16string& name) const;
    // Whether the workspace has a project folder of the name, letters compared without case.
    bool IsProjectExist(const std::u16string& name);
    // The project folders of the workspace; their number.
    int32_t ListProjects(ProjectList& list);
    // Deletes the projects of the name (and of "name_1", "name_2" ... while one cannot be
    // deleted) and creates a fresh project folder under the name it ends with.
    bool MakeUniqueProjectName(std::u16string& name);

    // For tests that start a project which cannot be opened: from now on the pause before a
    // created project is opened once more lasts 1/divisor of its length (1: its own length, the
    // only one the program ever uses). Safe from any thread.
    static void ShortenReopenDelay(int divisor);

    // Each of these closes the active project and returns the document of the new one, or
    // null with the code in result.
    // Creates and opens a project with the types "Place Mark" and "Route"; with replace an
    // existing project of the name is deleted (and the name given a number while it cannot
    // be). name holds the name used.
    wivProjectDoc_C* CreateNewProject(std::u16string& name, int32_t& result, bool replace);
    // The same, always replacing, and reporting through the document when it fails.
    wivProjectDoc_C* CreateNewProject(std::u16string& name, int32_t& result) {
        return CreateNewProject(name, result, true);
    }
    wivProjectDoc_C* CreateNewProjectFromTemplate(const std::u16string& name,
                                                  const std::u16string& templateName,
                                                  int32_t& result);
    // A project folder without its database is not opened (kPrjErrOpen).
    wivProjectDoc_C* OpenProject(const std::u16string& name, int32_t& result);
    // Copies the working copy into a new project of the name and opens that; the old project
    // keeps its last saved state. When the database cannot be committed nothing is copied
    // (kPrjErrCommit) and the project stays open.
    wivProjectDoc_C* SaveProjectAs(const std::u16string& newName, int32_t& result);

    // Commits and carries the working copy into the project folder as one change (the project
    // files, the staged folders' entries and the attachments added and removed), synced to the
    // disk; nothing while the document says it is unmodified. 0, kPrjErrCommit, or
    // kPrjErrFolderCreate when something could not be carried (the project folder keeps its
    // last saved state, and the document stays modified). A save stopped by a kill or a power
    // cut is finished or thrown away when the project is next opened.
    int32_t SaveActiveProject();
    // Deletes the working copy, unsaved edits with it; fires ProjectClose. 0 or
    // kPrjErrFolderDelete.
    int32_t CloseActiveProject();
    // 0, kPrjErrProjectDelete or kPrjErrNoSuchProject.
    int32_t DeleteProject(const std::u16string& name);
    // 0, kPrjErrExists or kPrjErrRename.
    int32_t RenameProject(const std::u16string& oldName, const std::u16string& newName);

    bool IsTemplateExist(const std::u16string& templateName);
    // 0, kPrjErrTemplateReplace, kPrjErrNoActiveProject, kPrjErrFolderCreate or kPrjErrCommit.
    int32_t SaveActiveProjectAsTemplate(const std::u16string& templateName);
    // 0 or kPrjErrProjectDelete.
    int32_t DeleteTemplate(const std::u16string& templateName);

    std::u16string GetActiveProjectName() const { return m_activeName; }
    // The working copy, with a trailing '/'; "" when no project is open.
    std::u16string GetActiveProjectPath() const { return m_workingFolder; }
    wivProjectDoc_C* GetProjectDoc() const { return m_doc.get(); }
    // Null whenever no project is open.
    wivProjectDB* GetActiveDB() const { return m_activeDB; }
    std::u16string GetProjectFolder() const { return m_projectFolder; }
    std::u16string GetTemplateFolder() const { return m_templateFolder; }
    std::u16string GetActiveProjectFolder() const { return m_activeProjectFolder; }
    // The files of the project's "attachfile" folder, each with its state (0 saved, 1 added
    // since opening, 2 removed since opening).
    ProjectList& GetAttachmentList() { return m_attachments; }
    // The path of the open project's attached file of that name, letters compared without case
    // (the exact name first): in the working copy when it was attached since opening, else in
    // the project folder. "" when the project has no such attached file (or it was removed
    // since opening); the path always names a file of the list, whatever the name holds.
    std::u16string GetAttachFilePath(const std::u16string& name) const;

    // Brings the map pictures of the workspace's project of the name into image grids, as
    // opening a project does when the map resources are installed (the old "image" folder is
    // kept when a picture in it cannot be read).
    void EnsureImageGrid(const std::u16string& name);

    // Passes the flag to the document's SetModifiedFlag.
    void NotifyView(bool modified);

    // Copies the live attachments into the folder (with a trailing '/').
    void CopyAttachmentsTo(const std::u16string& folder);
    // Creates the folder with its subfolders and copies the working copy into it; false, with
    // the folder gone again, when it could not be created or the project files not copied.
    bool CopyWorkingCopyTo(const std::u16string& folder);

  private:
    // Whether the name can be that of a template folder.
    bool IsTemplateName(const std::u16string& name) const;
    // One run of the steps of CreateNewProject.
    wivProjectDoc_C* TryCreateProject(std::u16string& name, int32_t& result, bool replace);
    // Deletes the projects of the name, numbering it while one stays.
    void DeriveFreeName(std::u16string& name);
    void DeleteLeftoverWorkingCopies();
    // A subfolder name of ActiveProject that is free, or "".
    std::u16string ChooseWorkingName(const std::u16string& name) const;
    void BindWorkingPaths(const std::u16string& workingFolder);
    // The attachments added and removed since opening, for the save to carry.
    void ListAttachmentChanges(StagedChanges& changes) const;
    void AddDefaultTypes();

    std::unique_ptr<wivProjectDoc_C> m_doc;
    wivProjectDB* m_activeDB = nullptr;
    std::u16string m_activeName;
    std::u16string m_workingFolder;
    prjDocListener_A* m_document = nullptr;
    std::u16string m_workspaceFolder;
    std::u16string m_programFolder;
    std::u16string m_templateFolder;
    std::vector<prjStagedFolder_A*> m_stagedFolders;
    std::u16string m_workingAttachFolder;
    ProjectList m_attachments;
    std::u16string m_activeProjectFolder;
    std::u16string m_projectAttachFolder;
    std::u16string m_projectFolder;
    // Held while the working copy is open, so that no other program's start-up deletes it.
    std::unique_ptr<platform::FolderLock> m_workingLock;
};
