#include "app/icon_image_pool.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_resources.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// A picture of one colour with a white top row, saved as PNG.
void WriteIcon(const std::string& path, int size, QRgb colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    for (int x = 0; x < size; ++x) image.setPixel(x, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// The program's icon folder under a temporary root, with the icons that ship under it.
class IconPoolTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::InstallQtImageKit();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        fs::create_directories(tmp_.File("user/icon"));
        fs::create_directories(tmp_.File("shipped"));
        WriteIcon(tmp_.File("user/icon/flag.png"), 16, qRgb(255, 0, 0));
        WriteIcon(tmp_.File("user/icon/big.png"), 48, qRgb(0, 0, 255));
        testsupport::WriteBytes(tmp_.File("user/icon/notes.png"), "not a picture");
        WriteIcon(tmp_.File("shipped/flag.png"), 16, qRgb(0, 255, 0));
        WriteIcon(tmp_.File("shipped/anchor.png"), 16, qRgb(0, 255, 0));
        pool_.SetRootFolder(platform::FromUtf8(tmp_.File("user")));
        pool_.SetShippedFolder(platform::FromUtf8(tmp_.File("shipped")));
    }
    void TearDown() override {
        pool_.SetShippedFolder(u"");
        platform::SetImageKit(nullptr);
        SetProgramResourceFolder("");
    }

    testsupport::TempFolder tmp_;
    SystemPoolIconMgr& pool_ = SystemPoolIconMgr::Instance();
};

TEST_F(IconPoolTest, IndexOfNamesWithTheBuiltInIconsBehind) {
    IconPool icons(pool_, 16, 16);
    EXPECT_EQ(icons.IndexOf(u"flag.png"), -1);  // nothing loaded yet
    icons.UpdateListFromIconMgr();
    const int route = 1, fallback = 0;
    const struct {
        const char16_t* name;
        int expected;
    } cases[] = {
        {u"Route", route},
        {u"DefaultRouteIcon", route},
        {u"route", fallback},
        {u"", fallback},
        {u"unknown", fallback},
        {u"notes.png", fallback},
        {u"../icon/flag.png", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icons.IndexOf(c.name), c.expected) << platform::ToUtf8(c.name);

    // The two built-in icons, then the readable icons of the pool: its own, then the shipped
    // ones it does not cover.
    ASSERT_EQ(icons.Images().size(), 5u);
    for (const platform::RasterImage& image : icons.Images()) {
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
    }
    const int flag = icons.IndexOf(u"flag.png"), anchor = icons.IndexOf(u"anchor.png"),
              big = icons.IndexOf(u"big.png");
    EXPECT_GE(flag, 2);
    EXPECT_GE(anchor, 2);
    EXPECT_GE(big, 2);
    EXPECT_EQ(icons.Images()[flag].At(8, 8), 0xFFFF0000u);  // the pool's own, not the shipped
    EXPECT_EQ(icons.Images()[flag].At(8, 0), 0u);           // white is transparent
    EXPECT_EQ(icons.Images()[big].At(8, 8), 0xFF0000FFu);   // scaled, not cut
    EXPECT_NE(icons.Images()[route].At(6, 5), 0u);          // the built-in icons were found
}

TEST_F(IconPoolTest, ShippedIconsAreListedAndFoundUnderThePoolsOwn) {
    ProjectList list;
    EXPECT_EQ(pool_.ListIcons(list), 4);
    EXPECT_EQ(platform::ToUtf8(pool_.GetIconPath(u"anchor")), tmp_.File("shipped/anchor.png"));
    EXPECT_EQ(platform::ToUtf8(pool_.GetIconPath(u"flag")), tmp_.File("user/icon/flag.png"));
    EXPECT_TRUE(IconMgr_HasIconFile(pool_, u"/elsewhere/anchor.png"));
    // A shipped icon cannot be deleted or renamed, and no icon may take its name.
    EXPECT_EQ(pool_.DeleteIcon(u"anchor"), kIconResultDeleteFailed);
    EXPECT_EQ(IconMgr_RenameIcon(pool_, u"big", u"anchor"), kIconResultNameTaken);
    EXPECT_EQ(IconMgr_RenameIcon(pool_, u"anchor", u"boat"), kIconResultMoveFailed);
    EXPECT_TRUE(fs::exists(tmp_.File("shipped/anchor.png")));
    EXPECT_TRUE(fs::exists(tmp_.File("user/icon/big.png")));
}

}  // namespace
