// Read Device Log... from the main window of the tracker started in the test's own process: a
// memory logger and a track-index logger on pseudo-terminals and the GPX logs of a removable
// drive become tracks of the project that outside tools read back with the same points and
// times; the photos asked for are added once after the read, and the recorded session plays
// again to the same project.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/prj_cmd_object.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "base/json_reader.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "platform/utf16.h"
#include "program/frame_commands.h"
#include "program/tracker_program.h"
#include "sport/log/sport_track.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/base/text_test_util.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/dump_writer.h"
#include "tests/logger/logger_test_util.h"
#include "tests/logger/session_test_util.h"
#include "tests/program/in_process_tracker.h"
#include "tests/program/tracker_in_process.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

constexpr int kPort = loggertest::kFakePort;
const QString kDone = "Successfully read logged data.";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An environment variable set, or removed when value is null, for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(getenv(name) != nullptr) {
        if (m_had) m_old = getenv(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
        tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* m_name;
    bool m_had;
    std::string m_old;
};

std::string Workspace() {
    return Env("HOME") + "/Documents/Fyndel_Workspace/db.v2/";
}

std::string Sqlite(const std::string& project, const std::string& sql) {
    std::string out;
    EXPECT_EQ(RunTool({"sqlite3", Workspace() + project + "/ulvouser.poi", sql}, &out), 0);
    return out;
}

// One point of a track: where and when (UTC, as gpsbabel prints it: "2010/07/04,08:15:30").
struct TrackPoint {
    double lat;
    double lon;
    std::string time;
};

std::string UtcText(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm parts;
    gmtime_r(&t, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y/%m/%d,%H:%M:%S", &parts);
    return text;
}

// The comma-separated fields of a line, without its CR.
std::vector<std::string> Fields(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    for (size_t from = 0, comma;; from = comma + 1) {
        comma = line.find(',', from);
        fields.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos) return fields;
    }
}

// A track point as gpsbabel reads it, with its height and its time only where it has them.
struct BabelPoint {
    double lat = 0;
    double lon = 0;
    std::optional<double> alt;
    std::string time;  // "2010/07/04,08:15:30"; empty without a time
};

// The track points of a GPX file as gpsbabel reads them. Its columns depend on what the points
// hold: they are found by the header's names; columns it leaves out, or cells it leaves empty,
// are values the point does not have.
std::vector<BabelPoint> PointsWithHeightsRead(const std::string& gpx) {
    std::string out;
    EXPECT_EQ(
        RunTool({"gpsbabel", "-t", "-i", "gpx", "-f", gpx, "-o", "unicsv,utc=0", "-F", "-"}, &out),
        0);
    std::vector<BabelPoint> points;
    size_t at = out.find('\n');
    const std::vector<std::string> header = Fields(out.substr(0, at));
    const auto column = [&header](const char* name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t lat = column("Latitude"), lon = column("Longitude"), alt = column("Altitude"),
                 date = column("Date"), time = column("Time");
    if (std::max(lat, lon) >= header.size()) {
        ADD_FAILURE() << out;
        return points;
    }
    for (size_t end; (end = out.find('\n', ++at)) != std::string::npos; at = end) {
        const std::vector<std::string> fields = Fields(out.substr(at, end - at));
        if (fields.size() != header.size()) continue;
        BabelPoint p;
        p.lat = std::stod(fields[lat]);
        p.lon = std::stod(fields[lon]);
        if (alt < fields.size() && !fields[alt].empty()) p.alt = std::stod(fields[alt]);
        if (date < fields.size() && time < fields.size() && !fields[date].empty()) {
            p.time = fields[date] + "," + fields[time];
        }
        points.push_back(p);
    }
    return points;
}

// The same without heights, in the file's order.
std::vector<TrackPoint> PointsRead(const std::string& gpx) {
    std::vector<TrackPoint> points;
    for (const BabelPoint& p : PointsWithHeightsRead(gpx)) points.push_back({p.lat, p.lon, p.time});
    return points;
}

// In the order of their positions, for files whose order of tracks is not compared.
void SortByPosition(std::vector<BabelPoint>& points) {
    std::sort(points.begin(), points.end(), [](const BabelPoint& a, const BabelPoint& b) {
        return std::make_pair(a.lat, a.lon) < std::make_pair(b.lat, b.lon);
    });
}

void ExpectSamePoints(const std::vector<TrackPoint>& read, const std::vector<TrackPoint>& logged) {
    ASSERT_EQ(read.size(), logged.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(read[i].lat, logged[i].lat, 1e-5);
        EXPECT_NEAR(read[i].lon, logged[i].lon, 1e-5);
        EXPECT_EQ(read[i].time, logged[i].time);
    }
}

// Counts the LogChange events of the program bus while it lives.
struct LogChangeCount {
    void OnLogChange(const EvtLogChange&) { ++count; }
    int count = 0;
    CEventListener<&LogChangeCount::OnLogChange> events{this};
};

// A fresh home for a replay of a recorded session, with the program's resources as the build
// puts them together (the map page's library among them, so that the read's wait for the map to
// draw ends when it has drawn, not at its limit) and the dialogs answered as they open; the
// options (the logger's port among them) stay those of the recording run. The logger's
// time-outs and pauses are as short as in the recording run.
struct ReplayHome {
    explicit ReplayHome(const std::string& folder)
        : made(fs::create_directories(folder)),
          home("HOME", folder.c_str()),
          state("XDG_STATE_HOME", (folder + "/.local/state").c_str()),
          data("XDG_DATA_HOME", (folder + "/.local/share").c_str()),
          resources("GTS_HOST_RESOURCES", apptest::BuildResources().c_str()),
          accept("GTS_HOST_ACCEPT_DIALOGS", "1"),
          shortWaits("GTS_HOST_SHORT_WAITS", std::to_string(loggertest::kSpanDivisor).c_str()),
          // The program shows the web map; what its engine keeps until exit is no leak of ours.
          leaks("LSAN_OPTIONS",
                ("suppressions=" + Env("GTS_SOURCE_DIR") + "/tests/webmap_ui/web_engine.lsan")
                    .c_str()) {}
    bool made;
    ScopedEnv home, state, data, resources, accept, shortWaits, leaks;
};

class ReadDeviceLogTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(Env("GTS_SOURCE_DIR") + "/resources/");
        fs::create_directories(tmp_.File("drive/track"));
        logChanges_.emplace();
        // Every dialog of the road is answered as the user would, once it waits for them.
        answerer_ = new QTimer;
        QObject::connect(answerer_, &QTimer::timeout, [this] { Answer(); });
        answerer_->start(20);
    }
    void TearDown() override {
        delete answerer_;
        Stop();
        logChanges_.reset();
        SetProgramResourceFolder("");
        apptest::ExpectDialogsWaitAfterExit();
    }

    // Runs the start-up with the command-line words given after the program name.
    // The logger is looked for on the fake's port only.
    void Start(std::vector<std::string> args = {}, bool withWebMap = false) {
        ASSERT_TRUE(tracker_.Start(std::move(args), withWebMap));
        Opt_SetGPSAutoScan(false);
        Opt_SetGPSComPort(kPort);
    }
    void Stop() { tracker_.Stop(); }
    CMainFrame& Frame() { return *tracker_.App().MainFrame(); }

    // The first dialog asks for the photos of photoFolder_ when one is set; the track and file
    // lists are confirmed as they open.
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* first = qobject_cast<CDlgReadLogAndPhoto*>(modal);
            first && !photoFolder_.empty()) {
            first->findChild<QRadioButton*>("1384")->click();
            first->findChild<QLineEdit*>("1226")->setText(QString::fromStdString(photoFolder_));
        }
        if (auto* ok = modal->findChild<QPushButton*>("1")) ok->click();
    }

    // Reads the device log from the menu (or the tool-bar button); the messages shown.
    std::vector<QString> Read(int command = kCmdReadDeviceLog) {
        prompts_.messages.clear();
        logChanges_->count = 0;
        Frame().RunCommand(command);
        return prompts_.messages;
    }

    // The new project's lines as sqlite3 finds them, and their points as gpsbabel reads them
    // from the project's GPX export.
    std::string SavedLines(const std::u16string& project) {
        EXPECT_EQ(prjCmdObj_C::Instance()->SaveProjectAs(project)->status, kCmdSuccess);
        return Sqlite(platform::ToUtf8(project),
                      "SELECT fName FROM Line WHERE fZero = 0 ORDER BY fID;");
    }
    std::vector<TrackPoint> ExportedPoints() { return PointsRead(ExportProject()); }
    // The project's lines exported to GPX; the file's path.
    std::string ExportProject() {
        wivObjList lines;
        wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
        std::string ids;
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            ids += (ids.empty() ? "" : ", ") +
                   std::to_string(static_cast<wivLine_C*>(lines.GetNext(pos))->m_id);
        }
        const std::string file = tmp_.File("export.gpx");
        const std::string args = "{\"ext\": \"gpx\", \"exportFileName\": \"" + file +
                                 "\", \"exportTrackIdList\": [" + ids + "]}";
        quvoJsonReader_C reader;
        std::unique_ptr<quvoJsonValue_C> json(reader.ParseA(args.c_str()));
        prompts_.answers = {kXmbIdNo};  // no map of the export
        EXPECT_TRUE(cmdRegistry_C::Instance().Execute(u"exportTrack", *json));
        EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdSuccess);
        return file;
    }

    // The fake loggers' time-outs and pauses are short; they outlive the tracker.
    loggertest::ShortSpans spans_;
    TempFolder tmp_;
    ScriptedPrompts prompts_;
    ScopedEnv utc_{"TZ", "UTC0"};
    std::string photoFolder_;
    std::optional<LogChangeCount> logChanges_;

  private:
    QTimer* answerer_ = nullptr;
    TrackerInProcess tracker_;
};

