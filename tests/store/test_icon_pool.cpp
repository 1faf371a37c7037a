/*
 * Runs the system and project icon pools against real files in a temporary folder. The fixture
 * lays out a program, a project and a working folder and binds both shared pools to them; the
 * tests then import, delete, rename, copy and save, and compare the pools' lists with the bytes on
 * disk. An import copies a system icon into the working folder, and Save carries imports and
 * deletions on into the project folder. The pools are single instances that outlive a test, so
 * their state is set by the binding in the fixture.
 */
#include "store/projects/icon_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

// Keeps the list's own order, so comparing the result checks order as well as content.
std::vector<std::string> Names(const ProjectList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.count; ++i) out.push_back(N(list.entries[i].name));
    return out;
}

// A program folder with the system icons, a project folder with one icon of its own and an
// empty working copy, and both pools bound to them.
struct Pools {
    // Must stay the first member: the paths below are built from it in declaration order, and it
    // is destroyed last.
    TempFolder tmp;
    std::string program = tmp.File("program");
    std::string project = tmp.File("workspace/Trip");
    std::string working = tmp.File("program/ActiveProject/Trip");
    // References to the shared instances, not copies: what one test leaves in a pool is still
    // there until the next binding.
    SystemPoolIconMgr& system = SystemPoolIconMgr::Instance();
    ProjectIconMgr& pool = ProjectIconMgr::Instance();

    // The files are in place before the pools are bound. A test that alters the project folder by
    // hand calls Open again before it relies on the list.
    Pools() {
        for (const std::string& f : {program + "/icon", project + "/icon", working + "/icon"})
            fs::create_directories(f);
        // The content names its origin, so "system flag" and "project flag" stay distinguishable
        // after a copy under any file name.
        for (const char* icon : {"camera", "flag", "user_create"})
            WriteBytes(program + "/icon/" + icon + ".png", std::string("system ") + icon);
        WriteBytes(project + "/icon/flag.png", "project flag");
        system.SetRootFolder(U(program));
        pool.Open(U(project), U(working));
    }
    std::vector<std::string> Listed() {
        ProjectList list;
        pool.ListIcons(list);
        return Names(list);
    }
    // Reads the project folder itself rather than the pool, which shows what has been saved.
    // Directory iteration has no defined order, hence the sort.
    std::vector<std::string> SavedFiles() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(project + "/icon"))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(ProjectIconPool, ImportingNamesAndReusesEntries) {
    Pools p;
    EXPECT_EQ(p.pool.ImportSystemIcon(u"camera"), u"camera");
    EXPECT_EQ(p.pool.ImportSystemIcon(u"camera"), u"camera1");
    EXPECT_EQ(ReadBytes(p.working + "/icon/camera1.png"), "system camera");
    // Icons found in the folder are listed with their extension, imported ones without it.
    EXPECT_EQ(p.Listed(), (std::vector<std::string>{"flag.png", "camera", "camera1"}));
    // After a delete the next import takes the entry back.
    EXPECT_EQ(p.pool.DeleteIcon(u"camera"), 0);
    EXPECT_EQ(p.pool.ImportSystemIcon(u"camera"), u"camera");
    // Still flag.png, camera and camera1; an appended entry would make it 4.
    EXPECT_EQ(p.pool.GetEntries().count, 3);
    // Index 1 is the place camera got at its first import, right after flag.png at 0.
    EXPECT_EQ(p.pool.GetEntries().entries[1].state, ProjectIconMgr::kImported);
    // The system pool has no such icon: nothing changes.
    EXPECT_EQ(p.pool.ImportSystemIcon(u"anchor"), u"");
    EXPECT_EQ(p.pool.GetEntries().count, 3);
}

TEST(ProjectIconPool, FolderIconsAnswerToTheirFileNameImportedOnesToTheirName) {
    Pools p;
    EXPECT_EQ(N(p.pool.GetIconPath(u"flag.png")), p.project + "/icon/flag.png");
    EXPECT_EQ(p.pool.GetIconPath(u"flag"), u"");
    p.pool.ImportSystemIcon(u"user_create");
    EXPECT_EQ(N(p.pool.GetIconPath(u"user_create")), p.working + "/icon/user_create.png");
    EXPECT_EQ(p.pool.GetIconPath(u"user_create.png"), u"");
}

TEST(ProjectIconPool, AnImportNeverLandsOnTheFileOfAProjectIcon) {
    Pools p;
    // flag.png of the project is another icon than the system's flag.
    EXPECT_EQ(p.pool.ImportSystemIcon(u"flag"), u"flag1");
    p.pool.Save();
    EXPECT_EQ(ReadBytes(p.project + "/icon/flag.png"), "project flag");
    EXPECT_EQ(ReadBytes(p.project + "/icon/flag1.png"), "system flag");
    // Once the project's flag.png is deleted, its name is free again.
    p.pool.DeleteIcon(u"flag.png");
    EXPECT_EQ(p.pool.ImportSystemIcon(u"flag"), u"flag");
}

