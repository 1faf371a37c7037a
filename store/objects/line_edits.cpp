/*
 * Cuts a line in two at a waypoint, joins several into one, and creates, retypes or deletes single
 * lines. Waypoints and view points form chains linked by ids, so cutting and joining relink the
 * ends and rewrite the parent id of the records that change hands. Both first read which view
 * points hang on which waypoint, then reset the segments, relink, hand over the laps and rebuild
 * the segments last. The reading has to come first because it follows the links that the later
 * steps overwrite.
 */
#include "store/objects/line.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/field_value.h"
#include "store/objects/line_chain.h"
#include "store/objects/line_laps.h"
#include "store/objects/line_segment.h"
#include "store/objects/store_creators.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_owner.h"

using wiv_line::Chain;
using wiv_line::EnsureGroup;
using wiv_line::FindWP;
using wiv_line::Refill;
using wiv_line::WayPointChain;

namespace {

// The view points attached to each waypoint of a line: the run that starts at the first view
// point of the line's chain naming the waypoint, while the chain keeps naming it.
std::unordered_map<uint32_t, std::vector<wivViewPoint_C*>> AttachedRuns(const wivLine_C* line) {
    std::unordered_map<uint32_t, std::vector<wivViewPoint_C*>> runs;
    wivStore* store = wivObj_GetStore(line);
    if (!store || line->fStartID == 0) return runs;
    // The count ends the walk even if the ids lead in a circle.
    uint32_t limit = wivStore_WalkLimit(store, kKindVP);
    uint32_t current = 0;
    bool open = false;
    for (auto* vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, line->fStartID);
         vp && limit-- > 0; vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, vp->fVPID)) {
        if (open && vp->fWPID == current) {
            runs[current].push_back(vp);
        } else {
            current = vp->fWPID;
            // A waypoint named again later gets no second run: for view points naming 5, 5, 7, 5
            // the map holds two under 5 and one under 7, and the fourth is passed over because 5
            // is already a key.
            open = runs.find(current) == runs.end();
            if (open) runs[current].push_back(vp);
        }
        if (vp->m_id == line->fEndID) break;
    }
    return runs;
}

void CopyStyle(wivStore* store, const wivLine_C* from, const wivLine_C* to) {
    if (const wivVStyle_C* old = wivObj_GetVStyle(from)) wivObj_CopyOwnVStyle(store, to, old);
}

}  // namespace

// --- Whole lines ---------------------------------------------------------------------------

wivLine_C* wivLine_Create(wivStoreOwner* db, const char16_t* name, const wivType_C* type,
                          const wivMap_C* map, const wivLine_C* parent) {
    wivStore* store = db ? db->GetStore() : nullptr;
    if (!store || !store->IsOpen() || !type) return nullptr;
    if (!map) map = db->GetGlobalMap();
    wivLine_C* line = wivStore_CreateLine(store, name, false, type, parent, nullptr, map);
    if (!line) return nullptr;
    // EnsureGroup makes a node just for a line that has none, so the pointer is cleared before the
    // call.
    line->m_group = nullptr;
    EnsureGroup(line);
    return line;
}

