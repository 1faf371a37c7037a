// AreaMapWnd_V: the area map's base window. It shows one map of the project (the global map or
// a raster map) through the program's shared MapViewport, turns mouse, keys and zoom commands
// into changes of that viewport, and draws into an off-screen frame kept between paints, in a
// fixed order: the background, the raster map layers, the project's objects and the line a route
// sketch continues (the concrete window draws the last two). What follows the mouse (hover
// feedback, rubber lines) is painted over the kept frame, so a mouse move that changes nothing
// renders nothing again.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "app/ui/area_map_wnd.h"
#include "areamap/area_map_geometry.h"
#include "areamap/route_sketch.h"
#include "store/values/geo_box.h"
#include "store/values/geo_pos.h"

class MapViewport;
struct wivObject_C;
class QPainter;

class AreaMapWnd_V : public QWidget, public AreaMapWnd_A, public RouteSketchView_A {
    Q_OBJECT

  public:
    // Mouse modes.
    enum MouseMode {
        kIdle = 0,
        kPanning = 1,
        kAreaZoom = 2,
        kAddPoint = 3,
        kRouteSketch = 4,
        kPointDrag = 5,
        kOverObject = 6,
        kObjectPressed = 7,
        kAreaSelect = 8,
    };
    // A left-button drag shorter than this (in x and in y) is a click.
    static constexpr int kDragThreshold = 5;
    // The map's background colour.
    static constexpr QRgb kBackground = 0xFFF2EFE9;

    explicit AreaMapWnd_V(QWidget* parent);
    ~AreaMapWnd_V() override;

    // AreaMapWnd_A
    QWidget* Widget() override { return this; }
    void Reset() override;
    void SetMapObject(wivMap_C* map) override;
    wivMap_C* GetMapObject() const override { return m_map; }
    bool LoadMapImage(const std::u16string& path, bool keepFailed) override;
    void CreateBlankImage() override;
    void FitToData() override { FitToDataResult(); }
    void SetViewRect(const QRect* rect) override;
    void FitToWindow() override;
    void ZoomIn() override;
    void ZoomOut();
    bool HasImage() const override { return !m_canvas.isNull(); }
    void ToggleAddPoiMode() override { m_addPoint = !m_addPoint; }
    void ToggleAreaZoom() override { ToggleAreaZoomMode(); }
    bool IsAddPoiMode() const override { return m_addPoint; }
    bool IsAreaZoomMode() const override { return m_areaZoom; }
    bool PrintPage(QPainter& painter, const QRect& page) override;
    // A repaint request: the frame is rendered anew.
    void Redraw() override { Invalidate(); }

    // False when the map has no data to fit.
    bool FitToDataResult();
    void ToggleAreaZoomMode();
    void ToggleAreaSelectMode();
    // Moves the view by a pixel offset; nothing for (0, 0).
    void PanBy(int dx, int dy);

    // Window pixels of a position, as doubles truncated toward zero: far-off positions keep
    // their true distance instead of wrapping.
    AreaMapPointF GeoToScreenF(double longitude, double latitude) const;
    QPoint GeoToScreen(const wivGeoPos& pos) const;
    wivGeoPos ScreenToGeo(const QPoint& point) const;
    wivGeoBox ScreenRectToGeoBox(const QRect& rect) const;
    int ZoomLevel() const;
    MapViewport& Viewport() const { return *m_viewport; }

    // Renders the whole view into the painter over the rect: background, layers, objects, then
    // the sketch line.
    void DrawView(QPainter& painter, const QRect& rect);
    // The kept frame, rendered anew when due: what the window shows under the hover feedback.
    const QImage& Frame();
    // The frame is due for rendering and the window for a paint.
    void Invalidate();
    // How often the frame was rendered.
    int FramesRendered() const { return m_framesRendered; }

