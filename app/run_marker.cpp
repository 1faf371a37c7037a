#include "app/run_marker.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_wrappers.h"

CRunMarker::~CRunMarker() {
    Release();
}

CRunMarker::Found CRunMarker::Prepare(const std::u16string& path) {
    Release();
    const std::string native = quvoNativePath(path.c_str());
    if (native.empty()) return kFailed;
    // A program that ends meanwhile deletes the file it held: the lock taken may then be on
    // a file that no longer has the name, and the name is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Made anew, or else opened as it was left: which of the two tells whether one was
        // there.
        bool made = true;
        int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = open(native.c_str(), O_WRONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == ENOENT) continue;
            return kFailed;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return kInUse;
        }
        struct stat held, named;
        if (fstat(fd, &held) != 0 || stat(native.c_str(), &named) != 0 ||
            held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            close(fd);
            continue;
        }
        m_fd = fd;
        m_path = native;
        return made ? kCreated : kLeftOver;
    }
    return kFailed;
}

void CRunMarker::Remove() {
    if (m_fd < 0) return;
    // Deleted while still locked, so no other start takes it for one left behind meanwhile.
    unlink(m_path.c_str());
    Release();
}

void CRunMarker::Release() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_path.clear();
}
