#include "logger/link/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

FilePtr OpenMemoryFile() {
    const int fd = memfd_create("logger-transfer", MFD_CLOEXEC);
    // Without memory files (an old kernel, a sandbox) an unnamed temporary file does the job.
    if (fd < 0) return FilePtr(std::tmpfile());
    FILE* file = fdopen(fd, "w+b");
    if (!file) close(fd);
    return FilePtr(file);
}

long FileLengthAtEnd(FILE* file) {
    return std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
}
