/*
 * Keeps a line's waypoints as a chain: f1stWPID and fLstWPID on the line name its ends, and
 * fNextID leads from one waypoint to the next. Segment leaves under the line's m_group cover
 * stretches of that chain and cache lengths and bounds. Creating, moving and deleting a waypoint
 * update both structures. A new waypoint is prepared with its successor, written, and only then
 * named by its predecessor or the line. A change of position either adjusts the cached figures or
 * marks them invalid. Walks along the chain carry a step limit, so a loop in the stored ids cannot
 * hold them.
 */
#include "store/objects/waypoint.h"

#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_owner.h"

namespace {

// Any level outside 0 to kLevelCount - 1 becomes kLevelNone, which the chain walks take as "do not
// filter".
int NormaliseLevel(int level) {
    return level >= 0 && level < kLevelCount ? level : kLevelNone;
}

// A lower number is shown at more levels: a waypoint of level 1 appears at level 1 and above but
// not at 0, and one of level 0 appears at all of them.
bool LevelShown(const wivWayPoint_C* wp, int level) {
    int l = wivWayPoint_GetLevel(wp);
    return l != kLevelNone && l <= level;
}

uint32_t IdOf(const wivObject_C* obj) {
    return obj ? obj->m_id : 0;
}

constexpr int32_t kMarkOrder = 65536;

// The stored order of a new waypoint.
int32_t OrderValue(int32_t order, int markFlag) {
    // Order 3 with mark flag 1 is stored as 65539; with another flag it stays 3.
    return markFlag == 1 ? order + kMarkOrder : order;
}

// Puts the waypoint behind after, or at the end of the line without it. A null line with a null
// after passes the test below, but wivWayPoint_Prepare refuses it before the line is used.
wivWayPoint_C* Create(wivStoreOwner* db, const wivNewWayPoint& newPoint, wivWayPoint_C* after,
                      const wivLogValues* log) {
    wivLine_C* line = newPoint.line;
    // A predecessor on another line would tie the two chains together.
    if (after && (after->m_deleted || !line || after->fParentID != line->m_id)) return nullptr;
    // Read before after is replaced by the line's last waypoint. A null successor means the new
    // waypoint ends the chain, which decides below whether fLstWPID changes.
    wivWayPoint_C* successor = after ? wivWayPoint_GetNext(after, kLevelNone) : nullptr;
    if (!after && line) after = wivLine_GetLastWayPoint(line);
    bool reused = false;
    wivWayPoint_C* wp = wivWayPoint_Prepare(db, newPoint, successor, log, &reused);
    // Nothing in the chain names the waypoint yet, so a failed write leaves the line as it was.
    if (!wp || !wivWayPoint_WriteNew(wp, reused)) return nullptr;
    bool lineChanged = false;
    if (after) {
        wivObj_SetField(after, &wivWayPoint_C::fNextID, wp->m_id, true);
    } else {
        // No predecessor even now means the line had no waypoint, so the new one becomes its first
        // as well as its last.
        lineChanged |= wivObj_SetField(line, &wivLine_C::f1stWPID, wp->m_id, false);
    }
    if (!successor) lineChanged |= wivObj_SetField(line, &wivLine_C::fLstWPID, wp->m_id, false);
    wivLine_InsertIntoSegments(line, wp, after);
    // Both ends were set unsaved, so the line is written once at most.
    if (lineChanged) wivObj_Save(line);
    return wp;
}

// Puts the waypoint at the front of the line, with the former first one as its successor.
wivWayPoint_C* CreateOnLine(wivStoreOwner* db, const wivNewWayPoint& newPoint,
                            const wivLogValues* log) {
    wivLine_C* line = newPoint.line;
    // An empty line takes the ordinary path, so its first waypoint keeps its order without the
    // change of sign made below.
    if (line && line->f1stWPID == 0) return Create(db, newPoint, nullptr, log);
    wivWayPoint_C* first = line ? wivLine_GetFirstWayPoint(line) : nullptr;
    bool reused = false;
    wivWayPoint_C* wp = wivWayPoint_Prepare(db, newPoint, first, log, &reused);
    if (!wp) return nullptr;
    // Stored negated, so that a query by order lists it before the others.
    wivObj_SetField(wp, &wivWayPoint_C::fOrder, -wp->fOrder, false);
    // The negated order was set without saving; this write carries it, so the record is not
    // written twice.
    if (!wivWayPoint_WriteNew(wp, reused)) return nullptr;
    wivObj_SetField(line, &wivLine_C::f1stWPID, wp->m_id, false);
    // Reached without a first waypoint when f1stWPID is set but leads to none; the new waypoint is
    // then the whole chain.
    if (!first) wivObj_SetField(line, &wivLine_C::fLstWPID, wp->m_id, false);
    wivLine_InsertIntoSegments(line, wp, nullptr);
    wivObj_Save(line);
    return wp;
}

// Takes the waypoint out of its line's chain and segments; the record stays. Gives the
// waypoint's neighbours when asked.
void Unlink(wivLine_C* line, wivWayPoint_C* wp, wivWayPoint_C** prevOut = nullptr,
            wivWayPoint_C** nextOut = nullptr) {
    // Both neighbours are looked up before anything changes, since the search for the previous one
    // needs the waypoint still in its leaf or in the chain.
    wivWayPoint_C* prev = wivWayPoint_GetPrev(wp, kLevelNone);
    wivWayPoint_C* next = wivWayPoint_GetNext(wp, kLevelNone);
    if (prevOut) *prevOut = prev;
    if (nextOut) *nextOut = next;
    wivLine_RemoveFromSegments(line, wp);
    bool lineChanged = false;
    if (prev) {
        wivObj_SetField(prev, &wivWayPoint_C::fNextID, IdOf(next), true);
    } else {
        lineChanged |= wivObj_SetField(line, &wivLine_C::f1stWPID, IdOf(next), false);
        uint32_t high = 0, low = 0;
        // A line that has a start time takes over that of its new first waypoint. If that waypoint
        // has no log, the old start time stays.
        if (next && wivObj_GetStartTimeProps(line, nullptr, nullptr) &&
            wivWayPoint_GetLogData(next, &high, &low, nullptr)) {
            wivLine_SetStartTime(line, high, low);
        }
    }
    // When the waypoint was the only one, both ends of the line are now 0, the mark of an empty
    // line that CreateOnLine and wivWayPoint_MoveAfter test for.
    if (line->fLstWPID == wp->m_id) {
        lineChanged |= wivObj_SetField(line, &wivLine_C::fLstWPID, IdOf(prev), false);
    }
    if (lineChanged) wivObj_Save(line);
}

// The view points of the line's chain that name the waypoint now name the other one.
void HandOverViewPoints(wivStore* store, const wivLine_C* line, const wivWayPoint_C* wp,
                        const wivWayPoint_C* to) {
    // The walk stops at fEndID, at a view point that is not live, or when the limit is used up,
    // whichever comes first.
    uint32_t limit = wivStore_WalkLimit(store, kKindVP);
    for (auto* vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, line->fStartID);
         vp && limit-- > 0; vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, vp->fVPID)) {
        if (vp->fWPID == wp->m_id) wivObj_SetField(vp, &wivViewPoint_C::fWPID, to->m_id, true);
        if (vp->m_id == line->fEndID) break;
    }
}

