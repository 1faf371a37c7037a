/*
 * Draws, names and hit-tests the objects of the area map through one handler class per object
 * kind, which wivObjHdlPtr picks. A position is checked, projected to window pixels by the window,
 * and then either painted or measured against the mouse; a negative hit distance means no hit.
 * Lines take a longer path: the leaves of their segment group that meet the view are collected
 * first, then the waypoints of each leaf are listed and joined into runs. Handlers call back into
 * the window for labels, linked placemarks and the balloon, so the window must outlive each call.
 */
#include "areamap/ui/obj_presenters.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app_link.h"
#include "app/icon_image_pool.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/morrowvane_app.h"
#include "areamap/placemark_clusters.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_popup_info_wnd.h"
#include "photo/display_time.h"
#include "photo/photo_manager.h"
#include "platform/image/qt_image_kit.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"

namespace {

// The highlight drawn under a selected placemark's icon.
constexpr int kHighlightSide = 24;
// Taller than a label in any of the label fonts.
constexpr int kLabelHeightBound = 64;
// Beyond this many listed segments the finest levels are drawn as level 16.
constexpr int kSimplifyAboveSegments = 5;
constexpr int kSimplifiedLevel = 16;

AreaMapPointF Screen(const CMainAreaMapWnd& wnd, const wivGeoPos& pos) {
    return wnd.GeoToScreenF(pos.lon, pos.lat);
}

// Rules out NaN and infinity before the range check, so that only real coordinates are projected.
bool Usable(const wivGeoPos& pos) {
    return std::isfinite(pos.lon) && std::isfinite(pos.lat) && IsValidLonLat(pos.lon, pos.lat);
}

// The distance of a point object to the point, -1 when it lies outside the rectangle.
double PointHitDistance(const CMainAreaMapWnd& wnd, const wivGeoPos& pos, const QRect& rect,
                        const QPoint& point) {
    if (!Usable(pos)) return -1;
    const AreaMapPointF p = Screen(wnd, pos);
    // QRect::right() is the last pixel inside, so 1 is added to reach the outer edge: a rectangle
    // at x 10, 8 wide, accepts 10 to 18.
    if (p.x < rect.left() || p.x > rect.right() + 1 || p.y < rect.top() || p.y > rect.bottom() + 1)
        return -1;
    return wivPOIHdl_PointDistance(p, {double(point.x()), double(point.y())});
}

// Null when the running application is not a CMorrowvaneApp; callers then assume a 16 pixel icon
// and draw none.
IconPool* SystemIcons() {
    auto* app = dynamic_cast<CMorrowvaneApp*>(GetAppLink());
    return app ? &app->SystemIcons() : nullptr;
}

// The leaves of the line whose box meets the box, in line order.
std::vector<wivSegment*> LeavesIn(const wivLine_C* line, const wivGeoBox& box) {
    std::vector<wivSegment*> leaves;
    wivSegment* group = wivLine_GetGroup(line);
    if (!group) return leaves;
    for (wivSegment* leaf = group->m_firstChild; leaf; leaf = leaf->m_next) {
        // Boxes are brought up to date on demand here; testing an invalid one could drop a leaf
        // that is in view.
        if (!leaf->m_boundsValid) wivSegment_RecomputeBounds(leaf);
        if (wivSegment_Meets(leaf, box)) leaves.push_back(leaf);
    }
    return leaves;
}

// Screen points of the listed waypoints with a usable position.
template <class Visit>
void ForEachPoint(const CMainAreaMapWnd& wnd, const wivObjList& points, Visit visit) {
    // GetNext moves pos on before the position is tested, so skipping a waypoint cannot stall the
    // loop. The waypoints on both sides of a skipped one reach the visitor one after the other and
    // are joined directly.
    for (auto* pos = points.GetHeadPosition(); pos;) {
        auto* wp = static_cast<wivWayPoint_C*>(points.GetNext(pos));
        const wivGeoPos geo = wivWayPoint_GetGeoPos(wp);
        if (!Usable(geo)) continue;
        visit(wp, Screen(wnd, geo));
    }
}

// An unlisted pattern gives a solid line. Pattern 5 hides only the stroke: linked placemarks and
// vertex markers are still drawn.
Qt::PenStyle PenStyleOf(int pattern) {
    switch (pattern) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// Draws the runs of a polyline, each clipped to the area: pieces whose ends are left out by the
// clipping start a new run, so nothing far outside is handed to the painter.
void DrawClipped(QPainter& dc, const std::vector<AreaMapPointF>& run, const QRectF& area) {
    QPolygonF piece;
    for (size_t i = 1; i < run.size(); ++i) {
        // Copies, because the clipping moves the ends in place and the run must keep its own
        // points.
        AreaMapPointF a = run[i - 1], b = run[i];
        if (!AreaMap_ClipSegment(area.left(), area.top(), area.right(), area.bottom(), a, b)) {
            if (piece.size() > 1) dc.drawPolyline(piece);
            piece.clear();
            continue;
        }
        const QPointF start(a.x, a.y), end(b.x, b.y);
        // A start that differs from the last end was cut on the way back in. With the right edge
        // at 864, the run (700,0), (1000,0), (800,300) leaves at (864,0) and returns at (864,204);
        // joining those two would draw a false line along the edge.
        if (piece.isEmpty() || piece.last() != start) {
            if (piece.size() > 1) dc.drawPolyline(piece);
            piece.clear();
            piece << start;
        }
        piece << end;
    }
    // The last piece is still pending when the loop ends.
    if (piece.size() > 1) dc.drawPolyline(piece);
}

}  // namespace

void DrawVertexMarker(QPainter& dc, const AreaMapPointF& at, bool selected, bool middle) {
    // Points that are not finite or lie over a million pixels away are dropped before they reach
    // the painter.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::fabs(at.x) > 1e6 ||
        std::fabs(at.y) > 1e6)
        return;
    // The selected fill wins over the middle one when both are set.
    const QColor fill = selected ? QColor(128, 0, 0)
                        : middle ? QColor(189, 222, 252)
                                 : QColor(Qt::white);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(fill);
    // Centred on the point: a marker at x 100 spans 97 to 103.
    dc.drawRect(QRectF(at.x - 3, at.y - 3, 6, 6));
    dc.restore();
}

