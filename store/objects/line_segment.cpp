/*
 * Keeps a tree of segments over the waypoint chains, caching for each node a pixel rectangle and a
 * geographic box, and for each leaf its lengths. Waypoint edits grow a leaf's bounds at once and
 * mark the nodes above as due when something changed; taking a waypoint away never shrinks bounds
 * on the spot, it clears valid flags if the position lay on a border. Lengths are followed through
 * additions and otherwise summed again when asked for. The leaf functions read the chain through
 * wivWayPoint_GetNext, so the order of linking in the chain and editing the leaf matters: link
 * first when adding, unlink last when removing.
 */
#include "store/objects/line_segment.h"

#include "store/objects/waypoint.h"
#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

// All four sides have to be set; a box with one side missing counts as unset and the next valid
// position overwrites it whole.
bool BoxIsSet(const wivSegment* seg) {
    return seg->m_minLon != kGeoNoValue && seg->m_minLat != kGeoNoValue &&
           seg->m_maxLon != kGeoNoValue && seg->m_maxLat != kGeoNoValue;
}

// Pixel positions use -1 for unset, both in the point and in each side, so the first real point
// sets all four sides. With x 10, then 25, then 18, the sides go 10..10, then 10..25, and the
// third call reports no change on this axis.
bool ExtendRect(wivSegment* seg, int32_t x, int32_t y) {
    if (x == -1 || y == -1) return false;
    PixelRect& r = seg->m_rect;
    bool changed = false;
    auto low = [&changed](int32_t& side, int32_t v) {
        if (side == -1 || v < side) {
            side = v;
            changed = true;
        }
    };
    auto high = [&changed](int32_t& side, int32_t v) {
        if (side == -1 || v > side) {
            side = v;
            changed = true;
        }
    };
    low(r.min.x, x);
    low(r.min.y, y);
    high(r.max.x, x);
    high(r.max.y, y);
    return changed;
}

// Compares with each side's coordinate, not with the edge as a drawn line. That may mark bounds as
// due without need, but a point that defined a side is not missed.
bool TouchesRect(const wivSegment* seg, int32_t x, int32_t y) {
    if (x == -1 || y == -1) return false;
    const PixelRect& r = seg->m_rect;
    return x == r.min.x || x == r.max.x || y == r.min.y || y == r.max.y;
}

// Whether a waypoint at this position would make the leaf's cached bounds grow or shrink:
// anywhere but strictly inside.
bool OnOrOutside(const wivSegment* seg, const wivWayPoint_C* wp) {
    if (wivSegment_Touches(seg, wp)) return true;
    const PixelRect& r = seg->m_rect;
    if (wp->fPosX != -1 && wp->fPosY != -1 &&
        (wp->fPosX < r.min.x || wp->fPosX > r.max.x || wp->fPosY < r.min.y || wp->fPosY > r.max.y))
        return true;
    if (!wivWayPoint_HasPosition(wp)) return false;
    return wp->fLongitude < seg->m_minLon || wp->fLongitude > seg->m_maxLon ||
           wp->fLatitude < seg->m_minLat || wp->fLatitude > seg->m_maxLat;
}

// Starts at the parent because the callers have already brought the segment's own bounds up to
// date.
void InvalidateAncestors(wivSegment* seg) {
    if (seg) wivSegment_InvalidateBoundsUp(seg->m_parent);
}

// Sums the legs of the leaf's run; with moving, legs that end at a logged speed below the
// moving threshold are left out.
double SumLegs(const wivSegment* leaf, bool moving) {
    double sum = 0;
    const wivWayPoint_C* wp = leaf->m_firstWP;
    if (!wp) return 0;
    // The limit caps the number of steps, so a chain that never reaches the leaf's last waypoint
    // cannot keep the loop running.
    uint32_t limit = wivWayPoint_ChainLimit(wp);
    while (wp != leaf->m_lastWP && limit-- > 0) {
        const wivWayPoint_C* next = wivWayPoint_GetNext(wp, kLevelNone);
        if (!next) break;
        bool skip = false;
        if (moving) {
            const wivGPSLog_C* log = wivWayPoint_GetLog(next);
            // The speed is that of the waypoint ending the leg: at 0.9 km/h the leg into it is
            // left out, at 1.5 it counts. A leg whose end has no log counts as moving.
            skip = log && log->fGPSSpeed < kSegmentMovingSpeed;
        }
        if (!skip) sum += wivWayPoint_DistanceKm(wp, next);
        wp = next;
    }
    return sum;
}

}  // namespace

