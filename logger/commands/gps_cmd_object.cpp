#include "logger/commands/gps_cmd_object.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/time_zone_list.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_ui.h"
#include "logger/commands/gps_settings_entries.h"
#include "logger/commands/read_file_report.h"
#include "logger/commands/same_activity_files.h"
#include "logger/files/any/gpx_calories.h"
#include "logger/files/any/log_drive_files.h"
#include "logger/files/any/log_file_reader.h"
#include "logger/import/course_import.h"
#include "logger/import/line_sports.h"
#include "logger/import/points_to_project.h"
#include "logger/import/track_import.h"
#include "logger/link/logger_device_info.h"
#include "logger/points/log_point.h"
#include "logger/points/log_record.h"
#include "logger/session/logger_session.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"

namespace {

constexpr int32_t kRetryPauseMs = 3000;
// The sport log reads the tracks once the map has drawn them.
constexpr int32_t kSportLogPauseMs = 3000;
// The longest the success message waits for a map that does not report its drawing.
constexpr int32_t kDrawnLimitMs = 20000;
constexpr int32_t kFullMemoryPercent = 80;

struct CodeText {
    int code;  // a progress code, or a LoggerResult
    uint32_t textId;
};

constexpr CodeText kProgressTexts[] = {
    {101, 223}, {102, 224}, {103, 225}, {104, 226}, {105, 227}, {106, 228}, {107, 229},
    {108, 230}, {109, 231}, {111, 284}, {112, 277}, {113, 288}, {114, 310},
};

// kLoggerNoLogger's text speaks of kLoggerIncompatible too, which shares its number: "Switch is
// not turned on or incompatible GPS device!"
constexpr CodeText kErrorTexts[] = {
    {kLoggerNoPort, 119},
    {kLoggerBadReply, 120},
    {kLoggerReadFailed, 122},
    {kLoggerTrackFailed, 123},
    {kLoggerFileFailed, 124},
    {kLoggerNoData, 136},
    {kLoggerNoLogger, 257},
    {kLoggerHotStartDownloadFailed, 286},
    {kLoggerHotStartUploadFailed, 287},
    {kLoggerFinderWriteFailed, 309},
};

uint32_t TextIdOf(const CodeText* begin, const CodeText* end, int code) {
    for (const CodeText* row = begin; row != end; ++row) {
        if (row->code == code) return row->textId;
    }
    return 0;
}

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// Why the drive's files are offered.
std::u16string NoLoggerText() {
    return Text(TextIdOf(std::begin(kErrorTexts), std::end(kErrorTexts), kLoggerNoLogger));
}

int32_t Show(const std::u16string& text, uint32_t style) {
    GpsCmdUi_A* ui = GetGpsCmdUi();
    return ui ? ui->ShowMessage(text, style) : 0;
}

void Pause(int32_t ms) {
    if (GpsCmdUi_A* ui = GetGpsCmdUi()) ui->Pause(ms);
}

bool ConvertProgress(int32_t position, void* progress, int32_t code, int32_t extra) {
    return GpsProgressCallback(position, progress, code, extra, 0);
}

void Record(cmdResult_S& result, const char16_t* name) {
    result.Clear();
    cmdRegistry_C::Instance().LogCommand(name, quvoJsonValue_C());
}

// Done, or declined by the user: the registry hears of it.
cmdResult_S* Succeed(cmdResult_S& result) {
    result.Finish(true);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

// The registry keeps the last result it had.
cmdResult_S* Fail(cmdResult_S& result, LoggerResult code) {
    ShowGpsError(code);
    result.Finish(false);
    return &result;
}

std::u16string FileTitle(const std::u16string& path) {
    return platform::FromUtf8(std::filesystem::path(platform::ToUtf8(path)).stem().string());
}

// What the sport log learns of each new line.
struct LineSports {
    std::map<const wivLine_C*, int32_t> types;
    std::map<const wivLine_C*, double> calories;
};

std::u16string FileList(const std::u16string& heading, const std::vector<std::u16string>& files) {
    std::u16string text = heading;
    for (const std::u16string& file : files) text += u"\n" + file;
    return text;
}

// The sport log's user takes over what a sport logger knows of its wearer.
void CopyUserProfile(LoggerSession& session) {
    int birthYear = 0;
    double weightKg = 0;
    double height = 0;
    if (session.ReadUserProfile(birthYear, weightKg, height) != 0) return;
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportUser* user = sportLog ? sportLog->GetActiveUser() : nullptr;
    if (user) sportLog->SetUserProfile(user, {birthYear, 1, 1, weightKg, height});
}

// The sport log shows its activities in the display time zone of the options.
void SetSportLogTimeZone(SportLogLink_A& sportLog) {
    if (!sportLog.GetActiveUser()) return;
    CTimeZoneList zones;
    zones.Load();
    const std::u16string name = Opt_GetDispTimeZone();
    if (const platform::TimeZoneInfo* zone = zones.Find(name))
        sportLog.SetSportTimeZone(*zone, Opt_GetDaylightSaving() == 1, name);
}

// The tracks of the ticked entries of the logger's track index; a failed download is tried once
// more on a new link. When no logger answers that second time, the first failure stands.
LoggerResult ReadIndexTracks(LoggerSession& session, GpsProgress& progress,
                             std::vector<TrackIndexEntry>& entries, wivObjList& lines,
                             LineSports& sports) {
    progress.Start();
    LogPointBuf_C points(false);
    const int count = static_cast<int>(entries.size());
    LoggerResult code = session.DownloadSelectedTracks(count, entries.data(), points);
    if (code != kLoggerDone && code != kLoggerNoData && !progress.WasCancelled()) {
        session.Disconnect();
        Pause(LoggerClock::Span(kRetryPauseMs));
        points.Clear();
        const LoggerResult again = session.DownloadSelectedTracks(count, entries.data(), points);
        if (session.IsConnected()) code = again;
    }
    if (code == kLoggerDone) CopyUserProfile(session);
    session.Disconnect();
    if (progress.WasCancelled()) return kLoggerCancelled;
    if (code != kLoggerDone) return code;
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    wivType_C* routeType = db ? FindOrCreateRouteTypeActive() : nullptr;
    if (!routeType) return kLoggerDone;
    wivObjList made;
    std::vector<int32_t> lineStarts;
    code = LoggerPointsToProjectDefault(db, routeType, points, made, ConvertProgress, &progress,
                                        false, &lineStarts);
    const std::vector<LineSport> lineSports = DeviceLineSports(points, lineStarts);
    for (size_t i = 0; wivObject_C* line = made.RemoveHead(); ++i) {
        if (i < lineSports.size()) {
            sports.types[static_cast<wivLine_C*>(line)] = lineSports[i].sportType;
            sports.calories[static_cast<wivLine_C*>(line)] = lineSports[i].calories;
        }
        lines.AddTail(line);
    }
    return code;
}

// The ticked fixes of the logger's memory. declined tells that the user closed the dialog.
LoggerResult ReadMemory(LoggerSession& session, GpsProgress& progress, LoggerDeviceInfo& info,
                        wivObjList& lines, bool& declined) {
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    wivProjectDB* db = projects.GetActiveDB();
    wivType_C* routeType = db ? FindOrCreateRouteTypeActive() : nullptr;
    if (!routeType) return kLoggerNotOffered;
    progress.Start();
    LogRecordBuf_C records;
    int family = 0;
    const std::u16string folder = projects.GetActiveProjectPath();
    const LoggerResult code = session.DownloadToFile(records, &info, family, folder.c_str());
    if (progress.WasCancelled()) return kLoggerCancelled;
    if (code != kLoggerDone) return code;
    progress.Close();
    const std::string userName = info.userName.GetBuffer();
    if (records.GetCount() == 0) return kLoggerNoData;
    const int32_t splitMinutes = Opt_GetSeparateTrackMinute();
    GpsCmdUi_A* ui = GetGpsCmdUi();
    if (!ui || !ui->ChooseDumpRecords(records, family, userName, splitMinutes)) {
        declined = true;
        return kLoggerDone;
    }
    return session.RecordsToProject(db, routeType, records, userName.c_str(), lines, splitMinutes,
                                    family);
}

// Every line the tracker read before: the tracks of the project and the activities of the sport
// log, by their starts (seconds since 1970 UTC).
std::set<int64_t> ReadBeforeStarts() {
    std::set<int64_t> starts;
    if (wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB()) {
        wivObjList all;
        wivProjectDB_ListLines(db, all, nullptr, true);
        for (auto* pos = all.GetHeadPosition(); pos;) {
            const auto* line = static_cast<const wivLine_C*>(all.GetNext(pos));
            wivTime start;
            if (!wivLine_GetStartTime(line, &start.high, &start.low)) continue;
            int64_t seconds = 0;
            uint32_t milliseconds = 0;
            start.Time64_Split(&seconds, &milliseconds);
            starts.insert(seconds);
        }
    }
    if (SportLogLink_A* sportLog = GetSportLogLink()) {
        for (int64_t start : sportLog->ListActivityStarts()) starts.insert(start);
    }
    return starts;
}

// A course file: a route of the project with its places.
void ReadCourse(const std::u16string& path, wivProjectDB* db, ReadFileOutcome& outcome) {
    if (!db) {
        outcome.noProject = true;
        return;
    }
    CourseImport made;
    outcome.result = ImportCourse(path.c_str(), db, FileTitle(path), made, &outcome.notes);
    for (wivLine_C* route : made.routes) outcome.routes.push_back(wivLine_GetName(route));
    outcome.places = made.places;
}

// Any other log file: tracks named by the file's title, each of its own sport (a multisport
// file's sessions, a file's several activities), and points of interest.
void ReadActivity(LoggerSession& session, const std::u16string& path, wivObjList& lines,
                  LineSports& sports, ReadFileOutcome& outcome) {
    LogImportTarget target;
    target.db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!target.db) {
        outcome.noProject = true;
        return;
    }
    target.lineType = FindOrCreateRouteTypeActive();
    wivType_C* poiType = FindOrCreatePlaceMarkType();
    target.poiType = poiType;
    if (poiType) {
        target.descriptionField = FindValDefByKindAndName(poiType, u"Description", kKindPOI, true);
        target.typeField = FindValDefByKindAndName(poiType, u"PlacemarkTypeField", kKindPOI, true);
    }
    if (!target.lineType || !poiType) {
        outcome.result = kLoggerTrackFailed;
        return;
    }
    wivObjList made;
    wivObjList pois;
    std::vector<int32_t> activities;
    std::vector<double> calories;
    outcome.result = session.ImportFile(path.c_str(), target, made, pois, activities, false,
                                        &outcome.notes, &calories);
    if (outcome.result != kLoggerDone) return;
    outcome.pois = pois.GetCount();
    const std::u16string title = FileTitle(path);
    // A GPX log's calories (its side file or its text) are those of the whole log: its first
    // track takes them, so that they count once. Each track of a sport file has its session's.
    if (outcome.notes.kind == LogFileKind::kGpx && !calories.empty())
        calories.front() = GetGpxCalories(path);
    for (size_t i = 0; wivObject_C* object = made.RemoveHead(); ++i) {
        auto* line = static_cast<wivLine_C*>(object);
        wivLine_SetName(line, title.c_str());
        sports.types[line] = GpxSportType(i < activities.size() ? activities[i] : 1);
        // Each line has its entry, 0 too: a line without one would take the calories cache's
        // figure of its name, which the file's other tracks share.
        sports.calories[line] = i < calories.size() ? calories[i] : 0;
        ++outcome.tracks;
        outcome.points += wivLine_CountWayPoints(line);
        lines.AddTail(line);
    }
}

// What the user hears of the files read: every file, where any is other than an activity read
// whole (empty where none is), and whether that is a warning.
struct ReadFilesNews {
    std::u16string report;
    bool trouble = false;

