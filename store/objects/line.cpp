#include "store/objects/line.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/zeroed_memory.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_value.h"
#include "store/objects/line_segment.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_owner.h"
#include "store/values/china_grid.h"
#include "store/values/geo_pos.h"
#include "store/values/split_distances.h"
#include "store/values/zoom_levels.h"

namespace {

bool g_movingLengthMode = false;

// The waypoints of a line in chain order; a long track's takes megabytes, zeroed in huge pages.
using WayPointChain = std::vector<wivWayPoint_C*, platform::ZeroedAllocator<wivWayPoint_C*>>;

wivWayPoint_C* FindWP(wivStore* store, uint32_t id) {
    return wivStore_FindLive<wivWayPoint_C>(store, kKindWP, id);
}

// The waypoints of the line from its first along the chain up to its last (or to where the
// chain ends). The chain is walked twice, once to count it: a long track's vector is then
// allocated once at its size instead of growing through copies, and the walk itself, through
// the kind's pool, is much cheaper than that memory.
WayPointChain Chain(const wivLine_C* line) {
    WayPointChain chain;
    wivStore* store = wivObj_GetStore(line);
    wivWayPoint_C* first = store ? FindWP(store, line->f1stWPID) : nullptr;
    const wivKindPool_C* pool = first ? store->GetPool(kKindWP) : nullptr;
    if (!pool) return chain;
    auto walk = [&](auto&& visit) {
        uint32_t limit = wivWayPoint_ChainLimit(first);
        for (auto* wp = first; wp && limit-- > 0;) {
            visit(wp);
            if (wp->m_id == line->fLstWPID) break;
            wp = static_cast<wivWayPoint_C*>(pool->Find(wp->fNextID));
            if (wp && wp->m_deleted) wp = nullptr;
        }
    };
    size_t count = 0;
    walk([&count](wivWayPoint_C*) { ++count; });
    chain.reserve(count);
    walk([&chain](wivWayPoint_C* wp) { chain.push_back(wp); });
    return chain;
}

wivSegment* NewSegment(wivStoreOwner* db, bool container) {
    wivSegment* seg = db->AllocSegment();
    if (seg) wivSegment_Init(seg, container, !container);
    return seg;
}

// The line's node, made and linked under the root when the line has none yet.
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

// Removes a leaf from the line's node and gives it back to the pool.
void DropLeaf(wivSegment* group, wivSegment* leaf, wivStoreOwner* db) {
    wivSegment_RemoveChild(group, leaf);
    db->FreeSegment(leaf);
}

// The leaves of a line from the waypoints of its chain, one pass.
void BuildFrom(wivLine_C* line, const WayPointChain& chain) {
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
        const bool valid = IsValidLonLat(wp->fLongitude, wp->fLatitude);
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

// The zoom levels of the waypoints of the chain (first to last of the line).
void LevelsFrom(wivLine_C* line, const WayPointChain& chain) {
    // When B directly follows A every waypoint keeps its level.
    if (chain.empty() || chain.size() == 2) return;
    wivWayPoint_C* a = chain.front();
    wivWayPoint_C* b = chain.back();
    const size_t n = chain.size();
    // The search reads the coordinates over and over: copied side by side (in huge pages) they
    // take a cache line per four points instead of one per point. The split distance goes
    // where the level will be.
    std::vector<double, platform::ZeroedAllocator<double>> coords(2 * n);
    for (size_t i = 0; i < n; ++i) {
        coords[2 * i] = chain[i]->fLongitude;
        coords[2 * i + 1] = chain[i]->fLatitude;
        chain[i]->m_level = 0.0;
    }
    struct Records {
        const double* coords;
        wivWayPoint_C* const* wp;
        double X(size_t i) const { return coords[2 * i]; }
        double Y(size_t i) const { return coords[2 * i + 1]; }
        double& Dist(size_t i) const { return wp[i]->m_level; }
    };
    wivLevel_SplitDistancesOf(Records{coords.data(), chain.data()}, n, true);

    line->m_hasMBarAlti = line->m_hasRPM = line->m_hasRPMSpeed = line->m_hasBPM = 0;
    a->m_level = 0;
    b->m_level = 0;
    auto sensors = [line](const wivWayPoint_C* wp) {
        if (wp->fMBarAlti != 0) line->m_hasMBarAlti = 1;
        if (wp->fRPM != 0) line->m_hasRPM = 1;
        if (wp->fRPMSpeed != 0) line->m_hasRPMSpeed = 1;
        if (wp->fBPM != 0) line->m_hasBPM = 1;
    };
    // Within each leaf: its first waypoint is shown at every level, the others take the level
    // of their split distance; the leaf's last is the next leaf's first.
    auto assign = [&](wivWayPoint_C* wp, const wivSegment* leaf) {
        sensors(wp);
        if (wp == a) return true;
        if (wp == leaf->m_firstWP) {
            wp->m_level = 0;
            return true;
        }
        if (wp == b || wp == leaf->m_lastWP) return false;
        wp->m_level = wivLevel_FromDistance(wp->m_level);
        return true;
    };
    const wivSegment* group = line->m_group;
    if (!group || !group->m_firstChild) {
        // A line without leaves is one run from A to B.
        for (size_t i = 0; i < n; ++i) {
            sensors(chain[i]);
            if (i > 0 && i + 1 < n) chain[i]->m_level = wivLevel_FromDistance(chain[i]->m_level);
        }
        return;
    }
    size_t pos = 0;
    for (const wivSegment* leaf = group->m_firstChild; leaf; leaf = leaf->m_next) {
        // The leaves follow the chain: look for this one's first waypoint from where the last
        // one ended, and walk the chain itself for a leaf found elsewhere.
        size_t start = pos;
        while (start < n && chain[start] != leaf->m_firstWP) ++start;
        if (start < n) {
            for (pos = start; pos < n && assign(chain[pos], leaf); ++pos) {
            }
            continue;
        }
        wivWayPoint_C* wp = leaf->m_firstWP;
        uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0;
        while (wp && limit-- > 0 && assign(wp, leaf)) wp = wivWayPoint_GetNext(wp, kLevelNone);
    }
}

// The view points attached to each waypoint of a line: the run that starts at the first view
// point of the line's chain naming the waypoint, while the chain keeps naming it.
std::unordered_map<uint32_t, std::vector<wivViewPoint_C*>> AttachedRuns(const wivLine_C* line) {
    std::unordered_map<uint32_t, std::vector<wivViewPoint_C*>> runs;
    wivStore* store = wivObj_GetStore(line);
    if (!store || line->fStartID == 0) return runs;
    uint32_t limit = wivStore_WalkLimit(store, kKindVP);
    uint32_t current = 0;
    bool open = false;
    for (auto* vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, line->fStartID);
         vp && limit-- > 0; vp = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, vp->fVPID)) {
        if (open && vp->fWPID == current) {
            runs[current].push_back(vp);
        } else {
            current = vp->fWPID;
            open = runs.find(current) == runs.end();
            if (open) runs[current].push_back(vp);
        }
        if (vp->m_id == line->fEndID) break;
    }
    return runs;
}

