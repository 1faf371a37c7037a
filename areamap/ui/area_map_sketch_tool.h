// AreaMapSketchTool: the route sketch of the project area map window while the user draws it:
// which end of a line a sketch continues, the rubber lines from the sketch to the cursor while a
// route is sketched or a track point dragged, and the hint in the status bar. The rubber lines
// are painted over the kept frame, so following the cursor renders nothing again.
#pragma once

#include <QPoint>

class QPainter;
class RouteSketch;
struct wivLine_C;
struct wivWayPoint_C;

class AreaMapSketchTool {
  public:
    explicit AreaMapSketchTool(RouteSketch& sketch) : m_sketch(sketch) {}

    // A new sketch, its first point at start when one is given.
    void Restart(const QPoint* start);
    // The sketch direction that continues the line at the track point: before its first point,
    // after its last, or 0 when the point is neither.
    static int EndDirection(const wivLine_C* line, const wivWayPoint_C* point);
    // The sketch continues the line from its end point. False, and nothing changes, when the
    // point is no end of it.
    bool ContinueAt(wivLine_C* line, const wivWayPoint_C* end);
    // The track point is dragged: the rubber lines run from the cursor to its neighbours.
    void GrabPoint(wivWayPoint_C* point);

    // The cursor the rubber lines run to. False when they run there already.
    bool MoveCursor(const QPoint& at);
    void HideRubberLines() { m_rubberShown = false; }
    // Only in the mouse modes that sketch or drag a point.
    void DrawRubberLines(QPainter& dc, int mouseMode) const;
    // "Double-click to end this line" in the status bar.
    static void ShowHint();

  private:
    RouteSketch& m_sketch;
    QPoint m_rubberCursor;
    bool m_rubberShown = false;
};