    uint32_t Icon() const { return trouble ? kXmbIconExclamation : kXmbIconAsterisk; }
};

// The log files the user ticked, whatever their kind. A course (LogFile_Head, or a file of a
// device's course folder) becomes a route of the project, never a track; any other file
// becomes tracks named by its title and points of interest. Where any file is other than an
// activity read whole, news says of every file what it is and what was kept; reading nothing at
// all is a failure.
bool ReadFiles(LoggerSession& session, const std::vector<std::u16string>& files, wivObjList& lines,
               LineSports& sports, ReadFilesNews& news) {
    GpsProgress progress(kStrConnectingGps);
    progress.Start();
    std::vector<ReadFileOutcome> outcomes(files.size());
    SameActivityFiles copies;
    bool anyRead = false;
    const size_t n = files.size();
    for (size_t i = 0; i < n; ++i) {
        ReadFileOutcome& outcome = outcomes[i];
        outcome.path = files[i];
        if (progress.WasCancelled() ||
            !GpsProgressCallback(static_cast<int>(i * 100 / n), &progress, kProgressCreatingLine,
                                 static_cast<int64_t>(i + 1), 0)) {
            outcome.cancelled = true;
            continue;
        }
        if (LogFile_InCourseFolder(files[i]) || LogFile_Head(files[i].c_str()).course) {
            ReadCourse(files[i], CProjectMgr::g_PrjMgr().GetActiveDB(), outcome);
        } else {
            // A copy of an activity read before is that activity, read once.
            outcome.sameAs = copies.EarlierCopy(files[i]);
            if (outcome.sameAs.empty()) ReadActivity(session, files[i], lines, sports, outcome);
            if (outcome.sameAs.empty() && outcome.Read() && outcome.tracks > 0)
                copies.Keep(files[i]);
        }
        anyRead = anyRead || outcome.Read();
    }
    progress.Close();
    news.report = ReadFilesReport(outcomes);
    if (!news.report.empty()) {
        for (const ReadFileOutcome& outcome : outcomes)
            news.trouble = news.trouble || outcome.IsTrouble();
    }
    return anyRead;
}

const char16_t kReadLogName[] = u"gpsReadLog";
const char16_t kClearLogName[] = u"gpsClearLog";

cmdResult_S* ReadLogEntry(const quvoJsonValue_C&) {
    return gpsCmdObj_C::Instance()->ReadLog();
}

cmdResult_S* ClearLogEntry(const quvoJsonValue_C&) {
    return gpsCmdObj_C::Instance()->ClearLog();
}

const cmdTableRow_S g_gpsCmdTable[] = {
    {kReadLogName, ReadLogEntry},          {kClearLogName, ClearLogEntry},
    {u"gpsConfigGPS", ConfigGpsEntry},     {u"gpsReconnect", ReconnectEntry},
    {u"gpsResetDevice", ResetDeviceEntry},
};

bool g_registered = false;

}  // namespace