void CopyStyle(wivStore* store, const wivLine_C* from, const wivLine_C* to) {
    const wivVStyle_C* old = wivObj_GetVStyle(from);
    if (!old) return;
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(store, to);
    if (!style) return;
    wivObj_SetText(style, &wivVStyle_C::fVSIconName, old->fVSIconName, false);
    wivObj_SetField(style, &wivVStyle_C::fVSFColor, old->fVSFColor, false);
    wivObj_SetField(style, &wivVStyle_C::fVSBColor, old->fVSBColor, false);
    wivObj_SetField(style, &wivVStyle_C::fVSOColor, old->fVSOColor, false);
    wivObj_SetField(style, &wivVStyle_C::fVSStyleType, old->fVSStyleType, false);
    wivObj_SetField(style, &wivVStyle_C::fVSWidth, old->fVSWidth, false);
    wivObj_SetField(style, &wivVStyle_C::fVSHeight, old->fVSHeight, false);
    wivObj_SetField(style, &wivVStyle_C::fVSFontSize, old->fVSFontSize, false);
    wivObj_SetText(style, &wivVStyle_C::fVSFontName, old->fVSFontName, false);
    wivObj_SetField(style, &wivVStyle_C::fVSPattern, old->fVSPattern, false);
    wivObj_SetText(style, &wivVStyle_C::fVSPatternName, old->fVSPatternName, false);
    wivObj_Save(style);
}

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
        case kKindNone:
            break;
        default:
            has = wivObj_GetStartTimeProps(obj, &high, &low);
            break;
    }
    *time = static_cast<uint64_t>(high) << 32 | low;
    return has;
}

