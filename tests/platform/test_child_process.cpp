// A program run as a child through its pipes: lines each way, a line too long cut to its limit
// with the next one whole, its standard error apart, its end and exit status, and waits that end
// at their deadline or at once when another thread interrupts them.
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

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

}  // namespace
