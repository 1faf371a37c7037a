// Icon pools: the folders of image files that placemarks, routes, types and map markers name
// their icons from. The system pool is the "icon" folder of the program's data; the project
// pool is the "icon" folder of the open project, staged against its working copy like the
// image grids: icons imported after opening live in the working copy's "icon" folder, deletions
// are only marked, and both reach the project folder when it is saved.
#pragma once

#include <string>

#include "store/projects/project_list.h"
#include "store/projects/staged_file_ops.h"

// Results of the pool operations (codes of the project manager's table).
constexpr int kIconResultOk = 0;
constexpr int kIconResultMoveFailed = 3;    // "Failed to create file - %s!"
constexpr int kIconResultDeleteFailed = 5;  // "Failed to delete file - %s!"
constexpr int kIconResultNameTaken = 9;     // "Name exists or is invalid. ..."

class IconMgr {
  public:
    IconMgr(const IconMgr&) = delete;
    IconMgr& operator=(const IconMgr&) = delete;

    virtual int DeleteIcon(const std::u16string& name) = 0;
    // Fills the list with the pool's icons (name, extension); returns their number.
    virtual int ListIcons(ProjectList& list) = 0;
    // The icon file's full path, "" when the pool has no such icon.
    virtual std::u16string GetIconPath(const std::u16string& name) = 0;

    // Where the pool's files are, with a trailing '/'.
    const std::u16string& GetPoolFolder() const { return m_poolFolder; }
    // Whether the pool holds a file of that name.
    virtual bool HasFile(const std::u16string& fileName) const;

  protected:
    IconMgr() = default;
    // Pools live as long as the process and are never deleted through this interface.
    ~IconMgr() = default;

    std::u16string m_poolFolder;
};

class SystemPoolIconMgr : public IconMgr {
  public:
    static SystemPoolIconMgr& Instance();

    // The pool folder becomes root + "icon" (with a trailing '/').
    void SetRootFolder(const std::u16string& root);
    // The icons that come with the program, read-only, lie under the pool's own: listed and
    // found where the pool has no file of the same name. Imports, renames and deletes work in
    // the pool folder only.
    void SetShippedFolder(const std::u16string& folder);

    // 0 when the icon's file was deleted, 5 otherwise.
    int DeleteIcon(const std::u16string& name) override;
    int ListIcons(ProjectList& list) override;
    std::u16string GetIconPath(const std::u16string& name) override;
    bool HasFile(const std::u16string& fileName) const override;

  private:
    SystemPoolIconMgr() = default;
    ~SystemPoolIconMgr() = default;

    std::u16string m_shippedFolder;
};

class ProjectIconMgr : public IconMgr {
  public:
    enum State { kUnchanged = 0, kImported = 1, kDeleted = 2 };

    static ProjectIconMgr& Instance();

    // Binds the pool to a newly opened project: the working copy's "icon" folder holds new
    // icons, the project folder's "icon" folder the saved ones, all listed unchanged.
    void Open(const std::u16string& projectFolder, const std::u16string& workingFolder);
    // After the open project's folder got a new name; entries stay as they are.
    void SetProjectFolder(const std::u16string& projectFolder);
    // Copies the imported icons into the project's icon folder and deletes the deleted ones
    // there. Touches nothing when nothing changed.
    void Save();
    // What Save would carry out; Saved after they were.
    void ListChanges(StagedChanges& changes) const;
    void Saved() { m_modified = false; }
    // Copies every icon that is not deleted into the destination folder.
    void CopyTo(const std::u16string& destination);
    // Copies the system pool's icon of that name into the working copy and returns the name it
    // lives under in this pool: the name itself, or the name followed by 1, 2, ... when a live
    // icon has that name or its file. "" (and no change) when the system pool has no such icon.
    std::u16string ImportSystemIcon(const std::u16string& name);

    // Only marks the icons of that name deleted; always 0.
    int DeleteIcon(const std::u16string& name) override;
    int ListIcons(ProjectList& list) override;
    std::u16string GetIconPath(const std::u16string& name) override;

    const std::u16string& GetProjectFolder() const { return m_projectFolder; }
    const std::u16string& GetSavedFolder() const { return m_savedFolder; }
    bool IsModified() const { return m_modified; }
    const ProjectList& GetEntries() const { return m_entries; }

  private:
    ProjectIconMgr() = default;
    ~ProjectIconMgr() = default;

    bool NameTaken(const std::u16string& name, const std::u16string& ext) const;

    std::u16string m_projectFolder;
    std::u16string m_savedFolder;
    bool m_modified = false;
    ProjectList m_entries;
};

// Whether the pool holds a file of the source's file name.
bool IconMgr_HasIconFile(const IconMgr& pool, const std::u16string& source);
// Copies the image file into the pool (replacing a file of the same name) and returns the new
// icon's name: the source's file name without extension.
std::u16string IconMgr_ImportIconFile(const IconMgr& pool, const std::u16string& source);
// Renames the icon's file, keeping its folder and extension: 0, 9 when the pool holds a file of
// the new name or it is no plain file name, 3 when the file could not be moved.
int IconMgr_RenameIcon(const IconMgr& pool, const std::u16string& oldName,
                       const std::u16string& newName);
