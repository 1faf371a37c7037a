/*
 * Checks how a picture file becomes a grid folder of 240-pixel JPEG tiles at one or more scales,
 * with an index, a thumbnail and a full copy, and how that copy is made again from the tiles. The
 * tests draw PNG sources in a temporary folder, run a grid function and inspect the files it left
 * behind. The fixture installs the image kit and gathers messages, so that reported failures can
 * be checked too.
 */
#include "store/projects/image_grid.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "store/projects/prj_message.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

QImage Load(const std::string& path) {
    return QImage(QString::fromStdString(path), "JPG");
}

// A picture split into four coloured quarters, so that a tile shows where it was cut.
void MakePicture(const std::string& path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // The right and lower quarters take what the halving leaves over, so odd sizes have no
    // unpainted strip: a height of 999 splits into 499 and 500.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::blue);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::green);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    p.end();
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// JPEG is lossy: a colour is "near" when each channel is within a margin.
bool Near(QRgb pixel, QColor expected) {
    return std::abs(qRed(pixel) - expected.red()) < 40 &&
           std::abs(qGreen(pixel) - expected.green()) < 40 &&
           std::abs(qBlue(pixel) - expected.blue()) < 40;
}

// Counts up from image_1.jpg and stops at the first missing number, so a gap in the numbering
// gives too small a count.
int CountTiles(const std::string& folder) {
    int n = 0;
    while (fs::exists(folder + "/image_" + std::to_string(n + 1) + ".jpg")) ++n;
    return n;
}

class ImageGridTest : public testing::Test {
  protected:
    void SetUp() override {
        // Installed again for every test, because one test below sets the image kit to null.
        platform::InstallQtImageKit();
        PrjSetMessageCallback([this](const std::u16string& text, int style) {
            messages.push_back(platform::ToUtf8(text));
            EXPECT_EQ(style, kPrjMessageOk);
            return static_cast<int>(kPrjAnswerOk);
        });
    }
    // The callback captured this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { PrjSetMessageCallback(nullptr); }

    TempFolder tmp;
    std::vector<std::string> messages;
};

TEST_F(ImageGridTest, TilesScalesThumbnailAndIndexForPicturesOfSeveralSizes) {
    // Each further scale halves the one before, rounding down, and its tiles are numbered on from
    // the last. For 1000x999 the first scale has 5x5 tiles and the second, 500x499, has 3x3, which
    // makes 34; their last tiles measure 40x39 and 20x19. For 4000x3000 the four scales give 221 +
    // 63 + 20 + 6 = 310.
    const struct {
        int w, h;
        int tiles, scales;
        // The longer side becomes 240 and the other drops its fraction: 300 * 240 / 700 = 102.86
        // gives 102.
        int thumbW, thumbH;
        // Size of the last tile of the first scale and of the very last tile.
        QSize lastFirstScale, lastTile;
    } cases[] = {
        {100, 100, 1, 1, 240, 240, {100, 100}, {100, 100}},
        {480, 240, 2, 1, 240, 120, {240, 240}, {240, 240}},
        {300, 700, 6, 1, 102, 240, {60, 220}, {60, 220}},  // tall: thumbnail 240 high
        {1000, 999, 34, 2, 240, 239, {40, 39}, {20, 19}},
        {4000, 3000, 310, 4, 240, 180, {160, 120}, {20, 135}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        const std::string source = tmp.File(name + ".png");
        const std::string grid = tmp.File(name);
        MakePicture(source, c.w, c.h);
        fs::create_directory(grid);
        ASSERT_TRUE(ImageGrid_Build(U(grid), U(source)));

        EXPECT_EQ(CountTiles(grid), c.tiles);
        // The second line starts with one more than the tile count, then come the scales, the tile
        // size and the picture size: 480x240 gives "3 1 240 480 240".
        EXPECT_EQ(ReadBytes(grid + "/index"), "1\r\n" + std::to_string(c.tiles + 1) + " " +
                                                  std::to_string(c.scales) + " 240 " +
                                                  std::to_string(c.w) + " " + std::to_string(c.h));
        EXPECT_EQ(Load(grid + "/full").size(), QSize(c.w, c.h));
        EXPECT_EQ(Load(grid + "/thumbnail.jpg").size(), QSize(c.thumbW, c.thumbH));
        // Rounds up to whole tiles: 1000 pixels give 1239 / 240 = 5 columns.
        const int firstScaleTiles = ((c.w + 239) / 240) * ((c.h + 239) / 240);
        EXPECT_EQ(Load(grid + "/image_" + std::to_string(firstScaleTiles) + ".jpg").size(),
                  c.lastFirstScale);
        EXPECT_EQ(Load(grid + "/image_" + std::to_string(c.tiles) + ".jpg").size(), c.lastTile);
        EXPECT_EQ(Load(grid + "/image_1.jpg").size(),
                  QSize(std::min(c.w, 240), std::min(c.h, 240)));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ImageGridTest, TilesAreCutFromTheirPlaceInThePicture) {
    // At 480x480 the quarters match the four tiles exactly, so the centre of a tile lies far from
    // a colour edge, where JPEG would blur it.
    MakePicture(tmp.File("map.png"), 480, 480);
    fs::create_directory(tmp.File("grid"));
    ASSERT_TRUE(ImageGrid_Build(U(tmp.File("grid")), U(tmp.File("map.png"))));
    // Rows top to bottom, columns left to right.
    const QColor expected[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow};
    for (int t = 1; t <= 4; ++t) {
        const QImage tile = Load(tmp.File("grid/image_" + std::to_string(t) + ".jpg"));
        ASSERT_EQ(tile.size(), QSize(240, 240));
        EXPECT_TRUE(Near(tile.pixel(120, 120), expected[t - 1])) << t;
    }
}

TEST_F(ImageGridTest, UnreadablePicturesAreReported) {
    WriteBytes(tmp.File("broken.png"), "this is no picture");
    fs::create_directory(tmp.File("grid"));
    EXPECT_FALSE(ImageGrid_Build(U(tmp.File("grid")), U(tmp.File("broken.png"))));
    EXPECT_FALSE(ImageGrid_Build(U(tmp.File("grid")), U(tmp.File("missing.jpg"))));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Can not open image file " + tmp.File("broken.png"),
                                        "Can not open image file " + tmp.File("missing.jpg")}));
    EXPECT_FALSE(fs::exists(tmp.File("grid/index")));

    // Without an image kit nothing can be read.
    platform::SetImageKit(nullptr);
    // MakePicture goes through Qt directly, so this valid file is written even without a kit.
    MakePicture(tmp.File("fine.png"), 50, 50);
    EXPECT_FALSE(ImageGrid_Build(U(tmp.File("grid")), U(tmp.File("fine.png"))));
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(ImageGridTest, FullPictureIsRebuiltFromTheFirstScale) {
    // 500x300 needs 3x2 tiles, the edge ones cut to 20 wide or 60 high. The four pixels probed
    // below lie in the corner tiles 1, 3, 4 and 6, so a wrong order or offset shows.
    MakePicture(tmp.File("map.png"), 500, 300);
    const std::string grid = tmp.File("grid");
    fs::create_directory(grid);
    ASSERT_TRUE(ImageGrid_Build(U(grid), U(tmp.File("map.png"))));
    fs::remove(grid + "/full");
    EXPECT_TRUE(ImageGrid_RebuildFullImage(U(grid)));
    const QImage full = Load(grid + "/full");
    ASSERT_EQ(full.size(), QSize(500, 300));
    EXPECT_TRUE(Near(full.pixel(10, 10), Qt::red));
    EXPECT_TRUE(Near(full.pixel(490, 10), Qt::blue));
    EXPECT_TRUE(Near(full.pixel(10, 290), Qt::green));
    EXPECT_TRUE(Near(full.pixel(490, 290), Qt::yellow));

    // Without a usable index nothing is written.
    const struct {
        // Null means that no index file is written. The others have a different first line, a tile
        // size of zero, a negative width, a huge picture and a line cut short.
        const char* index;
    } bad[] = {{nullptr},
               {"2\r\n3 1 240 500 300"},
               {"1\r\n3 1 0 500 300"},
               {"1\r\n3 1 240 -5 300"},
               {"1\r\n3 1 240 60000 60000"},
               {"1\r\n3 1"}};
    for (const auto& b : bad) {
        fs::remove(grid + "/full");
        fs::remove(grid + "/index");
        if (b.index) WriteBytes(grid + "/index", b.index);
        EXPECT_FALSE(ImageGrid_RebuildFullImage(U(grid))) << (b.index ? b.index : "none");
        EXPECT_FALSE(fs::exists(grid + "/full"));
    }
}

TEST_F(ImageGridTest, OldImageFolderBecomesGrids) {
    const std::string project = tmp.File("project");
    fs::create_directories(project + "/image");
    fs::create_directories(project + "/imagegrid/stale");
    MakePicture(project + "/image/north.png", 300, 200);
    MakePicture(project + "/image/south.JPG", 100, 100);  // PNG bytes: read by content
    WriteBytes(project + "/image/notes.txt", "no picture");
    EXPECT_TRUE(ImageGrid_ConvertOldImageFolder(U(project)));

    EXPECT_FALSE(fs::exists(project + "/imagegrid/stale"));
    EXPECT_FALSE(fs::exists(project + "/imagegrid/notes.txt"));
    // 300x200 takes two tiles and 100x100 one, hence 3 and 2. The grid folder keeps the whole file
    // name with its extension.
    EXPECT_EQ(ReadBytes(project + "/imagegrid/north.png/index"), "1\r\n3 1 240 300 200");
    EXPECT_EQ(ReadBytes(project + "/imagegrid/south.JPG/index"), "1\r\n2 1 240 100 100");
    EXPECT_FALSE(fs::exists(project + "/imagegrid/north.png/full"));
    EXPECT_TRUE(fs::exists(project + "/imagegrid/north.png/thumbnail.jpg"));

    // A picture that cannot be read gets no grid, and the caller learns of it.
    WriteBytes(project + "/image/broken.png", "garbage");
    // The failure does not undo the rest, as north.png still has its grid. No message is sent, so
    // the return value is what tells the caller.
    EXPECT_FALSE(ImageGrid_ConvertOldImageFolder(U(project)));
    EXPECT_FALSE(fs::exists(project + "/imagegrid/broken.png"));
    EXPECT_TRUE(fs::exists(project + "/imagegrid/north.png/index"));
    EXPECT_TRUE(messages.empty());
}

}  // namespace