void GpsProgress::Start() {
    if (!m_dialog) m_dialog = std::make_unique<cmdProgress_C>(Text(m_textId), Text(kStrCancel));
}

void GpsProgress::Close() {
    m_dialog.reset();
}

bool GpsProgress::Report(int position, const std::u16string& text) {
    if (m_dialog && !m_cancelled)
        m_cancelled = !cmdProgress_C::Report(position, text, m_dialog.get());
    return !m_cancelled;
}

bool GpsProgress::Cancelled() {
    if (m_dialog && !m_cancelled) m_cancelled = m_dialog->IsCancelled();
    return m_cancelled;
}

bool GpsProgressRelay::Report(int position, void* data, int code, int64_t value1, int64_t value2) {
    auto* relay = static_cast<GpsProgressRelay*>(data);
    // The string tables are safe to read from any thread.
    std::u16string text = GpsProgressText(code, value1, value2);
    if (text.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(relay->m_mutex);
        relay->m_position = position;
        relay->m_text = std::move(text);
        relay->m_fresh = true;
    }
    return !relay->m_cancelled.load();
}

bool GpsProgressRelay::Serve(GpsProgress& progress) {
    bool fresh = false;
    int position = 0;
    std::u16string text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::swap(fresh, m_fresh);
        position = m_position;
        text = m_text;
    }
    const bool cancelled = fresh ? !progress.Report(position, text) : progress.Cancelled();
    if (cancelled) m_cancelled = true;
    return cancelled;
}

