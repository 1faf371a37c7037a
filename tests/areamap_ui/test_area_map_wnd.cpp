// The project's area map window over a small project made in the test, drawn offscreen into its
// kept frame and driven by the mouse and keys: what its pixels show, zoom, pan and area zoom,
// picking and selection, deletions while objects are selected, and input it must survive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "base/x_message_box_params.h"
#include "photo/photo_manager.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/trip_project.h"
#include "webmap/map_viewport.h"
#include "webmap/shared_viewport_link.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kLabel = CMainAreaMapWnd::kLabelColour;
constexpr int kWidth = 400;
constexpr int kHeight = 300;

wivGeoPos Pos(double lon, double lat) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, 100);
    return p;
}

wivPoint NoPixel() {
    wivPoint p;
    wivPoint_Set(p, -1, -1);
    return p;
}

void Mouse(QWidget& w, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(&w, &event);
}

// Press at from, move to to, release there.
void Drag(QWidget& w, const QPoint& from, const QPoint& to) {
    Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void Key(QWidget& w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

bool Near(QRgb a, QRgb b, int tolerance = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How many pixels of the image near the colour lie in the rectangle.
int Count(const QImage& image, QRgb colour, QRect area = QRect()) {
    if (area.isNull()) area = image.rect();
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += Near(image.pixel(x, y), colour, 10);
    }
    return count;
}

class AreaMapWnd : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        trip = webmaptest::MakeTripProject(tmp);
        ASSERT_NE(trip.db, nullptr);
        MapViewport::Instance().SetView(0, 0, 0, kWidth, kHeight);
    }
    void TearDown() override {
        delete wnd;
        CProjectMgr::g_PrjMgr().CloseActiveProject();
    }

    // A line through the positions, logged a minute apart, red and 3 pixels wide.
    wivLine_C* AddLine(const char16_t* name, const std::vector<std::pair<double, double>>& at) {
        wivLine_C* line = wivLine_Create(trip.db, name, trip.lineType, nullptr, nullptr);
        wivWayPoint_C* after = nullptr;
        for (size_t i = 0; i < at.size(); ++i) {
            wivLogValues log;
            log.timeHigh = 30000000;
            log.timeLow = 600000000u * uint32_t(i);
            log.speed = 5;
            wivNewWayPoint wp(line, NoPixel(), Pos(at[i].first, at[i].second));
            wp.order = int32_t(i);
            after = wivWayPoint_CreateWithLog(trip.db, wp, after, log);
        }
        wivLine_ComputeLevels(line);
        wivVStyle_C* style = wivObj_EnsureOwnVStyle(trip.db->GetStore(), line);
        wivVStyle_SetColor(style, 255, 0, 0, 255);
        wivVStyle_SetWidth(style, 3);
        return line;
    }
    wivPOI_C* AddPlace(const char16_t* name, double lon, double lat) {
        return wivPOI_Create(trip.db, name, trip.placeType, NoPixel(), Pos(lon, lat), nullptr, 0);
    }
    // The window over the global map, fitted to the data.
    CMainAreaMapWnd& Open(int width = kWidth, int height = kHeight) {
        wnd = new CMainAreaMapWnd(nullptr);
        wnd->resize(width, height);
        wnd->SetViewRect(nullptr);
        wnd->SetMapObject(trip.db->GetGlobalMap());
        wnd->CreateBlankImage();
        return *wnd;
    }
    QPoint At(double lon, double lat) const { return wnd->GeoToScreen(Pos(lon, lat)); }
    QPointF Centre() const {
        return {MapViewport::Instance().GetCenterLon(), MapViewport::Instance().GetCenterLat()};
    }

    testsupport::TempFolder tmp;
    webmaptest::TripProject trip;
    CMainAreaMapWnd* wnd = nullptr;
};

