/*
 * Manages two pools of icon files behind one interface: one keeps no list and looks into its
 * folders at each call, the other keeps a list of entries with states. For the second, Open reads
 * the saved icons, an import puts a file into the working copy and an entry into the list, a
 * deletion changes a state, and Save turns the states into file changes for the project folder.
 * Imports take their source from the first pool, so its folders must be set before. The free
 * functions at the end work on files alone and leave the project pool's entries as they are.
 */
#include "store/projects/icon_pool.h"

#include "store/projects/image_grid_list.h"
#include "store/projects/project_folders.h"
#include "store/projects/project_paths.h"
#include "store/projects/staged_file_ops.h"

namespace {

// The last argument asks for the trailing '/', which later code counts on when it puts a file name
// straight after m_poolFolder or m_savedFolder.
std::u16string IconFolder(const std::u16string& folder) {
    return JoinPath(folder, u"icon", true);
}

std::u16string FileNameOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string Numbered(const std::u16string& text, int n) {
    const std::string digits = std::to_string(n);
    return text + std::u16string(digits.begin(), digits.end());
}

bool IsLive(const ProjectListEntry& e) {
    return e.state != ProjectIconMgr::kDeleted;
}

}  // namespace

// --- System pool ------------------------------------------------------------------------------

SystemPoolIconMgr& SystemPoolIconMgr::Instance() {
    static SystemPoolIconMgr pool;
    return pool;
}

void SystemPoolIconMgr::SetRootFolder(const std::u16string& root) {
    m_poolFolder = IconFolder(root);
}

// Looks in the pool folder alone, so an icon that exists only in the shipped folder gives
// kIconResultDeleteFailed. Deleting an own icon that hid a shipped one brings the shipped one back
// into view.
int SystemPoolIconMgr::DeleteIcon(const std::u16string& name) {
    const std::u16string path = ProjectList_FindPathByName(m_poolFolder, name);
    return !path.empty() && StagedDelete(path) ? kIconResultOk : kIconResultDeleteFailed;
}

void SystemPoolIconMgr::SetShippedFolder(const std::u16string& folder) {
    // An empty folder must stay empty: it means that there are no shipped icons, while a lone '/'
    // would make the other methods search the root folder.
    m_shippedFolder = folder.empty() || folder.back() == u'/' ? folder : folder + u'/';
}

int SystemPoolIconMgr::ListIcons(ProjectList& list) {
    ProjectList_FillFromFolder(list, m_poolFolder);
    if (m_shippedFolder.empty()) return list.count;
    ProjectList shipped;
    ProjectList_FillFromFolder(shipped, m_shippedFolder);
    for (int32_t i = 0; i < shipped.count; ++i) {
        const ProjectListEntry& e = shipped.entries[i];
        // A shipped icon is left out when the pool folder has a file of the same name, which
        // matches GetIconPath, where the pool's own file wins.
        if (!FileExistsInFolder(m_poolFolder, e.name)) ProjectList_Add(list, e.name, e.ext);
    }
    return list.count;
}

std::u16string SystemPoolIconMgr::GetIconPath(const std::u16string& name) {
    const std::u16string own = ProjectList_FindPathByName(m_poolFolder, name);
    if (!own.empty() || m_shippedFolder.empty()) return own;
    return ProjectList_FindPathByName(m_shippedFolder, name);
}

bool SystemPoolIconMgr::HasFile(const std::u16string& fileName) const {
    return IconMgr::HasFile(fileName) ||
           (!m_shippedFolder.empty() && FileExistsInFolder(m_shippedFolder, fileName));
}

// --- Project pool -----------------------------------------------------------------------------

ProjectIconMgr& ProjectIconMgr::Instance() {
    static ProjectIconMgr pool;
    return pool;
}

void ProjectIconMgr::Open(const std::u16string& projectFolder,
                          const std::u16string& workingFolder) {
    m_poolFolder = IconFolder(workingFolder);
    // Must come before the list is filled, because it sets m_savedFolder.
    SetProjectFolder(projectFolder);
    ProjectList_FillFromFolder(m_entries, m_savedFolder);
    for (int32_t i = 0; i < m_entries.count; ++i) m_entries.entries[i].state = kUnchanged;
    m_modified = false;
}

void ProjectIconMgr::SetProjectFolder(const std::u16string& projectFolder) {
    m_projectFolder = projectFolder;
    m_savedFolder = IconFolder(projectFolder);
}

// The file stays where it is until the changes are applied, and the entry stays in the list so
// that ListChanges can still find what to remove. The pool counts as modified even when no entry
// has the name.
int ProjectIconMgr::DeleteIcon(const std::u16string& name) {
    for (int32_t i = 0; i < m_entries.count; ++i) {
        if (m_entries.entries[i].name == name) m_entries.entries[i].state = kDeleted;
    }
    m_modified = true;
    return kIconResultOk;
}

int ProjectIconMgr::ListIcons(ProjectList& list) {
    // Two passes: the first counts the live entries, since ProjectList_Reset wants the number
    // before any is added.
    int32_t live = 0;
    for (int32_t i = 0; i < m_entries.count; ++i) live += IsLive(m_entries.entries[i]) ? 1 : 0;
    ProjectList_Reset(list, live);
    for (int32_t i = 0; i < m_entries.count; ++i) {
        const ProjectListEntry& e = m_entries.entries[i];
        if (IsLive(e)) ProjectList_Add(list, e.name, e.ext);
    }
    return live;
}

