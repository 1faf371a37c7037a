#include "platform/whole_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace platform {

namespace {

// A name beside the destination that no other file has, opened for writing only. mkstemp
// would do but makes files readable by their owner alone, which an exported file must not be.
int CreateBeside(const std::string& destination, std::string* name) {
    static std::atomic<uint64_t> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t seed =
        static_cast<uint64_t>(getpid()) << 32 ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t x = seed ^ (++counter * 0x9E3779B97F4A7C15ULL);
        *name = destination + ".";
        for (int i = 0; i < 6; ++i) {
            x ^= x >> 29, x *= 0xBF58476D1CE4E5B9ULL, x ^= x >> 32;
            name->push_back(kLetters[x % (sizeof kLetters - 1)]);
        }
        const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WholeFileWriter::Open(const std::string& destination) {
    Abandon();
    m_destination = destination;
    m_fd = destination.empty() ? -1 : CreateBeside(destination, &m_temp);
    if (m_fd < 0) m_temp.clear();
    return m_fd >= 0;
}

bool WholeFileWriter::Write(std::string_view bytes) {
    for (size_t done = 0; m_fd >= 0 && done < bytes.size();) {
        const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The file can only be incomplete now: it goes, and so does every later byte.
            Abandon();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return m_fd >= 0;
}

bool WholeFileWriter::Commit() {
    if (m_fd < 0) {
        Abandon();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    const bool ok = close(fd) == 0 && std::rename(m_temp.c_str(), m_destination.c_str()) == 0;
    if (!ok) unlink(m_temp.c_str());
    m_temp.clear();
    return ok;
}

void WholeFileWriter::Abandon() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) unlink(m_temp.c_str());
    m_temp.clear();
}

bool WriteWholeFile(const std::string& destination, std::string_view bytes) {
    WholeFileWriter file;
    return file.Open(destination) && file.Write(bytes) && file.Commit();
}

}  // namespace platform