// The geographic position of a waypoint or a POI, with one save when anything changed.
bool SetGeoFields(wivObject_C* obj, const wivGeoPos& pos) {
    bool changed = false;
    if (obj->m_kind == kKindWP) {
        auto* wp = static_cast<wivWayPoint_C*>(obj);
        // The results are joined with |= and not with ||, which would skip the remaining fields
        // after the first change.
        changed |= wivObj_SetField(wp, &wivWayPoint_C::fLongitude, pos.lon, false);
        changed |= wivObj_SetField(wp, &wivWayPoint_C::fLatitude, pos.lat, false);
        changed |= wivObj_SetField(wp, &wivWayPoint_C::fAltitude, pos.alt, false);
    } else if (obj->m_kind == kKindPOI) {
        auto* poi = static_cast<wivPOI_C*>(obj);
        // On a POI the geographic position is in fRealLong and fRealLati; its fLongitude and
        // fLatitude hold the position on the map (see wivObj_SetMapPos).
        changed |= wivObj_SetField(poi, &wivPOI_C::fRealLong, pos.lon, false);
        changed |= wivObj_SetField(poi, &wivPOI_C::fRealLati, pos.lat, false);
        changed |= wivObj_SetField(poi, &wivPOI_C::fAltitude, pos.alt, false);
        // A POI that moves may move the project's bounds.
        if (changed)
            if (wivStoreOwner* owner = wivObj_GetOwner(poi)) owner->InvalidateBounds();
    }
    if (changed) wivObj_Save(obj);
    return changed;
}

