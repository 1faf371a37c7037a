// The session's connection and its plain operations: finding the logger, the progress every
// operation shares, and the steps that need no file of their own.
#include "logger/session/logger_session.h"

#include <algorithm>
#include <utility>

#include "logger/files/any/log_file_reader.h"
#include "logger/files/file_laps.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/gpx_import.h"
#include "logger/import/points_to_project.h"
#include "logger/import/records_to_project.h"
#include "logger/link/log_bin_reader.h"
#include "logger/link/logger_family.h"
#include "logger/link/logger_link.h"
#include "logger/points/log_point.h"
#include "platform/serial_port_discovery.h"

namespace {

constexpr int kLastFixedPort = 254;
constexpr int kClearSettleMs = 1000;

// Hands a conversion's reports to the session's progress record.
bool ForwardConversionProgress(int32_t position, void* progress, int32_t code, int32_t extra) {
    // The pointer must be a LoggerProgress, as ConvertRecords passes it. The position is written
    // directly, leaving total as it was, and extra travels as the first value of the code.
    auto* record = static_cast<LoggerProgress*>(progress);
    record->position = position;
    return record->Report(code, extra);
}

}  // namespace

const char* const LoggerSession::kBridgeNames[4] = {
    "CP210x USB to UART Bridge",
    "GPS USB Serial Interface Driver",
    "Prolific USB-to-Serial",
    "QUABNIX Technology",
};

namespace {

// A function-local static is built on first use, so it is ready whenever a caller asks. Each
// session copies it when constructed; a later change of the default does not reach sessions that
// exist.
GlyphRenderer& DefaultGlyphs() {
    static GlyphRenderer renderer;
    return renderer;
}

}  // namespace

void LoggerSession::SetDefaultGlyphRenderer(GlyphRenderer renderer) {
    DefaultGlyphs() = std::move(renderer);
}

LoggerSession::LoggerSession(LoggerClock& clock)
    : m_clock(clock), m_sysfsRoot(platform::kSysfsRoot), m_glyphs(DefaultGlyphs()) {}

LoggerSession::~LoggerSession() {
    Disconnect();
}

// The old link goes first, because Connect returns a held link without comparing its port to the
// new one.
void LoggerSession::Init(int autoScan, int port, LoggerProgressCallback callback, void* userData) {
    Disconnect();
    m_autoScan = autoScan;
    m_port = port;
    m_baudRate = kBaudRate;
    m_progress.Init(callback, userData, 0, 100);
}

bool LoggerSession::ReportConnecting(int position, int port) {
    m_progress.SetRange(position, 100);
    return m_progress.Report(kProgressOpenPort, port);
}

// The link opens with a progress record that has no callback, so the session's own reports are the
// ones the caller sees. The pointer is null exactly when the result is not kLoggerDone.
std::unique_ptr<LoggerLink> LoggerSession::OpenLink(int port, LoggerResult& result) {
    auto link = std::make_unique<LoggerLink>(port, m_baudRate, m_clock);
    LoggerProgress quiet;
    result = link->Open(quiet);
    if (result != kLoggerDone) link.reset();
    return link;
}

// A held link is returned at once, with no report and no check that the logger still answers.
// Otherwise the port is scanned for or taken as given.
LoggerLink* LoggerSession::Connect(LoggerResult& result) {
    result = kLoggerDone;
    if (m_link) return m_link.get();
    ReportConnecting(1, m_port);
    if (m_autoScan) {
        Scan(result);
    } else if (m_port < 1 || m_port > kLastFixedPort) {
        result = kLoggerNoPort;
    } else {
        ReportConnecting(5, m_port);
        LoggerResult opened = kLoggerDone;
        m_link = OpenLink(m_port, opened);
        // The link's own reason is dropped here: on a fixed port every failure to open a link
        // counts as kLoggerNoPort, while a scan tells silent ports apart.
        if (!m_link) result = kLoggerNoPort;
    }
    ReportConnecting(10, m_port);
    return m_link.get();
}

