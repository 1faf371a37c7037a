#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "base/folder_copy.h"
#include "base/shell_file_ops.h"
#include "platform/last_error.h"
#include "platform/utf16.h"
#include "tests/support/ordinary_permissions.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

std::string Cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
}

// A tree of files to act on, and the current folder put back after each test (the folder
// operations move it).
//   src/a.txt  src/b.JPG  src/sub/c.txt  folders/one/  folders/two/  empty/
class ShellFileOpsTest : public testing::Test {
  protected:
    void SetUp() override {
        for (auto dir : {"src/sub", "folders/one", "folders/two", "empty"})
            fs::create_directories(File(dir));
        for (auto file : {"src/a.txt", "src/b.JPG", "src/sub/c.txt"})
            ASSERT_TRUE(testsupport::WriteBytes(File(file), file));
        ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(cwd_.c_str()), 0); }

    std::string File(const std::string& name) const { return tmp_.File(name); }
    std::u16string Path(const std::string& name) const { return U(File(name)); }
    bool Exists(const std::string& name) const { return fs::exists(File(name)); }
    std::string Content(const std::string& name) const {
        return testsupport::ReadBytes(File(name));
    }

    std::string cwd_ = Cwd();
    testsupport::TempFolder tmp_;
};

}  // namespace

TEST_F(ShellFileOpsTest, PatternHasFilesTellsFilesFromFolders) {
    const std::pair<const char*, int> cases[] = {
        {"src/*", 2},   {"src/*.jpg", 2}, {"src/a.txt", 2}, {"src/*.none", 0}, {"folders/*", 1},
        {"folders", 1}, {"empty/*", 0},   {"missing", 0},   {"src/?.txt", 2},  {"src/", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quvoPatternHasFiles(Path(c.first).c_str()), c.second) << c.first;
    EXPECT_EQ(quvoPatternHasFiles(nullptr), 0);
}

TEST_F(ShellFileOpsTest, FilesOnlyOperationsRefuseSourcesThatNameOnlyFolders) {
    platform::SetLastError(0);
    EXPECT_FALSE(quvoDeleteFiles(Path("folders/*").c_str(), true));
    EXPECT_EQ(platform::GetLastError(), kErrorOnlyFolders);
    EXPECT_TRUE(Exists("folders/one"));

    platform::SetLastError(0);
    EXPECT_FALSE(quvoCopyFiles(Path("src/sub").c_str(), Path("dst").c_str(), true));
    EXPECT_EQ(platform::GetLastError(), kErrorOnlyFolders);
    EXPECT_FALSE(Exists("dst"));

    platform::SetLastError(0);
    EXPECT_FALSE(quvoRenameFiles(Path("src/sub").c_str(), Path("moved").c_str(), false));
    EXPECT_EQ(platform::GetLastError(), kErrorOnlyFolders);
    EXPECT_TRUE(Exists("src/sub/c.txt"));
}

TEST_F(ShellFileOpsTest, DeleteFilesTakesMatchingFilesAndLeavesFolders) {
    EXPECT_TRUE(quvoDeleteFiles(Path("src/*").c_str(), true));
    EXPECT_FALSE(Exists("src/a.txt"));
    EXPECT_FALSE(Exists("src/b.JPG"));
    EXPECT_TRUE(Exists("src/sub/c.txt"));
    EXPECT_FALSE(quvoDeleteFiles(Path("src/a.txt").c_str(), true));  // nothing left to delete
    EXPECT_TRUE(quvoDeleteFiles(Path("src/sub/c.txt").c_str(), false));
    EXPECT_FALSE(Exists("src/sub/c.txt"));
}

TEST_F(ShellFileOpsTest, CopyAndRenameFiles) {
    // A wildcard source goes into a folder, made when missing; its folders are left out.
    EXPECT_TRUE(quvoCopyFiles(Path("src/*.jpg").c_str(), Path("out/photos").c_str(), true));
    EXPECT_EQ(Content("out/photos/b.JPG"), "src/b.JPG");
    EXPECT_TRUE(quvoCopyFiles(Path("src/*").c_str(), Path("out/all").c_str(), true));
    EXPECT_TRUE(Exists("out/all/a.txt"));
    EXPECT_FALSE(Exists("out/all/sub"));
    // One file: into an existing folder, or as the target path, replacing what is there.
    EXPECT_TRUE(quvoCopyFiles(Path("src/a.txt").c_str(), Path("empty").c_str(), true));
    EXPECT_EQ(Content("empty/a.txt"), "src/a.txt");
    EXPECT_TRUE(quvoCopyFiles(Path("src/b.JPG").c_str(), Path("empty/a.txt").c_str(), true));
    EXPECT_EQ(Content("empty/a.txt"), "src/b.JPG");
    EXPECT_FALSE(quvoCopyFiles(Path("src/*.none").c_str(), Path("out").c_str(), true));

    EXPECT_TRUE(quvoRenameFiles(Path("src/a.txt").c_str(), Path("src/renamed.txt").c_str(), true));
    EXPECT_FALSE(Exists("src/a.txt"));
    EXPECT_EQ(Content("src/renamed.txt"), "src/a.txt");
    EXPECT_TRUE(
        quvoRenameFiles(Path("src/renamed.txt").c_str(), Path("empty/a.txt").c_str(), true));
    EXPECT_EQ(Content("empty/a.txt"), "src/a.txt");
    EXPECT_FALSE(quvoRenameFiles(Path("src/b.JPG").c_str(), Path("folders").c_str(), true));
    EXPECT_TRUE(Exists("src/b.JPG"));
    EXPECT_FALSE(quvoRenameFiles(Path("src/missing").c_str(), Path("x").c_str(), true));
}

TEST_F(ShellFileOpsTest, CopyAndMoveFolderTrees) {
    // A missing target becomes the copy; an existing one receives it.
    EXPECT_TRUE(quvoCopyFolder(Path("src").c_str(), Path("copy").c_str(), true));
    EXPECT_EQ(Content("copy/sub/c.txt"), "src/sub/c.txt");
    EXPECT_TRUE(quvoCopyFolder(Path("src").c_str(), Path("empty").c_str(), true));
    EXPECT_EQ(Content("empty/src/a.txt"), "src/a.txt");
    // Copying again merges and replaces.
    ASSERT_TRUE(testsupport::WriteBytes(File("src/a.txt"), "changed"));
    ASSERT_TRUE(testsupport::WriteBytes(File("copy/extra"), "kept"));
    EXPECT_TRUE(quvoCopyFolder(Path("src").c_str(), Path("copy").c_str(), true));
    EXPECT_EQ(Content("copy/src/a.txt"), "changed");
    EXPECT_TRUE(quvoCopyFolder(Path("src/*").c_str(), Path("copy").c_str(), true));
    EXPECT_EQ(Content("copy/a.txt"), "changed");
    EXPECT_EQ(Content("copy/extra"), "kept");
    // A copy into itself would never end.
    EXPECT_FALSE(quvoCopyFolder(Path("src").c_str(), Path("src/sub").c_str(), true));
    EXPECT_FALSE(Exists("src/sub/src"));

    EXPECT_TRUE(quvoMoveFolder(Path("copy").c_str(), Path("Renamed").c_str(), true));
    EXPECT_FALSE(Exists("copy"));
    EXPECT_EQ(Content("Renamed/extra"), "kept");
    EXPECT_TRUE(quvoMoveFolder(Path("Renamed").c_str(), Path("folders").c_str(), true));
    EXPECT_EQ(Content("folders/Renamed/extra"), "kept");
    EXPECT_FALSE(quvoMoveFolder(Path("missing").c_str(), Path("x").c_str(), true));
    EXPECT_FALSE(quvoMoveFolder(Path("src").c_str(), Path("src/sub/inner").c_str(), true));
    EXPECT_TRUE(Exists("src/a.txt"));
}

// A read-only folder of the source does not keep its copy from being filled, for a user who
// cannot write through modes: each folder copied ends with the source's mode and, for a copy
// (not for a move that had to copy), every right of its owner, who can go on writing into it.
TEST_F(ShellFileOpsTest, CopiesOfReadOnlyFoldersAreFilledAndWritableByTheirOwner) {
    const auto mode = [this](const std::string& name) {
        return static_cast<int>(fs::status(File(name)).permissions() & fs::perms::mask);
    };
    fs::permissions(File("src"), fs::perms(0750));
    fs::permissions(File("src/sub"), fs::perms(0555));
    {
        testsupport::OrdinaryPermissions ordinary;
        ASSERT_TRUE(ordinary.ok());
        EXPECT_TRUE(quvoCopyFolder(Path("src").c_str(), Path("copy").c_str(), true));
        EXPECT_EQ(Content("copy/sub/c.txt"), "src/sub/c.txt");
        EXPECT_EQ(mode("copy"), 0750);
        EXPECT_EQ(mode("copy/sub"), 0755);
        EXPECT_TRUE(testsupport::WriteBytes(File("copy/sub/new.txt"), "new"));
        const struct {
            const char* to;
            quvoFolderMode mode;
            int sub;
        } cases[] = {{"writable", quvoFolderMode::kOwnerWritable, 0755},
                     {"as-source", quvoFolderMode::kAsSource, 0555}};
        for (const auto& c : cases) {
            const std::string to = c.to;
            SCOPED_TRACE(to);
            std::error_code ec;
            EXPECT_TRUE(quvoCopyFolderTree(File("src"), File(to), true, c.mode, ec)) << ec;
            EXPECT_EQ(Content(to + "/sub/c.txt"), "src/sub/c.txt");
            EXPECT_EQ(mode(to + "/sub"), c.sub);
            EXPECT_EQ(mode(to), 0750);
        }
    }
    // Taken back so that the tree can be removed by any user.
    for (const char* folder : {"src/sub", "as-source/sub"})
        fs::permissions(File(folder), fs::perms(0755));
}

TEST_F(ShellFileOpsTest, DeletingTheCurrentFolderMovesOutOfItFirst) {
    ASSERT_EQ(chdir(File("src/sub").c_str()), 0);
    EXPECT_TRUE(quvoDeleteFolder(Path("src").c_str(), true));
    EXPECT_FALSE(Exists("src"));
    EXPECT_EQ(Cwd(), tmp_.path());  // walked up until the folder lay inside it
    EXPECT_TRUE(Exists("folders/one"));
    EXPECT_FALSE(quvoDeleteFolder(Path("src").c_str(), true));  // nothing there any more
}

// A relative folder names what lies below the current folder when the call is made, even
// though the current folder moves before the deletion.
TEST_F(ShellFileOpsTest, RelativeFolderIsTheOneBelowTheCurrentFolder) {
    fs::create_directories(File("work/victim"));
    fs::create_directories(File("victim"));
    ASSERT_TRUE(testsupport::WriteBytes(File("victim/keep"), "keep"));
    ASSERT_EQ(chdir(File("work").c_str()), 0);
    EXPECT_TRUE(quvoDeleteFolder(u"victim", true));
    EXPECT_FALSE(Exists("work/victim"));
    EXPECT_EQ(Content("victim/keep"), "keep");
}

// A name on disk that is not UTF-8 (made by an older program or another system) has no exact
// UTF-16 form; the operations act on the entry they found, not on one named like it.
TEST_F(ShellFileOpsTest, NamesThatAreNotUtf8AreActedOnAsFound) {
    const std::string latin1 = "src/caf\xE9.txt";
    const std::string lookalike = "src/caf\xEF\xBF\xBD.txt";  // what the name reads as
    ASSERT_TRUE(testsupport::WriteBytes(File(latin1), "latin"));
    EXPECT_TRUE(quvoCopyFiles(Path("src/caf*").c_str(), Path("out").c_str(), true));
    EXPECT_EQ(Content("out/caf\xE9.txt"), "latin");
    EXPECT_TRUE(quvoMoveFolder(Path("out/*").c_str(), Path("moved").c_str(), true));
    EXPECT_EQ(Content("moved/caf\xE9.txt"), "latin");

    ASSERT_TRUE(testsupport::WriteBytes(File(lookalike), "other"));
    EXPECT_TRUE(quvoDeleteFiles(Path("src/caf*.txt").c_str(), true));
    EXPECT_FALSE(Exists(latin1));
    EXPECT_FALSE(Exists(lookalike));
    EXPECT_TRUE(quvoDeleteFolder(Path("moved/*").c_str(), true));
    EXPECT_FALSE(Exists("moved/caf\xE9.txt"));
}

// The same holds for a current folder whose name is not UTF-8: a relative path still names
// what lies below it, not below a folder named like it.
TEST_F(ShellFileOpsTest, RelativeFolderBelowACurrentFolderThatIsNotUtf8) {
    fs::create_directories(File("caf\xE9/victim"));
    fs::create_directories(File("caf\xEF\xBF\xBD/victim"));
    ASSERT_TRUE(testsupport::WriteBytes(File("caf\xEF\xBF\xBD/victim/keep"), "keep"));
    ASSERT_EQ(chdir(File("caf\xE9").c_str()), 0);
    EXPECT_TRUE(quvoDeleteFolder(u"victim", true));
    EXPECT_FALSE(Exists("caf\xE9/victim"));
    EXPECT_EQ(Content("caf\xEF\xBF\xBD/victim/keep"), "keep");
}

// A path that is empty or too long to be passed on whole must never be acted on: the
// shortened path would name another folder, here one holding files that must survive.
TEST_F(ShellFileOpsTest, EmptyAndOverlongPathsAreRefused) {
    std::string base = tmp_.path() + "/";
    std::string folder = base + std::string(kShellPathLimit - base.size(), 'k');
    ASSERT_EQ(folder.size(), kShellPathLimit);
    fs::create_directories(folder + "/inner");
    ASSERT_TRUE(testsupport::WriteBytes(folder + "/precious", "data"));
    const std::u16string longer = U(folder + "/inner");  // cut at the limit: the folder above
    const std::u16string target = Path("target");
    const std::u16string source = Path("src/a.txt");

    struct Case {
        const char* what;
        bool result;
    };
    const Case cases[] = {
        {"delete folder", quvoDeleteFolder(longer.c_str(), true)},
        {"delete files", quvoDeleteFiles((longer + u"/*").c_str(), true)},
        {"move folder from", quvoMoveFolder(longer.c_str(), target.c_str(), true)},
        {"move folder to", quvoMoveFolder(Path("src").c_str(), (longer + u"/x").c_str(), true)},
        {"copy folder", quvoCopyFolder(Path("src").c_str(), (longer + u"/x").c_str(), true)},
        {"copy files", quvoCopyFiles(source.c_str(), (longer + u"/x").c_str(), true)},
        {"rename", quvoRenameFiles(source.c_str(), (longer + u"/x").c_str(), true)},
        {"empty delete folder", quvoDeleteFolder(u"", true)},
        {"null delete folder", quvoDeleteFolder(nullptr, true)},
        {"empty delete files", quvoDeleteFiles(u"", true)},
        {"empty copy target", quvoCopyFiles(source.c_str(), u"", true)},
        {"empty move target", quvoMoveFolder(Path("src").c_str(), u"", true)},
        {"empty copy folder", quvoCopyFolder(u"", target.c_str(), true)},
        {"empty rename target", quvoRenameFiles(source.c_str(), nullptr, true)},
        {"unpaired surrogate", quvoDeleteFolder((Path("src") + u"\xD800").c_str(), true)},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(testsupport::ReadBytes(folder + "/precious"), "data");
    EXPECT_TRUE(fs::exists(folder + "/inner"));
    EXPECT_TRUE(Exists("src/a.txt"));
    EXPECT_FALSE(Exists("target"));
    // A path of exactly the limit is acted on.
    EXPECT_TRUE(quvoDeleteFolder(U(folder).c_str(), true));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ShellFileOpsTest, CurrentFolderWalksUpButNotToTheRoot) {
    ASSERT_EQ(chdir(File("src/sub").c_str()), 0);
    std::u16string parent;
    EXPECT_TRUE(quvoCwdToParent(&parent));
    EXPECT_EQ(parent, Path("src"));
    EXPECT_EQ(Cwd(), File("src"));
    EXPECT_TRUE(quvoCwdToParent());
    EXPECT_EQ(Cwd(), tmp_.path());

    // From a folder directly below the root, the parent is the root: no move.
    std::string top = "/" + (++fs::path(tmp_.path()).begin())->string();
    ASSERT_EQ(chdir(top.c_str()), 0);
    EXPECT_FALSE(quvoCwdToParent(&parent));
    EXPECT_EQ(parent, u"");
    EXPECT_EQ(Cwd(), top);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_FALSE(quvoCwdToParent());
    EXPECT_EQ(Cwd(), "/");
}

TEST(ShellPathTests, PathIsInsideAndDriveRoots) {
    struct Inside {
        const char16_t *folder, *path;
        bool inside;
    };
    const Inside inside[] = {
        {u"/home/me", u"/home/me/x", true},
        {u"/home/me", u"/HOME/Me/x/y", true},
        {u"/home/me", u"/home/me/", false},
        {u"/home/me", u"/home/me", false},
        {u"/home/me", u"/home/mex/y", false},
        {u"/home/me", u"/home", false},
        {u"", u"/x", true},
        {nullptr, u"/x", true},  // the empty folder: the root
    };
    for (const auto& c : inside)
        EXPECT_EQ(quvoPathIsInside(c.folder, c.path), c.inside) << platform::ToUtf8(c.path);

    const std::pair<const char16_t*, char16_t> roots[] = {
        {u"C:", u'C'},  {u"d:\\", u'd'}, {u"/", u'/'}, {u"C:\\x", 0}, {u"CD", 0},
        {u"C:\\\\", 0}, {u"1:", 0},      {u"", 0},     {u"/home", 0}, {nullptr, 0},
    };
    for (const auto& r : roots) EXPECT_EQ(quvoIsDriveRoot(r.first), r.second);
}