constexpr uint32_t k2010 = 1278231330;  // 2010-07-04 08:15:30 UTC
constexpr int kFixes = 10;
// Device seconds count from 2000-01-01 UTC.
constexpr int64_t kDeviceEpoch = 946684800;

std::unique_ptr<FakeLoggerProcess> MemoryLogger(const TempFolder& tmp) {
    const std::string flash = tmp.File("flash");
    EXPECT_TRUE(WriteBytes(flash, dumptest::FiveSecondFlash(k2010, kFixes)));
    auto fake = std::make_unique<FakeLoggerProcess>(
        loggertest::Concat(loggertest::FamilyIdentity(3),
                           {"--flash-image", flash, "--flash-id", "C22016", "--firmware", "X",
                            "--record-count", "10", "--memory-used", "300", "--user-name", "Ann"}));
    fake->MapToPort(kPort);
    return fake;
}

// Whether a progress dialog is up (one stays up a moment after its command, with its last texts).
bool ProgressDialogShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->objectName() == "progressDialog" && window->isVisible();
    });
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Times the paints of a window while it lives, a paint being asked for every 50 ms.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget& window) : m_window(window), m_last(NowMs()) {
        window.installEventFilter(this);
        QObject::connect(&m_ask, &QTimer::timeout, [this] { m_window.update(); });
        m_ask.start(50);
    }
    ~PaintWatch() override { m_window.removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // The longest time the window went without a paint, up to now.
    int64_t LongestGapMs() const { return std::max(m_longest, NowMs() - m_last); }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == &m_window && event->type() == QEvent::Paint) {
            const int64_t now = NowMs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        }
        return false;
    }

  private:
    QWidget& m_window;
    QTimer m_ask;
    int64_t m_last;
    int64_t m_longest = 0;
};

