/*
 * Provides real time, shortened spans and a session clock that leaps ahead once cancelled.
 */
#include "logger/link/logger_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

class RealClock : public LoggerClock {
  public:
    int64_t NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

std::atomic<int> g_spanDivisor{1};

}  // namespace

LoggerClock& LoggerClock::Real() {
    static RealClock clock;
    return clock;
}

// Division cuts: 50 ms by 100 would be 0, so 1 is returned; zero and negative lengths pass
// unchanged.
int LoggerClock::Span(int ms) {
    const int divisor = g_spanDivisor.load(std::memory_order_relaxed);
    if (divisor <= 1 || ms <= 0) return ms;
    return std::max(1, ms / divisor);
}

void LoggerClock::ShortenSpans(int divisor) {
    g_spanDivisor.store(std::max(1, divisor), std::memory_order_relaxed);
}

// Only the owning thread asks for a cancel and adds to the skipped time; the others just read the
// sum.
int64_t RunOutClock::NowMs() {
    if (OnOwnThread() && Cancelled(false))
        m_skippedMs.fetch_add(kRunOutMs, std::memory_order_relaxed);
    return Real().NowMs() + m_skippedMs.load(std::memory_order_relaxed);
}

void RunOutClock::SleepMs(int ms) {
    if (!OnOwnThread()) {
        Real().SleepMs(ms);
        return;
    }
    // A fixed end on the real clock keeps oversleeping and time spent in Cancelled from
    // lengthening the pause.
    const int64_t end = Real().NowMs() + ms;
    for (int64_t left = ms; left > 0 && !Cancelled(true); left = end - Real().NowMs())
        Real().SleepMs(static_cast<int>(std::min<int64_t>(left, kSleepSliceMs)));
}