void DrawPlacemarkCluster(QPainter& dc, const AreaMapPointF& at, size_t count) {
    const QString text = QString::number(count);
    // The circle grows with the number of digits: a count of 7 gives radius 11, a count of 120
    // gives 15.
    const double radius = 9 + 2 * text.size();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, true);
    dc.setPen(QPen(Qt::white, 2));
    dc.setBrush(QColor(kPlacemarkClusterColour));
    const QRectF box(at.x - radius, at.y - radius, 2 * radius, 2 * radius);
    dc.drawEllipse(box);
    QFont font = dc.font();
    font.setBold(true);
    dc.setFont(font);
    dc.drawText(box, Qt::AlignCenter, text);
    dc.restore();
}

// Gives null for a null object and for a kind without a handler, so callers have to test the
// result.
std::unique_ptr<wivObjHdl_V> wivObjHdlPtr(wivObject_C* object) {
    if (!object) return nullptr;
    switch (object->m_kind) {
        case kKindPOI:
            return std::make_unique<wivPOIHdl_C>(object);
        case kKindWP:
            return std::make_unique<wivWayPointHdl_C>(object);
        case kKindLine:
            return std::make_unique<wivLineHdl_C>(object);
        case kKindCP:
            return std::make_unique<wivCalibPointHdl_C>(object);
        default:
            return nullptr;
    }
}

// --- Placemarks -------------------------------------------------------------------------------

std::u16string wivPOIHdl_C::GetName() const {
    const char16_t* name = wivObj_GetName(m_object);
    return name ? name : u"";
}

wivMap_C* wivPOIHdl_C::GetMap() const {
    return wivObj_GetMapOrFirst(m_object);
}

// An empty name, from a missing style or a style without an icon, makes DrawShape leave the icon
// out.
std::u16string wivPOIHdl_C::GetIconName() const {
    const wivVStyle_C* style = wivObj_GetVStyle(m_object);
    return style && style->fVSIconName ? style->fVSIconName : u"";
}

