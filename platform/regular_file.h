// Files read where a plain file is expected: a FIFO, a device or a folder under that name is
// refused at once instead of blocking the reader or feeding it forever.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// True when the path names a regular file (links followed).
bool IsRegularFile(const std::string& path);

// The regular file opened for reading in binary mode; null when it is anything else or cannot
// be opened. The caller closes it.
std::FILE* OpenRegularFile(const std::string& path);

}  // namespace platform
