// Folder and file paths of projects: joining names to folders and the trailing '/' of folder
// paths. Project folders are written with one trailing '/' where a caller appends file names.
#pragma once

#include <string>

#include "base/wide_string.h"

// The folder, one '/', the name, and one more '/' when keepTrailing is set. With an empty
// name and keepTrailing false the result is the folder with one trailing '/'.
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name,
                        bool keepTrailing);
// The path with exactly one trailing '/' (withSeparator), or without any. The root folder
// keeps its '/'.
std::u16string MakeFolderPath(const std::u16string& path, bool withSeparator);

// Appends the name and one '/'.
void wivPath_AppendComponent(quvoWStr_C& path, const char16_t* name);
// Appends the file name as it is.
void wivPath_AppendFile(quvoWStr_C& path, const char16_t* fileName);
// strip 1 removes one trailing '/' when there is one; 0 adds one when there is none.
void wivPath_SetTrailingSlash(quvoWStr_C& path, int strip);
bool wivPath_IsFile(const char16_t* path);
bool wivPath_IsFolder(const char16_t* path);

// Whether a project or template name can be used as the name of a folder inside the workspace:
// not empty, not "." or "..", without a separator ('/', or '\' from names made on Windows) and
// without the wildcards '*' and '?', and short enough for a folder name of the file system.
// Anything else could put or find the folder outside the
// workspace, or make the file operations, which expand wildcards, act on other projects too.
bool IsPlainFolderName(const std::u16string& name);
