/*
 * Collects log files from drives and folders and gives the distance to list for one.
 * FindLogDriveFiles turns each drive into its candidate folders, gathers dated files from them,
 * then sorts and cuts the list; the dates serve only that sort and are not returned. FindLogFiles
 * applies the same name test to a single folder but neither dates nor sorts.
 */
#include "logger/log_drive_files.h"

#include <algorithm>
#include <string_view>

#include "logger/gpx_calories.h"
#include "logger/log_file_reader.h"
#include "platform/file_find.h"
#include "platform/removable_drives.h"
#include "platform/utf16.h"

namespace {

// Despite its name, created holds the time from the file's summary where there is one, and the
// creation time only otherwise.
struct DatedFile {
    std::u16string path;
    int64_t created;
};

// The log files directly in the folder, each dated as the listing orders it.
void AppendLogFiles(const std::u16string& folder, std::vector<DatedFile>& files) {
    for (const platform::FoundFile& found : platform::FindFiles(folder, u"*")) {
        if (found.attributes & platform::kFileAttrDirectory || !LogFile_IsListed(found.name))
            continue;
        const std::u16string path = folder + u"/" + found.name;
        int64_t date = LogFile_Summary(path.c_str(), false).time;
        // A file whose summary gives no time is still listed, under its creation time.
        if (date == 0)
            date = platform::FileCreationTime(platform::ToUtf8(folder) + "/" + found.nativeName);
        files.push_back({path, date});
    }
}

// The folder of that name in the parent, its name matched without case; empty for none.
std::u16string SubFolder(const std::u16string& parent, std::u16string_view name) {
    for (const platform::FoundFile& found : platform::FindFiles(parent, name)) {
        // The name as found is returned, not the one asked for, so the path keeps the drive's own
        // spelling; a plain file of that name is passed over.
        if (found.attributes & platform::kFileAttrDirectory) return parent + u"/" + found.name;
    }
    return {};
}

// Where loggers and sport devices keep their logs on their drive.
std::vector<std::u16string> LogFolders(const std::u16string& drive) {
    std::vector<std::u16string> folders = {drive + u"/track"};
    const std::u16string device = SubFolder(drive, u"GARMIN");
    if (device.empty()) return folders;
    for (std::u16string_view name : {u"Activities", u"Courses"}) {
        const std::u16string folder = SubFolder(device, name);
        if (!folder.empty()) folders.push_back(folder);
    }
    return folders;
}

}  // namespace

LogDriveFiles FindLogDriveFiles(const std::vector<std::string>& drives) {
    LogDriveFiles result;
    std::vector<DatedFile> files;
    for (const std::string& drive : drives) {
        for (const std::u16string& folder : LogFolders(platform::FromUtf8(drive))) {
            const size_t before = files.size();
            AppendLogFiles(folder, files);
            if (result.folder.empty() && files.size() > before) result.folder = folder;
        }
    }
    // Sorting must come before the cut, so that the files kept are the newest; being stable, it
    // leaves files of equal date in drive order.
    std::stable_sort(files.begin(), files.end(),
                     [](const DatedFile& a, const DatedFile& b) { return a.created > b.created; });
    for (const DatedFile& file : files) {
        if (result.paths.size() == LogDriveFiles::kMaxFiles) break;
        result.paths.push_back(file.path);
    }
    return result;
}

std::vector<std::u16string> FindLogFiles(const std::u16string& folder) {
    std::vector<std::u16string> paths;
    for (const platform::FoundFile& found : platform::FindFiles(folder, u"*")) {
        if (!(found.attributes & platform::kFileAttrDirectory) && LogFile_IsListed(found.name))
            paths.push_back(folder + u"/" + found.name);
    }
    return paths;
}

double LogFileDistanceKm(const std::u16string& path) {
    // A TCX file takes this way too; only FIT uses its summary.
    if (LogFile_KindOf(path.c_str()) != LogFileKind::kFit) return GetGpxLogDistance(path);
    const double metres = LogFile_Summary(path.c_str(), true).distance;
    // The summary's -1 for no distance becomes 0; 12500 metres give 12.5.
    return metres > 0 ? metres / 1000 : 0;
}