// Presses Cancel of the progress dialog once it has been up for afterMs.
class CancelPress {
  public:
    explicit CancelPress(int afterMs) {
        QObject::connect(&m_look, &QTimer::timeout, [this, afterMs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (pressedAt >= 0 || !modal || modal->objectName() != "progressDialog" ||
                !modal->isVisible())
                return;
            if (m_seenAt < 0) m_seenAt = NowMs();
            if (NowMs() - m_seenAt < afterMs) return;
            if (auto* cancel = modal->findChild<QPushButton*>("cancel")) {
                pressedAt = NowMs();
                cancel->click();
            }
        });
        m_look.start(20);
    }
    int64_t pressedAt = -1;

  private:
    QTimer m_look;
    int64_t m_seenAt = -1;
};

}  // namespace

// A logger in each fault mode: the window keeps painting while the read waits for the device,
// and Cancel ends the read at once with nothing added; a refused memory read ends the read
// at once with its message. The times are printed; their bounds are generous, for a busy
// machine (a frozen window went 19 s to over two minutes without a paint).
TEST_F(ReadDeviceLogTest, FaultyLoggerKeepsTheWindowPaintingAndCancelEndsTheRead) {
    constexpr int64_t kPaintBoundMs = 5000;
    constexpr int64_t kCancelBoundMs = 5000;
    // Cancel must come while the device is still waited for, which a busy machine could make
    // too late were the time-outs short: they keep their real lengths, which Cancel cuts short.
    LoggerClock::ShortenSpans(1);
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", tmp_.File("drive").c_str());
    Start();
    const struct {
        const char* name;
        std::vector<std::string> fault;
        int cancelAfterMs;  // -1: no Cancel
        std::vector<QString> messages;
    } cases[] = {
        {"silent device", {"--fault", "silent"}, 1000, {}},
        {"garbage", {"--fault", "garbage"}, 1000, {}},
        {"flood", {"--fault", "flood"}, 1000, {}},
        {"memory read ignored", {"--fault", "silent:PMTK182,7"}, 1500, {}},
        {"memory read refused",
         {"--fault", "refuse:PMTK182,7"},
         -1,
         {"Failed to read data from GPS module!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string flash = tmp_.File("flash");
        ASSERT_TRUE(WriteBytes(flash, dumptest::FiveSecondFlash(k2010, kFixes)));
        FakeLoggerProcess fake(loggertest::Concat(
            loggertest::Concat(loggertest::FamilyIdentity(3),
                               {"--flash-image", flash, "--flash-id", "C22016", "--firmware", "X",
                                "--record-count", "10", "--memory-used", "300"}),
            c.fault));
        fake.MapToPort(kPort);
        PaintWatch paints(Frame());
        std::optional<CancelPress> cancel;
        if (c.cancelAfterMs >= 0) cancel.emplace(c.cancelAfterMs);
        const int64_t start = NowMs();
        EXPECT_EQ(Read(), c.messages);
        const int64_t end = NowMs();
        const int64_t longest = paints.LongestGapMs();
        std::cout << c.name << ": read " << end - start << " ms, longest without a paint "
                  << longest << " ms";
        EXPECT_LT(longest, kPaintBoundMs);
        if (cancel) {
            ASSERT_GE(cancel->pressedAt, 0);
            std::cout << ", Cancel took effect after " << end - cancel->pressedAt << " ms";
            EXPECT_LT(end - cancel->pressedAt, kCancelBoundMs);
        }
        std::cout << "\n";
        EXPECT_EQ(logChanges_->count, 0);
        wivObjList lines;
        wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
        EXPECT_EQ(lines.GetCount(), 0);
        // The progress dialog stays up a moment with its last texts; it closes before the
        // window does.
        EXPECT_TRUE(testsupport::WaitFor([] { return !ProgressDialogShown(); }, 20000));
    }
}

// Clear Device Log against a logger that never answers the erase: the window keeps painting,
// and Cancel ends the command at once without a word and without offering the drive's files.
TEST_F(ReadDeviceLogTest, CancelEndsAnEraseTheLoggerNeverAnswers) {
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", tmp_.File("drive").c_str());
    Start();
    FakeLoggerProcess fake(loggertest::Concat(
        loggertest::FamilyIdentity(3),
        {"--flash-id", "C22016", "--firmware", "X", "--fault", "silent:PKWD839"}));
    fake.MapToPort(kPort);
    PaintWatch paints(Frame());
    CancelPress cancel(1500);
    prompts_.messages.clear();
    Frame().RunCommand(kCmdClearDeviceLog);
    const int64_t end = NowMs();
    ASSERT_GE(cancel.pressedAt, 0);
    std::cout << "erase: longest without a paint " << paints.LongestGapMs()
              << " ms, Cancel took effect after " << end - cancel.pressedAt << " ms\n";
    EXPECT_LT(paints.LongestGapMs(), 5000);
    EXPECT_LT(end - cancel.pressedAt, 5000);
    // The question before clearing, and nothing after it.
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

// A memory logger read with its photos: the ticked fixes become a track that outside tools read
// back with the same points and times, the port that answered is kept, the photos come once the
// read is done, and the recorded session played on a fresh workspace gives the same project.
TEST_F(ReadDeviceLogTest, MemoryLoggerWithPhotosReplaysToTheSameProject) {
    const std::string record = tmp_.File("session.cmd");
    photoFolder_ = tmp_.File("photos");
    fs::create_directories(photoFolder_);
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(photoFolder_ + "/shot.jpg"), "JPG"));
    Start({"-log:" + record});
    PhotoLibraryLink_A* photos = GetPhotoLibraryLink();
    ASSERT_NE(photos, nullptr);
    {
        const auto fake = MemoryLogger(tmp_);
        EXPECT_EQ(Read(), std::vector<QString>{kDone});
    }
    EXPECT_EQ(logChanges_->count, 1);
    EXPECT_EQ(Opt_GetGPSComPort(), kPort);

    // The photos wait until the map has drawn the new track.
    auto* timer = Frame().findChild<QTimer*>(kReadLogPhotoTimerName);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3500);
    EXPECT_EQ(photos->GetPhotoCount(), 0);
    // Its length checked, the wait is cut short: the photos come when it runs out.
    timer->start(0);
    EXPECT_TRUE(testsupport::WaitFor([timer] { return !timer->isActive(); }, 20000));
    EXPECT_EQ(photos->GetPhotoCount(), 1);

    EXPECT_EQ(SavedLines(u"Read"), "Ann2010/07/04_08:15\n");
    std::vector<TrackPoint> logged;
    for (int i = 0; i < kFixes; ++i)
        logged.push_back({47.25 + i * 0.001, 8.5, UtcText(k2010 + 5 * i)});
    ExpectSamePoints(ExportedPoints(), logged);
    const std::string dump = Sqlite("Read", ".dump");
    Stop();
    const std::string played = ReadBytes(record);
    const std::string photoCommand = texttest::Utf16LE(u"addPhotoFromFolder");
    EXPECT_NE(played.find(photoCommand), std::string::npos);
    EXPECT_EQ(played.find(photoCommand), played.rfind(photoCommand));

    // The same session on a fresh workspace, the dialogs answered as they opened.
    const ReplayHome replay(tmp_.File("replay-home"));
    const auto fake = MemoryLogger(tmp_);
    std::string out;
    EXPECT_EQ(RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &out), 0) << out;
    ASSERT_EQ(Workspace(), tmp_.File("replay-home") + "/Documents/Fyndel_Workspace/db.v2/");
    EXPECT_EQ(Sqlite("Read", ".dump"), dump);
}

