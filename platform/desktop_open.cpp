#include "platform/desktop_open.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "platform/utf16.h"

namespace platform {
namespace {

// An opener either ends (at once where the desktop hands the file to a running service, after
// some work where it finds no program for the kind), or becomes the viewer itself and waits for
// the user. How long the work takes says nothing (a loaded machine makes it take seconds), so
// the call looks at the opener every kLookStep and counts a look only when the opener and
// every process it started sat waiting: an opener seen waiting at kIdleLooks looks has taken the
// file. Time in which any of them ran, or waited for a processor, does not count.
constexpr auto kLookStep = std::chrono::milliseconds(20);
constexpr int kIdleLooks = 100;  // two seconds of waiting
std::atomic<int> g_idleLooks{kIdleLooks};
// An opener that never seems to wait (a viewer that keeps busy) has taken the file after this.
constexpr auto kLongest = std::chrono::seconds(20);

// True when no process of the group runs, is ready to run or waits for the disk: all sleep
// until something outside them happens (a user, a timer) or are stopped. Ended processes that
// their parent has yet to collect say nothing; their parent's state does.
bool GroupIsWaiting(pid_t group) {
    DIR* proc = opendir("/proc");
    if (!proc) return true;
    bool waiting = true;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        const std::string statPath = std::string("/proc/") + entry->d_name + "/stat";
        const int fd = open(statPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;  // gone meanwhile
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer - 1);
        close(fd);
        if (n <= 0) continue;
        buffer[n] = '\0';
        // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses.
        const std::string stat(buffer, static_cast<size_t>(n));
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) continue;
        const char state = stat[nameEnd + 2];
        long ppid = 0, pgrp = 0;
        if (std::sscanf(stat.c_str() + nameEnd + 3, "%ld %ld", &ppid, &pgrp) != 2) continue;
        if (pgrp != group) continue;
        if (state != 'S' && state != 'T' && state != 't' && state != 'Z' && state != 'X') {
            waiting = false;
            break;
        }
    }
    closedir(proc);
    return waiting;
}

}  // namespace

bool OpenWithDesktop(const std::u16string& path) {
    const std::string file = ToUtf8(path);
    if (file.empty()) return false;
    // Detached: a viewer that outlives the call must not hold the program's output open, and
    // the opener's own group tells the processes it starts apart.
    ChildProcess opener;
    ChildProcess::Options options;
    options.detached = true;
    if (!opener.Start({"xdg-open", file}, options)) return false;
    const auto giveUp = std::chrono::steady_clock::now() + kLongest;
    int idleLooks = 0;
    const int enough = g_idleLooks.load();
    while (idleLooks < enough && std::chrono::steady_clock::now() < giveUp) {
        const int status = opener.Exit(false, 0);
        if (status >= 0) return status == 0;
        if (GroupIsWaiting(opener.Pid())) ++idleLooks;
        std::this_thread::sleep_for(kLookStep);
    }
    opener.Release();
    return true;
}

int SetDesktopOpenWait(int milliseconds) {
    const auto step = static_cast<int>(kLookStep.count());
    return g_idleLooks.exchange(std::max(1, milliseconds / step)) * step;
}

}  // namespace platform
