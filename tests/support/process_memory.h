// The process's resident memory as the kernel reports it, for tests and benchmarks that measure
// the peak memory of a piece of work.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace processmemory {

// A line of /proc/self/status in kB, -1 when missing.
inline long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
            return std::atol(line.c_str() + n + 1);
        }
    }
    return -1;
}

// Starts the resident set's high-water mark afresh at its current size.
inline bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out);
}

}  // namespace processmemory
