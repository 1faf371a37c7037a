#include "logger/files/any/log_drive_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>

#include "logger/files/any/gpx_calories.h"
#include "logger/files/any/log_file_reader.h"
#include "platform/file_find.h"
#include "platform/regular_file.h"
#include "platform/removable_drives.h"
#include "platform/text_case.h"
#include "platform/utf16.h"

namespace {

// The folder of that name in the parent, its name matched without case; empty for none.
std::u16string SubFolder(const std::u16string& parent, std::u16string_view name) {
    for (const platform::FoundFile& found : platform::FindFiles(parent, name)) {
        if (found.attributes & platform::kFileAttrDirectory) return parent + u"/" + found.name;
    }
    return {};
}

// Where loggers and sport devices keep their logs on their drive, those that are there.
std::vector<std::u16string> LogFolders(const std::u16string& drive) {
    std::vector<std::u16string> folders;
    const std::u16string track = SubFolder(drive, u"track");
    if (!track.empty()) folders.push_back(track);
    const std::u16string device = SubFolder(drive, u"GARMIN");
    if (device.empty()) return folders;
    for (std::u16string_view name : {u"Activities", u"Courses"}) {
        const std::u16string folder = SubFolder(device, name);
        if (!folder.empty()) folders.push_back(folder);
    }
    return folders;
}

// The names of the path's folders, the innermost first: at most count of them.
std::vector<std::u16string_view> InnerFolders(std::u16string_view path, size_t count) {
    std::vector<std::u16string_view> names;
    size_t end = path.rfind(u'/');
    while (end != std::u16string_view::npos && end > 0 && names.size() < count) {
        const size_t slash = path.rfind(u'/', end - 1);
        const size_t start = slash == std::u16string_view::npos ? 0 : slash + 1;
        names.push_back(path.substr(start, end - start));
        end = slash;
    }
    return names;
}

}  // namespace

LogDriveFolders FindLogDriveFolders(const std::vector<std::string>& drives) {
    LogDriveFolders result;
    for (const std::string& drive : drives) {
        for (const std::u16string& folder : LogFolders(platform::FromUtf8(drive))) {
            result.folders.push_back(folder);
            for (std::u16string& path : FindLogFiles(folder))
                result.paths.push_back(std::move(path));
        }
    }
    return result;
}

DeviceNewFilesFolder FindDeviceNewFilesFolder(const std::vector<std::string>& drives) {
    DeviceNewFilesFolder found;
    for (const std::string& drive : drives) {
        const std::u16string device = SubFolder(platform::FromUtf8(drive), u"GARMIN");
        if (device.empty()) continue;
        found.folder = SubFolder(device, u"NewFiles");
        if (!found.folder.empty()) return found;
        found.folder = device + u"/NewFiles";
        if (::mkdir(platform::ToUtf8(found.folder).c_str(), 0777) == 0) {
            found.made = true;
        } else if (errno != EEXIST) {
            found.error = errno;
        }
        return found;
    }
    return found;
}

std::vector<std::u16string> FindLogFiles(const std::u16string& folder) {
    std::vector<std::u16string> paths;
    const std::string native = platform::ToUtf8(folder) + '/';
    for (const platform::FoundFile& found : platform::FindFiles(folder, u"*")) {
        // A FIFO or a device under a log's name would keep the scan waiting, or feed it
        // without end.
        if (LogFile_IsListed(found.name) && platform::IsRegularFile(native + found.nativeName))
            paths.push_back(folder + u"/" + found.name);
    }
    return paths;
}

bool LogFile_InCourseFolder(const std::u16string& path) {
    const std::vector<std::u16string_view> folders = InnerFolders(path, 2);
    return folders.size() == 2 && platform::EqualNoCase(folders[0], u"Courses") &&
           platform::EqualNoCase(folders[1], u"GARMIN");
}

DatedLogFile DateLogFile(const std::u16string& path, const std::atomic<bool>* stop) {
    const LogFileHead head = LogFile_Head(path.c_str(), stop);
    DatedLogFile dated;
    dated.path = path;
    dated.time = head.time;
    if (dated.time == 0)
        dated.time = std::max<int64_t>(0, platform::FileCreationTime(platform::ToUtf8(path)));
    dated.trackStart = head.trackStart;
    dated.course = head.course || LogFile_InCourseFolder(path);
    return dated;
}

