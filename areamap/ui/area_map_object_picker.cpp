/*
 * Finds the objects under a window point or in a rectangle. Each search turns a pixel rectangle
 * into a geographic box, queries the active project for the wanted kinds at the current zoom, and,
 * for a point, measures each candidate's distance in the window. PickAt builds on Nearest and
 * refines a line to one of its track points; HitTest looks for placemarks alone. All of them come
 * back empty without a map or an active project.
 */
#include "areamap/ui/area_map_object_picker.h"

#include <QRect>

#include "areamap/area_map_selection.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_presenters.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// Track points do not count here, and null gives false.
bool IsPointLike(const wivObject_C* object) {
    return object && (object->m_kind == kKindPOI || object->m_kind == kKindCP);
}

// The corners of a QRect belong to it, hence the - 1: a half of 5 around 100 covers 95 to 104, ten
// pixels.
QRect SquareAround(int x, int y, int half) {
    return QRect(QPoint(x - half, y - half), QPoint(x + half - 1, y + half - 1));
}

}  // namespace

wivObject_C* AreaMapObjectPicker::PickAt(int x, int y, wivWayPoint_C** grabbed) const {
    *grabbed = nullptr;
    if (!m_wnd.GetMapObject() || !AreaMapSelection::ActiveDB()) return nullptr;
    const QRect rect = SquareAround(x, y, kPickHalf);
    wivObject_C* best = Nearest(rect, x, y);
    if (best && best->m_kind == kKindLine) {
        wivLineHdl_C line(best);
        // A track point within the square is preferred to its line and comes back both as the
        // result and in *grabbed. Without one the line itself is the result and *grabbed stays
        // null.
        if (wivWayPoint_C* wp = line.PickVertex(m_wnd, rect, QPoint(x, y))) {
            *grabbed = wp;
            return wp;
        }
    }
    return best;
}

wivObject_C* AreaMapObjectPicker::Nearest(const QRect& rect, int x, int y) const {
    const QPoint point(x, y);
    ObjKindFilter kinds;
    kinds.Init(0);
    kinds.Set(kKindPOI);
    if (m_wnd.Visibility().showCalibPoint) kinds.Set(kKindCP);
    kinds.Set(kKindLine);
    wivObjList list;
    wivProjectDB_QueryObjects(AreaMapSelection::ActiveDB(), list, nullptr,
                              m_wnd.ScreenRectToGeoBox(rect), kinds, nullptr, m_wnd.ZoomLevel());
    wivObject_C* head = m_wnd.Head();
    // Measured before the loop, because the answer decides about points wherever they stand in the
    // list. -1 stands for no current line or one that is not hit.
    double headLine = -1;
    if (head && head->m_kind == kKindLine) {
        if (auto hdl = wivObjHdlPtr(head)) headLine = hdl->HitDistance(m_wnd, rect, point);
    }
    // A click on the current line stays with it, even over a placemark.
    const bool lineKeepsClick = headLine >= 0 && headLine < kPickHalf;
    wivObject_C* best = nullptr;
    double bestDistance = -1;
    for (auto* pos = list.GetHeadPosition(); pos;) {
        wivObject_C* object = list.GetNext(pos);
        if (!m_wnd.IsObjectShown(object)) continue;
        std::unique_ptr<wivObjHdl_V> hdl = wivObjHdlPtr(object);
        if (!hdl && object->m_kind != kKindCP) continue;
        const double d = hdl ? hdl->HitDistance(m_wnd, rect, point) : -1;
        // A negative distance means no hit. The square's corners lie further out than kPickHalf,
        // so being in the box is not enough.
        if (d < 0 || d > kPickHalf) continue;
        if (IsPointLike(object) && lineKeepsClick) continue;
        // A placemark or calibration point listed after a line replaces it even when further away:
        // a line at 1 gives way to a placemark at 4, if both are within reach. Otherwise the
        // smaller distance wins, and the first found keeps a tie.
        const bool pointOverLine = IsPointLike(object) && best && best->m_kind == kKindLine;
        if (!best || d < bestDistance || pointOverLine) {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

wivObject_C* AreaMapObjectPicker::HitTest(int x, int y) const {
    if (!m_wnd.GetMapObject() || !AreaMapSelection::ActiveDB()) return nullptr;
    const QRect rect = SquareAround(x, y, kHitTestHalf);
    ObjKindFilter kinds;
    kinds.Init(0);
    kinds.Set(kKindPOI);
    wivObjList list;
    wivProjectDB_QueryObjects(AreaMapSelection::ActiveDB(), list, nullptr,
                              m_wnd.ScreenRectToGeoBox(rect), kinds, nullptr, m_wnd.ZoomLevel());
    wivObject_C* best = nullptr;
    double bestDistance = -1;
    for (auto* pos = list.GetHeadPosition(); pos;) {
        wivObject_C* object = list.GetNext(pos);
        if (!m_wnd.IsObjectShown(object)) continue;
        // The filter admits placemarks only, so the placemark presenter can be made directly, and
        // a caller may cast the result to a placemark.
        wivPOIHdl_C hdl(object);
        const double d = hdl.HitDistance(m_wnd, rect, QPoint(x, y));
        if (d < 0 || d > kHitTestHalf) continue;
        if (!best || d < bestDistance) {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

// Gives placemarks and track points in the order of the query, without lines or calibration
// points. No distance or visibility is tested, so a caller that wants only shown objects has to
// filter them.
std::vector<wivObject_C*> AreaMapObjectPicker::PointsIn(const QRect& rect) const {
    std::vector<wivObject_C*> out;
    wivProjectDB* db = AreaMapSelection::ActiveDB();
    if (!db || !m_wnd.GetMapObject()) return out;
    ObjKindFilter kinds;
    kinds.Init(0);
    kinds.Set(kKindPOI);
    kinds.Set(kKindWP);
    wivObjList list;
    wivProjectDB_QueryObjects(db, list, nullptr, m_wnd.ScreenRectToGeoBox(rect), kinds, nullptr,
                              m_wnd.ZoomLevel());
    for (auto* pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}
