// The logs a logger or a sport device leaves on a drive: the GPX and FIT files (every kind of
// log_file_reader.h) of the "track" folder of each removable drive and of the activity and
// course folders of sport devices ("GARMIN/Activities", "GARMIN/Courses", names matched without
// case), and those of a folder the user names.
#pragma once

#include <string>
#include <vector>

struct LogDriveFiles {
    // The first folder of the drives that holds logs; empty when none does.
    std::u16string folder;
    // Full paths, newest first, at most kMaxFiles: a FIT file dated by its first track point
    // (LogFile_Summary), a GPX file by its creation time.
    std::vector<std::u16string> paths;

    static constexpr size_t kMaxFiles = 1024;
};

// The logs of the drives' log folders, in drive order; a drive that cannot be searched is
// skipped.
LogDriveFiles FindLogDriveFiles(const std::vector<std::string>& drives);

// Every log file of a kind the tracker reads (LogFile_IsListed) directly in the folder, by name,
// without a limit.
std::vector<std::u16string> FindLogFiles(const std::u16string& folder);

// The distance the read-log dialogs list for a log file, in km: a FIT file's own
// (LogFile_Summary), a GPX file's trip distance, else its tracks' length (GetGpxLogDistance); 0 for none.
double LogFileDistanceKm(const std::u16string& path);
