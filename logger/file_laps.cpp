/*
 * Turns the sessions, laps and pool lengths of a FIT file into lap values and adds each to the
 * track line it belongs to. The values are first gathered in one list, then matched by time
 * against the spans of the lines. A session goes to the line it overlaps most, and laps and
 * lengths follow the session they start in; only a file without sessions has them matched to lines
 * directly. Throughout, a start of 0 means unknown.
 */
#include "logger/file_laps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logger/fit_reader.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/waypoint.h"
#include "store/values/time_value.h"

namespace {

constexpr double kMetresPerSecondToKmh = 3.6;

// A negative speed means none was given; it stays exactly -1 rather than being scaled to -3.6.
double Kmh(double metresPerSecond) {
    return metresPerSecond < 0 ? -1 : metresPerSecond * kMetresPerSecondToKmh;
}

// Zero, negative and NaN durations all give 0, so nothing negative reaches the unsigned cast.
uint64_t Ticks(double seconds) {
    return seconds > 0 ? static_cast<uint64_t>(std::llround(seconds * kLogLapTicksPerSecond)) : 0;
}

wivLapValues StretchValues(const FitStretch& s, uint8_t type) {
    wivLapValues v;
    v.type = type;
    v.start = LogLaps_FileTime(static_cast<double>(s.start));
    v.end = LogLaps_FileTime(static_cast<double>(s.end));
    v.elapsed = s.elapsedTime;
    v.timer = s.timerTime;
    v.distance = s.distance;
    v.avgHeartRate = s.avgHeartRate;
    v.maxHeartRate = s.maxHeartRate;
    v.avgPower = s.avgPower;
    v.maxPower = s.maxPower;
    v.normPower = s.normalizedPower;
    v.avgCadence = s.avgCadence;
    v.maxCadence = s.maxCadence;
    v.avgSpeed = Kmh(s.avgSpeed);
    v.maxSpeed = Kmh(s.maxSpeed);
    v.ascent = s.ascent;
    v.calories = s.calories;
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
    // A length has no end of its own in the file, so it is its start plus its elapsed time.
    // Without a start the end stays unknown too, rather than becoming a bare duration.
    v.end = v.start == 0 ? 0 : v.start + Ticks(l.elapsedTime);
    v.elapsed = l.elapsedTime;
    v.timer = l.timerTime;
    v.avgSpeed = Kmh(l.avgSpeed);
    v.strokes = l.strokes;
    v.stroke = l.swimStroke;
    return v;
}

// A lap's count of lengths and its stroke where it gives none: those of the lengths swum in it.
void AddLengthsOf(wivLapValues& lap, const std::vector<wivLapValues>& lengths) {
    if (lap.start == 0 || (lap.lengths >= 0 && lap.stroke >= 0)) return;
    int32_t count = 0;
    int32_t stroke = -1;
    bool oneStroke = true;
    for (const wivLapValues& length : lengths) {
        // A length belongs to the lap it starts in, the lap's end excluded: one that starts just
        // as a lap ends counts only for the next lap.
        if (length.type != kLapLength || length.start < lap.start || length.start >= lap.end)
            continue;
        ++count;
        // A length without a stroke still counts, but has no say in whether the lap was swum in
        // one stroke.
        if (length.stroke < 0) continue;
        if (stroke >= 0 && stroke != length.stroke) oneStroke = false;
        stroke = length.stroke;
    }
    if (count == 0) return;
    if (lap.lengths < 0) lap.lengths = count;
    // Lengths of different strokes leave the lap's stroke unset rather than taking the last one
    // seen.
    if (lap.stroke < 0 && oneStroke) lap.stroke = stroke;
}

struct LineSpan {
    wivLine_C* line = nullptr;
    uint64_t first = 0;
    uint64_t last = 0;
};

// How long [start, end] and the span share; -1 where they do not meet.
double Overlap(uint64_t start, uint64_t end, const LineSpan& span) {
    const uint64_t from = std::max(start, span.first);
    // An end before the start is taken as the start, so a stretch with an unknown end is treated
    // as a moment. A mere touch gives 0, which differs from the -1 of no meeting.
    const uint64_t to = std::min(std::max(start, end), span.last);
    return to < from ? -1 : static_cast<double>(to - from);
}

// The line whose span the stretch overlaps most (the first of equals); null for none. A
// stretch that only touches a line at one end is not its; one of no length is the line's it
// lies on.
wivLine_C* MostOverlapped(const wivLapValues& stretch, const std::vector<LineSpan>& spans) {
    wivLine_C* best = nullptr;
    // The shared time must exceed this. From 0, a touch is not enough; from -1, a moment lying on
    // a line wins with its shared time of 0.
    double most = stretch.end > stretch.start ? 0 : -1;
    if (stretch.start == 0) return nullptr;
    for (const LineSpan& span : spans) {
        const double shared = Overlap(stretch.start, stretch.end, span);
        if (shared > most) {
            most = shared;
            best = span.line;
        }
    }
    return best;
}

}  // namespace

