/*
 * Runs a piece of work in a forked child and reports its answer and memory growth, or the way it
 * failed. A pipe joins the two processes: the child writes the growth in kB, a newline and the
 * answer, while the parent reads until the pipe closes or the time is up, and then reaps the
 * child.
 */
#include "tests/support/bounded_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "tests/support/process_memory.h"

namespace testsupport {

BoundedRun RunBounded(const std::function<std::string()>& work, int limitMs) {
    BoundedRun run;
    int out[2];
    if (pipe(out) != 0) {
        run.failure = "no pipe";
        return run;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        run.failure = "no fork";
        return run;
    }
    if (pid == 0) {
        close(out[0]);
        processmemory::ResetPeak();
        // Taken just before the work, so that the difference below counts growth from here on:
        // 9000 kB now and a peak of 12000 give 3000.
        const long before = processmemory::StatusKb("VmRSS");
        const std::string answer = work();
        const std::string text =
            std::to_string(processmemory::StatusKb("VmHWM") - before) + "\n" + answer;
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = write(out[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        _exit(0);  // no test framework clean-up in the copy
    }
    // While the parent itself held this end open, read would never report the end of the data.
    close(out[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    bool closed = false;
    while (!closed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd fd{out[0], POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) == 0) break;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
        // An interrupted read is tried again; the end of the data or another error leaves the
        // loop.
        closed = n == 0 || (n < 0 && errno != EINTR);
    }
    close(out[0]);
    if (!closed) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Tested first, because the SIGKILL sent above would otherwise be reported as a death by
    // signal.
    if (!closed) {
        run.failure = "still running after " + std::to_string(limitMs) + " ms";
    } else if (WIFSIGNALED(status)) {
        run.failure = "died by signal " + std::to_string(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.failure = "exited with " + std::to_string(WEXITSTATUS(status));
    } else {
        // Splits at the first newline, so the answer may itself hold newlines or be empty.
        const size_t line = text.find('\n');
        run.ended = line != std::string::npos;
        if (!run.ended) run.failure = "gave no answer";
        if (run.ended) {
            run.peakGrowthKb = std::atol(text.substr(0, line).c_str());
            run.answer = text.substr(line + 1);
        }
    }
    return run;
}

}  // namespace testsupport