// The last waypoint before wp shown at the level, searched leaf by leaf backwards from wp's own
// leaf. Every leaf begins with a waypoint that the level computation shows at every level, so
// the search seldom leaves that leaf, where a walk from the line's start would cross the whole
// line. complete is false when the leaves do not lead to wp (the tree does not match the chain).
wivWayPoint_C* PrevShownInLeaves(const wivLine_C* line, const wivWayPoint_C* wp, int level,
                                 bool* complete) {
    *complete = false;
    const wivSegment* own = wp->m_leaf;
    // The leaf must hang directly under the line's group. Otherwise complete stays false and the
    // caller walks the chain instead.
    if (!own || !line->m_group || own->m_parent != line->m_group) return nullptr;
    // Neighbouring leaves share a waypoint. With leaves A-B-C and C-D-E and wp at D, the first
    // round looks at C; were C not shown, the second would look at A and B and stop at C.
    for (const wivSegment* leaf = own; leaf; leaf = leaf->m_prev) {
        // An earlier leaf's last waypoint is the first of the leaf after it, already searched.
        const wivWayPoint_C* stop = leaf == own ? wp : leaf->m_lastWP;
        wivWayPoint_C* shown = nullptr;
        bool reached = false;
        wivWayPoint_C* cur = leaf->m_firstWP;
        uint32_t limit = cur ? wivWayPoint_ChainLimit(cur) : 0;
        while (cur && limit-- > 0) {
            // Tested before the level, so the stop waypoint itself is never taken as the result.
            // Later hits replace earlier ones, which leaves the one nearest to it.
            if (cur == stop) {
                reached = true;
                break;
            }
            if (LevelShown(cur, level)) shown = cur;
            if (cur == leaf->m_lastWP) break;
            cur = wivWayPoint_GetNext(cur, kLevelNone);
        }
        // The leaf's stretch ended without meeting the expected waypoint, so the leaves cannot be
        // relied on for an answer.
        if (!reached) return nullptr;
        if (shown) {
            *complete = true;
            return shown;
        }
    }
    *complete = true;
    // Null together with complete means that the leaves were searched to the line's start and no
    // waypoint before wp is shown.
    return nullptr;
}

}  // namespace

// --- Creation and deletion ------------------------------------------------------------------

wivWayPoint_C* wivWayPoint_Prepare(wivStoreOwner* db, const wivNewWayPoint& newPoint,
                                   const wivWayPoint_C* next, const wivLogValues* log,
                                   bool* reused) {
    wivStore* store = db ? db->GetStore() : nullptr;
    if (!store || !store->IsOpen() || !newPoint.line || wivObj_GetStore(newPoint.line) != store)
        return nullptr;
    // Without a map of its own the waypoint needs a valid geographic position or the explicit "no
    // position"; with a map given, the position is not tested.
    if (!newPoint.map && !wivGeoPos_IsValid(newPoint.pos) && !wivGeoPos_IsNoPosition(newPoint.pos))
        return nullptr;
    wivMap_C* map = newPoint.map ? newPoint.map : db->GetGlobalMap();
    wivGPSLog_C* logRecord = nullptr;
    // The log record is made first because the waypoint's fields refer to it.
    if (log) {
        logRecord = wivStore_CreateGPSLog(store, log->timeHigh, log->timeLow, log->speed, log->gx,
                                          log->gy, log->gz);
        if (!logRecord) return nullptr;
    }
    wivWayPointFields fields;
    fields.line = newPoint.line;
    fields.mapPos = newPoint.mapPos;
    fields.pos = newPoint.pos;
    fields.order = OrderValue(newPoint.order, newPoint.markFlag);
    fields.values = newPoint.values;
    fields.map = map;
    fields.next = next;
    fields.log = logRecord;
    wivWayPoint_C* wp = wivStore_PrepareWayPoint(store, fields, reused);
    if (!wp) {
        // Without a waypoint to name it, the log record would stay behind in the store.
        if (logRecord) wivStore_DeleteObject(store, logRecord);
        return nullptr;
    }
    // Level 0 keeps the new waypoint visible at every level, and it belongs to no leaf until it is
    // inserted into the line's segments.
    wp->m_level = 0;
    wp->m_leaf = nullptr;
    return wp;
}

