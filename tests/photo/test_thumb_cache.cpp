// The thumbnail strip's pictures: made once, from the file the photo shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "photo/thumb_cache.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

class ThumbCacheTest : public PhotoTest {
  protected:
    std::unique_ptr<CPhoto> DatedPhoto(const std::string& name, int width, int height) {
        const std::string path = File(name);
        phototest::MakeJpeg(path, width, height);
        phototest::SetTags(path, {"-DateTimeOriginal=2008:05:03 14:22:07"});
        return Photo(path);
    }
};

// After the first paint the file is not read again: the picture survives the file's removal.
TEST_F(ThumbCacheTest, MadeOnceAndKept) {
    auto photo = DatedPhoto("a.jpg", 64, 48);
    ThumbCache cache;
    const platform::RasterImage& first = cache.Get(*photo, 60);
    EXPECT_EQ(first.width, 74);
    EXPECT_EQ(first.height, 56);
    EXPECT_TRUE(phototest::QuadrantsNear(
        first, {phototest::kRed, phototest::kGreen, phototest::kBlue, phototest::kWhite}));
    std::filesystem::remove(File("a.jpg"));
    EXPECT_EQ(&cache.Get(*photo, 120), &first);
    EXPECT_EQ(cache.Get(*photo, 120).width, 74);
    EXPECT_EQ(cache.Size(), 1u);
}

// A turned photo shows turned once its thumbnail is dropped.
TEST_F(ThumbCacheTest, ARotationShowsAfterRemove) {
    auto photo = DatedPhoto("b.jpg", 64, 48);
    ThumbCache cache;
    EXPECT_EQ(cache.Get(*photo, 60).width, 74);
    ASSERT_TRUE(photo->Rotate(CPhoto::kRotateClockwise));
    EXPECT_EQ(cache.Get(*photo, 60).width, 74);
    cache.Remove(*photo);
    const platform::RasterImage& turned = cache.Get(*photo, 60);
    EXPECT_EQ(turned.height, 56);
    EXPECT_LT(turned.width, turned.height);
    // Clockwise: the bottom left (blue) comes to the top left.
    EXPECT_TRUE(phototest::QuadrantsNear(
        turned, {phototest::kBlue, phototest::kRed, phototest::kWhite, phototest::kGreen}));
}

// A deleted or broken file gives an empty picture, kept so that painting does not retry it.
TEST_F(ThumbCacheTest, UnreadableFilesGiveAnEmptyPicture) {
    auto gone = DatedPhoto("gone.jpg", 64, 48);
    auto broken = DatedPhoto("broken.jpg", 64, 48);
    std::filesystem::remove(File("gone.jpg"));
    std::filesystem::resize_file(File("broken.jpg"), 300);
    ThumbCache cache;
    EXPECT_TRUE(cache.Get(*gone, 60).IsEmpty());
    EXPECT_TRUE(cache.Get(*broken, 60).IsEmpty());
    EXPECT_EQ(cache.Size(), 2u);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
