#include "platform/desktop_open.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/utf16.h"

extern char** environ;

namespace platform {
namespace {

// Failures (no program for the kind, an unreadable file) show within this time; an opener still
// running after it has started the viewer in its own place.
constexpr auto kFailureWindow = std::chrono::milliseconds(2000);
constexpr auto kPollStep = std::chrono::milliseconds(10);

std::mutex& RunningMutex() {
    static std::mutex mutex;
    return mutex;
}

// Openers that were still running when their call returned.
std::vector<pid_t>& Running() {
    static std::vector<pid_t> running;
    return running;
}

void ReapFinished() {
    std::lock_guard<std::mutex> lock(RunningMutex());
    std::vector<pid_t>& running = Running();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  running.end());
}

}  // namespace

bool OpenWithDesktop(const std::u16string& path) {
    ReapFinished();
    const std::string file = ToUtf8(path);
    if (file.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A viewer that outlives the call must not hold the program's output open.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kFailureWindow;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        std::this_thread::sleep_for(kPollStep);
    }
    std::lock_guard<std::mutex> lock(RunningMutex());
    Running().push_back(pid);
    return true;
}

}  // namespace platform