// reused must be the value wivWayPoint_Prepare gave for this waypoint. After false the caller must
// not link or use the waypoint.
bool wivWayPoint_WriteNew(wivWayPoint_C* wp, bool reused) {
    wivStore* store = wivObj_GetStore(wp);
    if (!store) return false;
    // Taken first: a record whose write fails is given back.
    wivGPSLog_C* log = wivWayPoint_GetLog(wp);
    if (store->WriteNewObject(wp, reused)) return true;
    if (log) wivStore_DeleteObject(store, log);
    return false;
}

// Without after the waypoint goes to the end of the line, whereas wivWayPoint_CreateOnLine puts it
// at the front.
wivWayPoint_C* wivWayPoint_Create(wivStoreOwner* db, const wivNewWayPoint& wp,
                                  wivWayPoint_C* after) {
    return Create(db, wp, after, nullptr);
}

wivWayPoint_C* wivWayPoint_CreateOnLine(wivStoreOwner* db, const wivNewWayPoint& wp) {
    return CreateOnLine(db, wp, nullptr);
}

wivWayPoint_C* wivWayPoint_CreateWithLog(wivStoreOwner* db, const wivNewWayPoint& wp,
                                         wivWayPoint_C* after, const wivLogValues& log) {
    return Create(db, wp, after, &log);
}

wivWayPoint_C* wivWayPoint_CreateOnLineWithLog(wivStoreOwner* db, const wivNewWayPoint& wp,
                                               const wivLogValues& log) {
    return CreateOnLine(db, wp, &log);
}

// A waypoint whose line is gone has no chain to repair, so just its record is deleted.
void wivWayPoint_Delete(wivWayPoint_C* wp) {
    wivStore* store = wivObj_GetStore(wp);
    if (!wp || !store || wp->m_deleted) return;
    if (wivLine_C* line = wivWayPoint_GetLine(wp)) {
        wivWayPoint_C* prev = nullptr;
        wivWayPoint_C* next = nullptr;
        Unlink(line, wp, &prev, &next);
        // Left naming the deleted waypoint, its view points would show whichever waypoint
        // takes its id next. The one before it keeps the chain of view points in waypoint
        // order, and so does the one after it for the line's first.
        if (wivWayPoint_C* to = prev ? prev : next) HandOverViewPoints(store, line, wp, to);
        // The step into the next point now spans the pause the deleted one ended: left unmarked,
        // the pause would count as time the device's timer ran.
        if (next && wivWayPoint_AnyFlags(wp) && wivWayPoint_EndsPause(wp)) {
            // The mark is added to the flags the next point already has, so those are kept.
            wivObj_SetSideValue(next, kWayPointFlagsSlot,
                                static_cast<double>(wivWayPoint_GetFlags(next) | kPointEndsPause),
                                true);
        }
    }
    wp->m_leaf = nullptr;
    wivWayPoint_DeleteRecord(wp);
}

