// The entries of one project sub-folder (the map image grids), staged against the working copy:
// entries added since the project was opened live in the working copy's folder, removed ones
// are only marked, and both are carried into the project's own folder when it is saved.
#pragma once

#include <list>
#include <string>

#include "store/projects/staged_file_ops.h"

struct ImageGridEntry {
    enum State { kUnchanged = 0, kAdded = 1, kRemoved = 2 };

    std::u16string name;   // the sub-folder or file name, extension included
    std::u16string title;  // the name without its extension
    int state = kUnchanged;
};

// The name part of a path (after its last '/') split as the C library splits it: the
// title, and the extension from the last dot on (with the dot; "" without one).
void SplitFileName(const std::u16string& path, std::u16string* title, std::u16string* ext);

class ImageGridList {
  public:
    ImageGridList();
    ~ImageGridList();
    ImageGridList(const ImageGridList&) = delete;
    ImageGridList& operator=(const ImageGridList&) = delete;

    // The folder in the project's own folder (kept with a trailing '/') and the one in the
    // working copy.
    void SetSavedFolder(const std::u16string& folder);
    void SetWorkingFolder(const std::u16string& folder) { m_workingFolder = folder; }
    // True when the entries are sub-folders, false when they are plain files.
    void SetFolderEntries(bool folders) { m_folderEntries = folders; }
    const std::u16string& GetSavedFolder() const { return m_savedFolder; }
    const std::u16string& GetWorkingFolder() const { return m_workingFolder; }
    bool IsModified() const { return m_modified; }
    // Newest first.
    const std::list<ImageGridEntry>& GetEntries() const { return m_entries; }

    // Rebuilds the entries from the saved folder, all unchanged.
    void Refresh();
    // Stages a new entry for the source file under its title, or its title followed by 1, 2,
    // ... 1000 when that is taken by an entry that is not removed (names compared without
    // case); makes its folder (or copies the file) in the working folder. Returns the title,
    // "" when every candidate is taken.
    std::u16string AddEntry(const std::u16string& source);
    // Marks every entry whose title or name is name (without case) removed.
    void RemoveEntry(const std::u16string& name);
    // The full path of the newest entry that is not removed and whose title or name is name;
    // "" when none.
    std::u16string GetEntryPath(const std::u16string& name) const;
    static std::u16string EntryPath(const std::u16string& folder, const ImageGridEntry& entry);
    // Carries the staged changes into the saved folder: removed entries are deleted there (and
    // dropped), added ones copied (and then unchanged). Removals go first, so that an entry
    // added under the name of a removed one is not deleted right after its copy.
    void Save();
    // What Save would carry out; Saved after they were.
    void ListChanges(StagedChanges& changes) const;
    void Saved();
    // Copies every entry that is not removed into the destination folder. Always true.
    bool CopyTo(const std::u16string& destination) const;

  private:
    std::u16string m_savedFolder;
    std::u16string m_workingFolder;
    bool m_folderEntries = false;
    bool m_modified = false;
    std::list<ImageGridEntry> m_entries;
};