    // RouteSketchView_A
    SketchPoint SketchGeoToScreen(const wivGeoPos& pos) const override;
    wivGeoPos SketchScreenToGeo(const SketchPoint& point) const override;
    int GetZoomLevel() const override { return ZoomLevel(); }
    RouteSketch& Sketch() { return m_sketch; }

    // The map's object commands (the concrete window has them).
    bool CanSplitTrack() const override { return false; }
    void OnSplitTrack() override {}
    bool CanDeleteSelectedObject() const override { return false; }
    void OnDeleteSelectedObject() override {}
    bool CanEditProperties() const override { return false; }
    void OnProperties() override {}

    int MouseModeNow() const { return m_mouseMode; }
    // Where an object dragged is drawn, relative to its place; (0, 0) while none is dragged.
    QPoint ObjectDragOffset() const { return m_objectDragging ? m_dragOffset : QPoint(); }
    QRect ViewRect() const { return m_viewRect; }
    bool IsViewChanged() const { return m_viewChanged; }

  protected:
    // Hooks of the concrete window.
    virtual void HidePopups() {}
    virtual void AfterAreaZoom() {}
    virtual void OnHover(int x, int y) { (void)x, (void)y; }
    virtual void SelectAt(const QPoint& point, bool control, bool shift) {
        (void)point, (void)control, (void)shift;
    }
    virtual int SelectInRect(const QRect& rect) {
        (void)rect;
        return 0;
    }
    virtual void DrawObjects(QPainter& painter, const QRect& rect) { (void)painter, (void)rect; }
    virtual void DrawLayers(QPainter& painter, const QRect& rect);
    // The line a route sketch continues, drawn after the objects.
    virtual void DrawSketchLine(QPainter& painter, const QRect& rect) { (void)painter, (void)rect; }
    // The kept frame: the view as DrawView renders it.
    virtual void RenderFrame(QPainter& painter, const QRect& rect);
    // What is painted over the kept frame at each paint.
    virtual void DrawOverlay(QPainter& painter) { (void)painter; }
    virtual void BeforeZoomOut() {}
    virtual void OnDeleteKey() {}
    virtual bool OnEnterKey() { return false; }
    // End of an object drag or of a point drag (edits of the map: not handled here).
    virtual void DropObject(const QPoint& point) { (void)point; }
    virtual void DragMove(const QPoint& point) { (void)point; }
    virtual bool PlacePoint(const QPoint& point) {
        (void)point;
        return false;
    }
    // The mouse moved while a route is sketched or a track point dragged: the rubber lines.
    virtual void TrackSketchMouse(int x, int y) { (void)x, (void)y; }
    // The placemark under a window point that a sketch click links; null when none.
    virtual wivObject_C* SketchHitTest(int x, int y) {
        (void)x, (void)y;
        return nullptr;
    }
    // The double click that ends a route sketch: the sketch goes into the line it continues.
    virtual void FinishSketch() {}
    // The view moved: the web map follows at the next paint.
    virtual void OnViewPainted() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The shared viewport at the view's size, centre and level kept.
    void SetViewSize();
    void SetViewAt(double longitude, double latitude, int level);
    // The pan step of a drag: the view moves by the pixel offset (nothing without a map).
    void PanView(const QPoint& offset);
    void AreaZoom(const QRect& rect);
    bool Captured() const { return m_captured; }

    wivMap_C* m_map = nullptr;
    MapViewport* m_viewport;
    QImage m_canvas;
    QImage m_frame;
    bool m_frameValid = false;
    int m_framesRendered = 0;
    QRect m_viewRect;
    QRect m_highlight;
    bool m_viewChanged = false;
    int m_mouseMode = kIdle;
    bool m_areaZoom = false;
    bool m_areaSelect = false;
    bool m_addPoint = false;
    bool m_routeSketch = false;
    bool m_objectDragging = false;
    bool m_pointDragPending = false;
    QPoint m_dragOffset;
    QPoint m_buttonDown;
    QPoint m_lastPoint;
    bool m_panStarted = false;
    bool m_captured = false;
    RouteSketch m_sketch{*this};
};
