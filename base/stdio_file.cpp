/*
 * Wraps one C stream: Open turns the flag bits into open(2) flags and a matching fdopen mode, and
 * the other methods work on m_stream, which is null whenever no file is open. Reopening needs a
 * Close first, and the destructor closes what is still open.
 */
#include "base/stdio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/file_wrappers.h"

CStdioFile::CStdioFile() : m_stream(nullptr) {}

CStdioFile::~CStdioFile() {
    Close();
}

bool CStdioFile::Open(const char16_t* path, uint32_t flags) {
    if (m_stream) return false;
    const std::string native = quvoNativePath(path);
    if (native.empty()) return false;
    int oflags = O_CLOEXEC;
    const char* mode = "rb";
    if (flags & modeReadWrite) {
        oflags |= O_RDWR;
        mode = "r+b";
    } else if (flags & modeWrite) {
        oflags |= O_WRONLY;
        mode = "wb";  // fdopen never truncates; O_TRUNC below decides that
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
    }
    const int fd = open(native.c_str(), oflags, 0666);
    if (fd < 0) return false;
    struct stat st;
    // open succeeds on a folder for reading, so the folder test has to come here. Until fdopen
    // succeeds the descriptor is closed by hand; afterwards it belongs to the stream.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || !(m_stream = fdopen(fd, mode))) {
        close(fd);
        return false;
    }
    return true;
}

bool CStdioFile::Close() {
    if (!m_stream) return false;
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    return closed;
}

size_t CStdioFile::Read(void* buffer, size_t n) {
    if (!m_stream || !buffer) return 0;
    return std::fread(buffer, 1, n, m_stream);
}

bool CStdioFile::Write(const void* bytes, size_t n) {
    if (!m_stream) return false;
    return n == 0 || (bytes && std::fwrite(bytes, 1, n, m_stream) == n);
}

int64_t CStdioFile::GetPosition() const {
    if (!m_stream) return 0;
    const off_t at = ftello(m_stream);
    return at < 0 ? 0 : at;
}

int64_t CStdioFile::GetLength() const {
    struct stat st;
    // Buffered writes are flushed first, as fstat sees only what has reached the file.
    if (!m_stream || std::fflush(m_stream) != 0 || fstat(fileno(m_stream), &st) != 0) return 0;
    return st.st_size;
}
