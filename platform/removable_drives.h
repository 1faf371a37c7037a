// The removable drives of the machine as file-system folders: where the removable block devices
// (USB sticks, loggers that show themselves as a drive) are mounted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The drives in the order of the mount table: the mount points of removable block devices and
// the file systems the desktop mounted for the user (directly in /media/USER or
// /run/media/USER, USER the variable USER, else the account's name): a sport device may tell
// the kernel it is a fixed disk. Then the folders that the variable GTS_REMOVABLE_DRIVES lists
// (separated by ':'). Each folder once. sysfsRoot and mounts name the kernel's device tree and
// mount table.
std::vector<std::string> RemovableDrives(const std::string& sysfsRoot = "/sys",
                                         const std::string& mounts = "/proc/self/mounts");

// When the file was made: its birth time where the file system keeps one, else the time it was
// last written; seconds since 1970, -1 when the file cannot be read.
int64_t FileCreationTime(const std::string& path);

}  // namespace platform
