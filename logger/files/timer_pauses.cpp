#include "logger/files/timer_pauses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

namespace {

// Less than this is no time at all.
constexpr double kNoTime = 1e-6;
// Devices round their totals: a second either way is agreement.
constexpr double kRounding = 1.0;

// The spans in order, merged where they overlap or touch; none of no length.
std::vector<TimerSpan> Apart(std::vector<TimerSpan> spans) {
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [](const TimerSpan& s) { return !(s.to > s.from); }),
                spans.end());
    std::sort(spans.begin(), spans.end(),
              [](const TimerSpan& a, const TimerSpan& b) { return a.from < b.from; });
    std::vector<TimerSpan> merged;
    for (const TimerSpan& s : spans) {
        if (!merged.empty() && s.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, s.to);
        else
            merged.push_back(s);
    }
    return merged;
}

// The parts of the spans (apart, in order) within the block, in order.
void ClipInto(const std::vector<TimerSpan>& spans, const TimerSpan& block,
              std::vector<TimerSpan>& out) {
    auto it = std::upper_bound(spans.begin(), spans.end(), block.from,
                               [](double t, const TimerSpan& s) { return t < s.to; });
    for (; it != spans.end() && it->from < block.to; ++it) {
        const TimerSpan part{std::max(it->from, block.from), std::min(it->to, block.to)};
        if (part.to > part.from) out.push_back(part);
    }
}

// The pauses laid so far: apart, by their starts.
class Laid {
  public:
    // The parts of the span no pause takes yet, in order.
    std::vector<TimerSpan> FreeIn(const TimerSpan& span) const {
        std::vector<TimerSpan> free;
        double from = span.from;
        auto it = m_spans.upper_bound(span.from);
        if (it != m_spans.begin()) --it;
        for (; it != m_spans.end() && it->first < span.to; ++it) {
            if (it->second <= from) continue;
            if (it->first > from) free.push_back({from, it->first});
            from = std::max(from, it->second);
        }
        if (span.to > from) free.push_back({from, span.to});
        return free;
    }

    void Add(double from, double to) {
        if (!(to > from)) return;
        auto it = m_spans.upper_bound(from);
        if (it != m_spans.begin() && std::prev(it)->second >= from) --it;
        while (it != m_spans.end() && it->first <= to) {
            from = std::min(from, it->first);
            to = std::max(to, it->second);
            it = m_spans.erase(it);
        }
        m_spans.emplace(from, to);
    }

    double PausedIn(double from, double to) const {
        double paused = 0;
        auto it = m_spans.upper_bound(from);
        if (it != m_spans.begin()) --it;
        for (; it != m_spans.end() && it->first < to; ++it)
            paused += std::max(0.0, std::min(to, it->second) - std::max(from, it->first));
        return paused;
    }

    std::vector<TimerSpan> Spans() const {
        std::vector<TimerSpan> spans;
        for (const auto& [from, to] : m_spans) spans.push_back({from, to});
        return spans;
    }

  private:
    std::map<double, double> m_spans;
};

// A part of a clue within a stretch, and which of its ends a pause laid in it keeps.
struct Piece {
    TimerSpan span;
    bool fromStart = true;
};

// Lays up to need (seconds) of pause into the pieces in their order, what is free of each; what
// is left of need.
double Lay(Laid& laid, const std::vector<Piece>& pieces, double need) {
    for (const Piece& piece : pieces) {
        if (need <= kNoTime) break;
        std::vector<TimerSpan> free = laid.FreeIn(piece.span);
        if (!piece.fromStart) std::reverse(free.begin(), free.end());
        for (const TimerSpan& part : free) {
            const double take = std::min(part.Length(), need);
            if (piece.fromStart)
                laid.Add(part.from, part.from + take);
            else
                laid.Add(part.to - take, part.to);
            need -= take;
            if (need <= kNoTime) break;
        }
    }
    return need;
}

// The clues made ready: each kind apart and in order, the open stops with the record after each.
struct Prepared {
    std::vector<TimerSpan> events, loneStarts, gaps;
    struct OpenStop {
        TimerSpan span;
        double soon;
    };
    std::vector<OpenStop> openStops;
    // The span of each gap that reaches beyond the last record (laid from its start).
    double tailFrom = std::numeric_limits<double>::infinity();
};

Prepared Prepare(const TimerClues& clues) {
    Prepared p;
    p.events = Apart(clues.events);
    p.loneStarts = Apart(clues.loneStarts);
    for (const TimerSpan& gap : clues.gaps) {
        if (std::isinf(gap.to) && gap.to > 0) p.tailFrom = std::min(p.tailFrom, gap.from);
    }
    p.gaps = Apart(clues.gaps);
    for (size_t i = 0; i < clues.openStops.size(); ++i) {
        const double soon = i < clues.soon.size() && clues.soon[i] > clues.openStops[i].from
                                ? clues.soon[i]
                                : std::numeric_limits<double>::infinity();
        if (clues.openStops[i].to > clues.openStops[i].from)
            p.openStops.push_back({clues.openStops[i], soon});
    }
    std::sort(p.openStops.begin(), p.openStops.end(),
              [](const auto& a, const auto& b) { return a.span.from < b.span.from; });
    return p;
}

