// An advisory lock on a folder, so that two running programs can tell whether a folder is in
// use: the lock belongs to one open of the folder and ends when the holder closes it or exits.
// Deleting a folder is not stopped by it; whoever deletes must take the lock first.
#pragma once

#include <string_view>

namespace platform {

class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock() { Unlock(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting. False when another holder has it (another process, or
    // another FolderLock of this one) or when the folder cannot be opened. A lock held before
    // is released first.
    bool TryLock(std::u16string_view folder);
    // After a TryLock that failed: whether another holder has the lock, rather than the folder
    // not opening. False after any other call.
    bool IsHeldElsewhere() const { return m_heldElsewhere; }
    // Waits until the lock is free.
    bool Lock(std::u16string_view folder);
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }

  private:
    bool Take(std::u16string_view folder, bool wait);

    int m_fd = -1;
    bool m_heldElsewhere = false;
};

}  // namespace platform
