#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

TEST(FolderLock, OneHolderAtATimeWithinAProcess) {
    testsupport::TempFolder tmp;
    const std::u16string folder = platform::FromUtf8(tmp.path());
    platform::FolderLock a, b;
    ASSERT_TRUE(a.TryLock(folder));
    EXPECT_FALSE(b.TryLock(folder));
    EXPECT_FALSE(b.IsLocked());
    a.Unlock();
    EXPECT_TRUE(b.TryLock(folder));
    EXPECT_FALSE(a.TryLock(platform::FromUtf8(tmp.File("missing"))));
    EXPECT_FALSE(a.TryLock(u""));
}

// The lock is seen from another process, and ends when its holder exits.
TEST(FolderLock, SeenByAnotherProcessAndEndsWithItsHolder) {
    testsupport::TempFolder tmp;
    const std::u16string folder = platform::FromUtf8(tmp.path());
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FolderLock lock;
        const char ok = lock.TryLock(folder) ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);  // exits holding the lock
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    platform::FolderLock mine;
    EXPECT_FALSE(mine.TryLock(folder));
    (void)!write(release[1], "x", 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(mine.TryLock(folder));
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

}  // namespace