TEST_F(AreaMapWnd, DrawsTracksInTheirColourAndTheSelectedTracksPoints) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.00}, {8.54, 47.01}});
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        wp->m_level = 0;
    CMainAreaMapWnd& w = Open();
    const QPoint mid = (At(8.50, 47.00) + At(8.52, 47.00)) / 2;
    EXPECT_TRUE(Near(w.Frame().pixel(mid), kRed)) << std::hex << w.Frame().pixel(mid);
    // Unselected: no vertex marker on the middle point.
    const QPoint vertex = At(8.52, 47.00);
    EXPECT_EQ(Count(w.Frame(), kWhite, QRect(vertex - QPoint(3, 3), QSize(7, 7))), 0);

    ASSERT_TRUE(w.ShowObject(line, false, false, false));
    // The selected line's points have white markers with a black frame.
    EXPECT_GT(Count(w.Frame(), kWhite, QRect(vertex - QPoint(2, 2), QSize(5, 5))), 4);
    EXPECT_EQ(qRed(w.Frame().pixel(vertex + QPoint(3, 0))), 0);
}

TEST_F(AreaMapWnd, LabelsHaveAWhiteHaloAndASingleLineWindowShowsNoPlacemark) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.60, 47.05}});
    AddPlace(u"WWWWWWWW", 8.55, 47.01);
    CMainAreaMapWnd& w = Open();
    const QImage frame = w.Frame();
    const QPoint place = At(8.55, 47.01);
    const QRect labelArea(place - QPoint(20, -2), QSize(160, 40));
    int labelled = 0, haloed = 0;
    for (int y = labelArea.top(); y <= labelArea.bottom(); ++y) {
        for (int x = labelArea.left(); x <= labelArea.right(); ++x) {
            if (!Near(frame.pixel(x, y), kLabel, 10)) continue;
            ++labelled;
            // The text's edge meets its halo, never the ground.
            for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                const QRgb n = frame.pixel(QPoint(x, y) + d);
                if (Near(n, kWhite, 60)) ++haloed;
                EXPECT_FALSE(Near(n, AreaMapWnd_V::kBackground, 3)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(labelled, 10);
    EXPECT_GT(haloed, 10);

    w.SetSingleLine(line);
    EXPECT_EQ(Count(w.Frame(), kLabel, labelArea), 0);
    EXPECT_GT(Count(w.Frame(), kRed), 20);
}

// The hover feedback stands in for the hovered object's own drawing: its navy label and
// symbol are not left under the feedback. The frame is rendered again when the object under the
// mouse changes, never for a move over the same object.
TEST_F(AreaMapWnd, HoverFeedbackReplacesTheObjectsDrawing) {
    AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.01}});
    wivPOI_C* mill = AddPlace(u"Mill", 8.51, 47.02);
    CMainAreaMapWnd& w = Open();
    w.show();
    const QPoint p = At(8.51, 47.02);
    const QRect labelArea(p - QPoint(20, 20), QSize(160, 60));
    const auto shown = [&w] {
        QImage image(w.size(), QImage::Format_RGB32);
        w.render(&image);
        return image;
    };
    Mouse(w, QEvent::MouseMove, p + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_GT(Count(shown(), kLabel, labelArea), 10);
    const int frames = w.FramesRendered();

    Mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.HoverObject(), mill);
    const QImage hovered = shown();
    EXPECT_EQ(w.FramesRendered(), frames + 1);
    EXPECT_GT(Count(hovered, CMainAreaMapWnd::kHoverColour, labelArea), 10);
    EXPECT_EQ(Count(hovered, kLabel, labelArea), 0);
    EXPECT_EQ(Count(w.Frame(), CMainAreaMapWnd::kHoverColour), 0);

    Mouse(w, QEvent::MouseMove, p + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.HoverObject(), mill);
    EXPECT_EQ(shown(), hovered);
    EXPECT_EQ(w.FramesRendered(), frames + 1);

    Mouse(w, QEvent::MouseMove, p + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    const QImage after = shown();
    EXPECT_EQ(Count(after, CMainAreaMapWnd::kHoverColour, labelArea), 0);
    EXPECT_GT(Count(after, kLabel, labelArea), 10);
}