bool wivLine_SplitAt(wivWayPoint_C* wp, wivLine_C** newLine) {
    if (newLine) *newLine = nullptr;
    wivLine_C* line = wivWayPoint_GetLine(wp);
    wivStore* store = wivObj_GetStore(line);
    if (!line || !store || wp->m_id == line->fLstWPID) return false;
    wivWayPoint_C* s = wivWayPoint_GetNext(wp, kLevelNone);
    if (!s) return false;
    // The old line will end its view points here. The search uses the leaves and the view point
    // chain, so it and the runs are taken before the segments are reset and any link changes.
    wivViewPoint_C* vpEnd = wivLine_FindVPBefore(line, s);
    auto runs = AttachedRuns(line);
    wivLine_ResetSegments(line);

    // A line called "Ride" gives "Ride-2"; one without a name gives "-2".
    std::u16string name = wivLine_GetName(line) ? wivLine_GetName(line) : u"";
    name += u"-2";
    wivLine_C* added = wivLine_Create(wivObj_GetOwner(line), name.c_str(), wivLine_GetType(line),
                                      wivLine_GetMap(line), nullptr);
    if (!added) {
        // Nothing was cut: the old line gets its segments back.
        wivLine_Rebuild(line);
        return false;
    }
    CopyStyle(store, line, added);

    wivViewPoint_C* lastVP = nullptr;
    wivWayPoint_C* lastWP = nullptr;
    uint32_t limit = wivWayPoint_ChainLimit(s);
    // The moved waypoints keep the links among themselves and change only their parent. The walk
    // stops at the old line's last waypoint, so fLstWPID must keep its old value until the loop is
    // done.
    for (wivWayPoint_C* w = s; w && limit-- > 0; w = wivWayPoint_GetNext(w, kLevelNone)) {
        auto run = runs.find(w->m_id);
        if (run != runs.end()) {
            // The whole run goes: a view point left behind would belong to the old line while
            // it sits in the new line's chain.
            for (wivViewPoint_C* vp : run->second) {
                wivObj_SetField(vp, &wivViewPoint_C::fParentID, added->m_id, true);
                if (added->fStartID == 0) {
                    wivObj_SetField(added, &wivLine_C::fStartID, vp->m_id, false);
                }
                lastVP = vp;
            }
        }
        wivObj_SetField(w, &wivWayPoint_C::fParentID, added->m_id, true);
        if (!lastWP) {
            wivObj_SetField(added, &wivLine_C::f1stWPID, w->m_id, true);
            uint32_t high = 0, low = 0;
            if (wivWayPoint_GetLogData(w, &high, &low, nullptr)) {
                wivLine_SetStartTime(added, high, low);
            }
        }
        lastWP = w;
        if (w->m_id == line->fLstWPID) break;
    }
    // The view point chain is cut behind the last one that stays. With none staying and none
    // moved, both ends are left as they are.
    if (vpEnd) {
        wivObj_SetField(vpEnd, &wivViewPoint_C::fVPID, 0u, true);
        wivObj_SetField(line, &wivLine_C::fEndID, vpEnd->m_id, false);
    } else if (lastVP) {
        // Every view point of the old line was on the part that moved.
        wivObj_SetField(line, &wivLine_C::fStartID, 0u, false);
        wivObj_SetField(line, &wivLine_C::fEndID, 0u, false);
    }
    wivObj_SetField(wp, &wivWayPoint_C::fNextID, 0u, true);
    wivObj_SetField(line, &wivLine_C::fLstWPID, wp->m_id, false);
    wivObj_Save(line);
    if (lastVP) wivObj_SetField(added, &wivLine_C::fEndID, lastVP->m_id, false);
    wivObj_SetField(added, &wivLine_C::fLstWPID, lastWP->m_id, false);
    wivObj_Save(added);

    // The laps that start on the part cut off go with it.
    uint32_t high = 0, low = 0;
    // The time of the first waypoint cut off is the dividing time: laps starting then or later
    // move, and one running across it is split. Without log data there is no such time and the
    // laps stay on the old line.
    if (wivWayPoint_GetLogData(s, &high, &low, nullptr))
        wivLine_MoveLaps(line, added, uint64_t{high} << 32 | low);
    wivLine_Rebuild(line);
    wivLine_Rebuild(added);
    if (newLine) *newLine = added;
    return true;
}

