/*
 * Keeps the view points of a line in a singly linked chain and answers questions about a single
 * view point. The line names the first and last one in fStartID and fEndID, and each view point
 * names its follower in fVPID, with 0 at the end. Creating, moving and deleting must keep these
 * three in step. Changes to the line's two ends are mostly made in memory and saved once when the
 * chain is complete. The getters resolve stored ids on each call and give null where no live
 * record answers.
 */
#include "store/objects/view_point.h"

#include "store/objects/delete_cascade.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/object_store.h"

namespace {

template <class R>
R* FindLive(wivStore* store, int kind, uint32_t id) {
    return wivStore_FindLive<R>(store, kind, id);
}

wivViewPoint_C* FindVP(wivStore* store, uint32_t id) {
    return FindLive<wivViewPoint_C>(store, kKindVP, id);
}

// Takes the view point out of its line's chain (every changed record saved).
void Unlink(wivStore* store, wivViewPoint_C* vp, wivLine_C* line) {
    if (!line) return;
    wivViewPoint_C* prev = nullptr;
    // Bounds the search for the predecessor, since a chain that runs in a circle without this view
    // point would not end.
    uint32_t steps = wivStore_WalkLimit(store, kKindVP);
    for (wivViewPoint_C* v = FindVP(store, line->fStartID); v && v != vp && steps > 0;
         v = FindVP(store, v->fVPID), --steps) {
        prev = v;
    }
    // The walk may also have stopped at the end of the chain or at the limit, so prev counts as
    // predecessor only if it really names vp. In the chain 4, 7, 9, taking out 7 makes 4 point to
    // 9, and taking out 4 makes the line start at 7.
    if (prev && prev->fVPID == vp->m_id) {
        wivObj_SetField(prev, &wivViewPoint_C::fVPID, vp->fVPID, true);
    } else if (line->fStartID == vp->m_id) {
        // Changed in memory only. The callers compare both ends with their earlier values and save
        // the line themselves.
        wivObj_SetField(line, &wivLine_C::fStartID, vp->fVPID, false);
    } else {
        prev = nullptr;  // not in the chain: nothing before it to relink
    }
    // Taking 9 out of 4, 7, 9 moves the end back to 7; taking out the only view point leaves both
    // ends at 0.
    if (line->fEndID == vp->m_id) {
        wivObj_SetField(line, &wivLine_C::fEndID, prev ? prev->m_id : 0, false);
    }
}

// Links a view point that is in no chain behind "after", or in front without it.
void LinkAfter(wivStore* store, wivViewPoint_C* vp, wivLine_C* line, wivViewPoint_C* after) {
    if (after) {
        // The new follower has to be copied before "after" is redirected, or the rest of the chain
        // would be lost. Putting 7 behind 4 in the chain 4, 9 first sets 7 to 9 and then 4 to 7.
        wivObj_SetField(vp, &wivViewPoint_C::fVPID, after->fVPID, true);
        wivObj_SetField(after, &wivViewPoint_C::fVPID, vp->m_id, true);
        // A follower id that names no live record counts as the end of the chain, so vp becomes
        // the line's last view point.
        if (vp->fVPID == 0 || !FindVP(store, vp->fVPID)) {
            wivObj_SetField(line, &wivLine_C::fEndID, vp->m_id, false);
        }
    } else {
        // Here too the old start is copied before it is overwritten.
        wivObj_SetField(vp, &wivViewPoint_C::fVPID, line->fStartID, true);
        wivObj_SetField(line, &wivLine_C::fStartID, vp->m_id, false);
        // An empty chain has no end yet, so the one view point becomes both start and end.
        if (line->fEndID == 0) wivObj_SetField(line, &wivLine_C::fEndID, vp->m_id, false);
    }
}

}  // namespace