bool wivPOIHdl_C::IsShown(const CMainAreaMapWnd& wnd) const {
    // On the global map's page every placemark shows: its own map is not looked for (for one
    // without a map that asks the store for its first map, each time it is drawn).
    const wivMap_C* shown = wnd.GetMapObject();
    if (!shown || wivMap_IsGlobal(shown)) return true;
    return GetMap() != shown;
}

bool wivPOIHdl_C::DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, bool selected,
                            bool current) {
    if (!IsShown(wnd)) return false;
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(m_object));
    if (!Usable(pos)) return false;
    AreaMapPointF p = Screen(wnd, pos);
    p.x += offset.x();
    p.y += offset.y();
    if (std::fabs(p.x) > 1e6 || std::fabs(p.y) > 1e6) return false;
    IconPool* pool = SystemIcons();
    const int w = pool ? pool->Width() : 16;
    const int h = pool ? pool->Height() : 16;
    // Half the height is used for both axes. With a 16 pixel icon at (100,100) the ring covers 89
    // to 113 by 88 to 112 and the icon 93 to 109 by 92 to 108, so both centre on (101,100).
    const int h2 = h / 2;
    if (selected || current) {
        // The highlight: a light ring behind the icon.
        const QRectF ring(p.x - 3 - h2, p.y - 4 - h2, kHighlightSide, kHighlightSide);
        dc.save();
        dc.setPen(QPen(QColor(255, 160, 0), 2));
        dc.setBrush(QColor(255, 230, 150, 200));
        dc.drawEllipse(ring.adjusted(1, 1, -1, -1));
        dc.restore();
    }
    const std::u16string icon = GetIconName();
    if (!icon.empty() && pool) {
        const int index = pool->IndexOf(icon);
        // A name the pool does not know, or an index past its images, skips the picture only; the
        // highlight stays and the result is still true.
        if (index >= 0 && index < int(pool->Images().size())) {
            const QImage image = platform::RasterView(pool->Images()[size_t(index)]);
            dc.drawImage(QRectF(p.x + 1 - h2, p.y - h2, w, h), image);
        }
    }
    return true;
}

bool wivPOIHdl_C::DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset, int fontIndex,
                            const QColor& colour) {
    if (!IsShown(wnd)) return false;
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(m_object));
    if (!Usable(pos)) return false;
    AreaMapPointF p = Screen(wnd, pos);
    if (std::fabs(p.x) > 1e6 || std::fabs(p.y) > 1e6) return false;
    IconPool* pool = SystemIcons();
    // The label starts at the icon's lower left: for a 16 pixel icon at (100,100) that is
    // (92,108). Meets computes the same anchor, so the two have to change together, or labels in
    // view would be left out.
    const int h2 = (pool ? pool->Height() : 16) / 2;
    wnd.DrawOutlinedText(dc, QPointF(p.x + offset.x() - h2, p.y + offset.y() + h2), GetName(),
                         fontIndex, colour, QColor::fromRgb(CMainAreaMapWnd::kHaloColour));
    return true;
}

// Tells whether drawing the placemark would touch the rectangle. The tests run from cheap to dear,
// because a line asks this for each of its linked placemarks on every draw.
bool wivPOIHdl_C::Meets(const CMainAreaMapWnd& wnd, const QRect& rect, int fontIndex) const {
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(m_object));
    if (!Usable(pos)) return false;
    const AreaMapPointF p = Screen(wnd, pos);
    if (std::fabs(p.x) > 1e6 || std::fabs(p.y) > 1e6) return false;
    IconPool* pool = SystemIcons();
    // With 16 pixel icons the highlight is the largest part, so the side is 24 and the box tested
    // is 48 pixels square.
    const int side =
        std::max({kHighlightSide, pool ? pool->Width() : 16, pool ? pool->Height() : 16});
    const QRectF area(rect);
    // The icon and its highlight lie within a side of the point.
    if (QRectF(p.x - side, p.y - side, 2 * side, 2 * side).intersects(area)) return true;
    // The label runs right and down from beside the icon: its text is measured only for a
    // placemark it may bring in.
    const int h2 = (pool ? pool->Height() : 16) / 2;
    const QPointF anchor(p.x - h2, p.y + h2);
    // Discards a label that starts right of or below the area, or ends above it even at the
    // greatest height. kLabelHeightBound therefore has to stay above the tallest label font.
    if (anchor.x() > area.right() || anchor.y() > area.bottom() ||
        anchor.y() + kLabelHeightBound < area.top())
        return false;
    return wnd.OutlinedTextRect(anchor, GetName(), fontIndex).intersects(area);
}

