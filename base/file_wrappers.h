// Thin wrappers of the platform's file and folder calls, taking UTF-16 paths.
#pragma once

#include <cstdio>
#include <string>

// The path as the C library wants it (UTF-8); empty for a null path or one that holds an
// unpaired surrogate, so that such a name can never open some other file.
std::string quvoNativePath(const char16_t* path);

// Creates one folder (the parent must exist) with the default permissions.
bool quvoCreateDirectory(const char16_t* path);
// Removes an empty folder.
bool quvoRemoveDirectory(const char16_t* path);
// Deletes a file; a folder is not deleted.
bool quvoDeleteFile(const char16_t* path);

// Opens a stream; mode as for fopen ("rb", "wb", ...). Null when it cannot be opened or the
// path names a folder; for reading only ("r", "rb"), null too for anything but a regular file
// (a FIFO, a device), without waiting.
FILE* quvoFOpen(const char16_t* path, const char16_t* mode);
// Closes a stream: 0 on success, EOF on failure or for a null stream.
int quvoFClose(FILE* stream);
// The next UTF-16 unit (two bytes, low byte first) of a stream: 0 to 0xFFFF, -1 at the end.
int quvoFGetWc(FILE* stream);
// The next byte of a stream: 0 to 255, EOF at the end.
int quvoFGetC(FILE* stream);
