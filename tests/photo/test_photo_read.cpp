// Photo records built from files: shot times, positions and camera values from the EXIF block
// in process, the tool only for photos without a date, orientation, and files that are broken,
// huge or oddly named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "photo/exif_date_time.h"
#include "photo/file_records.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

// Writes JPEGs with chosen tags or spoiled bytes, reads each into a photo record and compares the
// record with literals. The tool's run and start counts show which reader served a photo: one with
// a date in its EXIF block is read in process, one without goes through the tool. Tests that cover
// both readers therefore use the same tags twice and add or leave out DateTimeOriginal. Several
// tests also check that the source file keeps its bytes and that the work folder ends up empty.
uint64_t FileTime(const char* exifText) {
    return ParseExifDateTime(exifText);
}

// Sets a big-endian rational's denominator, found after its numerator, to 0.
void ZeroDenominator(const std::string& path, uint32_t numerator) {
    std::string bytes = testsupport::ReadBytes(path);
    // Numerator and denominator are four bytes each, high byte first, so 77/1 is 0 0 0 77 0 0 0 1.
    // Only the numerator's low byte is filled in, so it must be below 256.
    const std::string pattern = {0, 0, 0, static_cast<char>(numerator), 0, 0, 0, 1};
    const size_t at = bytes.find(pattern);
    ASSERT_NE(at, std::string::npos);
    // Offset 7 is the low byte of the denominator, which turns 77/1 into 77/0. The file keeps its
    // length, so the offsets inside the EXIF block still hold.
    bytes[at + 7] = 0;
    ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
}

class PhotoReadTest : public PhotoTest {};

// The three cases are the original date alone, the digitized date alone, and both with different
// values, where the original must win.
TEST_F(PhotoReadTest, ShotTimeFromTheOriginalElseTheDigitizedDateWithoutTheTool) {
    struct Case {
        std::vector<std::string> tags;
        const char* expected;
    } cases[] = {
        {{"-DateTimeOriginal=2008:05:03 14:22:07"}, "2008:05:03 14:22:07"},
        {{"-EXIF:CreateDate=2009:06:07 08:09:10"}, "2009:06:07 08:09:10"},
        {{"-DateTimeOriginal=2008:05:03 14:22:07", "-EXIF:CreateDate=2009:06:07 08:09:10"},
         "2008:05:03 14:22:07"},
    };
    for (const Case& c : cases) {
        const std::string path = File("dated.jpg");
        phototest::MakeJpeg(path, 64, 48);
        phototest::SetTags(path, c.tags);
        auto photo = Photo(path);
        EXPECT_TRUE(photo->IsImage());
        EXPECT_EQ(photo->GetShotTime(), FileTime(c.expected)) << c.expected;
        // An ASSERT, because the lines below dereference the file object.
        ASSERT_NE(photo->GetFileObject(), nullptr);
        EXPECT_EQ(std::u16string(photo->GetFileObject()->fName), u"dated.jpg");
        EXPECT_EQ(std::u16string(FileObj_GetPath(photo->GetFileObject())), phototest::U16(path));
        EXPECT_EQ(FileObj_GetKind(photo->GetFileObject()), kFileKindPhoto);
        // The link runs both ways: the file object reached from the photo leads back to that same
        // photo.
        EXPECT_EQ(FileObj_GetPhoto(photo->GetFileObject()), photo.get());
    }
    // The start count shows more than the run count would: the tool's process was not even
    // launched for these reads.
    EXPECT_EQ(tool.GetStartCount(), 0);
}

