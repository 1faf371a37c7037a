// Runs an outside tool (found on PATH, no shell) as an independent judge of files we wrote.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// The tool's exit status (-1 when it could not be started); its standard output goes to out,
// its standard error is dropped; its standard input is the file input names, else nothing.
// Reading stops once the tool has ended and its output is
// drained, even while processes it started still hold the pipe (a program that crashed leaves
// its helpers behind), so a test fails instead of hanging.
inline int RunTool(std::vector<std::string> args, std::string* out = nullptr,
                   const std::string& input = "/dev/null") {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else the test holds goes to the tool: a process the tool leaves behind would
    // otherwise keep whatever runs the test waiting on the test's own output.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The interpreter the build found (tests/CMakeLists.txt), not a launcher in front of it.
    const char* python = std::getenv("GTS_PYTHON3");
    if (!args.empty() && args[0] == "python3" && python && *python) args[0] = python;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buf[4096];
    int status = 0;
    bool ended = rc != 0;
    while (!ended) {
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0) {
                text.append(buf, size_t(n));
                continue;
            }
            if (n == 0) break;  // every writer closed the pipe
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (ended && rc == 0) {
        // What the tool wrote before it ended is still in the pipe.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    }
    close(fds[0]);
    if (out) *out = text;
    if (rc != 0) return -1;
    if (!ended) waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
