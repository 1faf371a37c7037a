// Copies and deletes of the staged project folders (icons, image grids, attached files).
//
// Entry names are data: a map picture or an icon may well be called "a*b.png", and the shell
// file operations would read that as a pattern and act on every name it matches. These act on
// exactly the path given, silently, with the results the staged lists ignore.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Copies a file or a whole folder tree to exactly the path to (replacing files, merging
// folders); missing parent folders of to are not made.
bool StagedCopy(const std::u16string& from, const std::u16string& to);
// Deletes a file or a whole folder tree at exactly that path.
bool StagedDelete(const std::u16string& path);
// Moves a file or folder to exactly the path to; false when something is there already.
bool StagedMove(const std::u16string& from, const std::u16string& to);
// Whether anything (file, folder or link) is at exactly that path.
bool StagedExists(const std::u16string& path);

// What a save carries from a working copy into a project folder, as full paths.
struct StagedChanges {
    std::vector<std::u16string> removed;                             // in the project folder
    std::vector<std::pair<std::u16string, std::u16string>> written;  // from, to
};
// Carries the changes out one by one, the removals first: an entry written under the name of a
// removed one must not be deleted right after it arrived.
void StagedApply(const StagedChanges& changes);