TEST_F(PhotoReadTest, APhotoWithoutDateRunsTheToolOnceAndIsNoImageWithoutIt) {
    const std::string path = File("plain.jpg");
    phototest::MakeJpeg(path, 64, 48);
    auto photo = Photo(path);
    EXPECT_TRUE(photo->IsImage());
    // The tool finds no date either, so the time stays 0, yet the photo still counts as an image.
    EXPECT_EQ(photo->GetShotTime(), 0u);
    EXPECT_EQ(tool.GetRunCount(), 1);

    // Without a tool the same file can no longer be read: the record is no image and has no file
    // object.
    SetExifTool(nullptr);
    auto without = Photo(path);
    EXPECT_FALSE(without->IsImage());
    EXPECT_EQ(without->GetFileObject(), nullptr);
    // The tool read a copy in the private work folder, which is gone again.
    EXPECT_TRUE(phototest::WorkFolderEntries().empty());
    struct stat st;
    ASSERT_EQ(stat(PhotoWorkFolder().c_str(), &st), 0);
    // The folder itself stays and is open to its owner only. The mask drops the file type bits
    // that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Both readers give one record for one photo: the same values, the names trimmed alike so that
// a camera is one camera.
TEST_F(PhotoReadTest, BothReadersGiveTheSameCameraValuesAndPosition) {
    // The make and model carry spaces to be trimmed, and the S and W references must turn 33.5 and
    // 151.25 negative. An exposure of 10/2496 is one part in 249.6 of a second, which both readers
    // must give as 250.
    const std::vector<std::string> values = {"-Make= Canon  ",
                                             "-Model=EOS 5D ",
                                             "-GPSLatitude=33.5",
                                             "-GPSLatitudeRef=S",
                                             "-GPSLongitude=151.25",
                                             "-GPSLongitudeRef=W",
                                             "-EXIF:Flash#=25",
                                             "-FocalLength=24.5",
                                             "-ExposureTime=10/2496",
                                             "-FNumber=5.6",
                                             "-ISO=400",
                                             "-ExposureCompensation=-0.7"};
    for (bool inProcess : {true, false}) {
        const std::string path = File(inProcess ? "a.jpg" : "b.jpg");
        phototest::MakeJpeg(path, 64, 48);
        std::vector<std::string> tags = values;
        // Only a photo without a date goes to the tool.
        if (inProcess) tags.push_back("-DateTimeOriginal=2008:05:03 14:22:07");
        phototest::SetTags(path, tags);
        // One tool serves both passes and its count keeps growing, so each pass checks the
        // difference: 0 runs in process, 1 through the tool.
        const int runsBefore = tool.GetRunCount();
        auto photo = Photo(path);
        ASSERT_TRUE(photo->IsImage());
        EXPECT_EQ(tool.GetRunCount() - runsBefore, inProcess ? 0 : 1);
        EXPECT_EQ(photo->GetMake(), u"Canon") << inProcess;
        EXPECT_EQ(photo->GetModel(), u"EOS 5D") << inProcess;
        double lat = 0, lon = 0, ele = 0;
        EXPECT_TRUE(photo->GetPosition(&lat, &lon, &ele));
        EXPECT_NEAR(lat, -33.5, 1e-9);
        EXPECT_NEAR(lon, -151.25, 1e-9);
        EXPECT_TRUE(photo->IsPosInFile());
        EXPECT_FALSE(photo->IsPosModified());
        EXPECT_TRUE(photo->GetFlash());
        EXPECT_DOUBLE_EQ(photo->GetFocalLength(), 24.5);
        EXPECT_EQ(photo->GetExposure(), 250) << inProcess;
        EXPECT_NEAR(photo->GetFNumber(), 5.6, 1e-9);
        EXPECT_EQ(photo->GetISO(), 400);
        EXPECT_NEAR(photo->GetExposureBias(), -0.7, 1e-9);
        EXPECT_TRUE(photo->GetReadProblem().empty());
    }
}

TEST_F(PhotoReadTest, CameraValueTable) {
    struct Case {
        std::vector<std::string> tags;
        // The lowest bit of the flash value decides: 25 and 1 are odd and mean fired, 16 and 0 are
        // even and mean not fired.
        bool flash;
        // A positive value is the denominator of a fraction of a second, a negative one is whole
        // seconds. So 1/62 is brought to the usual step 60, and 2.5 seconds become -2.
        int32_t exposure;
    } cases[] = {
        {{"-EXIF:Flash#=16", "-ExposureTime=1/62"}, false, 60},
        {{"-EXIF:Flash#=25", "-ExposureTime=1/125"}, true, 125},
        {{"-EXIF:Flash#=1", "-ExposureTime=2.5"}, true, -2},
        {{"-EXIF:Flash#=0", "-ExposureTime=1/1000"}, false, 1000},
    };
    for (const Case& c : cases) {
        const std::string path = File("values.jpg");
        phototest::MakeJpeg(path, 64, 48);
        std::vector<std::string> tags = c.tags;
        tags.push_back("-DateTimeOriginal=2008:05:03 14:22:07");
        phototest::SetTags(path, tags);
        auto photo = Photo(path);
        // The failure texts take the tags by position, so each case must list its flash tag first
        // and its exposure second.
        EXPECT_EQ(photo->GetFlash(), c.flash) << c.tags[0];
        EXPECT_EQ(photo->GetExposure(), c.exposure) << c.tags[1];
    }
}

// A rational with a zero denominator is not divided: the photo is read without a position and
// says why.
TEST_F(PhotoReadTest, AZeroGpsDenominatorGivesNoPosition) {
    for (bool inProcess : {true, false}) {
        const std::string path = File("zero.jpg");
        phototest::MakeJpeg(path, 64, 48);
        // The latitude of 77.5 has 77 whole degrees, stored as 77/1, which is the pattern the
        // helper looks for.
        std::vector<std::string> tags = {"-GPSLatitude=77.5", "-GPSLatitudeRef=N",
                                         "-GPSLongitude=10", "-GPSLongitudeRef=E"};
        if (inProcess) tags.push_back("-DateTimeOriginal=2008:05:03 14:22:07");
        phototest::SetTags(path, tags);
        ZeroDenominator(path, 77);
        auto photo = Photo(path);
        ASSERT_TRUE(photo->IsImage());
        // Starting from 1 shows that the call sets latitude and longitude to 0 even when it
        // returns false.
        double lat = 1, lon = 1, ele = 1;
        EXPECT_FALSE(photo->GetPosition(&lat, &lon, &ele)) << inProcess;
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 0);
        EXPECT_FALSE(photo->IsPosInFile());
        EXPECT_FALSE(photo->GetReadProblem().empty()) << inProcess;
    }
}

