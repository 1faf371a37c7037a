// The images and texts a photo record gives the panes and exports: thumbnail, reduced copies,
// copy names, time texts, comment and upload references.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "photo/exif_date_time.h"
#include "photo/file_records.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

// Dated photos of a size, so that no test here needs the tool to read them.
class PhotoImagesTest : public PhotoTest {
  protected:
    // The tags have to be in the file before Photo() is called on it. The two offsets, in minutes,
    // go straight to the photo.
    std::unique_ptr<CPhoto> Dated(const std::string& name, int width, int height,
                                  const char* shot = "2008:05:03 14:22:07", int32_t photoBias = 0,
                                  int32_t dispBias = 0) {
        const std::string path = File(name);
        phototest::MakeJpeg(path, width, height);
        phototest::SetTags(path, {std::string("-DateTimeOriginal=") + shot, "-Make=Cam"});
        return Photo(path, photoBias, dispBias);
    }
};

// Sets LC_TIME for the test's lifetime, so the texts come in the C locale's formats.
class TimeLocale {
  public:
    // The variable set is LC_ALL, which overrides LC_TIME and LANG. The old value is copied into a
    // string because the pointer from getenv may not survive the setenv below.
    explicit TimeLocale(const char* name) {
        const char* old = std::getenv("LC_ALL");
        if (old) m_old = old;
        m_had = old != nullptr;
        setenv("LC_ALL", name, 1);
    }
    // A variable that was unset is removed again rather than left behind as an empty string.
    ~TimeLocale() {
        if (m_had) {
            setenv("LC_ALL", m_old.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

  private:
    bool m_had = false;
    std::string m_old;
};

// The side limits the longer edge and the other edge is cut to whole pixels: 3000x2000 at 760
// gives 2000 * 760 / 3000 = 506.67, so 506. A 600x400 picture already fits and is not enlarged.
TEST_F(PhotoImagesTest, ReducedCopiesKeepTheAspectAndTheExifBlock) {
    struct Case {
        int width, height, side, outWidth, outHeight;
    } cases[] = {
        {3000, 2000, 760, 760, 506},
        {2000, 3000, 760, 506, 760},
        {600, 400, 760, 600, 400},
        {760, 760, 760, 760, 760},
    };
    for (const Case& c : cases) {
        auto photo = Dated("big.jpg", c.width, c.height);
        const std::string copy = File("org1.jpg");
        ASSERT_TRUE(photo->SaveReducedCopy(phototest::U16(copy), c.side));
        const platform::RasterImage image = phototest::Decode(copy);
        EXPECT_EQ(image.width, c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(image.height, c.outHeight) << c.width << "x" << c.height;
        // Four different colours in the quadrants would show up a copy that was turned or
        // mirrored.
        EXPECT_TRUE(phototest::QuadrantsNear(
            image, {phototest::kRed, phototest::kGreen, phototest::kBlue, phototest::kWhite}));
        EXPECT_EQ(phototest::Tag(copy, "DateTimeOriginal"), "2008:05:03 14:22:07");
        EXPECT_EQ(phototest::Tag(copy, "Make"), "Cam");
    }
}

TEST_F(PhotoImagesTest, AReducedCopyThatCannotBeMadeIsReported) {
    auto photo = Dated("p.jpg", 64, 48);
    // A target folder that does not exist fails both with a side to reduce to and with side 0.
    EXPECT_FALSE(photo->SaveReducedCopy(phototest::U16(File("no/such/folder/org.jpg")), 760));
    EXPECT_FALSE(photo->SaveReducedCopy(phototest::U16(File("no/such/folder/org.jpg")), 0));
    // Side 0 means no reduction: the copy equals the source byte for byte.
    ASSERT_TRUE(photo->SaveReducedCopy(phototest::U16(File("plain.jpg")), 0));
    EXPECT_EQ(testsupport::ReadBytes(File("plain.jpg")), testsupport::ReadBytes(File("p.jpg")));
    // With the source gone from disk the call must return false, even though the photo object
    // still exists.
    ASSERT_EQ(unlink(File("p.jpg").c_str()), 0);
    EXPECT_FALSE(photo->SaveReducedCopy(phototest::U16(File("gone.jpg")), 760));
}

TEST_F(PhotoImagesTest, TheFirstThumbnailIsKept) {
    auto photo = Dated("t.jpg", 300, 200);
    // The size sets the height here: 300x200 at 120 becomes 300 * 120 / 200 = 180 wide.
    const platform::RasterImage* thumb = photo->GetThumbnail(120);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->width, 180);
    EXPECT_EQ(thumb->height, 120);
    // A later request for 80 returns the same image, still 120 high, so callers must not rely on
    // the size they ask for. SaveThumbnail below writes this kept image too.
    EXPECT_EQ(photo->GetThumbnail(80), thumb);
    EXPECT_EQ(photo->GetThumbnail(80)->height, 120);
    ASSERT_TRUE(photo->SaveThumbnail(phototest::U16(File("p1.jpg"))));
    EXPECT_EQ(phototest::Decode(File("p1.jpg")).height, 120);
}

TEST_F(PhotoImagesTest, CopyNamesComeFromTheFileRecord) {
    auto photo = Dated("a.jpg", 64, 48);
    ASSERT_NE(photo->GetFileObject(), nullptr);
    // The name is the prefix, the record's id and ".jpg", so copies with different prefixes share
    // the number.
    const std::string id = std::to_string(photo->GetFileObject()->m_id);
    EXPECT_EQ(photo->GetCopyName(u"org"), phototest::U16("org" + id + ".jpg"));
    EXPECT_EQ(photo->GetCopyName(u"p"), phototest::U16("p" + id + ".jpg"));

    // A photo made while no tool is set gives an empty copy name, which callers have to expect.
    SetExifTool(nullptr);
    const std::string plain = File("plain.jpg");
    phototest::MakeJpeg(plain, 64, 48);
    auto none = Photo(plain);
    EXPECT_EQ(none->GetCopyName(u"org"), u"");
}

TEST_F(PhotoImagesTest, TimesInUtcAndInTheDisplayZone) {
    TimeLocale locale("C");
    // Both offsets are in minutes: UTC is shot time plus photoBias, and the shown time is UTC
    // minus dispBias. In the second case 10:30 - 480 minutes is 02:30 UTC, and 300 minutes less is
    // 21:30 on the day before, so the date changes too.
    struct Case {
        int32_t photoBias, dispBias;
        const char* utc;
        const char16_t* date;
        const char16_t* time;
    } cases[] = {
        {-480, 0, "2010:03:01 02:30:00", u"03/01/10", u"02:30:00"},
        {-480, 300, "2010:03:01 02:30:00", u"02/28/10", u"21:30:00"},
        {0, 0, "2010:03:01 10:30:00", u"03/01/10", u"10:30:00"},
        {60, -60, "2010:03:01 11:30:00", u"03/01/10", u"12:30:00"},
    };
    // One photo serves all cases, so a changed offset must take effect on a photo that already
    // exists.
    auto photo = Dated("z.jpg", 64, 48, "2010:03:01 10:30:00");
    for (const Case& c : cases) {
        photo->SetClockOffset(c.photoBias);
        photo->SetDisplayTimeOffset(c.dispBias);
        EXPECT_EQ(photo->GetUtcTime(), ParseExifDateTime(c.utc)) << c.photoBias;
        EXPECT_EQ(photo->GetDateText(), c.date) << c.photoBias << " " << c.dispBias;
        EXPECT_EQ(photo->GetTimeText(), c.time) << c.photoBias << " " << c.dispBias;
    }
}

TEST_F(PhotoImagesTest, PositionStateAndCommentReachTheRecord) {
    auto photo = Dated("c.jpg", 64, 48);
    // The values start at 7 to show that a failed GetPosition still writes, setting the latitude
    // to 0.
    double lat = 7, lon = 7, ele = 7;
    EXPECT_FALSE(photo->GetPosition(&lat, &lon, &ele));
    EXPECT_EQ(lat, 0);
    // A position set in memory counts as modified but not as being in the file.
    photo->SetPosition(1.5, 2.5, 3.5);
    EXPECT_TRUE(photo->GetPosition(&lat, &lon, &ele));
    EXPECT_TRUE(photo->IsPosModified());
    EXPECT_FALSE(photo->IsPosInFile());

    EXPECT_TRUE(photo->SetComment(u"At the \"hut\""));
    EXPECT_EQ(std::u16string(FileObj_GetUserText(photo->GetFileObject())), u"At the \"hut\"");
    // Unlike GetPosition, a failed GetFacebookRefs leaves the caller's id as it was.
    std::u16string id = u"-", src = u"-", thumb = u"-";
    EXPECT_FALSE(photo->GetFacebookRefs(&id, &src, &thumb));
    EXPECT_EQ(id, u"-");
    photo->SetFacebookRefs(u"1", u"http://x/s", u"http://x/t");
    ASSERT_TRUE(photo->GetFacebookRefs(&id, &src, &thumb));
    EXPECT_EQ(src, u"http://x/s");
    EXPECT_EQ(thumb, u"http://x/t");
}

TEST_F(PhotoImagesTest, TheSharedImageBelongsToOnePhoto) {
    auto a = Dated("a.jpg", 64, 48);
    auto b = Dated("b.jpg", 32, 16);
    const platform::RasterImage* image = a->GetSharedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(a->GetSharedImage(), image);
    // Asking for b's image may replace a's, so the pointer taken above is not used from here on.
    EXPECT_EQ(b->GetSharedImage()->width, 32);
    // b asked last. Once it is destroyed, c must get its own 20 pixel wide image and not what b
    // left behind.
    a.reset();
    b.reset();
    auto c = Dated("c.jpg", 20, 10);
    EXPECT_EQ(c->GetSharedImage()->width, 20);
}

}  // namespace