void LoggerSession::Scan(LoggerResult& result) {
    std::vector<int> candidates;
    for (const char* name : kBridgeNames) FindPortsByDeviceName(name, candidates, m_sysfsRoot);
    const int n = static_cast<int>(candidates.size());
    // Three candidates give a step of 10 / 3 - 1 = 2 and positions 2, 4 and 6. Ten give 0 and
    // eleven give -1, which the clamp below lifts to 1.
    const int step = n > 0 ? 10 / n - 1 : 10;
    // A port that opened but stayed silent may be some other device, or a logger switched
    // off: the next candidate may still be the logger.
    bool silentPort = false;
    for (int i = 0; i < n && !m_link; ++i) {
        // Many candidates would move the bar backwards (or below 0) by the step alone.
        if (!ReportConnecting(std::clamp((i + 1) * step, 1, 10), candidates[i])) {
            result = kLoggerCancelled;
            return;
        }
        if (candidates[i] <= 0) continue;
        LoggerResult opened = kLoggerDone;
        m_link = OpenLink(candidates[i], opened);
        // Keeps the found port, so that later reports and GetPortAndBaud name it.
        if (m_link) m_port = candidates[i];
        // Stays set once any port was silent, so kLoggerNoLogger wins over kLoggerNoPort even if
        // the remaining candidates could not be opened.
        silentPort = silentPort || opened == kLoggerNoLogger;
    }
    if (!m_link) result = silentPort ? kLoggerNoLogger : kLoggerNoPort;
}

void LoggerSession::Disconnect() {
    m_link.reset();
}

// Without auto-scan, or without connect, this only answers the stored port, which says nothing
// about a logger being there.
bool LoggerSession::GetPortAndBaud(int& port, int& baud, bool connect) {
    if (m_autoScan && connect) {
        LoggerResult result = kLoggerDone;
        if (!Connect(result)) return false;
    }
    port = m_port;
    baud = kBaudRate;
    return true;
}

// Goes through Connect and not Begin, so the progress record is not reset, though a new connection
// still reports its steps.
int LoggerSession::GetModelType() {
    LoggerResult result = kLoggerDone;
    LoggerLink* link = Connect(result);
    return link ? link->GetModelType() : 0;
}

int LoggerSession::GetSubModel() const {
    return m_link ? m_link->GetSubModel() : 0;
}

// The range is set after connecting because a held link makes Connect return without touching the
// progress; the position would then still be 0 instead of 10.
LoggerLink* LoggerSession::Begin(LoggerResult& result) {
    m_progress.Reset();
    LoggerLink* link = Connect(result);
    if (link) m_progress.SetRange(10, 100);
    return link;
}

// Looks only at a held link and never connects, so it must be asked after Begin. An unknown model
// type counts as no sport family.
bool LoggerSession::IsSportFamily() const {
    const LoggerFamily* family = m_link ? LoggerFamily::Get(m_link->GetModelType()) : nullptr;
    return family && family->sportGroup;
}

// A step that ended with Finish on a total of 100 has already made its last report, and the test
// avoids a second one. The callback's answer is ignored here, so it cannot turn a finished
// operation into a cancelled one.
LoggerResult LoggerSession::End(LoggerResult result, int code) {
    if (m_progress.position != 100) {
        m_progress.SetRange(100, 100);
        m_progress.Report(code);
    }
    return result;
}

// When connecting fails the step is not run, but End still reports 100, so the caller's progress
// display reaches its end on each path.
LoggerResult LoggerSession::Run(int code, bool sportOnly,
                                const std::function<LoggerResult(LoggerLink&)>& step) {
    LoggerResult result = kLoggerDone;
    if (LoggerLink* link = Begin(result))
        result = sportOnly && !IsSportFamily() ? kLoggerNotOffered : step(*link);
    return End(result, code);
}

LoggerResult LoggerSession::ReadDeviceInfo(LoggerDeviceInfo& info) {
    return Run(kProgressReadStatus, false,
               [&](LoggerLink& link) { return link.ReadDeviceInfo(info, m_progress); });
}

LoggerResult LoggerSession::WriteSettings(LoggerDeviceInfo& info) {
    return Run(kProgressConfigure, false,
               [&](LoggerLink& link) { return link.WriteSettings(info, m_progress); });
}