namespace {

// The one line of the active project of that name; null without one.
wivLine_C* ProjectLine(const char16_t* name) {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, name, true);
    auto* pos = lines.GetHeadPosition();
    return pos ? static_cast<wivLine_C*>(lines.GetNext(pos)) : nullptr;
}

wivWayPoint_C* SecondPoint(const wivLine_C* line) {
    return line ? wivWayPoint_GetNext(wivLine_GetFirstWayPoint(line), kLevelNone) : nullptr;
}

// Runs a script command with its JSON arguments; whether it succeeded.
bool RunScript(const char16_t* name, const std::string& args) {
    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> json(reader.ParseA(args.c_str()));
    return json && cmdRegistry_C::Instance().Execute(name, *json) &&
           cmdRegistry_C::Instance().GetResult().status == kCmdSuccess;
}

// A logger whose track index holds two tracks of four records each, with their sports and
// calories.
std::unique_ptr<FakeLoggerProcess> SportLogger(const TempFolder& tmp) {
    constexpr uint32_t kStart = 373471509;  // 2011-11-01 14:05:09 UTC
    const sessiontest::IndexRecord tracks[] = {
        {1, "Morning Run", kStart, 0, 4, 300},
        {4, "Hill", kStart + 600, 4, 4, 1250},
    };
    std::string index;
    for (const auto& track : tracks) index += track.Bytes();
    std::string records;
    for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t time = i < 4 ? kStart + 60 * i : kStart + 600 + 60 * (i - 4);
        records += sessiontest::TrackRecord(time, 46.0f + 0.01f * i, 7.0f, 500 + 10 * i, 123);
    }
    auto fake = std::make_unique<FakeLoggerProcess>(
        loggertest::Concat(loggertest::FamilyIdentity(5),
                           {"--user-name", "Ann", "--track-count", "2", "--track-index",
                            sessiontest::WriteFile(tmp, "index", index), "--track-records",
                            sessiontest::WriteFile(tmp, "records", records)}));
    fake->MapToPort(kPort);
    return fake;
}

}  // namespace