// A dragged point paints its rubber lines over the frame kept at the press: moves over open
// ground render nothing again, and a placemark it would be dropped on is rendered out of the
// frame once, when it comes under the cursor.
TEST_F(AreaMapWnd, APointDragOverOpenGroundRendersNoFrame) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.00}, {8.54, 47.00}});
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        wp->m_level = 0;
    wivPOI_C* mill = AddPlace(u"Mill", 8.53, 47.03);
    CMainAreaMapWnd& w = Open();
    w.show();
    const QPoint point = At(8.52, 47.00);
    const auto shown = [&w] {
        QImage image(w.size(), QImage::Format_RGB32);
        w.render(&image);
    };
    Mouse(w, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    Mouse(w, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(w.GrabbedPoint(), nullptr);
    shown();
    const int frames = w.FramesRendered();
    for (int i = 1; i <= 10; ++i) {
        Mouse(w, QEvent::MouseMove, point + QPoint(2 * i, 3 * i), Qt::NoButton, Qt::LeftButton);
        shown();
    }
    EXPECT_EQ(w.FramesRendered(), frames);
    EXPECT_EQ(w.HoverObject(), nullptr);

    Mouse(w, QEvent::MouseMove, At(8.53, 47.03), Qt::NoButton, Qt::LeftButton);
    shown();
    EXPECT_EQ(w.HoverObject(), mill);
    EXPECT_EQ(w.FramesRendered(), frames + 1);
    Mouse(w, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

// A point dragged at a zoom that hides many points next to it says how many the move takes
// before it moves: No leaves the track as it was, Yes moves it and takes them, in one step of
// the history.
TEST_F(AreaMapWnd, ADragThatTakesManyHiddenPointsAsksFirst) {
    std::vector<std::pair<double, double>> at;
    // Two straight legs meeting at a bend: the points along the legs hide at the window's zoom.
    for (int i = 0; i <= 8; ++i)
        at.emplace_back(8.50 + 0.005 * i, 47.00 + 0.003 * i + 1e-7 * (i % 2));
    for (int i = 1; i <= 8; ++i)
        at.emplace_back(8.54 + 0.005 * i, 47.024 - 0.003 * i + 1e-7 * (i % 2));
    wivLine_C* line = AddLine(u"Ride", at);
    SharedViewportLink viewport;
    SetMapViewportLink(&viewport);
    ScriptedPrompts prompts;
    CMainAreaMapWnd& w = Open();
    w.show();
    const auto count = [line] { return wivLine_CountWayPoints(line); };
    const QPoint bend = At(8.54, 47.024);
    const QPoint drop = bend + QPoint(0, 30);
    ASSERT_EQ(count(), 17);
    for (int answer : {kXmbIdNo, kXmbIdYes}) {
        SCOPED_TRACE(answer);
        prompts.answers = {answer};
        Mouse(w, QEvent::MouseMove, bend, Qt::NoButton, Qt::NoButton);
        Mouse(w, QEvent::MouseButtonPress, bend, Qt::LeftButton, Qt::LeftButton);
        ASSERT_NE(w.GrabbedPoint(), nullptr);
        Mouse(w, QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_TRUE(prompts.messages.back().contains(" 14 "))
            << prompts.messages.back().toStdString();
        EXPECT_EQ(prompts.styles.back(), uint32_t(kXmbYesNo | kXmbIconQuestion));
        EXPECT_EQ(count(), answer == kXmbIdYes ? 3 : 17);
        EXPECT_EQ(UndoMgr_CanUndo(), answer == kXmbIdYes);
    }
    UndoMgr_Undo();
    EXPECT_EQ(count(), 17);
    SetMapViewportLink(nullptr);
}

// While a sketch continues a line, the view draws that line after the objects, in the rubber
// lines' place in the order; a new route's sketch continues none and draws nothing there.
TEST_F(AreaMapWnd, TheSketchLineIsDrawnAfterTheObjects) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.01}});
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        wp->m_level = 0;
    CMainAreaMapWnd& w = Open();
    const QPoint mid = (At(8.50, 47.00) + At(8.52, 47.01)) / 2;
    // Hidden from the passes: only the sketch step can draw it.
    w.SetSingleLine(AddLine(u"Other", {{8.50, 47.02}, {8.52, 47.03}}));
    const auto drawn = [&w, mid] {
        QImage image(w.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        w.DrawView(painter, image.rect());
        painter.end();
        return Count(image, kRed, QRect(mid - QPoint(3, 3), QSize(7, 7)));
    };
    EXPECT_EQ(drawn(), 0);
    w.Sketch().AddPoint({10, 10}, nullptr);
    EXPECT_EQ(drawn(), 0);
    w.Sketch().Clear();
    ASSERT_TRUE(w.Sketch().ContinueLine(line, nullptr, RouteSketch::kAppend));
    EXPECT_GT(drawn(), 0);
    w.Sketch().Clear();
}

TEST_F(AreaMapWnd, ATrackPointsLabelStartsWithItsLocalDateAndTime) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.00}});
    wivWayPoint_C* second = wivWayPoint_GetNext(wivLine_GetFirstWayPoint(line), -1);
    // The formats of the C locale, whatever the machine's.
    const std::string allBefore = getenv("LC_ALL") ? getenv("LC_ALL") : "";
    setenv("LC_ALL", "C", 1);
    struct Case {
        int bias;  // minutes, UTC = local + bias
        const char16_t* first;
    };
    for (const Case c : {Case{0, u"04/22/09 19:25:48"}, Case{-120, u"04/22/09 21:25:48"},
                         Case{300, u"04/22/09 14:25:48"}}) {
        CPhotoManager::Instance().SetDisplayTimeOffset(c.bias);
        const std::vector<std::u16string> lines = wivWayPointHdl_C::LogLines(second);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines.front(), c.first) << c.bias;
    }
    CPhotoManager::Instance().SetDisplayTimeOffset(0);
    if (allBefore.empty()) {
        unsetenv("LC_ALL");
    } else {
        setenv("LC_ALL", allBefore.c_str(), 1);
    }
}

