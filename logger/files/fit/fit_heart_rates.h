// The heart rates a chest strap stores apart from the records of a FIT file (its `hr` messages,
// as swims keep them: a watch under water receives none while the swimmer is under way, and
// the strap hands its readings over afterwards), and the heart rate they give each record, as
// the format maker's own decoder merges them: the mean of the strap's readings since the record
// before, rounded.
#pragma once

#include <cstddef>
#include <vector>

namespace fitmessages {
struct Values;
}

class FitHeartRates {
  public:
    // Takes the readings of one `hr` message. A message that gives a time is an anchor: the
    // strap's count at that time is its one event timestamp; the readings after it are placed by
    // their counts from it (a count that rolled over taken on, 12-bit steps accumulated). A
    // reading follows the one before it at most 5 s later: the one before is carried over the
    // gap in quarter seconds. What no anchor placed, or whose counts and readings do not pair,
    // is passed over, and no heart rate is given from then on (Broken).
    void Add(const fitmessages::Values& v);
    bool Empty() const { return m_readings.empty(); }
    bool Broken() const { return m_broken; }

    // Walks the records in file order, each with its time (seconds of the file's clock, as the
    // record gives it), and gives each the mean of the readings after the record before and up
    // to it, rounded; -1 for none. A record of the same time as the one before reaches back to
    // the second before it. A record without a time ends the walk.
    class Merge {
      public:
        explicit Merge(const FitHeartRates* rates = nullptr) : m_rates(rates) {}
        double Next(bool timed, double time);

      private:
        const FitHeartRates* m_rates;
        size_t m_next = 0;
        bool m_started = false;
        bool m_ended = false;
        double m_from = 0;
    };

  private:
    struct Reading {
        double time;
        double bpm;
    };
    void Push(double time, double bpm);

    std::vector<Reading> m_readings;
    bool m_anchored = false;
    double m_anchorTime = 0;
    double m_anchorCount = 0;
    // The raw count (1024ths of a second) the 12-bit steps accumulate onto, and the last step.
    bool m_accumulating = false;
    double m_count = 0;
    double m_lastStep = 0;
    bool m_broken = false;
};
