/*
 * Checks where the state, config, cache and documents folders land for given environment
 * variables, and how folders are made. The tests that look up such a folder point HOME or the XDG
 * variables into a temporary folder through a guard that restores them when the scope ends. The
 * environment belongs to the whole process, so without that a later test would see paths of a
 * folder already gone.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "platform/folders.h"
#include "tests/support/test_files.h"

namespace {

// Sets a variable for one scope, or removes it when value is null. The flag had tells a variable
// that was unset from one that was empty, so each goes back as it was.
struct EnvGuard {
    std::string name, old;
    bool had;
    EnvGuard(const char* n, const char* value) : name(n) {
        const char* o = getenv(n);
        had = o != nullptr;
        // Copied, since the text getenv points to may change or vanish with the next setenv.
        if (had) old = o;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvGuard() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

bool IsFolder(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(Folders, StateFolderFollowsXdgAndIsCreated) {
    testsupport::TempFolder tmp;
    EnvGuard state("XDG_STATE_HOME", tmp.path().c_str());
    EXPECT_EQ(platform::StateFolder("tracker"), tmp.path() + "/tracker/");
    EXPECT_TRUE(IsFolder(tmp.path() + "/tracker"));
}

TEST(Folders, RelativeXdgValuesAreIgnored) {
    testsupport::TempFolder tmp;
    EnvGuard home("HOME", tmp.path().c_str());
    EnvGuard state("XDG_STATE_HOME", "relative/state");
    // An empty value counts as unset, just like a relative one: the config folder falls back to
    // .config under HOME.
    EnvGuard config("XDG_CONFIG_HOME", "");
    EnvGuard cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(platform::StateFolder("p"), tmp.path() + "/.local/state/p/");
    EXPECT_EQ(platform::ConfigFolder(), tmp.path() + "/.config/");
    EXPECT_EQ(platform::CacheFolder(), tmp.path() + "/.cache/");
    // A second guard on the same variable saves "relative/cache" as its old value. Guards end in
    // reverse order, so the first one still restores the value from before the test.
    EnvGuard absolute("XDG_CACHE_HOME", (tmp.path() + "/kept").c_str());
    EXPECT_EQ(platform::CacheFolder(), tmp.path() + "/kept/");
}

TEST(Folders, DocumentsFolderFallsBackToHomeDocuments) {
    testsupport::TempFolder tmp;
    EnvGuard home("HOME", tmp.path().c_str());
    EnvGuard config("XDG_CONFIG_HOME", (tmp.path() + "/.config").c_str());
    // With no user-dirs file, the documents folder is ~/Documents whether or not
    // xdg-user-dir is installed.
    EXPECT_EQ(platform::DocumentsFolder(), tmp.path() + "/Documents/");
}

TEST(Folders, DocumentsFolderReadsUserDirs) {
    testsupport::TempFolder tmp;
    EnvGuard home("HOME", tmp.path().c_str());
    EnvGuard config("XDG_CONFIG_HOME", (tmp.path() + "/.config").c_str());
    ASSERT_TRUE(platform::MakeFolders(tmp.path() + "/.config"));
    testsupport::WriteBytes(tmp.path() + "/.config/user-dirs.dirs",
                            "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    std::string docs = platform::DocumentsFolder();
    // Only the real tool reads user-dirs.dirs; without it the fallback holds.
    if (system("command -v xdg-user-dir >/dev/null 2>&1") == 0)
        EXPECT_EQ(docs, tmp.path() + "/Papers/");
    else
        EXPECT_EQ(docs, tmp.path() + "/Documents/");
}

TEST(Folders, MakeFoldersCreatesParentsPrivately) {
    testsupport::TempFolder tmp;
    std::string deep = tmp.path() + "/a/b/c";
    ASSERT_TRUE(platform::MakeFolders(deep));
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // A umask only takes bits away, so 0700 shows that group and others were never granted access.
    // Only the deepest folder's mode is checked here.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::MakeFolders(deep));  // existing is fine
    EXPECT_FALSE(platform::MakeFolders(""));
}

TEST(Folders, ExecutablePathNamesThisProgram) {
    std::string exe = platform::ExecutablePath();
    EXPECT_NE(exe.find("platform_tests"), std::string::npos) << exe;
}