TEST_F(AreaMapWnd, ZoomStopsAtItsEnds) {
    AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.00}});
    CMainAreaMapWnd& w = Open();
    struct Case {
        int from;
        bool in;
        int expected;
    };
    for (const Case c :
         {Case{20, true, 20}, Case{0, false, 0}, Case{7, true, 8}, Case{7, false, 6}}) {
        MapViewport::Instance().SetView(8.5, 47, c.from, kWidth, kHeight);
        c.in ? w.ZoomIn() : w.ZoomOut();
        EXPECT_EQ(MapViewport::Instance().GetZoomLevel(), c.expected) << c.from << " " << c.in;
    }
}

TEST_F(AreaMapWnd, AFourPixelDragSelectsAndFivePixelsPan) {
    AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.01}});
    wivPOI_C* place = AddPlace(u"Mill", 8.51, 47.02);
    CMainAreaMapWnd& w = Open();
    const QPoint p = At(8.51, 47.02);
    const QPointF before = Centre();

    Drag(w, p + QPoint(8, 0), p + QPoint(4, 0));
    EXPECT_EQ(Centre(), before);
    ASSERT_EQ(w.Selection().size(), 1u);
    EXPECT_EQ(w.Head(), place);

    w.ShowObject(nullptr, false, false, false);
    Drag(w, p + QPoint(9, 0), p + QPoint(4, 0));
    EXPECT_TRUE(w.Selection().empty());
    // The map follows the cursor: dragged 5 pixels west, the centre moves 5 pixels east.
    EXPECT_NEAR(Centre().x() - before.x(), 5 * MapViewport::Instance().GetXScale(w.ZoomLevel()),
                1e-9);
    EXPECT_DOUBLE_EQ(Centre().y(), before.y());
}

