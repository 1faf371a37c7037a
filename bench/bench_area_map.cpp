// The area map over one recorded path of 1,000,000 points against the same path of 10,000 (the
// baseline), each fitted in a 1000 x 700 window and four levels in, centred on the middle of the
// path: drawing the frame, a pan step with its new frame, and a pick each cost at most three
// times more on the long path. The window takes the leaves of the line that meet its box and
// the points of the level shown; a walk over all points would cost a hundred times more.
//
// And a recorded path of 100,000 points with 10,000 placemarks linked to its points, as a
// logger's named points bring them, fitted in the window and four levels in: its frames cost at
// most one and a half times the frames of the same path without placemarks plus drawing the
// icons and labels of the placemarks in view straight with the painter (the baseline). The line
// draws the placemarks it shows, each looked up once; asking the store about every placemark of
// the project for each one drawn, or drawing those out of view, costs a minute a frame.
//
// Usage: bench_area_map [rounds]   (default 3)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_link.h"
#include "app/icon_image_pool.h"
#include "app/program_resources.h"
#include "app/ui/morrowvane_app.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/icon_pool.h"
#include "store/projects/log_poi.h"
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

constexpr uint32_t kMarkedPoints = 100000;
constexpr uint32_t kPlacemarkEvery = 10;
constexpr int kPlacemarkFrames = 3;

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

// A placemark at every tenth point of the path, as the track import makes them of named points.
std::vector<wivPOI_C*> AddPlacemarks(Path& path) {
    std::vector<wivPOI_C*> placemarks;
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(path.line);
    for (uint32_t i = 0; wp; ++i, wp = wivWayPoint_GetNext(wp, -1)) {
        if (i % kPlacemarkEvery != kPlacemarkEvery / 2) continue;
        const std::u16string name = u"Point " + longtrack::U16(std::to_string(i));
        uint32_t time[2] = {0, 0};
        wivWayPoint_GetLogData(wp, &time[0], &time[1], nullptr);
        wivPOI_C* poi = CreateLogPOI(&path.db, name.c_str(), wp, wivWayPoint_GetGeoPos(wp), time);
        if (!poi) return {};
        placemarks.push_back(poi);
    }
    return placemarks;
}

// The views of the placemark frames: the whole path, and four levels in at its middle.
struct View {
    double lon, lat;
    int level;
};

std::vector<View> PlacemarkViews(const Path& path) {
    return {{path.lon, path.lat, path.level - 4}, {path.lon, path.lat, path.level}};
}

// Draws the frames of each view: the line, then extra(painter) over it.
template <class Extra>
benchtiming::Timing Frames(CMainAreaMapWnd& wnd, Path& path, const std::vector<View>& views,
                           int& drawn, Extra extra) {
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    MapViewport& view = MapViewport::Instance();
    drawn = 0;
    const benchtiming::Stopwatch watch;
    for (const View& v : views) {
        view.SetView(v.lon, v.lat, v.level, kWidth, kHeight);
        for (int i = 0; i < kPlacemarkFrames; ++i) {
            QPainter painter(&frame);
            wivLineHdl_C line(path.line);
            drawn += line.DrawPolyline(wnd, painter, Qt::red, 3, 0, false);
            extra(painter);
        }
    }
    return watch.Stop();
}

// Frames of the path in each view, the placemarks it refers to drawn by the line.
benchtiming::Timing PlacemarkFrames(CMainAreaMapWnd& wnd, Path& path,
                                    const std::vector<View>& views, int& drawn) {
    return Frames(wnd, path, views, drawn, [](QPainter&) {});
}

