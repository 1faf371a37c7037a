// What the files of the lines share (line.cpp, line_edits.cpp, line_geometry.cpp and
// line_tree.cpp): the walk along a line's chain of waypoints, and the steps of the segment tree
// and of the zoom levels that more than one of them takes. Internal to those files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zeroed_memory.h"
#include "store/objects/line.h"
#include "store/objects/record_links.h"
#include "store/objects/waypoint.h"
#include "store/records/kind_pool.h"
#include "store/records/object_kinds.h"

struct wivObject_C;

namespace wiv_line {

// The waypoints of a line in chain order; a long track's takes megabytes, zeroed in huge pages.
using WayPointChain = std::vector<wivWayPoint_C*, platform::ZeroedAllocator<wivWayPoint_C*>>;

inline wivWayPoint_C* FindWP(wivStore* store, uint32_t id) {
    return wivStore_FindLive<wivWayPoint_C>(store, kKindWP, id);
}

// The waypoints of the line from its first along the chain up to its last (or to where the
// chain ends). The chain is walked twice, once to count it: a long track's vector is then
// allocated once at its size instead of growing through copies, and the walk itself, through
// the kind's pool, is much cheaper than that memory.
WayPointChain Chain(const wivLine_C* line);

// The waypoints of a line whose chain runs through consecutive ids of the records loaded side
// by side from the file, as a recorded track's do: each found by its place, without a vector
// of them (a pointer a point on a long track).
struct PlacedRun {
    char* first = nullptr;
    size_t stride = 0;
    size_t count = 0;
    size_t size() const { return count; }
    wivWayPoint_C* operator[](size_t i) const {
        return reinterpret_cast<wivWayPoint_C*>(first + i * stride);
    }
};
// True, with the run, when the line's chain from its first to its last waypoint is one.
bool PlacedRunOf(const wivLine_C* line, PlacedRun* run);

// The same for a chain through consecutive ids of records wherever they lie (those of a track
// just imported lie in the pages of the kind's pool): each found by its id.
struct IdRun {
    const wivKindPool_C* pool = nullptr;
    uint32_t first = 0;
    size_t count = 0;
    size_t size() const { return count; }
    wivWayPoint_C* operator[](size_t i) const {
        return static_cast<wivWayPoint_C*>(pool->Find(first + static_cast<uint32_t>(i)));
    }
};
bool IdRunOf(const wivLine_C* line, IdRun* run);

// The line's node, made and linked under the root when the line has none yet.
wivSegment* EnsureGroup(wivLine_C* line);

// The zoom levels of the waypoints of the chain (first to last of the line).
void LevelsFrom(wivLine_C* line, const WayPointChain& chain);
void LevelsFrom(wivLine_C* line, const PlacedRun& chain);
void LevelsFrom(wivLine_C* line, const IdRun& chain);

// Replaces the list's contents by the records in order.
void Refill(wivObjList& list, const std::vector<wivObject_C*>& records);

}  // namespace wiv_line