void wivSegment_Init(wivSegment* seg, bool container, bool leaf) {
    if (!seg) return;
    *seg = wivSegment{};
    seg->m_isContainer = container ? 1 : 0;
    seg->m_isLeaf = leaf ? 1 : 0;
    seg->m_boundsValid = 1;
    // An empty segment has a known length of 0, and additions build on it leg by leg. The moving
    // length starts as due because it is not followed that way.
    seg->m_lengthValid = 1;
    seg->m_movingLengthValid = 0;
    wivSegment_ResetBounds(seg);
}

void wivSegment_ResetBounds(wivSegment* seg) {
    if (!seg) return;
    seg->m_rect = PixelRect{};
    seg->m_minLon = seg->m_minLat = seg->m_maxLon = seg->m_maxLat = kGeoNoValue;
}

// Drops the links from this side only: the former children are not visited and keep their own
// parent and sibling pointers, so the caller has to deal with their records.
void wivSegment_ResetGroup(wivSegment* seg) {
    if (!seg) return;
    wivSegment_ResetBounds(seg);
    seg->m_firstChild = seg->m_lastChild = nullptr;
    seg->m_childCount = 0;
    seg->m_length = seg->m_movingLength = 0;
    seg->m_boundsValid = 1;
}

// The child must not be linked elsewhere, since its old neighbours are not adjusted, and after
// must already be a child of seg. In an empty container after is ignored.
bool wivSegment_AddChild(wivSegment* seg, wivSegment* child, wivSegment* after) {
    if (!seg || !child || !seg->m_isContainer) return false;
    child->m_parent = seg;
    if (!seg->m_firstChild) {
        child->m_prev = child->m_next = nullptr;
        seg->m_firstChild = seg->m_lastChild = child;
    } else if (!after) {
        child->m_prev = nullptr;
        child->m_next = seg->m_firstChild;
        seg->m_firstChild->m_prev = child;
        seg->m_firstChild = child;
    } else {
        child->m_prev = after;
        child->m_next = after->m_next;
        if (after->m_next)
            after->m_next->m_prev = child;
        else
            seg->m_lastChild = child;
        after->m_next = child;
    }
    ++seg->m_childCount;
    // Not only the container: a child that arrives with bounds of its own may reach beyond
    // every node above it.
    wivSegment_InvalidateBoundsUp(seg);
    return true;
}

bool wivSegment_RemoveChild(wivSegment* seg, wivSegment* child) {
    if (!seg || !child || !seg->m_isContainer || child->m_parent != seg) return false;
    if (child->m_prev)
        child->m_prev->m_next = child->m_next;
    else
        seg->m_firstChild = child->m_next;
    if (child->m_next)
        child->m_next->m_prev = child->m_prev;
    else
        seg->m_lastChild = child->m_prev;
    child->m_prev = child->m_next = child->m_parent = nullptr;
    --seg->m_childCount;
    if (seg->m_childCount <= 0 || !seg->m_firstChild) {
        seg->m_childCount = 0;
        seg->m_firstChild = seg->m_lastChild = nullptr;
        wivSegment_ResetBounds(seg);
        // An empty line no longer stretches the nodes above it.
        InvalidateAncestors(seg);
        return true;
    }
    const wivSegment* removed = child;
    // Climbs by comparing cached bounds: the child's with its container's, then that container's
    // with the next node's, and so on. If the child ends at longitude 12 and so does the
    // container, the container is due; if the node above reaches beyond the container on every
    // side, it cannot shrink and the climb ends there.
    for (wivSegment* node = seg; node && node->m_boundsValid; node = node->m_parent) {
        // The minimum and maximum corners between them carry all four sides, so testing these two
        // points is enough.
        bool touch = TouchesRect(node, removed->m_rect.min.x, removed->m_rect.min.y) ||
                     TouchesRect(node, removed->m_rect.max.x, removed->m_rect.max.y);
        if (BoxIsSet(removed)) {
            touch = touch || wivSegment_TouchesLonLat(node, removed->m_minLon, removed->m_minLat) ||
                    wivSegment_TouchesLonLat(node, removed->m_maxLon, removed->m_maxLat);
        }
        if (!touch) break;
        node->m_boundsValid = 0;
        removed = node;
    }
    return true;
}