std::u16string ProjectIconMgr::GetIconPath(const std::u16string& name) {
    for (int32_t i = 0; i < m_entries.count; ++i) {
        const ProjectListEntry& e = m_entries.entries[i];
        if (e.name != name || !IsLive(e)) continue;
        // The state decides the folder: an imported icon has its file in the working copy, an
        // unchanged one in the project's saved folder.
        return ProjectList_FindPathByName(e.state == kImported ? m_poolFolder : m_savedFolder,
                                          name);
    }
    return u"";
}

// An imported icon's file is its name and extension; one read from the folder is named by its
// file name already.
bool ProjectIconMgr::NameTaken(const std::u16string& name, const std::u16string& ext) const {
    for (int32_t i = 0; i < m_entries.count; ++i) {
        const ProjectListEntry& e = m_entries.entries[i];
        if (!IsLive(e)) continue;
        const std::u16string file = e.state == kImported ? e.name + e.ext : e.name;
        // The second test keeps an import from landing on the file of a project icon of
        // another name (flag.png read from the folder, the system's flag imported), which the
        // next save would overwrite.
        if (e.name == name || file == name + ext) return true;
    }
    return false;
}

std::u16string ProjectIconMgr::ImportSystemIcon(const std::u16string& name) {
    const std::u16string source = SystemPoolIconMgr::Instance().GetIconPath(name);
    if (source.empty()) return u"";
    std::u16string title, ext;
    SplitFileName(source, &title, &ext);
    std::u16string newName = name;
    // Each candidate is built from the original name, not from the last try: with flag and flag1
    // taken, the result is flag2, not flag11. The loop ends because the list is finite.
    for (int n = 1; NameTaken(newName, ext); ++n) newName = Numbered(name, n);
    StagedCopy(source, m_poolFolder + newName + ext);
    // NameTaken has turned down every live name, so an entry that still carries newName is a
    // deleted one. It is taken over instead of adding a second, or ListChanges would report a
    // removal and a copy for the same name.
    int32_t found = -1;
    for (int32_t i = 0; i < m_entries.count && found < 0; ++i) {
        if (m_entries.entries[i].name == newName) found = i;
    }
    if (found < 0) {
        ProjectList_Add(m_entries, newName, ext);
        found = m_entries.count - 1;
    } else {
        ProjectList_Set(m_entries, found, newName, ext);
    }
    m_entries.entries[found].state = kImported;
    m_modified = true;
    return newName;
}

void ProjectIconMgr::Save() {
    StagedChanges changes;
    ListChanges(changes);
    StagedApply(changes);
    Saved();
}

// Imported entries are copied from the working copy under the same file name. Saved clears only
// the modified flag and leaves the states alone, so an import is listed again at the next modified
// save and its working file must still be there then.
void ProjectIconMgr::ListChanges(StagedChanges& changes) const {
    if (!m_modified) return;
    for (int32_t i = 0; i < m_entries.count; ++i) {
        const ProjectListEntry& e = m_entries.entries[i];
        if (e.state == kImported) {
            changes.written.emplace_back(m_poolFolder + e.name + e.ext,
                                         m_savedFolder + e.name + e.ext);
        } else if (e.state == kDeleted) {
            const std::u16string path = ProjectList_FindPathByName(m_savedFolder, e.name);
            // No path is found for an icon that was imported and deleted before any save, or whose
            // file an earlier save already removed; neither needs a removal.
            if (!path.empty()) changes.removed.push_back(path);
        }
    }
}

void ProjectIconMgr::CopyTo(const std::u16string& destination) {
    for (int32_t i = 0; i < m_entries.count; ++i) {
        const ProjectListEntry& e = m_entries.entries[i];
        // Stays empty for a deleted entry, and for an unchanged one whose file is not found; both
        // are then skipped.
        std::u16string from;
        if (e.state == kUnchanged) from = ProjectList_FindPathByName(m_savedFolder, e.name);
        if (e.state == kImported) from = m_poolFolder + e.name + e.ext;
        if (!from.empty()) StagedCopy(from, JoinPath(destination, FileNameOf(from), false));
    }
}

// --- Shared operations ------------------------------------------------------------------------

bool IconMgr::HasFile(const std::u16string& fileName) const {
    return FileExistsInFolder(m_poolFolder, fileName);
}

bool IconMgr_HasIconFile(const IconMgr& pool, const std::u16string& source) {
    return pool.HasFile(FileNameOf(source));
}

std::u16string IconMgr_ImportIconFile(const IconMgr& pool, const std::u16string& source) {
    const std::u16string destination = pool.GetPoolFolder() + FileNameOf(source);
    if (StagedExists(destination)) StagedDelete(destination);
    StagedCopy(source, destination);
    std::u16string title, ext;
    SplitFileName(source, &title, &ext);
    return title;
}

int IconMgr_RenameIcon(const IconMgr& pool, const std::u16string& oldName,
                       const std::u16string& newName) {
    // The new name comes from the user: it must stay a name inside the pool's folder.
    if (!IsPlainFolderName(newName)) return kIconResultNameTaken;
    const std::u16string oldPath = ProjectList_FindPathByName(pool.GetPoolFolder(), oldName);
    if (oldPath.empty()) return kIconResultMoveFailed;
    const std::u16string newPath = ReplaceFileTitle(oldPath, newName);
    // HasFile also covers the shipped folder of the system pool, so an icon cannot be renamed to a
    // file name that would hide a shipped icon.
    if (StagedExists(newPath) || pool.HasFile(FileNameOf(newPath))) return kIconResultNameTaken;
    return StagedMove(oldPath, newPath) ? kIconResultOk : kIconResultMoveFailed;
}