// The output is already written when the pixel limit fails, so it may be used only after a true
// result.
bool wivPOIHdl_C::ScreenPos(const CMainAreaMapWnd& wnd, AreaMapPointF& at) const {
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(m_object));
    if (!Usable(pos)) return false;
    at = Screen(wnd, pos);
    return std::fabs(at.x) <= 1e6 && std::fabs(at.y) <= 1e6;
}

double wivPOIHdl_C::HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) {
    return PointHitDistance(wnd, wivPOI_GetGeoPos(static_cast<wivPOI_C*>(m_object)), rect, point);
}

void wivPOIHdl_C::ShowPopup(CMainAreaMapWnd& wnd, bool showing) {
    if (!IsShown(wnd) && showing) return;
    CObjPopupInfoWnd* popup = wnd.Popup();
    if (!popup) return;
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(m_object));
    const QPoint p = wnd.GeoToScreen(pos);
    // Set before either branch, as both Refresh and ShowFor work on the balloon's current object.
    popup->SetObject(m_object);
    if (!showing) {
        // Rewrites the page file for the object without loading it or moving the balloon.
        popup->Refresh(false);
        return;
    }
    // The balloon points at a small square around the placemark: a point at (100,100) gives an
    // anchor from 92 to 108 on both axes, then moved to screen coordinates.
    const QRect anchor(wnd.mapToGlobal(p - QPoint(8, 8)), wnd.mapToGlobal(p + QPoint(8, 8)));
    popup->ShowFor(&wnd, anchor);
}

// --- Track points -------------------------------------------------------------------------------

std::u16string wivWayPointHdl_C::GetName() const {
    // A track point goes by the name of its line, and has an empty one when it belongs to no line.
    const wivLine_C* line = wivWayPoint_GetLine(static_cast<wivWayPoint_C*>(m_object));
    const char16_t* name = line ? wivLine_GetName(line) : nullptr;
    return name ? name : u"";
}

wivMap_C* wivWayPointHdl_C::GetMap() const {
    const wivLine_C* line = wivWayPoint_GetLine(static_cast<wivWayPoint_C*>(m_object));
    return line ? wivLine_GetMap(line) : nullptr;
}

bool wivWayPointHdl_C::DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint&, bool selected,
                                 bool current) {
    const wivGeoPos pos = wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(m_object));
    if (!Usable(pos)) return false;
    // A selected point gets the light blue fill even when it is also the current one; dark red
    // marks a current point outside the selection, and white the rest.
    DrawVertexMarker(dc, Screen(wnd, pos), current && !selected, selected);
    return true;
}