// Keeps the cached lengths and bounds current where it can, instead of having them all recomputed
// as wivWayPoint_SetGeoPos does.
void wivWayPoint_Move(wivWayPoint_C* wp, const wivGeoPos& pos) {
    if (!wp || !wivObj_GetStore(wp)) return;
    wp->m_level = 0;
    wivGeoPos to = pos;
    // An altitude of 0 or below counts as not given: a waypoint at 120 moved to a position with
    // altitude 0 stays at 120.
    if (to.alt <= 0) to.alt = wp->fAltitude;
    wivWayPoint_C old = *wp;  // the old position, for the legs and the border test
    wivLine_C* line = wivWayPoint_GetLine(wp);
    wivSegment* leaf = wp->m_leaf;
    bool boundsDue = false;
    if (line && leaf && line->m_group && leaf->m_parent == line->m_group) {
        // The first waypoint of a leaf is also the last of the leaf before it, so the leg that
        // leads to it belongs to that earlier leaf.
        wivSegment* prevLeaf = wp == leaf->m_firstWP ? leaf->m_prev : nullptr;
        const wivWayPoint_C* p = wivWayPoint_GetPrev(wp, kLevelNone);
        const wivWayPoint_C* n = wivWayPoint_GetNext(wp, kLevelNone);
        wivWayPoint_C moved = old;
        moved.fLongitude = to.lon;
        moved.fLatitude = to.lat;
        if (p) {
            wivSegment* legLeaf = prevLeaf ? prevLeaf : leaf;
            // Just the difference is added: a leg that grows from 2.0 to 2.5 km adds 0.5. The
            // moving length is not adjusted this way but marked invalid.
            legLeaf->m_length +=
                wivWayPoint_DistanceKm(p, &moved) - wivWayPoint_DistanceKm(p, &old);
            legLeaf->m_movingLengthValid = 0;
        }
        if (n) {
            leaf->m_length += wivWayPoint_DistanceKm(&moved, n) - wivWayPoint_DistanceKm(&old, n);
            leaf->m_movingLengthValid = 0;
        }
        // A waypoint on the border may have been what held the box open, so moving it can shrink
        // the box, and extending cannot do that. Away from the border it is enough to take in the
        // new position.
        if (wivSegment_TouchesLonLat(leaf, old.fLongitude, old.fLatitude)) {
            wivSegment_InvalidateBoundsUp(leaf);
            boundsDue = true;
        } else {
            // Climbs towards the line's group for as long as the boxes are valid and the new
            // position still changes them.
            for (wivSegment* node = leaf; node && node->m_boundsValid; node = node->m_parent) {
                if (!wivSegment_ExtendByLonLat(node, to.lon, to.lat)) break;
                // The line's own box has changed, so whatever lies above it must be worked out
                // again.
                if (node == line->m_group) {
                    wivSegment_InvalidateBoundsUp(node->m_parent);
                    boundsDue = true;
                    break;
                }
            }
        }
        if (prevLeaf) {
            // The shared waypoint is on this leaf's box too, so the same border test is made for
            // it.
            if (wivSegment_TouchesLonLat(prevLeaf, old.fLongitude, old.fLatitude)) {
                wivSegment_InvalidateBoundsUp(prevLeaf);
                boundsDue = true;
            } else {
                wivSegment_ExtendByLonLat(prevLeaf, to.lon, to.lat);
            }
        }
    }
    SetGeoFields(wp, to);
    // Comes after the new position is stored, so that the owner's bounds are computed from it.
    if (boundsDue)
        if (wivStoreOwner* owner = wivObj_GetOwner(wp)) owner->RecomputeBounds();
}

bool wivWayPoint_MoveAfter(wivWayPoint_C* wp, wivWayPoint_C* other) {
    wivLine_C* line = wivWayPoint_GetLine(wp);
    if (!line || wp == other) return false;
    if (other && (other->m_deleted || other->fParentID != line->m_id)) return false;
    // Taken out first, so that the successor is read from a chain without the waypoint. In A-B-C,
    // moving A behind B leaves B-C, finds C as successor and gives B-A-C.
    Unlink(line, wp);
    wivWayPoint_C* successor = nullptr;
    if (other) {
        successor = wivWayPoint_GetNext(other, kLevelNone);
        wivObj_SetField(other, &wivWayPoint_C::fNextID, wp->m_id, true);
        if (!successor) wivObj_SetField(line, &wivLine_C::fLstWPID, wp->m_id, false);
    } else {
        successor = wivLine_GetFirstWayPoint(line);
        wivObj_SetField(line, &wivLine_C::f1stWPID, wp->m_id, false);
        // The line's last id is 0 here when the waypoint was its only one, since Unlink cleared
        // both ends.
        if (line->fLstWPID == 0) wivObj_SetField(line, &wivLine_C::fLstWPID, wp->m_id, false);
    }
    wivObj_SetField(wp, &wivWayPoint_C::fNextID, IdOf(successor), true);
    wivObj_Save(line);
    wivLine_InsertIntoSegments(line, wp, other);
    return true;
}

// --- Fields ------------------------------------------------------------------------------------

bool wivWayPoint_SetGeoPos(wivObject_C* obj, const wivGeoPos& pos) {
    if (!obj || !wivObj_GetStore(obj)) return false;
    wivSegment* leaf = obj->m_kind == kKindWP ? static_cast<wivWayPoint_C*>(obj)->m_leaf : nullptr;
    // An unchanged position leaves the cached values valid, so they are kept.
    if (!SetGeoFields(obj, pos)) return false;
    // Set directly, the position leaves the cached lengths and bounds behind: they are
    // recomputed (wivWayPoint_Move keeps them current instead).
    if (leaf) {
        leaf->m_lengthValid = 0;
        leaf->m_movingLengthValid = 0;
        wivSegment_InvalidateBoundsUp(leaf);
        // The previous leaf ends at this same waypoint, so its last leg and its bounds have
        // changed as well.
        if (leaf->m_prev && leaf->m_firstWP == obj) {
            leaf->m_prev->m_lengthValid = 0;
            leaf->m_prev->m_movingLengthValid = 0;
            wivSegment_InvalidateBoundsUp(leaf->m_prev);
        }
    }
    return true;
}