TEST_F(PhotoReadTest, OrientationIsTakenFromLandscapeStoredPhotosOnly) {
    using namespace phototest;  // the quadrant colours
    struct Case {
        // The orientation here is the tag written to the file, while the next field is what the
        // record must report. A 40 by 80 photo tagged 6 reports 0 and is shown as stored; a
        // landscape one tagged 3 reports 3 but is not turned either.
        int width, height, orientation;
        int32_t read;
        bool turned;
        std::vector<uint32_t> quadrants;  // of the shown image
    } cases[] = {
        {80, 40, 6, 6, true, {kBlue, kRed, kWhite, kGreen}},
        {80, 40, 8, 8, true, {kGreen, kWhite, kRed, kBlue}},
        {80, 40, 3, 3, false, {kRed, kGreen, kBlue, kWhite}},
        {40, 80, 6, 0, false, {kRed, kGreen, kBlue, kWhite}},
    };
    for (const Case& c : cases) {
        const std::string path = File("turn.jpg");
        phototest::MakeJpeg(path, c.width, c.height);
        phototest::SetTags(path, {"-Orientation#=" + std::to_string(c.orientation), "-Make=Cam",
                                  "-DateTimeOriginal=2008:05:03 14:22:07"});
        const std::string before = testsupport::ReadBytes(path);
        auto photo = Photo(path);
        EXPECT_EQ(photo->GetOrientation(), c.read);
        EXPECT_EQ(photo->GetOrgPath(), phototest::U16(path));
        // A turned photo is shown from another file, so its path differs from the original path;
        // otherwise the two are equal.
        EXPECT_EQ(photo->GetPath() != photo->GetOrgPath(), c.turned) << c.orientation;
        const std::string shown = platform::ToUtf8(photo->GetPath());
        const platform::RasterImage image = phototest::Decode(shown);
        EXPECT_EQ(image.width, c.turned ? c.height : c.width);
        EXPECT_TRUE(phototest::QuadrantsNear(image, c.quadrants)) << c.orientation;
        EXPECT_EQ(testsupport::ReadBytes(path), before);
        if (c.turned) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the path begins with the work folder.
            EXPECT_EQ(shown.rfind(PhotoWorkFolder(), 0), 0u);
            // The pixels of the copy are already turned. Had the tag kept 6 or 8, a viewer that
            // honours it would turn the picture a second time.
            EXPECT_EQ(phototest::Tag(shown, "Orientation"), "1");
            EXPECT_EQ(phototest::Tag(shown, "Make"), "Cam");
            EXPECT_EQ(phototest::Tag(shown, "DateTimeOriginal"), "2008:05:03 14:22:07");
        }
        // The turned copy lives as long as its photo, so the folder can be empty only after the
        // record is destroyed.
        photo.reset();
        EXPECT_TRUE(phototest::WorkFolderEntries().empty());
    }
}

