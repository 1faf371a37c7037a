// The private photo work folders left by killed runs: the next start removes those whose process
// has ended and keeps those of runs still going and those being made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "photo/work_copy.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR names the folder while it lives.
class TmpDir {
  public:
    explicit TmpDir(const std::string& path) {
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        m_had = std::getenv("TMPDIR") != nullptr;
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~TmpDir() {
        if (m_had) {
            setenv("TMPDIR", m_old.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

  private:
    std::string m_old;
    bool m_had = false;
};

// A work folder with a file in it, and an owner file unless told otherwise.
std::string MakeFolder(const testsupport::TempFolder& tmp, const std::string& name, bool owner) {
    const std::string folder = tmp.File(name);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all);
    testsupport::WriteBytes(folder + "/JPEabc123.jpg", "photo");
    if (owner) testsupport::WriteBytes(folder + "/.owner", "");
    return folder;
}

// Holds the folder's owner file locked, as a running instance does, in a process of its own
// until it is killed.
pid_t HoldOwner(const std::string& folder, bool* holding) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open((folder + "/.owner").c_str(), O_RDWR);
        const char done = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &done, 1);
        for (;;) pause();
    }
    char answer = 'n';
    (void)!read(ready[0], &answer, 1);
    close(ready[0]);
    close(ready[1]);
    *holding = answer == 'y';
    return child;
}

}  // namespace

TEST(PhotoWorkFolder, AStartRemovesOnlyTheFoldersOfEndedRuns) {
    testsupport::TempFolder tmp;
    const TmpDir tmpDir(tmp.path());
    const std::string killed = MakeFolder(tmp, "gts-photo-k1LLed", true);
    const std::string running = MakeFolder(tmp, "gts-photo-runs12", true);
    const std::string making = MakeFolder(tmp, "gts-photo-new123", false);
    const std::string otherName = MakeFolder(tmp, "gts-photo-longer-name", true);
    const std::string file = tmp.File("gts-photo-file12");
    testsupport::WriteBytes(file, "a file, not a folder");
    bool holding = false;
    const pid_t owner = HoldOwner(running, &holding);
    ASSERT_GT(owner, 0);
    ASSERT_TRUE(holding);

    EXPECT_EQ(RemoveLeftPhotoWorkFolders(), 1);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running + "/JPEabc123.jpg"));
    EXPECT_TRUE(fs::exists(making + "/JPEabc123.jpg"));
    EXPECT_TRUE(fs::exists(otherName + "/JPEabc123.jpg"));
    EXPECT_TRUE(fs::exists(file));

    // Killed, the running one is left behind too.
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
    EXPECT_EQ(RemoveLeftPhotoWorkFolders(), 1);
    EXPECT_FALSE(fs::exists(running));
    EXPECT_TRUE(fs::exists(making));
}

TEST(PhotoWorkFolder, TheFolderInUseIsNeverTakenForALeftOne) {
    testsupport::TempFolder tmp;
    const TmpDir tmpDir(tmp.path());
    const std::string& folder = PhotoWorkFolder();
    if (folder.rfind(tmp.path(), 0) != 0) GTEST_SKIP() << "the work folder was made before";
    EXPECT_EQ(RemoveLeftPhotoWorkFolders(), 0);
    EXPECT_TRUE(fs::exists(folder + ".owner"));
}
