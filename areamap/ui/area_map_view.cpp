/*
 * Keeps a cached picture of the map and updates it as input moves the shared viewport. Mouse, key
 * and zoom handlers change the viewport or the mode flags, then call Invalidate(), which marks the
 * frame stale and asks Qt for a paint. paintEvent fetches the picture through Frame(), which
 * renders again only if it is stale or the window size changed, and draws the overlay on top. A
 * left-button gesture runs from press through moves to release, where the flags set so far decide
 * what it meant. Subclasses supply the objects, selection and edits through virtual hooks.
 */
#include "areamap/ui/area_map_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/main_wnd_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "areamap/ui/map_draw_list.h"
#include "base/x_message_box_params.h"
#include "store/objects/map_record.h"
#include "webmap/map_viewport.h"

namespace {

// The canvas of a global map that has no pixel size yet.
constexpr int kDefaultCanvasSide = 1000;
constexpr QRgb kBlankCanvas = 0xFFCCCCCC;
// "Can't open image - %s!", "Open Image Error": one text in every language.
constexpr uint32_t kStrCantOpenImage = 2000;
constexpr uint32_t kStrOpenImageError = 2001;

// Orders two arbitrary corners so that a drag in either direction gives a proper rectangle. QRect
// includes both corners: (10,20) and (4,30) give left 4, top 20, width 7, height 11, and a plain
// click gives 1 by 1, which AreaZoom relies on to recognise it.
QRect Normalised(const QPoint& a, const QPoint& b) {
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

}  // namespace

AreaMapWnd_V::AreaMapWnd_V(QWidget* parent)
    : QWidget(parent), m_viewport(&MapViewport::Instance()) {
    // Qt skips erasing the background, which works because paintEvent covers the whole widget with
    // the frame. Mouse tracking below delivers moves with no button held, as hover feedback and
    // rubber lines need.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    AreaMapWnd_V::Reset();
}

AreaMapWnd_V::~AreaMapWnd_V() = default;

// Clears the map, the canvas and the modes but leaves the viewport alone, as it is shared with the
// rest of the program. With a null canvas DrawView draws nothing, so the next frame is plain
// background.
void AreaMapWnd_V::Reset() {
    m_map = nullptr;
    m_canvas = QImage();
    m_dragOffset = QPoint();
    m_areaZoom = m_areaSelect = m_addPoint = m_routeSketch = false;
    m_objectDragging = m_pointDragPending = false;
    m_highlight = QRect();
    m_panStarted = false;
    m_mouseMode = kIdle;
    m_sketch.Clear();
    Invalidate();
}

void AreaMapWnd_V::SetMapObject(wivMap_C* map) {
    m_map = map;
    if (map && wivMap_IsGlobalOrCalibrated(map) && wivMap_IsGlobal(map)) FitToDataResult();
    Invalidate();
}

bool AreaMapWnd_V::LoadMapImage(const std::u16string& path, bool keepFailed) {
    // Program-wide, as every map page shares them: the last picture that could not be opened,
    // and the one whose failure the user was told.
    static std::u16string s_failedPath;
    static std::u16string s_warnedPath;
    if (keepFailed && !s_failedPath.empty() && path == s_failedPath) return false;
    {
        // The inner scope ends the wait cursor before the error prompt below can open.
        CWaitCursor wait;
        m_canvas = QImage(QString::fromStdU16String(path));
    }
    // The canvas has been replaced by now, so after a failed load HasImage() is false even if a
    // picture was shown before.
    if (m_canvas.isNull()) {
        s_failedPath = path;
        // Once a path: a picture that fails again each time the page shows asks nothing more.
        if (path == s_warnedPath) return false;
        s_warnedPath = path;
        Prompts().Message(this, LocalizedFormat(kStrCantOpenImage, QString::fromStdU16String(path)),
                          kXmbOk | kXmbIconExclamation, LocalizedText(kStrOpenImageError));
        return false;
    }
    // A success forgets the warned path, so if that picture fails again later the user is told
    // again.
    s_warnedPath.clear();
    m_viewChanged = true;
    m_dragOffset = QPoint();
    if (m_map) {
        wivPoint size;
        wivPoint_Set(size, m_canvas.width(), m_canvas.height());
        wivMap_SetPixelSize(m_map, size);
    }
    Invalidate();
    return true;
}

void AreaMapWnd_V::CreateBlankImage() {
    wivPoint size;
    wivPoint_Set(size, kDefaultCanvasSide, kDefaultCanvasSide);
    if (m_map) {
        const wivPoint stored = wivMap_GetPixelSize(m_map);
        // The stored size counts only if both sides lie in 1 to 100000. A stored 0 by 500, for
        // example, falls back to 1000 by 1000 as a whole, not side by side.
        if (stored.x > 0 && stored.y > 0 && stored.x <= 100000 && stored.y <= 100000) size = stored;
    }
    // The canvas only marks the map as ready and carries its size; the raster layers and the
    // objects are what is drawn, so one pixel row is enough to hold it.
    m_canvas = QImage(1, 1, QImage::Format_RGB32);
    m_canvas.fill(kBlankCanvas);
    m_canvas.setText(QStringLiteral("width"), QString::number(size.x));
    m_canvas.setText(QStringLiteral("height"), QString::number(size.y));
    m_dragOffset = QPoint();
    if (m_map) wivMap_SetPixelSize(m_map, size);
    Invalidate();
}

bool AreaMapWnd_V::FitToDataResult() {
    if (!m_map) return false;
    wivPoint size;
    wivPoint_Set(size, kDefaultCanvasSide, kDefaultCanvasSide);
    // The default pixel size is written before the bounds are checked, so it stays set on the map
    // even when this returns false. CreateBlankImage below reads it back as the stored size.
    wivMap_SetPixelSize(m_map, size);
    wivGeoBox box;
    if (!wivMap_GetBounds(m_map, box) || !wivGeoBox_IsValid(box)) return false;
    // Must come before the level is computed: it fills an empty m_viewRect from the widget, and
    // the fit depends on that width and height.
    SetViewSize();
    const int level = MapViewport_FitLevel(box.min.lon, box.max.lon, box.min.lat, box.max.lat,
                                           m_viewRect.width(), m_viewRect.height());
    m_viewport->SetView((box.min.lon + box.max.lon) / 2, (box.min.lat + box.max.lat) / 2, level,
                        m_viewRect.width(), m_viewRect.height());
    if (m_canvas.isNull()) CreateBlankImage();
    Invalidate();
    return true;
}

void AreaMapWnd_V::FitToWindow() {
    HidePopups();
    if (!m_map) return;
    wivGeoBox box;
    if (wivMap_GetBounds(m_map, box) && wivGeoBox_IsValid(box)) {
        const int level = MapViewport_FitLevel(box.min.lon, box.max.lon, box.min.lat, box.max.lat,
                                               m_viewRect.width(), m_viewRect.height());
        SetViewAt((box.min.lon + box.max.lon) / 2, (box.min.lat + box.max.lat) / 2, level);
    }
}

void AreaMapWnd_V::SetViewRect(const QRect* fallback) {
    QRect client = rect();
    // The widget's own rectangle wins; the fallback serves only while the widget has no area, and
    // without one the empty rectangle is kept.
    if ((client.width() <= 0 || client.height() <= 0) && fallback) client = *fallback;
    m_viewRect = client;
    SetViewSize();
    m_viewChanged = true;
    Invalidate();
}

void AreaMapWnd_V::SetViewSize() {
    if (m_viewRect.isEmpty()) m_viewRect = rect();
    m_viewport->SetView(m_viewport->GetCenterLon(), m_viewport->GetCenterLat(),
                        m_viewport->GetZoomLevel(), m_viewRect.width(), m_viewRect.height());
}

void AreaMapWnd_V::SetViewAt(double longitude, double latitude, int level) {
    m_viewport->SetView(longitude, latitude, level, m_viewRect.width(), m_viewRect.height());
    m_viewChanged = true;
    Invalidate();
}

void AreaMapWnd_V::ZoomIn() {
    const int level = m_viewport->GetZoomLevel();
    if (level >= MapViewport::kMaxZoomLevel) return;
    HidePopups();
    SetViewAt(m_viewport->GetCenterLon(), m_viewport->GetCenterLat(), level + 1);
}

void AreaMapWnd_V::ZoomOut() {
    const int level = m_viewport->GetZoomLevel();
    if (level <= 0) return;
    HidePopups();
    // Runs while the viewport still has the old level, so an override sees the view as it was
    // before the zoom.
    BeforeZoomOut();
    SetViewAt(m_viewport->GetCenterLon(), m_viewport->GetCenterLat(), level - 1);
}

void AreaMapWnd_V::ToggleAreaZoomMode() {
    HidePopups();
    m_areaZoom = !m_areaZoom;
    m_mouseMode = m_areaZoom ? kAreaZoom : kIdle;
}

void AreaMapWnd_V::ToggleAreaSelectMode() {
    HidePopups();
    m_areaSelect = !m_areaSelect;
    m_mouseMode = m_areaSelect ? kAreaSelect : kIdle;
}

void AreaMapWnd_V::PanBy(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    HidePopups();
    PanView(QPoint(dx, dy));
}

void AreaMapWnd_V::PanView(const QPoint& offset) {
    if (!m_map || offset.isNull()) return;
    // The centre's own pixel, not a truncated one: a pan along one axis leaves the other alone.
    const int level = ZoomLevel();
    // Scales are degrees per pixel. Screen y grows downward while latitude grows upward, hence the
    // minus: at 0.01 degrees per pixel an offset of (10, 10) moves the centre 0.1 east and 0.1
    // south.
    m_viewport->Recentre(m_viewport->GetCenterLon() + offset.x() * m_viewport->GetXScale(level),
                         m_viewport->GetCenterLat() - offset.y() * m_viewport->GetYScale(level));
    m_viewChanged = true;
    Invalidate();
}

void AreaMapWnd_V::AreaZoom(const QRect& r) {
    double lon = 0, lat = 0, west = 0, south = 0, east = 0, north = 0;
    // right() and bottom() are the last pixels inside the rectangle, so the outer edge is one
    // further: left 10 and right 19 span 10 to 20, with the centre at 15. All conversions are done
    // before SetViewAt, which changes the viewport they depend on.
    const QPoint centre((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2);
    m_viewport->PixelToGeo(centre.x(), centre.y(), &lon, &lat);
    m_viewport->PixelToGeo(r.left(), r.bottom() + 1, &west, &south);
    m_viewport->PixelToGeo(r.right() + 1, r.top(), &east, &north);
    // A click without a drag spans no pixel: a point box, fitted at the finest level.
    if (r.width() <= 1 && r.height() <= 1) {
        m_viewport->PixelToGeo(r.left(), r.top(), &lon, &lat);
        west = east = lon;
        south = north = lat;
    }
    const int level =
        MapViewport_FitLevel(west, east, south, north, m_viewRect.width(), m_viewRect.height());
    SetViewAt(lon, lat, level);
}

int AreaMapWnd_V::ZoomLevel() const {
    return m_viewport->GetZoomLevel();
}

AreaMapPointF AreaMapWnd_V::GeoToScreenF(double longitude, double latitude) const {
    const int level = m_viewport->GetZoomLevel();
    // Measured from the top left corner of the view. Truncation goes toward zero on both sides:
    // 10.9 becomes 10 and -10.9 becomes -10.
    return {std::trunc((longitude - m_viewport->GetLeftLon()) / m_viewport->GetXScale(level)),
            std::trunc((m_viewport->GetTopLat() - latitude) / m_viewport->GetYScale(level))};
}

QPoint AreaMapWnd_V::GeoToScreen(const wivGeoPos& pos) const {
    int x = 0, y = 0;
    m_viewport->GeoToPixel(pos.lon, pos.lat, &x, &y);
    return QPoint(x, y);
}

wivGeoPos AreaMapWnd_V::ScreenToGeo(const QPoint& point) const {
    wivGeoPos pos;
    m_viewport->PixelToGeo(point.x(), point.y(), &pos.lon, &pos.lat);
    // A pixel carries no altitude, so the position is marked as having none.
    pos.alt = kGeoNoValue;
    return pos;
}

SketchPoint AreaMapWnd_V::SketchGeoToScreen(const wivGeoPos& pos) const {
    const QPoint p = GeoToScreen(pos);
    return {p.x(), p.y()};
}

wivGeoPos AreaMapWnd_V::SketchScreenToGeo(const SketchPoint& point) const {
    return ScreenToGeo(QPoint(point.x, point.y));
}

wivGeoBox AreaMapWnd_V::ScreenRectToGeoBox(const QRect& r) const {
    // The added 1 takes in the last pixel column and row in full: a rectangle with left 0 and
    // right 9 covers longitudes from pixel 0 to pixel 10.
    const QPoint corners[4] = {QPoint(r.left(), r.bottom() + 1), QPoint(r.left(), r.top()),
                               QPoint(r.right() + 1, r.top()),
                               QPoint(r.right() + 1, r.bottom() + 1)};
    wivGeoPos pos[4];
    for (int i = 0; i < 4; ++i) pos[i] = ScreenToGeo(corners[i]);
    wivGeoBox box;
    wivGeoBox_SetFromPositions(box, pos[0], pos[1], pos[2], pos[3]);
    return box;
}

void AreaMapWnd_V::DrawLayers(QPainter& painter, const QRect&) {
    wivGeoPos centre;
    wivGeoPos_Set(centre, m_viewport->GetCenterLon(), m_viewport->GetCenterLat(), kGeoNoValue);
    // The draw list is one shared instance and the painter may target the kept frame or the print
    // picture, so device, centre and level are set anew before each drawing.
    MapDrawList::Instance().SetViewAll(painter.device(), centre, ZoomLevel());
    MapDrawList::Instance().DrawAll(painter);
}

void AreaMapWnd_V::DrawView(QPainter& painter, const QRect& r) {
    if (m_canvas.isNull()) return;
    // The save and restore pair keeps the clip and the render hint from leaking into the caller's
    // painter.
    painter.save();
    painter.setClipRect(r);
    painter.fillRect(r, QColor::fromRgb(kBackground));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawLayers(painter, r);
    DrawObjects(painter, r);
    DrawSketchLine(painter, r);
    painter.restore();
}

void AreaMapWnd_V::RenderFrame(QPainter& painter, const QRect& rect) {
    DrawView(painter, rect);
}

bool AreaMapWnd_V::PrintPage(QPainter& painter, const QRect& page) {
    if (m_canvas.isNull() || page.isEmpty()) return false;
    // The view is rendered at its own pixel size and the picture stretched over the page: a
    // printer has several times the screen's pixels, so the view at printer pixels would come
    // out a few centimetres wide.
    const QSize size = (m_viewRect.isEmpty() ? rect() : m_viewRect).size().expandedTo(QSize(1, 1));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(kBackground));
    {
        // The scope ends this painter before the picture is read. Calling DrawView directly leaves
        // the kept frame and its validity untouched.
        QPainter onPicture(&picture);
        DrawView(onPicture, QRect(QPoint(0, 0), size));
    }
    // Keeps the proportions: a view of 800 by 600 on a page of 2000 by 3000 becomes 2000 by 1500,
    // placed at the page's top left, and the rest of the page stays unpainted.
    const QSize fitted = size.scaled(page.size(), Qt::KeepAspectRatio);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(page.topLeft(), fitted), picture);
    painter.restore();
    return true;
}