// Builds the text lines of a logged point: time, elapsed time, speed, GPS altitude and barometric
// altitude. A point without log data gives an empty list, which DrawLabel takes as the sign to
// show the name alone.
std::vector<std::u16string> wivWayPointHdl_C::LogLines(const wivWayPoint_C* wp) {
    uint32_t high = 0, low = 0;
    double speed = 0;
    if (!wivWayPoint_GetLogData(wp, &high, &low, &speed)) return {};
    double altitude = wp->fAltitude;
    double baro = wivWayPoint_GetSensor(wp, kSensorMBarAlti);
    // Unit 1 converts the three values and picks the mile and foot labels; with another unit the
    // stored values are shown unconverted as km/h and metres. Values and labels have to follow the
    // same flag.
    const bool miles = Opt_GetDistanceUnit() == 1;
    if (miles) {
        CUnitFormatter& units = GetUnitFormatter();
        units.m_nDistanceUnit = 1;
        speed = units.ConvertSpeed(speed);
        altitude = units.ConvertAltitude(altitude);
        baro = units.ConvertAltitude(baro);
    }
    auto text = [](uint32_t id) {
        std::u16string s;
        LoadLocalizedString(id, s);
        return s;
    };
    // The cast cuts the fraction off instead of rounding: 12.9 is shown as 12.
    auto number = [](double value) { return QString::number(int64_t(value)).toStdU16String(); };
    std::vector<std::u16string> lines;
    // Local time as the photo library shows it: UTC = local + bias (minutes).
    const uint64_t local = FileTimeAddMinutes(
        (uint64_t(high) << 32) | low, -int64_t{CPhotoManager::Instance().GetDisplayTimeOffset()});
    // The offset is subtracted from UTC: with an offset of -60, a point logged at 12:00 UTC is
    // shown as 13:00.
    lines.push_back(FileTimeDateText(local) + u" " + FileTimeTimeText(local));
    uint32_t startHigh = 0, startLow = 0;
    const wivLine_C* line = wivWayPoint_GetLine(wp);
    // Without a start time of the line there is nothing to count from, so the elapsed line is left
    // out.
    if (line && wivLine_GetStartTime(line, &startHigh, &startLow)) {
        // The two halves are joined before subtracting, and as signed values, so a point earlier
        // than the start gives a negative duration instead of a huge one.
        const int64_t at = int64_t((uint64_t(high) << 32) | low);
        const int64_t start = int64_t((uint64_t(startHigh) << 32) | startLow);
        std::u16string duration;
        FormatDuration(at - start, &duration);
        lines.push_back(text(kStrElapsedTimeLabel) + u" " + duration);
    }
    lines.push_back(text(kStrSpeedLabel) + u" " + number(speed) + u" " +
                    text(miles ? kStrMilesPerHour : kStrKmPerHour));
    const std::u16string unit = text(miles ? kStrFootUnit : kStrMetreUnit);
    lines.push_back(text(kStrGpsAltitude) + u": " + number(altitude) + u" " + unit);
    lines.push_back(text(kStrBarAltitude) + u": " + number(baro) + u" " + unit);
    return lines;
}

bool wivWayPointHdl_C::DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint&, int fontIndex,
                                 const QColor& colour) {
    auto* wp = static_cast<wivWayPoint_C*>(m_object);
    const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
    if (!Usable(pos)) return false;
    const AreaMapPointF p = Screen(wnd, pos);
    const QColor halo = QColor::fromRgb(CMainAreaMapWnd::kHaloColour);
    QPointF anchor(p.x - 15, p.y + 15);
    // Near the right or bottom edge the text moves back into the window. In a window 1000 wide, a
    // point at x 800 gives an anchor at 785, which is past 700, so the text starts at 585.
    if (anchor.x() > wnd.width() - 300) anchor.rx() -= 200;
    if (anchor.y() > wnd.height() - 120) anchor.ry() -= 120;
    wnd.DrawOutlinedText(dc, anchor, GetName(), fontIndex, colour, halo);
    std::vector<std::u16string> lines = wivWayPointHdl_C::LogLines(wp);
    // The name is already drawn, so this still counts as a drawn label.
    if (lines.empty()) return true;
    DrawVertexMarker(dc, p, true, false);
    for (const std::u16string& s : lines) {
        // Lines are 18 pixels apart, so the five that LogLines can return take 90 pixels, within
        // the 120 kept free at the bottom.
        anchor.ry() += 18;
        wnd.DrawOutlinedText(dc, anchor, s, fontIndex, colour, halo);
    }
    return true;
}

double wivWayPointHdl_C::HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) {
    return PointHitDistance(wnd, wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(m_object)), rect,
                            point);
}

// --- Calibration points -------------------------------------------------------------------------

std::u16string wivCalibPointHdl_C::GetName() const {
    const char16_t* name = wivCP_GetName(static_cast<const wivCalibPoint_C*>(m_object));
    return name ? name : u"";
}

wivMap_C* wivCalibPointHdl_C::GetMap() const {
    return wivCP_GetMap(static_cast<const wivCalibPoint_C*>(m_object));
}

