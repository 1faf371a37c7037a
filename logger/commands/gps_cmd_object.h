// The logger's named commands: reading the device log into tracks of the active project (from
// the logger's track index, its log memory, or the GPX files a logger left on a removable
// drive), clearing it, and changing how the program reaches the logger and how it logs. Each call
// builds its own logger session, buffers and progress and frees them before it returns; all of it
// runs on the UI thread, whose events the session's waits keep serving (GpsProgressClock).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "app/cmd_listener_key.h"
#include "app/cmd_object.h"
#include "app/cmd_result.h"
#include "app/progress_runner.h"
#include "logger/link/logger_clock.h"
#include "logger/points/logger_result.h"

class LoggerSession;
struct GPSConfig_S;

class gpsCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static gpsCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Reads the device log into new tracks of the active project; the GPX files of the
    // removable drives are offered only when no logger answered. Status 1 when done or when the
    // user declined a dialog, 2 on failure (with its message shown) or when Cancel was pressed
    // (nothing added).
    cmdResult_S* ReadLog();
    // Erases the device log. When no logger answers it offers to delete the GPX files of the
    // removable drives instead; when a logger answered but the erase failed it reports that.
    cmdResult_S* ClearLog();

    // Stores the connection options, the log mode and the four profiles; with writeToDevice the
    // chosen profile, the memory-full mode and the name also go to the logger. Status 1, or 2
    // when the device write failed (shown unless Cancel was pressed; the options stay stored).
    cmdResult_S* ConfigGPS(GPSConfig_S* config);
    // Stores the connection options and asks for a reset, which no model offers: status 2 and
    // done false.
    cmdResult_S* ResetDevice(bool autoScan, int port, bool* done);
    // Records itself only; the settings dialog reconnects on its own.
    cmdResult_S* Reconnect();

    int32_t ListenerKey() const { return m_listener.Get(); }

  private:
    gpsCmdObj_C() = default;

    cmdListenerKey_C m_listener;
};

// The progress dialog of one stretch of a command: made with its text when the work starts,
// closed (out of sight) when a dialog or message takes over. Reports before the start and
// after the close go nowhere.
class GpsProgress {
  public:
    explicit GpsProgress(uint32_t textId) : m_textId(textId) {}
    void Start();
    void Close();
    // False once Cancel was pressed.
    bool Report(int position, const std::u16string& text);
    // Serves the dialog's events (paint, Cancel) while it is up; true once Cancel was pressed.
    bool Cancelled();
    // Whether Cancel was pressed, without serving events.
    bool WasCancelled() const { return m_cancelled; }

  private:
    uint32_t m_textId;
    std::unique_ptr<cmdProgress_C> m_dialog;
    bool m_cancelled = false;
};

// The time of a command's logger session that runs on the thread of its progress dialog. The
// session's waits serve the dialog, so the window keeps painting and Cancel stays live however
// long the device keeps the session waiting; once Cancel was pressed the clock runs out.
class GpsProgressClock : public RunOutClock {
  public:
    explicit GpsProgressClock(GpsProgress& progress) : m_progress(progress) {}

  protected:
    bool Cancelled(bool serve) override {
        return serve ? m_progress.Cancelled() : m_progress.WasCancelled();
    }

  private:
    GpsProgress& m_progress;
};

// The progress of a logger session that runs on a thread of its own while the dialog's thread
// stays free: the session's callback (Report, given this relay as its user data) leaves its
// latest report here and learns of a cancel; the dialog's thread hands the report on (Serve).
// The session's clock is a FlagRunOutClock over CancelFlag(), made on the session's thread.
class GpsProgressRelay {
  public:
    // On the session's thread: as GpsProgressCallback, false (stop) once Cancel was pressed or
    // for a code without a text.
    static bool Report(int position, void* relay, int code, int64_t value1, int64_t value2);
    // On the dialog's thread: the latest report to the dialog, whose events are served; true
    // once Cancel was pressed.
    bool Serve(GpsProgress& progress);
    const std::atomic<bool>& CancelFlag() const { return m_cancelled; }

  private:
    std::mutex m_mutex;
    bool m_fresh = false;
    int m_position = 0;
    std::u16string m_text;
    std::atomic<bool> m_cancelled{false};
};

// The port the logger answered on (after a scan, the one found) becomes the one to use.
void StoreGpsPort(LoggerSession& session);

// The message for a user name the device cannot take (device_user_name.h).
std::u16string BadDeviceNameText();

// The message of a logger result in a message box; results without one (kLoggerDone,
// kLoggerCancelled, kLoggerNotOffered, any other) show nothing.
void ShowGpsError(LoggerResult code);

// The progress callback handed to every logger session of the commands: the text of the code
// with its values as line 2 of the GpsProgress given as user data, the position on the bar. False
// (stop) once Cancel was pressed, or for a code without a text.
bool GpsProgressCallback(int position, void* progress, int code, int64_t value1, int64_t value2);

// The text of a progress code with its values put in; empty for a code without one.
std::u16string GpsProgressText(int code, int64_t value1, int64_t value2);