const QImage& AreaMapWnd_V::Frame() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (!m_frameValid || m_frame.size() != size) {
        m_frame = QImage(size, QImage::Format_RGB32);
        // A new QImage holds undefined pixels and DrawView may return without drawing, so the fill
        // is what shows while no canvas is loaded.
        m_frame.fill(QColor::fromRgb(kBackground));
        QPainter painter(&m_frame);
        RenderFrame(painter, QRect(QPoint(0, 0), size));
        // Set after rendering, so an Invalidate() made by a drawing hook during the render
        // requests a paint but does not cause a second render.
        m_frameValid = true;
        ++m_framesRendered;
    }
    return m_frame;
}

void AreaMapWnd_V::Invalidate() {
    m_frameValid = false;
    update();
}

void AreaMapWnd_V::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Frame());
    DrawOverlay(painter);
    if ((m_areaZoom || m_areaSelect) && !m_highlight.isEmpty()) {
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter.drawRect(m_highlight);
    }
    if (m_viewChanged && !m_canvas.isNull()) {
        // Cleared before the hook runs: if OnViewPainted moves the view again, the flag it raises
        // survives for the next paint. Without a canvas the change stays pending.
        m_viewChanged = false;
        OnViewPainted();
    }
}

void AreaMapWnd_V::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SetViewRect(nullptr);
}

