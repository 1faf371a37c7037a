#include "logger/files/file_laps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/units.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/waypoint.h"
#include "store/values/time_value.h"

namespace {

constexpr double kMetresPerSecondToKmh = units::kKmhPerMetreSecond;

// A figure of a stretch in each form; a speed is kept in km/h and given in m/s.
struct Figure {
    double ActivityTotals::*totals;
    double wivLapValues::*values;
    bool speed;
};
constexpr Figure kFigures[] = {
    {&ActivityTotals::elapsedTime, &wivLapValues::elapsed, false},
    {&ActivityTotals::timerTime, &wivLapValues::timer, false},
    {&ActivityTotals::distance, &wivLapValues::distance, false},
    {&ActivityTotals::calories, &wivLapValues::calories, false},
    {&ActivityTotals::avgSpeed, &wivLapValues::avgSpeed, true},
    {&ActivityTotals::maxSpeed, &wivLapValues::maxSpeed, true},
    {&ActivityTotals::avgHeartRate, &wivLapValues::avgHeartRate, false},
    {&ActivityTotals::maxHeartRate, &wivLapValues::maxHeartRate, false},
    {&ActivityTotals::avgCadence, &wivLapValues::avgCadence, false},
    {&ActivityTotals::maxCadence, &wivLapValues::maxCadence, false},
    {&ActivityTotals::avgPower, &wivLapValues::avgPower, false},
    {&ActivityTotals::maxPower, &wivLapValues::maxPower, false},
    {&ActivityTotals::normalizedPower, &wivLapValues::normPower, false},
    {&ActivityTotals::ascent, &wivLapValues::ascent, false},
};

constexpr double kTicksPerSecond = 1e7;
// Longer than any stretch of a sport file: a year.
constexpr double kLongestStretch = 366 * 86400.0;

uint64_t Ticks(double seconds) {
    return seconds > 0 ? static_cast<uint64_t>(std::llround(seconds * kTicksPerSecond)) : 0;
}

// Time spans by their first times, each with the latest last time of it and those before it:
// what a stretch overlaps most is found without a walk over every span, however many lines or
// sessions a file gives.
template <class Item>
class Spans {
  public:
    void Add(Item item, uint64_t first, uint64_t last) {
        m_spans.push_back({item, first, std::max(first, last)});
    }
    // Once all are added.
    void Sort() {
        std::stable_sort(m_spans.begin(), m_spans.end(),
                         [](const Span& x, const Span& y) { return x.first < y.first; });
        uint64_t reach = 0;
        m_reach.clear();
        for (const Span& span : m_spans) m_reach.push_back(reach = std::max(reach, span.last));
    }

    bool Empty() const { return m_spans.empty(); }

    // The item whose span the stretch overlaps most (the first of equals); none for none. A
    // stretch that only touches a span at one end is not its; one of no length is the span's it
    // lies on (the latest begun of those).
    Item MostOverlapped(const wivLapValues& stretch, Item none) const {
        if (stretch.start == 0) return none;
        const uint64_t from = stretch.start, to = std::max(stretch.start, stretch.end);
        const double least = to > from ? 0 : -1;
        // The spans that begin by the stretch's end, back to the last that can reach its start.
        size_t k = static_cast<size_t>(
            std::upper_bound(m_spans.begin(), m_spans.end(), to,
                             [](uint64_t t, const Span& span) { return t < span.first; }) -
            m_spans.begin());
        Item best = none;
        double most = least;
        while (k-- > 0 && m_reach[k] >= from) {
            const Span& span = m_spans[k];
            const uint64_t a = std::max(from, span.first), b = std::min(to, span.last);
            const double shared = b < a ? -1 : static_cast<double>(b - a);
            if (shared > least && (shared > most || (shared == most && to > from))) {
                most = shared;
                best = span.item;
            }
        }
        return best;
    }

  private:
    struct Span {
        Item item;
        uint64_t first;
        uint64_t last;
    };
    std::vector<Span> m_spans;
    std::vector<uint64_t> m_reach;
};

// The time spans of the lines an import made.
Spans<wivLine_C*> LineSpans(const std::vector<wivLine_C*>& lines) {
    Spans<wivLine_C*> spans;
    for (wivLine_C* line : lines) {
        uint32_t high = 0, low = 0;
        if (!line || !wivLine_GetStartTime(line, &high, &low)) continue;
        const uint64_t first = uint64_t{high} << 32 | low;
        const uint64_t last =
            wivLine_GetLastLogData(line, &high, &low) ? uint64_t{high} << 32 | low : first;
        spans.Add(line, first, last);
    }
    spans.Sort();
    return spans;
}

}  // namespace

