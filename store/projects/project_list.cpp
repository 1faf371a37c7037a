/*
 * Turns a folder listing into a list of names and extensions and looks after that list's storage.
 * Both fill functions share one routine that counts the wanted entries, makes room for exactly
 * that many and then adds them. Later additions grow the array, and the indexed functions check
 * their index against the count, not the capacity.
 */
#include "store/projects/project_list.h"

#include <utility>

#include "base/file_info_array.h"
#include "store/projects/project_paths.h"

namespace {

enum class Pick { kFolders, kFiles };

// The folder's entries in path order (case counts), folders included.
void ListFolder(CFileInfoArray& items, const std::u16string& folder) {
    items.AddDir(folder.c_str(), u"*", false, CFileInfoArray::kPathAscending, true);
}

int32_t Fill(ProjectList& list, const std::u16string& folder, Pick pick) {
    CFileInfoArray items;
    ListFolder(items, folder);
    // The comparison serves both picks: kFolders keeps the directories, kFiles keeps everything
    // else.
    auto wanted = [pick](const CFileInfo& info) {
        return info.IsDirectory() == (pick == Pick::kFolders);
    };
    // Counting first means one allocation. With five entries of which two are folders, kFolders
    // makes room for 2 and neither add has to grow the array; with none wanted nothing is
    // allocated.
    int32_t n = 0;
    for (int i = 0; i < items.GetSize(); ++i) n += wanted(items[i]) ? 1 : 0;
    ProjectList_Reset(list, n);
    for (int i = 0; i < items.GetSize(); ++i) {
        if (wanted(items[i])) ProjectList_Add(list, items[i].GetFileName(), items[i].GetFileExt());
    }
    return list.count;
}

bool InRange(const ProjectList& list, int32_t index) {
    return index >= 0 && index < list.count;
}

}  // namespace

void ProjectList_Init(ProjectList& list) {
    list.count = 0;
    list.entries.reset();
    list.capacity = 0;
}

// A zero or negative n leaves the list without an array, and the first add then allocates it.
void ProjectList_Reset(ProjectList& list, int32_t n) {
    ProjectList_Init(list);
    if (n > 0) {
        list.entries = std::make_unique<ProjectListEntry[]>(static_cast<size_t>(n));
        list.capacity = n;
    }
}

void ProjectList_Clear(ProjectList& list) {
    ProjectList_Reset(list, 0);
}

void ProjectList_Add(ProjectList& list, const std::u16string& name, const std::u16string& ext) {
    // A list filled with 3 entries is full at once, so the next add grows it to 6; an empty one
    // without room goes to 32, then 64.
    if (list.count >= list.capacity) {
        const int32_t grown = list.count == 0 ? 32 : list.count * 2;
        auto entries = std::make_unique<ProjectListEntry[]>(static_cast<size_t>(grown));
        // The entries move across with their state before the old array is freed. References into
        // the old array are invalid afterwards.
        for (int32_t i = 0; i < list.count; ++i) entries[i] = std::move(list.entries[i]);
        list.entries = std::move(entries);
        list.capacity = grown;
    }
    list.entries[list.count++] = ProjectListEntry{name, ext, 0};
}

// The entry's state is left as it was.
void ProjectList_Set(ProjectList& list, int32_t index, const std::u16string& name,
                     const std::u16string& ext) {
    if (!InRange(list, index)) return;
    list.entries[index].name = name;
    list.entries[index].ext = ext;
}

std::u16string ProjectList_GetName(const ProjectList& list, int32_t index) {
    return InRange(list, index) ? list.entries[index].name : std::u16string();
}

std::u16string ProjectList_GetExt(const ProjectList& list, int32_t index) {
    return InRange(list, index) ? list.entries[index].ext : std::u16string();
}

int32_t ProjectList_FillFromSubfolders(ProjectList& list, const std::u16string& folder) {
    return Fill(list, MakeFolderPath(folder, true), Pick::kFolders);
}

int32_t ProjectList_FillFromFolder(ProjectList& list, const std::u16string& folder) {
    return Fill(list, folder, Pick::kFiles);
}

std::u16string ProjectList_FindPathByName(const std::u16string& folder,
                                          const std::u16string& name) {
    CFileInfoArray items;
    ListFolder(items, folder);
    std::u16string path;
    // The loop runs to the end on purpose, so a later match replaces an earlier one: with
    // "map.png" and "map.txt", the name "map" gives the path of "map.txt".
    for (int i = 0; i < items.GetSize(); ++i) {
        const CFileInfo& info = items[i];
        if (info.GetFileName() == name || info.GetFileTitle() == name)
            path = JoinPath(folder, info.GetFileName(), false);
    }
    return path;
}
