// The time a logger link keeps: its time-outs, pauses and polling intervals are all measured
// and slept through one clock, so a test can run the whole protocol faster than real time.
#pragma once

#include <cstdint>

class LoggerClock {
  public:
    virtual ~LoggerClock() = default;
    // Milliseconds on a steady clock.
    virtual int64_t NowMs() = 0;
    virtual void SleepMs(int ms) = 0;

    // Real time; safe to use from any thread.
    static LoggerClock& Real();
};