// Lays need (seconds) of pause in the blocks (apart, in order) from the clues, kind by kind.
void Draw(Laid& laid, const Prepared& clues, const std::vector<TimerSpan>& blocks, double need) {
    std::vector<Piece> pieces;
    const auto ofKind = [&](const std::vector<TimerSpan>& spans, bool fromStart) {
        pieces.clear();
        std::vector<TimerSpan> parts;
        for (const TimerSpan& block : blocks) ClipInto(spans, block, parts);
        for (const TimerSpan& part : parts) pieces.push_back({part, fromStart});
    };
    ofKind(clues.events, true);
    need = Lay(laid, pieces, need);
    pieces.clear();
    for (const TimerSpan& block : blocks) {
        for (const Prepared::OpenStop& stop : clues.openStops) {
            const TimerSpan part{std::max(stop.span.from, block.from),
                                 std::min(stop.span.to, block.to)};
            if (part.to > part.from) pieces.push_back({part, true});
        }
    }
    need = Lay(laid, pieces, need);
    ofKind(clues.loneStarts, false);
    need = Lay(laid, pieces, need);
    // Less than a second is the rounding of the totals, no pause where nothing told of one.
    if (need < kRounding) return;
    ofKind(clues.gaps, false);
    // The longest first; the one after the last record from it on.
    for (Piece& piece : pieces) piece.fromStart = piece.span.from >= clues.tailFrom;
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.span.Length() > b.span.Length();
    });
    Lay(laid, pieces, need);
}

// A session without a timer time: what its events tell, open stops up to the next record.
void TakeAsTold(Laid& laid, const Prepared& clues, const TimerSpan& session) {
    std::vector<TimerSpan> parts;
    ClipInto(clues.events, session, parts);
    ClipInto(clues.loneStarts, session, parts);
    for (const Prepared::OpenStop& stop : clues.openStops)
        parts.push_back({std::max(stop.span.from, session.from),
                         std::min({stop.span.to, stop.soon, session.to})});
    // A span without an end, where no session bounds it, is no pause that any time counts.
    for (const TimerSpan& part : parts) {
        if (std::isfinite(part.from) && std::isfinite(part.to)) laid.Add(part.from, part.to);
    }
}

// Whether the lap's timer time can be its own share of its session's: one given, that its
// elapsed time holds.
bool CountsItsTimer(const TimerStretch& lap) {
    const double elapsed = lap.Elapsed();
    return lap.timer >= 0 && lap.timer <= elapsed + kRounding &&
           (lap.timer > 0 || elapsed < kRounding);
}

}  // namespace

std::vector<TimerSpan> LogTimer_Pauses(const std::vector<TimerStretch>& sessions,
                                       const std::vector<TimerStretch>& laps,
                                       const TimerClues& clues) {
    const Prepared prepared = Prepare(clues);
    // The laps by their starts, for each session to find its own.
    std::vector<TimerStretch> byStart = laps;
    std::stable_sort(
        byStart.begin(), byStart.end(),
        [](const TimerStretch& a, const TimerStretch& b) { return a.start < b.start; });
    Laid laid;
    for (const TimerStretch& s : sessions) {
        if (!(s.end > s.start)) continue;
        const TimerSpan session{s.start, s.end};
        if (s.timer < 0) {
            TakeAsTold(laid, prepared, session);
            continue;
        }
        // Its laps: those whose middle lies in it.
        std::vector<TimerStretch> own;
        double timers = 0;
        bool counted = true;
        for (const TimerStretch& lap : byStart) {
            if (lap.start > s.end) break;
            const double middle = lap.start + lap.Elapsed() / 2;
            if (middle < s.start || middle > s.end || (middle == s.end && lap.Elapsed() > 0))
                continue;
            own.push_back(lap);
            timers += lap.timer;
            counted = counted && CountsItsTimer(lap);
        }
        counted = counted && !own.empty() && std::fabs(timers - s.timer) <= kRounding;
        std::vector<TimerSpan> rest = {session};
        if (counted) {
            std::vector<TimerSpan> spans;
            for (const TimerStretch& lap : own) {
                const TimerSpan block{std::max(lap.start, s.start), std::min(lap.end, s.end)};
                if (!(block.to > block.from)) continue;
                spans.push_back(block);
                Draw(laid, prepared, {block}, std::max(0.0, lap.Elapsed() - lap.timer));
            }
            // The session's time outside its laps.
            rest.clear();
            double from = s.start;
            for (const TimerSpan& block : Apart(spans)) {
                if (block.from > from) rest.push_back({from, block.from});
                from = std::max(from, block.to);
            }
            if (s.end > from) rest.push_back({from, s.end});
        }
        const double need = std::max(0.0, s.Elapsed() - s.timer) - laid.PausedIn(s.start, s.end);
        if (need > kNoTime) Draw(laid, prepared, rest, need);
    }
    return laid.Spans();
}

double LogTimer_PausedIn(const std::vector<TimerSpan>& pauses, double from, double to) {
    double paused = 0;
    auto it = std::upper_bound(pauses.begin(), pauses.end(), from,
                               [](double t, const TimerSpan& s) { return t < s.to; });
    for (; it != pauses.end() && it->from < to; ++it)
        paused += std::max(0.0, std::min(to, it->to) - std::max(from, it->from));
    return paused;
}
