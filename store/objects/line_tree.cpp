#include "store/objects/line.h"

#include "store/objects/line_chain.h"
#include "store/objects/line_segment.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/records/store_owner.h"
#include "store/values/geo_pos.h"

using wiv_line::Chain;
using wiv_line::EnsureGroup;
using wiv_line::LevelsFrom;
using wiv_line::PlacedRun;
using wiv_line::PlacedRunOf;
using wiv_line::WayPointChain;

namespace {

wivSegment* NewSegment(wivStoreOwner* db, bool container) {
    wivSegment* seg = db->AllocSegment();
    if (seg) wivSegment_Init(seg, container, !container);
    return seg;
}

// Removes a leaf from the line's node and gives it back to the pool.
void DropLeaf(wivSegment* group, wivSegment* leaf, wivStoreOwner* db) {
    wivSegment_RemoveChild(group, leaf);
    db->FreeSegment(leaf);
}

// The leaves of a line from the waypoints of its chain, one pass.
template <class Run>
void BuildFrom(wivLine_C* line, const Run& chain) {
    wivSegment* group = EnsureGroup(line);
    wivStoreOwner* db = wivObj_GetOwner(line);
    if (!group || !db) return;
    if (group->m_firstChild) wivLine_ResetSegments(line);
    wivSegment* leaf = nullptr;
    // Each leg's length as wivWayPoint_DistanceKm gives it, with each point's latitude worked
    // out once for both of its legs.
    wivGeoTrig before, here;
    bool beforeValid = false;
    for (size_t i = 0; i < chain.size(); ++i) {
        wivWayPoint_C* wp = chain[i];
        const bool valid = wivWayPoint_HasPosition(wp);
        if (valid) here = GeoTrigOf(wp->fLongitude, wp->fLatitude);
        const double leg = i > 0 && valid && beforeValid ? GeoDistanceKm(before, here) : 0.0;
        before = here;
        beforeValid = valid;
        if (i == 0) {
            leaf = NewSegment(db, false);
            if (!leaf) return;
            wivSegment_AddWayPoint(leaf, wp, nullptr);
            wivSegment_AddChild(group, leaf, group->m_lastChild);
        } else if (leaf->m_wpCount < kSegmentFullCount) {
            wivSegment_AppendWayPoint(leaf, wp, leg);
        } else {
            wivSegment* next = NewSegment(db, false);
            if (!next) return;
            wivSegment_AddWayPoint(next, chain[i - 1], nullptr);
            wivSegment_AddChild(group, next, leaf);
            wivSegment_AppendWayPoint(next, wp, leg);
            leaf = next;
        }
    }
}

}  // namespace

namespace wiv_line {

wivSegment* EnsureGroup(wivLine_C* line) {
    if (line->m_group) return line->m_group;
    wivStoreOwner* db = wivObj_GetOwner(line);
    if (!db || !db->GetRoot()) return nullptr;
    wivSegment* group = NewSegment(db, true);
    if (!group) return nullptr;
    wivSegment_AddChild(db->GetRoot(), group, db->GetRoot()->m_lastChild);
    line->m_group = group;
    return group;
}

}  // namespace wiv_line

// --- Segments --------------------------------------------------------------------------------

wivSegment* wivLine_GetGroup(const wivLine_C* line) {
    return line ? line->m_group : nullptr;
}

wivSegment* wivLine_GetFirstSegment(const wivLine_C* line) {
    const wivSegment* group = wivLine_GetGroup(line);
    return group ? group->m_firstChild : nullptr;
}

bool wivLine_BuildSegments(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line) || !EnsureGroup(line)) return false;
    PlacedRun run;
    if (PlacedRunOf(line, &run)) {
        BuildFrom(line, run);
    } else {
        BuildFrom(line, Chain(line));
    }
    return true;
}

namespace {

template <class Run>
bool RebuildFrom(wivLine_C* line, const Run& chain) {
    const bool built = EnsureGroup(line) != nullptr;
    if (built) BuildFrom(line, chain);
    if (wivLine_GetFirstWayPoint(line) && wivLine_GetLastWayPoint(line)) LevelsFrom(line, chain);
    return built;
}

}  // namespace

bool wivLine_Rebuild(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line)) return false;
    // The points of a track loaded from the file are found by their place; others are listed.
    PlacedRun run;
    if (PlacedRunOf(line, &run)) return RebuildFrom(line, run);
    return RebuildFrom(line, Chain(line));
}

