// The track points of a sport file's track on their way from its reader to the sink, in file
// order: no track runs backwards, no jump that no vehicle makes passes without a word, and the
// points without a speed of their own take one from their neighbours (LogSpeedDeriver).
//
// - A point whose time goes back behind the point before it is left out, unless the device's
//   clock was set back and the rest follows it: when kClockSetBackPoints points in time order
//   follow the step back (all before the time it stepped back from), they are kept as a new
//   segment of the same track, its first point marked as ending a pause (LogPoint_S::pause),
//   so that the step back counts as no time. Where the points return to the time they stepped
//   back from first, those after the step are the ones left out. A point that begins a segment
//   or ends a pause and steps back is the clock's step back at once: the file says the timer
//   started again there.
// - A point far off the points around it (reaching it would take more than kFastestKmh) while
//   they lie near each other is a wrong fix and left out; a jump that the points after it
//   follow is kept, as the device recorded it. Both are counted.
//   A point that begins a segment (after a pause) is judged so too: against the point before
//   the gap, over the time of the gap, and against the points after it. A step back of the
//   clock measures no jump, nor does the step to the first point of a track.
// - The first point with a time after Reset decides nothing yet: where the points after it lie
//   more than a year off it and kClockSetBackPoints of them follow in time order (or, at the
//   end of the segment, more than one), the lone first point is the one left out (a device
//   that wrote one record before its clock was set); where a point near it comes first, those
//   in between are. A time the run is expected near (ExpectNear) decides at once.
// - A point that begins a segment (after a pause, a new segment of the file) takes its speed
//   from no step across the gap.
// Times that are no times at all (IsNoTime) are for the reader to leave out before: the order
// takes a track's points and decides only among those.
// A reader hands the points one by one and gets each back complete in order; it holds at most
// kClockSetBackPoints points of a track at a time, and normally one or two.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "logger/files/derived_speeds.h"
#include "logger/points/log_point.h"

class LogTrackPointOrder {
  public:
    // How far a time may go back behind the point before it and still be a step back of the
    // clock; further back (decades: a device's count of seconds since it was switched on read
    // as a date), and years ahead of both the reference and the point before, it is no time.
    static constexpr int64_t kYearSeconds = 366 * 86400;
    // How many points in time order after a step back show that the clock was set back.
    static constexpr size_t kClockSetBackPoints = 10;
    // Faster than this no vehicle goes: a step at that speed is a jump of the receiver.
    static constexpr double kFastestKmh = 1500.0;

    struct Counts {
        // Points left out for a time that goes back behind the point before.
        int32_t backInTime = 0;
        // Points left out for a time more than a year off the points around them: the lone
        // first point before a run of another year, or the points after it that no run of
        // their own bore out.
        int32_t noTime = 0;
        // Steps back of the clock after which the points were kept as a new segment.
        int32_t clockSetBack = 0;
        // Points left out for lying far off their neighbours, and jumps kept as the points
        // after them follow.
        int32_t jumpsLeftOut = 0;
        int32_t jumpsKept = 0;
    };

    using Done = std::function<void(LogPoint_S&&)>;
    // Each point kept goes to done, complete, in order.
    explicit LogTrackPointOrder(Done done);
    // Each point left out for a time that is none (counted in Counts::noTime) goes to this, as a
    // reader that tells what its records held would know it.
    using LeftOut = std::function<void(const LogPoint_S&)>;
    void SetNoTimeLeftOut(LeftOut leftOut) { m_noTimeLeftOut = std::move(leftOut); }

    // A new run of times begins (a FIT file, a TCX activity): the times before are forgotten.
    // reference: a time the points lie near (the time the file was made), 0 for none.
    void Reset(int64_t reference);
    // A time the run's points should lie near that nothing else bears out (when a TCX activity
    // says it began): it leaves out a lone first point a year off it where the point after the
    // first lies near it, and nothing else, for a clock not yet set when the activity began
    // gives it too. Until Reset.
    void ExpectNear(int64_t time) { m_expected = time; }
    // Whether the time (not 0) is no time the track can hold: more than a year behind the last
    // time kept, or more than a year off the reference (where there is one: ahead of it or
    // behind it) and ahead of the last time kept (where there is one). While the first time
    // after Reset is not yet borne out, it is no last time kept.
    bool IsNoTime(int64_t time) const;
    // The next point of the track. ownSpeed: it came with a speed (which it keeps);
    // segmentStart: it begins a segment of the file (its pause mark, when set, also does).
    void Next(LogPoint_S&& point, bool ownSpeed, bool segmentStart);
    // A segment of the file ends: the points held go on or are left out (a run after a step
    // back that is still too short to tell is left out). The last time kept stays for the
    // points after it until Reset.
    void EndSegment();
    // The track ends (EndSegment); the next point begins a track, and ends no pause.
    void EndTrack();
    const Counts& GetCounts() const { return m_counts; }

  private:
    struct Entry {
        LogPoint_S point;
        bool ownSpeed = false;
        bool segmentStart = false;
    };

    // Each stage takes the point from the one before, moving it away where it holds it.
    // Times in order; a run after a step back waits to be kept or left out.
    void InTime(LogPoint_S& p, bool ownSpeed, bool segmentStart);
    // The first time after Reset, and the points after it while it is held.
    void AfterFirst(LogPoint_S& p, bool ownSpeed, bool segmentStart);
    void KeepFirst();
    void LeaveFirst();
    void KeepStepBack();
    // The points held after a step back, or after the first point, left out; each with a time
    // counted in count.
    void DropHeld(int32_t& count);
    // Counts a point left out in the count.
    void CountLeftOut(int32_t& count, const LogPoint_S& p);
    // A point left out hands its marks (a segment or a pause begins) to the next one kept.
    void LeaveOut(const LogPoint_S& p, bool segmentStart);
    void Carry(LogPoint_S& p, bool& segmentStart);
    static void Hold(std::vector<Entry>& held, LogPoint_S& p, bool ownSpeed, bool segmentStart);
    // Jumps: a point after a jump waits for the one after it.
    void InPlace(LogPoint_S& p, bool ownSpeed, bool segmentStart);
    void KeepSuspect();
    static bool IsJump(double lat, double lon, int64_t time, const LogPoint_S& to);
    // Speeds and segments, then out.
    void Out(LogPoint_S& p, bool ownSpeed, bool segmentStart);

    Done m_done;
    LeftOut m_noTimeLeftOut;
    LogSpeedDeriver m_speeds;
    Counts m_counts;
    int64_t m_reference = 0;
    int64_t m_expected = 0;
    int64_t m_lastTime = 0;
    // The first point with a time after Reset: awaited, then held until the points after it
    // bear it out (m_stepBack holds those more than a year off it meanwhile).
    bool m_awaitingFirst = true;
    bool m_holdingFirst = false;
    Entry m_first;
    // The points after a step back, and the time of the last of them.
    std::vector<Entry> m_stepBack;
    int64_t m_stepBackLast = 0;
    size_t m_stepBackTimed = 0;
    // Marks of points left out that the next point carries on.
    bool m_carrySegment = false;
    bool m_carryPause = false;
    // The point after a jump; the last point gone out (valid once one has).
    Entry m_suspect;
    bool m_holdingSuspect = false;
    double m_lastLat = 0;
    double m_lastLon = 0;
    int64_t m_lastOutTime = 0;
    bool m_hasLast = false;
    bool m_firstOfTrack = true;
};
