// Copying a folder tree so that the copy can be filled whatever the modes of the source's
// folders: a folder copied with its mode as it is made would refuse what goes into it when the
// source folder is read-only.
#pragma once

#include <filesystem>
#include <system_error>

// How a folder the copy makes ends: with the source folder's mode (a move that had to copy),
// or with that mode and every right of the owner added (a copy the owner goes on writing to).
enum class quvoFolderMode { kAsSource, kOwnerWritable };

// Copies the folder from to the path to: made when missing, merged into when it is a folder
// already (its mode then stays). Files there are replaced; a symbolic link is copied as a link
// with copySymlinks, else what it names is. Every folder the copy makes stays writable by its
// owner while it is filled and takes its final mode once it is full. False, with ec set, at
// the first entry that could not be copied; what was copied until then stays.
bool quvoCopyFolderTree(const std::filesystem::path& from, const std::filesystem::path& to,
                        bool copySymlinks, quvoFolderMode mode, std::error_code& ec);