void wivLine_ResetSegments(wivLine_C* line) {
    wivSegment* group = line ? line->m_group : nullptr;
    wivStoreOwner* db = wivObj_GetOwner(line);
    if (!group || !db) return;
    for (wivSegment* leaf = group->m_firstChild; leaf; leaf = leaf->m_next) {
        const wivWayPoint_C* stop = leaf->m_lastWP;
        wivWayPoint_C* w = leaf->m_firstWP;
        uint32_t limit = w ? wivWayPoint_ChainLimit(w) : 0;
        while (w && limit-- > 0) {
            if (w->m_leaf == leaf) w->m_leaf = nullptr;
            if (w == stop) break;
            w = wivWayPoint_GetNext(w, kLevelNone);
        }
    }
    while (wivSegment* leaf = group->m_firstChild) {
        group->m_firstChild = leaf->m_next;
        db->FreeSegment(leaf);
    }
    wivSegment_ResetGroup(group);
    wivSegment_InvalidateBoundsUp(group->m_parent);
}

void wivLine_ReleaseSegments(wivLine_C* line) {
    wivSegment* group = line ? line->m_group : nullptr;
    wivStoreOwner* db = wivObj_GetOwner(line);
    if (!group || !db) return;
    wivLine_ResetSegments(line);
    if (group->m_parent) wivSegment_RemoveChild(group->m_parent, group);
    db->FreeSegment(group);
    line->m_group = nullptr;
    db->InvalidateBounds();
}

void wivLine_InsertIntoSegments(wivLine_C* line, wivWayPoint_C* wp, wivWayPoint_C* after) {
    wivSegment* group = line ? line->m_group : nullptr;
    wivStoreOwner* db = wivObj_GetOwner(line);
    if (!group || !db || !wp) return;
    if (!after || !group->m_firstChild) {
        wivSegment* first = group->m_firstChild;
        // In front of the line: into its first leaf while that has room, so that the leg to
        // the old first waypoint is counted.
        if (first && first->m_wpCount < kSegmentFullCount) {
            wivSegment_AddWayPoint(first, wp, nullptr);
            return;
        }
        wivSegment* leaf = NewSegment(db, false);
        if (!leaf) return;
        wivSegment_AddWayPoint(leaf, wp, nullptr);
        if (first && first->m_firstWP) {
            // A full first leaf: the new one ends where it begins, and that boundary stays
            // with the later leaf.
            wivWayPoint_C* oldFirst = first->m_firstWP;
            wivSegment_AddWayPoint(leaf, oldFirst, wp);
            oldFirst->m_leaf = first;
        }
        wivSegment_AddChild(group, leaf, nullptr);
        return;
    }
    wivSegment* own = after->m_leaf;
    if (!own || own->m_parent != group) {
        // The tree does not know the predecessor: build the line's leaves anew.
        BuildFrom(line, Chain(line));
        return;
    }
    if (own->m_wpCount >= kSegmentFullCount) {
        wivSegment* added = NewSegment(db, false);
        if (!added) return;
        // A new leaf after a full one may only start at its last waypoint; inside the run the
        // leaf is split.
        if (own->m_next || after != own->m_lastWP) {
            if (wivSegment_Split(own, added)) {
                wivSegment_AddChild(group, added, own);
            } else {
                db->FreeSegment(added);
            }
        } else {
            wivSegment_AddWayPoint(added, after, nullptr);
            wivSegment_AddChild(group, added, own);
        }
    }
    wivSegment_AddWayPoint(after->m_leaf, wp, after);
}

void wivLine_RemoveFromSegments(wivLine_C* line, wivWayPoint_C* wp) {
    wivSegment* group = line ? line->m_group : nullptr;
    wivStoreOwner* db = wivObj_GetOwner(line);
    wivSegment* own = wp ? wp->m_leaf : nullptr;
    if (!group || !db || !own || own->m_parent != group) return;
    wivSegment* prev = wp == own->m_firstWP ? own->m_prev : nullptr;
    if (prev) {
        if (prev->m_firstWP == wp) {
            DropLeaf(group, prev, db);
        } else {
            wivSegment_SetLast(prev, wivWayPoint_GetNext(wp, kLevelNone));
            // A leaf left with one waypoint goes when the leaf before it still holds that
            // waypoint; the first leaf of a line stays.
            if (prev->m_wpCount <= 1 && prev->m_prev) {
                wivWayPoint_C* kept = prev->m_firstWP;
                if (kept && kept->m_leaf == prev) kept->m_leaf = prev->m_prev;
                DropLeaf(group, prev, db);
            }
        }
    }
    wivSegment_RemoveWayPoint(own, wp);
    wp->m_leaf = nullptr;
    if (own->m_wpCount == 0) {
        DropLeaf(group, own, db);
    } else if (own->m_wpCount == 1 && group->m_childCount >= 2) {
        // The one waypoint left is the boundary of a neighbouring leaf, which takes it.
        wivWayPoint_C* kept = own->m_firstWP;
        if (kept && kept->m_leaf == own) {
            kept->m_leaf =
                own->m_next && own->m_next->m_firstWP == kept ? own->m_next : own->m_prev;
        }
        DropLeaf(group, own, db);
    }
}