std::u16string GpsProgressText(int code, int64_t value1, int64_t value2) {
    const uint32_t id = TextIdOf(std::begin(kProgressTexts), std::end(kProgressTexts), code);
    if (id == 0) return {};
    const std::u16string format = Text(id);
    std::u16string text;
    const int64_t values[] = {value1, value2};
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' && next < 2) {
            text += platform::FromUtf8(std::to_string(values[next++]));
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

bool GpsProgressCallback(int position, void* progress, int code, int64_t value1, int64_t value2) {
    if (TextIdOf(std::begin(kProgressTexts), std::end(kProgressTexts), code) == 0) return false;
    return static_cast<GpsProgress*>(progress)->Report(position,
                                                       GpsProgressText(code, value1, value2));
}

void StoreGpsPort(LoggerSession& session) {
    int port = 0;
    int baud = 0;
    if (!session.GetPortAndBaud(port, baud, false) || port < 1) return;
    Opt_SetGPSComPort(port);
    Opt_SetGPSBaudRate(baud);
}

void ShowGpsError(LoggerResult code) {
    const uint32_t id = TextIdOf(std::begin(kErrorTexts), std::end(kErrorTexts), code);
    if (id == 0) return;
    Show(Text(id), kXmbOk | (code == kLoggerNoData ? kXmbIconExclamation : kXmbIconHand));
}

gpsCmdObj_C* gpsCmdObj_C::Instance() {
    static gpsCmdObj_C object;
    return &object;
}

void gpsCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_gpsCmdTable)), g_gpsCmdTable);
}

