// The logger's room session/: one job on a logger from its port to the project, on top of the
// other rooms: the logger found and reached over the link (link/), its memory or tracks
// downloaded, points and courses sent to it, the files it left read (files/), and what came
// handed to the import (import/), each step with its part of the progress. The commands
// (commands/) and their dialogs (ui/) above it talk to the device only through it.
//
// LoggerSession: the one object through which a command talks to a logger for one job. It
// finds and opens the logger on first use (scanning the ports of the known USB-serial
// bridges, or opening a fixed port), keeps the link for the job's further steps, gives each
// step its part of the progress range and answers a result code.
//
// Results (logger_result.h): kLoggerDone; kLoggerNoPort, no logger port (no candidate, or the
// port cannot be opened); kLoggerBadReply, the logger did not answer as expected;
// kLoggerUnsendable, the points given cannot make a valid file; kLoggerTrackFailed, a track
// could not be created; kLoggerFileFailed, a GPX file could not be read or a file image could
// not be made; kLoggerCancelled through the progress callback; kLoggerNoData, nothing on the
// device; kLoggerNoLogger, no logger answered on any port; kLoggerIncompatible, the operation
// does not apply to the model family; kLoggerNotOffered, the model family does not offer the
// operation; kLoggerCourseTooLarge, the course file is too large.
//
// Every operation that talks to the logger resets the progress to 0..100, connects, narrows
// the range, calls the link and, when the position is not 100 at the end, reports 100 with its
// final code (107 device status, 109 settings and uploads, 108 clearing, 106 reading). A
// failed connection ends it with the connection's result before the link is used.
//
// One thread only: the thread that made the session calls it; the link's reader thread is the
// only other thread involved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logger/files/any/log_file_reader.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/link/device_name.h"
#include "logger/link/logger_clock.h"
#include "logger/link/track_index_entry.h"
#include "logger/points/logger_progress.h"
#include "logger/points/logger_result.h"
#include "store/records/store_db.h"

class LogPointBuf_C;
class LogRecordBuf_C;
class LoggerLink;
class quvoAStr_C;
class wivProjectDB;
struct LogImportTarget;
struct LogPoint_S;
struct LoggerDeviceInfo;
struct wivType_C;

class LoggerSession {
  public:
    static constexpr int kBaudRate = 38400;
    // The bridges whose ports a scan tries, in this order.
    static const char* const kBridgeNames[4];
    // The largest course file a device takes.
    static constexpr long kMaxCourseFileBytes = 0x100000;

    // The clock times the pauses of the session and of its links; it must outlive the session.
    explicit LoggerSession(LoggerClock& clock = LoggerClock::Real());
    ~LoggerSession();
    LoggerSession(const LoggerSession&) = delete;
    LoggerSession& operator=(const LoggerSession&) = delete;

    // autoScan 1: find the port by scanning; 0: use the fixed port. Progress 0..100 with the
    // callback (null: nobody is told); no link yet.
    void Init(int autoScan, int port, LoggerProgressCallback callback, void* userData);
    // Where a scan reads the kernel's device tree (tests give a made-up one).
    void SetSysfsRoot(std::string root) { m_sysfsRoot = std::move(root); }
    // Draws the glyph cells of names that are not plain ASCII. Without one such names go out
    // with blank glyphs.
    void SetGlyphRenderer(GlyphRenderer renderer) { m_glyphs = std::move(renderer); }
    // The renderer every session starts with (the program's drawing of the device's cells);
    // none at first. Set on the UI thread before sessions are made.
    static void SetDefaultGlyphRenderer(GlyphRenderer renderer);

    // ---- Connection ----

    // The held link, or a new one: the first candidate of a scan that answers, or the fixed
    // port (1..254). Null with kLoggerNoPort, kLoggerCancelled or kLoggerNoLogger (ports opened
    // but no logger answered). Reports 105 with the port at positions 1, the scan's (1..10) or
    // 5, and 10.
    LoggerLink* Connect(LoggerResult& result);
    // Closes the link; the next step connects again.
    void Disconnect();
    // Whether a logger answered and its link is held (also after a later step failed).
    bool IsConnected() const { return m_link != nullptr; }
    // The session's port (the one a scan found) and 38400; with auto-scan and connect set it
    // connects first, false when that fails.
    bool GetPortAndBaud(int& port, int& baud, bool connect);
    // The model family type 1..12, connecting first; 0 when no logger answers.
    int GetModelType();
    // The sub-model when connected, else 0; never connects.
    int GetSubModel() const;

