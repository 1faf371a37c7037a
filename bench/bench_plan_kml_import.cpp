// A KML file of the shape users bring to the planner (about 10 MB: 30,201 placemarks, of them
// 605 lines of 500 points each and 29,596 points), imported into a plan through the planner's
// own window: Import KML, its progress dialog, the plan, and the map page until every
// placemark and route is drawn. The planner took three minutes with the file and 1.1 GB. The
// verdict: file to drawn within 20 s, and the planner's process at most 300 MB at its peak. The
// XML parser reading the same file runs first as the baseline, for the ratio printed beside.
//
// The planner runs with a home, workspace and settings of the run's own in a temporary folder,
// on the offscreen platform, its map without tiles (nothing leaves the machine).
//
// Usage: bench_plan_kml_import [lines [points a line [free placemarks]]]
//        (default 605 500 29596)
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/ui_prompts.h"
#include "base/xml_tree_reader.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/page_wait.h"
#include "bench/process_memory.h"
#include "planner/plan_model.h"
#include "planner/planner_events.h"
#include "planner/planner_options.h"
#include "planner/ui/kalvermont_app.h"
#include "planner/ui/plan_map_view.h"
#include "planner/ui/planner_ids.h"
#include "planner/ui/planner_main_frame.h"
#include "planner/ui/planner_program.h"
#include "platform/utf16.h"
#include "store/projects/event_trigger.h"
#include "tests/app_ui/printed_prompts.h"
#include "webmap/ui/web_browser.h"

namespace {

using benchpage::WaitFor;
using benchtiming::Stopwatch;
using benchtiming::Timing;

constexpr double kLimitSeconds = 20;
constexpr long kLimitKb = 300 * 1024;

// Answers the planner's questions as a user who picks the file would; notices are printed.
class BenchPrompts : public PrintedPrompts {
  public:
    QString file;
    QStringList OpenFiles(QWidget*, const QString&) override { return {file}; }
    QString OpenFile(QWidget*, const QString&, int*) override { return file; }
};

// Lines of points a few metres apart across the Alps, and free placemarks between them, as a
// route planning site writes them: names, a style, coordinates with six decimals and a height.
bool WriteKml(const std::string& path, int lines, int points, int placemarks) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>Alps</name>\n"
           "<Style id=\"track\"><LineStyle><color>ff0000ff</color><width>3</width></LineStyle>"
           "</Style>\n";
    char text[160];
    for (int line = 0; line < lines; ++line) {
        out << "<Placemark><name>Stage " << line + 1
            << "</name><styleUrl>#track</styleUrl><LineString><coordinates>\n";
        for (int i = 0; i < points; ++i) {
            std::snprintf(text, sizeof text, "%.6f,%.6f,%d ", 6.0 + i * 2e-4 + line * 1e-3,
                          45.0 + line * 4e-3 + (i % 50) * 1e-5, 400 + i % 900);
            out << text;
        }
        out << "\n</coordinates></LineString></Placemark>\n";
    }
    for (int i = 0; i < placemarks; ++i) {
        std::snprintf(text, sizeof text,
                      "<Placemark><name>Place %d</name><Point><coordinates>%.6f,%.6f,%d"
                      "</coordinates></Point></Placemark>\n",
                      i + 1, 6.0 + (i % 400) * 3e-4, 45.0 + (i / 400) * 3e-2, 500 + i % 1000);
        out << text;
    }
    out << "</Document></kml>\n";
    return static_cast<bool>(out);
}

// The number the page's script gives, -1 while it gives none.
int PageNumber(QWebEnginePage* page, const QString& script) {
    const QVariant value = benchpage::Run(page, script);
    return value.isValid() ? value.toInt() : -1;
}

