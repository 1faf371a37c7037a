// Files the logger transfers work on: a growable file that lives in memory only, and the
// stream wrapper that closes either kind of file when the job is done.
#pragma once

#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(FILE* file) const {
        if (file) std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// An empty file open for reading and writing in binary mode that grows as it is written and
// vanishes when closed; null when the system can give none.
FilePtr OpenMemoryFile();

// The file's length in bytes; -1 when it cannot be told. The position moves to the end.
long FileLengthAtEnd(FILE* file);