// Movement inside the 5-pixel threshold is dropped, not saved up: the map follows the cursor
// only from the move that first leaves it, and stops while the cursor is back inside it.
TEST_F(AreaMapWnd, PanningDropsTheMovementInsideTheThreshold) {
    AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.01}});
    CMainAreaMapWnd& w = Open();
    MapViewport::Instance().SetView(8.51, 47.005, 14, kWidth, kHeight);
    const double pixel = MapViewport::Instance().GetXScale(14);
    const QPointF before = Centre();
    const QPoint down(200, 150);
    Mouse(w, QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    struct Step {
        int x;       // the cursor's offset from where the button went down
        int panned;  // how far the map has followed it so far, in pixels
    };
    for (const Step s :
         {Step{3, 0}, Step{5, 2}, Step{6, 3}, Step{2, 3}, Step{-4, 3}, Step{8, 15}}) {
        Mouse(w, QEvent::MouseMove, down + QPoint(s.x, 0), Qt::NoButton, Qt::LeftButton);
        // Dragged east, the map's centre moves west.
        EXPECT_NEAR(before.x() - Centre().x(), s.panned * pixel, 1e-9) << s.x;
        EXPECT_DOUBLE_EQ(Centre().y(), before.y()) << s.x;
    }
    Mouse(w, QEvent::MouseButtonRelease, down + QPoint(8, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(before.x() - Centre().x(), 15 * pixel, 1e-9);
}

TEST_F(AreaMapWnd, AnAreaZoomClickGivesTheFinestLevelAndArrowsMoveATenth) {
    AddLine(u"Ride", {{8.50, 47.00}, {8.52, 47.01}});
    CMainAreaMapWnd& w = Open();
    const QPoint click = At(8.51, 47.00);
    w.ToggleAreaZoom();
    Drag(w, click, click);
    EXPECT_EQ(MapViewport::Instance().GetZoomLevel(), 20);
    EXPECT_NEAR(Centre().x(), 8.51, 1e-4);
    EXPECT_FALSE(w.IsAreaZoomMode());

    MapViewport::Instance().SetView(8.5, 47, 12, kWidth, kHeight);
    struct Case {
        int key;
        double dx, dy;  // pixels
    };
    for (const Case c : {Case{Qt::Key_Left, -kWidth / 10, 0}, Case{Qt::Key_Right, kWidth / 10, 0},
                         Case{Qt::Key_Up, 0, -kHeight / 10}, Case{Qt::Key_Down, 0, kHeight / 10}}) {
        MapViewport::Instance().SetView(8.5, 47, 12, kWidth, kHeight);
        int cx = 0, cy = 0;
        MapViewport::Instance().GeoToPixel(8.5, 47, &cx, &cy);
        Key(w, c.key);
        int nx = 0, ny = 0;
        MapViewport::Instance().GeoToPixel(8.5, 47, &nx, &ny);
        // The old centre now lies a tenth of the window the other way.
        EXPECT_NEAR(cx - nx, c.dx, 1) << c.key;
        EXPECT_NEAR(cy - ny, c.dy, 1) << c.key;
    }
}

TEST_F(AreaMapWnd, PicksPlacemarksBeforeLinesAndTrackPointsOfLines) {
    // A long line through the mill, its points far from it.
    wivLine_C* line = AddLine(u"Ride", {{8.40, 47.00}, {8.60, 47.00}, {8.60, 47.01}});
    wivPOI_C* mill = AddPlace(u"Mill", 8.50, 47.00);
    CMainAreaMapWnd& w = Open();
    MapViewport::Instance().SetView(8.5, 47.0, 14, kWidth, kHeight);
    const QPoint p = At(8.50, 47.00);

    EXPECT_EQ(w.PickAt(p.x(), p.y() + 2), mill);
    EXPECT_EQ(w.PickAt(p.x() + 6, p.y() + 2), line);
    EXPECT_EQ(w.PickAt(p.x() + 40, p.y() + 7), nullptr);
    // The selected line keeps the click that lands within 4 pixels of it.
    w.ShowObject(line, false, false, false);
    EXPECT_EQ(w.PickAt(p.x(), p.y() + 2), line);
    w.ShowObject(nullptr, false, false, false);

    // A click near a point of the line grabs the point.
    MapViewport::Instance().SetView(8.40, 47.0, 14, kWidth, kHeight);
    const QPoint first = At(8.40, 47.00);
    wivObject_C* picked = w.PickAt(first.x() + 3, first.y() + 1);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->m_kind, kKindWP);
    EXPECT_EQ(w.GrabbedPoint(), picked);

    // HitTest takes placemarks only, within 8 pixels.
    MapViewport::Instance().SetView(8.5, 47.0, 14, kWidth, kHeight);
    EXPECT_EQ(w.HitTest(p.x() + 8, p.y()), mill);
    EXPECT_EQ(w.HitTest(p.x() - 8, p.y()), mill);
    EXPECT_EQ(w.HitTest(p.x() + 9, p.y()), nullptr);
    const QPoint lineEnd = At(8.40, 47.00);
    EXPECT_EQ(w.HitTest(lineEnd.x(), lineEnd.y()), nullptr);
}

// The placemarks of a track's points are drawn by the track, those whose icon or label the
// window shows: also one whose point lies left of the window while its label reaches in.
TEST_F(AreaMapWnd, ATracksPlacemarksAreDrawnWhereTheWindowShowsThem) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.54, 47.00}, {8.58, 47.00}});
    CMainAreaMapWnd& w = Open();
    MapViewport::Instance().SetView(8.56, 47.00, 14, kWidth, kHeight);
    ASSERT_LT(At(8.54, 47.00).x(), 0);
    wivWayPoint_C* middle = wivWayPoint_GetNext(wivLine_GetFirstWayPoint(line), -1);
    struct Place {
        const char16_t* name;
        QPoint at;
    } places[] = {{u"Mill", QPoint(300, 100)}, {u"WWWWWWWWWWWWWWWW", QPoint(-30, 180)}};
    for (const Place& place : places) {
        const wivGeoPos pos = w.ScreenToGeo(place.at);
        wivNewWayPoint wp(line, NoPixel(), pos);
        wivWayPoint_C* made = wivWayPoint_Create(trip.db, wp, middle);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(CreateLogPOI(trip.db, place.name, made, pos, nullptr), nullptr);
    }
    w.Invalidate();
    const QImage frame = w.Frame();
    // Each label starts beside its icon, below the point.
    EXPECT_GT(Count(frame, kLabel, QRect(QPoint(290, 104), QSize(80, 30))), 10);
    EXPECT_GT(Count(frame, kLabel, QRect(QPoint(0, 184), QSize(80, 30))), 10);
}

