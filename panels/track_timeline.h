// TrackTimeline: a track's time span as the track list's slider plays it. Positions 0 to 1000
// run from the track's start time to the time of its last point; the point at a position is
// the first logged point at or after that time within the leaf of the segment tree that spans
// it. The leaves' spans are read once when the track is set, so that finding the point costs a
// binary search over the leaves and a walk along one leaf, whatever the track's length.
#pragma once

#include <cstdint>
#include <vector>

struct wivLine_C;
struct wivSegment;
struct wivWayPoint_C;

class TrackTimeline {
  public:
    static constexpr int kRange = 1000;

    // Keeps the line (null: no track). A track without a start time or without a timed last
    // point has no span: its positions are 0 and it has no point at any.
    void SetTrack(wivLine_C* line);
    wivLine_C* GetTrack() const { return m_line; }
    bool HasSpan() const { return m_line && m_hasSpan; }
    // File times (100 ns since 1601), 0 without a span.
    int64_t GetStart() const { return m_start; }
    int64_t GetEnd() const { return m_end; }
    int64_t GetDuration() const { return m_end - m_start; }

    // 0 without a span, for a time before the start and for a span of no length; else the
    // time's share of the span in thousandths, truncated (times after the end give more than
    // kRange).
    int TimeToPosition(int64_t time) const;
    // The time from the start to the position: the span in thousandths times the position.
    int64_t GetElapsed(int position) const;
    // The position of a time within the span, both ends included; -1 outside it, for a span of
    // no length and without a span.
    int PositionWithin(int64_t time) const;
    // The point at the position; null without a span and when no leaf spans its time.
    wivWayPoint_C* FindPointAtPosition(int position) const;

  private:
    struct Leaf {
        const wivSegment* segment;
        int64_t first;  // the times of its first and last logged points
        int64_t last;
    };

    wivLine_C* m_line = nullptr;
    bool m_hasSpan = false;
    int64_t m_start = 0;
    int64_t m_end = 0;
    std::vector<Leaf> m_leaves;
    // The leaves' first times never fall, so a binary search finds the leaf.
    bool m_ordered = true;
};

// The waypoint's logged time (file time); false when it has no log data.
bool WayPointTime(const wivWayPoint_C* wp, int64_t* time);
