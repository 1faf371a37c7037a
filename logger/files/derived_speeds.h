// Speeds of logged points that came without one: most GPX files carry times but no speeds, and
// every figure of a track that uses speed (moving time, maximum and average speeds, the speed
// profile) would read 0 for them.
//
// A point without a speed of its own takes the speed of its steps to the point before and the
// point after it in its segment: their distance over their time, counting only steps between two
// times and two positions, forward in time, at a plausible speed. A point without such a step keeps
// speed 0: a repeated time or a jump of the receiver makes no speed, never an infinite one. A
// reader hands the points of a segment in order and gets each back complete once the next one is
// known, so a file of any length is read holding two points.
#pragma once

#include "logger/points/log_point.h"

class LogSpeedDeriver {
  public:
    // The next point of the segment, and whether it came with a speed of its own (which it
    // keeps). The point before it, now complete, goes to done.
    template <class Done>
    void Next(LogPoint_S&& point, bool ownSpeed, Done done) {
        Step after;
        if (m_holding) {
            // Between two points with speeds of their own (a logger's file) no step is needed.
            if (!m_heldOwnSpeed || !ownSpeed) after = StepBetween(m_held, point);
            Complete(after);
            done(std::move(m_held));
        }
        m_before = after;
        m_held = std::move(point);
        m_heldOwnSpeed = ownSpeed;
        m_holding = true;
    }
    // The segment ends: its last point, complete, goes to done.
    template <class Done>
    void End(Done done) {
        if (!m_holding) return;
        Complete(Step{});
        m_holding = false;
        m_before = Step{};
        done(std::move(m_held));
    }

  private:
    // A step from one point of a segment to the next: it counts when both have a time, time
    // went forward and the speed of the step is plausible.
    struct Step {
        double km = 0;
        double seconds = 0;
        bool counts = false;
    };
    static Step StepBetween(const LogPoint_S& a, const LogPoint_S& b);
    // Gives the held point its speed from the step before it and the one after.
    void Complete(const Step& after);

    LogPoint_S m_held;
    bool m_holding = false;
    bool m_heldOwnSpeed = false;
    Step m_before;
};