uint64_t LogLaps_FileTime(double seconds) {
    // Written as a negation so that NaN is refused too. The upper bound keeps the tick count
    // within the range of the time type.
    if (!(seconds > 0) || seconds > static_cast<double>(wivTime::kLastSeconds)) return 0;
    return static_cast<uint64_t>(wivTime::kUnixEpoch) + Ticks(seconds);
}

std::vector<wivLapValues> LogLaps_OfFit(const FitReadNotes& notes) {
    // The lengths are converted first because the laps draw their missing counts and strokes from
    // them, though they come last in the list.
    std::vector<wivLapValues> lengths;
    for (const FitLength& l : notes.lengths) lengths.push_back(LengthValues(l));
    std::vector<wivLapValues> laps;
    for (const FitSession& s : notes.sessions) laps.push_back(StretchValues(s, kLapSession));
    for (const FitLap& l : notes.laps) {
        wivLapValues lap = StretchValues(l, kLapLap);
        lap.trigger = l.trigger;
        AddLengthsOf(lap, lengths);
        laps.push_back(lap);
    }
    laps.insert(laps.end(), lengths.begin(), lengths.end());
    return laps;
}

void LogLaps_Keep(const std::vector<wivLapValues>& laps, const std::vector<wivLine_C*>& lines) {
    std::vector<LineSpan> spans;
    for (wivLine_C* line : lines) {
        LineSpan span{line};
        uint32_t high = 0, low = 0;
        // A line without a start time has no span to match, so no lap can go to it.
        if (!line || !wivLine_GetStartTime(line, &high, &low)) continue;
        span.first = uint64_t{high} << 32 | low;
        // Without a last logged time the span is the single moment of the start.
        span.last =
            wivLine_GetLastLogData(line, &high, &low) ? uint64_t{high} << 32 | low : span.first;
        spans.push_back(span);
    }
    if (spans.empty()) return;
    // The sessions first: the laps and lengths go where their session goes.
    struct Session {
        uint64_t start;
        uint64_t end;
        wivLine_C* line;
    };
    std::vector<Session> sessions;
    uint64_t fileStart = std::numeric_limits<uint64_t>::max();
    for (const wivLapValues& s : laps) {
        if (s.type != kLapSession) continue;
        // Added even when no line matches, so that the position here stays equal to the session's
        // number less one, which the loop below relies on.
        sessions.push_back({s.start, std::max(s.start, s.end), MostOverlapped(s, spans)});
        if (s.start != 0) fileStart = std::min(fileStart, s.start);
    }
    if (fileStart == std::numeric_limits<uint64_t>::max()) fileStart = 0;
    const auto lineOf = [&](const wivLapValues& stretch) -> wivLine_C* {
        if (sessions.empty()) return MostOverlapped(stretch, spans);
        // The session it starts in; its last moment belongs to the next session, if any.
        const Session* within = nullptr;
        for (const Session& s : sessions) {
            // With sessions of 0 to 100 and 100 to 200, a lap starting at 100 first finds the
            // first session, then moves to the second since 100 is before 200. A lap starting at
            // 200 stays with the second.
            if (stretch.start >= s.start && stretch.start <= s.end &&
                (!within || stretch.start < s.end))
                within = &s;
        }
        // Null when no session holds the start, or when the session has no line: the stretch is
        // then not kept, rather than tried against other lines.
        return within ? within->line : nullptr;
    };
    int32_t numbers[5] = {};
    for (const wivLapValues& stretch : laps) {
        wivLapValues kept = stretch;
        // The lengths and rests of a pool are numbered together.
        const uint8_t counter = kept.type == kLapRest ? kLapLength : kept.type;
        // Numbers run from 1 within each type and are used up even by stretches that find no line,
        // so those kept carry their place in the file.
        kept.order = counter < 5 ? ++numbers[counter] : 0;
        wivLine_C* line = nullptr;
        if (kept.type == kLapSession) {
            kept.fileStart = fileStart;
            line = sessions[static_cast<size_t>(kept.order - 1)].line;
        } else {
            line = lineOf(kept);
        }
        if (line) wivLine_AddLap(line, kept);
    }
}

void LogLaps_KeepWithNewLines(const std::vector<wivLapValues>& laps, const wivObjList& lines,
                              int from) {
    if (laps.empty()) return;
    std::vector<wivLine_C*> made;
    int index = 0;
    for (auto* pos = lines.GetHeadPosition(); pos; ++index) {
        wivObject_C* line = lines.GetNext(pos);
        // The cast below is unchecked: from the given index on, the list must hold nothing but
        // lines.
        if (index >= from) made.push_back(static_cast<wivLine_C*>(line));
    }
    LogLaps_Keep(laps, made);
}