    // ---- Operations ----

    LoggerResult ReadDeviceInfo(LoggerDeviceInfo& info);
    LoggerResult WriteSettings(LoggerDeviceInfo& info);
    // Erases the log, then waits a second whatever happened.
    LoggerResult ClearLog();
    // Copies the log memory into a new "YYYYMMDD_HHMMSS.bin" of the local time in the folder
    // (never over an existing file; in memory when the folder is null or empty or the file
    // cannot be made) and parses it into records; modelType receives the family and info,
    // when given, the device information. A dump that holds nothing is not kept.
    // kLoggerIncompatible for the families that keep a track index instead.
    LoggerResult DownloadToFile(LogRecordBuf_C& records, LoggerDeviceInfo* info, int& modelType,
                                const char16_t* folder);
    // The same, then converts the records into tracks of the line type (appended to lines).
    LoggerResult DownloadToFile(wivProjectDB* db, const wivType_C* lineType, wivObjList& lines,
                                int32_t splitMinutes, LoggerDeviceInfo* info,
                                const char16_t* folder);
    // The device's track index: count entries that the session owns until the next
    // successful read or its end. kLoggerNotOffered for families without a track index;
    // kLoggerNoData no tracks.
    LoggerResult ReadTrackIndex(int& count, TrackIndexEntry*& entries);
    // Appends the points of every selected entry, in index order; the first point of each
    // track carries its activity (sport value + 2), calories and display name.
    LoggerResult DownloadSelectedTracks(int count, const TrackIndexEntry* entries,
                                        LogPointBuf_C& points);
    // Birth year, weight (kg) and height (m) stored in the device.
    LoggerResult ReadUserProfile(int& birthYear, double& weightKg, double& heightM);
    // One 256-byte point record per point; an empty buffer sends nothing.
    LoggerResult UploadPois(const LogPointBuf_C& points);
    // The first 10 points (20 on families 6 and 9) into the device's finder slots of the same
    // index, in runs of filled slots; a slot whose point lies at 0,0 is left as the device has
    // it.
    LoggerResult UploadFinderPoints(const LogPointBuf_C& points);
    // The first kWrittenFinderPoints points as the waypoints numbered 1 to 5 of a family 7
    // logger (kLoggerNotOffered for any other, without a word to the device), each with its
    // name (the first 10 characters) and position; stops at the first point that fails
    // (kLoggerFinderWriteFailed).
    LoggerResult WriteFinderPoints(const LogPointBuf_C& points);
    static constexpr int kWrittenFinderPoints = 5;
    // The course file of the points; kLoggerUnsendable when courseCount is not the number of
    // courses the points begin, kLoggerCourseTooLarge when the file is larger than
    // kMaxCourseFileBytes. Courses and check
    // points without a name are named "FC_n" and "CP_n" in the buffer.
    LoggerResult UploadCourse(int courseCount, LogPointBuf_C& points);

    // ---- Without a logger ----

