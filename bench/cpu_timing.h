// Wall-clock and process CPU time of a piece of work, for benchmarks whose verdict takes the CPU
// time, which other programs on a busy machine do not inflate.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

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

// Runs both sides rounds times, one after the other, and keeps the best time of each; false
// (with a message) as soon as a side fails.
template <typename Ours, typename Baseline>
bool BestOfRounds(int rounds, Ours ours, Baseline baseline, Timing& bestOurs,
                  Timing& bestBaseline) {
    bestOurs = bestBaseline = {1e30, 1e30};
    for (int r = 0; r < rounds; ++r) {
        const Timing t = ours();
        const Timing b = baseline();
        if (t.wall < 0 || b.wall < 0) {
            std::fprintf(stderr, "writing failed\n");
            return false;
        }
        bestOurs = {std::min(bestOurs.wall, t.wall), std::min(bestOurs.cpu, t.cpu)};
        bestBaseline = {std::min(bestBaseline.wall, b.wall), std::min(bestBaseline.cpu, b.cpu)};
    }
    return true;
}

// Prints both times and their ratios; true when ours takes at most limit times the baseline's
// CPU time.
inline bool ReportRatio(const char* ours, const Timing& best, const Timing& baseline,
                        double limit) {
    std::printf("           wall      cpu\n");
    std::printf("%-8s %7.3f s %7.3f s\n", ours, best.wall, best.cpu);
    std::printf("baseline %7.3f s %7.3f s\n", baseline.wall, baseline.cpu);
    const double ratio = best.cpu / baseline.cpu;
    std::printf("ratio    %7.2f   %7.2f   (limit %.2f on cpu time)\n", best.wall / baseline.wall,
                ratio, limit);
    return ratio <= limit;
}

}  // namespace benchtiming