TEST(ProjectIconPool, DeletionsAreVisibleAtOnceAndReachTheFolderOnSave) {
    Pools p;
    p.pool.ImportSystemIcon(u"camera");
    EXPECT_EQ(p.pool.DeleteIcon(u"flag.png"), 0);
    EXPECT_EQ(p.Listed(), (std::vector<std::string>{"camera"}));
    EXPECT_EQ(p.pool.GetIconPath(u"flag.png"), u"");
    // The entry is gone from the list, but its file stays until Save.
    EXPECT_EQ(p.SavedFiles(), (std::vector<std::string>{"flag.png"}));
    p.pool.Save();
    EXPECT_EQ(p.SavedFiles(), (std::vector<std::string>{"camera.png"}));
    EXPECT_FALSE(p.pool.IsModified());
    // An imported icon keeps being found where it was imported.
    EXPECT_EQ(N(p.pool.GetIconPath(u"camera")), p.working + "/icon/camera.png");
    // Bound again, the pool lists what the folder holds.
    p.pool.Open(U(p.project), U(p.working));
    // The same icon now comes from the folder scan, so its name has gained the extension.
    EXPECT_EQ(p.Listed(), (std::vector<std::string>{"camera.png"}));
}

TEST(ProjectIconPool, SaveWithoutChangesTouchesNothing) {
    Pools p;
    // A file without an entry in the pool; copying the whole working folder would carry it into
    // the project.
    WriteBytes(p.working + "/icon/stray.png", "stray");
    fs::remove(p.project + "/icon/flag.png");  // a save would not bring it back either
    p.pool.Save();
    EXPECT_TRUE(p.SavedFiles().empty());
}

TEST(ProjectIconPool, CopyToTakesLiveIconsFromWhereTheyAre) {
    Pools p;
    // Written after the fixture bound the pool, so the pool is bound again to pick it up.
    WriteBytes(p.project + "/icon/gone.png", "gone");
    p.pool.Open(U(p.project), U(p.working));
    p.pool.ImportSystemIcon(u"camera");
    p.pool.DeleteIcon(u"gone.png");
    const std::string dest = p.tmp.File("copy");
    fs::create_directory(dest);
    // Nothing has been saved yet: camera exists only in the working folder, and gone.png still
    // lies in the project folder, so the copy has to go by the entries.
    p.pool.CopyTo(U(dest));
    EXPECT_EQ(ReadBytes(dest + "/flag.png"), "project flag");
    EXPECT_EQ(ReadBytes(dest + "/camera.png"), "system camera");
    EXPECT_FALSE(fs::exists(dest + "/gone.png"));
}

TEST(ProjectIconPool, AnEmptyPoolListsNothing) {
    Pools p;
    fs::remove(p.project + "/icon/flag.png");
    p.pool.Open(U(p.project), U(p.working));
    ProjectList list;
    // A leftover entry shows that listing clears the list even when there is nothing to add.
    ProjectList_Add(list, u"left", u"over");
    EXPECT_EQ(p.pool.ListIcons(list), 0);
    EXPECT_EQ(list.count, 0);
}

TEST(SystemIconPool, ListFindDelete) {
    Pools p;
    ProjectList list;
    EXPECT_EQ(p.system.ListIcons(list), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"camera.png", "flag.png", "user_create.png"}));
    EXPECT_EQ(N(p.system.GetIconPath(u"camera")), p.program + "/icon/camera.png");
    // Unlike the project pool, the system pool finds an icon with or without its extension.
    EXPECT_EQ(N(p.system.GetIconPath(u"camera.png")), p.program + "/icon/camera.png");
    EXPECT_EQ(p.system.DeleteIcon(u"camera"), kIconResultOk);
    // There is no save step here: the file goes at once, so the second delete finds nothing and
    // fails.
    EXPECT_FALSE(fs::exists(p.program + "/icon/camera.png"));
    EXPECT_EQ(p.system.DeleteIcon(u"camera"), kIconResultDeleteFailed);
}

TEST(IconFiles, ImportCheckAndRename) {
    Pools p;
    WriteBytes(p.tmp.File("anchor.png"), "my anchor");
    const std::u16string source = U(p.tmp.File("anchor.png"));
    EXPECT_FALSE(IconMgr_HasIconFile(p.system, source));
    EXPECT_EQ(IconMgr_ImportIconFile(p.system, source), u"anchor");
    EXPECT_TRUE(IconMgr_HasIconFile(p.system, source));
    WriteBytes(p.tmp.File("anchor.png"), "better anchor");
    // Importing the same file name again replaces the icon instead of numbering it.
    EXPECT_EQ(IconMgr_ImportIconFile(p.system, source), u"anchor");
    EXPECT_EQ(ReadBytes(p.program + "/icon/anchor.png"), "better anchor");

    // The cases run in order on the same folder. The successful rename comes last because it takes
    // away "anchor", which the refused ones need as their source.
    const struct {
        const char16_t* from;
        const char16_t* to;
        int result;
    } cases[] = {
        {u"anchor", u"flag", kIconResultNameTaken},  // both files stay
        {u"anchor", u"../escaped", kIconResultNameTaken}, {u"anchor", u"", kIconResultNameTaken},
        {u"missing", u"other", kIconResultMoveFailed},    {u"anchor", u"boat", kIconResultOk},
    };
    for (const auto& c : cases) EXPECT_EQ(IconMgr_RenameIcon(p.system, c.from, c.to), c.result);
    EXPECT_EQ(ReadBytes(p.program + "/icon/boat.png"), "better anchor");
    EXPECT_EQ(ReadBytes(p.program + "/icon/flag.png"), "system flag");
    EXPECT_FALSE(fs::exists(p.program + "/icon/anchor.png"));
    // From the icon folder, "../escaped" would have landed here, one level up.
    EXPECT_FALSE(fs::exists(p.program + "/escaped.png"));
}

}  // namespace
