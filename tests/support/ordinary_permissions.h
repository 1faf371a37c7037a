// Mode bits that bind the test as they bind an ordinary user. The superuser, as whom CI runs the
// tests, reads and writes through them: a read-only file or folder would be none. For the life of
// the object the calling thread, and every thread it starts meanwhile, runs without the
// capabilities that let it (overriding read, write and search permissions, acting as the owner
// of any file, changing immutable files), so what cannot be written by a user cannot be written
// by the test either. For an ordinary user, who has none of them, nothing changes.
//
// Capabilities belong to a thread: work that the code under test hands to a thread that was
// running before stays privileged, and a test that needs it refused shows it by failing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class OrdinaryPermissions {
  public:
    OrdinaryPermissions() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int capability :
             {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE}) {
            reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        }
        ok_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~OrdinaryPermissions() {
        // The permitted set was kept, so the effective one may come back.
        if (ok_) syscall(SYS_capset, &header_, saved_);
    }
    OrdinaryPermissions(const OrdinaryPermissions&) = delete;
    OrdinaryPermissions& operator=(const OrdinaryPermissions&) = delete;

    // The capabilities are gone (or were never there).
    bool ok() const { return ok_; }

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2] = {};
    bool ok_ = false;
};

}  // namespace testsupport
