#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "app/run_marker.h"
#include "tests/support/held_child.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

using testsupport::HeldChild;
using testsupport::TempFolder;
using testsupport::U;

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

// A clean run makes the marker and removes it at its exit: the next run starts clean.
TEST(RunMarker, ACleanRunLeavesNothing) {
    TempFolder tmp;
    const std::string path = tmp.File("preRunningFile.tmp");
    {
        CRunMarker marker;
        EXPECT_EQ(marker.Prepare(U(path)), CRunMarker::kCreated);
        EXPECT_TRUE(marker.IsHeld());
        EXPECT_TRUE(Exists(path));
        marker.Remove();
        EXPECT_FALSE(Exists(path));
        EXPECT_FALSE(marker.IsHeld());
    }
    CRunMarker next;
    EXPECT_EQ(next.Prepare(U(path)), CRunMarker::kCreated);
}

// A marker that a running program holds belongs to it: another start neither takes it for a
// leftover nor deletes it. Once that program has gone without removing it, it is a leftover.
TEST(RunMarker, AHeldMarkerIsInUseAndAnAbandonedOneLeftOver) {
    TempFolder tmp;
    const std::string path = tmp.File("preRunningFile.tmp");
    {
        HeldChild other([&] {
            static CRunMarker held;
            return held.Prepare(U(path)) == CRunMarker::kCreated;
        });
        ASSERT_TRUE(other.Succeeded());
        CRunMarker marker;
        EXPECT_EQ(marker.Prepare(U(path)), CRunMarker::kInUse);
        EXPECT_FALSE(marker.IsHeld());
        marker.Remove();
        EXPECT_TRUE(Exists(path));
        // The other program ends without its exit steps.
        EXPECT_TRUE(other.Release());
    }
    CRunMarker marker;
    EXPECT_EQ(marker.Prepare(U(path)), CRunMarker::kLeftOver);
    EXPECT_TRUE(marker.IsHeld());
    marker.Remove();
    EXPECT_FALSE(Exists(path));
}

TEST(RunMarker, AFolderThatCannotBeWrittenHoldsNoMarker) {
    TempFolder tmp;
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("file"), "x"));
    CRunMarker marker;
    EXPECT_EQ(marker.Prepare(U(tmp.File("file") + "/preRunningFile.tmp")), CRunMarker::kFailed);
    EXPECT_FALSE(marker.IsHeld());
    marker.Remove();
}