double LogLaps_Kmh(double metresPerSecond) {
    return metresPerSecond < 0 ? -1 : metresPerSecond * kMetresPerSecondToKmh;
}

wivLapValues LogLaps_ValuesOf(const ActivityTotals& totals) {
    wivLapValues v;
    for (const Figure& f : kFigures) {
        const double value = totals.*f.totals;
        v.*f.values = f.speed ? LogLaps_Kmh(value) : value;
    }
    v.lengths = totals.activeLengths;
    v.stroke = totals.swimStroke;
    return v;
}

ActivityTotals LogLaps_TotalsOf(const wivLapValues& values) {
    ActivityTotals t;
    for (const Figure& f : kFigures) {
        const double value = values.*f.values;
        t.*f.totals = f.speed && value >= 0 ? value / kMetresPerSecondToKmh : value;
    }
    t.activeLengths = values.lengths;
    t.swimStroke = values.stroke;
    return t;
}

uint64_t LogLaps_FileTime(double seconds) {
    if (!(seconds > 0) || seconds > static_cast<double>(wivTime::kLastSeconds)) return 0;
    return static_cast<uint64_t>(wivTime::kUnixEpoch) + Ticks(seconds);
}

uint64_t LogLaps_After(uint64_t fileTime, double seconds) {
    return seconds > 0 && seconds <= kLongestStretch ? fileTime + Ticks(seconds) : fileTime;
}

void LogLaps_Keep(const std::vector<wivLapValues>& laps, const std::vector<wivLine_C*>& lines) {
    const Spans<wivLine_C*> spans = LineSpans(lines);
    if (spans.Empty()) return;
    // The sessions first, in file order: the laps and lengths go where their session goes.
    std::vector<wivLine_C*> sessionLines;
    Spans<wivLine_C*> sessions;
    uint64_t fileStart = std::numeric_limits<uint64_t>::max();
    for (const wivLapValues& s : laps) {
        if (s.type != kLapSession) continue;
        sessionLines.push_back(spans.MostOverlapped(s, nullptr));
        if (s.start == 0) continue;
        sessions.Add(sessionLines.back(), s.start, s.end);
        fileStart = std::min(fileStart, s.start);
    }
    sessions.Sort();
    if (fileStart == std::numeric_limits<uint64_t>::max()) fileStart = 0;
    // The track of the session a stretch overlaps most (a lap may begin before its session, as
    // a device's timer ran before the session's); one of no session's track goes with the track
    // it overlaps most.
    const auto lineOf = [&](const wivLapValues& stretch) -> wivLine_C* {
        wivLine_C* line = sessions.MostOverlapped(stretch, nullptr);
        return line ? line : spans.MostOverlapped(stretch, nullptr);
    };
    int32_t numbers[kLapPause + 1] = {};
    for (const wivLapValues& stretch : laps) {
        wivLapValues kept = stretch;
        // The lengths and rests of a pool are numbered together.
        const uint8_t counter =
            kept.type == kLapRest ? static_cast<uint8_t>(kLapLength) : kept.type;
        kept.order = counter <= kLapPause ? ++numbers[counter] : 0;
        wivLine_C* line = nullptr;
        if (kept.type == kLapSession) {
            kept.fileStart = fileStart;
            line = sessionLines[static_cast<size_t>(kept.order - 1)];
        } else {
            line = lineOf(kept);
        }
        if (line) wivLine_AddLap(line, kept);
    }
}

void LogLaps_KeepWithNewLines(const std::vector<wivLapValues>& laps,
                              const wivDeviceThresholds& thresholds, const wivObjList& lines,
                              int from) {
    if (laps.empty() && !thresholds.Any()) return;
    std::vector<wivLine_C*> made;
    int index = 0;
    for (auto* pos = lines.GetHeadPosition(); pos; ++index) {
        wivObject_C* line = lines.GetNext(pos);
        if (index < from) continue;
        made.push_back(static_cast<wivLine_C*>(line));
        wivLine_SetDeviceThresholds(made.back(), thresholds);
    }
    LogLaps_Keep(laps, made);
}