cmdResult_S* gpsCmdObj_C::ReadLog() {
    static cmdResult_S result;
    Record(result, kReadLogName);
    CWaitCursor wait;
    GpsCmdUi_A* ui = GetGpsCmdUi();
    GpsProgress progress(kStrConnectingGps);
    GpsProgressClock clock(progress);
    LoggerSession session(clock);
    session.Init(Opt_GetGPSAutoScan() ? 1 : 0, Opt_GetGPSComPort(), GpsProgressCallback, &progress);
    LoggerDeviceInfo info;
    wivObjList lines;
    LineSports sports;
    ReadFilesNews news;

    progress.Start();
    int count = 0;
    TrackIndexEntry* index = nullptr;
    LoggerResult code = session.ReadTrackIndex(count, index);
    if (progress.WasCancelled()) {
        code = kLoggerCancelled;
    } else if (!session.IsConnected()) {
        // Without a logger the log is the GPX files it left on a removable drive. A logger that
        // answered and then failed keeps its log, and its failure is what the user learns.
        progress.Close();
        std::vector<std::u16string> files;
        if (!ui || !ui->ChooseLogFiles(false, NoLoggerText(), ReadBeforeStarts(), files) ||
            files.empty())
            return Succeed(result);
        // Nothing read at all is no success: the user hears what could not be read.
        if (!ReadFiles(session, files, lines, sports, news)) {
            if (!news.report.empty()) Show(news.report, kXmbOk | news.Icon());
            return Fail(result, kLoggerDone);
        }
        code = kLoggerDone;
    } else if (code == kLoggerDone) {
        std::vector<TrackIndexEntry> entries(index, index + count);
        progress.Close();
        if (!ui || !ui->ChooseIndexTracks(entries)) return Succeed(result);
        code = ReadIndexTracks(session, progress, entries, lines, sports);
    } else if (code == kLoggerNotOffered) {
        // A memory logger: its log is read from its memory.
        bool declined = false;
        code = ReadMemory(session, progress, info, lines, declined);
        if (declined) return Succeed(result);
    }
    progress.Close();
    // Whatever did not come as asked was a read that failed.
    if (code == kLoggerBadReply) code = kLoggerReadFailed;
    if (code != kLoggerDone) return Fail(result, code);
    StoreGpsPort(session);

    std::vector<wivLine_C*> selected;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        selected.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    }
    if (PhotoLibraryLink_A* photos = GetPhotoLibraryLink()) photos->AutoBind();
    if (info.memoryUsedPercent > kFullMemoryPercent && ui &&
        ui->AskClearFullMemory(info.memoryUsedPercent)) {
        ClearLog();
    }
    MainWndLink_A* wnd = GetMainWndIfCreated();
    if (wnd) wnd->SelectPanelTab(kPanelTrackList);
    // The user hears of the result when the map and the lists show it, not while they are
    // still empty.
    CEventTrigger::Instance().Fire(m_listener.Get(), EvtLogChange{});
    if (wnd) wnd->WaitUntilDrawn(kDrawnLimitMs);
    // One report: the read's success, and below it what the files held.
    Show(
        news.report.empty() ? Text(kStrReadLogDone) : Text(kStrReadLogDone) + u"\n\n" + news.report,
        kXmbOk | news.Icon());
    Pause(LoggerClock::Span(kSportLogPauseMs));
    if (SportLogLink_A* sportLog = GetSportLogLink()) {
        SetSportLogTimeZone(*sportLog);
        sportLog->AddActivitiesFromTracks(selected, sports.types, sports.calories);
    }
    return Succeed(result);
}