wivViewPoint_C* wivVP_Create(wivStore* store, const char16_t* name, const wivType_C* type,
                             wivLine_C* line, const wivPOI_C* poi, const wivWayPoint_C* wp,
                             wivViewPoint_C* after) {
    if (!store || !store->IsOpen() || !line || !wp) return nullptr;
    // Without "after" the view point is appended behind the line's end. In that case next stays
    // null, and the end of the line moves on to the new record.
    wivViewPoint_C* prev = after ? after : FindVP(store, line->fEndID);
    wivViewPoint_C* next = after ? FindVP(store, after->fVPID) : nullptr;
    // The new record names its follower from the start, and the predecessor is redirected only
    // after the write has succeeded. A failure therefore leaves the chain as it was.
    wivViewPoint_C* vp = wivStore_CreateViewPoint(store, name, type, line, poi, wp, next, 0);
    if (!vp) return nullptr;
    bool lineChanged = false;
    // No live predecessor means that the line has no usable end, so the new view point starts the
    // chain anew.
    if (!prev) {
        lineChanged |= wivObj_SetField(line, &wivLine_C::fStartID, vp->m_id, false);
        lineChanged |= wivObj_SetField(line, &wivLine_C::fEndID, vp->m_id, false);
    } else {
        wivObj_SetField(prev, &wivViewPoint_C::fVPID, vp->m_id, true);
        if (!next) lineChanged |= wivObj_SetField(line, &wivLine_C::fEndID, vp->m_id, false);
    }
    // Both ends may have changed, yet the line is written once; an insertion in the middle does
    // not write it at all.
    if (lineChanged) wivObj_Save(line);
    return vp;
}

wivViewPoint_C* wivVP_Prepend(wivStore* store, const char16_t* name, const wivType_C* type,
                              wivLine_C* line, const wivPOI_C* poi, const wivWayPoint_C* wp) {
    if (!store || !store->IsOpen() || !line || !wp) return nullptr;
    wivViewPoint_C* first = FindVP(store, line->fStartID);
    // Without a live first view point there is nothing to stand in front of, and wivVP_Create sets
    // the line's ends as needed.
    if (!first) return wivVP_Create(store, name, type, line, poi, wp, nullptr);
    wivViewPoint_C* vp = wivStore_CreateViewPoint(store, name, type, line, poi, wp, first, 0);
    if (!vp) return nullptr;
    // Only the start moves, as the former first view point stays in the chain behind the new one.
    wivObj_SetField(line, &wivLine_C::fStartID, vp->m_id, true);
    return vp;
}

wivViewPoint_C* wivVP_CreateAtWayPoint(wivStore* store, const char16_t* name, const wivType_C* type,
                                       wivLine_C* line, const wivPOI_C* poi,
                                       const wivWayPoint_C* wp) {
    if (!store || !store->IsOpen() || !line || !wp) return nullptr;
    // Nothing on the line comes before its first waypoint, so the search is skipped there. A null
    // result, from here or from the search, puts the view point at the front.
    wivViewPoint_C* before = wp->m_id != line->f1stWPID ? wivLine_FindVPBefore(line, wp) : nullptr;
    if (before) return wivVP_Create(store, name, type, line, poi, wp, before);
    return wivVP_Prepend(store, name, type, line, poi, wp);
}

void wivVP_Delete(wivViewPoint_C* vp) {
    wivStore* store = wivObj_GetStore(vp);
    if (!store || vp->m_deleted) return;
    wivObj_DeleteValues(vp, nullptr, false);
    wivObj_DeleteProperties(vp);
    // Lines that hang on this view point refer to its id, so they are deleted while its record
    // still exists.
    wivObjList lines;
    wivVP_ListHangingLines(vp, lines);
    while (wivObject_C* l = lines.RemoveHead()) wivLine_Delete(static_cast<wivLine_C*>(l), false);
    // The view point's own line is looked up only now, after the deletions above, so that a line
    // no longer live is not changed or saved.
    if (wivLine_C* line = wivVP_GetLine(vp)) {
        // Remembered because Unlink does not save the line. Taking 7 out of 4, 7, 9 changes
        // neither end and costs no write of the line; taking out 9 does.
        const uint32_t start = line->fStartID, end = line->fEndID;
        Unlink(store, vp, line);
        if (line->fStartID != start || line->fEndID != end) wivObj_Save(line);
    }
    // Comes last, since unlinking still needs the view point's id and its follower.
    wivStore_DeleteObject(store, vp);
}

void wivVP_Move(wivViewPoint_C* vp, wivViewPoint_C* after) {
    wivStore* store = wivObj_GetStore(vp);
    if (!store || vp == after) return;
    // A chain belongs to one line: linking behind a view point of another line would join two
    // chains.
    if (after && after->fParentID != vp->fParentID) return;
    wivLine_C* line = wivVP_GetLine(vp);
    // Equal ends mean one view point or none, so there is no order to change.
    if (!line || line->fStartID == line->fEndID) return;
    const uint32_t start = line->fStartID, end = line->fEndID;
    // LinkAfter expects a view point that is in no chain, so it is taken out first. Moving 9
    // behind 4 in 4, 7, 9 leaves 4, 7 with the end at 7, and then gives 4, 9, 7 with the end still
    // at 7.
    Unlink(store, vp, line);
    LinkAfter(store, vp, line, after);
    // Compares the final state only: moving 9 behind 7, where it already was, shifts the end to 7
    // and back to 9, and the line is not written.
    if (line->fStartID != start || line->fEndID != end) wivObj_Save(line);
}