TEST_F(PhotoReadTest, BrokenFilesGiveARightRecordOrNone) {
    const std::string good = File("good.jpg");
    phototest::MakeJpeg(good, 640, 480);
    phototest::SetTags(good, {"-DateTimeOriginal=2008:05:03 14:22:07"});
    const std::string bytes = testsupport::ReadBytes(good);
    // Cut or spoil the image data behind the headers.
    const size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const size_t middle = scan + (bytes.size() - scan) / 2;
    std::string corrupt = bytes;
    // Starting 20 bytes on leaves the marker and the scan header whole, and stopping two bytes
    // early keeps the end marker. Only compressed data is spoiled, so the date must still be read.
    for (size_t i = scan + 20; i < bytes.size() - 2; i += 7) corrupt[i] = '\x5A';
    std::string badExif = bytes;
    const size_t exif = badExif.find("Exif");
    // The six bytes skipped are "Exif" and its two zeros. The block is still recognised by name,
    // but its header and first entries are gone, so the photo is an image with shot time 0.
    for (size_t i = exif + 6; i < exif + 60; ++i) badExif[i] = '\xFF';
    struct Case {
        const char* name;
        std::string content;
        bool image;
        uint64_t shot;
    } cases[] = {
        {"empty.jpg", "", false, 0},
        {"text.jpg", "just some text\n", false, 0},
        {"half.jpg", bytes.substr(0, middle), true, FileTime("2008:05:03 14:22:07")},
        {"corrupt.jpg", corrupt, true, FileTime("2008:05:03 14:22:07")},
        {"badexif.jpg", badExif, true, 0},
        {"head.jpg", bytes.substr(0, 30), false, 0},
    };
    for (const Case& c : cases) {
        const std::string path = File(c.name);
        ASSERT_TRUE(testsupport::WriteBytes(path, c.content));
        auto photo = Photo(path);
        EXPECT_EQ(photo->IsImage(), c.image) << c.name;
        EXPECT_EQ(photo->GetFileObject() != nullptr, c.image) << c.name;
        EXPECT_EQ(photo->GetShotTime(), c.shot) << c.name;
        photo->GetThumbnail(120);  // whatever it gives, it must not fail badly
        EXPECT_EQ(testsupport::ReadBytes(path), c.content);
    }
    EXPECT_TRUE(phototest::WorkFolderEntries().empty());
}

