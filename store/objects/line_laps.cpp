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
    // What the device summed up of a stretch the cut runs through is the whole stretch's, which
    // neither part is: the part that keeps it keeps its times and sport, and none of its figures.
    static constexpr double wivLap_C::*kFigures[] = {
        &wivLap_C::fElapsed,      &wivLap_C::fTimer,        &wivLap_C::fDistance,
        &wivLap_C::fAvgHeartRate, &wivLap_C::fMaxHeartRate, &wivLap_C::fAvgPower,
        &wivLap_C::fMaxPower,     &wivLap_C::fNormPower,    &wivLap_C::fAvgCadence,
        &wivLap_C::fMaxCadence,   &wivLap_C::fAvgSpeed,     &wivLap_C::fMaxSpeed,
        &wivLap_C::fAscent,       &wivLap_C::fCalories};
    for (wivLap_C* lap : wivLine_ListLaps(line)) {
        if (StartOf(lap) >= from) {
            wivObj_SetField(lap, &wivLap_C::fParentID, to->m_id, true);
        } else if (from != 0 && FileTime(lap->fEndTime1, lap->fEndTime2) > from) {
            for (double wivLap_C::*figure : kFigures) wivObj_SetField(lap, figure, -1.0, true);
            if (lap->fLengths >= 0) wivObj_SetField(lap, &wivLap_C::fLengths, -1, true);
        }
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