// The placemarks of a track's named points, a few metres apart: seen whole, those that would lie
// on each other are one cluster, a round mark with their number, instead of hundreds of icons
// and labels; close in, each stands apart with its label and no cluster is drawn.
TEST_F(AreaMapWnd, OverlappingPlacemarksAreDrawnAsClusters) {
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 400; ++i) at.emplace_back(8.50 + i * 0.0002, 47.00);
    wivLine_C* line = AddLine(u"Ride", at);
    int i = 0;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, -1), ++i) {
        const std::u16string name = u"TP" + std::u16string(1, char16_t(u'A' + i % 26));
        ASSERT_NE(CreateLogPOI(trip.db, name.c_str(), wp, Pos(at[i].first, at[i].second), nullptr),
                  nullptr);
    }
    CMainAreaMapWnd& w = Open();
    const QImage whole = w.Frame();
    EXPECT_GT(Count(whole, kPlacemarkClusterColour), 100);
    EXPECT_EQ(Count(whole, kLabel), 0);

    MapViewport::Instance().SetView(8.54, 47.00, 18, kWidth, kHeight);
    w.Invalidate();
    const QImage close = w.Frame();
    EXPECT_EQ(Count(close, kPlacemarkClusterColour), 0);
    EXPECT_GT(Count(close, kLabel), 50);
}

TEST_F(AreaMapWnd, ShiftSelectsTheTrackPointsBetweenByTime) {
    wivLine_C* line = AddLine(
        u"Ride", {{8.50, 47.00}, {8.51, 47.00}, {8.52, 47.00}, {8.53, 47.00}, {8.54, 47.00}});
    wivLine_C* other = AddLine(u"Other", {{8.50, 47.02}, {8.54, 47.02}});
    CMainAreaMapWnd& w = Open();
    std::vector<wivWayPoint_C*> points;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        points.push_back(wp);
    ASSERT_EQ(points.size(), 5u);
    for (wivWayPoint_C* wp : points) wp->m_level = 0;

    w.ShowObject(points[3], false, false, false);
    w.ShowObject(points[1], false, true, false);
    const std::vector<wivObject_C*> range = w.Selection();
    EXPECT_EQ(range, (std::vector<wivObject_C*>{points[1], points[2], points[3]}));

    // A point of another line is selected alone; control adds and removes.
    wivWayPoint_C* elsewhere = wivLine_GetFirstWayPoint(other);
    w.ShowObject(elsewhere, false, true, false);
    EXPECT_EQ(w.Selection(), std::vector<wivObject_C*>{elsewhere});
    w.ShowObject(points[0], false, false, false);
    w.ShowObject(points[4], true, false, false);
    EXPECT_EQ(w.Selection(), (std::vector<wivObject_C*>{points[4], points[0]}));
    w.ShowObject(points[4], true, false, false);
    EXPECT_EQ(w.Selection(), std::vector<wivObject_C*>{points[0]});
}

