// AreaMapObjectPicker: which of the shown objects lies under a point of the project area map
// window. The store is asked only for the objects of the pick rectangle at the view's zoom level;
// each presenter measures its own object's distance to the point.
#pragma once

#include <vector>

class CMainAreaMapWnd;
class QRect;
struct wivObject_C;
struct wivWayPoint_C;

class AreaMapObjectPicker {
  public:
    // Pick rectangles: half their side.
    static constexpr int kPickHalf = 4;
    static constexpr int kHitTestHalf = 8;

    explicit AreaMapObjectPicker(CMainAreaMapWnd& wnd) : m_wnd(wnd) {}

    // The object at the window point within 4 pixels: a placemark or calibration point before a
    // line, unless the click lies on the current line; a track point of the line picked instead
    // of the line, also given as grabbed (null otherwise).
    wivObject_C* PickAt(int x, int y, wivWayPoint_C** grabbed) const;
    // The nearest shown placemark within 8 pixels.
    wivObject_C* HitTest(int x, int y) const;
    // Every placemark and track point of the rectangle at the view's level, shown or not.
    std::vector<wivObject_C*> PointsIn(const QRect& rect) const;

  private:
    // The nearest shown object of the pick rectangle.
    wivObject_C* Nearest(const QRect& rect, int x, int y) const;

    CMainAreaMapWnd& m_wnd;
};