// The device's tracks become activities with their sports and calories, kept in the project's
// "summary.txt"; merging, splitting, moving, removing and undoing carry the activities along,
// and the recorded session played on a fresh workspace gives the same sport database and cache.
TEST_F(ReadDeviceLogTest, SportActivitiesReplayToTheSameSportLog) {
    const std::string trip = apptest::MakeProjectFile(tmp_, u"Trip");
    const std::string record = tmp_.File("session.cmd");
    Start({"-log:" + record});
    SportLogLink_A* sportLog = GetSportLogLink();
    ASSERT_NE(sportLog, nullptr);
    ASSERT_EQ(prjCmdObj_C::Instance()->OpenProject(platform::FromUtf8(trip))->status, kCmdSuccess);
    ASSERT_NE(sportLog->GetSportTrackOfLine(ProjectLine(u"Ridge")), nullptr);
    {
        const auto fake = SportLogger(tmp_);
        EXPECT_EQ(Read(kCmdReadDeviceLogButton), std::vector<QString>{kDone});
    }
    wivLine_C* run = ProjectLine(u"Morning Run");
    wivLine_C* hill = ProjectLine(u"Hill");
    ASSERT_NE(sportLog->GetSportTrackOfLine(run), nullptr);
    ASSERT_NE(sportLog->GetSportTrackOfLine(hill), nullptr);
    EXPECT_EQ(sportLog->GetSportType(sportLog->GetSportTrackOfLine(run)), 1);
    const std::string summary = Workspace() + "Trip/summary.txt";
    const std::string working =
        platform::ToUtf8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "/summary.txt";
    EXPECT_EQ(ReadBytes(working), "Morning Run,300.000000;Hill,1250.000000;");

    EXPECT_TRUE(RunScript(u"mergeTrack", "{\"trackIdList\": [" + std::to_string(run->m_id) + ", " +
                                             std::to_string(hill->m_id) + "]}"));
    // The merged track and its activity take the first one's name, which the merged-away
    // activity gave up.
    wivLine_C* merged = ProjectLine(u"Morning Run");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(ProjectLine(u"Hill"), nullptr);
    EXPECT_TRUE(RunScript(u"splitTrack",
                          "{\"wayPointId\": " + std::to_string(SecondPoint(merged)->m_id) + "}"));
    wivLine_C* rest = ProjectLine(u"Morning Run_split");
    CSportTrack* restActivity = sportLog->GetSportTrackOfLine(rest);
    ASSERT_NE(restActivity, nullptr);
    // A moved point gives the activity its statistics again.
    const double length = restActivity->GetTotalDistance();
    EXPECT_TRUE(RunScript(
        u"moveObject",
        "{\"objectType\": \"waypoint\", \"objectId\": " + std::to_string(SecondPoint(rest)->m_id) +
            ", \"coord\": {\"lat\": 46.2, \"lng\": 7.1, \"alt\": 0}}"));
    EXPECT_GT(restActivity->GetTotalDistance(), length + 1);
    EXPECT_TRUE(RunScript(u"removeObject",
                          "{\"objectAry\": [{\"objectType\": \"track\", "
                          "\"objectId\": " +
                              std::to_string(ProjectLine(u"Ridge")->m_id) + "}]}"));
    EXPECT_TRUE(RunScript(u"undo", "{}"));
    ASSERT_EQ(prjCmdObj_C::Instance()->SaveProject()->status, kCmdSuccess);
    Stop();
    const std::string dump = Sqlite("_SportProjIndex_", ".dump");
    EXPECT_EQ(Sqlite("_SportProjIndex_",
                     "SELECT l.fName || ' ' || v.fValue FROM Line l JOIN TypeD t ON l.fTypeID = "
                     "t.fID JOIN Val v ON v.fStartID = l.fID AND v.fStartType = 11 JOIN ValD d "
                     "ON v.fEndID = d.fID WHERE t.fName = 'TypeTrack' AND d.fName = "
                     "'FieldCaloriesValue' ORDER BY l.fName"),
              // The merged calories shared by the two parts of the split, by their timers.
              "Morning Run 129.166667\nMorning Run_split 1420.833333\n");
    const std::string cache = ReadBytes(summary);
    EXPECT_EQ(cache, "Morning Run,300.000000;Hill,1250.000000;");

    const std::string home = tmp_.File("replay-home");
    const ReplayHome replay(home);
    const auto fake = SportLogger(tmp_);
    std::string out;
    EXPECT_EQ(RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &out), 0) << out;
    ASSERT_EQ(Workspace(), home + "/Documents/Fyndel_Workspace/db.v2/");
    EXPECT_EQ(Sqlite("_SportProjIndex_", ".dump"), dump);
    EXPECT_EQ(ReadBytes(Workspace() + "Trip/summary.txt"), cache);
}