void wivSegment_AppendWayPoint(wivSegment* leaf, wivWayPoint_C* wp, double legKm) {
    if (!leaf || !wp) return;
    // An empty leaf goes through wivSegment_AddWayPoint, which sets both ends; legKm is not used,
    // as one waypoint has no leg. That function hands back here only for a leaf that is not empty,
    // so the two do not call each other endlessly.
    if (leaf->m_wpCount == 0 || !leaf->m_firstWP) {
        wivSegment_AddWayPoint(leaf, wp, nullptr);
        return;
    }
    const bool changed = wivSegment_ExtendBy(leaf, wp);
    wp->m_leaf = leaf;
    leaf->m_lastWP = wp;
    leaf->m_length += legKm;
    ++leaf->m_wpCount;
    leaf->m_movingLengthValid = 0;
    if (changed) InvalidateAncestors(leaf);
}

void wivSegment_AddWayPoint(wivSegment* leaf, wivWayPoint_C* wp, wivWayPoint_C* after) {
    if (!leaf || !wp) return;
    const bool empty = leaf->m_wpCount == 0 || !leaf->m_firstWP;
    if (!empty && after && after == leaf->m_lastWP) {
        wivSegment_AppendWayPoint(leaf, wp, wivWayPoint_DistanceKm(after, wp));
        return;
    }
    bool changed = wivSegment_ExtendBy(leaf, wp);
    wp->m_leaf = leaf;
    if (empty) {
        leaf->m_firstWP = leaf->m_lastWP = wp;
        leaf->m_wpCount = 0;
    } else if (after) {
        // The chain already runs after -> wp -> following.
        const wivWayPoint_C* following = wivWayPoint_GetNext(wp, kLevelNone);
        // Inserting replaces one leg by two. If after to following was 1.0 km and the new legs are
        // 0.7 and 0.6 km, the length grows by 0.3 km. If the cached length was already due, its
        // flag stays cleared and the next request sums it afresh.
        leaf->m_length += wivWayPoint_DistanceKm(wp, following) +
                          wivWayPoint_DistanceKm(after, wp) -
                          wivWayPoint_DistanceKm(after, following);
    } else {
        leaf->m_length += wivWayPoint_DistanceKm(wp, leaf->m_firstWP);
        leaf->m_firstWP = wp;
    }
    ++leaf->m_wpCount;
    // The moving length is not followed edit by edit.
    leaf->m_movingLengthValid = 0;
    if (changed) InvalidateAncestors(leaf);
}

void wivSegment_RemoveWayPoint(wivSegment* leaf, wivWayPoint_C* wp) {
    if (!leaf || !wp || leaf->m_wpCount <= 0) return;
    // Has to be asked before the bounds are reset below, while they still show whether this
    // waypoint lay on a border.
    bool touch = wivSegment_Touches(leaf, wp);
    if (leaf->m_wpCount == 1) {
        leaf->m_firstWP = leaf->m_lastWP = nullptr;
    } else if (wp == leaf->m_firstWP) {
        // Reads the chain from wp itself, which is why the caller unlinks it only afterwards. The
        // waypoint's own leaf pointer is not changed here.
        leaf->m_firstWP = wivWayPoint_GetNext(wp, kLevelNone);
    } else if (wp == leaf->m_lastWP) {
        leaf->m_lastWP = wivSegment_PrevWayPoint(leaf, wp);
    }
    --leaf->m_wpCount;
    leaf->m_lengthValid = 0;
    leaf->m_movingLengthValid = 0;
    if (leaf->m_wpCount == 0) wivSegment_ResetBounds(leaf);
    if (touch) wivSegment_InvalidateBoundsUp(leaf);
}

