// The pauses of a device's timer as a sport file tells them, made to agree with the totals it
// gives: the timer time of each session and lap is what the device counted, and the timer's
// events (FIT) or the Tracks of a lap (TCX) say where it stood. Where they disagree the totals win,
// and the pauses lie where the events put them as far as the totals allow.
//
// Times are seconds since 1970 UTC with their fraction.
#pragma once

#include <cstdint>
#include <vector>

// A span of time [from, to].
struct TimerSpan {
    double from = 0;
    double to = 0;
    double Length() const { return to > from ? to - from : 0; }
};

// What a file says of where the timer stood: spans in which a pause may lie, of four kinds, which
// the totals draw on in this order:
//   - events: from a stop to the start again, a gap between two Tracks of a lap; in their order,
//     each laid from its stop on as far as the totals allow;
//   - open stops: a stop no start followed, to the end of its stretch; laid from the stop on.
//     Where no total says how long the timer stood, to the first record after the stop (soon):
//     records after a stop mean the timer runs again;
//   - lone starts: a start no stop came before, from the record before it (the stretch's start
//     for none) to the start, as is the time before a stretch's first start; laid up to the start;
//   - gaps: the steps between records, the time before the first record and after the last;
//     the longest first, each laid up to the record that ends it (after the last, from it on);
//     not for less than a second, the rounding of the totals.
// Spans of one kind need not be apart nor in order. Spans may reach beyond the stretches (a stop
// never followed by a start: to the largest time there is).
struct TimerClues {
    std::vector<TimerSpan> events;
    std::vector<TimerSpan> openStops;
    std::vector<double> soon;  // of each open stop; 0 for none
    std::vector<TimerSpan> loneStarts;
    std::vector<TimerSpan> gaps;
};

// A stretch the device summed up: a session or a lap, from its start to its end as placed, with
// the timer time it gives (below 0: none).
struct TimerStretch {
    double start = 0;
    double end = 0;
    double timer = -1;
    double Elapsed() const { return end > start ? end - start : 0; }
};

// The pauses of the sessions: in each, what of its elapsed time its timer time leaves, from the
// clues inside it. Where every lap within a session gives a timer time (above 0 and no more than
// its elapsed time and a second) and they add up to the session's within a second, each lap
// takes its own share from the clues inside it, and the session the rest from those outside its
// laps. A session without a timer time takes its events, its open stops up to the next record
// and its lone starts. Sorted, neither overlapping nor touching; none outside a session.
std::vector<TimerSpan> LogTimer_Pauses(const std::vector<TimerStretch>& sessions,
                                       const std::vector<TimerStretch>& laps,
                                       const TimerClues& clues);

// What of [from, to] the pauses (sorted, apart) take.
double LogTimer_PausedIn(const std::vector<TimerSpan>& pauses, double from, double to);
