/*
 * Keeps the selection, the hover object and the grabbed point as references and turns them into
 * objects at each use. Every lookup goes through Resolve, so Objects and Head pass over a stale
 * entry, while Count includes it until Forget or PruneDeleted takes it out. Select looks at the
 * head to choose between a range, a toggle and a single object. The order of m_selection matters,
 * since its front is the head.
 */
#include "areamap/area_map_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// Earlier in time (first time word, then the second).
bool Earlier(const wivWayPoint_C* a, const wivWayPoint_C* b) {
    uint32_t ah = 0, al = 0, bh = 0, bl = 0;
    double speed = 0;
    wivWayPoint_GetLogData(a, &ah, &al, &speed);
    wivWayPoint_GetLogData(b, &bh, &bl, &speed);
    // The second word counts only when the first ones are equal; equal times are not earlier
    // either way round.
    return ah != bh ? ah < bh : al < bl;
}

// The middle of the line's first two track points with a position at the level.
bool LineMiddle(const wivLine_C* line, int zoomLevel, wivGeoPos* pos) {
    wivObjList points;
    wivLine_ListWayPoints(line, points, false, zoomLevel);
    std::vector<wivGeoPos> ends;
    for (auto* at = points.GetHeadPosition(); at && ends.size() < 2;) {
        const auto* wp = static_cast<const wivWayPoint_C*>(points.GetNext(at));
        if (wivWayPoint_HasPosition(wp)) ends.push_back(wivWayPoint_GetGeoPos(wp));
    }
    // A line with fewer than two placed points at this level has no middle, and pos stays
    // untouched.
    if (ends.size() < 2) return false;
    wivGeoPos_Set(*pos, (ends[0].lon + ends[1].lon) / 2, (ends[0].lat + ends[1].lat) / 2,
                  kGeoNoValue);
    return true;
}

}  // namespace

AreaMapObjectRef AreaMapObjectRef::Of(const wivObject_C* object) {
    AreaMapObjectRef ref;
    if (!object) return ref;
    ref.kind = object->m_kind;
    ref.id = object->m_ownId;
    if (object->m_kind == kKindWP)
        ref.lineId = static_cast<const wivWayPoint_C*>(object)->fParentID;
    return ref;
}

bool AreaMapObjectRef::GoesWith(uint8_t deletedKind, uint32_t deletedId) const {
    return (kind == deletedKind && id == deletedId) ||
           (deletedKind == kKindLine && kind == kKindWP && lineId == deletedId);
}

wivProjectDB* AreaMapSelection::ActiveDB() {
    return CProjectMgr::g_PrjMgr().GetActiveDB();
}

wivObject_C* AreaMapSelection::Resolve(const AreaMapObjectRef& ref) {
    wivProjectDB* db = ActiveDB();
    if (!db || ref.IsNone()) return nullptr;
    wivObject_C* object = wivProjectDB_FindObject(db, ref.kind, ref.id);
    // A record may still be found though marked deleted; it counts as gone.
    return object && !object->m_deleted ? object : nullptr;
}

std::vector<wivObject_C*> AreaMapSelection::Objects() const {
    std::vector<wivObject_C*> out;
    for (const AreaMapObjectRef& ref : m_selection) {
        if (wivObject_C* object = Resolve(ref)) out.push_back(object);
    }
    return out;
}

wivObject_C* AreaMapSelection::Head() const {
    // A stale first entry gives null; the next entry does not step in for it.
    return m_selection.empty() ? nullptr : Resolve(m_selection.front());
}

bool AreaMapSelection::IsSinglePoint() const {
    return m_selection.size() == 1 && m_selection.front().kind == kKindWP && Head();
}

wivWayPoint_C* AreaMapSelection::Grabbed() const {
    // The cast relies on SetGrabbed being given only track points or null.
    return static_cast<wivWayPoint_C*>(Resolve(m_grabbed));
}

void AreaMapSelection::Reset() {
    m_selection.clear();
    m_hover = AreaMapObjectRef();
    m_grabbed = AreaMapObjectRef();
}