void wivSegment_SetLast(wivSegment* leaf, wivWayPoint_C* wp) {
    if (!leaf || !leaf->m_lastWP) return;
    wivWayPoint_C* oldLast = leaf->m_lastWP;
    bool touch = wivSegment_Touches(leaf, oldLast);
    if (wp) {
        // The new last joins the run from the next leaf: the bounds must grow when it lies
        // outside them, not only when it lies on their border.
        if (!touch) touch = OnOrOutside(leaf, wp);
        // One waypoint leaves the run and another joins it, so the count stays as it is. The
        // bounds are not grown here but marked as due, and wp's leaf pointer is left to the
        // caller.
        leaf->m_lastWP = wp;
    } else {
        wivWayPoint_C* prev = wivSegment_PrevWayPoint(leaf, oldLast);
        leaf->m_lastWP = prev;
        // Without a waypoint before it, the old last was also the first, and the leaf ends up
        // empty.
        if (!prev) leaf->m_firstWP = nullptr;
        --leaf->m_wpCount;
    }
    leaf->m_lengthValid = 0;
    leaf->m_movingLengthValid = 0;
    if (touch) wivSegment_InvalidateBoundsUp(leaf);
}

bool wivSegment_Split(wivSegment* leaf, wivSegment* newLeaf) {
    if (!leaf || !newLeaf || !leaf->m_firstWP) return false;
    // A waypoint just linked into the chain has no leaf yet: the caller adds it once the leaf
    // is split, so it is not counted here.
    auto nextHeld = [](const wivWayPoint_C* wp) {
        wivWayPoint_C* next = wivWayPoint_GetNext(wp, kLevelNone);
        while (next && !next->m_leaf) next = wivWayPoint_GetNext(next, kLevelNone);
        return next;
    };
    // Takes half + 1 steps from the first waypoint. With 512 waypoints, half is 256, m ends at
    // index 257 and the boundary is index 258: the leaf keeps 0 to 258 (257 + 2 = 259 waypoints)
    // and newLeaf gets 258 to 511 (254). The sum is 513 because both count the boundary.
    const int32_t half = leaf->m_wpCount / 2;
    wivWayPoint_C* m = leaf->m_firstWP;
    int32_t steps = 0;
    for (int32_t i = 0; i <= half && m != leaf->m_lastWP; ++i) {
        wivWayPoint_C* next = nextHeld(m);
        if (!next) return false;
        m = next;
        ++steps;
    }
    // Too short to split: with 4 waypoints the three steps already reach the last one. Nothing has
    // been written up to here, so a false result leaves both leaves as they were.
    if (m == leaf->m_lastWP) return false;
    wivWayPoint_C* boundary = nextHeld(m);
    if (!boundary) return false;
    wivWayPoint_C* oldLast = leaf->m_lastWP;
    // The old last may be the boundary shared with the leaf after this one, which owns it.
    wivSegment* oldLastOwner = oldLast->m_leaf;
    wivWayPoint_C* prev = nullptr;
    uint32_t limit = wivWayPoint_ChainLimit(boundary);
    // Adding to newLeaf also moves each waypoint's leaf pointer there, the boundary's included,
    // which keeps the rule that a shared waypoint belongs to the later leaf.
    for (wivWayPoint_C* wp = boundary; wp && limit-- > 0; wp = nextHeld(wp)) {
        wivSegment_AddWayPoint(newLeaf, wp, prev);
        prev = wp;
        if (wp == oldLast) break;
    }
    // The loop has just claimed the old last for newLeaf. If it belonged to the leaf that follows,
    // it is given back, or edits would reach it through the wrong leaf.
    if (oldLastOwner != leaf) oldLast->m_leaf = oldLastOwner;
    leaf->m_lastWP = boundary;
    leaf->m_wpCount = steps + 2;  // first, the steps to m, and the boundary
    leaf->m_lengthValid = 0;
    leaf->m_movingLengthValid = 0;
    // The leaf still has the bounds of the whole run, which may now be too wide. Those of newLeaf
    // grew with its own waypoints and need no recomputing.
    leaf->m_boundsValid = 0;
    return true;
}

double wivSegment_GetLength(wivSegment* leaf) {
    if (!leaf) return 0;
    if (!leaf->m_lengthValid) {
        leaf->m_length = SumLegs(leaf, false);
        leaf->m_lengthValid = 1;
    }
    return leaf->m_length;
}

