/*
 * Builds the list of removable drives by reading the mount table line by line and testing each
 * entry in two ways: by the folder it is mounted in, and by the removable flag that sysfs holds
 * for its disk. Mount points are unescaped before they are tested or stored, so callers get usable
 * paths. Folders named in the environment follow, and AddOnce keeps the first of any duplicates. A
 * mount table that cannot be opened adds nothing. FileCreationTime stands apart and asks the
 * kernel through statx.
 */
#include "platform/removable_drives.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The mount table writes blanks, tabs, new lines and backslashes as three octal digits.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash with three octal digits after it becomes one byte: \040 is 4 x 8 = 32, a
        // blank. Any other backslash is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool ReadsOne(const std::filesystem::path& file) {
    std::ifstream in(file);
    int value = 0;
    // A missing or unreadable file fails the extraction and so counts as no.
    return in >> value && value == 1;
}

// A device is removable when its own disk says so; a partition asks the disk it belongs to.
bool IsRemovable(const std::string& sysfsRoot, const std::string& device) {
    const std::filesystem::path block = std::filesystem::path(sysfsRoot) / "block";
    std::error_code error;
    // A whole disk such as sdb has its own block/sdb/removable. A partition such as sdb1 has no
    // folder directly under block, so the loop below looks for the disk folder that contains it,
    // block/sdb/sdb1, and reads that disk's flag. The error_code overloads turn a missing folder
    // into false instead of an exception.
    if (std::filesystem::exists(block / device / "removable", error))
        return ReadsOne(block / device / "removable");
    for (const auto& disk : std::filesystem::directory_iterator(block, error)) {
        if (std::filesystem::exists(disk.path() / device, error))
            return ReadsOne(disk.path() / "removable");
    }
    return false;
}

// The folders the desktop mounts the user's drives in, each ending in '/'; none without a user.
std::vector<std::string> DesktopMountFolders() {
    std::string user;
    if (const char* name = std::getenv("USER")) user = name;
    if (user.empty()) {
        if (const passwd* pw = getpwuid(getuid())) user = pw->pw_name;
    }
    // A name with a '/' in it would shift the folders to another depth, so it counts as no user.
    if (user.empty() || user.find('/') != std::string::npos) return {};
    return {"/media/" + user + "/", "/run/media/" + user + "/"};
}

// Whether the mount point is a folder directly inside one of the folders.
bool IsDirectlyIn(const std::string& folder, const std::vector<std::string>& parents) {
    for (const std::string& parent : parents) {
        // With the parent /media/USER/, the folder /media/USER/STICK passes, /media/USER/STICK/sub
        // fails on its further '/', and /media/USER is too short.
        if (folder.size() > parent.size() && folder.compare(0, parent.size(), parent) == 0 &&
            folder.find('/', parent.size()) == std::string::npos)
            return true;
    }
    return false;
}

void AddOnce(std::vector<std::string>& drives, const std::string& folder) {
    if (std::find(drives.begin(), drives.end(), folder) == drives.end()) drives.push_back(folder);
}

}  // namespace

std::vector<std::string> RemovableDrives(const std::string& sysfsRoot, const std::string& mounts) {
    std::vector<std::string> drives;
    const std::vector<std::string> desktop = DesktopMountFolders();
    std::ifstream table(mounts);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, folder;
        if (!(fields >> device >> folder)) continue;
        folder = Unescape(folder);
        // The folder test comes first, so sysfs is read just for mounts elsewhere. Cutting 5
        // characters turns /dev/sdb1 into sdb1, the name sysfs uses.
        if (IsDirectlyIn(folder, desktop) ||
            (device.rfind("/dev/", 0) == 0 && IsRemovable(sysfsRoot, device.substr(5))))
            AddOnce(drives, folder);
    }
    if (const char* added = std::getenv("GTS_REMOVABLE_DRIVES")) {
        std::istringstream list(added);
        std::string folder;
        while (std::getline(list, folder, ':')) {
            if (!folder.empty()) AddOnce(drives, folder);
        }
    }
    return drives;
}

int64_t FileCreationTime(const std::string& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return -1;
    // The mask tells which fields the file system really filled in; without the birth time bit,
    // stx_btime holds no usable time.
    if (info.stx_mask & STATX_BTIME) return info.stx_btime.tv_sec;
    return info.stx_mtime.tv_sec;
}

}  // namespace platform
