/*
 * Tests the path helpers on plain strings first, then the project folder listing, lookups and
 * folder creation on a real temporary workspace. Paths go in as UTF-16 and most results are
 * compared as UTF-8, so that a failed check prints readable text. The fixture builds the workspace
 * again for each test, so folders made by one test cannot turn up in the listings of another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/utf16.h"
#include "store/projects/project_folders.h"
#include "store/projects/project_list.h"
#include "store/projects/project_paths.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

std::string N(const std::u16string& s) {
    return platform::ToUtf8(s);
}

TEST(ProjectPaths, JoinPathAndFolderPath) {
    // One slash stands between the parts whether or not the folder brings its own, and keep asks
    // for another after the name. An empty part does not drop the separator: "/ws" with "" gives
    // "/ws/", and "" with "trip" gives "/trip".
    struct Case {
        std::u16string folder, name;
        bool keep;
        std::u16string joined;
    } cases[] = {
        {u"/ws", u"trip", false, u"/ws/trip"}, {u"/ws/", u"trip", false, u"/ws/trip"},
        {u"/ws", u"trip", true, u"/ws/trip/"}, {u"/ws/", u"trip", true, u"/ws/trip/"},
        {u"/ws", u"", false, u"/ws/"},         {u"", u"trip", false, u"/trip"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(N(JoinPath(c.folder, c.name, c.keep)), N(c.joined))
            << N(c.folder) << " + " << N(c.name);
    }

    // The whole run of slashes at the end counts as one, so "/ws//" gives "/ws" or "/ws/". The
    // root stays "/" even when no slash is wanted, since cutting it would leave an empty path.
    struct Folder {
        std::u16string path;
        bool with;
        std::u16string result;
    } folders[] = {
        {u"/ws", true, u"/ws/"},   {u"/ws/", true, u"/ws/"}, {u"/ws//", true, u"/ws/"},
        {u"/ws//", false, u"/ws"}, {u"/ws", false, u"/ws"},  {u"/", false, u"/"},
        {u"/", true, u"/"},        {u"", true, u"/"},
    };
    for (const auto& f : folders)
        EXPECT_EQ(N(MakeFolderPath(f.path, f.with)), N(f.result)) << N(f.path);
}

TEST(ProjectPaths, TrailingSlashAndAppends) {
    // Here 1 takes a single slash off and 0 asks for one to be there. "/ws//" therefore keeps a
    // slash, where MakeFolderPath would cut both.
    quvoWStr_C path(u"/ws//");
    wivPath_SetTrailingSlash(path, 1);
    EXPECT_EQ(N(path.GetBuffer()), "/ws/");  // only one removed
    wivPath_SetTrailingSlash(path, 0);
    EXPECT_EQ(N(path.GetBuffer()), "/ws/");  // already there
    wivPath_AppendComponent(path, u"trip");
    wivPath_AppendFile(path, u"ulvouser.poi");
    EXPECT_EQ(N(path.GetBuffer()), "/ws/trip/ulvouser.poi");
    quvoWStr_C empty;
    wivPath_SetTrailingSlash(empty, 1);
    EXPECT_EQ(empty.GetLength(), 0);
}

TEST(ProjectPaths, PlainFolderNames) {
    // A folder name holds at most 255 bytes (in UTF-8, as the file system stores it).
    const std::u16string longest(255, u'x');
    // U+00E9 takes two bytes in UTF-8, so 127 of them fit (254) and 128 do not (256): the limit
    // counts bytes, not characters.
    const std::u16string wide(127, u'\u00e9');  // 254 bytes
    for (const std::u16string& bad :
         {std::u16string(), std::u16string(u"."), std::u16string(u".."), std::u16string(u"../x"),
          std::u16string(u"a/b"), std::u16string(u"/abs"), std::u16string(u"a\\b"),
          std::u16string(u"..\\x"), std::u16string(u"T*"), std::u16string(u"?rip"), longest + u"x",
          std::u16string(300, u'x'), std::u16string(128, u'\u00e9')})
        EXPECT_FALSE(IsPlainFolderName(bad)) << N(bad);
    // Dots are refused only as the whole names "." and "..", so "..trip" is an ordinary name.
    for (const std::u16string& good :
         {std::u16string(u"Untitled"), std::u16string(u"trip 2"), std::u16string(u"..trip"),
          std::u16string(u"a.b"), std::u16string(u"_SportProjIndex_"), longest, wide})
        EXPECT_TRUE(IsPlainFolderName(good)) << N(good);
}

// A workspace with four folders, a link to one of them, three files beside them and one file a
// level deeper, which no listing of the workspace may show.
class ProjectFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        for (auto dir : {"ws/b", "ws/A", "ws/a.old", "ws/c"}) fs::create_directories(File(dir));
        for (auto file : {"ws/z.txt", "ws/icon.png", "ws/noext", "ws/c/inner.txt"})
            ASSERT_TRUE(testsupport::WriteBytes(File(file), file));
        fs::create_symlink(File("ws/b"), File("ws/link"));
    }
    std::string File(const std::string& name) const { return tmp_.File(name); }
    std::u16string Ws() const { return U(File("ws")); }

    testsupport::TempFolder tmp_;
};

TEST_F(ProjectFolderTest, ListsSubfoldersAndFilesByPath) {
    ProjectList list;
    // A symbolic link to a folder counts as the folder it names.
    ASSERT_EQ(ProjectList_FillFromSubfolders(list, Ws()), 5);
    // The folders were created starting with b, so this order has to come from the listing itself.
    const char* folders[] = {"A", "a.old", "b", "c", "link"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(N(ProjectList_GetName(list, i)), folders[i]);
        // A freshly listed entry has state 0; the save tests mark an added file with 1 and a
        // removed one with 2.
        EXPECT_EQ(list.entries[i].state, 0);
    }
    EXPECT_EQ(N(ProjectList_GetExt(list, 1)), ".old");
    EXPECT_EQ(N(ProjectList_GetName(list, 5)), "");  // index equal to the count
    EXPECT_EQ(N(ProjectList_GetExt(list, -1)), "");

    // Filling again replaces the five entries from before, and the slash at the end of the folder
    // does no harm.
    ASSERT_EQ(ProjectList_FillFromFolder(list, Ws() + u"/"), 3);
    EXPECT_EQ(N(ProjectList_GetName(list, 0)), "icon.png");
    EXPECT_EQ(N(ProjectList_GetExt(list, 0)), ".png");
    EXPECT_EQ(N(ProjectList_GetName(list, 1)), "noext");
    EXPECT_EQ(N(ProjectList_GetExt(list, 1)), "");
    EXPECT_EQ(N(ProjectList_GetName(list, 2)), "z.txt");

    // A folder that is not there empties the list, so no entries of the last folder stay behind.
    EXPECT_EQ(ProjectList_FillFromSubfolders(list, U(File("missing"))), 0);
    EXPECT_EQ(list.count, 0);
}

TEST_F(ProjectFolderTest, ListGrowsAndSetsInRangeOnly) {
    ProjectList list;
    ProjectList_Add(list, u"a", u"");
    EXPECT_EQ(list.capacity, 32);
    for (int i = 1; i < 33; ++i) ProjectList_Add(list, u"n" + U(std::to_string(i)), u".x");
    EXPECT_EQ(list.count, 33);
    EXPECT_EQ(list.capacity, 64);
    // Index 33 lies within the capacity of 64 but equals the count, so it is the count that must
    // stop the write.
    ProjectList_Set(list, 33, u"out", u"");
    ProjectList_Set(list, 0, u"first", u".f");
    EXPECT_EQ(N(ProjectList_GetName(list, 0)), "first");
    EXPECT_EQ(N(ProjectList_GetName(list, 32)), "n32");
    ProjectList_Clear(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 0);
}

TEST_F(ProjectFolderTest, ExactNameTestsAndLookups) {
    EXPECT_TRUE(SubfolderExists(Ws(), u"A"));
    EXPECT_FALSE(SubfolderExists(Ws(), u"a"));  // case counts
    EXPECT_FALSE(SubfolderExists(Ws(), u"z.txt"));
    EXPECT_TRUE(FileExistsInFolder(Ws(), u"z.txt"));
    EXPECT_FALSE(FileExistsInFolder(Ws(), u"Z.TXT"));
    EXPECT_FALSE(FileExistsInFolder(Ws(), u"b"));

    const std::u16string ws = Ws() + u"/";
    // A name matches with or without its extension, and folders are searched too: "a" finds the
    // folder a.old, not A, because case counts.
    EXPECT_EQ(N(ProjectList_FindPathByName(ws, u"icon")), File("ws/icon.png"));
    EXPECT_EQ(N(ProjectList_FindPathByName(ws, u"icon.png")), File("ws/icon.png"));
    EXPECT_EQ(N(ProjectList_FindPathByName(ws, u"a")), File("ws/a.old"));
    EXPECT_EQ(N(ProjectList_FindPathByName(ws, u"ICON")), "");

    EXPECT_EQ(N(ReplaceFileTitle(U(File("ws/z.txt")), u"renamed")), File("ws/renamed.txt"));
    // Only a path that exists lends its folder and extension to the new title; otherwise the title
    // comes back alone.
    EXPECT_EQ(N(ReplaceFileTitle(U(File("ws/none.txt")), u"renamed")), "renamed");
}

TEST_F(ProjectFolderTest, CreatesProjectFolderTrees) {
    EXPECT_TRUE(CreateProjectFolder(Ws(), u"new"));
    for (auto sub : {"imagegrid", "icon", "attachfile"})
        EXPECT_TRUE(fs::is_directory(File("ws/new/") + sub)) << sub;
    EXPECT_FALSE(CreateProjectFolder(Ws(), u"new"));  // exists: fails at once
    EXPECT_FALSE(CreateProjectFolderTree(u""));
    // Only the last folder of the path is created, so a missing parent makes the call fail.
    EXPECT_FALSE(CreateProjectFolderTree(U(File("no/such/parent"))));

    EnsureFolderExists(U(File("ws/made/")));
    EXPECT_TRUE(fs::is_directory(File("ws/made")));
    EnsureFolderExists(U(File("deep/er")));  // no parents made
    EXPECT_FALSE(fs::exists(File("deep")));
}

}  // namespace
