// Copying a memory logger's log into a dump file and reading its fixes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/file_wrappers.h"
#include "logger/link/logger_device_info.h"
#include "logger/link/logger_link.h"
#include "logger/link/memory_file.h"
#include "logger/points/log_record.h"
#include "logger/session/logger_session.h"

namespace {

// The dump: a new file of the folder, or a file in memory when there is no folder or no new
// file can be made there.
struct DumpFile {
    FilePtr file;
    std::string path;  // empty for a file in memory

    DumpFile() = default;
    DumpFile(DumpFile&&) = default;
    ~DumpFile() {
        if (!file || path.empty()) return;
        // A dump that holds nothing is of no use to anybody.
        const bool empty = FileLengthAtEnd(file.get()) == 0;
        file.reset();
        std::error_code ec;
        if (empty) std::filesystem::remove(path, ec);
    }
};

// "YYYYMMDD_HHMMSS.bin" of the local time: every dump of a different second has its own name,
// and the names sort by time.
std::string DumpName() {
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d_%02d%02d%02d.bin", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

// A dump made exclusively, so that an earlier dump of the same second is never overwritten.
DumpFile OpenDump(const char16_t* folder) {
    DumpFile dump;
    const std::string native = folder && *folder ? quvoNativePath(folder) : std::string();
    if (!native.empty()) {
        const std::string path = (std::filesystem::path(native) / DumpName()).string();
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            dump.file.reset(fdopen(fd, "w+b"));
            if (dump.file) {
                dump.path = path;
                return dump;
            }
            close(fd);
            unlink(path.c_str());
        }
    }
    dump.file = OpenMemoryFile();
    return dump;
}

}  // namespace

LoggerResult LoggerSession::DownloadDump(LogRecordBuf_C& records, LoggerDeviceInfo* info,
                                         int& modelType, quvoAStr_C& userName,
                                         const char16_t* folder) {
    m_progress.Reset();
    LoggerResult result = kLoggerDone;
    LoggerLink* link = Connect(result);
    if (!link) return result;
    modelType = link->GetModelType();
    // Their logs are read through the track index.
    if (IsSportFamily()) return kLoggerIncompatible;
    DumpFile dump = OpenDump(folder);
    if (!dump.file) return kLoggerFileFailed;
    m_progress.SetRange(20, 90);
    LoggerDeviceInfo device;
    result = link->DownloadLogToFile(dump.file.get(), device, m_progress, userName);
    modelType = link->GetModelType();
    if (info) info->CopyFrom(device);
    if (std::fflush(dump.file.get()) != 0 && result == kLoggerDone) result = kLoggerFileFailed;
    if (result == kLoggerDone) {
        m_progress.SetRange(90, 100);
        ParseBinFile(dump.file.get(), records, modelType);
    }
    return result;
}

LoggerResult LoggerSession::DownloadToFile(LogRecordBuf_C& records, LoggerDeviceInfo* info,
                                           int& modelType, const char16_t* folder) {
    quvoAStr_C userName;
    return End(DownloadDump(records, info, modelType, userName, folder), kProgressReadLog);
}

LoggerResult LoggerSession::DownloadToFile(wivProjectDB* db, const wivType_C* lineType,
                                           wivObjList& lines, int32_t splitMinutes,
                                           LoggerDeviceInfo* info, const char16_t* folder) {
    LogRecordBuf_C records;
    int modelType = 0;
    quvoAStr_C userName;
    LoggerResult result = DownloadDump(records, info, modelType, userName, folder);
    if (result == kLoggerDone) {
        result = ConvertRecords(db, lineType, records, userName.GetBuffer(), lines, splitMinutes,
                                modelType);
    }
    return End(result, kProgressReadLog);
}
