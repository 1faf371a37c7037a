/*
 * Converts what the FIT reader noted into the rows the store keeps: sessions, laps, lengths and
 * then pauses. Lengths are converted first, because laps that lack a length count or a stroke take
 * them from a sorted list of the lengths swum. Times pass through LogLaps_FileTime, and a start of
 * 0 is treated as no time throughout.
 */
#include "logger/files/fit/fit_laps.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "logger/files/file_laps.h"
#include "logger/files/fit/fit_reader.h"

namespace {

wivLapValues StretchValues(const FitStretch& s, uint8_t type) {
    wivLapValues v = LogLaps_ValuesOf(s.totals);
    v.type = type;
    v.start = LogLaps_FileTime(static_cast<double>(s.start));
    v.end = LogLaps_FileTime(static_cast<double>(s.end));
    v.normPower = s.normalizedPower;
    v.sport = s.sport;
    v.subSport = s.subSport;
    v.lengths = s.activeLengths;
    v.stroke = s.swimStroke;
    return v;
}

wivLapValues LengthValues(const FitLength& l) {
    wivLapValues v;
    v.type = l.active ? kLapLength : kLapRest;
    v.start = LogLaps_FileTime(static_cast<double>(l.start));
    // Without a start there is nothing to add the elapsed time to, so the end stays unknown as
    // well.
    v.end = v.start == 0 ? 0 : LogLaps_After(v.start, l.elapsedTime);
    v.elapsed = l.elapsedTime;
    v.timer = l.timerTime;
    v.avgSpeed = LogLaps_Kmh(l.avgSpeed);
    v.strokes = l.strokes;
    v.stroke = l.swimStroke;
    return v;
}

// The lengths swum of a file (not those rested), by their starts: each lap finds its own
// without a walk over every length, however many laps and lengths a file holds.
std::vector<std::pair<uint64_t, int32_t>> SwumByStart(const std::vector<wivLapValues>& lengths) {
    std::vector<std::pair<uint64_t, int32_t>> swum;
    for (const wivLapValues& length : lengths) {
        if (length.type == kLapLength) swum.emplace_back(length.start, length.stroke);
    }
    std::sort(swum.begin(), swum.end());
    return swum;
}

// A lap's count of lengths and its stroke where it gives none: those of the lengths swum in it.
void AddLengthsOf(wivLapValues& lap, const std::vector<std::pair<uint64_t, int32_t>>& swum) {
    // Needs a start to search from, and has nothing to do when the lap gives both values itself.
    if (lap.start == 0 || (lap.lengths >= 0 && lap.stroke >= 0)) return;
    int32_t count = 0;
    int32_t stroke = -1;
    bool oneStroke = true;
    // The smallest stroke value makes the search stop at the first length with this start, even
    // one whose stroke is negative. A length that starts exactly at the lap's end is left to the
    // next lap.
    for (auto it = std::lower_bound(swum.begin(), swum.end(),
                                    std::make_pair(lap.start, std::numeric_limits<int32_t>::min()));
         it != swum.end() && it->first < lap.end; ++it) {
        ++count;
        // A length of unknown stroke counts as a length but has no say in the lap's stroke.
        if (it->second < 0) continue;
        if (stroke >= 0 && stroke != it->second) oneStroke = false;
        stroke = it->second;
    }
    // Leaves the count unknown rather than writing 0 for a lap in which no length was found.
    if (count == 0) return;
    if (lap.lengths < 0) lap.lengths = count;
    if (lap.stroke < 0 && oneStroke) lap.stroke = stroke;
}

}  // namespace

std::vector<wivLapValues> LogLaps_OfFit(const FitReadNotes& notes) {
    std::vector<wivLapValues> lengths;
    for (const FitLength& l : notes.lengths) lengths.push_back(LengthValues(l));
    const std::vector<std::pair<uint64_t, int32_t>> swum = SwumByStart(lengths);
    std::vector<wivLapValues> laps;
    for (const FitSession& s : notes.sessions) laps.push_back(StretchValues(s, kLapSession));
    for (const FitLap& l : notes.laps) {
        wivLapValues lap = StretchValues(l, kLapLap);
        lap.trigger = l.trigger;
        // Comes after StretchValues, whose start, end, count and stroke it reads.
        AddLengthsOf(lap, swum);
        laps.push_back(lap);
    }
    laps.insert(laps.end(), lengths.begin(), lengths.end());
    for (const FitTimerPause& p : notes.timerPauses) {
        wivLapValues pause;
        pause.type = kLapPause;
        pause.start = LogLaps_FileTime(static_cast<double>(p.stop));
        pause.end = LogLaps_FileTime(static_cast<double>(p.start));
        // Drops pauses with no known stop, and those whose restart is unknown or not later than
        // the stop.
        if (pause.start != 0 && pause.end > pause.start) laps.push_back(pause);
    }
    return laps;
}
