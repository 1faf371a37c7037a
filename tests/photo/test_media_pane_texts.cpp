// What the media pane shows of a media file: the cells of its list and its full path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "photo/file_records.h"
#include "photo/media_file.h"
#include "photo/media_pane_texts.h"
#include "store/objects/store_creators.h"
#include "tests/photo/photo_fixture.h"
#include "tests/support/utf_text.h"

namespace {

using phototest::PhotoTest;
using testsupport::N;
using testsupport::U;

// Compares what the media pane shows of a media file with expected texts: the cells of its list
// row and its full path. Row asks for the cells of one file column by column, and Placemark
// supplies objects to bind, since the name and position cells come from the bound object. The name
// and date cells come from the file and stay the same whatever is bound.
class MediaPaneTextTest : public PhotoTest {
  protected:
    wivPOI_C* Placemark(const char16_t* name, double latitude, double longitude) {
        wivPoint mapPos;
        wivPoint_Set(mapPos, 0, 0);
        wivGeoPos pos;
        // Longitude goes in first, the reverse of this helper's own parameters.
        wivGeoPos_Set(pos, longitude, latitude, 400);
        return wivStore_CreatePOI(Store(), name, mapPos, pos, 0, nullptr, nullptr);
    }
    std::vector<std::string> Row(const CMediaFile& media, int latLongUnit) {
        std::vector<std::string> cells;
        // Going through all columns makes the comparisons cover their order and number too; a new
        // column needs a new expected cell.
        for (int column = 0; column < kMediaColumnCount; ++column)
            cells.push_back(N(MediaGrid_CellText(media, column, latLongUnit)));
        return cells;
    }
};

TEST_F(MediaPaneTextTest, CellsOfBoundAndUnboundFiles) {
    ASSERT_TRUE(testsupport::WriteBytes(File("clip.wav"), "RIFF"));
    CMediaFile media(U(File("clip.wav")), 0, 0, nullptr, Store());
    // The file was written just now, so its date is not known beforehand. The expected text is put
    // together from the media file's own date and time.
    const std::string date = N(media.GetDateText()) + " " + N(media.GetTimeText());
    EXPECT_EQ(N(MediaDateTimeText(media)), date);
    // With nothing bound, the name, latitude and longitude cells are empty, not zero.
    EXPECT_EQ(Row(media, 0), (std::vector<std::string>{"clip.wav", date, "", "", ""}));

    struct Case {
        double latitude, longitude;
        int unit;
        const char* lat;
        const char* lon;
    };
    // Degree texts drop the sign for a letter and cut the seconds: 33.8568 is 33 degrees, 0.8568 x
    // 60 = 51.408 gives 51 minutes, and 0.408 x 60 = 24.48 gives 24 seconds, south because the
    // value is negative.
    const Case cases[] = {
        {47.25, 8.5, 1, "47.250000\u00B0", "8.500000\u00B0"},
        {47.25, 8.5, 0, "47\u00B015'0\"N", "8\u00B030'0\"E"},
        {-33.8568, -151.2153, 1, "-33.856800\u00B0", "-151.215300\u00B0"},
        {-33.8568, -151.2153, 0, "33\u00B051'24\"S", "151\u00B012'55\"W"},
        // Any unit other than 0 is decimal degrees.
        {0, 0, 7, "0.000000\u00B0", "0.000000\u00B0"},
    };
    for (const Case& c : cases) {
        // Each round binds a new placemark to the same media file, so the cells must follow the
        // latest binding.
        media.SetBoundObject(Placemark(u"H\u00FCtte 'Alp'", c.latitude, c.longitude));
        EXPECT_EQ(Row(media, c.unit),
                  (std::vector<std::string>{"clip.wav", date, "H\u00FCtte 'Alp'", c.lat, c.lon}))
            << c.latitude << " " << c.longitude << " unit " << c.unit;
    }
}

TEST_F(MediaPaneTextTest, TheFullPathIsTheRecordsOne) {
    ASSERT_TRUE(testsupport::WriteBytes(File("a.avi"), "RIFF"));
    CMediaFile recorded(U(File("a.avi")), 0, 0, nullptr, Store());
    ASSERT_NE(recorded.GetFileRecord(), nullptr);
    EXPECT_EQ(MediaFullPath(recorded), U(File("a.avi")));
    wivTagDef_C* record =
        FileObj_Create(Store(), u"a.avi", u"/elsewhere/a.avi", kFileKindMedia, nullptr, nullptr);
    CMediaFile loaded(U(File("a.avi")), 0, 0, record, Store());
    // The record's path differs from the one the file was opened with, and the record's wins.
    EXPECT_EQ(MediaFullPath(loaded), u"/elsewhere/a.avi");
    // Without a store the file has no record: its own path stands.
    CMediaFile loose(U(File("a.avi")), 0, 0, nullptr, nullptr);
    EXPECT_EQ(MediaFullPath(loose), U(File("a.avi")));
}

}  // namespace
