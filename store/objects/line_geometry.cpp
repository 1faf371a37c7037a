#include "store/objects/line.h"

#include <limits>
#include <string>
#include <vector>

#include "store/objects/line_chain.h"
#include "store/objects/line_segment.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/china_grid.h"
#include "store/values/geo_pos.h"
#include "store/values/split_distances.h"
#include "store/values/zoom_levels.h"

using wiv_line::Chain;
using wiv_line::LevelsFrom;
using wiv_line::PlacedRun;
using wiv_line::WayPointChain;

namespace {

bool g_movingLengthMode = false;

// The split distances of the chain's points, each stored where its level will be. The search
// reads the coordinates in the records through the chain: a track's records lie mostly in chain
// order, so the reads run along memory as they do over a copy, which would take sixteen bytes a
// point more.
void SplitDistances(const WayPointChain& chain) {
    struct Records {
        wivWayPoint_C* const* wp;
        double X(size_t i) const { return wp[i]->fLongitude; }
        double Y(size_t i) const { return wp[i]->fLatitude; }
        double& Dist(size_t i) const { return wp[i]->m_level; }
    };
    for (wivWayPoint_C* wp : chain) wp->m_level = 0.0;
    wivLevel_SplitDistancesOf(Records{chain.data()}, chain.size(), true);
}

// The same for points found by their place or their id: read in place, so that a long track's
// open or import takes no copy of its coordinates (sixteen bytes a point at its peak) nor a
// chain (eight).
template <class Run>
void SplitDistances(const Run& chain) {
    struct Records {
        const Run& run;
        double X(size_t i) const { return run[i]->fLongitude; }
        double Y(size_t i) const { return run[i]->fLatitude; }
        double& Dist(size_t i) const { return run[i]->m_level; }
    };
    for (size_t i = 0; i < chain.size(); ++i) chain[i]->m_level = 0.0;
    wivLevel_SplitDistancesOf(Records{chain}, chain.size(), true);
}

// The split distances of the chain's points that have a position, among them alone: a point
// without one is no place a chord passes, and its marker would split every run it lies in. Such
// points keep none (they are shown at no level), and the first and the last point with a position
// stand for the ends of the chain, shown at every level. A track with positions everywhere
// (nearly every one) is read in place.
template <class Run>
void PlacedSplitDistances(const Run& chain) {
    size_t placed = 0;
    for (size_t i = 0; i < chain.size(); ++i) placed += wivWayPoint_HasPosition(chain[i]) ? 1 : 0;
    if (placed == chain.size()) {
        SplitDistances(chain);
        return;
    }
    WayPointChain run;
    run.reserve(placed);
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i]->m_level = 0.0;
        if (wivWayPoint_HasPosition(chain[i])) run.push_back(chain[i]);
    }
    if (run.empty()) return;
    SplitDistances(run);
    run.front()->m_level = run.back()->m_level = std::numeric_limits<double>::max();
}

template <class Run>
void Levels(wivLine_C* line, const Run& chain) {
    // When B directly follows A every waypoint keeps its level.
    if (chain.size() == 0 || chain.size() == 2) return;
    wivWayPoint_C* a = chain[0];
    wivWayPoint_C* b = chain[chain.size() - 1];
    const size_t n = chain.size();
    PlacedSplitDistances(chain);

    line->m_hasMBarAlti = line->m_hasRPM = line->m_hasRPMSpeed = line->m_hasBPM = 0;
    a->m_level = 0;
    b->m_level = 0;
    // The sensor values live beside the records, in columns that exist once any point has one.
    const bool anySensors = wivObj_HasSideColumn(a, kSensorMBarAlti) ||
                            wivObj_HasSideColumn(a, kSensorRPM) ||
                            wivObj_HasSideColumn(a, kSensorRPMSpeed) ||
                            wivObj_HasSideColumn(a, kSensorBPM) || wivWayPoint_AnyFlags(a);
    // A sensor found once needs no more look-ups. A heart rate or cadence is one where the
    // point holds a reading of it, 0 read too.
    auto sensors = [line, anySensors](const wivWayPoint_C* wp) {
        if (!anySensors) return;
        const auto note = [wp](uint8_t& has, wivSensor sensor) {
            if (!has && (wivSensor_ReadFlag(sensor) != 0 ? wivWayPoint_HasReading(wp, sensor)
                                                         : wivWayPoint_GetSensor(wp, sensor) != 0))
                has = 1;
        };
        note(line->m_hasMBarAlti, kSensorMBarAlti);
        note(line->m_hasRPM, kSensorRPM);
        note(line->m_hasRPMSpeed, kSensorRPMSpeed);
        note(line->m_hasBPM, kSensorBPM);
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

}  // namespace

namespace wiv_line {

void LevelsFrom(wivLine_C* line, const WayPointChain& chain) {
    Levels(line, chain);
}

void LevelsFrom(wivLine_C* line, const PlacedRun& chain) {
    Levels(line, chain);
}

void LevelsFrom(wivLine_C* line, const IdRun& chain) {
    Levels(line, chain);
}

}  // namespace wiv_line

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
    int count = 0;
    wivLine_ForEachWayPoint(line, sameMap, level, [&](wivWayPoint_C* wp) {
        if (list.AddTail(wp)) ++count;
    });
    return count;
}

int wivLine_VisitWayPoints(const wivLine_C* line, bool sameMap, int level,
                           void (*visit)(void* context, wivWayPoint_C* wp), void* context) {
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    if (!wp) return 0;
    if (level < 0 || level >= kLevelCount) level = kLevelNone;
    auto onMap = [&](const wivWayPoint_C* w) { return !sameMap || w->fMapID == line->fMapID; };
    int count = 0;
    auto take = [&](wivWayPoint_C* w) {
        visit(context, w);
        ++count;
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
        if (wivWayPoint_HasPosition(wp)) {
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
    wiv_line::PlacedRun run;
    wiv_line::IdRun ids;
    if (wiv_line::PlacedRunOf(line, &run)) {
        LevelsFrom(line, run);
    } else if (wiv_line::IdRunOf(line, &ids)) {
        LevelsFrom(line, ids);
    } else {
        LevelsFrom(line, Chain(line));
    }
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
        if ((level >= 0 || wp == first || last) && wivWayPoint_HasPosition(wp)) {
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
