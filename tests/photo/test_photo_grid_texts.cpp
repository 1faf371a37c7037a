// What the photo list shows of a photo: its row of cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "photo/photo.h"
#include "photo/photo_grid_texts.h"
#include "store/objects/store_creators.h"
#include "tests/photo/photo_fixture.h"
#include "tests/support/utf_text.h"

namespace {

using testsupport::N;

// Each test photo gets its tags written to the file before the photo is made from it, and its
// cells are then read back in column order. All dated photos share one shot time, so a single date
// text can be expected in every row.
class PhotoGridTextTest : public phototest::PhotoTest {
  protected:
    std::unique_ptr<CPhoto> Dated(const std::string& name, std::vector<std::string> tags) {
        const std::string path = File(name);
        phototest::MakeJpeg(path, 32, 24);
        tags.push_back("-DateTimeOriginal=2008:05:03 14:22:07");
        phototest::SetTags(path, tags);
        return Photo(path);
    }
    // The loop runs to kPhotoColumnCount inclusive, so it also asks for one index past the last
    // column. With seven expected cells, the final empty one is the answer to that extra index.
    static std::vector<std::string> Row(const CPhoto& photo, int latLongUnit) {
        std::vector<std::string> cells;
        for (int column = 0; column <= kPhotoColumnCount; ++column)
            cells.push_back(N(PhotoGrid_CellText(photo, column, latLongUnit)));
        return cells;
    }
};

// The geotag cell follows the file, not the binding; the placemark cells follow the binding.
TEST_F(PhotoGridTextTest, RowsOfTaggedUntaggedBoundAndLoosePhotos) {
    auto loose = Dated("loose.jpg", {});
    auto tagged = Dated("tagged.jpg", {"-GPSLatitude=47.25", "-GPSLatitudeRef=N",
                                       "-GPSLongitude=8.5", "-GPSLongitudeRef=E"});
    const std::string date = N(loose->GetDateText()) + " " + N(loose->GetTimeText());
    // Unit 0 gives degrees, minutes and seconds with a hemisphere letter, unit 1 signed decimal
    // degrees.
    EXPECT_EQ(Row(*loose, 0), (std::vector<std::string>{"loose.jpg", date, "", "", "", "-", ""}));
    EXPECT_EQ(Row(*tagged, 1), (std::vector<std::string>{"tagged.jpg", date, "", "", "", "V", ""}));
    wivPoint mapPos;
    wivPoint_Set(mapPos, 0, 0);
    wivGeoPos pos;
    // Longitude comes first here. Latitude -33.8568 becomes 33 degrees, 0.8568 * 60 = 51.408
    // minutes, 0.408 * 60 = 24.48 seconds, shown as 24 with S.
    wivGeoPos_Set(pos, -151.2153, -33.8568, 0);
    wivPOI_C* hut = wivStore_CreatePOI(Store(), u"H\u00FCtte", mapPos, pos, 0, nullptr, nullptr);
    loose->SetBoundObject(hut, true);
    EXPECT_EQ(Row(*loose, 0),
              (std::vector<std::string>{"loose.jpg", date, "H\u00FCtte", "33\u00B051'24\"S",
                                        "151\u00B012'55\"W", "-", ""}));
    EXPECT_EQ(Row(*loose, 1),
              (std::vector<std::string>{"loose.jpg", date, "H\u00FCtte", "-33.856800\u00B0",
                                        "-151.215300\u00B0", "-", ""}));
}

}  // namespace