void AreaMapWnd_V::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    m_dragOffset = QPoint();
    m_buttonDown = at;
    m_lastPoint = at;
    if (m_areaZoom) {
        m_mouseMode = kAreaZoom;
    } else if (m_areaSelect) {
        m_mouseMode = kAreaSelect;
    } else {
        HidePopups();
        // Panning replaces the current mode, but m_addPoint and m_routeSketch stay set. The
        // release uses them to tell a click that places a point from a drag of the map, and to
        // restore the mode.
        m_mouseMode = kPanning;
        m_panStarted = false;
    }
    m_captured = true;
}

void AreaMapWnd_V::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    OnHover(at.x(), at.y());
    if (m_mouseMode == kRouteSketch || m_mouseMode == kPointDrag) TrackSketchMouse(at.x(), at.y());
    if (!m_captured) return;
    if (m_areaZoom || m_areaSelect) {
        m_highlight = Normalised(m_buttonDown, at);
        update();
    } else if (m_mouseMode == kObjectPressed) {
        m_dragOffset = at - m_buttonDown;
        if (!m_objectDragging && (std::abs(m_dragOffset.x()) >= kDragThreshold ||
                                  std::abs(m_dragOffset.y()) >= kDragThreshold)) {
            // Once set, this holds until the release, so an object brought back near its start
            // keeps following the cursor. Objects are part of the kept frame, so each step has to
            // render it again.
            m_objectDragging = true;
            HidePopups();
        }
        if (m_objectDragging) Redraw();
    } else if (m_mouseMode == kPanning) {
        // Movement closer than the threshold to where the button went down is dropped, not
        // saved up: the map follows the cursor from the move that first reaches it, and a move
        // back inside it stops the map until the cursor leaves it again.
        if (std::abs(at.x() - m_buttonDown.x()) >= kDragThreshold ||
            std::abs(at.y() - m_buttonDown.y()) >= kDragThreshold) {
            m_panStarted = true;
            // Last position minus current one, so the map moves with the cursor. With the press at
            // x 100 and moves to 103 and 106, only the second reaches the threshold of 5, and it
            // pans by 103 - 106 = -3.
            PanView(m_lastPoint - at);
        }
    }
    m_lastPoint = at;
}

