// From a logger's file to the screen through the program's own road, as a user meets it: the
// tracker runs offscreen in a process of its own for each file, "Read Device Log..." finds no
// logger and offers the file of the removable drive, a GPX log of n points each named as such
// loggers write them (bench/named_track_file.h), and the user presses OK in the file list. It
// times the search for a logger, from OK in the read-log dialog to the file list, and from OK in
// the file list (Enter in the dialog)
//   - the import's end: LogChange on the program bus;
//   - the result on the screen: "Successfully read logged data.", which the program shows once
//     the web map's page has reported that it drew the data; the bench then checks on its own
//     that the page holds the track and every placemark, shown as at most a screenful of marks
//     (clusters and placemarks on their own), and that the Track List lists the track;
//   - the area map: after the message, the Track Editor page chosen and painted;
// and it takes the peak resident memory of the tracker's process and of its largest child
// process.
//
// Verdicts, on the wall clock (the page draws in a process of its own, so our CPU time would
// leave most of the work out; the machine's load is printed beside them):
// - ahead of the figures users reported: the result is on the screen sooner than the tracker
//   showed the track before (7.6 s at 2,500 points, 8.9 s at 20,000, 36 s at 100,000) and sooner
//   than a peer viewer drew the same file from its start (5.0, 5.1 and 7.9 s);
// - within a second of the import's end at 100,000 points and more (5 s at 1,000,000);
// - the area map painted within a second (5 s at 1,000,000);
// - at 100,000 points the tracker's process peaks below the peer viewer's 340 MB;
// - the file list within a second of OK in the read-log dialog: with no logger on a port, the
//   search for one costs the user nothing to speak of.
//
// Usage: bench_file_to_screen [points ...]   (default 2500 20000 100000)
//        bench_file_to_screen --run FILE POINTS HOME   (one run, by the bench itself)
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "app/ui/frame_panes.h"
#include "app/ui/main_frame.h"
#include "app/ui/tab_page_wnds.h"
#include "base/x_message_box_params.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/named_track_file.h"
#include "bench/process_memory.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "program/tracker_program.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "tests/app_ui/printed_prompts.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const char kDone[] = "Successfully read logged data.";
// The longest a run may take before the bench gives it up.
constexpr int kRunLimitMs = 600000;

double Since(Clock::time_point start, Clock::time_point t) {
    return std::chrono::duration<double>(t - start).count();
}

// --- One run, in the bench's child process ---------------------------------------------------

// What a run finds.
struct Figures {
    Clock::time_point asked, listed, ok, imported, shown;
    bool haveAsked = false, haveListed = false, haveOk = false, haveImported = false,
         haveShown = false;
    double areaSeconds = -1;
    int placemarks = -1;  // on the page
    int marks = -1;       // drawn for them
    int trackPoints = -1;
    int trackRows = -1;
    std::vector<std::string> otherMessages;
};

// Every message is answered OK (Yes where it asks), file and print dialogs are cancelled; the
// success message is when the user sees the result, and what the windows show then is taken
// down.
class BenchPrompts : public PrintedPrompts {
  public:
    explicit BenchPrompts(Figures& figures) : m_figures(figures) {}
    std::function<void()> onDone;

    int Message(QWidget*, const QString& text, uint32_t style, const QString&) override {
        if (text == kDone && !m_figures.haveShown) {
            m_figures.shown = Clock::now();
            m_figures.haveShown = true;
            if (onDone) onDone();
        } else {
            m_figures.otherMessages.push_back(text.toStdString());
        }
        return (style & kXmbButtonSetMask) == kXmbYesNo ? kXmbIdYes : kXmbIdOk;
    }

  private:
    Figures& m_figures;
};

struct ImportEnd {
    explicit ImportEnd(Figures& figures) : figures(figures) {}
    void OnLogChange(const EvtLogChange&) {
        if (figures.haveImported) return;
        figures.imported = Clock::now();
        figures.haveImported = true;
    }
    Figures& figures;
    CEventListener<&ImportEnd::OnLogChange> events{this};
};

