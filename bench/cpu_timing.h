// Wall-clock and process CPU time of a piece of work, for benchmarks whose verdict takes the CPU
// time, which other programs on a busy machine do not inflate.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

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

// The calling thread's CPU time in milliseconds: the time of one tile, one query.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// The value at the share p (0 to 1) of the values in order, the nearest one there.
inline double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[at];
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

// Runs the work rounds times and keeps the best time of each clock; {-1, -1} as soon as the
// work answers false.
template <class Work>
Timing BestOf(int rounds, Work work) {
    Timing best{1e30, 1e30};
    for (int r = 0; r < rounds; ++r) {
        const Stopwatch watch;
        if (!work()) return {-1, -1};
        const Timing t = watch.Stop();
        best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    }
    return best;
}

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

// The median of each clock over the times (the two clocks taken apart).
inline Timing Median(const std::vector<Timing>& times) {
    if (times.empty()) return {};
    std::vector<double> wall, cpu;
    for (const Timing& t : times) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    const auto middle = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    return {middle(wall), middle(cpu)};
}

// Runs both sides rounds times, one after the other so that a change of the machine's load
// meets both alike, and keeps the median time of each: a busy machine slows single runs
// unevenly, and the median of many is steadier than the best. False (with a message) as soon
// as a side fails.
template <typename Ours, typename Baseline>
bool MedianOfRounds(int rounds, Ours ours, Baseline baseline, Timing& medianOurs,
                    Timing& medianBaseline) {
    std::vector<Timing> a, b;
    for (int r = 0; r < rounds; ++r) {
        const Timing t = ours();
        const Timing u = baseline();
        if (t.wall < 0 || u.wall < 0) {
            std::fprintf(stderr, "a run failed\n");
            return false;
        }
        a.push_back(t);
        b.push_back(u);
    }
    medianOurs = Median(a);
    medianBaseline = Median(b);
    return true;
}

// The machine's load average over the last minute, printed beside figures that it may sway.
inline void PrintLoad() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("machine load average %.1f %.1f %.1f\n", load[0], load[1], load[2]);
}

// The lowest and highest of a ratio taken round by round: how far the rounds spread around the
// ratio of the best rounds, which a verdict judges.
struct Spread {
    double lowest = 1e30;
    double highest = -1e30;
    void Add(double ratio) {
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
    }
};

// Prints a verdict line, the value against its limit (the rounds' spread beside it when given);
// true when the value is within the limit.
inline bool Verdict(const std::string& what, double value, double limit,
                    const Spread* spread = nullptr) {
    const bool met = value <= limit;
    char rounds[48] = "";
    if (spread)
        std::snprintf(rounds, sizeof rounds, "rounds %.2f-%.2f", spread->lowest, spread->highest);
    std::printf("  %-46s %7.2f  %-18s (limit %.1f)  %s\n", what.c_str(), value, rounds, limit,
                met ? "met" : "MISSED");
    return met;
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
