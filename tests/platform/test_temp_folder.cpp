/*
 * Checks the making of private temporary folders under TMPDIR and the random digits. The folder
 * tests change TMPDIR through a guard that puts it back, since the variable belongs to the whole
 * process. The digit tests check range, variety and even spread, with margins wide enough that
 * chance should not fail them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

using platform::MakeUniqueTempFolder;
using platform::RandomDigits;

std::string Utf8(const std::u16string& s) {
    return platform::ToUtf8(s);
}

// Sets TMPDIR for one scope, or removes it when given null, and restores it at the end. Whether it
// was set is kept apart from its text, because an empty variable is not the same as none. The old
// text is copied before setenv, which may invalidate the pointer from getenv.
struct TmpDirGuard {
    std::string old;
    bool had;
    explicit TmpDirGuard(const char* value) {
        const char* o = getenv("TMPDIR");
        had = o != nullptr;
        if (had) old = o;
        if (value)
            setenv("TMPDIR", value, 1);
        else
            unsetenv("TMPDIR");
    }
    ~TmpDirGuard() {
        if (had)
            setenv("TMPDIR", old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
};

TEST(TempFolder, EachCallMakesANewPrivateFolderUnderTmpdir) {
    testsupport::TempFolder tmp;
    TmpDirGuard guard((tmp.path() + "/").c_str());
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string path = Utf8(MakeUniqueTempFolder());
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix. The trailing slash given in TMPDIR must not be doubled.
        ASSERT_EQ(path.rfind(tmp.path() + "/TXT", 0), 0u) << path;
        // No further slash after the folder's own: the new folder lies directly under TMPDIR.
        EXPECT_EQ(path.find('/', tmp.path().size() + 1), std::string::npos) << path;
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(seen.insert(path).second) << path;
    }
}

TEST(TempFolder, NoUsableTemporaryFolderGivesEmpty) {
    testsupport::TempFolder tmp;
    {
        TmpDirGuard guard((tmp.path() + "/missing").c_str());
        EXPECT_EQ(MakeUniqueTempFolder(), u"");
    }
    {
        // Too long for a path: nothing is made, and no shared folder is offered instead.
        std::string deep = tmp.path() + "/" + std::string(2100, 'd');
        TmpDirGuard guard(deep.c_str());
        EXPECT_EQ(MakeUniqueTempFolder(), u"");
    }
    {
        // A relative TMPDIR is not a place to trust: the system's /tmp is used.
        TmpDirGuard guard("relative");
        std::string path = Utf8(MakeUniqueTempFolder());
        EXPECT_EQ(path.rfind("/tmp/TXT", 0), 0u) << path;
        // This folder was made in the real /tmp, outside the test's own folder, so it has to be
        // removed here.
        std::filesystem::remove(path);
    }
}

TEST(RandomDigits, StaysWithinItsDigitsAndVaries) {
    for (int n = 1; n <= 9; ++n) {
        // Becomes 10 to the power n, so three digits allow 0 to 999. Nine is the last count whose
        // limit still fits a 32-bit int.
        int limit = 1;
        for (int i = 0; i < n; ++i) limit *= 10;
        for (int i = 0; i < 50; ++i) {
            int v = RandomDigits(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, limit) << n;
        }
    }
    EXPECT_EQ(RandomDigits(0), 0);
    EXPECT_EQ(RandomDigits(-3), 0);
    // Asking for twelve digits still gives a number of at most nine.
    EXPECT_LT(RandomDigits(12), 1000000000);

    // Calls within the same second differ (no time-seeded generator).
    std::set<int> names;
    for (int i = 0; i < 200; ++i) names.insert(RandomDigits(8));
    // Among a hundred million values, 200 draws rarely repeat even once, so room for five repeats
    // is ample.
    EXPECT_GE(names.size(), 195u);

    // Every digit turns up about equally often.
    int counts[10] = {};
    for (int i = 0; i < 20000; ++i) ++counts[RandomDigits(1)];
    for (int d = 0; d < 10; ++d) {
        // About 2000 of each digit are expected, with a standard deviation near 42, so the bounds
        // lie some seven deviations away.
        EXPECT_GT(counts[d], 1700) << d;
        EXPECT_LT(counts[d], 2300) << d;
    }
}

}  // namespace
