// The area map over one recorded path of 1,000,000 points against the same path of 10,000 (the
// baseline), each fitted in a 1000 x 700 window and four levels in, centred on the middle of the
// path: drawing the frame, a pan step with its new frame, and a pick each cost at most three
// times more on the long path. The window takes the leaves of the line that meet its box and
// the points of the level shown; a walk over all points would cost a hundred times more.
//
// Usage: bench_area_map [rounds]   (default 3)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "webmap/map_viewport.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kFrames = 20;
constexpr int kPicks = 2000;

struct Path {
    wivProjectDB db;
    wivLine_C* line = nullptr;
    double lon = 0, lat = 0;  // the middle point
    int level = 0;
};

bool Open(Path& path, const std::string& file, uint32_t n) {
    if (longtrack::WriteRecordedProject(file, n).wall < 0) return false;
    const std::u16string wfile = longtrack::U16(file);
    if (!wivProjectDB_Open(&path.db, wfile.c_str())) return false;
    wivObjList lines;
    if (wivProjectDB_ListLines(&path.db, lines, nullptr, true) < 1) return false;
    auto* head = lines.GetHeadPosition();
    path.line = static_cast<wivLine_C*>(lines.GetNext(head));
    wivGeoBox box;
    if (!wivLine_GetBounds(path.line, box)) return false;
    path.level =
        MapViewport_FitLevel(box.min.lon, box.max.lon, box.min.lat, box.max.lat, kWidth, kHeight) +
        4;
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(path.line);
    for (uint32_t i = 0; wp && i < n / 2; ++i) wp = wivWayPoint_GetNext(wp, -1);
    if (!wp) return false;
    path.lon = wp->fLongitude;
    path.lat = wp->fLatitude;
    return true;
}

// Frames, pan steps and picks on the path.
benchtiming::Timing Work(CMainAreaMapWnd& wnd, Path& path, int& drawn) {
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    MapViewport& view = MapViewport::Instance();
    view.SetView(path.lon, path.lat, path.level, kWidth, kHeight);
    drawn = 0;
    const benchtiming::Stopwatch watch;
    for (int i = 0; i < kFrames; ++i) {
        wnd.PanBy(i % 2 ? 10 : -10, 0);
        QPainter painter(&frame);
        wivLineHdl_C line(path.line);
        drawn += line.DrawPolyline(wnd, painter, Qt::red, 3, 0, false);
    }
    const QPoint centre(kWidth / 2, kHeight / 2);
    for (int i = 0; i < kPicks; ++i) {
        const QPoint at = centre + QPoint(i % 40 - 20, i % 30 - 15);
        wivLineHdl_C line(path.line);
        const QRect rect(at - QPoint(4, 4), QSize(8, 8));
        if (line.HitDistance(wnd, rect, at) >= 0) line.PickVertex(wnd, rect, at);
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    char folder[] = "/tmp/bench-area-map-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    Path longPath, shortPath;
    const bool opened = Open(longPath, std::string(folder) + "/long.poi", 1000000u) &&
                        Open(shortPath, std::string(folder) + "/short.poi", 10000u);
    if (!opened) {
        std::fprintf(stderr, "the projects could not be written or opened\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    CMainAreaMapWnd wnd(nullptr);
    wnd.resize(kWidth, kHeight);
    wnd.SetViewRect(nullptr);
    int drawnLong = 0, drawnShort = 0;
    benchtiming::Timing best, baseline;
    const bool ok = benchtiming::BestOfRounds(
        rounds, [&] { return Work(wnd, longPath, drawnLong); },
        [&] { return Work(wnd, shortPath, drawnShort); }, best, baseline);
    std::filesystem::remove_all(folder);
    if (!ok) return 1;
    std::printf(
        "%d frames with pan steps and %d picks a side, best of %d rounds; drawn %d and %d\n",
        kFrames, kPicks, rounds, drawnLong, drawnShort);
    if (drawnLong < kFrames || drawnShort < kFrames) {
        std::fprintf(stderr, "the paths were not in view\n");
        return 1;
    }
    return benchtiming::ReportRatio("1M pts", best, baseline, 3.0) ? 0 : 1;
}
