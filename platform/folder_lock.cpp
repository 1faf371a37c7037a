/*
 * Holds an exclusive flock on a folder's open descriptor: both ways of locking go through Take,
 * and the lock lasts as long as m_fd stays open.
 */
#include "platform/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/utf16.h"

namespace platform {

bool FolderLock::TryLock(std::u16string_view folder) {
    return Take(folder, false);
}

bool FolderLock::Lock(std::u16string_view folder) {
    return Take(folder, true);
}

bool FolderLock::Take(std::u16string_view folder, bool wait) {
    // Without this, taking the same folder again would conflict with our own earlier descriptor,
    // and Lock would wait on itself forever.
    Unlock();
    const std::string path = ToUtf8(folder);
    if (path.empty()) return false;
    // Close-on-exec: a program started from here must not keep the folder locked.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do {
        rc = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Must read errno before close, which may overwrite it.
        m_heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void FolderLock::Unlock() {
    m_heldElsewhere = false;
    if (m_fd < 0) return;
    close(m_fd);  // ends the lock
    m_fd = -1;
}

}  // namespace platform
