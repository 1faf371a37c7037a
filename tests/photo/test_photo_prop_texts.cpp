// The camera data the photo list's property grid shows, read from real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "photo/photo_prop_texts.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

// Builds a small JPEG with the tags a test asks for, reads it back as a photo and compares the
// text of its property rows with literals. Both tests go through one helper, which adds a shot
// date to the tags and returns the texts in row order, so a test can pick a row by its constant or
// compare the whole list.
class PhotoPropTextsTest : public PhotoTest {
  protected:
    std::vector<std::u16string> Values(const std::vector<std::string>& tags) {
        const std::string path = File("props.jpg");
        phototest::MakeJpeg(path, 64, 48);
        std::vector<std::string> all = tags;
        all.push_back("-DateTimeOriginal=2008:05:03 14:22:07");
        phototest::SetTags(path, all);
        auto photo = Photo(path);
        std::vector<std::u16string> values;
        for (int row = 0; row < kPhotoPropRowCount; ++row) {
            values.push_back(PhotoProp_ValueText(*photo, row, u"Yes", u"No"));
        }
        // The index just past the last row must give an empty text.
        EXPECT_EQ(PhotoProp_ValueText(*photo, kPhotoPropRowCount, u"Yes", u"No"), u"");
        return values;
    }
};

TEST_F(PhotoPropTextsTest, CameraValues) {
    const auto values =
        Values({"-Make=Maker", "-Model=Model 7", "-EXIF:Flash#=1", "-FocalLength=5.8",
                "-ExposureTime=1/250", "-FNumber=2.8", "-ISO=200", "-ExposureCompensation=-0.7"});
    // The date row is compared with itself, so its text is not fixed here. A focal length of 5.8
    // is cut to 5, not rounded.
    EXPECT_EQ(values, (std::vector<std::u16string>{u"props.jpg", values[kPhotoPropDateTime],
                                                   u"Maker", u"Model 7", u"Yes", u"5 mm",
                                                   u"1/250 sec", u"f/2.8", u"200", u"-0.7"}));
    EXPECT_NE(values[kPhotoPropDateTime].find(u" "), std::u16string::npos);
}

// Long exposures are whole seconds; a photo without camera values shows zeros and "No".
TEST_F(PhotoPropTextsTest, ExposuresAndAnEmptyRecord) {
    EXPECT_EQ(Values({"-ExposureTime=2.5"})[kPhotoPropExposure], u"2 sec");
    const auto empty = Values({});
    // The rows before the make are skipped: name and date are filled even without camera values.
    EXPECT_EQ(
        std::vector<std::u16string>(empty.begin() + kPhotoPropMake, empty.end()),
        (std::vector<std::u16string>{u"", u"", u"No", u"0 mm", u"0 sec", u"f/0.0", u"0", u"0.0"}));
}

}  // namespace