// A logger that keeps a track index, then the GPX logs of a removable drive when no logger
// answers: every track ticked in the lists becomes a track with the logged points and times.
TEST_F(ReadDeviceLogTest, TrackIndexLoggerThenTheDrivesLogs) {
    Start();

    // Three tracks of 2, 1 and 3 records a minute apart.
    constexpr uint32_t kStart = 373471509;  // 2011-11-01 14:05:09 UTC
    const sessiontest::IndexRecord tracks[] = {
        {1, "Morning Run", kStart, 0, 2, 300},
        {0, "", kStart + 120, 2, 1, 0},
        {4, "Hill", kStart + 180, 3, 3, 1250},
    };
    std::string index;
    for (const auto& track : tracks) index += track.Bytes();
    std::string records;
    std::vector<TrackPoint> logged;
    for (uint32_t i = 0; i < 6; ++i) {
        records += sessiontest::TrackRecord(kStart + 60 * i, 46.0f + i, 7.0f, 500, 123);
        logged.push_back({46.0 + i, 7.0, UtcText(kDeviceEpoch + kStart + 60 * i)});
    }
    {
        FakeLoggerProcess fake(
            loggertest::Concat(loggertest::FamilyIdentity(5),
                               {"--user-name", "Ann", "--track-count", "3", "--track-index",
                                sessiontest::WriteFile(tmp_, "index", index), "--track-records",
                                sessiontest::WriteFile(tmp_, "records", records)}));
        fake.MapToPort(kPort);
        EXPECT_EQ(Read(kCmdReadDeviceLogButton), std::vector<QString>{kDone});
    }
    EXPECT_EQ(logChanges_->count, 1);
    EXPECT_EQ(Opt_GetGPSComPort(), kPort);

    // No logger on the port now: the drive's logs are offered.
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", tmp_.File("drive").c_str());
    ASSERT_TRUE(
        WriteBytes(tmp_.File("drive/track/Lake.gpx"),
                   "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
                   "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                   "<trkpt lat=\"47.1\" lon=\"8.1\"><time>2012-05-06T07:08:09Z</time></trkpt>"
                   "<trkpt lat=\"47.2\" lon=\"8.2\"><time>2012-05-06T07:09:09Z</time></trkpt>"
                   "</trkseg></trk></gpx>"));
    logged.push_back({47.1, 8.1, "2012/05/06,07:08:09"});
    logged.push_back({47.2, 8.2, "2012/05/06,07:09:09"});
    EXPECT_EQ(Read(), std::vector<QString>{kDone});
    EXPECT_EQ(logChanges_->count, 1);

    EXPECT_EQ(SavedLines(u"Index"), "Morning Run\nAnn-20111101-14:07\nHill\nLake\n");
    ExpectSamePoints(ExportedPoints(), logged);
}

