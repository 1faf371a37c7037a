// The process's resident memory as the kernel reports it, for tests and benchmarks that measure
// the peak memory of a piece of work.
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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

// A process below this one (a web engine's renderers and helpers): how many steps below it stands
// (1 for a child) and its resident memory now and at its peak, in kB.
struct Descendant {
    int depth = 0;
    long rssKb = -1;
    long peakKb = -1;
};

// The processes at most maxDepth steps below this one, from one pass over /proc.
inline std::vector<Descendant> Descendants(int maxDepth = 8) {
    struct Status {
        long parent = -1;
        long rssKb = -1;
        long peakKb = -1;
    };
    std::map<long, Status> all;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "status");
        Status status;
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PPid:", 0) == 0) status.parent = std::atol(line.c_str() + 5);
            if (line.rfind("VmRSS:", 0) == 0) status.rssKb = std::atol(line.c_str() + 6);
            if (line.rfind("VmHWM:", 0) == 0) status.peakKb = std::atol(line.c_str() + 6);
        }
        all[std::atol(name.c_str())] = status;
    }
    const long self = getpid();
    std::vector<Descendant> below;
    for (const auto& [pid, status] : all) {
        long at = status.parent;
        for (int depth = 1; depth <= maxDepth && at > 1; ++depth) {
            if (at == self) {
                below.push_back({depth, status.rssKb, status.peakKb});
                break;
            }
            const auto up = all.find(at);
            if (up == all.end()) break;
            at = up->second.parent;
        }
    }
    return below;
}

}  // namespace processmemory