// The same frames of the path without placemarks, and the icons and labels of the placemarks in
// each view drawn straight, each label by its nine draws of the text.
benchtiming::Timing BareFrames(CMainAreaMapWnd& wnd, Path& plain, const std::vector<View>& views,
                               const std::vector<wivPOI_C*>& placemarks, const QImage& icon,
                               int& shown) {
    const QRectF area = QRectF(0, 0, kWidth, kHeight).adjusted(-24, -24, 24, 24);
    const QFont font = wnd.LabelFont(2);
    const QFontMetrics metrics(font);
    shown = 0;
    int drawn = 0;
    return Frames(wnd, plain, views, drawn, [&](QPainter& painter) {
        painter.setFont(font);
        for (const wivPOI_C* poi : placemarks) {
            const AreaMapPointF p = wnd.GeoToScreenF(poi->fRealLong, poi->fRealLati);
            if (!area.contains(p.x, p.y)) continue;
            ++shown;
            const QString name = QString::fromStdU16String(poi->fName);
            const QPointF at(p.x - 6, p.y + 8 + 2 + metrics.ascent());
            painter.setPen(Qt::white);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx || dy) painter.drawText(at + QPointF(dx, dy), name);
                }
            }
            painter.setPen(QColor(0, 0, 128));
            painter.drawText(at, name);
            painter.drawImage(QRectF(p.x - 7, p.y - 8, 16, 16), icon);
        }
    });
}

// The program's icons, as the area map draws placemarks with them.
bool LoadIcons(CMorrowvaneApp& app, const char* program) {
    if (ProgramResourceFolder().empty()) {
        const std::string folder = std::filesystem::path(program).parent_path().string();
        SetProgramResourceFolder(folder + "/../resources/");
    }
    SystemPoolIconMgr::Instance().SetShippedFolder(
        platform::FromUtf8(ProgramResourceFolder() + "icons"));
    SetAppLink(&app);
    app.SystemIcons().UpdateListFromIconMgr();
    // A name without a picture of its own is drawn with the default icon.
    return app.SystemIcons().IndexOf(kLogPOIIcon) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string folder = benchfolder::Make("bench-area-map");
    if (folder.empty()) return 1;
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
    const bool pathsOk = benchtiming::ReportRatio("1M pts", best, baseline, 3.0);

    // The path with its placemarks.
    CMorrowvaneApp program(TrackerParts{});
    if (!LoadIcons(program, argv[0])) {
        std::fprintf(stderr, "the program's icons could not be read\n");
        return 1;
    }
    const std::string marked = benchfolder::Make("bench-area-map");
    if (marked.empty()) return 1;
    Path withPlacemarks, plain;
    bool made = Open(withPlacemarks, std::string(marked) + "/marked.poi", kMarkedPoints) &&
                Open(plain, std::string(marked) + "/plain.poi", kMarkedPoints);
    const benchtiming::Stopwatch making;
    const std::vector<wivPOI_C*> placemarks =
        made ? AddPlacemarks(withPlacemarks) : std::vector<wivPOI_C*>{};
    const double madeIn = making.Stop().wall;
    made = made && placemarks.size() == kMarkedPoints / kPlacemarkEvery;
    IconPool& icons = program.SystemIcons();
    const int iconIndex = icons.IndexOf(kLogPOIIcon);
    const QImage icon = platform::RasterView(icons.Images()[size_t(std::max(iconIndex, 0))]);
    int drawnMarked = 0, shown = 0;
    benchtiming::Timing marks, bare;
    made = made && benchtiming::BestOfRounds(
                       rounds,
                       [&] {
                           return PlacemarkFrames(wnd, withPlacemarks,
                                                  PlacemarkViews(withPlacemarks), drawnMarked);
                       },
                       [&] {
                           return BareFrames(wnd, plain, PlacemarkViews(withPlacemarks), placemarks,
                                             icon, shown);
                       },
                       marks, bare);
    std::filesystem::remove_all(marked);
    SetAppLink(nullptr);
    if (!made) {
        std::fprintf(stderr, "the path with placemarks could not be made or drawn\n");
        return 1;
    }
    std::printf(
        "\n%u points with %zu placemarks (made in %.1f s), %d frames fitted and %d four levels "
        "in, best of %d rounds; %d placemarks in view a round\n",
        kMarkedPoints, placemarks.size(), madeIn, kPlacemarkFrames, kPlacemarkFrames, rounds,
        shown);
    const bool placemarksOk = benchtiming::ReportRatio("marked", marks, bare, 1.5);
    return pathsOk && placemarksOk ? 0 : 1;
}
