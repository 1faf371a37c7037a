#include "photo/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool StatWritable(const std::string& path, struct stat* st) {
    return stat(path.c_str(), st) == 0 && (st->st_mode & 0222) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The file a path names (links followed), when it is a regular file that may be replaced: it
// and its folder are writable.
bool Replaceable(const std::string& target, std::string* real, std::string* folder,
                 struct stat* file) {
    char* resolved = realpath(target.c_str(), nullptr);
    if (!resolved) return false;
    *real = resolved;
    std::free(resolved);
    *folder = real->substr(0, real->rfind('/') + 1);
    struct stat dir;
    return StatWritable(*real, file) && S_ISREG(file->st_mode) && StatWritable(*folder, &dir);
}

// The new content is written by write(fd) into a new file in the target's folder, which then
// takes the target's place in one rename.
template <class Writer>
bool ReplaceFile(const std::string& target, Writer write) {
    std::string real;
    std::string folder;
    struct stat file;
    if (!Replaceable(target, &real, &folder, &file)) return false;
    std::string temp = folder + ".photo-write-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The owner first: changing it may clear mode bits that the next step sets again.
    if (geteuid() == 0) (void)!fchown(fd, file.st_uid, file.st_gid);
    bool ok = write(fd) && fchmod(fd, file.st_mode & 07777) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), real.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

bool CanReplaceFile(const std::string& path) {
    std::string real;
    std::string folder;
    struct stat file;
    return Replaceable(path, &real, &folder, &file);
}

bool CopyFileContent(const std::string& source, int fd) {
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(fd, buffer, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    close(in);
    return ok;
}

bool ReplaceFileWithCopy(const std::string& source, const std::string& target) {
    return ReplaceFile(target, [&](int fd) { return CopyFileContent(source, fd); });
}

bool ReplaceFileWithBytes(const std::string& target, const std::string& bytes) {
    return ReplaceFile(target, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}
