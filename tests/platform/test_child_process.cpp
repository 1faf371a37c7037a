// A program run as a child through its pipes: lines each way, a line too long cut to its limit
// with the next one whole, its standard error apart, its end and exit status, and waits that end
// at their deadline or at once when another thread interrupts them.
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <signal.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/child_process.h"

namespace {

using platform::ChildProcess;
using platform::MonotonicMs;

TEST(ChildProcess, LinesGoBothWaysAndALongLineIsCutToItsLimit) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"sh", "-c",
                             "read a; echo \"got $a\"; echo oops >&2; "
                             "head -c 100000 /dev/zero | tr '\\0' x; echo; echo after"},
                            {}));
    ASSERT_TRUE(child.Write("hello\n", MonotonicMs() + 30000));
    std::string line;
    ASSERT_TRUE(child.ReadLine(&line, MonotonicMs() + 30000, 1000));
    EXPECT_EQ(line, "got hello");
    ASSERT_TRUE(child.ReadLine(&line, MonotonicMs() + 30000, 1000));
    EXPECT_EQ(line, std::string(1000, 'x'));
    ASSERT_TRUE(child.ReadLine(&line, MonotonicMs() + 30000, 1000));
    EXPECT_EQ(line, "after");
    // The standard error went nowhere; then the output ends with the child.
    EXPECT_FALSE(child.ReadLine(&line, MonotonicMs() + 30000, 1000));
    EXPECT_EQ(child.Exit(true, MonotonicMs() + 30000), 0);
}

TEST(ChildProcess, ErrorsApartAndTheExitOfASignal) {
    ChildProcess child;
    ChildProcess::Options options;
    options.readErrors = true;
    options.noInput = true;
    ASSERT_TRUE(child.Start({"sh", "-c", "cat; echo out; echo err >&2; kill -9 $$"}, options));
    EXPECT_FALSE(child.Write("x", MonotonicMs() + 1000));
    std::string out, err;
    while (child.Read(&out, &err, MonotonicMs() + 30000) > 0) {
    }
    EXPECT_EQ(out, "out\n");
    EXPECT_EQ(err, "err\n");
    EXPECT_EQ(child.Exit(true, MonotonicMs() + 30000), 128 + 9);
    EXPECT_FALSE(child.Start({"/no/such/program"}, options));
}

TEST(ChildProcess, AWaitEndsAtItsDeadlineOrWhenInterrupted) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"sleep", "600"}, {}));
    std::string line;
    EXPECT_FALSE(child.ReadLine(&line, MonotonicMs() + 100, 100));
    const int interrupt = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(interrupt, 0);
    child.SetInterrupt(interrupt);
    std::thread other([interrupt] {
        const uint64_t one = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(write(interrupt, &one, sizeof one), 8);
    });
    // Without the interrupt this would wait ten minutes.
    const long long start = MonotonicMs();
    EXPECT_FALSE(child.ReadLine(&line, MonotonicMs() + 600000, 100));
    EXPECT_LT(MonotonicMs() - start, 300000);
    other.join();
    child.Stop(0);
    EXPECT_EQ(child.Exit(false, 0), 128 + 9);
    close(interrupt);
}

// "R" running, "Z" ended and waiting to be collected, "" gone.
std::string StateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return {};
    return line[close + 2] == 'Z' ? "Z" : "R";
}

// A program set going on its own (an opener that leaves a viewer behind, the planner) keeps
// what it started when it ends, lives on when let go, and is collected once it ends.
TEST(ChildProcess, ADetachedChildAndWhatItLeftLiveOnAndAreCollected) {
    ChildProcess::Options options;
    options.detached = true;
    char folder[] = "/tmp/child-detached-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string left = std::string(folder) + "/left";
    ChildProcess opener;
    ASSERT_TRUE(opener.Start({"sh", "-c", "sleep 600 & echo $! > \"$0\"", left}, options));
    EXPECT_EQ(opener.Exit(true, MonotonicMs() + 30000), 0);
    pid_t viewer = 0;
    std::ifstream(left) >> viewer;
    ASSERT_GT(viewer, 0);
    EXPECT_EQ(StateOf(viewer), "R");
    kill(viewer, SIGKILL);
    unlink(left.c_str());
    rmdir(folder);

    pid_t planner = 0;
    {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"sleep", "600"}, options));
        planner = child.Release();
        ASSERT_GT(planner, 0);
    }
    EXPECT_EQ(StateOf(planner), "R");
    kill(planner, SIGKILL);
    while (StateOf(planner) == "R") std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(StateOf(planner), "Z");
    ChildProcess next;
    ASSERT_TRUE(next.Start({"true"}, options));
    EXPECT_EQ(StateOf(planner), "");
    EXPECT_EQ(next.Exit(true, MonotonicMs() + 30000), 0);
}

}  // namespace