double wivSegment_GetMovingLength(wivSegment* leaf) {
    if (!leaf) return 0;
    // Every waypoint edit clears this flag, so the first request after an edit walks the whole run
    // and later ones return the cached sum.
    if (!leaf->m_movingLengthValid) {
        leaf->m_movingLength = SumLegs(leaf, true);
        leaf->m_movingLengthValid = 1;
    }
    return leaf->m_movingLength;
}

bool wivSegment_GetBox(const wivSegment* seg, wivGeoBox& box) {
    box = wivGeoBox{};
    if (!seg) return false;
    wivGeoBox_SetRect(box, seg->m_minLon, seg->m_minLat, seg->m_maxLon, seg->m_maxLat);
    return wivGeoBox_IsValid(box);
}

// The rectangle is copied out even when the result is false, so check the result before using it.
bool wivSegment_GetPixelRect(const wivSegment* seg, PixelRect& rect) {
    rect = PixelRect{};
    if (!seg) return false;
    rect = seg->m_rect;
    return PixelRect_IsValid(rect);
}

// Leaves the valid flag alone; wivSegment_SetBox is the setter that writes it.
void wivSegment_SetPixelRect(wivSegment* seg, const PixelRect& rect) {
    if (seg) seg->m_rect = rect;
}

void wivSegment_SetBox(wivSegment* seg, double minLon, double minLat, double maxLon, double maxLat,
                       bool valid) {
    if (!seg) return;
    seg->m_minLon = minLon;
    seg->m_minLat = minLat;
    seg->m_maxLon = maxLon;
    seg->m_maxLat = maxLat;
    seg->m_boundsValid = valid ? 1 : 0;
}

bool wivSegment_HasBox(const wivSegment* seg) {
    return seg && BoxIsSet(seg);
}

bool wivSegment_Meets(const wivSegment* seg, const wivGeoBox& box) {
    if (!wivSegment_HasBox(seg)) return false;
    // Closed intervals on both axes, so a segment without height still meets a box: one along
    // latitude 47 (minimum and maximum both 47) passes against 46 to 48. An unset box is turned
    // away above, since its marker would be compared as a number.
    return seg->m_minLon <= box.max.lon && box.min.lon <= seg->m_maxLon &&
           seg->m_minLat <= box.max.lat && box.min.lat <= seg->m_maxLat;
}

void wivSegment_RecomputeBounds(wivSegment* leaf) {
    if (!leaf) return;
    wivSegment_ResetBounds(leaf);
    const wivWayPoint_C* wp = leaf->m_firstWP;
    uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0;
    while (wp && limit-- > 0) {
        wivSegment_ExtendBy(leaf, wp);
        // The last waypoint is included before the walk stops, so a boundary shared by two leaves
        // widens both. A leaf without waypoints ends with unset bounds marked valid.
        if (wp == leaf->m_lastWP) break;
        wp = wivWayPoint_GetNext(wp, kLevelNone);
    }
    leaf->m_boundsValid = 1;
}

void wivSegment_InvalidateBoundsUp(wivSegment* seg) {
    for (; seg; seg = seg->m_parent) seg->m_boundsValid = 0;
}

bool wivSegment_ExtendBy(wivSegment* seg, const wivWayPoint_C* wp) {
    if (!seg || !wp) return false;
    bool changed = ExtendRect(seg, wp->fPosX, wp->fPosY);
    // The or-assignment always makes the call, so the geographic box is extended even when the
    // rectangle has already changed.
    changed |= wivSegment_ExtendByLonLat(seg, wp->fLongitude, wp->fLatitude);
    return changed;
}

bool wivSegment_ExtendByLonLat(wivSegment* seg, double lon, double lat) {
    // The missing-value marker is not a place: it never stretches a box.
    if (!seg || !IsValidLonLat(lon, lat)) return false;
    // The first position makes a box of no extent, a single point; later ones push its sides
    // outwards.
    if (!BoxIsSet(seg)) {
        seg->m_minLon = seg->m_maxLon = lon;
        seg->m_minLat = seg->m_maxLat = lat;
        return true;
    }
    bool changed = false;
    if (lon < seg->m_minLon) {
        seg->m_minLon = lon;
        changed = true;
    }
    if (lon > seg->m_maxLon) {
        seg->m_maxLon = lon;
        changed = true;
    }
    if (lat < seg->m_minLat) {
        seg->m_minLat = lat;
        changed = true;
    }
    if (lat > seg->m_maxLat) {
        seg->m_maxLat = lat;
        changed = true;
    }
    return changed;
}