bool LogFile_ListedBefore(const DatedLogFile& a, const DatedLogFile& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.path < b.path;
}

double LogFileDistanceKm(const std::u16string& path, const std::atomic<bool>* stop) {
    if (LogFile_KindOf(path.c_str()) != LogFileKind::kFit) return GetGpxLogDistance(path, stop);
    const double metres = LogFile_OwnDistance(path.c_str(), stop);
    return metres > 0 ? metres / 1000 : 0;
}

namespace {

LogFileScan::DateFn& DateFnSet() {
    static LogFileScan::DateFn date;
    return date;
}

}  // namespace

void LogFileScan::SetDateFn(DateFn date) {
    DateFnSet() = std::move(date);
}

LogFileScan::LogFileScan(std::vector<std::u16string> paths, Callbacks callbacks)
    : m_paths(std::move(paths)),
      m_callbacks(std::move(callbacks)),
      m_date(DateFnSet() ? DateFnSet() : DateFn(&DateLogFile)) {
    m_thread = std::thread(&LogFileScan::Run, this);
}

LogFileScan::~LogFileScan() {
    Stop();
    if (m_thread.joinable()) m_thread.join();
}

void LogFileScan::Stop() {
    m_stop = true;
}

namespace {

// Collects results and hands them on in batches of a size or an age. The age is watched on a
// thread of its own: the results of the files done go on while a slow file is still being read
// (a drive whose device is slow to answer), never only with the next file done.
template <class Item>
class Batcher {
  public:
    using Clock = std::chrono::steady_clock;

    Batcher(const std::function<void(std::vector<Item>&&)>& handOn, const std::atomic<bool>& stop)
        : m_handOn(handOn), m_stop(stop), m_since(Clock::now()), m_pacer([this] { Pace(); }) {}
    ~Batcher() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_pacer.join();
    }
    Batcher(const Batcher&) = delete;
    Batcher& operator=(const Batcher&) = delete;

    void Add(Item&& item) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(item));
        if (m_items.size() >= LogFileScan::kBatchFiles) {
            HandOn();
        } else if (m_items.size() == 1) {
            m_wake.notify_all();
        }
    }
    void Flush() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        HandOn();
    }

  private:
    static constexpr std::chrono::milliseconds kAge{LogFileScan::kBatchMs};

    // Hands on what waits once the batch before is kAge old.
    void Pace() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            if (!m_items.empty() && Clock::now() >= m_since + kAge) HandOn();
            if (m_items.empty()) {
                m_wake.wait(lock);
            } else {
                m_wake.wait_until(lock, m_since + kAge);
            }
        }
    }
    // Under the lock: one batch at a time, in order; nothing once the scan stopped.
    void HandOn() {
        m_since = Clock::now();
        if (m_items.empty() || m_stop) return;
        if (m_handOn) m_handOn(std::move(m_items));
        m_items.clear();
    }

    const std::function<void(std::vector<Item>&&)>& m_handOn;
    const std::atomic<bool>& m_stop;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Item> m_items;
    Clock::time_point m_since;
    bool m_done = false;
    std::thread m_pacer;
};

}  // namespace

void LogFileScan::Run() {
    std::vector<DatedLogFile> all;
    all.reserve(m_paths.size());
    {
        Batcher<DatedLogFile> batch(m_callbacks.dated, m_stop);
        for (const std::u16string& path : m_paths) {
            DatedLogFile dated = m_date(path, &m_stop);
            if (m_stop) return;
            all.push_back(dated);
            batch.Add(std::move(dated));
        }
        batch.Flush();
    }
    if (m_stop) return;
    if (m_callbacks.allDated) m_callbacks.allDated();
    // The rows the user sees first are the newest.
    std::sort(all.begin(), all.end(), LogFile_ListedBefore);
    Batcher<std::pair<std::u16string, double>> batch(m_callbacks.measured, m_stop);
    for (const DatedLogFile& file : all) {
        const double km = LogFileDistanceKm(file.path, &m_stop);
        if (m_stop) return;
        batch.Add({file.path, km});
    }
    batch.Flush();
    if (m_stop) return;
    if (m_callbacks.allMeasured) m_callbacks.allMeasured();
}
