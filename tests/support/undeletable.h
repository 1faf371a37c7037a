// A file that cannot be deleted, nor so its folder, for as long as the object lives.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Makes a file impossible to delete (and so its folder): write-protects its folder, or, for
// the superuser, whom that does not stop, marks the file immutable. Undone on destruction.
class Undeletable {
  public:
    explicit Undeletable(const std::string& file) : file_(file) {
        if (geteuid() != 0) {
            folder_ = std::filesystem::path(file).parent_path();
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            ok_ = true;
        } else {
            ok_ = SetImmutable(true);
        }
    }
    ~Undeletable() {
        if (!ok_) return;
        if (!folder_.empty()) {
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        } else {
            SetImmutable(false);
        }
    }
    bool ok() const { return ok_; }

  private:
    bool SetImmutable(bool on) {
        const int fd = open(file_.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::string file_;
    std::string folder_;
    bool ok_ = false;
};

}  // namespace testsupport