bool wivCalibPointHdl_C::DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint& offset,
                                   bool selected, bool current) {
    const wivGeoPos pos = wivCP_GetGeoPos(static_cast<const wivCalibPoint_C*>(m_object));
    if (!Usable(pos)) return false;
    const AreaMapPointF p = Screen(wnd, pos);
    if (std::fabs(p.x) > 1e6 || std::fabs(p.y) > 1e6) return false;
    const QPointF at(p.x + offset.x(), p.y + offset.y());
    constexpr double kRadius = 6;
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    // Red marks both the selected and the current point; the thicker pen tells the current one
    // apart.
    dc.setPen(
        QPen(selected || current ? QColor(Qt::red) : QColor(kCalibPointColour), current ? 2 : 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawEllipse(at, kRadius, kRadius);
    // The cross reaches 3 pixels beyond the circle: around x 100 the circle spans 94 to 106 and
    // the arm 91 to 109.
    dc.drawLine(at - QPointF(kRadius + 3, 0), at + QPointF(kRadius + 3, 0));
    dc.drawLine(at - QPointF(0, kRadius + 3), at + QPointF(0, kRadius + 3));
    dc.restore();
    return true;
}

double wivCalibPointHdl_C::HitDistance(CMainAreaMapWnd& wnd, const QRect& rect,
                                       const QPoint& point) {
    return PointHitDistance(wnd, wivCP_GetGeoPos(static_cast<const wivCalibPoint_C*>(m_object)),
                            rect, point);
}

// --- Lines --------------------------------------------------------------------------------------

wivLine_C* wivLineHdl_C::Line() const {
    // The cast holds because wivObjHdlPtr makes this handler only for objects of the line kind.
    return static_cast<wivLine_C*>(m_object);
}

std::u16string wivLineHdl_C::GetName() const {
    const char16_t* name = wivLine_GetName(Line());
    return name ? name : u"";
}

wivMap_C* wivLineHdl_C::GetMap() const {
    return wivLine_GetMap(Line());
}

bool wivLineHdl_C::DrawShape(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint&, bool selected,
                             bool) {
    const wivVStyle_C* style = wivLine_GetVStyle(Line());
    QColor colour(Qt::black);
    // A line without a style is drawn black, solid and one pixel wide.
    int width = 1, pattern = 0;
    if (style) {
        uint8_t r = 0, g = 0, b = 0, a = 255;
        wivVStyle_GetColor(style, &r, &g, &b, &a);
        // The alpha that was read is not passed on, so the line is drawn opaque.
        colour = QColor(r, g, b);
        // A stored width of 0 becomes 1 and 40 becomes 16. The upper limit also keeps the pen well
        // inside the 64 pixel margin at which DrawPolyline cuts the line.
        width = std::clamp<int>(style->fVSWidth, 1, 16);
        pattern = style->fVSPattern;
    }
    // The selected flag becomes the vertices flag, so a selected line also shows its points.
    DrawPolyline(wnd, dc, colour, width, pattern, selected);
    return true;
}

// Draws in three layers: the line, then its linked placemarks or their clusters, then the vertex
// markers on top. When no leaf in view yields a point it returns false early, and the linked
// placemarks are not drawn either.
bool wivLineHdl_C::DrawPolyline(CMainAreaMapWnd& wnd, QPainter& dc, const QColor& colour, int width,
                                int pattern, bool vertices) {
    const QRect client = wnd.rect();
    const std::vector<wivSegment*> leaves = LeavesIn(Line(), wnd.ScreenRectToGeoBox(client));
    if (leaves.empty()) return false;
    int level = wnd.ZoomLevel();
    // Six leaves at level 18 are drawn with the points of level 16; five leaves keep level 18.
    if (int(leaves.size()) > kSimplifyAboveSegments && level > kSimplifiedLevel)
        level = kSimplifiedLevel;
    // One run per stretch of leaves that follow each other along the line: leaves that are
    // not neighbours are not joined, and a leaf with no point at this level is left out alone.
    std::vector<std::vector<AreaMapPointF>> runs;
    // With leaves A, B, C and D in line order and only A, B and D in view, A and B form one run
    // and D starts another, so no stroke crosses the gap left by C.
    const wivSegment* previous = nullptr;
    for (wivSegment* leaf : leaves) {
        wivObjList points;
        wivSegment_ListWayPoints(leaf, points, level);
        std::vector<AreaMapPointF> here;
        ForEachPoint(wnd, points, [&](wivWayPoint_C*, const AreaMapPointF& p) {
            // Neighbouring waypoints that project to the same place are kept once, which avoids
            // segments of no length.
            if (here.empty() || here.back().x != p.x || here.back().y != p.y) here.push_back(p);
        });
        if (here.empty()) {
            // Forgetting the previous leaf makes the next one start a new run, so the line is not
            // drawn across a leaf without points.
            previous = nullptr;
            continue;
        }
        if (runs.empty() || !previous || previous->m_next != leaf) runs.emplace_back();
        std::vector<AreaMapPointF>& run = runs.back();
        for (const AreaMapPointF& p : here) {
            // The same test again at the joint: when a leaf starts where the last one ended, the
            // shared point is kept once.
            if (run.empty() || run.back().x != p.x || run.back().y != p.y) run.push_back(p);
        }
        previous = leaf;
    }
    if (runs.empty()) return false;
    // Far-off points are cut at a margin around the window, wider than any pen.
    const QRectF area = QRectF(client).adjusted(-64, -64, 64, 64);
    dc.save();
    QPen pen(colour, width, PenStyleOf(pattern), Qt::RoundCap, Qt::RoundJoin);
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
    for (const auto& run : runs) {
        // DrawClipped works on pairs of points and would draw nothing for a run of one, so the
        // point is given twice.
        if (run.size() == 1) {
            DrawClipped(dc, {run[0], run[0]}, area);
        } else {
            DrawClipped(dc, run, area);
        }
    }
    dc.restore();

    // The painter is restored by now, so the line's pen does not carry over to the placemarks.
    wivObjList vps;
    wivLine_ListVPs(Line(), vps);
    const wivObject_C* hover = wnd.HoverObject();
    const wivObject_C* head = wnd.Head();
    // Only the placemarks the window shows: a track of ten thousand costs the ones in view.
    // Those that lie on each other are one cluster.
    const int labelFont = vertices ? 3 : 2;
    std::vector<wivPOI_C*> shown;
    PlacemarkClusters clusters(kPlacemarkClusterRadius);
    for (auto* pos = vps.GetHeadPosition(); pos;) {
        auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
        wivPOI_C* poi = wivVP_GetPOI(vp);
        // The hovered and the current placemark are neither drawn nor counted here, so a cluster's
        // number can be lower than the placemarks at that spot.
        if (!poi || poi == hover || poi == head) continue;
        const wivPOIHdl_C hdl(poi);
        AreaMapPointF at;
        if (!hdl.Meets(wnd, client, labelFont) || !hdl.ScreenPos(wnd, at)) continue;
        // The item stored is the index the placemark is about to get in shown, so Add has to come
        // before push_back.
        clusters.Add(at.x, at.y, shown.size());
        shown.push_back(poi);
    }
    for (const PlacemarkClusters::Cluster& cluster : clusters.Clusters()) {
        // A cluster of one is drawn as the placemark itself, with its label; a larger one shows
        // only its count.
        if (cluster.items.size() == 1) {
            wnd.DrawLinkedObject(dc, shown[cluster.items.front()], true, vertices);
        } else {
            DrawPlacemarkCluster(dc, {cluster.x, cluster.y}, cluster.items.size());
        }
    }
    if (vertices) {
        for (const auto& run : runs) {
            for (const AreaMapPointF& p : run) {
                // Runs keep their points outside the window for the sake of the strokes, so the
                // markers are filtered here.
                if (p.x < area.left() || p.x > area.right() || p.y < area.top() ||
                    p.y > area.bottom())
                    continue;
                DrawVertexMarker(dc, p, false, false);
            }
        }
    }
    return true;
}

bool wivLineHdl_C::DrawLabel(CMainAreaMapWnd& wnd, QPainter& dc, const QPoint&, int fontIndex,
                             const QColor& colour) {
    QPoint cursor;
    // A line has no single place for its name, so the label hangs at the cursor, and none is drawn
    // while the cursor is outside the window.
    if (!wnd.CursorPos(&cursor)) return false;
    QPointF anchor(cursor.x() - 15, cursor.y() + 15);
    if (anchor.x() > wnd.width() - 300) anchor.rx() -= 200;
    if (anchor.y() > wnd.height() - 120) anchor.ry() -= 120;
    wnd.DrawOutlinedText(dc, anchor, GetName(), fontIndex, colour,
                         QColor::fromRgb(CMainAreaMapWnd::kHaloColour));
    return true;
}

// Returns the smallest distance from the point to a segment, or -1 when none was measured.
// Segments are taken within each leaf only, so the step between two leaves is not tested, and a
// leaf with one point adds nothing.
double wivLineHdl_C::HitDistance(CMainAreaMapWnd& wnd, const QRect& rect, const QPoint& point) {
    const std::vector<wivSegment*> leaves = LeavesIn(Line(), wnd.ScreenRectToGeoBox(rect));
    double best = -1;
    const AreaMapPointF at{double(point.x()), double(point.y())};
    const double left = rect.left(), right = rect.right() + 1;
    const double top = rect.top(), bottom = rect.bottom() + 1;
    for (wivSegment* leaf : leaves) {
        wivObjList points;
        // Listed with level -1, not with the zoom level that PickVertex passes.
        wivSegment_ListWayPoints(leaf, points, -1);
        bool first = true;
        AreaMapPointF a;
        ForEachPoint(wnd, points, [&](wivWayPoint_C*, const AreaMapPointF& b) {
            if (!first) {
                const bool degenerate = a.x == b.x || a.y == b.y;
                // Compares bounding boxes only. A segment from (0,0) to (100,100) passes for a
                // rectangle of 0 to 8 by 92 to 100, though it runs about 65 pixels from the
                // middle, so callers still have to judge the distance.
                const bool meets = std::min(a.x, b.x) <= right && std::max(a.x, b.x) >= left &&
                                   std::min(a.y, b.y) <= bottom && std::max(a.y, b.y) >= top;
                if (meets || degenerate) {
                    // A negative best means nothing has been measured yet, so the first distance
                    // is taken whatever its size.
                    const double d = wivLineHdl_SegmentDistance(a, b, at);
                    if (best < 0 || d < best) best = d;
                }
            }
            first = false;
            a = b;
        });
    }
    return best;
}

// Finds the waypoint nearest to the point, or null when none is in reach. Only leaves whose box
// meets the rectangle are searched.
wivWayPoint_C* wivLineHdl_C::PickVertex(CMainAreaMapWnd& wnd, const QRect& rect,
                                        const QPoint& point) {
    const std::vector<wivSegment*> leaves = LeavesIn(Line(), wnd.ScreenRectToGeoBox(rect));
    double best = -1;
    wivWayPoint_C* found = nullptr;
    const AreaMapPointF at{double(point.x()), double(point.y())};
    const int level = wnd.ZoomLevel();
    for (wivSegment* leaf : leaves) {
        wivObjList points;
        wivSegment_ListWayPoints(leaf, points, level);
        ForEachPoint(wnd, points, [&](wivWayPoint_C* wp, const AreaMapPointF& s) {
            const double d = wivPOIHdl_PointDistance(s, at);
            // The rectangle's width serves as the reach: one 8 pixels wide accepts a waypoint up
            // to and including 8 pixels away. Of two at the same distance the first along the line
            // wins.
            if (d <= rect.width() && (best < 0 || d < best)) {
                best = d;
                found = wp;
            }
        });
    }
    return found;
}

void wivLineHdl_C::ShowPopup(CMainAreaMapWnd& wnd, bool showing) {
    CObjPopupInfoWnd* popup = wnd.Popup();
    if (!popup) return;
    popup->SetObject(m_object);
    if (!showing) {
        popup->Refresh(false);
        return;
    }
    QPoint cursor;
    // With the cursor outside the window there is no place to point at; the balloon has its new
    // object by then but is not shown or moved.
    if (!wnd.CursorPos(&cursor)) return;
    const QRect anchor(wnd.mapToGlobal(cursor - QPoint(8, 8)),
                       wnd.mapToGlobal(cursor + QPoint(8, 8)));
    popup->ShowFor(&wnd, anchor);
}