// The resident memory of the process's children (the web engine's renderer and helpers), kB.
long ChildrenKb() {
    long total = 0;
    for (const benchmemory::Descendant& process : benchmemory::Descendants(1))
        total += std::max(0L, process.rssKb);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 605;
    const int points = argc > 2 ? std::max(2, std::atoi(argv[2])) : 500;
    const int placemarks = argc > 3 ? std::max(0, std::atoi(argv[3])) : 29596;
    const std::string folder = benchfolder::Make("bench-plan-kml-import");
    if (folder.empty()) return 1;
    const std::string root = folder;
    // Nothing of the user's own home is read or written.
    for (const char* sub : {"home", "home/Documents", "config", "state", "data", "cache"})
        std::filesystem::create_directories(root + "/" + sub);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);

    const std::string kml = root + "/alps.kml";
    if (!WriteKml(kml, lines, points, placemarks)) {
        std::fprintf(stderr, "the file could not be written\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    const auto bytes = std::filesystem::file_size(kml);

    int qtArgc = 1;
    char name[] = "bench_plan_kml_import";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    SetUpPlannerPlatform();
    SetProgramResourceFolder(std::string(GTS_BINARY_DIR) + "/resources/");
    Opt_SetMapTileUrl(u"");
    PlannerOpt_SetWorkspaceLocation(platform::FromUtf8(root + "/home/Documents/Workspace"));
    BenchPrompts prompts;
    prompts.file = QString::fromStdString(kml);
    SetPrompts(&prompts);

    // The baseline: the XML parser alone reads the file into its tree.
    const Stopwatch parseWatch;
    bool parsed = false;
    {
        quvoXmlParser parser;
        parsed = parser.ParseFile(platform::FromUtf8(kml).c_str(), nullptr);
    }
    const Timing parse = parseWatch.Stop();

    int code = 1;
    {
        CKalvermontApp app(PlannerProgramParts());
        char arg0[] = "Kalvermont";
        char* args[] = {arg0, nullptr};
        if (!parsed || !app.InitInstance(1, args)) {
            std::fprintf(stderr, "the planner did not start\n");
        } else {
            CPlannerMainFrame& frame = *app.MainFrame();
            QWebEnginePage* page = frame.MapView()->GetBrowser()->GetDocument();
            const bool ready =
                WaitFor([&] { return PageNumber(page, "window.gvoPlanMap ? 1 : 0") == 1; }, 120000);
            // The plan the import goes into, as the project tree makes it active.
            if (!g_curPlan && !g_planList.empty()) g_curPlan = g_planList.front().get();
            CEventTrigger::Instance().Fire(-1, EvtActivePlanChange{});
            WaitFor([&] { return PageNumber(page, "window.gvoPlanMap ? 1 : 0") == 1; }, 120000);
            const long before = benchmemory::StatusKb("VmRSS");
            benchmemory::ResetPeak();
            const Stopwatch watch;
            frame.Action(plannerid::kCmdImportKml)->trigger();
            const Timing imported = watch.Stop();
            const long importPeak = benchmemory::StatusKb("VmHWM");
            const QString drawn = QStringLiteral(
                "window.gvoPlanMap ? gvoPlanMap.markerCount() + gvoPlanMap.lineCount() : -1");
            const int expected = placemarks + lines;
            const bool complete =
                ready && WaitFor([&] { return PageNumber(page, drawn) >= expected; }, 600000);
            const Timing total = watch.Stop();
            const long peak = benchmemory::StatusKb("VmHWM");
            const long page_kb = ChildrenKb();
            const size_t routes = g_curPlan ? g_curPlan->GetRoutes().size() : 0;
            const size_t marks = g_curPlan ? g_curPlan->GetPlacemarks().size() : 0;
            benchtiming::PrintLoad();
            std::printf("KML of %d lines of %d points and %d placemarks, %.1f MB\n", lines, points,
                        placemarks, bytes / 1048576.0);
            std::printf("  baseline: XML parse of the file      %7.3f s wall  %7.3f s cpu\n",
                        parse.wall, parse.cpu);
            std::printf("  import into the plan (dialog closed) %7.3f s wall  %7.3f s cpu\n",
                        imported.wall, imported.cpu);
            std::printf("  file to drawn on the map page        %7.3f s wall  %7.3f s cpu\n",
                        total.wall, total.cpu);
            std::printf("  ratio to the parse (wall)            %7.1f\n", total.wall / parse.wall);
            std::printf("  plan: %zu routes, %zu placemarks; page drew %s\n", routes, marks,
                        complete ? "them all" : "NOT all");
            std::printf(
                "  planner memory: %ld MB before, %ld MB at the import's peak, %ld MB at the "
                "peak to drawn (limit %ld MB); web engine processes now %ld MB\n",
                before / 1024, importPeak / 1024, peak / 1024, kLimitKb / 1024, page_kb / 1024);
            const bool met = complete && routes == static_cast<size_t>(lines) &&
                             marks == static_cast<size_t>(placemarks) &&
                             total.wall <= kLimitSeconds && peak <= kLimitKb;
            std::printf("file to drawn %.1f s (limit %.0f s), peak %ld MB (limit %ld MB): %s\n",
                        total.wall, kLimitSeconds, peak / 1024, kLimitKb / 1024,
                        met ? "met" : "MISSED");
            code = met ? 0 : 2;
        }
        app.ExitInstance();
    }
    SetPrompts(nullptr);
    std::filesystem::remove_all(folder);
    return code;
}