TEST_F(AreaMapWnd, ADeletedTrackTakesItsSelectedPointsWithIt) {
    wivLine_C* line = AddLine(u"Ride", {{8.50, 47.00}, {8.51, 47.00}, {8.52, 47.00}});
    AddLine(u"Other", {{8.50, 47.02}, {8.54, 47.02}});
    CMainAreaMapWnd& w = Open();
    wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    wivWayPoint_C* last = wivLine_GetLastWayPoint(line);
    first->m_level = last->m_level = 0;
    w.ShowObject(last, false, false, false);
    w.ShowObject(first, false, true, false);
    ASSERT_GE(w.Selection().size(), 2u);
    const QPoint p = At(8.51, 47.00);
    Mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);

    std::vector<wivObject_C*> gone{line};
    trackCmdObj_C::Instance()->RemoveObjects(gone);
    EXPECT_TRUE(w.Selection().empty());
    EXPECT_EQ(w.HoverObject(), nullptr);
    EXPECT_EQ(w.GrabbedPoint(), nullptr);
    // Drawn again without the track (a stale record would be read here).
    EXPECT_EQ(Count(w.Frame(), kRed, QRect(p - QPoint(10, 10), QSize(20, 20))), 0);
    QImage shown(w.size(), QImage::Format_RGB32);
    w.render(&shown);
}

// The second of three leaves of a long track has no point at the level shown: the first and
// the third are drawn, and nothing joins them across the hidden one.
TEST_F(AreaMapWnd, ALeafWithoutVisiblePointsHidesOnlyItself) {
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 500; ++i) at.emplace_back(8.50 + i * 0.0001, 47.00);  // east
    for (int i = 0; i < 500; ++i) at.emplace_back(8.55, 47.00 + i * 0.0001);  // north
    for (int i = 0; i < 500; ++i) at.emplace_back(8.55 - i * 0.0001, 47.05);  // west
    wivLine_C* line = AddLine(u"Long", at);
    ASSERT_TRUE(wivLine_Rebuild(line));
    wivSegment* group = wivLine_GetGroup(line);
    ASSERT_NE(group, nullptr);
    ASSERT_GE(group->m_childCount, 3);
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        wp->m_level = 0;
    wivSegment* second = group->m_firstChild->m_next;
    for (wivWayPoint_C* wp = second->m_firstWP;; wp = wivWayPoint_GetNext(wp, -1)) {
        wp->m_level = 17;
        if (wp == second->m_lastWP) break;
    }
    CMainAreaMapWnd& w = Open();
    MapViewport::Instance().SetView(8.525, 47.025, 12, kWidth, kHeight);
    w.Invalidate();
    const QImage frame = w.Frame();
    const double gapLat = (second->m_firstWP->fLatitude + second->m_lastWP->fLatitude) / 2;
    const double gapLon = second->m_firstWP->fLongitude;
    EXPECT_EQ(Count(frame, kRed, QRect(At(gapLon, gapLat) - QPoint(3, 3), QSize(7, 7))), 0);
    EXPECT_GT(Count(frame, kRed, QRect(At(8.51, 47.00) - QPoint(3, 3), QSize(7, 7))), 0);
    const double lastLon = wivLine_GetLastWayPoint(line)->fLongitude;
    EXPECT_GT(Count(frame, kRed, QRect(At(lastLon + 0.005, 47.05) - QPoint(3, 3), QSize(7, 7))), 0);
}

// A track with a gap of records without a position (a tunnel): drawn along its positions and on
// across the gap, nowhere else (not towards 0,0 nor the store's marker) even with every point
// shown at every level; selected, the gap's records show no vertex.
TEST_F(AreaMapWnd, PointsWithoutAPositionAreNotDrawn) {
    wivLine_C* line = AddLine(u"Tunnel", {{8.50, 47.00},
                                          {8.52, 47.00},
                                          {kGeoNoValue, kGeoNoValue},
                                          {kGeoNoValue, kGeoNoValue},
                                          {8.56, 47.00}});
    ASSERT_EQ(wivLine_CountWayPoints(line), 5);
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        wp->m_level = 0;
    CMainAreaMapWnd& w = Open();
    const auto ride = [&] {
        return QRect(At(8.50, 47.0) - QPoint(5, 5), At(8.56, 47.0) + QPoint(5, 5));
    };
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "drawn");
        if (selected) ASSERT_TRUE(w.ShowObject(line, false, false, false));
        MapViewport::Instance().SetView(8.53, 47.0, 10, kWidth, kHeight);
        w.Invalidate();
        const QImage frame = w.Frame();
        EXPECT_TRUE(Near(frame.pixel(At(8.54, 47.00)), kRed))
            << std::hex << frame.pixel(At(8.54, 47.00));
        EXPECT_GT(Count(frame, kRed), 40);
        EXPECT_EQ(Count(frame, kRed), Count(frame, kRed, ride()));
        if (!selected) continue;
        for (const double lon : {8.50, 8.52, 8.56})
            EXPECT_GT(Count(frame, kWhite, QRect(At(lon, 47.00) - QPoint(2, 2), QSize(5, 5))), 4)
                << lon;
        EXPECT_EQ(Count(frame, kWhite, QRect(At(8.54, 47.00) - QPoint(2, 2), QSize(5, 5))), 0);
    }
}

