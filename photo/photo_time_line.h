// The time line that photos and media files are bound on: every timed point with a position of
// the project's tracks with a start time, tracks taken in start-time order and points in track
// order, each
// point kept only when it is later than the last one kept, so the line only rises (points of an
// overlapping track, or after a clock jump, are left out).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class wivProjectDB;
struct wivWayPoint_C;

class PhotoTimeLine {
  public:
    struct Entry {
        wivWayPoint_C* point;
        uint64_t time;  // 100 ns units since 1601-01-01, UTC
    };

    // False when the project has tracks but none of those with a start time has any point:
    // nothing is to be bound or rebuilt then. A project without tracks gives an empty line.
    bool Build(wivProjectDB* db);
    const std::vector<Entry>& Entries() const { return m_entries; }

    // One walk along the line for items in rising time order: the cursor only moves forward.
    class Cursor {
      public:
        explicit Cursor(const PhotoTimeLine& line) : m_line(line.m_entries) {}
        // Moves on to the first entry not earlier than the time (the last entry when every one
        // is), then offers whichever of the entry before the cursor and the entry at it is
        // nearer in time (the one before on a tie) and, when that is refused, the other; at the
        // first entry only that one. True when an offer was taken.
        bool Offer(uint64_t time, const std::function<bool(const Entry&)>& take);

      private:
        const std::vector<Entry>& m_line;
        size_t m_at = 0;
    };

  private:
    std::vector<Entry> m_entries;
};
