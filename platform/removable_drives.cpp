#include "platform/removable_drives.h"

#include <fcntl.h>
#include <sys/stat.h>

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
    return in >> value && value == 1;
}

// A device is removable when its own disk says so; a partition asks the disk it belongs to.
bool IsRemovable(const std::string& sysfsRoot, const std::string& device) {
    const std::filesystem::path block = std::filesystem::path(sysfsRoot) / "block";
    std::error_code error;
    if (std::filesystem::exists(block / device / "removable", error))
        return ReadsOne(block / device / "removable");
    for (const auto& disk : std::filesystem::directory_iterator(block, error)) {
        if (std::filesystem::exists(disk.path() / device, error))
            return ReadsOne(disk.path() / "removable");
    }
    return false;
}

}  // namespace

std::vector<std::string> RemovableDrives(const std::string& sysfsRoot, const std::string& mounts) {
    std::vector<std::string> drives;
    std::ifstream table(mounts);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, folder;
        if (!(fields >> device >> folder) || device.rfind("/dev/", 0) != 0) continue;
        if (IsRemovable(sysfsRoot, device.substr(5))) drives.push_back(Unescape(folder));
    }
    if (const char* added = std::getenv("GTS_REMOVABLE_DRIVES")) {
        std::istringstream list(added);
        std::string folder;
        while (std::getline(list, folder, ':')) {
            if (!folder.empty()) drives.push_back(folder);
        }
    }
    return drives;
}

int64_t FileCreationTime(const std::string& path) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return -1;
    if (info.stx_mask & STATX_BTIME) return info.stx_btime.tv_sec;
    return info.stx_mtime.tv_sec;
}

}  // namespace platform
