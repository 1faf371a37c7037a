#include "platform/helper_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/child_process.h"

namespace platform {
namespace {

// Field 22 of /proc/<pid>/stat: the process's start in clock ticks since boot.
std::string StartTicks(const std::string& pid) {
    std::ifstream file("/proc/" + pid + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name (field 2) is in parentheses and may hold spaces: count after its end.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22 && (fields >> field); ++index) {
        if (index == 22) return field;
    }
    return {};
}

bool RunsHelper(const std::string& pid, const std::string& helperName) {
    char target[4096];
    const ssize_t length = readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof(target) - 1);
    if (length <= 0) return false;
    std::string exe(target, static_cast<size_t>(length));
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() &&
        exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0) {
        exe.resize(exe.size() - deleted.size());
    }
    const size_t slash = exe.rfind('/');
    return exe.substr(slash == std::string::npos ? 0 : slash + 1) == helperName;
}

bool CarriesMark(const std::string& pid, const std::string& mark) {
    std::ifstream file("/proc/" + pid + "/environ");
    std::string entry;
    while (std::getline(file, entry, '\0')) {
        if (entry == mark) return true;
    }
    return false;
}

// Ends the marked helpers; a helper may start another while they go, so it looks again until
// none is found (a few rounds at most).
void EndMarkedHelpers(const std::string& helperName, const std::string& mark) {
    for (int round = 0; round < 5; ++round) {
        DIR* proc = opendir("/proc");
        if (!proc) return;
        int found = 0;
        while (const dirent* entry = readdir(proc)) {
            const std::string pid = entry->d_name;
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
            if (!RunsHelper(pid, helperName) || !CarriesMark(pid, mark)) continue;
            kill(static_cast<pid_t>(std::atol(pid.c_str())), SIGKILL);
            ++found;
        }
        closedir(proc);
        if (found == 0) return;
        usleep(100 * 1000);
    }
}

}  // namespace

bool GuardHelperProcesses(const std::string& helperName) {
    const std::string self = std::to_string(getpid());
    const std::string mark = std::string(kHelperMarkVariable) + "=" + self + "-" + StartTicks(self);
    // The program holds the only write end; the guard reads end of file when the program is
    // gone. Close-on-exec keeps it out of every program started later.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    ChildProcess guard;
    const bool started = guard.StartCall([&] {
        close(ends[1]);
        // Outlives the signals a terminal sends the program's whole group (it has a group of
        // its own too) and keeps no terminal or output of the program's open.
        for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE})
            signal(sig, SIG_IGN);
        prctl(PR_SET_NAME, "helper-guard", 0, 0, 0);
        char byte = 0;
        for (;;) {
            const ssize_t got = read(ends[0], &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR)) break;
        }
        EndMarkedHelpers(helperName, mark);
        return 0;
    });
    if (!started) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    guard.Release();
    close(ends[0]);
    // Inherited by every process started from now on, the helpers among them.
    setenv(kHelperMarkVariable, mark.substr(mark.find('=') + 1).c_str(), 1);
    return true;
}

}  // namespace platform
