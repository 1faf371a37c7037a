/*
 * Finds the waypoints, times and related records of a line, and orders lines by start time. A line
 * holds ids rather than pointers, so the accessors look each id up in the line's store on each
 * call and give null when there is no live record. The waypoint chain starts at f1stWPID, follows
 * fNextID and ends at fLstWPID; the helpers in wiv_line either walk it into a vector or recognise
 * it as one run of consecutive ids. Start times live in two integer properties, though a time
 * logged by the first waypoint takes precedence when read. Sorting and comparing share one lookup,
 * so both rank objects alike.
 */
#include "store/objects/line.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/objects/line_chain.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

using wiv_line::FindWP;
using wiv_line::Refill;

namespace {

// The start time of any timed object, by its kind's rule.
bool StartTimeOf(const wivObject_C* obj, uint64_t* time) {
    uint32_t high = 0, low = 0;
    bool has = false;
    switch (wivObj_GetKindSafe(obj)) {
        case kKindLine:
            has = wivLine_GetStartTime(static_cast<const wivLine_C*>(obj), &high, &low);
            break;
        case kKindPOI:
            has = wivPOI_GetStartTime(static_cast<const wivPOI_C*>(obj), &high, &low);
            break;
        // An object of no kind has no time: the result is false and the time handed back is 0.
        case kKindNone:
            break;
        default:
            has = wivObj_GetStartTimeProps(obj, &high, &low);
            break;
    }
    *time = static_cast<uint64_t>(high) << 32 | low;
    return has;
}

}  // namespace

namespace wiv_line {

// Empty when the line has no store or its first waypoint isn't found. The pointers are in chain
// order and point at the store's own records, not at copies.
WayPointChain Chain(const wivLine_C* line) {
    WayPointChain chain;
    wivStore* store = wivObj_GetStore(line);
    wivWayPoint_C* first = store ? FindWP(store, line->f1stWPID) : nullptr;
    const wivKindPool_C* pool = first ? store->GetPool(kKindWP) : nullptr;
    if (!pool) return chain;
    auto walk = [&](auto&& visit) {
        uint32_t limit = wivWayPoint_ChainLimit(first);
        // The limit ends the walk even if the fNextID links run in a circle and never reach
        // fLstWPID.
        for (auto* wp = first; wp && limit-- > 0;) {
            visit(wp);
            // The last waypoint is visited before this test, and its fNextID is not followed.
            if (wp->m_id == line->fLstWPID) break;
            wp = static_cast<wivWayPoint_C*>(pool->Find(wp->fNextID));
            // A deleted successor ends the chain like a missing one, so the waypoints gathered
            // before it are still returned.
            if (wp && wp->m_deleted) wp = nullptr;
        }
    };
    // The first walk only counts, so that the vector is allocated once at its final size before
    // the second walk fills it.
    size_t count = 0;
    walk([&count](wivWayPoint_C*) { ++count; });
    chain.reserve(count);
    walk([&chain](wivWayPoint_C* wp) { chain.push_back(wp); });
    return chain;
}

namespace {

// The line's first waypoint when its chain runs through consecutive ids, none deleted, up to
// the line's last, each found by find; else null.
template <class Find>
const wivWayPoint_C* ConsecutiveFrom(const wivLine_C* line, const Find& find) {
    const auto* first = static_cast<const wivWayPoint_C*>(find(line->f1stWPID));
    if (!first || first->m_deleted) return nullptr;
    const uint32_t last = line->fLstWPID;
    // Ids that run backwards are refused here, which also keeps the count taken by the callers
    // from wrapping below zero.
    if (last < first->m_id || !find(last)) return nullptr;
    const auto* wp = first;
    // With first 5 and last 8 the links 5 to 6, 6 to 7 and 7 to 8 are checked. A line of one
    // waypoint skips the loop and counts as a run.
    for (uint32_t id = first->m_id; id < last; ++id) {
        if (wp->fNextID != id + 1) return nullptr;
        wp = static_cast<const wivWayPoint_C*>(find(id + 1));
        if (wp->m_deleted) return nullptr;
    }
    return first;
}

const wivKindPool_C* WayPointPool(const wivLine_C* line) {
    wivStore* store = wivObj_GetStore(line);
    return store ? store->GetPool(kKindWP) : nullptr;
}

}  // namespace

// On false the run is left as it was, and the caller has to follow the links instead, as Chain
// does.
bool IdRunOf(const wivLine_C* line, IdRun* run) {
    const wivKindPool_C* pool = WayPointPool(line);
    const wivWayPoint_C* first =
        pool ? ConsecutiveFrom(line, [pool](uint32_t id) { return pool->Find(id); }) : nullptr;
    if (!first) return false;
    run->pool = pool;
    run->first = first->m_id;
    // Both ends count: ids 5 to 8 give 8 - 5 + 1 = 4. Widening to size_t first keeps the sum out
    // of 32 bits.
    run->count = size_t{line->fLstWPID} - first->m_id + 1;
    return true;
}

// The same test as IdRunOf, but through FindPlaced, and the run is given as the address of its
// first record with the pool's stride instead of by ids.
bool PlacedRunOf(const wivLine_C* line, PlacedRun* run) {
    const wivKindPool_C* pool = WayPointPool(line);
    const wivWayPoint_C* first =
        pool ? ConsecutiveFrom(line, [pool](uint32_t id) { return pool->FindPlaced(id); })
             : nullptr;
    if (!first) return false;
    run->first = reinterpret_cast<char*>(const_cast<wivWayPoint_C*>(first));
    run->stride = pool->GetStride();
    run->count = size_t{line->fLstWPID} - first->m_id + 1;
    return true;
}

// The records must be a separate copy of the list's entries, since the list is emptied before they
// are added back.
void Refill(wivObjList& list, const std::vector<wivObject_C*>& records) {
    list.RemoveAll();
    for (wivObject_C* r : records) list.AddTail(r);
}

}  // namespace wiv_line

