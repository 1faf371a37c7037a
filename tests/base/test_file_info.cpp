/*
 * Tests CFileInfo, one entry with its path parts, size and checksums, and CFileInfoArray, which
 * collects such entries in a chosen order. Some tests build entries from a hand-made
 * platform::FoundFile and need no disk; the others search a small folder tree that the fixture
 * creates anew for each test. A listing passes through the folder walk, then the mask, then the
 * sorted placing of entries, and the expected lists are exact about order, ties included. The
 * checksum tests depend on the order of calls, since an entry remembers where the last run
 * stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_info.h"
#include "base/file_info_array.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}
std::string N(const std::u16string& s) {
    return platform::ToUtf8(s);
}

// A folder tree for the listings:
//   a.jpg (10 bytes)  b.JPG (3)  c.txt (1)  .hidden.jpg (2)
//   sub1/d.jpg (5)  sub1/e.gpx (4)  sub1/deep/f.jpg (7)
//   sub2.jpg/g.txt (6)       a folder whose name matches "*.jpg"
class FileListingTest : public testing::Test {
  protected:
    void SetUp() override {
        // Creating "sub1/deep" makes sub1 on the way. The folders have to exist before the files
        // below are written into them.
        for (auto dir : {"sub1/deep", "sub2.jpg"})
            std::filesystem::create_directories(tmp_.File(dir));
        const std::pair<const char*, size_t> files[] = {
            {"a.jpg", 10},     {"b.JPG", 3},      {"c.txt", 1},           {".hidden.jpg", 2},
            {"sub1/d.jpg", 5}, {"sub1/e.gpx", 4}, {"sub1/deep/f.jpg", 7}, {"sub2.jpg/g.txt", 6}};
        for (const auto& f : files)
            ASSERT_TRUE(testsupport::WriteBytes(tmp_.File(f.first), std::string(f.second, 'x')));
        // The closing slash is part of root_, so that Listed can cut root_.size() units off a path
        // and leave no slash in front.
        root_ = tmp_.path() + "/";
    }

    // The listed paths relative to the tree, in array order.
    std::vector<std::string> Listed(const CFileInfoArray& files) {
        std::vector<std::string> out;
        for (int i = 0; i < files.GetSize(); ++i) {
            std::string path = N(files[i].GetFilePath());
            // The "/" added here marks a folder in the expected lists; the entry's own path has
            // none at its end. Each path must begin with root_, as substr throws when a path is
            // shorter than that.
            out.push_back(path.substr(root_.size()) + (files[i].IsDirectory() ? "/" : ""));
        }
        return out;
    }

    testsupport::TempFolder tmp_;
    std::string root_;
};

using Paths = std::vector<std::string>;

}  // namespace

TEST(FileInfo, PathSplitsAsTheCLibrarySplitsThem) {
    struct Case {
        const char* path;
        const char *drive, *dir, *title, *ext;
    };
    // The title ends at the last dot of the name, so "archive.tar.gz" splits into "archive.tar"
    // and ".gz", and ".profile" is all extension. Dots before the last separator do not count, as
    // "a.b\file" shows. Both kinds of slash separate, and the drive keeps its colon.
    const Case cases[] = {
        {"/home/me/trip.gpx", "", "/home/me/", "trip", ".gpx"},
        {"/home/me/archive.tar.gz", "", "/home/me/", "archive.tar", ".gz"},
        {"/home/me/README", "", "/home/me/", "README", ""},
        {"/home/me/.profile", "", "/home/me/", "", ".profile"},
        {"/home/me.d/", "", "/home/me.d/", "", ""},
        {"name.txt", "", "", "name", ".txt"},
        {"C:\\Data\\a.b\\file", "C:", "\\Data\\a.b\\", "file", ""},
        {"D:photo.jpg", "D:", "", "photo", ".jpg"},
    };
    for (const auto& c : cases) {
        CFileInfo info;
        platform::FoundFile found;
        found.name = U(c.path);
        found.attributes = platform::kFileAttrNormal;
        // With an empty folder argument the found name carries the whole path, so the splitting is
        // tested without any such file on disk.
        info.CreateFromFind(found, u"", 0);
        EXPECT_EQ(N(info.GetFileDrive()), c.drive) << c.path;
        EXPECT_EQ(N(info.GetFileDir()), c.dir) << c.path;
        EXPECT_EQ(N(info.GetFileTitle()), c.title) << c.path;
        EXPECT_EQ(N(info.GetFileExt()), c.ext) << c.path;
        EXPECT_EQ(N(info.GetFileName()), std::string(c.title) + c.ext) << c.path;
    }
}

TEST_F(FileListingTest, CreateFindsTheFirstMatchAndLeavesTheEntryAloneOtherwise) {
    CFileInfo info;
    EXPECT_EQ(N(info.GetFilePath()), "");
    EXPECT_EQ(info.GetLength(), 0u);
    EXPECT_FALSE(info.IsDirectory());  // unknown attributes make no folder

    // The mask is matched without regard to case: "*.JPG" finds d.jpg and passes over e.gpx. The 7
    // is the caller's own number and comes back from GetUserData.
    ASSERT_TRUE(info.Create(U(root_ + "sub1/*.JPG").c_str(), 7));
    EXPECT_EQ(N(info.GetFilePath()), root_ + "sub1/d.jpg");
    EXPECT_EQ(info.GetLength(), 5u);
    EXPECT_EQ(info.GetUserData(), 7u);
    EXPECT_FALSE(info.IsDirectory());

    EXPECT_FALSE(info.Create(U(root_ + "missing.jpg").c_str()));
    EXPECT_FALSE(info.Create(U(root_ + "sub1/").c_str()));
    EXPECT_FALSE(info.Create(nullptr));
    // Three failed calls lie in between, and the entry still describes d.jpg; a caller that
    // ignores the result of Create would go on with the old file.
    EXPECT_EQ(N(info.GetFilePath()), root_ + "sub1/d.jpg");

    ASSERT_TRUE(info.Create(U(root_ + "sub2.jpg").c_str()));
    EXPECT_TRUE(info.IsDirectory());
    EXPECT_EQ(info.GetLength(), 0u);
}

TEST_F(FileListingTest, AddDirListsFilesByMaskAndFoldersWhateverTheMask) {
    CFileInfoArray files;
    EXPECT_EQ(files.AddDir(U(root_ + "missing/").c_str(), u"*", true, 4, true), 0);
    EXPECT_EQ(files.GetSize(), 0);

    // b.JPG counts for the mask "*.jpg", but the folder sub2.jpg does not show up although its
    // name matches, because the last argument asks for files only.
    EXPECT_EQ(files.AddDir(U(root_).c_str(), u"*.jpg", false, 4, false), 3);
    EXPECT_EQ(Listed(files), (Paths{".hidden.jpg", "a.jpg", "b.JPG"}));

    files.RemoveAll();
    std::atomic<uint64_t> counter{0};
    // Without its trailing '/' the folder is still a folder.
    EXPECT_EQ(files.AddDir(U(tmp_.path()).c_str(), u"*.jpg", true, 4, false, nullptr, &counter), 5);
    EXPECT_EQ(Listed(files),
              (Paths{".hidden.jpg", "a.jpg", "b.JPG", "sub1/d.jpg", "sub1/deep/f.jpg"}));
    // The counter ends at the number of entries added: three files at the top, then sub1/d.jpg and
    // sub1/deep/f.jpg.
    EXPECT_EQ(counter.load(), 5u);

    files.RemoveAll();
    // The mask holds back files, not folders: the three folders and the only .gpx file make 4. It
    // does not stop the walk either, since sub1 does not match and is still entered.
    EXPECT_EQ(files.AddDir(U(root_).c_str(), u"*.gpx", true, 4, true), 4);
    EXPECT_EQ(Listed(files), (Paths{"sub1/", "sub1/deep/", "sub1/e.gpx", "sub2.jpg/"}));

    files.RemoveAll();
    // Order 3 puts the largest first: 10, 3, 2 and 1 bytes, then the two folders with size 0.
    // Between equals the later one found goes in front, which puts sub2.jpg before sub1.
    EXPECT_EQ(files.AddDir(U(root_).c_str(), u"*", false, 3, true), 6);
    EXPECT_EQ(Listed(files),
              (Paths{"a.jpg", "b.JPG", ".hidden.jpg", "c.txt", "sub2.jpg/", "sub1/"}));

    files.RemoveAll();
    std::atomic<bool> cancel{true};
    // The flag is set before the call, so the listing ends with no entry added.
    EXPECT_EQ(files.AddDir(U(root_).c_str(), u"*", true, 4, true, &cancel), 0);
}

// Linked folders are listed, but a link back to a folder being listed is not entered again:
// two such links in one folder would otherwise branch the walk without end.
TEST_F(FileListingTest, AddDirDoesNotWalkRoundLinksToAFolderAboveIt) {
    // The targets are relative to the link's own folder: "up" leads to sub1, "top" to the root of
    // the tree and "same" to sub1/deep.
    std::filesystem::create_directory_symlink("..", tmp_.File("sub1/deep/up"));
    std::filesystem::create_directory_symlink(tmp_.path(), tmp_.File("sub1/deep/top"));
    std::filesystem::create_directory_symlink("deep", tmp_.File("sub1/same"));
    CFileInfoArray files;
    // This is the earlier five files and one more, sub1/same/f.jpg. The link "same" is entered
    // because deep lies beside it, not above it, when the walk gets there; inside it, "up" and
    // "top" lead to folders already being listed and are not entered.
    EXPECT_EQ(files.AddDir(U(root_).c_str(), u"*.jpg", true, 4, false), 6);
    EXPECT_EQ(Listed(files), (Paths{".hidden.jpg", "a.jpg", "b.JPG", "sub1/d.jpg",
                                    "sub1/deep/f.jpg", "sub1/same/f.jpg"}));

    // From inside the loop the folders above are walked once, down to the start again.
    files.RemoveAll();
    // The 18 entries are 3 in deep itself, 4 in sub1 through "up", 6 in the root through "top", 4
    // in sub1 below that, and g.txt in sub2.jpg. On either way, deep and "same" are listed but not
    // entered, as both are the starting folder.
    EXPECT_EQ(files.AddDir(U(root_ + "sub1/deep").c_str(), u"*", true, 4, true), 18);
    const Paths listed = Listed(files);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "sub1/deep/up/deep/"), listed.end());
    // "sub1/deep/up/deep/" is 18 characters long, so a longer path beginning with it would be
    // something listed inside the starting folder a second time.
    for (const std::string& path : listed)
        EXPECT_FALSE(path.size() > 18 && path.rfind("sub1/deep/up/deep/", 0) == 0) << path;
}

TEST(FileInfoArray, EntriesGoBeforeTheFirstThatDoesNotPrecedeThem) {
    struct Item {
        const char* path;
        uint64_t size;
    };
    const Item items[] = {{"/b", 5}, {"/a", 3}, {"/c", 5}, {"/B", 1}, {"/a", 9}};
    struct Case {
        int order;
        std::vector<int> indexes;  // where each item went
        std::vector<int> final;    // items in the end, by their position above
    };
    // Orders 2 and 3 sort by size, up and down; 4 and 5 sort by path, up and down, with capitals
    // before small letters; 0 appends. Take order 2: /b (5) goes to 0, /a (3) to 0, and /c (5) to
    // 1, in front of the equal /b. Then /B (1) goes to 0 and the second /a (9) to the end at 4,
    // which leaves items 3, 1, 2, 0, 4.
    const Case cases[] = {
        {2, {0, 0, 1, 0, 4}, {3, 1, 2, 0, 4}}, {3, {0, 1, 0, 3, 0}, {4, 2, 0, 1, 3}},
        {4, {0, 0, 2, 0, 1}, {3, 4, 1, 0, 2}}, {5, {0, 1, 0, 3, 2}, {2, 0, 4, 1, 3}},
        {0, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        CFileInfoArray files;
        for (int i = 0; i < 5; ++i) {
            platform::FoundFile found;
            found.name = U(items[i].path);
            found.size = items[i].size;
            found.attributes = platform::kFileAttrNormal;
            CFileInfo info;
            // The item's position in the table travels as user data. It identifies the entry
            // afterwards, which the path could not do, as "/a" occurs twice.
            info.CreateFromFind(found, u"", static_cast<uint32_t>(i));
            EXPECT_EQ(files.AddFileInfo(info, c.order), c.indexes[static_cast<size_t>(i)])
                << "order " << c.order << " item " << i;
        }
        std::vector<int> final;
        for (int i = 0; i < files.GetSize(); ++i)
            final.push_back(static_cast<int>(files[i].GetUserData()));
        EXPECT_EQ(final, c.final) << "order " << c.order;
    }
}

// A listing puts its entries in all at once; they must land where inserting them one after the
// other would put them, equal keys included (the folders' sizes), also into an array that
// holds entries already, in the listing's order or in another one.
TEST_F(FileListingTest, AddDirPlacesEntriesAsInsertingEachInTurnWould) {
    auto paths = [](const CFileInfoArray& files) {
        std::vector<std::string> out;
        for (int i = 0; i < files.GetSize(); ++i) out.push_back(N(files[i].GetFilePath()));
        return out;
    };
    CFileInfoArray found;  // in the order the listing finds them
    // Order 0 appends, so this array keeps the order of finding. The 11 entries are the 8 files
    // and 3 folders of the tree.
    ASSERT_EQ(found.AddDir(U(root_).c_str(), u"*", true, 0, true), 11);
    for (int order : {0, 2, 3, 4, 5}) {
        // The three starting entries are sorted by "before", which may differ from "order". The
        // listing then meets an array that is not sorted its way, and its result still has to
        // match.
        for (int before : {0, 2, 5}) {
            CFileInfoArray listed;
            CFileInfoArray expected;
            for (CFileInfoArray* files : {&listed, &expected}) {
                files->AddFile(U(root_ + "sub1/e.gpx").c_str(), before);
                files->AddFile(U(root_ + "c.txt").c_str(), before);
                files->AddFile(U(root_ + "a.jpg").c_str(), before);
            }
            EXPECT_EQ(listed.AddDir(U(root_).c_str(), u"*", true, order, true), 11);
            // Entries must be replayed in the order they were found, because where equal keys land
            // depends on which came first.
            for (int i = 0; i < found.GetSize(); ++i) expected.AddFileInfo(found[i], order);
            EXPECT_EQ(paths(listed), paths(expected)) << "order " << order << " after " << before;
        }
    }
}

TEST_F(FileListingTest, AddFileInsertsWhatItFinds) {
    CFileInfoArray files;
    // The result is the index at which the entry went in, or -1 if nothing was found. With order
    // 2, c.txt has 1 byte and goes to 0, and a.jpg with 10 bytes goes behind it.
    EXPECT_EQ(files.AddFile(U(root_ + "c.txt").c_str(), 2), 0);
    EXPECT_EQ(files.AddFile(U(root_ + "a.jpg").c_str(), 2), 1);
    EXPECT_EQ(files.AddFile(U(root_ + "nothing").c_str(), 2), -1);
    EXPECT_EQ(files.GetSize(), 2);
}

TEST(FileInfo, ChecksumAndCrcRunOverTheFileAndContinue) {
    testsupport::TempFolder tmp;
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("check"), "123456789"));
    CFileInfo info;
    ASSERT_TRUE(info.Create(U(tmp.File("check")).c_str()));
    std::atomic<uint64_t> counter{0};
    // A limit of 0 means the whole file, and true starts from the beginning instead of going on
    // from the last run.
    EXPECT_EQ(info.GetCRC(0, true, nullptr, &counter), 0xCBF43926u);  // the CRC-32 check value
    EXPECT_EQ(counter.load(), 9u);
    info.GetCRC(1, true, nullptr, nullptr);  // the limit rounds up to 4 bytes
    // The run before stopped after "1234". This one goes on with "56789" and has to reach the same
    // CRC as a single pass.
    EXPECT_EQ(info.GetCRC(0, false, nullptr, nullptr), 0xCBF43926u);

    // Words "1234" + "5678" + the partial word "9" (its missing high bytes 0).
    uint32_t expected = 0x34333231u + 0x38373635u + 0x39u;
    // The bytes 31 32 33 34 form one word with the low byte first, 0x34333231. The next call
    // passes false and adds only the words after it.
    EXPECT_EQ(info.GetChecksum(4, true, nullptr, nullptr), 0x34333231u);
    EXPECT_EQ(info.GetChecksum(0, false, nullptr, nullptr), expected);
    EXPECT_EQ(info.GetChecksum(0, false, nullptr, nullptr), expected);  // nothing left to add
    // The limit of 100 is beyond the 9 bytes of the file, so the run ends with the file and gives
    // the full sum.
    EXPECT_EQ(info.GetChecksum(100, true, nullptr, nullptr), expected);

    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("big"), std::string(40000, '\1')));
    ASSERT_TRUE(info.Create(U(tmp.File("big")).c_str()));
    std::atomic<bool> cancel{true};
    counter = 0;
    // The cancel flag is already set, yet one block of 16384 bytes is added before it takes
    // effect: 4096 words of 0x01010101. The product wraps at 32 bits just as the running sum does.
    EXPECT_EQ(info.GetChecksum(0, true, &cancel, &counter), 4096u * 0x01010101u);
    EXPECT_EQ(counter.load(), 16384u);  // one block, then the cancel flag stops it
    cancel = false;
    // Going on from the cancelled run adds the other 23616 bytes, 5904 words, and brings the total
    // to 10000 words. A cancelled run therefore leaves a state that can be continued.
    EXPECT_EQ(info.GetChecksum(0, false, &cancel, &counter), 10000u * 0x01010101u);

    // A path with an unpaired surrogate names no file; the lookalike with U+FFFD is not read.
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("x\xEF\xBF\xBD"), "abcd"));
    platform::FoundFile broken;
    broken.name = u"x\xD800";
    broken.size = 4;
    broken.attributes = platform::kFileAttrNormal;
    info.CreateFromFind(broken, U(tmp.path() + "/").c_str(), 0);
    // Had the surrogate been replaced by U+FFFD on the way to UTF-8, the lookalike would be read
    // and give the word of "abcd", 0x64636261.
    EXPECT_EQ(info.GetChecksum(0, true, nullptr, nullptr), 0u);
}
