#include "store/objects/line_laps.h"

#include <algorithm>

#include "store/records/object_store.h"

namespace {

uint64_t FileTime(uint32_t high, uint32_t low) {
    return uint64_t{high} << 32 | low;
}

uint64_t StartOf(const wivLap_C* lap) {
    return FileTime(lap->fStartTime1, lap->fStartTime2);
}

uint64_t EndOf(const wivLap_C* lap) {
    return FileTime(lap->fEndTime1, lap->fEndTime2);
}

// The figures the device gave of a stretch, in the record and in its values.
struct Figure {
    double wivLap_C::*record;
    double wivLapValues::*value;
};
constexpr Figure kFigures[] = {
    {&wivLap_C::fElapsed, &wivLapValues::elapsed},
    {&wivLap_C::fTimer, &wivLapValues::timer},
    {&wivLap_C::fDistance, &wivLapValues::distance},
    {&wivLap_C::fAvgHeartRate, &wivLapValues::avgHeartRate},
    {&wivLap_C::fMaxHeartRate, &wivLapValues::maxHeartRate},
    {&wivLap_C::fAvgPower, &wivLapValues::avgPower},
    {&wivLap_C::fMaxPower, &wivLapValues::maxPower},
    {&wivLap_C::fNormPower, &wivLapValues::normPower},
    {&wivLap_C::fAvgCadence, &wivLapValues::avgCadence},
    {&wivLap_C::fMaxCadence, &wivLapValues::maxCadence},
    {&wivLap_C::fAvgSpeed, &wivLapValues::avgSpeed},
    {&wivLap_C::fMaxSpeed, &wivLapValues::maxSpeed},
    {&wivLap_C::fAscent, &wivLapValues::ascent},
    {&wivLap_C::fCalories, &wivLapValues::calories},
};

bool HasFigures(const wivLap_C* lap) {
    for (const Figure& f : kFigures) {
        if (lap->*f.record >= 0) return true;
    }
    return lap->fLengths >= 0;
}

// Gives the record the figures of the values (-1 for none): the device's sums, and the strokes
// of a length, which no piece of it holds either.
void SetFigures(wivLap_C* lap, const wivLapValues& v) {
    for (const Figure& f : kFigures) {
        if (lap->*f.record != v.*f.value) wivObj_SetField(lap, f.record, v.*f.value, true);
    }
    if (lap->fLengths != v.lengths) wivObj_SetField(lap, &wivLap_C::fLengths, v.lengths, true);
    if (lap->fStrokes != v.strokes) wivObj_SetField(lap, &wivLap_C::fStrokes, v.strokes, true);
}

void SetEnd(wivLap_C* lap, uint64_t end) {
    if (EndOf(lap) == end) return;
    wivObj_SetField(lap, &wivLap_C::fEndTime1, static_cast<uint32_t>(end >> 32), true);
    wivObj_SetField(lap, &wivLap_C::fEndTime2, static_cast<uint32_t>(end), true);
}

void SetFileStart(wivLap_C* lap, uint64_t fileStart) {
    if (FileTime(lap->fFileStart1, lap->fFileStart2) == fileStart) return;
    wivObj_SetField(lap, &wivLap_C::fFileStart1, static_cast<uint32_t>(fileStart >> 32), true);
    wivObj_SetField(lap, &wivLap_C::fFileStart2, static_cast<uint32_t>(fileStart), true);
}

bool IsCutWhole(const wivLap_C* lap) {
    return (lap->fLapType & kLapCutWhole) != 0;
}

}  // namespace

wivLap_C* wivLine_AddLap(wivLine_C* line, const wivLapValues& values) {
    if (!line || line->m_deleted) return nullptr;
    return wivStore_CreateLap(wivObj_GetStore(line), line, values);
}