// GPX logs of a drive that leave out times or heights, in part or in whole: exported again, no
// point has a time or a height its source file did not give it (gpsbabel reads both), and the
// export validates as GPX 1.1.
TEST_F(ReadDeviceLogTest, TheDrivesLogsExportWithoutMadeUpTimesOrHeights) {
    Start();
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", tmp_.File("drive").c_str());
    const std::string head =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>";
    const std::string tail = "</trkseg></trk></gpx>";
    const std::string files[][2] = {
        {"Timed.gpx",
         "<trkpt lat=\"47.1\" lon=\"8.1\"><ele>410.5</ele><time>2012-05-06T07:08:09Z</time>"
         "</trkpt><trkpt lat=\"47.11\" lon=\"8.11\"><ele>412</ele>"
         "<time>2012-05-06T07:09:09Z</time></trkpt>"},
        {"Untimed.gpx",
         "<trkpt lat=\"47.2\" lon=\"8.2\"/><trkpt lat=\"47.21\" lon=\"8.21\"><ele>300</ele>"
         "</trkpt><trkpt lat=\"47.22\" lon=\"8.22\"></trkpt>"},
        {"Mixed.gpx",
         "<trkpt lat=\"47.3\" lon=\"8.3\"/><trkpt lat=\"47.31\" lon=\"8.31\"><ele>500</ele>"
         "<time>2012-05-07T10:00:00Z</time></trkpt><trkpt lat=\"47.32\" lon=\"8.32\">"
         "<time>2012-05-07T10:01:00Z</time></trkpt>"},
    };
    std::vector<BabelPoint> sources;
    for (const auto& file : files) {
        const std::string path = tmp_.File("drive/track/" + file[0]);
        ASSERT_TRUE(WriteBytes(path, head + file[1] + tail));
        for (const BabelPoint& p : PointsWithHeightsRead(path)) sources.push_back(p);
    }
    SortByPosition(sources);
    ASSERT_EQ(sources.size(), 8u);
    EXPECT_EQ(Read(), std::vector<QString>{kDone});

    const std::string exported = ExportProject();
    writertest::ExpectValidGpx11(exported);
    std::vector<BabelPoint> read = PointsWithHeightsRead(exported);
    SortByPosition(read);
    ASSERT_EQ(read.size(), sources.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(read[i].lat, sources[i].lat, 1e-5);
        EXPECT_NEAR(read[i].lon, sources[i].lon, 1e-5);
        EXPECT_EQ(read[i].time, sources[i].time);
        EXPECT_EQ(read[i].alt.has_value(), sources[i].alt.has_value());
        if (read[i].alt && sources[i].alt) {
            EXPECT_NEAR(*read[i].alt, *sources[i].alt, 0.051);
        }
    }
}