// Uses the other node's cached values without looking at its valid flag, so a node that is due has
// to be recomputed before it is merged into its parent.
bool wivSegment_ExtendBySegment(wivSegment* seg, const wivSegment* other) {
    if (!seg || !other) return false;
    bool changed = false;
    if (wivPoint_IsSet(other->m_rect.min) && wivPoint_IsSet(other->m_rect.max)) {
        changed |= ExtendRect(seg, other->m_rect.min.x, other->m_rect.min.y);
        changed |= ExtendRect(seg, other->m_rect.max.x, other->m_rect.max.y);
    }
    if (BoxIsSet(other)) {
        changed |= wivSegment_ExtendByLonLat(seg, other->m_minLon, other->m_minLat);
        changed |= wivSegment_ExtendByLonLat(seg, other->m_maxLon, other->m_maxLat);
    }
    return changed;
}

bool wivSegment_TouchesLonLat(const wivSegment* seg, double lon, double lat) {
    if (!seg || !IsValidLonLat(lon, lat)) return false;
    if (!BoxIsSet(seg)) return true;
    // Exact comparison is enough for sides set by wivSegment_ExtendByLonLat, which copies
    // positions without calculating.
    return lon == seg->m_minLon || lon == seg->m_maxLon || lat == seg->m_minLat ||
           lat == seg->m_maxLat;
}

bool wivSegment_Touches(const wivSegment* seg, const wivWayPoint_C* wp) {
    if (!seg || !wp) return false;
    return TouchesRect(seg, wp->fPosX, wp->fPosY) ||
           wivSegment_TouchesLonLat(seg, wp->fLongitude, wp->fLatitude);
}

int wivSegment_ListWayPoints(const wivSegment* leaf, wivObjList& list, int level) {
    if (!leaf || !leaf->m_firstWP) return 0;
    if (level >= kLevelCount) level = kLevelNone;
    int count = 0;
    wivWayPoint_C* wp = leaf->m_firstWP;
    uint32_t limit = wivWayPoint_ChainLimit(wp);
    while (wp && limit-- > 0) {
        int l = wivWayPoint_GetLevel(wp);
        // A level of 3 lists waypoints of levels up to 3 and skips those without a level; with
        // kLevelNone the filter is off.
        if (level == kLevelNone || (l != kLevelNone && l <= level)) {
            if (list.AddTail(wp)) ++count;
        }
        // The shared boundary is listed too, so going through neighbouring leaves meets it twice.
        if (wp == leaf->m_lastWP) break;
        wp = wivWayPoint_GetNext(wp, kLevelNone);
    }
    return count;
}

wivWayPoint_C* wivSegment_PrevWayPoint(const wivSegment* leaf, const wivWayPoint_C* wp) {
    if (!leaf || !wp || wp == leaf->m_firstWP) return nullptr;
    wivWayPoint_C* cur = leaf->m_firstWP;
    // Along the leaf through the kind's pool, found once: removing points asks this for each.
    wivStore* store = cur ? wivObj_GetStore(cur) : nullptr;
    const wivKindPool_C* pool = store ? store->GetPool(kKindWP) : nullptr;
    uint32_t limit = pool ? wivWayPoint_ChainLimit(cur) : 0;
    // The chain is followed forwards only, so the walk starts at the leaf's first waypoint and its
    // cost grows with the distance to wp. The test on next comes before cur reaches the last
    // waypoint, so the one before the last is found as well.
    while (cur && cur != leaf->m_lastWP && limit-- > 0) {
        auto* next =
            cur->fNextID != 0 ? static_cast<wivWayPoint_C*>(pool->Find(cur->fNextID)) : nullptr;
        // A link that leads nowhere or to a deleted waypoint ends the search with null, which
        // callers also get for a waypoint outside the leaf.
        if (!next || next->m_deleted) return nullptr;
        if (next == wp) return cur;
        cur = next;
    }
    return nullptr;
}
