// Dragging a track point on the area map: the mouse moves while the point is held, each followed
// by a paint of the window, on a recorded path of 1,000,000 points against the same path of
// 10,000 (the baseline), each opened as the active project and shown four levels in from the
// fitted view, centred on the middle of the path. A move with its paint must cost at most twice
// as much on the long path: it draws the rubber lines over the kept frame and renders no track.
//
// Usage: bench_point_drag [rounds]   (default 3)
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "areamap/ui/main_area_map_wnd.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "webmap/map_viewport.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kMoves = 200;

void Send(QWidget& w, QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

// The workspace's project of that name with a recorded path of n points, opened.
bool OpenProject(const std::string& root, const std::u16string& name, uint32_t n) {
    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    std::u16string made = name;
    int32_t result = 0;
    const std::string file =
        root + "/ws/" + std::string(name.begin(), name.end()) + "/ulvouser.poi";
    return mgr.CreateNewProject(made, result, false) && mgr.CloseActiveProject() == 0 &&
           longtrack::WriteRecordedProject(file, n).wall >= 0 && mgr.OpenProject(made, result);
}

// The moves of one drag of the middle point of the active project's path, each painted.
benchtiming::Timing Drag(bool* grabbed) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    auto* line = static_cast<wivLine_C*>(wivStore_FirstObject(db->GetStore(), kKindLine));
    auto* map = static_cast<wivMap_C*>(wivStore_FirstObject(db->GetStore(), kKindMap));
    CMainAreaMapWnd wnd(nullptr);
    wnd.resize(kWidth, kHeight);
    wnd.SetViewRect(nullptr);
    wnd.SetMapObject(map);
    wnd.CreateBlankImage();
    wivGeoBox box;
    wivLine_GetBounds(line, box);
    const int level =
        MapViewport_FitLevel(box.min.lon, box.max.lon, box.min.lat, box.max.lat, kWidth, kHeight) +
        4;
    // The visible point nearest the middle of the chain.
    uint32_t count = 0;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        ++count;
    wivWayPoint_C* middle = wivLine_GetFirstWayPoint(line);
    for (uint32_t i = 0; middle && i < count / 2; ++i) middle = wivWayPoint_GetNext(middle, -1);
    while (middle && wivWayPoint_GetLevel(middle) < 0) middle = wivWayPoint_GetNext(middle, -1);
    MapViewport::Instance().SetView(middle->fLongitude, middle->fLatitude, level, kWidth, kHeight);
    wnd.Invalidate();
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    wnd.render(&screen);  // the kept frame
    const QPoint at = wnd.GeoToScreen(wivWayPoint_GetGeoPos(middle));
    Send(wnd, QEvent::MouseMove, at, Qt::NoButton);
    Send(wnd, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // On the long path other points lie within a pixel of the middle one: the nearest of them
    // to the press is taken, which may be a neighbour.
    const wivWayPoint_C* taken = wnd.GrabbedPoint();
    *grabbed = taken && wivWayPoint_GetLine(taken) == line;
    wnd.render(&screen);  // the frame with the point held, kept from here
    const int framesBefore = wnd.FramesRendered();
    const benchtiming::Stopwatch watch;
    for (int i = 0; i < kMoves; ++i) {
        Send(wnd, QEvent::MouseMove, at + QPoint(10 + i % 50, 10 + i % 30), Qt::LeftButton);
        wnd.render(&screen);
    }
    const benchtiming::Timing timing = watch.Stop();
    *grabbed = *grabbed && wnd.FramesRendered() == framesBefore;
    // Let go where it was taken: nothing moves.
    Send(wnd, QEvent::MouseButtonRelease, at, Qt::NoButton);
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string folder = benchfolder::Make("bench-point-drag");
    if (folder.empty()) return 1;
    const std::string root = folder;
    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    std::filesystem::create_directories(root + "/program");
    mgr.InitWorkspace(longtrack::U16(root + "/program"));
    bool ok = mgr.SetWorkspacePath(longtrack::U16(root + "/ws")) == 0 &&
              OpenProject(root, u"Short", 10000u) && mgr.CloseActiveProject() == 0 &&
              OpenProject(root, u"Long", 1000000u) && mgr.CloseActiveProject() == 0;
    bool grabbedLong = false, grabbedShort = false;
    const auto side = [&](const std::u16string& name, bool* grabbed) {
        std::u16string open = name;
        int32_t result = 0;
        if (!mgr.OpenProject(open, result)) {
            ok = false;
            return benchtiming::Timing{};
        }
        const benchtiming::Timing timing = Drag(grabbed);
        mgr.CloseActiveProject();
        return timing;
    };
    benchtiming::Timing best, baseline;
    ok = ok && benchtiming::BestOfRounds(
                   rounds, [&] { return side(u"Long", &grabbedLong); },
                   [&] { return side(u"Short", &grabbedShort); }, best, baseline);
    std::filesystem::remove_all(root);
    if (!ok || !grabbedLong || !grabbedShort) {
        std::fprintf(stderr, "the point was not grabbed, or a move rendered the map again\n");
        return 1;
    }
    std::printf("%d moves with their paints while a track point is dragged, best of %d rounds\n",
                kMoves, rounds);
    return benchtiming::ReportRatio("1M pts", best, baseline, 2.0) ? 0 : 1;
}
