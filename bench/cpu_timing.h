// Wall-clock and process CPU time of a piece of work, for benchmarks whose verdict takes the CPU
// time, which other programs on a busy machine do not inflate.
#pragma once

#include <chrono>
#include <ctime>

namespace benchtiming {

struct Timing {
    double wall = -1;
    double cpu = -1;
};

inline double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

class Stopwatch {
  public:
    Timing Stop() const {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(),
                CpuNow() - m_cpu};
    }

  private:
    std::chrono::steady_clock::time_point m_wall = std::chrono::steady_clock::now();
    double m_cpu = CpuNow();
};

}  // namespace benchtiming