wivLine_C* wivLine_Merge(wivObjList& lines) {
    if (lines.GetCount() == 0) return nullptr;
    if (lines.GetCount() == 1) return static_cast<wivLine_C*>(lines.GetHeadPosition()->data);
    wivLine_SortByStartTime(lines);
    std::vector<wivLine_C*> order;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        order.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    }
    wivLine_C* result = order.front();
    wivStore* store = wivObj_GetStore(result);
    if (!store) return nullptr;
    // r and v are the tails of the joined waypoint and view point chains, moved on with each
    // record taken over. Either may be null, and then the first record appended becomes the start
    // of its chain.
    wivWayPoint_C* r = FindWP(store, result->fLstWPID);
    wivViewPoint_C* v = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, result->fEndID);
    bool metVP = false;
    wivLine_ResetSegments(result);

    for (size_t i = 1; i < order.size(); ++i) {
        wivLine_C* line = order[i];
        if (!line || line == result || line->m_deleted || wivObj_GetStore(line) != store) continue;
        // Runs and chain are collected before the loop rewrites the ids they are read from.
        auto runs = AttachedRuns(line);
        WayPointChain chain = Chain(line);
        wivLine_ResetSegments(line);
        bool firstOfLine = true;
        for (wivWayPoint_C* w : chain) {
            auto run = runs.find(w->m_id);
            if (run != runs.end()) {
                for (wivViewPoint_C* vp : run->second) {
                    // Just the line's first attached view point needs linking to the tail; the
                    // later ones are already linked from it by their own chain.
                    if (firstOfLine) {
                        if (v) {
                            wivObj_SetField(v, &wivViewPoint_C::fVPID, vp->m_id, true);
                        } else {
                            wivObj_SetField(result, &wivLine_C::fStartID, vp->m_id, false);
                        }
                        firstOfLine = false;
                    }
                    wivObj_SetField(vp, &wivViewPoint_C::fParentID, result->m_id, true);
                    v = vp;
                    metVP = true;
                }
            }
            // Joining 1-2-3 with 7-8 points 3 at 7, leaves the link from 7 to 8 alone and makes 8
            // the new tail.
            if (w == chain.front()) {
                if (r) {
                    wivObj_SetField(r, &wivWayPoint_C::fNextID, w->m_id, true);
                } else {
                    wivObj_SetField(result, &wivLine_C::f1stWPID, w->m_id, false);
                }
            }
            wivObj_SetField(w, &wivWayPoint_C::fParentID, result->m_id, true);
            r = w;
        }
        // Each lap starts at 0 or later, so a dividing time of 0 moves them whole and splits none.
        // This precedes the deletion because a deleted line lists no laps.
        wivLine_MoveLaps(line, result, 0);
        // Its waypoints and view points are the result's now: they no longer name the line.
        wivObj_SetField(line, &wivLine_C::f1stWPID, 0u, false);
        wivObj_SetField(line, &wivLine_C::fLstWPID, 0u, false);
        wivObj_SetField(line, &wivLine_C::fStartID, 0u, false);
        wivObj_SetField(line, &wivLine_C::fEndID, 0u, false);
        wivLine_DeleteRecord(line);
    }
    if (metVP && v) wivObj_SetField(result, &wivLine_C::fEndID, v->m_id, false);
    if (r) {
        wivObj_SetField(r, &wivWayPoint_C::fNextID, 0u, true);
        wivObj_SetField(result, &wivLine_C::fLstWPID, r->m_id, false);
    }
    wivObj_Save(result);
    // A split leaves a copy of the uncut lap on both parts. Only once the laps of all the lines
    // are here can the two copies and their pieces meet and become one lap again.
    wivLine_JoinCutLaps(result);
    wivLine_Rebuild(result);
    // The others are deleted records now: the list keeps only what is left.
    Refill(lines, std::vector<wivObject_C*>{result});
    return result;
}

void wivLine_SetType(wivLine_C* line, const wivType_C* type) {
    if (!line || !wivObj_GetStore(line)) return;
    // The old type is read from the line itself, so the values are migrated before fTypeID is
    // overwritten.
    wivObj_MigrateValues(line, wivLine_GetType(line), type);
    wivObj_SetField(line, &wivLine_C::fTypeID, type ? type->m_id : 0u, true);
}

void wivLine_DeleteRecord(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line) || line->m_deleted) return;
    wivLine_ReleaseSegments(line);
    wivLine_Delete(line, false);
}

// --- View points -----------------------------------------------------------------------------

wivViewPoint_C* wivLine_FindVPBefore(const wivLine_C* line, const wivWayPoint_C* wp) {
    if (!line || !wp || line->fStartID == 0) return nullptr;
    auto runs = AttachedRuns(line);
    if (runs.empty()) return nullptr;
    // The last of a waypoint's run is the one nearest to the waypoint after it.
    auto lastOf = [&runs](const wivWayPoint_C* w) -> wivViewPoint_C* {
        auto run = runs.find(w->m_id);
        return run == runs.end() ? nullptr : run->second.back();
    };
    // Without a leaf, walk the chain up to the waypoint; one that is not on it has nothing
    // before it.
    if (!wp->m_leaf) {
        wivViewPoint_C* found = nullptr;
        for (wivWayPoint_C* w : Chain(line)) {
            if (w == wp) return found;
            if (wivViewPoint_C* vp = lastOf(w)) found = vp;
        }
        return nullptr;
    }
    // The waypoint's own leaf up to it, then each earlier leaf, each searched from its end. A
    // waypoint that begins its leaf also ends the leaf before: there it is skipped, its own
    // view points are not before it.
    for (const wivSegment* leaf = wp->m_leaf; leaf; leaf = leaf->m_prev) {
        // The leaf is walked forward and then searched from its end. With leaves 1-2-3 and 3-4-5
        // and waypoint 3 in the second, that leaf gives nothing, and the first is searched as 2,
        // then 1.
        std::vector<const wivWayPoint_C*> run;
        const wivWayPoint_C* w = leaf->m_firstWP;
        uint32_t limit = w ? wivWayPoint_ChainLimit(w) : 0;
        while (w && w != wp && limit-- > 0) {
            run.push_back(w);
            if (w == leaf->m_lastWP) break;
            w = wivWayPoint_GetNext(w, kLevelNone);
        }
        for (auto it = run.rbegin(); it != run.rend(); ++it) {
            if (wivViewPoint_C* vp = lastOf(*it)) return vp;
        }
    }
    return nullptr;
}
