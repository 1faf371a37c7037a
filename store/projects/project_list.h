// ProjectList: a growable list of name pairs, filled from a folder listing (the name of a file
// or folder with its extension, and the extension with its dot) with a state per entry that
// belongs to the list's user (the icon pools and attachment lists keep 0 for a saved entry).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct ProjectListEntry {
    std::u16string name;
    std::u16string ext;
    int32_t state = 0;
};

struct ProjectList {
    int32_t count = 0;
    std::unique_ptr<ProjectListEntry[]> entries;
    int32_t capacity = 0;
};

void ProjectList_Init(ProjectList& list);
// Drops every entry; with n > 0 makes room for n. Capacity n, count 0.
void ProjectList_Reset(ProjectList& list, int32_t n);
void ProjectList_Clear(ProjectList& list);
// Appends {name, ext, state 0}. A full list grows to 32 entries when empty, else to twice its
// count.
void ProjectList_Add(ProjectList& list, const std::u16string& name, const std::u16string& ext);
// Nothing for an index outside 0 .. count - 1.
void ProjectList_Set(ProjectList& list, int32_t index, const std::u16string& name,
                     const std::u16string& ext);
// "" for an index outside 0 .. count - 1.
std::u16string ProjectList_GetName(const ProjectList& list, int32_t index);
std::u16string ProjectList_GetExt(const ProjectList& list, int32_t index);

// The subfolders of the folder, by path (with case); their number. A missing folder gives 0.
int32_t ProjectList_FillFromSubfolders(ProjectList& list, const std::u16string& folder);
// The files (not folders) of the folder, likewise.
int32_t ProjectList_FillFromFolder(ProjectList& list, const std::u16string& folder);
// The path of the entry of the folder (file or folder) whose name, or whose name without its
// extension, is exactly the name; the last such entry in path order. "" when none.
std::u16string ProjectList_FindPathByName(const std::u16string& folder, const std::u16string& name);