// --- Whole lines ---------------------------------------------------------------------------

void wivLine_SortByStartTime(wivObjList& lines) {
    // std::sort needs random access, which the list doesn't offer, so its entries are sorted in a
    // vector and put back afterwards.
    std::vector<wivObject_C*> records;
    for (auto* pos = lines.GetHeadPosition(); pos;) records.push_back(lines.GetNext(pos));
    // The times are read once: reading one may write a corrected time back.
    std::unordered_map<const wivObject_C*, std::pair<bool, uint64_t>> times;
    for (wivObject_C* r : records) {
        uint64_t t = 0;
        bool has = StartTimeOf(r, &t);
        times[r] = {has, t};
    }
    // Timed objects go before untimed ones, and two untimed ones compare as equal, which keeps the
    // order strict as std::sort requires. Objects with equal times may end up in either order.
    std::sort(records.begin(), records.end(), [&times](wivObject_C* a, wivObject_C* b) {
        const auto& ta = times[a];
        const auto& tb = times[b];
        if (ta.first != tb.first) return ta.first;
        return ta.first && ta.second < tb.second;
    });
    Refill(lines, records);
}

// --- Accessors -------------------------------------------------------------------------------

const char16_t* wivLine_GetName(const wivLine_C* line) {
    return line && wivObj_GetStore(line) ? line->fName : nullptr;
}

bool wivLine_SetName(wivLine_C* line, const char16_t* name) {
    return line && wivObj_SetText(line, &wivLine_C::fName, name, true);
}

wivType_C* wivLine_GetType(const wivLine_C* line) {
    return line ? wivStore_FindLive<wivType_C>(wivObj_GetStore(line), kKindTypeD, line->fTypeID)
                : nullptr;
}

wivMap_C* wivLine_GetMap(const wivLine_C* line) {
    return line ? wivStore_FindLive<wivMap_C>(wivObj_GetStore(line), kKindMap, line->fMapID)
                : nullptr;
}

wivVStyle_C* wivLine_GetVStyle(const wivLine_C* line) {
    return line && wivObj_GetStore(line) ? wivObj_GetVStyle(line) : nullptr;
}

wivWayPoint_C* wivLine_GetFirstWayPoint(const wivLine_C* line) {
    return line ? FindWP(wivObj_GetStore(line), line->f1stWPID) : nullptr;
}

wivWayPoint_C* wivLine_GetLastWayPoint(const wivLine_C* line) {
    return line ? FindWP(wivObj_GetStore(line), line->fLstWPID) : nullptr;
}

wivViewPoint_C* wivLine_GetFirstVP(const wivLine_C* line) {
    // fStartID and fEndID name view points, unlike f1stWPID and fLstWPID, which name waypoints.
    return line ? wivStore_FindLive<wivViewPoint_C>(wivObj_GetStore(line), kKindVP, line->fStartID)
                : nullptr;
}

