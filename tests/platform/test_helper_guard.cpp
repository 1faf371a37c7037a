// Helpers of a program end with it, also when it is killed; other processes running the same
// helper program stay.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/helper_guard.h"

extern char** environ;

namespace {

pid_t Spawn(const char* program, const char* argument) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// Still running: there, and no zombie waiting for a parent to collect it.
bool Runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Waits up to 20 s, generous on a loaded machine, for the process to end.
bool Ends(pid_t pid) {
    for (int i = 0; i < 400; ++i) {
        if (!Runs(pid)) return true;
        usleep(50 * 1000);
    }
    return false;
}

}  // namespace

TEST(HelperGuard, KilledProgramsTakeTheirHelpersAlong) {
    const std::string sleep = "/bin/sleep";
    // Another program's helper, started before and without the mark.
    const pid_t other = Spawn(sleep.c_str(), "300");
    ASSERT_GT(other, 0);

    // The program: its guard, one helper, then it waits to be killed.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t program = fork();
    if (program == 0) {
        close(report[0]);
        const bool guarded = platform::GuardHelperProcesses("sleep");
        const pid_t helper = guarded ? Spawn(sleep.c_str(), "300") : -1;
        (void)!write(report[1], &helper, sizeof helper);
        for (;;) pause();
    }
    close(report[1]);
    pid_t helper = -1;
    ASSERT_EQ(read(report[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
    close(report[0]);
    ASSERT_GT(helper, 0);
    ASSERT_TRUE(Runs(helper));

    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    EXPECT_TRUE(Ends(helper));
    EXPECT_TRUE(Runs(other));
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    kill(helper, SIGKILL);
}
