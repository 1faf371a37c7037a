// The preview and the thumbnail strip over a real photo library, painted offscreen.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <vector>

#include "photo/ui/img_viewer.h"
#include "photo/ui/photo_list_wnd.h"
#include "tests/photo_ui/three_photos_fixture.h"

namespace {

class PhotoViewWidgetsTest : public phototest::ThreePhotosTest {
  protected:
    // The middle photo is current.
    void SetUp() override {
        ThreePhotosTest::SetUp();
        ASSERT_EQ(library->GetFirstPhoto(), photos[0]);
        library->SetCurPhoto(photos[1]);
    }
    static bool Near(QRgb pixel, QRgb expected) {
        return phototest::Near(0xFF000000u | pixel, 0xFF000000u | expected);
    }
};

TEST_F(PhotoViewWidgetsTest, TheViewerFramesTheCurrentPhoto) {
    CImgViewer viewer(*library);
    viewer.resize(420, 320);
    // A 4:3 photo fills the box 10 pixels inside the window, framed 5 pixels wide.
    QImage shot = viewer.grab().toImage();
    EXPECT_TRUE(Near(shot.pixel(110, 85), phototest::kRed));
    EXPECT_TRUE(Near(shot.pixel(310, 235), phototest::kWhite));
    EXPECT_EQ(shot.pixel(7, 100), QColor(Qt::white).rgb());
    EXPECT_NE(shot.pixel(2, 100), QColor(Qt::white).rgb());
    const QRgb background = shot.pixel(2, 100);
    // A photo whose file is gone shows the background only.
    std::filesystem::remove(dir.File("p0.jpg"));
    CPhoto::ReleaseSharedImage();
    library->SetCurPhoto(photos[0]);
    shot = viewer.grab().toImage();
    EXPECT_EQ(shot.pixel(210, 160), background);
    EXPECT_EQ(shot.pixel(7, 100), background);
    // Without a current photo nothing but the window's own background.
    library->SetCurPhoto(nullptr);
    shot = viewer.grab().toImage();
    EXPECT_EQ(shot.pixel(210, 160), viewer.palette().color(QPalette::Window).rgb());
}

TEST_F(PhotoViewWidgetsTest, TheStripDrawsNeighboursFromItsCache) {
    CPhotoListWnd strip(*library);
    strip.resize(1000, 60);
    // Cells 80 wide: the current photo around 500, its neighbours around 420 and 580.
    QImage shot = strip.grab().toImage();
    EXPECT_EQ(strip.ThumbnailCount(), 3u);
    EXPECT_EQ(shot.pixel(499, 1), QColor(0, 158, 255).rgb());
    EXPECT_TRUE(Near(shot.pixel(480, 20), phototest::kRed));
    EXPECT_TRUE(Near(shot.pixel(400, 20), phototest::kRed));
    EXPECT_TRUE(Near(shot.pixel(600, 40), phototest::kWhite));
    EXPECT_EQ(shot.pixel(660, 30), QColor(Qt::black).rgb());
    EXPECT_EQ(shot.pixel(340, 30), QColor(Qt::black).rgb());
    // A repaint reads no file.
    std::filesystem::remove(dir.File("p2.jpg"));
    shot = strip.grab().toImage();
    EXPECT_TRUE(Near(shot.pixel(600, 40), phototest::kWhite));
    // Turned, the current photo shows turned once its thumbnail is dropped.
    ASSERT_TRUE(library->RotatePhoto(photos[1], CPhoto::kRotateClockwise));
    strip.RemoveThumbnail(*photos[1]);
    EXPECT_EQ(strip.ThumbnailCount(), 2u);
    shot = strip.grab().toImage();
    EXPECT_EQ(strip.ThumbnailCount(), 3u);
    EXPECT_TRUE(Near(shot.pixel(490, 20), phototest::kBlue));
    EXPECT_EQ(shot.pixel(470, 30), QColor(Qt::black).rgb());
    // Without a current photo the strip shows the window's background, not black.
    library->SetCurPhoto(nullptr);
    shot = strip.grab().toImage();
    EXPECT_EQ(shot.pixel(500, 30), strip.palette().color(QPalette::Window).rgb());
}

TEST_F(PhotoViewWidgetsTest, ClicksChooseNeighbours) {
    CPhotoListWnd strip(*library);
    strip.resize(1000, 60);
    int clicked = 0;
    std::vector<CPhoto*> chosen;
    QObject::connect(&strip, &CPhotoListWnd::Clicked, [&] { ++clicked; });
    QObject::connect(&strip, &CPhotoListWnd::PhotoChosen,
                     [&](CPhoto* photo) { chosen.push_back(photo); });
    struct Case {
        int x;
        CPhoto* photo;
    } cases[] = {{500, nullptr},   {539, nullptr}, {540, photos[2]},
                 {459, photos[0]}, {620, nullptr}, {300, nullptr}};
    for (const Case& c : cases) {
        chosen.clear();
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(c.x, 30));
        if (c.photo) {
            EXPECT_EQ(chosen, std::vector<CPhoto*>{c.photo}) << c.x;
        } else {
            EXPECT_TRUE(chosen.empty()) << c.x;
        }
    }
    EXPECT_EQ(clicked, 6);
    library->SetCurPhoto(nullptr);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(540, 30));
    EXPECT_EQ(clicked, 6);
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
