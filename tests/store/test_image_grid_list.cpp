/*
 * Checks a list of image entries that is split between a saved project folder and a working copy.
 * Refresh fills the list from the saved folder, AddEntry creates new entries in the working
 * folder, and RemoveEntry only marks them; Save then brings the project folder into line. Entries
 * are folders or single files, depending on a switch set before the list is filled. The tests
 * compare the entries with their states, the paths the list reports and the files on disk.
 */
#include "store/projects/image_grid_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "store/projects/image_grid.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

// A project folder and a working copy, each with its "imagegrid" folder, and a list bound to
// them as the project manager binds it.
struct GridFixture {
    TempFolder tmp;
    std::string saved = tmp.File("project/imagegrid");
    std::string working = tmp.File("work/imagegrid");
    ImageGridList list;

    // Only the parent folders are made here; the "imagegrid" folders come from
    // CreateFolderIfMissing, using the paths the list itself returns. The saved folder is passed
    // with a trailing slash and the working folder without one, and the paths expected in the
    // tests have a single slash either way.
    explicit GridFixture(bool folders = true) {
        fs::create_directories(tmp.File("project"));
        fs::create_directories(tmp.File("work"));
        list.SetFolderEntries(folders);
        list.SetSavedFolder(U(saved + "/"));
        CreateFolderIfMissing(list.GetSavedFolder());
        list.SetWorkingFolder(U(working));
        CreateFolderIfMissing(list.GetWorkingFolder());
    }
    // Gives each entry as "name:state", in list order: 0 is an entry of the saved folder, 1 an
    // added one and 2 a removed one.
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const auto& e : list.GetEntries())
            out.push_back(N(e.name) + ":" + std::to_string(e.state));
        return out;
    }
};

// Unknown extensions, an empty one, one with its dot and a null pointer all give 0.
TEST(ImageTypeFromExtension, KnownExtensionsInAnyCase) {
    const struct {
        const char16_t* ext;
        int code;
    } cases[] = {{u"bmp", 1},  {u"GIF", 2},  {u"jpg", 3},  {u"JPG", 3},  {u"jpeg", 3}, {u"png", 4},
                 {u"ico", 5},  {u"Tiff", 6}, {u"tga", 7},  {u"pcx", 8},  {u"wbmp", 9}, {u"emf", 10},
                 {u"j2k", 11}, {u"j2c", 12}, {u"pgx", 13}, {u"ppm", 14}, {u"ras", 15}, {u"jpe", 0},
                 {u"", 0},     {u".jpg", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageTypeFromExtension(c.ext), c.code) << (c.ext ? N(c.ext) : "null");
    }
}

TEST(ImageGridList, RefreshListsTheSavedFolderNewestFirst) {
    GridFixture f;
    for (const char* name : {"alpha", "beta", "gamma.jpg"})
        fs::create_directory(f.saved + "/" + name);
    // The list holds folders here, so a plain file must not show up in it.
    WriteBytes(f.saved + "/loose.txt", "not a grid");
    f.list.Refresh();
    // Exactly the reverse of the order in which the folders were made.
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"gamma.jpg:0", "beta:0", "alpha:0"}));
    EXPECT_EQ(f.list.GetEntries().front().title, u"gamma");
    // An entry answers to its name and its title, without case.
    EXPECT_EQ(N(f.list.GetEntryPath(u"GAMMA")), f.saved + "/gamma.jpg");
    EXPECT_EQ(N(f.list.GetEntryPath(u"gamma.jpg")), f.saved + "/gamma.jpg");
    EXPECT_EQ(f.list.GetEntryPath(u"delta"), u"");
    EXPECT_FALSE(f.list.IsModified());
}

TEST(ImageGridList, AddedEntriesTakeFreeTitlesAndLiveInTheWorkingCopy) {
    GridFixture f;
    fs::create_directory(f.saved + "/Map");
    f.list.Refresh();
    // This picture is never written: for folder entries only its name matters, and AddEntry makes
    // an empty folder.
    const std::u16string source = U(f.tmp.File("pictures/map.jpg"));
    EXPECT_EQ(f.list.AddEntry(source), u"map1");  // "Map" is taken, whatever the case
    EXPECT_EQ(f.list.AddEntry(source), u"map2");
    EXPECT_TRUE(fs::is_directory(f.working + "/map1"));
    EXPECT_EQ(N(f.list.GetEntryPath(u"map2")), f.working + "/map2");
    EXPECT_TRUE(f.list.IsModified());

    // A removed entry frees its title.
    f.list.RemoveEntry(u"map1");
    EXPECT_EQ(f.list.GetEntryPath(u"map1"), u"");
    EXPECT_EQ(f.list.AddEntry(source), u"map1");
    // New entries go to the front and a removed one keeps its place. The second map1 therefore
    // stands before map2, while the first stays behind it with state 2.
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"map1:1", "map2:1", "map1:2", "Map:0"}));
}

