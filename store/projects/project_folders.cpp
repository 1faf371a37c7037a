/*
 * Answers whether a folder holds a given name by listing it and comparing, and creates the folder
 * layout of a project.
 */
#include "store/projects/project_folders.h"

#include "base/file_info.h"
#include "base/file_wrappers.h"
#include "store/projects/project_list.h"
#include "store/projects/project_paths.h"

namespace {

bool HasEntry(const std::u16string& folder, const std::u16string& name, bool folders) {
    ProjectList list;
    // ProjectList_FillFromSubfolders passes its folder through MakeFolderPath itself;
    // ProjectList_FillFromFolder takes it as given, so it is prepared here.
    const int32_t n = folders ? ProjectList_FillFromSubfolders(list, folder)
                              : ProjectList_FillFromFolder(list, MakeFolderPath(folder, true));
    for (int32_t i = 0; i < n; ++i) {
        // Entry names carry their extension: "a" does not match a file "a.txt".
        if (list.entries[i].name == name) return true;
    }
    return false;
}

}  // namespace

bool SubfolderExists(const std::u16string& folder, const std::u16string& name) {
    return HasEntry(folder, name, true);
}

bool FileExistsInFolder(const std::u16string& folder, const std::u16string& name) {
    return HasEntry(folder, name, false);
}

// "/p/old.png" with the title "new" gives "/p/new.png".
std::u16string ReplaceFileTitle(const std::u16string& path, const std::u16string& title) {
    CFileInfo info;
    if (!info.Create(path.c_str())) return title;
    return info.GetFileDrive() + info.GetFileDir() + title + info.GetFileExt();
}

bool CreateProjectFolderTree(const std::u16string& folder) {
    if (folder.empty()) return false;
    const std::u16string root = MakeFolderPath(folder, false);
    // The root comes first, as the subfolders are made inside it. A failure at "icon" leaves the
    // root and "imagegrid" in place.
    if (!quvoCreateDirectory(root.c_str())) return false;
    for (const char16_t* sub : {u"imagegrid", u"icon", u"attachfile"}) {
        if (!quvoCreateDirectory(JoinPath(root, sub, false).c_str())) return false;
    }
    return true;
}

bool CreateProjectFolder(const std::u16string& parent, const std::u16string& name) {
    const std::u16string folder = JoinPath(parent, name, false);
    return CreateProjectFolderTree(folder);
}

// Failure is not reported, so a caller that depends on the folder has to test for it afterwards.
void EnsureFolderExists(const std::u16string& folder) {
    const std::u16string path = MakeFolderPath(folder, false);
    if (!wivPath_IsFolder(path.c_str())) quvoCreateDirectory(path.c_str());
}
