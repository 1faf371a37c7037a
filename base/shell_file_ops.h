// Copying, moving, renaming and deleting files and folder trees without asking the user, and
// the path tests they need. Paths use '/'; the last part of a source may hold '*' and '?'
// wildcards (letters matched without case). Every operation is silent and final (nothing goes
// to a trash folder); the quiet flag is kept for the callers' sake, as there is no one to ask.
//
// A path that is empty, longer than kShellPathLimit units or holding an unpaired surrogate is
// refused: such a path cannot be passed on whole, and a shortened or patched one could name
// another file or folder. For the same reason what a pattern matches is acted on by the name the
// file system holds, also where that name is not UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kShellPathLimit = 260;

// Last error (platform::GetLastError) of a files-only operation whose source names only folders.
constexpr uint32_t kErrorOnlyFolders = 0x10000000;

// Copies the files (not folders) that match fromPattern to the folder to, or, for one file
// named without wildcards, to the path to when that is no folder. Missing target folders are
// made; existing files are replaced.
bool quvoCopyFiles(const char16_t* fromPattern, const char16_t* to, bool quiet);
// Deletes the files (not folders) that match pattern.
bool quvoDeleteFiles(const char16_t* pattern, bool quiet);
// Renames (moves) one file to the path to; an existing file there is replaced.
bool quvoRenameFiles(const char16_t* from, const char16_t* to, bool quiet);
// Copies a folder tree (or what the pattern matches): into to when that is an existing folder,
// else as to. Existing files are replaced, existing folders merged.
bool quvoCopyFolder(const char16_t* from, const char16_t* to, bool quiet);
// Deletes a folder tree (or what the pattern matches). First the current folder moves up until
// the tree lies inside it (or it is directly below the root), so that a current folder inside
// the tree is left. A relative path names what lies below the current folder of the call.
bool quvoDeleteFolder(const char16_t* folder, bool quiet);
// Moves a folder tree: into to when that is an existing folder, else to the path to. Moves the
// current folder out first, as quvoDeleteFolder does.
bool quvoMoveFolder(const char16_t* from, const char16_t* to, bool quiet);

// 0 when nothing matches, 1 when only folders match, 2 when at least one file matches.
int quvoPatternHasFiles(const char16_t* pattern);
// Moves the process's current folder to its parent, which is also copied into buffer when one
// is given. False at the root and directly below it (the current folder is then left as it
// is), or when the move fails.
bool quvoCwdToParent(std::u16string* buffer = nullptr);
// path starts with folder (letters compared without case), then '/' and at least one more
// character.
bool quvoPathIsInside(const char16_t* folder, const char16_t* path);
// The drive letter when path is a letter, a colon and optionally one backslash; '/' for the
// root folder "/"; else 0.
char16_t quvoIsDriveRoot(const char16_t* path);