wivType_C* wivVP_GetType(const wivViewPoint_C* vp) {
    return vp ? FindLive<wivType_C>(wivObj_GetStore(vp), kKindTypeD, vp->fTypeID) : nullptr;
}

wivLine_C* wivVP_GetLine(const wivViewPoint_C* vp) {
    return vp ? FindLive<wivLine_C>(wivObj_GetStore(vp), kKindLine, vp->fParentID) : nullptr;
}

wivPOI_C* wivVP_GetPOI(const wivViewPoint_C* vp) {
    return vp ? FindLive<wivPOI_C>(wivObj_GetStore(vp), kKindPOI, vp->fPOIID) : nullptr;
}

wivWayPoint_C* wivVP_GetWayPoint(const wivViewPoint_C* vp) {
    return vp ? FindLive<wivWayPoint_C>(wivObj_GetStore(vp), kKindWP, vp->fWPID) : nullptr;
}

wivViewPoint_C* wivVP_GetNext(const wivViewPoint_C* vp) {
    return vp ? FindVP(wivObj_GetStore(vp), vp->fVPID) : nullptr;
}

wivMap_C* wivVP_GetMap(const wivViewPoint_C* vp) {
    wivStore* store = wivObj_GetStore(vp);
    if (!store) return nullptr;
    // The POI decides before the waypoint does. A POI with map id 0 belongs to the global map,
    // whereas a waypoint's map id is looked up as it stands.
    if (wivPOI_C* poi = wivVP_GetPOI(vp)) {
        if (poi->fMapID == 0) return wivMap_FindGlobal(store);
        return FindLive<wivMap_C>(store, kKindMap, poi->fMapID);
    }
    wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
    return wp ? FindLive<wivMap_C>(store, kKindMap, wp->fMapID) : nullptr;
}

// The position is the waypoint's even when a POI is set, unlike the map from wivVP_GetMap. With a
// null pos the call only tells whether there is a waypoint.
bool wivVP_GetMapPos(const wivViewPoint_C* vp, wivPoint* pos) {
    wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
    if (!wp) return false;
    if (pos) wivPoint_Set(*pos, wp->fPosX, wp->fPosY);
    return true;
}

bool wivVP_GetGeoPos(const wivViewPoint_C* vp, wivGeoPos* pos) {
    wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
    if (!wp) return false;
    if (pos) wivGeoPos_Set(*pos, wp->fLongitude, wp->fLatitude, wp->fAltitude);
    return true;
}

// Follows the link from a line to a view point, not the view point's fParentID, which names the
// line whose chain it is in.
int wivVP_ListHangingLines(const wivViewPoint_C* vp, wivObjList& list) {
    if (!vp) return 0;
    return wivStore_ListRelated(wivObj_GetStore(vp), list, kKindLine, kKindVP, vp->m_id);
}

bool wivVP_SetPOI(wivViewPoint_C* vp, const wivPOI_C* poi) {
    return vp && wivObj_SetField(vp, &wivViewPoint_C::fPOIID, poi ? poi->m_id : 0, true);
}

// Creation requires a waypoint, but here null is accepted and stores 0; the position getters then
// return false.
bool wivVP_SetWayPoint(wivViewPoint_C* vp, const wivWayPoint_C* wp) {
    return vp && wivObj_SetField(vp, &wivViewPoint_C::fWPID, wp ? wp->m_id : 0, true);
}

int wivVP_ListValues(const wivViewPoint_C* vp, wivObjList& list, const wivType_C* type) {
    return wivObj_ListValues(vp, list, type, true);
}

void wivVP_DeleteValues(const wivViewPoint_C* vp, const wivType_C* type) {
    wivObj_DeleteValues(vp, type, true);
}

void wivVP_SetType(wivViewPoint_C* vp, const wivType_C* type) {
    if (!vp || !wivObj_GetStore(vp)) return;
    // The values are migrated first, because the old type is read from fTypeID, which the next
    // line overwrites.
    wivObj_MigrateValues(vp, wivVP_GetType(vp), type);
    wivObj_SetField(vp, &wivViewPoint_C::fTypeID, type ? type->m_id : 0, true);
}
