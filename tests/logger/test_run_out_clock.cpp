// The clock of a session that another thread cancels: until the flag is set it keeps real time;
// once it is set, time runs out on the session's thread (a pause ends at once, every reading
// lies far beyond any time-out) while the link's other threads keep real time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "logger/link/logger_clock.h"

namespace {

int64_t RealMs() {
    return LoggerClock::Real().NowMs();
}

TEST(RunOutClock, AFlagSetElsewhereEndsThePauseAndRunsTheTimeOutOnlyOnItsThread) {
    std::atomic<bool> cancelled{false};
    FlagRunOutClock clock(cancelled);
    const int64_t start = clock.NowMs();
    EXPECT_LT(start - RealMs(), 1000);

    // A long pause of the session's thread ends soon after the flag is set from another.
    std::thread canceller([&cancelled] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancelled = true;
    });
    const int64_t before = RealMs();
    clock.SleepMs(60 * 1000);
    const int64_t slept = RealMs() - before;
    canceller.join();
    EXPECT_GE(slept, 40);
    EXPECT_LT(slept, 30 * 1000);

    // Every reading on this thread now lies beyond any time-out, and further pauses take no time.
    const int64_t first = clock.NowMs();
    EXPECT_GE(first - start, RunOutClock::kRunOutMs);
    EXPECT_GE(clock.NowMs() - first, RunOutClock::kRunOutMs);
    const int64_t again = RealMs();
    clock.SleepMs(60 * 1000);
    EXPECT_LT(RealMs() - again, 30 * 1000);

    // The link's reader thread sees the same time but pauses for real.
    int64_t readerSlept = 0;
    std::thread reader([&] {
        const int64_t from = RealMs();
        clock.SleepMs(30);
        readerSlept = RealMs() - from;
    });
    reader.join();
    EXPECT_GE(readerSlept, 25);
}

}  // namespace