QVariant Eval(QWebEnginePage& page, const QString& script) {
    auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    page.runJavaScript(script, [answer](const QVariant& v) { *answer = {true, v}; });
    QElapsedTimer waited;
    waited.start();
    while (!answer->first && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return answer->second;
}

// What the windows show at the success message.
void TakeDown(CMainFrame& frame, Figures& figures) {
    if (auto* map = dynamic_cast<CGoogleMapPane*>(frame.Pane(FramePaneKind::kWebMap))) {
        QWebEnginePage& page = *map->View()->GetBrowser()->GetDocument();
        const QVariantList got =
            Eval(page,
                 "(function () { var v = window.gvoMapView; if (!v || !v.map()) return [];"
                 " var points = 0; v.map().eachLayer(function (l) {"
                 "   if (l instanceof L.Polyline) points = Math.max(points, l.getLatLngs().length);"
                 " }); return [v.placemarkCount(), v.placemarkMarks(), points]; })()")
                .toList();
        if (got.size() == 3) {
            figures.placemarks = got[0].toInt();
            figures.marks = got[1].toInt();
            figures.trackPoints = got[2].toInt();
        }
    }
    if (auto* tracks = dynamic_cast<CTrackListDlg*>(frame.Pane(FramePaneKind::kTrackList)))
        figures.trackRows = tracks->GetGrid()->model()->rowCount();
}

// Read Device Log from the menu, the dialogs answered as the user would, the area map shown
// after the message.
void Scenario(CMainFrame& frame, Figures& figures, BenchPrompts& prompts) {
    prompts.onDone = [&frame, &figures] { TakeDown(frame, figures); };
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&figures] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        const bool fileList = qobject_cast<CDlgReadLogFromFile*>(modal) != nullptr;
        if (!fileList && !qobject_cast<CDlgReadLogAndPhoto*>(modal)) return;
        auto* ok = modal->findChild<QPushButton*>("1");
        if (!ok) return;
        const Clock::time_point now = Clock::now();
        if (fileList) {
            if (!figures.haveListed) figures.listed = now;
            figures.haveListed = true;
            figures.ok = now;
            figures.haveOk = true;
        } else {
            figures.asked = now;
            figures.haveAsked = true;
        }
        ok->click();
    });
    answer.start(5);
    frame.RunCommand(kCmdReadDeviceLog);
    answer.stop();
    // The Track Editor page: the area map of the read track.
    if (CTabPageWnds* maps = frame.MapTabs(); maps && maps->count() > 1) {
        const Clock::time_point start = Clock::now();
        maps->setCurrentIndex(1);
        if (QWidget* page = maps->currentWidget()) {
            page->grab();
            figures.areaSeconds = Since(start, Clock::now());
        }
    }
}

// The largest peak resident memory of the processes below ours (the engine's renderers; its
// zygote starts them), in kB.
long LargestChildPeakKb() {
    long largest = -1;
    for (const benchmemory::Descendant& process : benchmemory::Descendants())
        largest = std::max(largest, process.peakKb);
    return largest;
}

int RunOne(const std::string& file, uint32_t n, const std::string& home) {
    const std::string drive = home + "/drive";
    fs::create_directories(drive + "/track");
    fs::create_directories(home + "/Documents");
    fs::copy_file(file, drive + "/track/" + fs::path(file).filename().string(),
                  fs::copy_options::overwrite_existing);
    setenv("HOME", home.c_str(), 1);
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const std::string folder = home + "/." + variable;
        fs::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }
    setenv("GTS_REMOVABLE_DRIVES", drive.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (getuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);

    Figures figures;
    BenchPrompts prompts(figures);
    SetPrompts(&prompts);
    std::unique_ptr<ImportEnd> importEnd;
    TrackerParts parts = ProgramParts();
    parts.frameSetups.push_back([&](CMorrowvaneApp& app) {
        CMainFrame& frame = *app.MainFrame();
        importEnd = std::make_unique<ImportEnd>(figures);
        // Once the program waits for the user in its event loop.
        auto* started = new QTimer(&frame);
        QObject::connect(started, &QTimer::timeout, &frame, [&, started] {
            if (QThread::currentThread()->loopLevel() == 0) return;
            started->stop();
            Scenario(frame, figures, prompts);
            // The read project is no one's to keep.
            app.CloseMainFrame();
        });
        started->start(10);
        // A run that never ends is given up.
        QTimer::singleShot(kRunLimitMs, &frame, [&app] { app.CloseMainFrame(); });
    });
    char name[] = "Dravensor_daze";
    char* argv[] = {name, nullptr};
    benchmemory::ResetPeak();
    RunTracker(1, argv, std::move(parts));
    importEnd.reset();
    SetPrompts(nullptr);

    const long ownPeak = benchmemory::StatusKb("VmHWM");
    const long childPeak = LargestChildPeakKb();
    for (const std::string& message : figures.otherMessages)
        std::fprintf(stderr, "message: %s\n", message.c_str());
    const bool complete = figures.haveAsked && figures.haveListed && figures.haveOk &&
                          figures.haveImported && figures.haveShown;
    std::printf("result %u %d %.3f %.3f %.3f %.3f %d %d %d %d %ld %ld\n", n, complete ? 1 : 0,
                complete ? Since(figures.asked, figures.listed) : -1.0,
                complete ? Since(figures.ok, figures.imported) : -1.0,
                complete ? Since(figures.ok, figures.shown) : -1.0, figures.areaSeconds,
                figures.placemarks, figures.marks, figures.trackPoints, figures.trackRows, ownPeak,
                childPeak);
    return complete ? 0 : 1;
}

// --- The bench ---------------------------------------------------------------------------------