wivViewPoint_C* wivLine_GetLastVP(const wivLine_C* line) {
    return line ? wivStore_FindLive<wivViewPoint_C>(wivObj_GetStore(line), kKindVP, line->fEndID)
                : nullptr;
}

wivLine_C* wivLine_GetParent(const wivLine_C* line) {
    return line ? wivStore_FindLive<wivLine_C>(wivObj_GetStore(line), kKindLine, line->fParentID)
                : nullptr;
}

bool wivLine_IsGroup(const wivLine_C* line) {
    return line && line->fIsGroup == 1;
}

int wivLine_ListChildLines(const wivLine_C* line, wivObjList& list) {
    // For a line that isn't a group the list is left untouched, not emptied.
    if (!wivLine_IsGroup(line)) return 0;
    return wivStore_QueryLines(wivObj_GetStore(line), list, kKindLine, line->m_id, 0, 0, false,
                               nullptr);
}

int wivLine_ListVPs(const wivLine_C* line, wivObjList& list) {
    if (!line) return 0;
    return wivStore_QueryVPs(wivObj_GetStore(line), list, kKindVP, line->m_id, 0, 0, nullptr);
}

// --- Times -------------------------------------------------------------------------------------

bool wivLine_SetStartTime(const wivObject_C* obj, uint32_t high, uint32_t low) {
    wivStore* store = wivObj_GetStore(obj);
    if (!store) return false;
    // Takes any object, not only lines.
    if (store->FindProperties(kKindPropInt, obj->m_kind, obj->m_id).empty()) {
        // No integer property to look for by name (an object just made, each placemark of an
        // import among them): both rows are made at once.
        const bool made = wivStore_CreatePropInt(store, obj, u"t1", static_cast<int32_t>(high), 0);
        // The second row is created before the first result is tested, so a failure on "t1"
        // doesn't keep "t2" from being tried.
        return wivStore_CreatePropInt(store, obj, u"t2", static_cast<int32_t>(low), 0) && made;
    }
    bool ok = true;
    const std::pair<const char16_t*, uint32_t> words[] = {{u"t1", high}, {u"t2", low}};
    // Each word is updated or created by itself, so an object with only one of the two gets the
    // other. The casts keep the bits: a low word of 0xFFFFFFFF is stored as -1.
    for (const auto& [name, value] : words) {
        auto* prop =
            static_cast<wivPropInt_C*>(wivStore_FindPropertyByWalk(store, kKindPropInt, obj, name));
        if (prop) {
            wivPropInt_SetValue(prop, static_cast<int32_t>(value), true);
        } else {
            ok = wivStore_CreatePropInt(store, obj, name, static_cast<int32_t>(value), 0) && ok;
        }
    }
    return ok;
}

bool wivLine_GetStartTime(const wivLine_C* line, uint32_t* high, uint32_t* low) {
    uint32_t h = 0, l = 0;
    // The properties decide whether the line has a start time at all: without them the answer is
    // false even if the first waypoint logged one.
    if (!line || !wivObj_GetStartTimeProps(line, &h, &l)) return false;
    // Read, not stored: a look at a track (its list row, a sort, an open) writes nothing into
    // the project. The edits that change a track's first point store its time themselves.
    uint32_t wh = 0, wl = 0;
    // The logged time is read into its own variables, so the time from the properties stands when
    // the waypoint has none.
    if (wivWayPoint_GetLogData(wivLine_GetFirstWayPoint(line), &wh, &wl, nullptr)) {
        h = wh;
        l = wl;
    }
    // Either output may be null, and neither is written when the answer is false.
    if (high) *high = h;
    if (low) *low = l;
    return true;
}

bool wivLine_GetLastLogData(const wivLine_C* line, uint32_t* high, uint32_t* low) {
    return wivWayPoint_GetLogData(wivLine_GetLastWayPoint(line), high, low, nullptr);
}

int wivLine_CompareStartTime(const wivObject_C* a, const wivObject_C* b) {
    // The times compare as whole 64-bit numbers: high 1 with low 5 is 0x100000005, which comes
    // after high 0 with any low word.
    uint64_t ta = 0, tb = 0;
    const bool hasA = StartTimeOf(a, &ta);
    const bool hasB = StartTimeOf(b, &tb);
    // Two objects without a time are equal: a sort needs a consistent order.
    if (!hasA && !hasB) return 0;
    if (!hasB) return -1;
    if (!hasA) return 1;
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}
