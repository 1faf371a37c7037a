// The logs a logger or a sport device leaves on a drive: the GPX, FIT and TCX files (every kind
// of log_file_reader.h) of the "track" folder of each removable drive and of the activity and
// course folders of sport devices ("GARMIN/Activities", "GARMIN/Courses", names matched without
// case), and those of a folder the user names; each dated by its activity's own start and
// listed newest first.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The log folders of the drives and their files, found without reading any file.
struct LogDriveFolders {
    // The folders searched that are there, in drive order.
    std::vector<std::u16string> folders;
    // Every log file of them (full paths), folder by folder, each folder's by name
    // (FindLogFiles).
    std::vector<std::u16string> paths;
};

// The log folders of the drives, in drive order; a drive that cannot be searched is skipped.
LogDriveFolders FindLogDriveFolders(const std::vector<std::string>& drives);

// A sport device's folder for the files it takes in (courses among them), "GARMIN/NewFiles" (names
// matched without case) on the first of the drives that has a "GARMIN" folder.
struct DeviceNewFilesFolder {
    // Empty when no drive has a "GARMIN" folder.
    std::u16string folder;
    // The folder was missing and was made now.
    bool made = false;
    // Why the missing folder could not be made (an errno value); 0 when it is there.
    int error = 0;
};

// Finds the folder on the drives, and makes it when the device's drive has none.
DeviceNewFilesFolder FindDeviceNewFilesFolder(const std::vector<std::string>& drives);

// Every log file of a kind the tracker reads (LogFile_IsListed) directly in the folder, by name
// (without case first), without a limit: regular files only (links followed).
std::vector<std::u16string> FindLogFiles(const std::u16string& folder);

// Whether the file lies in a sport device's course folder ("GARMIN/Courses", without case):
// whatever its kind, a plan to follow.
bool LogFile_InCourseFolder(const std::u16string& path);

// A log file as the listings date it.
struct DatedLogFile {
    std::u16string path;
    // When its activity began (LogFileHead::time), else when the file was made (its birth time
    // where the file system keeps one, else its last write); seconds since 1970 UTC, 0 for
    // none.
    int64_t time = 0;
    // Where the first track an import makes of it starts (LogFileHead::trackStart); 0 for none.
    int64_t trackStart = 0;
    // A course (LogFileHead::course, or a file of a course folder).
    bool course = false;
};

// Reads the file as far as its date (LogFile_Head, which stop may end).
DatedLogFile DateLogFile(const std::u16string& path, const std::atomic<bool>* stop = nullptr);

// Whether a is listed before b: the newer first, files of the same time by path.
bool LogFile_ListedBefore(const DatedLogFile& a, const DatedLogFile& b);

// The distance the read-log dialogs list for a log file, in km: a FIT file's own
// (LogFile_OwnDistance), a GPX file's trip distance, else its tracks' length
// (GetGpxLogDistance); 0 for none. Once stop, when given, is set the reading ends at the next
// point.
double LogFileDistanceKm(const std::u16string& path, const std::atomic<bool>* stop = nullptr);

// Dates and then measures log files on a thread of its own, so that a list of thousands of
// files fills while the window that shows it answers. The files are dated in the order given
// and handed on in batches; once every file is dated the distances follow, newest file first,
// in batches too; a file slow to read holds back none done before it. The callbacks run on the
// scan's threads, one at a time and in order, and must only hand their batches over (to the
// window's thread). Stopping ends the reading of the file at hand at
// its next point; the end of the object waits for that.
class LogFileScan {
  public:
    using DatedFn = std::function<void(std::vector<DatedLogFile>&&)>;
    // Each file with its distance (LogFileDistanceKm).
    using MeasuredFn = std::function<void(std::vector<std::pair<std::u16string, double>>&&)>;
    using DoneFn = std::function<void()>;

    struct Callbacks {
        DatedFn dated;
        // After the last batch of dated files.
        DoneFn allDated;
        MeasuredFn measured;
        // After the last batch of distances; not called when stopped before.
        DoneFn allMeasured;
    };

    // A batch is handed on once it holds this many files, or once kBatchMs have passed since the
    // batch before, whether or not the file at hand is done.
    static constexpr size_t kBatchFiles = 64;
    static constexpr int kBatchMs = 100;

    // What dates each file (DateLogFile). A test puts a function of its own in its place, on the
    // thread that makes the scans, for the scans made from then on: to hold a scan at a file of
    // its choice, or change the file just before it is read. Null puts DateLogFile back.
    using DateFn =
        std::function<DatedLogFile(const std::u16string& path, const std::atomic<bool>* stop)>;
    static void SetDateFn(DateFn date);

    LogFileScan(std::vector<std::u16string> paths, Callbacks callbacks);
    ~LogFileScan();
    LogFileScan(const LogFileScan&) = delete;
    LogFileScan& operator=(const LogFileScan&) = delete;

    // Ends the scan at the next point of the file being read, without waiting for it: nothing
    // of that file, no later batch and no end is handed on.
    void Stop();

  private:
    void Run();

    std::vector<std::u16string> m_paths;
    Callbacks m_callbacks;
    DateFn m_date;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
