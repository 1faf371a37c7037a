/*
 * Holds an ordered list of points that mixes waypoints already in the store with new ones known
 * only by window position. ContinueLine resets the sketch and loads the existing points, AddPoint
 * grows it at the end the mode selects, and RubberSegments reads it for drawing. CommitToLine then
 * walks the list from head to tail and writes the differences to the store. An entry's waypoint
 * pointer tells the two sorts apart throughout.
 */
#include "areamap/route_sketch.h"

#include <iterator>

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

void RouteSketch::Clear() {
    m_entries.clear();
    // Clearing the list invalidates an iterator to an entry, so it is reset here; end() stands for
    // no anchor entry.
    m_current = m_entries.end();
    m_mode = kAppend;
    m_line = nullptr;
    m_anchor = nullptr;
}

// A stored waypoint is converted afresh on each call and so follows the view when it moves, while
// a new point keeps the pixel it was added at.
SketchPoint RouteSketch::ScreenPos(const WayPoint_S& entry) const {
    return entry.waypoint ? m_view.SketchGeoToScreen(wivWayPoint_GetGeoPos(entry.waypoint))
                          : entry.point;
}

const WayPoint_S* RouteSketch::Current() const {
    return m_current == m_entries.end() ? nullptr : &*m_current;
}

void RouteSketch::AddPoint(const SketchPoint& at, wivObject_C* object) {
    SketchPoint point = at;
    if (object) {
        // A placemark of another map lies where its position falls on this one.
        if (wivObj_GetMapOrFirst(object) != m_view.GetMapObject()) {
            point = m_view.SketchGeoToScreen(wivPOI_GetGeoPos(static_cast<wivPOI_C*>(object)));
        } else {
            const wivPoint stored = wivObj_GetMapPos(object);
            point = {stored.x, stored.y};
        }
    }
    const bool atHead = m_mode == kPrepend;
    // Compared with the end where the point would go, so a second click on the same spot adds
    // nothing.
    if (!m_entries.empty() && (atHead ? m_entries.front() : m_entries.back()).point == point)
        return;
    WayPoint_S entry{point, nullptr, object};
    if (atHead) {
        m_entries.push_front(entry);
    } else {
        m_entries.push_back(entry);
    }
}

WayPoint_S RouteSketch::EntryOf(wivWayPoint_C* wp) const {
    WayPoint_S entry;
    entry.point = m_view.SketchGeoToScreen(wivWayPoint_GetGeoPos(wp));
    entry.waypoint = wp;
    // The existing link is recorded so that CommitToLine finds entry and store in agreement and
    // leaves the view point alone.
    if (wivViewPoint_C* vp = wivWayPoint_GetFirstLinked(wp)) entry.linked = wivVP_GetPOI(vp);
    return entry;
}

bool RouteSketch::ContinueLine(wivLine_C* line, wivWayPoint_C* anchor, int mode) {
    Clear();
    m_mode = mode;
    m_anchor = anchor;
    m_line = line;
    const int level = m_view.GetZoomLevel();
    // Moving without an anchor falls through to loading the whole line.
    if (mode != kMovePoint || !anchor) {
        wivObjList points;
        if (!line || wivLine_ListWayPointsAll(line, points, level) == 0) return false;
        for (auto* pos = points.GetHeadPosition(); pos;) {
            auto* wp = static_cast<wivWayPoint_C*>(points.GetNext(pos));
            m_entries.push_back(EntryOf(wp));
            // The iterator stays valid while further points are added, as a std::list does not
            // move its elements. If the anchor is not among the listed points, m_current stays at
            // end().
            if (wp == anchor) m_current = std::prev(m_entries.end());
        }
        return true;
    }
    // The comparison with the anchor keeps it from being entered twice.
    if (wivWayPoint_C* prev = wivWayPoint_GetPrev(anchor, level); prev && prev != anchor)
        m_entries.push_back(EntryOf(prev));
    m_entries.push_back(EntryOf(anchor));
    m_current = std::prev(m_entries.end());
    if (wivWayPoint_C* next = wivWayPoint_GetNext(anchor, level))
        m_entries.push_back(EntryOf(next));
    return true;
}

std::vector<RouteSketch::Segment> RouteSketch::RubberSegments(const SketchPoint& cursor) const {
    std::vector<Segment> segments;
    if (m_entries.empty()) return segments;
    if (m_mode == kPrepend) {
        segments.push_back({ScreenPos(m_entries.front()), cursor});
    } else if (m_mode == kAppend) {
        segments.push_back({ScreenPos(m_entries.back()), cursor});
    } else if (m_current != m_entries.end()) {
        // With entries A, B, C and B current, this gives A to cursor and cursor to C; an anchor at
        // either end of the list gives one segment.
        if (m_current != m_entries.begin())
            segments.push_back({ScreenPos(*std::prev(m_current)), cursor});
        if (std::next(m_current) != m_entries.end())
            segments.push_back({cursor, ScreenPos(*std::next(m_current))});
    }
    return segments;
}

// Needs the entry's waypoint and linked placemark set, and m_line not null.
void RouteSketch::LinkViewPoint(const WayPoint_S& entry) {
    const wivObject_C* poi = entry.linked;
    wivVP_CreateAtWayPoint(wivObj_GetStore(m_line), wivObj_GetName(poi), wivObj_GetType(poi),
                           m_line, static_cast<const wivPOI_C*>(poi), entry.waypoint);
}

bool RouteSketch::CommitToLine() {
    if (!m_line || m_entries.empty()) return false;
    // The waypoint after which the next new one is created. For new N1, kept W1, new N2, N1 has no
    // predecessor and goes in through wivWayPoint_CreateOnLine, then N2 is created after W1.
    wivWayPoint_C* previous = nullptr;
    for (WayPoint_S& entry : m_entries) {
        if (entry.waypoint) {
            previous = entry.waypoint;
            wivViewPoint_C* vp = wivWayPoint_GetFirstLinked(entry.waypoint);
            // Brings the store in line with the entry: a link without a view point creates one, a
            // view point without a link is deleted, and otherwise nothing changes.
            if (entry.linked && !vp) {
                LinkViewPoint(entry);
            } else if (!entry.linked && vp) {
                wivVP_Delete(vp);
            }
            continue;
        }
        // The pixel is converted with the view as it stands at the commit, not as it stood when
        // the point was added.
        wivGeoPos pos = m_view.SketchScreenToGeo(entry.point);
        // A point in the window has no height, so the altitude is marked as unknown.
        pos.alt = kGeoNoValue;
        wivNewWayPoint wp(m_line, wivPoint{entry.point.x, entry.point.y}, pos);
        wp.map = m_view.GetMapObject();
        wivStoreOwner* db = wivObj_GetOwner(m_line);
        // A run of new points before the first kept one becomes the line's new start.
        entry.waypoint =
            previous ? wivWayPoint_Create(db, wp, previous) : wivWayPoint_CreateOnLine(db, wp);
        // After a failed creation previous stays as it was, so the next new point attaches to the
        // last waypoint that exists.
        if (!entry.waypoint) continue;
        previous = entry.waypoint;
        if (entry.linked) LinkViewPoint(entry);
    }
    wivLine_ComputeLevels(m_line);
    return true;
}