struct Reported {
    uint32_t points;
    double tracker;  // s, the tracker to the track on the screen before
    double peer;     // s, the peer viewer from its start to the track drawn
};

constexpr Reported kReported[] = {{2500, 7.6, 5.0}, {20000, 8.9, 5.1}, {100000, 36.0, 7.9}};
constexpr double kPeerMegabytes = 340;

struct Result {
    uint32_t points = 0;
    bool complete = false;
    double listed = -1, imported = -1, shown = -1, area = -1;
    int placemarks = -1, marks = -1, trackPoints = -1, trackRows = -1;
    long ownKb = -1, childKb = -1;
};

bool RunChild(const char* self, const std::string& file, uint32_t n, const std::string& home,
              Result& result) {
    const std::string command =
        std::string("'") + self + "' --run '" + file + "' " + std::to_string(n) + " '" + home + "'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, out)) {
        int complete = 0;
        if (std::sscanf(line, "result %u %d %lf %lf %lf %lf %d %d %d %d %ld %ld", &result.points,
                        &complete, &result.listed, &result.imported, &result.shown, &result.area,
                        &result.placemarks, &result.marks, &result.trackPoints, &result.trackRows,
                        &result.ownKb, &result.childKb) == 12) {
            result.complete = complete == 1;
            found = true;
        }
    }
    return pclose(out) == 0 && found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0)
        return RunOne(argv[2], static_cast<uint32_t>(std::atol(argv[3])), argv[4]);
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<uint32_t>(std::atol(argv[i])));
    if (sizes.empty()) sizes = {2500, 20000, 100000};

    const std::string folder = benchfolder::Make("bench-file-to-screen");
    if (folder.empty()) return 1;
    benchtiming::PrintLoad();
    std::printf("Read Device Log of a GPX file of named points, from OK in the file list:\n");
    std::printf(
        "  points  file list   imported  on screen  after import  area map  placemarks"
        "  marks  own MB  child MB\n");
    bool pass = true;
    for (uint32_t n : sizes) {
        const std::string file = std::string(folder) + "/logged_" + std::to_string(n) + ".gpx";
        if (!namedtrack::WriteTrackFile(file, n, namedtrack::Shape::kNamed)) return 1;
        const std::string home = std::string(folder) + "/home-" + std::to_string(n);
        Result r;
        const bool ran = RunChild(argv[0], file, n, home, r);
        fs::remove_all(home);
        fs::remove(file);
        // Every point on the page and in the one track listed; marks no more than fit.
        const bool whole = ran && r.complete && r.placemarks == static_cast<int>(n) &&
                           r.trackPoints > 1 && r.trackRows == 1 && r.marks > 0 && r.marks <= 2000;
        if (!whole) {
            std::printf(
                "  %7u   the run failed or showed less than the file holds "
                "(placemarks %d, marks %d, track points %d, tracks listed %d)\n",
                n, r.placemarks, r.marks, r.trackPoints, r.trackRows);
            pass = false;
            continue;
        }
        const double after = r.shown - r.imported;
        std::printf("  %7u  %7.2f s  %7.2f s  %7.2f s  %9.2f s  %6.2f s  %10d  %5d  %6.0f  %8.0f\n",
                    n, r.listed, r.imported, r.shown, after, r.area, r.placemarks, r.marks,
                    r.ownKb / 1024.0, r.childKb / 1024.0);
        const bool listedSoon = r.listed <= 1.0;
        std::printf("           file list %.2f s after OK in the read-log dialog (limit 1 s): %s\n",
                    r.listed, listedSoon ? "pass" : "FAIL");
        pass = pass && listedSoon;
        for (const Reported& reported : kReported) {
            if (reported.points != n) continue;
            const double limit = std::min(reported.tracker, reported.peer);
            const bool ahead = r.shown < limit;
            std::printf("           on screen %.2f s, reported: tracker %.1f s, peer %.1f s: %s\n",
                        r.shown, reported.tracker, reported.peer, ahead ? "ahead" : "BEHIND");
            pass = pass && ahead;
        }
        if (n >= 100000) {
            const double limit = n >= 1000000 ? 5.0 : 1.0;
            const bool soon = after <= limit && r.area <= limit;
            std::printf("           after the import %.2f s, area map %.2f s (limit %.0f s): %s\n",
                        after, r.area, limit, soon ? "pass" : "FAIL");
            pass = pass && soon;
        }
        if (n == 100000) {
            const double mb = r.ownKb / 1024.0;
            const bool small = mb < kPeerMegabytes;
            std::printf("           memory %.0f MB, peer %.0f MB: %s\n", mb, kPeerMegabytes,
                        small ? "pass" : "FAIL");
            pass = pass && small;
        }
    }
    fs::remove_all(folder);
    benchtiming::PrintLoad();
    std::printf("verdict: %s\n", pass ? "pass" : "FAIL");
    return pass ? 0 : 1;
}