cmdResult_S* gpsCmdObj_C::ClearLog() {
    static cmdResult_S result;
    Record(result, kClearLogName);
    CWaitCursor wait;
    GpsProgress progress(kStrClearingGpsLog);
    GpsProgressClock clock(progress);
    LoggerSession session(clock);
    session.Init(Opt_GetGPSAutoScan() ? 1 : 0, Opt_GetGPSComPort(), GpsProgressCallback, &progress);
    progress.Start();
    const LoggerResult code = session.ClearLog();
    progress.Close();
    if (progress.WasCancelled()) return Fail(result, kLoggerCancelled);
    if (code == kLoggerDone) {
        Show(Text(kStrLogEmpty), kXmbOk | kXmbIconAsterisk);
        StoreGpsPort(session);
        return Succeed(result);
    }
    // A logger that answered but did not erase keeps its log: its files are not the user's
    // to lose for that.
    if (code != kLoggerNoPort && code != kLoggerNoLogger) return Fail(result, code);

    // Without a logger, the log is the GPX files it left on a removable drive.
    GpsCmdUi_A* ui = GetGpsCmdUi();
    std::vector<std::u16string> files;
    if (!ui || !ui->ChooseLogFiles(true, NoLoggerText(), {}, files) || files.empty())
        return Succeed(result);
    std::vector<std::u16string> kept;
    for (const std::u16string& file : files) {
        std::error_code error;
        std::filesystem::remove(platform::ToUtf8(file), error);
        if (error) kept.push_back(file);
    }
    if (!kept.empty()) {
        Show(FileList(u"These files could not be deleted:", kept), kXmbOk | kXmbIconHand);
        return Fail(result, kLoggerDone);
    }
    Show(Text(kStrLogCleared), kXmbOk);
    return Succeed(result);
}
