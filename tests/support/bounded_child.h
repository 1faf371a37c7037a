// Work that may hang or run away (a hostile file), run in a forked copy of the test program so
// that the test ends whatever the work does: the test gets what the work answered, or hears that
// it did not end in its time (the copy is then killed) or died. The copy also tells how far its
// resident memory grew over what it held when the work began.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

struct BoundedRun {
    // The work answered and the copy exited normally within the time.
    bool ended = false;
    std::string answer;
    // Why it did not end: still running at the limit, or the signal or status it ended with.
    std::string failure;
    long peakGrowthKb = -1;
};

BoundedRun RunBounded(const std::function<std::string()>& work, int limitMs);

}  // namespace testsupport
