/*
 * Provides the real clock as a single shared instance on the steady clock, so changes to the
 * system time do not disturb measured intervals.
 */
#include "logger/logger_clock.h"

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

}  // namespace

LoggerClock& LoggerClock::Real() {
    static RealClock clock;
    return clock;
}
