/*
 * Exercises the map pictures, icons and attachments of a project through a real CProjectMgr on a
 * temporary workspace. New and replacement pictures get their grid in the working copy, and a save
 * brings the changes into the project folder; closing without a save drops them. The tests
 * therefore look at both places before and after a step, and reopen the project to see what was
 * really stored.
 */
#include "store/projects/map_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "store/objects/map_record.h"
#include "store/projects/icon_pool.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_resources.h"
#include "store/records/object_records.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

void MakePicture(const std::string& path, int w, int h, Qt::GlobalColor colour) {
    fs::create_directories(fs::path(path).parent_path());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// A workspace with the project "Atlas" open, the image kit in place and messages collected.
class MapImages : public testing::Test {
  protected:
    void SetUp() override {
        platform::InstallQtImageKit();
        PrjSetMessageCallback([this](const std::u16string& text, int) {
            messages.push_back(N(text));
            return static_cast<int>(kPrjAnswerOk);
        });
        fs::create_directories(program + "/icon");
        fs::create_directories(workspace);
        WriteBytes(program + "/icon/camera.png", "camera icon");
        InstallProjectResources(mgr);
        mgr.InitWorkspace(U(program));
        ASSERT_EQ(mgr.SetWorkspacePath(U(workspace)), 0);
        std::u16string name = u"Atlas";
        int32_t result = -1;
        ASSERT_NE(mgr.CreateNewProject(name, result, false), nullptr);
        // Both files are called map.png but lie in different folders and have swapped sizes, so a
        // test can provoke a name clash and still tell which picture a grid came from.
        MakePicture(tmp.File("pics/map.png"), 500, 300, Qt::red);
        MakePicture(tmp.File("other/map.png"), 300, 500, Qt::blue);
        WriteBytes(tmp.File("broken.png"), "no picture");
    }
    void TearDown() override {
        mgr.CloseActiveProject();
        PrjSetMessageCallback(nullptr);
    }

    // Ties the result code to the returned pointer: 0 with a map, kPrjErrMapImage with null. An
    // ASSERT would not compile in a function that returns a value.
    wivMap_C* Insert(const std::string& source) {
        int32_t result = -1;
        wivMap_C* map = InsertMapImage(mgr, U(source), result);
        EXPECT_EQ(result, map ? 0 : kPrjErrMapImage);
        return map;
    }
    // Walks the map list of the active project and returns the first map of that name, or null,
    // which a test can take as proof that the map is gone.
    wivMap_C* FindMap(const char16_t* name) {
        wivObjList maps;
        wivProjectDB_ListMaps(mgr.GetActiveDB(), maps, nullptr, false, false);
        for (auto* pos = maps.GetHeadPosition(); pos;) {
            auto* map = static_cast<wivMap_C*>(maps.GetNext(pos));
            if (std::u16string(wivMap_GetName(map)) == name) return map;
        }
        return nullptr;
    }
    void Reopen() {
        int32_t result = -1;
        ASSERT_NE(mgr.OpenProject(u"Atlas", result), nullptr);
    }
    // This path ends in a separator, so the tests append a folder name directly; atlas has none
    // and needs a slash.
    std::string Working() { return N(mgr.GetActiveProjectPath()); }

    // tmp stands first because the paths below are built from it in declaration order, and so that
    // it outlives the project manager on destruction.
    TempFolder tmp;
    std::string program = tmp.File("program");
    std::string workspace = tmp.File("workspace");
    std::string atlas = workspace + "/Atlas";
    CProjectMgr mgr;
    std::vector<std::string> messages;
};

TEST_F(MapImages, GridsWaitInTheWorkingCopyUntilSaved) {
    wivMap_C* map = Insert(tmp.File("pics/map.png"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(N(wivMap_GetName(map)), "map");
    EXPECT_EQ(N(wivMap_GetFile(map)), "map");
    EXPECT_EQ(N(GetMapImagePath(map)), Working() + "imagegrid/map/full");
    EXPECT_EQ(QImage(QString::fromStdString(N(GetMapImagePath(map))), "JPG").size(),
              QSize(500, 300));
    // A second picture of the same file name gets a grid of its own.
    wivMap_C* second = Insert(tmp.File("other/map.png"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(N(wivMap_GetFile(second)), "map1");
    EXPECT_FALSE(fs::exists(atlas + "/imagegrid/map"));

    ASSERT_EQ(mgr.SaveActiveProject(), 0);
    // 500x300 and 300x500 both take six tiles, 3x2 and 2x3, so the first number is 7 for both and
    // the sizes at the end tell the grids apart.
    EXPECT_EQ(ReadBytes(atlas + "/imagegrid/map/index"), "1\r\n7 1 240 500 300");
    EXPECT_EQ(ReadBytes(atlas + "/imagegrid/map1/index"), "1\r\n7 1 240 300 500");

    // Opened again, the maps find their saved grids; a lost "full" is made again from tiles.
    Reopen();
    map = FindMap(u"map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(N(GetMapImagePath(map)), atlas + "/imagegrid/map/full");
    fs::remove(atlas + "/imagegrid/map/full");
    // GetMapImagePath does more than build a string here: it restores the missing full file before
    // it returns.
    EXPECT_TRUE(fs::exists(N(GetMapImagePath(map))));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MapImages, ClosingWithoutSavingDropsNewGrids) {
    ASSERT_NE(Insert(tmp.File("pics/map.png")), nullptr);
    EXPECT_EQ(mgr.CloseActiveProject(), 0);
    EXPECT_FALSE(fs::exists(atlas + "/imagegrid/map"));
    Reopen();
    EXPECT_EQ(FindMap(u"map"), nullptr);
    EXPECT_TRUE(ProjectImageGridFolder::Instance().List().GetEntries().empty());
}

TEST_F(MapImages, AFailedReplacementKeepsTheOldPicture) {
    wivMap_C* map = Insert(tmp.File("pics/map.png"));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(mgr.SaveActiveProject(), 0);

    // The old grid must survive both the failed call and the next save, so the map may give up its
    // file name only once the new grid has been built.
    EXPECT_EQ(ReplaceMapImage(map, U(tmp.File("broken.png"))), kPrjErrMapImage);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Can not open image file " + tmp.File("broken.png")});
    EXPECT_EQ(N(wivMap_GetFile(map)), "map");
    ASSERT_EQ(mgr.SaveActiveProject(), 0);
    EXPECT_TRUE(fs::exists(atlas + "/imagegrid/map/index"));
    EXPECT_EQ(N(GetMapImagePath(map)), atlas + "/imagegrid/map/full");

    // A good one takes over; the old grid leaves the project folder at the save.
    EXPECT_EQ(ReplaceMapImage(map, U(tmp.File("other/map.png"))), 0);
    EXPECT_EQ(N(wivMap_GetFile(map)), "map1");
    // The map already names map1 here, but the project on disk still needs the old grid in case
    // the change is never saved.
    EXPECT_TRUE(fs::exists(atlas + "/imagegrid/map/index"));
    ASSERT_EQ(mgr.SaveActiveProject(), 0);
    EXPECT_FALSE(fs::exists(atlas + "/imagegrid/map"));
    EXPECT_EQ(ReadBytes(atlas + "/imagegrid/map1/index"), "1\r\n7 1 240 300 500");

    int32_t result = -1;
    EXPECT_EQ(InsertMapImage(mgr, U(tmp.File("broken.png")), result), nullptr);
    EXPECT_EQ(result, kPrjErrMapImage);
}

TEST_F(MapImages, SaveAsCarriesLiveGridsAndIcons) {
    ASSERT_NE(Insert(tmp.File("pics/map.png")), nullptr);
    // The icon is asked for without its extension and stored as camera.png. Its content is plain
    // text, so the check below shows that the bytes are carried over unchanged.
    EXPECT_EQ(ProjectIconMgr::Instance().ImportSystemIcon(u"camera"), u"camera");
    int32_t result = -1;
    ASSERT_NE(mgr.SaveProjectAs(u"Atlas2", result), nullptr);
    const std::string copy = workspace + "/Atlas2";
    EXPECT_TRUE(fs::exists(copy + "/imagegrid/map/index"));
    EXPECT_EQ(ReadBytes(copy + "/icon/camera.png"), "camera icon");
    // Neither item was ever saved in Atlas, so the original project must stay without them.
    EXPECT_FALSE(fs::exists(atlas + "/imagegrid/map"));
    EXPECT_FALSE(fs::exists(atlas + "/icon/camera.png"));
    // The copy is the open project now, its grid and icon saved and unchanged.
    wivMap_C* map = FindMap(u"map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(N(GetMapImagePath(map)), copy + "/imagegrid/map/full");
    EXPECT_EQ(N(ProjectIconMgr::Instance().GetIconPath(u"camera.png")), copy + "/icon/camera.png");
}

TEST_F(MapImages, OldImageFoldersBecomeGridsWhenOpened) {
    mgr.CloseActiveProject();
    // The project is put back into the old layout while it is closed, so that the conversion runs
    // as part of opening it.
    fs::remove_all(atlas + "/imagegrid");
    MakePicture(atlas + "/image/north.png", 300, 200, Qt::green);
    Reopen();
    EXPECT_EQ(ReadBytes(atlas + "/imagegrid/north.png/index"), "1\r\n3 1 240 300 200");
    EXPECT_FALSE(fs::exists(atlas + "/image"));
    EXPECT_EQ(N(ProjectImageGridFolder::Instance().List().GetEntryPath(u"north.png")),
              atlas + "/imagegrid/north.png");

    // A picture that cannot be read keeps the old folder, so nothing is lost.
    mgr.CloseActiveProject();
    fs::remove_all(atlas + "/imagegrid");
    MakePicture(atlas + "/image/north.png", 300, 200, Qt::green);
    WriteBytes(atlas + "/image/south.png", "damaged");
    Reopen();
    EXPECT_TRUE(fs::exists(atlas + "/imagegrid/north.png/index"));
    EXPECT_TRUE(fs::exists(atlas + "/image/south.png"));
}

TEST_F(MapImages, AttachedFilesAreFoundWhereTheyLive) {
    mgr.CloseActiveProject();
    WriteBytes(atlas + "/attachfile/Notes.TXT", "saved");
    Reopen();
    // The lookup ignores case but returns the stored spelling.
    EXPECT_EQ(N(GetAttachmentPath(mgr, u"notes.txt")), atlas + "/attachfile/Notes.TXT");
    ProjectList& list = mgr.GetAttachmentList();
    ProjectList_Add(list, u"new.pdf", u".pdf");
    // State 1 sends the lookup to the working copy, and state 2 makes it return an empty path,
    // just like a name that is not in the list. The entry just added is the last one; the test
    // writes no new.pdf, so the path comes from the list alone.
    list.entries[list.count - 1].state = 1;
    EXPECT_EQ(N(GetAttachmentPath(mgr, u"NEW.pdf")), Working() + "attachfile/new.pdf");
    list.entries[0].state = 2;
    EXPECT_EQ(GetAttachmentPath(mgr, u"notes.txt"), u"");
    EXPECT_EQ(GetAttachmentPath(mgr, u"other.doc"), u"");
}

}  // namespace