// Does not use Run, because the pause has to come between the erase and the final report: once 100
// is shown, the wait is over. The pause also follows a failed connection.
LoggerResult LoggerSession::ClearLog() {
    LoggerResult result = kLoggerDone;
    if (LoggerLink* link = Begin(result)) result = link->ClearLog(m_progress);
    // The device takes a moment after an erase before it listens again.
    m_clock.Pause(kClearSettleMs);
    return End(result, kProgressClearLog);
}

LoggerResult LoggerSession::ReadUserProfile(int& birthYear, double& weightKg, double& heightM) {
    return Run(kProgressReadLog, true, [&](LoggerLink& link) {
        return link.ReadUserProfile(birthYear, weightKg, heightM, m_progress);
    });
}

LoggerResult LoggerSession::ImportFile(const char16_t* path, const LogImportTarget& target,
                                       wivObjList& lines, wivObjList& pois,
                                       std::vector<int32_t>& activities, bool dropStationary,
                                       LogFileNotes* notes, std::vector<double>* calories) {
    LogPointsOptions options;
    options.target = target;
    options.dropStationary = dropStationary;
    // Lets the conversion keep points that carry no time instead of testing them against the time
    // window.
    options.keepUntimed = true;
    options.lineCalories = calories;
    if (!dropStationary) return LogFileImport_Read(path, options, lines, pois, activities, notes);
    // A stationary point is known by both its neighbours: the file is read whole first.
    LogPointBuf_C points(false);
    LogFileNotes own;
    // The laps and thresholds are needed further down even when the caller wants no notes.
    if (!notes) notes = &own;
    if (const LoggerResult result = LogFile_Read(path, points, notes)) return result;
    std::vector<int32_t> made;
    options.lineActivities = &made;
    // The list may already hold lines of earlier imports; this count marks where the new ones
    // start.
    const int before = lines.GetCount();
    // The move picks the overload that frees points while converting, so a long file's points and
    // its finished lines need not all be in memory together. Afterwards points is empty.
    const LoggerResult result = LoggerPointsToProject(options, std::move(points), lines, pois);
    activities = std::move(made);
    // Laps are attached only when the conversion succeeded; after any other result they are left
    // alone.
    if (result == kLogImportDone)
        LogLaps_KeepWithNewLines(notes->laps, notes->thresholds, lines, before);
    return result;
}

LoggerResult LoggerSession::ImportGpx(const char16_t* path, const LogImportTarget& target,
                                      wivObjList& lines, wivObjList& pois,
                                      std::vector<int32_t>& activities, bool dropStationary,
                                      GpxReadNotes* notes) {
    LogFileNotes read;
    const LoggerResult result =
        ImportFile(path, target, lines, pois, activities, dropStationary, &read);
    // Copied whatever the result, so the caller also hears what was noted before a read failed.
    if (notes) *notes = read.gpx;
    return result;
}

LoggerResult LoggerSession::ParseBinFile(FILE* file, LogRecordBuf_C& records, int modelType) {
    LogBinReader reader(file, modelType);
    reader.Parse(records);
    return kLoggerDone;
}

LoggerResult LoggerSession::RecordsToProject(wivProjectDB* db, const wivType_C* lineType,
                                             const LogRecordBuf_C& records, const char* userName,
                                             wivObjList& lines, int32_t splitMinutes,
                                             int32_t modelType) {
    // Puts the range back to 0..100, since ConvertRecords works in whatever range it finds.
    m_progress.Reset();
    return ConvertRecords(db, lineType, records, userName, lines, splitMinutes, modelType);
}

LoggerResult LoggerSession::ConvertRecords(wivProjectDB* db, const wivType_C* lineType,
                                           const LogRecordBuf_C& records, const char* userName,
                                           wivObjList& lines, int32_t splitMinutes,
                                           int32_t modelType) {
    LogConvertProgress progress;
    progress.callback = &ForwardConversionProgress;
    progress.userData = &m_progress;
    // Start and end are copied before the conversion, because its reports overwrite the session's
    // position as they arrive. A range of 60..100 left by an earlier step makes the conversion
    // move from 60 to at most 99.
    progress.start = m_progress.position;
    progress.end = m_progress.total;
    // The leading colons reach the free function; inside the class the plain name would find the
    // member of the same name.
    return ::RecordsToProject(db, lineType, records, userName, lines, splitMinutes, modelType,
                              progress);
}