// Names are never handed to the tool: it sees only copies under names of our own.
TEST_F(PhotoReadTest, OddNamesAreReadInProcessAndThroughTheTool) {
    // Indexed by the bool: 0 holds the undated photo, 1 the dated one. Tags are set under a plain
    // name, and the finished bytes are then written under the odd ones.
    std::string content[2];
    for (bool dated : {false, true}) {
        const std::string model = File("model.jpg");
        phototest::MakeJpeg(model, 64, 48);
        std::vector<std::string> tags = {"-Make=Cam", "-GPSLatitude=1", "-GPSLatitudeRef=N"};
        if (dated) tags.push_back("-DateTimeOriginal=2008:05:03 14:22:07");
        phototest::SetTags(model, tags);
        content[dated] = testsupport::ReadBytes(model);
    }
    // In an argument list a leading dash reads as an option, -execute ends a command, a line break
    // splits one argument in two and # starts a comment line.
    for (const char* name :
         {"-n \"quoted\".jpg", "-execute.jpg", "line\nbreak.jpg", "#x.JPG", "sp ace .jpeg"}) {
        // The dated photo is read in process and the undated one by the tool, so both readers meet
        // each name.
        for (bool dated : {true, false}) {
            const std::string path = File(name);
            ASSERT_TRUE(testsupport::WriteBytes(path, content[dated]));
            auto photo = Photo(path);
            ASSERT_TRUE(photo->IsImage()) << name;
            EXPECT_EQ(photo->GetMake(), u"Cam") << name << dated;
            EXPECT_EQ(photo->GetShotTime(), dated ? FileTime("2008:05:03 14:22:07") : 0) << name;
            EXPECT_EQ(photo->GetFileName(), phototest::U16(name));
        }
    }
}

TEST_F(PhotoReadTest, AHugePhotoIsDecodedScaledInBoundedMemory) {
    const std::string path = File("huge.jpg");
    phototest::MakeGreyJpeg(path, 20000, 20000);
    phototest::SetTags(path, {"-DateTimeOriginal=2008:05:03 14:22:07"});
    // The peak never falls, so the difference at the end covers the thumbnail, the reduced copy
    // and the shared image together.
    const long before = phototest::PeakRssKb();
    auto photo = Photo(path);
    ASSERT_TRUE(photo->IsImage());
    const platform::RasterImage* thumb = photo->GetThumbnail(120);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->width, 120);
    EXPECT_EQ(thumb->height, 120);
    // The limit of 760 applies to the longer side; on a square photo both sides reach it.
    ASSERT_TRUE(photo->SaveReducedCopy(phototest::U16(File("org.jpg")), 760));
    const platform::RasterImage copy = phototest::Decode(File("org.jpg"));
    EXPECT_EQ(copy.width, 760);
    EXPECT_EQ(copy.height, 760);
    // A quarter would be 5000 by 5000, or 25 megapixels, which is over the limit; an eighth is
    // 6.25.
    const platform::RasterImage* shown = photo->GetSharedImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 2500);  // an eighth, the largest fraction within 16 megapixels
    EXPECT_EQ(shown->height, 2500);
    // The pixels alone of a whole decode would take 1.6 GB.
    EXPECT_LT(phototest::PeakRssKb() - before, 1024L * 1024L);
}

TEST_F(PhotoReadTest, AddingDatedPhotosStartsNoTool) {
    const std::string model = File("model.jpg");
    phototest::MakeJpeg(model, 64, 48);
    phototest::SetTags(model, {"-DateTimeOriginal=2008:05:03 14:22:07", "-Make=Cam"});
    const std::string bytes = testsupport::ReadBytes(model);
    // The records are kept, so all 200 photos exist at the same time, as in a long photo list.
    std::vector<std::unique_ptr<CPhoto>> photos;
    for (int i = 0; i < 200; ++i) {
        const std::string path = File("p" + std::to_string(i) + ".jpg");
        // The tagged bytes are copied rather than tagged anew for each of the 200 files.
        ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
        photos.push_back(Photo(path));
        ASSERT_TRUE(photos.back()->IsImage());
    }
    EXPECT_EQ(tool.GetRunCount(), 0);
    EXPECT_EQ(tool.GetStartCount(), 0);
}

}  // namespace