// Replaces the list's contents by the records in order.
void Refill(wivObjList& list, const std::vector<wivObject_C*>& records) {
    list.RemoveAll();
    for (wivObject_C* r : records) list.AddTail(r);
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
    wivViewPoint_C* vpEnd = wivLine_FindVPBefore(line, s);
    auto runs = AttachedRuns(line);
    wivLine_ResetSegments(line);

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

    wivLine_Rebuild(line);
    wivLine_Rebuild(added);
    if (newLine) *newLine = added;
    return true;
}

void wivLine_SortByStartTime(wivObjList& lines) {
    std::vector<wivObject_C*> records;
    for (auto* pos = lines.GetHeadPosition(); pos;) records.push_back(lines.GetNext(pos));
    // The times are read once: reading one may write a corrected time back.
    std::unordered_map<const wivObject_C*, std::pair<bool, uint64_t>> times;
    for (wivObject_C* r : records) {
        uint64_t t = 0;
        bool has = StartTimeOf(r, &t);
        times[r] = {has, t};
    }
    std::sort(records.begin(), records.end(), [&times](wivObject_C* a, wivObject_C* b) {
        const auto& ta = times[a];
        const auto& tb = times[b];
        if (ta.first != tb.first) return ta.first;
        return ta.first && ta.second < tb.second;
    });
    Refill(lines, records);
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
    wivWayPoint_C* r = FindWP(store, result->fLstWPID);
    wivViewPoint_C* v = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, result->fEndID);
    bool metVP = false;
    wivLine_ResetSegments(result);

    for (size_t i = 1; i < order.size(); ++i) {
        wivLine_C* line = order[i];
        if (!line || line == result || line->m_deleted || wivObj_GetStore(line) != store) continue;
        auto runs = AttachedRuns(line);
        WayPointChain chain = Chain(line);
        wivLine_ResetSegments(line);
        bool firstOfLine = true;
        for (wivWayPoint_C* w : chain) {
            auto run = runs.find(w->m_id);
            if (run != runs.end()) {
                for (wivViewPoint_C* vp : run->second) {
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
    wivLine_Rebuild(result);
    // The others are deleted records now: the list keeps only what is left.
    Refill(lines, std::vector<wivObject_C*>{result});
    return result;
}

void wivLine_SetType(wivLine_C* line, const wivType_C* type) {
    if (!line || !wivObj_GetStore(line)) return;
    wivObj_MigrateValues(line, wivLine_GetType(line), type);
    wivObj_SetField(line, &wivLine_C::fTypeID, type ? type->m_id : 0u, true);
}

void wivLine_DeleteRecord(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line) || line->m_deleted) return;
    wivLine_ReleaseSegments(line);
    wivLine_Delete(line, false);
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
    bool ok = true;
    const std::pair<const char16_t*, uint32_t> words[] = {{u"t1", high}, {u"t2", low}};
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
    if (!line || !wivObj_GetStartTimeProps(line, &h, &l)) return false;
    uint32_t wh = 0, wl = 0;
    if (wivWayPoint_GetLogData(wivLine_GetFirstWayPoint(line), &wh, &wl, nullptr) &&
        (wh != h || wl != l)) {
        h = wh;
        l = wl;
        wivLine_SetStartTime(line, h, l);
    }
    if (high) *high = h;
    if (low) *low = l;
    return true;
}

bool wivLine_GetLastLogData(const wivLine_C* line, uint32_t* high, uint32_t* low) {
    return wivWayPoint_GetLogData(wivLine_GetLastWayPoint(line), high, low, nullptr);
}

int wivLine_CompareStartTime(const wivObject_C* a, const wivObject_C* b) {
    uint64_t ta = 0, tb = 0;
    const bool hasA = StartTimeOf(a, &ta);
    const bool hasB = StartTimeOf(b, &tb);
    // Two objects without a time are equal: a sort needs a consistent order.
    if (!hasA && !hasB) return 0;
    if (!hasB) return -1;
    if (!hasA) return 1;
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

// --- Measures ----------------------------------------------------------------------------------

double wivLine_GetLength(wivLine_C* line, bool exact) {
    if (!line || !wivObj_GetStore(line)) return 0;
    const bool moving = g_movingLengthMode && !exact;
    if (!line->m_group) {
        WayPointChain chain = Chain(line);
        double sum = 0;
        for (size_t i = 1; i < chain.size(); ++i) {
            const wivGPSLog_C* log = moving ? wivWayPoint_GetLog(chain[i]) : nullptr;
            if (!log || log->fGPSSpeed >= kSegmentMovingSpeed) {
                sum += wivWayPoint_DistanceKm(chain[i - 1], chain[i]);
            }
        }
        return sum;
    }
    double sum = 0;
    for (wivSegment* leaf = line->m_group->m_firstChild; leaf; leaf = leaf->m_next) {
        sum += moving ? wivSegment_GetMovingLength(leaf) : wivSegment_GetLength(leaf);
    }
    return sum;
}

void wivLine_SetMovingLengthMode(bool on) {
    g_movingLengthMode = on;
}

bool wivLine_GetMovingLengthMode() {
    return g_movingLengthMode;
}

double wivLine_GetDistanceTo(wivLine_C* line, const wivWayPoint_C* wp) {
    if (!line || !wp || !wivObj_GetStore(line) || wp->fParentID != line->m_id ||
        wp->m_id == line->f1stWPID)
        return 0;
    if (wp->m_id == line->fLstWPID) return wivLine_GetLength(line, true);
    double sum = 0;
    const wivSegment* own = wp->m_leaf;
    if (!own || !line->m_group || own->m_parent != line->m_group) {
        WayPointChain chain = Chain(line);
        for (size_t i = 1; i < chain.size() && chain[i - 1] != wp; ++i) {
            sum += wivWayPoint_DistanceKm(chain[i - 1], chain[i]);
        }
        return sum;
    }
    for (wivSegment* leaf = line->m_group->m_firstChild; leaf && leaf != own; leaf = leaf->m_next) {
        sum += wivSegment_GetLength(leaf);
    }
    const wivWayPoint_C* cur = own->m_firstWP;
    uint32_t limit = cur ? wivWayPoint_ChainLimit(cur) : 0;
    while (cur && cur != wp && limit-- > 0) {
        const wivWayPoint_C* next = wivWayPoint_GetNext(cur, kLevelNone);
        sum += wivWayPoint_DistanceKm(cur, next);
        cur = next;
    }
    return sum;
}

int wivLine_CountWayPoints(const wivLine_C* line) {
    if (!line || !wivObj_GetStore(line)) return 0;
    if (!line->m_group) return static_cast<int>(Chain(line).size());
    int count = 0;
    int leaves = 0;
    for (const wivSegment* leaf = line->m_group->m_firstChild; leaf; leaf = leaf->m_next) {
        count += leaf->m_wpCount;
        ++leaves;
    }
    return leaves > 0 ? count - (leaves - 1) : 0;
}

int wivLine_ListWayPoints(const wivLine_C* line, wivObjList& list, bool sameMap, int level) {
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    if (!wp) return 0;
    if (level < 0 || level >= kLevelCount) level = kLevelNone;
    auto onMap = [&](const wivWayPoint_C* w) { return !sameMap || w->fMapID == line->fMapID; };
    int count = 0;
    auto take = [&](wivWayPoint_C* w) {
        if (list.AddTail(w)) ++count;
    };
    if (onMap(wp)) take(wp);
    if (wp->m_id == line->fLstWPID) return count;
    uint32_t limit = wivWayPoint_ChainLimit(wp);
    for (wp = wivWayPoint_GetNext(wp, kLevelNone); wp && limit-- > 0;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        const bool last = wp->m_id == line->fLstWPID || wp->fNextID == 0;
        if (last) {
            if (onMap(wp)) take(wp);
            break;
        }
        const int l = wivWayPoint_GetLevel(wp);
        if (onMap(wp) && (level == kLevelNone || (l != kLevelNone && l <= level))) take(wp);
    }
    return count;
}

int wivLine_ListWayPointsAll(const wivLine_C* line, wivObjList& list, int level) {
    return wivLine_ListWayPoints(line, list, false, level);
}

namespace {

// Brings the line's cached bounds up to date.
void UpdateBounds(wivLine_C* line) {
    wivSegment* group = line->m_group;
    if (!group || group->m_boundsValid) return;
    wivSegment_ResetBounds(group);
    for (wivSegment* leaf = group->m_firstChild; leaf; leaf = leaf->m_next) {
        if (!leaf->m_boundsValid) wivSegment_RecomputeBounds(leaf);
        // A leaf along one parallel has no valid box of its own, but its points are still
        // part of the line.
        wivSegment_ExtendBySegment(group, leaf);
    }
    group->m_boundsValid = 1;
}

// Bounds of a line without a segment node, from its chain.
void ChainBounds(const wivLine_C* line, wivGeoBox& box, PixelRect& rect) {
    box = wivGeoBox{};
    rect = PixelRect{};
    for (const wivWayPoint_C* wp : Chain(line)) {
        if (IsValidLonLat(wp->fLongitude, wp->fLatitude)) {
            wivGeoBox_ExtendByPoint(box, wp->fLongitude, wp->fLatitude);
        }
        if (wp->fPosX != -1 && wp->fPosY != -1) PixelRect_ExtendByPoint(rect, wp->fPosX, wp->fPosY);
    }
}

}  // namespace

bool wivLine_GetBounds(wivLine_C* line, wivGeoBox& box) {
    box = wivGeoBox{};
    if (!line || !wivObj_GetStore(line)) return false;
    if (!line->m_group) {
        PixelRect rect;
        ChainBounds(line, box, rect);
        return wivGeoBox_IsValid(box);
    }
    UpdateBounds(line);
    return wivSegment_GetBox(line->m_group, box);
}

bool wivLine_GetPixelBounds(wivLine_C* line, PixelRect& rect) {
    rect = PixelRect{};
    if (!line || !wivObj_GetStore(line)) return false;
    if (!line->m_group) {
        wivGeoBox box;
        ChainBounds(line, box, rect);
        return PixelRect_IsValid(rect);
    }
    UpdateBounds(line);
    return wivSegment_GetPixelRect(line->m_group, rect);
}

// --- Levels and encoding -------------------------------------------------------------------

void wivLine_ComputeLevels(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line)) return;
    if (!wivLine_GetFirstWayPoint(line) || !wivLine_GetLastWayPoint(line)) return;
    LevelsFrom(line, Chain(line));
}

