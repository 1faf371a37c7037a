#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include "platform/utf16.h"
#include "tests/support/held_child.h"
#include "tests/support/test_files.h"

namespace {

TEST(FolderLock, OneHolderAtATimeWithinAProcess) {
    testsupport::TempFolder tmp;
    const std::u16string folder = platform::FromUtf8(tmp.path());
    platform::FolderLock a, b;
    ASSERT_TRUE(a.TryLock(folder));
    EXPECT_FALSE(b.TryLock(folder));
    EXPECT_FALSE(b.IsLocked());
    EXPECT_TRUE(b.IsHeldElsewhere());
    a.Unlock();
    EXPECT_TRUE(b.TryLock(folder));
    EXPECT_FALSE(b.IsHeldElsewhere());
    // A folder that does not open is no lock of another's.
    EXPECT_FALSE(a.TryLock(platform::FromUtf8(tmp.File("missing"))));
    EXPECT_FALSE(a.IsHeldElsewhere());
    EXPECT_FALSE(a.TryLock(u""));
    EXPECT_FALSE(a.IsHeldElsewhere());
}

// The lock is seen from another process, and ends when its holder exits.
TEST(FolderLock, SeenByAnotherProcessAndEndsWithItsHolder) {
    testsupport::TempFolder tmp;
    const std::u16string folder = platform::FromUtf8(tmp.path());
    platform::FolderLock mine;
    {
        testsupport::HeldChild other([&] {
            static platform::FolderLock lock;  // kept until the child exits
            return lock.TryLock(folder);
        });
        ASSERT_TRUE(other.Succeeded());
        EXPECT_FALSE(mine.TryLock(folder));
        EXPECT_TRUE(mine.IsHeldElsewhere());
        EXPECT_TRUE(other.Release());
    }
    EXPECT_TRUE(mine.TryLock(folder));
}

}  // namespace