bool wivObj_SetMapPos(wivObject_C* obj, const wivPoint& pt) {
    if (!obj || !wivObj_GetStore(obj)) return false;
    bool changed = false;
    if (obj->m_kind == kKindWP) {
        auto* wp = static_cast<wivWayPoint_C*>(obj);
        changed |= wivObj_SetField(wp, &wivWayPoint_C::fPosX, pt.x, false);
        changed |= wivObj_SetField(wp, &wivWayPoint_C::fPosY, pt.y, false);
        // Lengths are measured between geographic positions and do not depend on the map position,
        // so they stay valid.
        if (changed && wp->m_leaf) wivSegment_InvalidateBoundsUp(wp->m_leaf);
    } else if (obj->m_kind == kKindPOI) {
        auto* poi = static_cast<wivPOI_C*>(obj);
        changed |= wivObj_SetField(poi, &wivPOI_C::fLongitude, pt.x, false);
        changed |= wivObj_SetField(poi, &wivPOI_C::fLatitude, pt.y, false);
    }
    if (changed) wivObj_Save(obj);
    return changed;
}

// An object that is neither a waypoint nor a POI gives a default wivPoint.
wivPoint wivObj_GetMapPos(const wivObject_C* obj) {
    wivPoint pt;
    if (wivObj_GetKindSafe(obj) == kKindWP) {
        auto* wp = static_cast<const wivWayPoint_C*>(obj);
        wivPoint_Set(pt, wp->fPosX, wp->fPosY);
    } else if (wivObj_GetKindSafe(obj) == kKindPOI) {
        auto* poi = static_cast<const wivPOI_C*>(obj);
        wivPoint_Set(pt, poi->fLongitude, poi->fLatitude);
    }
    return pt;
}

void wivWayPoint_SetMapPosSaved(wivWayPoint_C* wp, const wivPoint& pt) {
    wivObj_SetMapPos(wp, pt);
}

wivPoint wivWayPoint_GetMapPos(const wivWayPoint_C* wp) {
    return wivObj_GetMapPos(wp);
}

wivGeoPos wivWayPoint_GetGeoPos(const wivWayPoint_C* wp) {
    wivGeoPos pos;
    if (wp) wivGeoPos_Set(pos, wp->fLongitude, wp->fLatitude, wp->fAltitude);
    return pos;
}

wivLine_C* wivWayPoint_GetLine(const wivWayPoint_C* wp) {
    return wp ? wivStore_FindLive<wivLine_C>(wivObj_GetStore(wp), kKindLine, wp->fParentID)
              : nullptr;
}

wivMap_C* wivWayPoint_GetMap(const wivWayPoint_C* wp) {
    return wp ? wivStore_FindLive<wivMap_C>(wivObj_GetStore(wp), kKindMap, wp->fMapID) : nullptr;
}

// A log marked deleted counts as none, just like an id of 0.
wivGPSLog_C* wivWayPoint_GetLog(const wivWayPoint_C* wp) {
    if (!wp || wp->fGPSLogID == 0) return nullptr;
    auto* log = static_cast<wivGPSLog_C*>(
        wivStore_FindObject(wivObj_GetStore(wp), kKindGPSLog, wp->fGPSLogID));
    return log && !log->m_deleted ? log : nullptr;
}

// Each output may be null. On false none of them is written.
bool wivWayPoint_GetLogData(const wivWayPoint_C* wp, uint32_t* timeHigh, uint32_t* timeLow,
                            double* speed) {
    const wivGPSLog_C* log = wivWayPoint_GetLog(wp);
    if (!log) return false;
    if (timeHigh) *timeHigh = log->fGPSTime1;
    if (timeLow) *timeLow = log->fGPSTime2;
    if (speed) *speed = log->fGPSSpeed;
    return true;
}

int wivWayPoint_GetLevel(const wivWayPoint_C* wp) {
    return wp ? static_cast<int>(wp->m_level) : kLevelNone;
}