wivLapValues wivLap_GetValues(const wivLap_C* lap) {
    wivLapValues v;
    if (!lap) return v;
    v.type = lap->fLapType;
    v.order = lap->fOrder;
    v.start = StartOf(lap);
    v.end = FileTime(lap->fEndTime1, lap->fEndTime2);
    v.elapsed = lap->fElapsed;
    v.timer = lap->fTimer;
    v.distance = lap->fDistance;
    v.avgHeartRate = lap->fAvgHeartRate;
    v.maxHeartRate = lap->fMaxHeartRate;
    v.avgPower = lap->fAvgPower;
    v.maxPower = lap->fMaxPower;
    v.normPower = lap->fNormPower;
    v.avgCadence = lap->fAvgCadence;
    v.maxCadence = lap->fMaxCadence;
    v.avgSpeed = lap->fAvgSpeed;
    v.maxSpeed = lap->fMaxSpeed;
    v.ascent = lap->fAscent;
    v.calories = lap->fCalories;
    v.trigger = lap->fTrigger;
    v.sport = lap->fSport;
    v.subSport = lap->fSubSport;
    v.lengths = lap->fLengths;
    v.strokes = lap->fStrokes;
    v.stroke = lap->fStroke;
    v.fileStart = FileTime(lap->fFileStart1, lap->fFileStart2);
    return v;
}

std::vector<wivLap_C*> wivLine_ListLaps(const wivLine_C* line, uint8_t type) {
    std::vector<wivLap_C*> laps;
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store || line->m_deleted) return laps;
    for (wivObject_C* obj : store->FindLapsOf(line->m_id)) {
        auto* lap = static_cast<wivLap_C*>(obj);
        if (type == 0 || lap->fLapType == type) laps.push_back(lap);
    }
    std::stable_sort(laps.begin(), laps.end(), [](const wivLap_C* a, const wivLap_C* b) {
        const uint64_t sa = StartOf(a), sb = StartOf(b);
        return sa != sb ? sa < sb : a->fOrder < b->fOrder;
    });
    return laps;
}

std::vector<wivLapValues> wivLine_GetLaps(const wivLine_C* line, uint8_t type) {
    const std::vector<wivLap_C*> laps = wivLine_ListLaps(line, type);
    std::vector<wivLapValues> values;
    values.reserve(laps.size());
    for (const wivLap_C* lap : laps) values.push_back(wivLap_GetValues(lap));
    return values;
}

bool wivLine_HasLaps(const wivLine_C* line, uint8_t type) {
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store || line->m_deleted) return false;
    for (const wivObject_C* obj : store->FindLapsOf(line->m_id)) {
        if (type == 0 || static_cast<const wivLap_C*>(obj)->fLapType == type) return true;
    }
    return false;
}

void wivLine_DeleteLaps(wivLine_C* line) {
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store) return;
    // The list the index gives is good until the store next writes.
    const wivLinkList found = store->FindLapsOf(line->m_id);
    const std::vector<wivObject_C*> laps(found.begin(), found.end());
    for (wivObject_C* lap : laps) wivStore_DeleteObject(store, lap);
}

void wivLine_MoveLaps(wivLine_C* line, wivLine_C* to, uint64_t from) {
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store || !to || to == line || wivObj_GetStore(to) != store) return;
    // A stretch the cut runs through is cut with it: each part holds the piece of it on its own
    // side, without the figures its device gave of the whole, which neither piece is. Both parts
    // keep a copy of the whole aside, so that a merge of the two gives it back.
    for (wivLap_C* lap : wivLine_ListLaps(line)) {
        if (StartOf(lap) >= from) {
            wivObj_SetField(lap, &wivLap_C::fParentID, to->m_id, true);
        } else if (from != 0 && EndOf(lap) > from && !IsCutWhole(lap)) {
            wivLapValues whole = wivLap_GetValues(lap);
            wivLapValues piece = whole;
            whole.type |= kLapCutWhole;
            wivLine_AddLap(line, whole);
            wivLine_AddLap(to, whole);
            SetFigures(lap, wivLapValues());
            SetEnd(lap, from);
            // The second piece starts no file of sessions: the part it is on is no leg of a
            // multisport activity beside the first.
            const wivLapValues none;
            for (const Figure& f : kFigures) piece.*f.value = none.*f.value;
            piece.lengths = none.lengths;
            piece.strokes = none.strokes;
            piece.start = from;
            piece.fileStart = 0;
            wivLine_AddLap(to, piece);
        }
    }
}

