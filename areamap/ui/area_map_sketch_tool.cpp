/*
 * Turns clicks and cursor moves into calls on a RouteSketch that the tool holds by reference and
 * does not own. The tool's own state is just the last cursor position and a flag telling whether
 * rubber lines are shown. Starting or continuing a sketch lowers that flag, so DrawRubberLines
 * paints nothing until MoveCursor supplies a fresh cursor position. Segments are computed from the
 * sketch at each paint and not stored.
 */
#include "areamap/ui/area_map_sketch_tool.h"

#include <QPainter>
#include <vector>

#include "app/ui/localized_text.h"
#include "areamap/route_sketch.h"
#include "areamap/ui/area_map_frame_link.h"
#include "areamap/ui/area_map_view.h"
#include "areamap/ui/obj_presenters.h"
#include "store/objects/line.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"

namespace {

constexpr uint32_t kStrEndLineHint = 79;  // "Double-click to end this line"

}  // namespace

void AreaMapSketchTool::Restart(const QPoint* start) {
    m_sketch.Clear();
    if (start) m_sketch.AddPoint({start->x(), start->y()}, nullptr);
    m_rubberShown = false;
}

int AreaMapSketchTool::EndDirection(const wivLine_C* line, const wivWayPoint_C* point) {
    if (!line || !point) return 0;
    // The first point is tested before the last, so on a line with a single point, which is both,
    // the sketch prepends.
    if (point == wivLine_GetFirstWayPoint(line)) return RouteSketch::kPrepend;
    if (point == wivLine_GetLastWayPoint(line)) return RouteSketch::kAppend;
    return 0;
}

bool AreaMapSketchTool::ContinueAt(wivLine_C* line, const wivWayPoint_C* end) {
    const int direction = EndDirection(line, end);
    if (direction == 0) return false;
    m_sketch.ContinueLine(line, nullptr, direction);
    m_rubberShown = false;
    return true;
}

void AreaMapSketchTool::GrabPoint(wivWayPoint_C* point) {
    m_sketch.ContinueLine(wivWayPoint_GetLine(point), point, RouteSketch::kMovePoint);
}

bool AreaMapSketchTool::MoveCursor(const QPoint& at) {
    // At an unchanged position the answer is false, which lets a caller skip the repaint.
    if (m_rubberShown && at == m_rubberCursor) return false;
    m_rubberCursor = at;
    m_rubberShown = true;
    return true;
}

void AreaMapSketchTool::DrawRubberLines(QPainter& dc, int mouseMode) const {
    if (!m_rubberShown ||
        (mouseMode != AreaMapWnd_V::kRouteSketch && mouseMode != AreaMapWnd_V::kPointDrag))
        return;
    const SketchPoint cursor{m_rubberCursor.x(), m_rubberCursor.y()};
    const std::vector<RouteSketch::Segment> segments = m_sketch.RubberSegments(cursor);
    if (segments.empty()) return;
    QColor colour(0, 0, 255);
    if (wivLine_C* line = m_sketch.GetLine()) {
        // Blue stays in force when the line has no style. The alpha is read but not used, so the
        // dotted line is opaque.
        uint8_t r = 0, g = 0, b = 255, a = 255;
        if (wivVStyle_C* style = wivLine_GetVStyle(line)) wivVStyle_GetColor(style, &r, &g, &b, &a);
        colour = QColor(r, g, b);
    }
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(colour, 3, Qt::DotLine));
    for (const RouteSketch::Segment& s : segments)
        dc.drawLine(QPoint(s.from.x, s.from.y), QPoint(s.to.x, s.to.y));
    dc.restore();
    if (m_sketch.GetMode() == RouteSketch::kMovePoint && m_sketch.GetLine())
        DrawVertexMarker(dc, AreaMapPointF{double(cursor.x), double(cursor.y)}, true, false);
}

void AreaMapSketchTool::ShowHint() {
    AreaMapFrame_ShowHint(LocalizedText(kStrEndLineHint));
}