TEST(ImageGridList, AThousandClashesGiveNoTitle) {
    GridFixture f;
    const std::u16string source = u"/pictures/x.png";
    EXPECT_EQ(f.list.AddEntry(source), u"x");
    // The plain title and the suffixes 1 to 1000 use up every candidate, so the next call returns
    // an empty title and adds no entry.
    for (int n = 1; n <= 1000; ++n) ASSERT_EQ(N(f.list.AddEntry(source)), "x" + std::to_string(n));
    const size_t before = f.list.GetEntries().size();
    EXPECT_EQ(f.list.AddEntry(source), u"");
    EXPECT_EQ(f.list.GetEntries().size(), before);
}

TEST(ImageGridList, SaveCarriesAdditionsAndRemovalsIntoTheProject) {
    GridFixture f;
    fs::create_directory(f.saved + "/old");
    WriteBytes(f.saved + "/old/full", "old picture");
    fs::create_directory(f.saved + "/kept");
    f.list.Refresh();

    // The old picture of a map is replaced by one of the same file name before saving.
    f.list.RemoveEntry(u"old");
    // The list now holds two entries called old, one removed and one added, and both stand for the
    // same folder name in the project.
    ASSERT_EQ(f.list.AddEntry(u"/elsewhere/old.jpg"), u"old");
    WriteBytes(f.working + "/old/full", "new picture");
    ASSERT_EQ(f.list.AddEntry(u"/elsewhere/fresh.png"), u"fresh");
    WriteBytes(f.working + "/fresh/full", "fresh picture");
    // Until the save the project folder keeps its last saved state.
    EXPECT_EQ(ReadBytes(f.saved + "/old/full"), "old picture");
    EXPECT_FALSE(fs::exists(f.saved + "/fresh"));

    // The removal of old has to take effect before the new old is copied in; the other way round
    // the new picture would be deleted.
    f.list.Save();
    EXPECT_EQ(ReadBytes(f.saved + "/old/full"), "new picture");
    EXPECT_EQ(ReadBytes(f.saved + "/fresh/full"), "fresh picture");
    EXPECT_TRUE(fs::is_directory(f.saved + "/kept"));
    // Removed entries leave the list and added ones become saved ones, without changing their
    // order.
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"fresh:0", "old:0", "kept:0"}));
    // After the save the path points into the project, no longer into the working copy.
    EXPECT_EQ(N(f.list.GetEntryPath(u"fresh")), f.saved + "/fresh");
    EXPECT_FALSE(f.list.IsModified());

    // Nothing changed: nothing is touched, even a file put into the working folder.
    fs::create_directory(f.working + "/stray");
    f.list.Save();
    EXPECT_FALSE(fs::exists(f.saved + "/stray"));
}

TEST(ImageGridList, NamesAreNeverPatterns) {
    GridFixture f;
    // Taken as a wildcard, "a*" would also match the other two folders, and the removal would
    // delete them.
    for (const char* name : {"a*", "ab", "ac"}) fs::create_directory(f.saved + "/" + name);
    f.list.Refresh();
    f.list.RemoveEntry(u"a*");
    f.list.Save();
    EXPECT_FALSE(fs::exists(f.saved + "/a*"));
    EXPECT_TRUE(fs::exists(f.saved + "/ab"));
    EXPECT_TRUE(fs::exists(f.saved + "/ac"));
}

TEST(ImageGridList, CopyToTakesLiveEntriesFromWhereTheyLive) {
    GridFixture f;
    for (const char* name : {"saved1", "gone"}) {
        fs::create_directory(f.saved + "/" + name);
        WriteBytes(f.saved + "/" + name + "/index", name);
    }
    f.list.Refresh();
    // Not saved, so the folder is still on disk; only the state of its entry keeps it out of the
    // copy.
    f.list.RemoveEntry(u"gone");
    f.list.AddEntry(u"/x/added.jpg");
    WriteBytes(f.working + "/added/index", "added");
    const std::string dest = f.tmp.File("copy");
    fs::create_directory(dest);
    EXPECT_TRUE(f.list.CopyTo(U(dest)));
    EXPECT_EQ(ReadBytes(dest + "/saved1/index"), "saved1");
    EXPECT_EQ(ReadBytes(dest + "/added/index"), "added");
    EXPECT_FALSE(fs::exists(dest + "/gone"));
}

TEST(ImageGridList, FileEntriesCopyTheSourceUnderItsNewName) {
    // With false the entries are single files, so the scan takes doc.pdf and skips the folder.
    GridFixture f(false);
    WriteBytes(f.saved + "/doc.pdf", "saved doc");
    fs::create_directory(f.saved + "/some folder");
    f.list.Refresh();
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"doc.pdf:0"}));
    WriteBytes(f.tmp.File("doc.txt"), "new doc");
    // Titles are compared without their extension: doc.pdf already holds "doc", so doc.txt becomes
    // doc1 and keeps its own extension.
    EXPECT_EQ(f.list.AddEntry(U(f.tmp.File("doc.txt"))), u"doc1");
    // For file entries the content is copied when the entry is added, not at the save.
    EXPECT_EQ(ReadBytes(f.working + "/doc1.txt"), "new doc");
    EXPECT_EQ(N(f.list.GetEntryPath(u"doc1")), f.working + "/doc1.txt");
    f.list.Save();
    EXPECT_EQ(ReadBytes(f.saved + "/doc1.txt"), "new doc");
}

}  // namespace
