// Positions and shot times written into photos through the tool: what the tool reads back, the
// photo never lost or half written, and photos that may not be written left as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "photo/exif_date_time.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

class PhotoWriteTest : public PhotoTest {
  protected:
    // A dated photo (so reading it needs no tool) with a make to show the other tags stay.
    std::string Fixture(const std::string& name, const char* shot = "2008:05:03 14:22:07") {
        const std::string path = File(name);
        phototest::MakeJpeg(path, 64, 48);
        phototest::SetTags(path, {std::string("-DateTimeOriginal=") + shot, "-Make=Cam"});
        return path;
    }
};

TEST_F(PhotoWriteTest, TheToolReadsBackThePositionWritten) {
    struct Case {
        double lat, lon, ele;
        const char *latRef, *latitude, *lonRef, *longitude, *altRef, *altitude;
    } cases[] = {
        {47.5123, 8.25, 420.5, "N", "47.5123", "E", "8.25", "0", "420.5"},
        {-33.5, -151.25, -3.7, "S", "33.5", "W", "151.25", "1", "3.7"},
        {0, 0, 0, "S", "0", "W", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        const std::string path = Fixture("gps.jpg");
        const platform::RasterImage pixels = phototest::Decode(path);
        auto photo = Photo(path);
        photo->SetPosition(c.lat, c.lon, c.ele);
        ASSERT_TRUE(photo->WriteGps());
        EXPECT_TRUE(photo->IsPosInFile());
        EXPECT_FALSE(photo->IsPosModified());
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSLatitudeRef"), c.latRef);
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSLatitude"), c.latitude);
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSLongitudeRef"), c.lonRef);
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSLongitude"), c.longitude);
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSAltitudeRef"), c.altRef);
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSAltitude"), c.altitude);
        EXPECT_EQ(phototest::Tag(path, "GPS:GPSVersionID"), "2 2 0 0");
        EXPECT_EQ(phototest::Tag(path, "Make"), "Cam");
        EXPECT_EQ(phototest::Decode(path).pixels, pixels.pixels);
        EXPECT_TRUE(phototest::WorkFolderEntries().empty());

        // Read again, the photo has its position from the file.
        auto again = Photo(path);
        double lat = 0, lon = 0, ele = 0;
        EXPECT_TRUE(again->GetPosition(&lat, &lon, &ele));
        EXPECT_NEAR(lat, c.lat, 1e-6);
        EXPECT_NEAR(lon, c.lon, 1e-6);
        EXPECT_TRUE(again->IsPosInFile());
    }
}

TEST_F(PhotoWriteTest, APositionFromTheFileIsNotWrittenAgain) {
    const std::string path = Fixture("known.jpg");
    phototest::SetTags(path, {"-GPSLatitude=10", "-GPSLatitudeRef=N"});
    auto photo = Photo(path);
    EXPECT_TRUE(photo->IsPosInFile());
    EXPECT_TRUE(photo->WriteGps());
    auto unplaced = Photo(Fixture("unplaced.jpg"));
    EXPECT_TRUE(unplaced->WriteGps());
    EXPECT_EQ(tool.GetRunCount(), 0);
}

TEST_F(PhotoWriteTest, AnHourBackAcrossTheMonthEnd) {
    const std::string path = Fixture("time.jpg", "2010:03:01 00:30:00");
    const platform::RasterImage pixels = phototest::Decode(path);
    auto photo = Photo(path);
    const int64_t hour = 3600LL * 10000000;
    ASSERT_TRUE(photo->ShiftShotTime(-hour));
    EXPECT_EQ(photo->GetShotTime(), ParseExifDateTime("2010:02:28 23:30:00"));
    EXPECT_EQ(phototest::Tag(path, "DateTimeOriginal"), "2010:02:28 23:30:00");
    EXPECT_EQ(phototest::Decode(path).pixels, pixels.pixels);
    EXPECT_TRUE(phototest::WorkFolderEntries().empty());
}

TEST_F(PhotoWriteTest, APhotoWithoutShotTimeHasNoTimeToMove) {
    const std::string path = File("undated.jpg");
    phototest::MakeJpeg(path, 64, 48);
    const std::string before = testsupport::ReadBytes(path);
    auto photo = Photo(path);
    ASSERT_TRUE(photo->IsImage());
    EXPECT_FALSE(photo->ShiftShotTime(3600LL * 10000000));
    EXPECT_EQ(photo->GetShotTime(), 0u);
    EXPECT_EQ(testsupport::ReadBytes(path), before);
}

// The permission bits are the photo's read-only mark, for root too (the suite may run as root,
// who could write the file anyway): the write fails and the file stays byte for byte.
TEST_F(PhotoWriteTest, AReadOnlyPhotoOrFolderIsLeftAsItWas) {
    const std::string folder = File("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    struct Case {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
    } cases[] = {{"read-only photo", 0444, 0755}, {"read-only folder", 0644, 0555}};
    for (const Case& c : cases) {
        const std::string fixture = Fixture("p.jpg");
        const std::string path = folder + "/p.jpg";
        ASSERT_EQ(rename(fixture.c_str(), path.c_str()), 0);
        const std::string before = testsupport::ReadBytes(path);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        auto photo = Photo(path);
        photo->SetPosition(1, 2, 3);
        EXPECT_FALSE(photo->WriteGps()) << c.what;
        EXPECT_TRUE(photo->IsPosModified());
        EXPECT_FALSE(photo->IsPosInFile());
        EXPECT_FALSE(photo->ShiftShotTime(10000000)) << c.what;
        EXPECT_EQ(photo->GetShotTime(), ParseExifDateTime("2008:05:03 14:22:07"));
        EXPECT_EQ(testsupport::ReadBytes(path), before) << c.what;
        EXPECT_EQ(tool.GetRunCount(), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

TEST_F(PhotoWriteTest, TheNewFileKeepsThePhotosModeAndALinkStaysALink) {
    const std::string path = Fixture("real.jpg");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string link = File("link.jpg");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    auto photo = Photo(link);
    photo->SetPosition(5, 6, 7);
    ASSERT_TRUE(photo->WriteGps());
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(phototest::Tag(path, "GPS:GPSLatitude"), "5");
}

TEST_F(PhotoWriteTest, OddNamesAreWrittenThroughCopies) {
    for (const char* name : {"-n \"q\".jpg", "line\nbreak.jpg", "-execute.jpg"}) {
        const std::string path = File(name);
        ASSERT_TRUE(testsupport::WriteBytes(path, testsupport::ReadBytes(Fixture("m.jpg"))));
        auto photo = Photo(path);
        photo->SetPosition(-1.5, 2.5, 0);
        ASSERT_TRUE(photo->WriteGps()) << name;
        ASSERT_TRUE(photo->ShiftShotTime(60LL * 10000000)) << name;
        // The judge is a tool run of its own: argument lines cannot hold a line break.
        std::string out;
        ASSERT_EQ(
            testsupport::RunTool(
                {"exiftool", "-n", "-s3", "-GPSLatitude", "-DateTimeOriginal", "--", path}, &out),
            0);
        EXPECT_EQ(out, "-1.5\n2008:05:03 14:23:07\n") << name;
    }
}

// A tool that dies or hangs while it works on the second photo: that photo is left as it was,
// and a new tool, started at once or after the time limit, writes the third.
TEST_F(PhotoWriteTest, ABatchSurvivesAToolThatDiesOrHangs) {
    std::string version;
    ASSERT_TRUE(phototest::Judge().Run({"-ver"}, &version));  // started before the mark is set
    const std::string mark = "GTS_FAKE_TOOL_RUN=" + std::to_string(getpid());
    setenv("GTS_FAKE_TOOL_RUN", std::to_string(getpid()).c_str(), 1);
    for (const char* mode : {"die", "hang"}) {
        const bool hang = std::string(mode) == "hang";
        ExifToolProcess fake({phototest::FakeTool(mode, 2), 60000});
        SetExifTool(&fake);
        std::vector<std::string> paths;
        std::vector<std::string> before;
        std::vector<std::unique_ptr<CPhoto>> photos;
        for (int i = 0; i < 3; ++i) {
            paths.push_back(Fixture("batch" + std::to_string(i) + ".jpg"));
            before.push_back(testsupport::ReadBytes(paths.back()));
            photos.push_back(Photo(paths.back()));
            photos.back()->SetPosition(10 + i, 20, 30);
        }
        EXPECT_TRUE(photos[0]->WriteGps()) << mode;
        // The tool is up and answers the second photo's command at once, up to where it hangs:
        // a short limit finds it hung, and the new tool gets a long one again for its start.
        if (hang) fake.SetTimeLimit(2000);
        EXPECT_FALSE(photos[1]->WriteGps()) << mode;
        fake.SetTimeLimit(60000);
        EXPECT_TRUE(photos[2]->WriteGps()) << mode;
        EXPECT_EQ(testsupport::ReadBytes(paths[1]), before[1]) << mode;
        EXPECT_TRUE(photos[1]->IsPosModified());
        EXPECT_EQ(phototest::Tag(paths[0], "GPS:GPSLatitude"), "10");
        EXPECT_EQ(phototest::Tag(paths[2], "GPS:GPSLatitude"), "12");
        EXPECT_EQ(fake.GetStartCount(), 2) << mode;
        EXPECT_TRUE(phototest::WorkFolderEntries().empty());
        SetExifTool(&tool);
    }
    // Nothing the stand-ins started outlives them.
    EXPECT_EQ(phototest::ProcessesLeftWithEnvironment(mark), 0);
    unsetenv("GTS_FAKE_TOOL_RUN");
}

}  // namespace