// The object must not be null. The head is read before the selection changes, as it decides which
// case applies.
void AreaMapSelection::Select(wivObject_C* object, bool control, bool shift, int zoomLevel) {
    wivObject_C* head = Head();
    const AreaMapObjectRef ref = AreaMapObjectRef::Of(object);
    const bool headIsPoint = head && head->m_kind == kKindWP;
    const bool objectIsPoint = object->m_kind == kKindWP;
    const bool sameLine = headIsPoint && objectIsPoint &&
                          static_cast<wivWayPoint_C*>(head)->fParentID ==
                              static_cast<wivWayPoint_C*>(object)->fParentID;
    // Tested first, so shift with control selects the range as well. Shift without a head on the
    // same line falls through to selecting the object alone.
    if (shift && sameLine) {
        SelectRange(static_cast<wivWayPoint_C*>(head), static_cast<wivWayPoint_C*>(object),
                    zoomLevel);
        return;
    }
    // Control adds to or takes from a selection of its own sort: placemarks and lines, or
    // track points of one line.
    const bool otherSort = head && (headIsPoint != objectIsPoint || (headIsPoint && !sameLine));
    if (control && !shift && !otherSort) {
        Toggle(ref);
        return;
    }
    m_selection.clear();
    m_selection.push_back(ref);
}

void AreaMapSelection::SelectRange(wivWayPoint_C* head, wivWayPoint_C* clicked, int zoomLevel) {
    m_selection.clear();
    // With points 3 to 6 of a line, head 3 and a click on 6, the list becomes 6, 3, 4, 5. The
    // clicked point is the new head, so the next range starts from it.
    m_selection.push_back(AreaMapObjectRef::Of(clicked));
    // The walk only follows the chain forwards, so it has to start at the earlier point; with
    // equal times it starts at the clicked one.
    wivWayPoint_C* from = Earlier(head, clicked) ? head : clicked;
    wivWayPoint_C* to = from == head ? clicked : head;
    int steps = 0;
    // The step count ends the walk should the chain neither reach `to` nor end.
    for (wivWayPoint_C* wp = from; wp && steps < 10000000; ++steps) {
        if (wp != clicked) m_selection.push_back(AreaMapObjectRef::Of(wp));
        if (wp == to) break;
        wp = wivWayPoint_GetNext(wp, zoomLevel);
    }
}

void AreaMapSelection::Toggle(const AreaMapObjectRef& ref) {
    const auto found = std::find(m_selection.begin(), m_selection.end(), ref);
    if (found != m_selection.end()) {
        m_selection.erase(found);
    } else {
        // An added object becomes the head: A toggled into B, C gives A, B, C. Taking the head out
        // makes the next entry the head.
        m_selection.insert(m_selection.begin(), ref);
    }
}

void AreaMapSelection::SelectAll(const std::vector<wivObject_C*>& objects) {
    m_selection.clear();
    for (wivObject_C* object : objects) m_selection.push_back(AreaMapObjectRef::Of(object));
}

bool AreaMapSelection::HeadPosition(int zoomLevel, wivGeoPos* pos) const {
    wivObject_C* head = Head();
    if (!head) return false;
    if (head->m_kind == kKindPOI) {
        *pos = wivPOI_GetGeoPos(static_cast<wivPOI_C*>(head));
    } else if (head->m_kind == kKindCP) {
        *pos = wivCP_GetGeoPos(static_cast<wivCalibPoint_C*>(head));
    } else if (head->m_kind == kKindWP) {
        *pos = wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(head));
    } else if (head->m_kind != kKindLine ||
               !LineMiddle(static_cast<wivLine_C*>(head), zoomLevel, pos)) {
        return false;
    }
    // pos may already be written when this gives false, so callers must go by the result.
    return std::isfinite(pos->lon) && std::isfinite(pos->lat) && IsValidLonLat(pos->lon, pos->lat);
}

bool AreaMapSelection::SetHover(const wivObject_C* object) {
    const AreaMapObjectRef hover = AreaMapObjectRef::Of(object);
    // Null gives the empty reference, so clearing an empty hover is no change.
    if (hover == m_hover) return false;
    m_hover = hover;
    return true;
}

bool AreaMapSelection::Forget(uint8_t kind, uint32_t id) {
    auto gone = [kind, id](const AreaMapObjectRef& ref) { return ref.GoesWith(kind, id); };
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), gone),
                      m_selection.end());
    // Forgetting a line also drops a grabbed point of that line.
    if (gone(m_grabbed)) m_grabbed = AreaMapObjectRef();
    return gone(m_hover) && SetHover(nullptr);
}

bool AreaMapSelection::PruneDeleted() {
    // Without an open project nothing resolves, so all entries go.
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [](const AreaMapObjectRef& ref) { return !Resolve(ref); }),
                      m_selection.end());
    if (!Resolve(m_grabbed)) m_grabbed = AreaMapObjectRef();
    // An empty hover does not resolve either, but SetHover then reports no change, so the result
    // is true only when an object was really dropped.
    return !Resolve(m_hover) && SetHover(nullptr);
}