void AreaMapWnd_V::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_captured) return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    m_captured = false;
    // The mode falls back to idle first; the branches below restore add-point or sketch mode where
    // it goes on. Their order matters: a started pan is tested before m_addPoint and
    // m_routeSketch, so dragging the map in those modes adds no point.
    m_mouseMode = kIdle;
    const QRect dragged = Normalised(m_buttonDown, at);
    if (m_areaZoom) {
        m_highlight = QRect();
        AreaZoom(dragged);
        m_areaZoom = false;
        if (m_addPoint) m_mouseMode = kAddPoint;
        if (m_routeSketch) m_mouseMode = kRouteSketch;
        AfterAreaZoom();
    } else if (m_areaSelect) {
        m_highlight = QRect();
        SelectInRect(dragged);
        m_areaSelect = false;
    } else if (m_objectDragging) {
        // Cleared before the hook, so ObjectDragOffset() already returns (0, 0) inside DropObject,
        // while m_dragOffset holds the final distance.
        m_objectDragging = false;
        m_dragOffset = at - m_buttonDown;
        DropObject(at);
    } else if (m_panStarted) {
        m_panStarted = false;
        PanView(m_lastPoint - at);
        m_lastPoint = at;
        if (m_addPoint) m_mouseMode = kAddPoint;
        if (m_routeSketch) m_mouseMode = kRouteSketch;
    } else if (m_addPoint) {
        PlacePoint(at);
        // Add-point mode ends after one click, whatever PlacePoint returned.
        m_addPoint = false;
    } else if (m_pointDragPending) {
        m_dragOffset = at - m_buttonDown;
        // A grabbed point released within the threshold in both directions counts as a click and
        // does not move. The sketch that held it is cleared either way.
        if (std::abs(m_dragOffset.x()) >= kDragThreshold ||
            std::abs(m_dragOffset.y()) >= kDragThreshold)
            DragMove(at);
        m_pointDragPending = false;
        m_sketch.Clear();
    } else if (m_routeSketch) {
        m_mouseMode = kRouteSketch;
        m_sketch.AddPoint({at.x(), at.y()}, SketchHitTest(at.x(), at.y()));
        Invalidate();
    } else {
        SelectAt(at, event->modifiers() & Qt::ControlModifier,
                 event->modifiers() & Qt::ShiftModifier);
    }
    update();
}