void wivLine_JoinCutLaps(wivLine_C* line) {
    wivStore* store = line ? wivObj_GetStore(line) : nullptr;
    if (!store) return;
    std::vector<wivLap_C*> wholes, parts;
    for (wivLap_C* lap : wivLine_ListLaps(line)) (IsCutWhole(lap) ? wholes : parts).push_back(lap);
    // The shortest first: a piece cut again is whole again before the stretch it is a piece of.
    std::stable_sort(wholes.begin(), wholes.end(), [](const wivLap_C* a, const wivLap_C* b) {
        return EndOf(a) - StartOf(a) < EndOf(b) - StartOf(b);
    });
    for (size_t i = 0; i < wholes.size(); ++i) {
        if (!wholes[i]) continue;
        const wivLapValues whole = wivLap_GetValues(wholes[i]);
        size_t twin = i + 1;
        while (twin < wholes.size() &&
               !(wholes[twin] && wivLapValues_Equal(whole, wivLap_GetValues(wholes[twin]))))
            ++twin;
        if (twin == wholes.size()) continue;
        // The pieces, in time order (the parts' order), must cover the whole from its start to
        // its end: a merge that brought only some of them gives nothing back.
        std::vector<size_t> pieces;
        uint64_t reached = whole.start;
        for (size_t k = 0; k < parts.size(); ++k) {
            wivLap_C* p = parts[k];
            if (!p || p->fLapType != (whole.type & ~kLapCutWhole) || p->fOrder != whole.order ||
                HasFigures(p) || StartOf(p) != reached || EndOf(p) > whole.end)
                continue;
            pieces.push_back(k);
            reached = EndOf(p);
            if (reached == whole.end) break;
        }
        if (pieces.empty() || reached != whole.end) continue;
        wivLap_C* kept = parts[pieces.front()];
        SetEnd(kept, whole.end);
        SetFigures(kept, whole);
        SetFileStart(kept, whole.fileStart);
        for (size_t k = 1; k < pieces.size(); ++k) {
            wivStore_DeleteObject(store, parts[pieces[k]]);
            parts[pieces[k]] = nullptr;
        }
        wivStore_DeleteObject(store, wholes[twin]);
        wivStore_DeleteObject(store, wholes[i]);
        wholes[twin] = wholes[i] = nullptr;
    }
}

bool wivLapValues_Equal(const wivLapValues& a, const wivLapValues& b) {
    // NaN never is a figure here: the readers give -1 for none.
    return a.type == b.type && a.order == b.order && a.start == b.start && a.end == b.end &&
           a.elapsed == b.elapsed && a.timer == b.timer && a.distance == b.distance &&
           a.avgHeartRate == b.avgHeartRate && a.maxHeartRate == b.maxHeartRate &&
           a.avgPower == b.avgPower && a.maxPower == b.maxPower && a.normPower == b.normPower &&
           a.avgCadence == b.avgCadence && a.maxCadence == b.maxCadence &&
           a.avgSpeed == b.avgSpeed && a.maxSpeed == b.maxSpeed && a.ascent == b.ascent &&
           a.calories == b.calories && a.trigger == b.trigger && a.sport == b.sport &&
           a.subSport == b.subSport && a.lengths == b.lengths && a.strokes == b.strokes &&
           a.stroke == b.stroke && a.fileStart == b.fileStart;
}

bool wivLine_SetLaps(wivLine_C* line, const std::vector<wivLapValues>& laps) {
    if (!line || line->m_deleted) return false;
    const std::vector<wivLapValues> held = wivLine_GetLaps(line);
    if (held.size() == laps.size() &&
        std::equal(held.begin(), held.end(), laps.begin(), wivLapValues_Equal))
        return false;
    wivLine_DeleteLaps(line);
    for (const wivLapValues& values : laps) wivLine_AddLap(line, values);
    return true;
}