bool wivLine_EncodePolyline(const wivLine_C* line, quvoWStr_C* points, quvoWStr_C* levels,
                            bool china) {
    if (!points || !levels) return false;
    points->Empty();
    levels->Empty();
    wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    if (!first || !wivLine_GetLastWayPoint(line)) return false;
    std::u16string pts, lev;
    int32_t prevLat = 0, prevLon = 0;
    uint32_t limit = wivWayPoint_ChainLimit(first);
    for (wivWayPoint_C* wp = first; wp && limit-- > 0; wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        const bool last = wp->m_id == line->fLstWPID;
        const int level = wivWayPoint_GetLevel(wp);
        if (level >= 0 || wp == first || last) {
            wivGeoPos pos;
            wivGeoPos_Set(pos, wp->fLongitude, wp->fLatitude, wp->fAltitude);
            if (china) pos = ChinaGrid_ApplyOffset(pos);
            const int32_t la = wivPolyline_FixedPoint(pos.lat);
            const int32_t lo = wivPolyline_FixedPoint(pos.lon);
            // Differences wrap at 32 bits, as the page's decoder reads them.
            wivPolyline_AppendSigned(pts, static_cast<int32_t>(static_cast<uint32_t>(la) -
                                                               static_cast<uint32_t>(prevLat)));
            wivPolyline_AppendSigned(pts, static_cast<int32_t>(static_cast<uint32_t>(lo) -
                                                               static_cast<uint32_t>(prevLon)));
            prevLat = la;
            prevLon = lo;
            wivPolyline_AppendUnsigned(lev, static_cast<uint32_t>(17 - level));
        }
        if (last) break;
    }
    points->Assign(pts.c_str());
    levels->Assign(lev.c_str());
    return true;
}

// --- View points -----------------------------------------------------------------------------

wivViewPoint_C* wivLine_FindVPBefore(const wivLine_C* line, const wivWayPoint_C* wp) {
    if (!line || !wp || line->fStartID == 0) return nullptr;
    auto runs = AttachedRuns(line);
    if (runs.empty()) return nullptr;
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

// --- Segments --------------------------------------------------------------------------------

wivSegment* wivLine_GetGroup(const wivLine_C* line) {
    return line ? line->m_group : nullptr;
}

bool wivLine_BuildSegments(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line) || !EnsureGroup(line)) return false;
    BuildFrom(line, Chain(line));
    return true;
}

bool wivLine_Rebuild(wivLine_C* line) {
    if (!line || !wivObj_GetStore(line)) return false;
    WayPointChain chain = Chain(line);
    const bool built = EnsureGroup(line) != nullptr;
    if (built) BuildFrom(line, chain);
    if (wivLine_GetFirstWayPoint(line) && wivLine_GetLastWayPoint(line)) LevelsFrom(line, chain);
    return built;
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