TEST_F(AreaMapWnd, BadInputIsDrawnOrSkipped) {
    wivLine_C* broken = AddLine(u"Broken", {{8.50, 47.00}, {8.51, 47.00}, {8.52, 47.00}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    wivWayPoint_C* second = wivWayPoint_GetNext(wivLine_GetFirstWayPoint(broken), -1);
    second->fLongitude = nan;
    wivLine_GetLastWayPoint(broken)->fLatitude = inf;
    AddLine(u"Still", {{8.53, 47.01}, {8.53, 47.01}, {8.53, 47.01}});
    AddPlace(u"Pole", 8.5, 90);
    AddPlace(std::u16string(10000, u'N').c_str(), 8.51, 47.01);
    // Far off at this level: its pixels overflow 32 bits.
    AddLine(u"Far", {{-179.0, -80.0}, {179.0, 80.0}});
    for (const QSize size : {QSize(kWidth, kHeight), QSize(1, 1)}) {
        CMainAreaMapWnd& w = Open(size.width(), size.height());
        MapViewport::Instance().SetView(8.51, 47.0, 20, size.width(), size.height());
        w.Invalidate();
        EXPECT_EQ(w.Frame().size(), size);
        for (int level : {0, 10, 20}) {
            MapViewport::Instance().SetView(8.51, 47.0, level, size.width(), size.height());
            w.Invalidate();
            w.Frame();
            w.PickAt(0, 0);
            w.HitTest(0, 0);
        }
        delete wnd;
        wnd = nullptr;
    }
}

}  // namespace

// A map picture that cannot be opened says so, once a path: the page does not stay empty
// without a word, and a page shown again does not ask again.
TEST_F(AreaMapWnd, AMapPictureThatCannotBeOpenedIsToldOnceAPath) {
    SetProgramResourceFolder(std::string(std::getenv("GTS_BINARY_DIR")) + "/resources");
    ReloadStringTables();
    ScriptedPrompts prompts;
    CMainAreaMapWnd& view = Open();
    const std::string broken = tmp.File("broken.png");
    ASSERT_TRUE(testsupport::WriteBytes(broken, "not a picture"));
    const std::string other = tmp.File("missing.jpg");
    const std::string good = tmp.File("good.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(good)));
    const struct {
        const std::string* path;
        bool keepFailed;
        bool loaded;
        int messages;  // told so far
    } steps[] = {
        {&broken, true, false, 1},  {&broken, true, false, 1},  // kept as failed: not tried
        {&broken, false, false, 1},                             // tried again, told once
        {&other, true, false, 2},   {&good, true, true, 2},
        {&broken, false, false, 3},  // after a picture: told again
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(*step.path);
        EXPECT_EQ(
            view.LoadMapImage(QString::fromStdString(*step.path).toStdU16String(), step.keepFailed),
            step.loaded);
        ASSERT_EQ(prompts.messages.size(), size_t(step.messages));
    }
    EXPECT_EQ(prompts.messages[0], "Can't open image - " + QString::fromStdString(broken) + "!");
    EXPECT_EQ(prompts.captions[0], "Open Image Error");
    EXPECT_EQ(prompts.styles[0], uint32_t(kXmbOk | kXmbIconExclamation));
    EXPECT_EQ(prompts.messages[1], "Can't open image - " + QString::fromStdString(other) + "!");
    SetProgramResourceFolder("");
    ReloadStringTables();
}
