// The GPX logs a logger leaves on a drive: the files of the "track" folder of each removable
// drive, and those of a folder the user names.
#pragma once

#include <string>
#include <vector>

struct LogDriveFiles {
    // The "track" folder of the first drive that holds logs; empty when none does.
    std::u16string folder;
    // Full paths, newest first, at most kMaxFiles.
    std::vector<std::u16string> paths;

    static constexpr size_t kMaxFiles = 1024;
};

// The logs of the drives' "track" folders, in drive order; a drive that cannot be searched is
// skipped.
LogDriveFiles FindLogDriveFiles(const std::vector<std::string>& drives);

// Every GPX file directly in the folder, by name, without a limit.
std::vector<std::u16string> FindGpxFiles(const std::u16string& folder);
