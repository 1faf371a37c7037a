// The time a logger link keeps: its time-outs, pauses and polling intervals are all measured
// and slept through one clock, so a test can run the whole protocol faster than real time.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class LoggerClock {
  public:
    virtual ~LoggerClock() = default;
    // Milliseconds on a steady clock.
    virtual int64_t NowMs() = 0;
    virtual void SleepMs(int ms) = 0;

    // Real time; safe to use from any thread.
    static LoggerClock& Real();

    // The length of a time-out or pause of the logger protocol that lasts ms: ms itself, unless
    // tests shortened them (ShortenSpans), then ms / divisor and at least 1 ms. The reader's
    // pause between looks at the line is one; the 5 ms steps of a caller's wait are not.
    static int Span(int ms);
    // For tests that wait out a fake logger's silence: from now on every time-out and pause of
    // the links and sessions of this process lasts 1/divisor of its length (1: their own
    // lengths, the only ones the program ever uses). Safe from any thread.
    static void ShortenSpans(int divisor);
    // Sleeps through a pause of the protocol: its Span.
    void Pause(int ms) { SleepMs(Span(ms)); }
};

// The time of a session the user can cancel. Once cancelled, the clock runs out on the thread
// that made it (the session's): every wait there has timed out by its next reading and pauses
// end at once, so the link gives up at its next look at the clock and the session's steps end
// within moments, whatever the device does. Other threads (the link's reader) get the same time
// and real pauses. Until then pauses on the session's thread are sliced, so that they notice a
// cancel soon.
class RunOutClock : public LoggerClock {
  public:
    // Longer than any time-out of the link: a cancelled clock moves on by this much at every
    // reading.
    static constexpr int64_t kRunOutMs = 3600 * 1000;
    // A pause on the session's thread looks for a cancel at least this often.
    static constexpr int64_t kSleepSliceMs = 20;

    RunOutClock() : m_owner(std::this_thread::get_id()) {}
    int64_t NowMs() override;
    void SleepMs(int ms) override;

  protected:
    // Whether the session was cancelled. At a pause's slice (serve) it may first serve what
    // else the session's thread owes (a progress dialog's events); a reading of the time only
    // asks.
    virtual bool Cancelled(bool serve) = 0;

  private:
    bool OnOwnThread() const { return std::this_thread::get_id() == m_owner; }

    const std::thread::id m_owner;
    std::atomic<int64_t> m_skippedMs{0};
};

// A run-out clock cancelled by a flag that another thread sets.
class FlagRunOutClock : public RunOutClock {
  public:
    explicit FlagRunOutClock(const std::atomic<bool>& cancelled) : m_cancelled(cancelled) {}

  protected:
    bool Cancelled(bool) override { return m_cancelled.load(); }

  private:
    const std::atomic<bool>& m_cancelled;
};