// What the user sees when "Successfully read logged data." comes, for a drive's log whose every
// point is named (as such loggers write them): the web map's page holds the track and every
// placemark, drawn as clusters and placemarks on their own that fit the screen, and the Track
// List lists the track. The message came before any of it was drawn.
TEST_F(ReadDeviceLogTest, TheSuccessMessageComesWhenTheMapAndTheTrackListShowTheRead) {
    constexpr int kNamed = 2000;
    std::string gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>";
    char point[200];
    for (int i = 0; i < kNamed; ++i) {
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>400</ele>"
                      "<time>2024-05-01T08:%02d:%02dZ</time><name>TP%07d</name></trkpt>",
                      47.0 + i * 0.00003, 8.0 + i * 0.00004, i / 60 % 60, i % 60, i + 1);
        gpx += point;
    }
    gpx += "</trkseg></trk></gpx>";
    ASSERT_TRUE(WriteBytes(tmp_.File("drive/track/Logged.gpx"), gpx));
    const ScopedEnv drives("GTS_REMOVABLE_DRIVES", tmp_.File("drive").c_str());
    // The page's scripts and the map library.
    SetProgramResourceFolder(apptest::BuildResources());
    Start({}, true);
    Frame().show();
    auto* map = dynamic_cast<CGoogleMapPane*>(Frame().Pane(FramePaneKind::kWebMap));
    auto* tracks = dynamic_cast<CTrackListDlg*>(Frame().Pane(FramePaneKind::kTrackList));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(tracks, nullptr);

    struct Seen {
        int logChanges = -1;
        QVariantList page;
        int trackRows = -1;
    };
    // The prompts answer as the fixture's do, and look at the windows when the message comes.
    class AtTheMessage : public ScriptedPrompts {
      public:
        std::function<void()> look;
        int Message(QWidget* owner, const QString& text, uint32_t style,
                    const QString& caption) override {
            if (text == kDone && look) look();
            return ScriptedPrompts::Message(owner, text, style, caption);
        }
    } prompts;
    Seen seen;
    prompts.look = [&] {
        seen.logChanges = logChanges_->count;
        seen.page = browsertest::Eval(
                        *map->View()->GetBrowser(),
                        "(function () { var v = window.gvoMapView; if (!v || !v.map()) return [];"
                        " var points = 0; v.map().eachLayer(function (l) { if (l instanceof"
                        " L.Polyline) points = Math.max(points, l.getLatLngs().length); });"
                        " return [v.placemarkCount(), v.placemarkMarks(), points]; })()")
                        .toList();
        seen.trackRows = tracks->GetGrid()->model()->rowCount();
    };
    logChanges_->count = 0;
    Frame().RunCommand(kCmdReadDeviceLog);
    EXPECT_EQ(prompts.messages, std::vector<QString>{kDone});
    EXPECT_EQ(seen.logChanges, 1);
    ASSERT_EQ(seen.page.size(), 3);
    EXPECT_EQ(seen.page[0].toInt(), kNamed);
    EXPECT_GT(seen.page[1].toInt(), 0);
    EXPECT_LT(seen.page[1].toInt(), 300);
    EXPECT_GT(seen.page[2].toInt(), 1);
    EXPECT_EQ(seen.trackRows, 1);
}