void AreaMapWnd_V::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_routeSketch) {
        // The click before the double click added the point already; a second one at the same
        // place adds nothing.
        m_sketch.AddPoint({at.x(), at.y()}, SketchHitTest(at.x(), at.y()));
        // Has to run before the sketch is cleared, since the override takes the points from it.
        FinishSketch();
        m_routeSketch = false;
        m_mouseMode = kIdle;
        m_sketch.Clear();
        Invalidate();
        return;
    }
    double lon = 0, lat = 0;
    m_viewport->PixelToGeo(at.x(), at.y(), &lon, &lat);
    if (event->button() == Qt::LeftButton) {
        // Recentring first matters because ZoomIn and ZoomOut keep the current centre. At the last
        // level they return early, and the invalidation at the end still shows the recentred view.
        m_viewport->Recentre(lon, lat);
        ZoomIn();
    } else if (event->button() == Qt::RightButton) {
        m_viewport->Recentre(lon, lat);
        ZoomOut();
    }
    m_viewChanged = true;
    Invalidate();
}

void AreaMapWnd_V::keyPressEvent(QKeyEvent* event) {
    // A tenth of the window per key press: 80 pixels for a width of 800. Integer division gives 0
    // below 10 pixels, and the zero offset then pans nothing.
    const int stepX = width() / 10;
    const int stepY = height() / 10;
    QPoint offset;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An Enter that the hook declines is still consumed here; only keys without a case go
            // on to QWidget.
            if (OnEnterKey()) return;
            break;
        case Qt::Key_Left:
            offset.rx() -= stepX;
            break;
        case Qt::Key_Right:
            offset.rx() += stepX;
            break;
        case Qt::Key_Up:
            offset.ry() -= stepY;
            break;
        case Qt::Key_Down:
            offset.ry() += stepY;
            break;
        case Qt::Key_Delete:
            OnDeleteKey();
            break;
        default:
            return QWidget::keyPressEvent(event);
    }
    if (!offset.isNull()) PanBy(offset.x(), offset.y());
}
