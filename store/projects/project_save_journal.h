// ProjectSaveJournal: saves a working copy into its project folder as one change, so that after
// a power cut or a kill the project is either as it was saved before or as it is saved now,
// never a mix of the two.
//
// Everything the save writes is first copied into the folder ".saving" inside the project folder
// and synced to the disk. Then the list of changes is written there and synced: from that moment
// the save counts as done. Then the changes are moved into place (renames within the project's
// file system), synced, and the folder is removed. A save stopped before its list exists is
// thrown away by the next open or save of the project (Recover), one stopped after it is
// finished by them; the project folder keeps its layout. The project folder is locked while a
// save or a recovery runs, so that a second program opening the project waits for it.
//
// Every step is announced through PrjTrace ("SaveStage", "SaveSync", "SaveCommit", "SaveApply",
// "SaveClean") before it is taken, so that a test can stop a save at any of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/projects/staged_file_ops.h"

class ProjectSaveJournal {
  public:
    explicit ProjectSaveJournal(const std::u16string& projectFolder);

    // Finishes a save of the project that was stopped after its list was written, or throws away
    // one stopped before. False when a save that counts as done could not be finished (the next
    // recovery tries again).
    bool Recover();
    // Carries the changes into the project folder: removals first, then the writes (files or
    // whole folders; a source that does not exist is left out). True once all of them are in
    // place and synced. False when the project folder keeps its last saved state, or when the
    // changes counted as done but could not all be moved into place (the next recovery finishes
    // them).
    bool Carry(const StagedChanges& changes);

  private:
    struct Change {
        bool remove;
        std::filesystem::path relative;  // to the project folder
    };

    bool RecoverLocked();
    bool Relative(const std::u16string& path, std::filesystem::path* relative) const;
    bool Stage(const StagedChanges& changes, std::vector<Change>& list);
    bool Commit(const std::vector<Change>& list);
    bool ReadList(std::vector<Change>& list) const;
    bool Apply(const std::vector<Change>& list);
    void Drop();

    std::filesystem::path m_project;
    std::filesystem::path m_journal;
};
