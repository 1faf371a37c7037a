// Timing of the benchmarks: each side of a comparison by the wall clock and by the process's CPU
// time (user and system, which includes writing files into the page cache). Verdicts take the
// CPU times, which other programs on a busy machine do not inflate.
#pragma once

#include <chrono>
#include <ctime>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

inline double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// -1 for a side that failed.
struct Timing {
    double wall = -1;
    double cpu = -1;
};

class Stopwatch {
  public:
    Timing Stop() const { return {Seconds(m_wall), CpuNow() - m_cpu}; }

  private:
    Clock::time_point m_wall = Clock::now();
    double m_cpu = CpuNow();
};

}  // namespace benchtiming
