/*
 * Runs the project manager against real folders in a temporary workspace: a new project must get
 * past a folder that can't be deleted, and pictures of an older layout must become folders of
 * tiles. The picture tests build the old "image" folder first and then call EnsureImageGrid, which
 * they judge only by the files it leaves on disk. Both parts work on the manager and temporary
 * folder of the shared planner fixture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "platform/image/qt_image_kit.h"
#include "store/projects/project_manager.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/undeletable.h"

namespace plannertest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;

// Tiles are numbered from 1 and the count stops at the first gap; a missing folder gives 0.
int CountTiles(const std::string& folder) {
    int n = 0;
    while (fs::exists(folder + "/image_" + std::to_string(n + 1) + ".jpg")) ++n;
    return n;
}

using PlannerProjectTest = PlannerTest;

TEST_F(PlannerProjectTest, CreatingBesideAFolderThatCannotBeDeletedTakesTheNextName) {
    const std::string stuck = tmp.File("ws/plannerPrj/attachfile/stuck.txt");
    ASSERT_TRUE(testsupport::WriteBytes(stuck, "x"));
    testsupport::Undeletable guard(stuck);
    ASSERT_TRUE(guard.ok()) << "cannot protect a file here";

    // The name goes in as a wish and comes back as the name taken.
    std::u16string name = kPlannerProjectName;
    int32_t result = -1;
    ASSERT_NE(mgr.CreateNewProject(name, result), nullptr);
    EXPECT_EQ(N(name), "plannerPrj_1");
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "plannerPrj_1");
    // The new project is empty and the plan model works in it.
    EXPECT_NE(NewPlan("Fresh"), nullptr);
    EXPECT_EQ(Sql("SELECT count(*) FROM POI WHERE fZero = 0;"), "1\n");
}

class PictureTilesTest : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        platform::InstallQtImageKit();
        // A project of an older layout: its pictures in "image", no "imagegrid" yet.
        fs::remove_all(tmp.File("ws/plannerPrj/imagegrid"));
        images = tmp.File("ws/plannerPrj/image");
        fs::create_directories(images);
    }
    void MakePicture(const std::string& name, int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(QString::fromStdString(images + "/" + name), "PNG"));
    }

    std::string images;
};

TEST_F(PictureTilesTest, APictureBecomesTilesOfOneLevel) {
    MakePicture("map.png", 1000, 500);
    mgr.EnsureImageGrid(kPlannerProjectName);
    const std::string grid = tmp.File("ws/plannerPrj/imagegrid/map.png");
    // Tiles are at most 240 pixels a side: 1000 / 240 rounds up to 5 columns and 500 / 240 to 3
    // rows, 15 tiles. The index gives one more, 16.
    EXPECT_EQ(CountTiles(grid), 15);
    EXPECT_EQ(ReadBytes(grid + "/index"), "1\r\n16 1 240 1000 500");
    EXPECT_TRUE(fs::exists(grid + "/thumbnail.jpg"));
    EXPECT_FALSE(fs::exists(images));
    // Done once: a second run leaves the grid alone.
    fs::remove(grid + "/thumbnail.jpg");
    mgr.EnsureImageGrid(kPlannerProjectName);
    EXPECT_FALSE(fs::exists(grid + "/thumbnail.jpg"));
}

TEST_F(PictureTilesTest, APictureThatCannotBeReadKeepsTheOldFolder) {
    MakePicture("map.png", 300, 200);
    ASSERT_TRUE(testsupport::WriteBytes(images + "/broken.png", "no picture"));
    // One unreadable picture keeps the whole old folder, map.png included, although that picture
    // gets its grid.
    mgr.EnsureImageGrid(kPlannerProjectName);
    EXPECT_EQ(ReadBytes(tmp.File("ws/plannerPrj/imagegrid/map.png/index")), "1\r\n3 1 240 300 200");
    EXPECT_TRUE(fs::exists(images + "/broken.png"));
    EXPECT_TRUE(fs::exists(images + "/map.png"));
}

TEST_F(PictureTilesTest, NamesLeadingOutOfTheWorkspaceAreRefused) {
    fs::create_directories(tmp.File("outside/image"));
    images = tmp.File("outside/image");
    MakePicture("map.png", 300, 200);
    // From the workspace this leads to the folder just made, which holds a picture ready to
    // convert, so only a refusal leaves it without a grid.
    mgr.EnsureImageGrid(u"../outside");
    mgr.EnsureImageGrid(u"");
    EXPECT_FALSE(fs::exists(tmp.File("outside/imagegrid")));
    EXPECT_TRUE(fs::exists(images + "/map.png"));
}

}  // namespace
}  // namespace plannertest