    // Writes the course file (see course_file.h) into the file. kLoggerDone, or
    // kLoggerUnsendable when courseCount is not the number of courses the points begin (nothing
    // written) or the file refused the bytes.
    LoggerResult BuildCourseFile(int courseCount, LogPointBuf_C& points, FILE* file) const;
    // No model family is reset through the session.
    LoggerResult ResetDevice() const { return kLoggerNotOffered; }
    // Reads the log file, GPX, FIT or TCX, with the reader of its kind (its read error is the
    // result; LogFile_ReadInto) and converts it into lines and points of interest of the target
    // (LoggerPointsToProject); activities receives the activity of each line appended to lines,
    // in their order: that of the track or route it was made of (LogPointsOptions::
    // lineActivities), so that each session of a multisport file keeps its own sport; untouched
    // when the file cannot be read. notes, when given, hears what the read met (a file that ends
    // early, the reader's messages); calories, when given, receives the calories the device
    // counted for each line likewise (LogPointsOptions::lineCalories).
    LoggerResult ImportFile(const char16_t* path, const LogImportTarget& target, wivObjList& lines,
                            wivObjList& pois, std::vector<int32_t>& activities, bool dropStationary,
                            LogFileNotes* notes = nullptr, std::vector<double>* calories = nullptr);
    // ImportFile with the notes of a GPX file.
    LoggerResult ImportGpx(const char16_t* path, const LogImportTarget& target, wivObjList& lines,
                           wivObjList& pois, std::vector<int32_t>& activities, bool dropStationary,
                           GpxReadNotes* notes = nullptr);
    // Parses the dump from its start into the records; always kLoggerDone.
    static LoggerResult ParseBinFile(FILE* file, LogRecordBuf_C& records, int modelType);
    // Converts the fixes of a dump into tracks with the whole progress range.
    LoggerResult RecordsToProject(wivProjectDB* db, const wivType_C* lineType,
                                  const LogRecordBuf_C& records, const char* userName,
                                  wivObjList& lines, int32_t splitMinutes, int32_t modelType);

  private:
    // Reports code 105 with the port at the position; false when the callback cancels.
    bool ReportConnecting(int position, int port);
    // Tries the candidate ports of the known bridges until one answers.
    void Scan(LoggerResult& result);
    // A link on the port that found a logger, or null with the link's result.
    std::unique_ptr<LoggerLink> OpenLink(int port, LoggerResult& result);
    // Resets the progress and connects; null with the result when no logger answered.
    LoggerLink* Begin(LoggerResult& result);
    // An operation: resets the progress, connects, narrows the range to 10..100 and runs the
    // step on the link (kLoggerNotOffered instead, without a word to the device, when sportOnly
    // and the family keeps no track index); ends with the final report of code.
    LoggerResult Run(int code, bool sportOnly,
                     const std::function<LoggerResult(LoggerLink&)>& step);
    // Whether the connected family keeps a track index.
    bool IsSportFamily() const;
    // The operation's last report, when its position is not 100 yet; passes the result on.
    LoggerResult End(LoggerResult result, int code);
    // The download shared by both forms: the dump parsed into records.
    LoggerResult DownloadDump(LogRecordBuf_C& records, LoggerDeviceInfo* info, int& modelType,
                              quvoAStr_C& userName, const char16_t* folder);
    LoggerResult ConvertRecords(wivProjectDB* db, const wivType_C* lineType,
                                const LogRecordBuf_C& records, const char* userName,
                                wivObjList& lines, int32_t splitMinutes, int32_t modelType);
    LoggerResult ReadIndexInto(LoggerLink& link, int& count, TrackIndexEntry*& entries);
    LoggerResult DownloadTracks(LoggerLink& link, int count, const TrackIndexEntry* entries,
                                LogPointBuf_C& points);
    LoggerResult SendPois(LoggerLink& link, const LogPointBuf_C& points);
    LoggerResult SendFinderPoints(LoggerLink& link, const LogPointBuf_C& points);
    LoggerResult SendFinderWaypoints(LoggerLink& link, const LogPointBuf_C& points);
    // Sends one run of finder records from slot first.
    LoggerResult SendFinderRun(LoggerLink& link, int first, FILE* file);
    LoggerResult SendCourse(LoggerLink& link, int courseCount, LogPointBuf_C& points);

    LoggerClock& m_clock;
    int m_autoScan = 1;
    int m_port = 0;
    int m_baudRate = kBaudRate;
    LoggerProgress m_progress;
    std::unique_ptr<LoggerLink> m_link;
    std::string m_sysfsRoot;
    GlyphRenderer m_glyphs;
    std::vector<TrackIndexEntry> m_entries;
};

// The 256-byte point record of a point: a plain ASCII name (or none) as text, any other name
// as up to 7 UTF-16 units with their glyph pictures.
void EncodePoi(const LogPoint_S& point, const GlyphRenderer& glyphs,
               uint8_t record[kPoiRecordSize]);