bool wivWayPoint_HasPosition(const wivWayPoint_C* wp) {
    return wp && IsValidLonLat(wp->fLongitude, wp->fLatitude);
}

// A waypoint without a valid position makes the distance 0, so such a leg adds nothing to a
// length.
double wivWayPoint_DistanceKm(const wivWayPoint_C* a, const wivWayPoint_C* b) {
    if (!wivWayPoint_HasPosition(a) || !wivWayPoint_HasPosition(b)) return 0;
    return GeoDistanceKm(a->fLongitude, a->fLatitude, b->fLongitude, b->fLatitude);
}

// --- Walking the chain --------------------------------------------------------------------------

wivWayPoint_C* wivWayPoint_GetNext(const wivWayPoint_C* wp, int level) {
    if (!wp) return nullptr;
    wivStore* store = wivObj_GetStore(wp);
    level = NormaliseLevel(level);
    uint32_t limit = wivWayPoint_ChainLimit(wp);
    for (uint32_t id = wp->fNextID; id != 0 && limit-- > 0;) {
        auto* next = static_cast<wivWayPoint_C*>(wivStore_FindObject(store, kKindWP, id));
        if (!next || next->m_deleted) return nullptr;
        if (level == kLevelNone || LevelShown(next, level)) return next;
        id = next->fNextID;
    }
    return nullptr;
}

// Waypoints store no link backwards, so the previous one comes from the leaves if possible and
// otherwise from a walk along the line from its start.
wivWayPoint_C* wivWayPoint_GetPrev(const wivWayPoint_C* wp, int level) {
    wivLine_C* line = wivWayPoint_GetLine(wp);
    if (!wp || !line || wp->m_id == line->f1stWPID) return nullptr;
    level = NormaliseLevel(level);
    if (level == kLevelNone && wp->m_leaf) {
        if (wivWayPoint_C* prev = wivSegment_PrevWayPoint(wp->m_leaf, wp)) return prev;
        // The waypoint opens its leaf, so the one before it is in the leaf before, which ends with
        // this same waypoint.
        if (wp->m_leaf->m_prev) return wivSegment_PrevWayPoint(wp->m_leaf->m_prev, wp);
        return nullptr;
    }
    if (level != kLevelNone) {
        bool complete = false;
        wivWayPoint_C* shown = PrevShownInLeaves(line, wp, level, &complete);
        // When no earlier waypoint is shown at the level, the line's first one is the answer,
        // whatever its own level. The walk below starts from the same fallback.
        if (complete) return shown ? shown : wivLine_GetFirstWayPoint(line);
    }
    wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    wivWayPoint_C* found = level == kLevelNone ? nullptr : first;
    uint32_t limit = wivWayPoint_ChainLimit(wp);
    for (wivWayPoint_C* cur = first; cur && cur != wp && limit-- > 0;
         cur = wivWayPoint_GetNext(cur, kLevelNone)) {
        if (level == kLevelNone || LevelShown(cur, level)) found = cur;
    }
    return found;
}

uint32_t wivWayPoint_ChainLimit(const wivWayPoint_C* wp) {
    return wivStore_WalkLimit(wivObj_GetStore(wp), kKindWP) + 1;
}

// --- View points attached to a waypoint ------------------------------------------------------

int wivWayPoint_ListVPs(const wivWayPoint_C* wp, wivObjList& list) {
    wivLine_C* line = wivWayPoint_GetLine(wp);
    wivStore* store = wivObj_GetStore(wp);
    if (!line || !store || line->fStartID == 0) return 0;
    uint32_t limit = wivStore_WalkLimit(store, kKindVP);
    int count = 0;
    // Relies on the view points of one waypoint standing together in the chain: the first one of
    // another waypoint after the run ends the search.
    bool inRun = false;
    for (auto* vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, line->fStartID);
         vp && limit-- > 0; vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, vp->fVPID)) {
        if (vp->fWPID == wp->m_id) {
            inRun = true;
            if (list.AddTail(vp)) ++count;
        } else if (inRun) {
            break;
        }
        if (vp->m_id == line->fEndID) break;
    }
    return count;
}

wivViewPoint_C* wivWayPoint_GetFirstLinked(const wivWayPoint_C* wp) {
    wivObjList list;
    if (wivWayPoint_ListVPs(wp, list) == 0) return nullptr;
    // The list is not empty here, so it has a head to read.
    return static_cast<wivViewPoint_C*>(list.GetHeadPosition()->data);
}
