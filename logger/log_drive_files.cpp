#include "logger/log_drive_files.h"

#include <algorithm>

#include "platform/file_find.h"
#include "platform/removable_drives.h"
#include "platform/utf16.h"

namespace {

struct DatedFile {
    std::u16string path;
    int64_t created;
};

void AppendGpx(const std::u16string& folder, std::vector<DatedFile>& files) {
    for (const platform::FoundFile& found : platform::FindFiles(folder, u"*.gpx")) {
        if (found.attributes & platform::kFileAttrDirectory) continue;
        const std::u16string path = folder + u"/" + found.name;
        files.push_back(
            {path, platform::FileCreationTime(platform::ToUtf8(folder) + "/" + found.nativeName)});
    }
}

}  // namespace

LogDriveFiles FindLogDriveFiles(const std::vector<std::string>& drives) {
    LogDriveFiles result;
    std::vector<DatedFile> files;
    for (const std::string& drive : drives) {
        const std::u16string folder = platform::FromUtf8(drive) + u"/track";
        const size_t before = files.size();
        AppendGpx(folder, files);
        if (result.folder.empty() && files.size() > before) result.folder = folder;
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const DatedFile& a, const DatedFile& b) { return a.created > b.created; });
    for (const DatedFile& file : files) {
        if (result.paths.size() == LogDriveFiles::kMaxFiles) break;
        result.paths.push_back(file.path);
    }
    return result;
}

std::vector<std::u16string> FindGpxFiles(const std::u16string& folder) {
    std::vector<DatedFile> files;
    AppendGpx(folder, files);
    std::vector<std::u16string> paths;
    for (const DatedFile& file : files) paths.push_back(file.path);
    return paths;
}
