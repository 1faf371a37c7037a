// Tests on and creation of the folders of a workspace and its projects.
#pragma once

#include <string>

// Whether the folder has a subfolder whose name is exactly the name (case counts).
bool SubfolderExists(const std::u16string& folder, const std::u16string& name);
// Whether the folder has a file (not a folder) whose name is exactly the name.
bool FileExistsInFolder(const std::u16string& folder, const std::u16string& name);
// The existing file's drive and folder, the new title and the file's extension; the title
// alone when the path names no file.
std::u16string ReplaceFileTitle(const std::u16string& path, const std::u16string& title);
// Creates the folder (one level) and its subfolders "imagegrid", "icon" and "attachfile";
// false at the first that cannot be created, an existing one included.
bool CreateProjectFolderTree(const std::u16string& folder);
// CreateProjectFolderTree of the parent joined with the name.
bool CreateProjectFolder(const std::u16string& parent, const std::u16string& name);
// Creates the folder (one level, no parents) when it is not an existing folder.
void EnsureFolderExists(const std::u16string& folder);
