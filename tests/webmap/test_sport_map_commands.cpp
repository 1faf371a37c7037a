// The sport map page's commands without a browser: which texts reach which handler with which
// arguments, in the table's order and token counts; and the texts the control shows for two of
// them, the location indicator and the marker range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "store/values/geo_pos.h"
#include "store/values/unit_formatter.h"
#include "tests/store/export_fixture.h"
#include "tests/support/utf_text.h"
#include "webmap/coordinate_text.h"
#include "webmap/marker_range_text.h"
#include "webmap/sport_map_commands.h"

namespace {

using testsupport::N;
using testsupport::U;

// Writes down what the page asked for.
class Host : public SportMapCommandHost_A {
  public:
    // Each handler flattens its call into one short string, numbers and flags included, so a table
    // row can state handler and arguments together. A swapped latitude and longitude would show as
    // a different text.
    void OnMapMouseMove(double latitude, double longitude) override {
        Note("move " + Number(latitude) + " " + Number(longitude));
    }
    void OnMapTypeChanged(const std::u16string& name, bool changed) override {
        // The flag becomes a word at the end, so the shared map type test can read from the text
        // alone whether Dispatch saw a new type.
        Note("type " + N(name) + (changed ? " changed" : " same"));
    }
    void OnWndZoomTo(double latitude, double longitude, int zoomLevel) override {
        Note("zoom " + Number(latitude) + " " + Number(longitude) + " " +
             std::to_string(zoomLevel));
    }
    void OnRefreshStatus(const std::u16string& status) override { Note("status " + N(status)); }
    void OnReloadGoogleMapPage() override { Note("reload"); }
    void OnAfterInitGData() override { Note("after init"); }
    void OnGenerateData() override { Note("data"); }

    // Calls in the order they came. The tests compare the whole vector, so a handler that ran
    // twice fails as surely as one that did not run.
    std::vector<std::string> seen;

  private:
    // The %g form drops trailing zeros: 24.5 gives "24.5" and 0.0 gives "0". It keeps six
    // significant digits, so coordinates in the command table must stay short or the expected text
    // no longer matches.
    static std::string Number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    void Note(const std::string& what) { seen.push_back(what); }
};

TEST(SportMapCommands, TheTableInItsOrderAndTokenCounts) {
    struct Case {
        const char* text;
        bool taken;
        bool cancelled;
        const char* seen;  // null: no handler ran
    };
    // Tokens are counted with "cmd" and the name included: mapMouseMove needs four, wndZoomTo five
    // and RefreshStatus eight, while GenerateData is also taken with two more. A leading S or W
    // makes the number negative, so S33.5 arrives as -33.5. Names and the prefix are matched by
    // case. The second flag is independent of the first: a text starting with "cmd:" is cancelled
    // even when no row of the table takes it, and a plain address is left to go on.
    const Case cases[] = {
        {"cmd:mapMouseMove:24.5:121.5", true, true, "move 24.5 121.5"},
        {"cmd:mapMouseMove:S33.5:W70.25", true, true, "move -33.5 -70.25"},
        {"cmd:mapMouseMove:24.5", false, true, nullptr},
        {"cmd:wndZoomTo:45.5:10.25:12", true, true, "zoom 45.5 10.25 12"},
        {"cmd:wndZoomTo:45.5:10.25", false, true, nullptr},   // four tokens
        {"cmd:wndZoomTo:45.5:10.25:", false, true, nullptr},  // the empty level vanishes
        {"cmd:wndZoomTo:x:y:z", true, true, "zoom 0 0 0"},
        {"cmd:RefreshStatus:1:12:45.5:10.25:0:true", true, true, "status 1:12:45.5:10.25:0:true"},
        // An empty field vanishes in the split: seven tokens, no handler.
        {"cmd:RefreshStatus:1::45.5:10.25:0:true", false, true, nullptr},
        {"cmd:RefreshStatus:1:12:45.5:10.25:0:true:x", false, true, nullptr},
        {"cmd:ReloadGoogleMapPage", true, true, "reload"},
        {"cmd:ReloadGoogleMapPage:now", false, true, nullptr},
        {"cmd:onAfterInitGData", true, true, "after init"},
        {"cmd:GenerateData", true, true, "data"},
        {"cmd:GenerateData:1:2", true, true, "data"},
        // Taken, nothing happens.
        {"cmd:onSelectPOI:9:1", true, true, nullptr},
        {"cmd:POIProperyEdit:1", true, true, nullptr},
        {"cmd:DestProperyEdit:1", true, true, nullptr},
        {"cmd:UserAddPOI", true, true, nullptr},
        {"cmd:UserAddDest:a:b:c:d", true, true, nullptr},
        {"cmd:POISaveAsTarget:1", true, true, nullptr},
        {"cmd:onInitLayout", true, true, nullptr},
        {"cmd:MapEditor", true, true, nullptr},
        // Not commands of this page, or no commands at all.
        {"cmd:onSelectPOI:9", false, true, nullptr},
        {"cmd:generatedata", false, true, nullptr},
        {"cmd:editInfo:9:1", false, true, nullptr},
        {"cmd:", false, true, nullptr},
        {"CMD:GenerateData", false, false, nullptr},
        {"https://example.org/", false, false, nullptr},
    };
    for (const Case& c : cases) {
        // A new host for each row, so that seen holds this row's calls and nothing left from the
        // row before.
        Host host;
        const SportMapCommands commands(host);
        bool cancel = false;
        const std::u16string text = U(c.text);
        // The text goes in as pointer and length, counted in UTF-16 units rather than bytes.
        EXPECT_EQ(commands.Dispatch(text.data(), static_cast<int>(text.size()), &cancel), c.taken)
            << c.text;
        EXPECT_EQ(cancel, c.cancelled) << c.text;
        // A null in the table turns into an empty vector, which also catches a handler that ran
        // for a command meant to do nothing.
        EXPECT_EQ(host.seen, c.seen ? std::vector<std::string>{c.seen} : std::vector<std::string>{})
            << c.text;
    }
}

TEST(SportMapCommands, TheLastMapTypeIsSharedByAllSportMaps) {
    Host first, second;
    const SportMapCommands a(first);
    const SportMapCommands b(second);
    // No cancel flag is passed here, so Dispatch has to accept a null pointer for it.
    const auto send = [](const SportMapCommands& commands, const char* text) {
        const std::u16string wide = U(text);
        commands.Dispatch(wide.data(), static_cast<int>(wide.size()), nullptr);
    };
    // Two command objects with separate hosts take turns. The first Earth counts as a change,
    // which needs the shared type to be something else when the test starts; the second object
    // then gets "same" although its own host never heard of Earth. NormalMap repeats this the
    // other way round.
    send(a, "cmd:mapTypeChanged:Earth");
    send(b, "cmd:mapTypeChanged:Earth");
    send(b, "cmd:mapTypeChanged:NormalMap");
    send(a, "cmd:mapTypeChanged:NormalMap");
    EXPECT_EQ(first.seen, (std::vector<std::string>{"type Earth changed", "type NormalMap same"}));
    EXPECT_EQ(second.seen, (std::vector<std::string>{"type Earth same", "type NormalMap changed"}));
    EXPECT_EQ(SportMap_LastMapType(), u"NormalMap");
}

// The program's string tables in English.
class SportMapTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        // Folder and language are set before the reload, so that the tables are read with both in
        // place. GTS_SOURCE_DIR must be set in the environment, because a std::string cannot be
        // built from the null that getenv returns otherwise.
        SetProgramResourceFolder(std::string(getenv("GTS_SOURCE_DIR")) + "/resources");
        SetDesiredUILanguage(kNeutralUILanguage);
        ReloadStringTables();
    }
    void TearDown() override {
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
};

TEST_F(SportMapTexts, TheLocationIndicator) {
    // Format 0 gives degrees, minutes and seconds with a letter for the hemisphere: 24.5 becomes
    // 24 degrees 30 minutes north. The literals are split after \xB0 because a hex escape runs on
    // through following hex digits and would swallow the 30. The trailing blanks are part of the
    // text compared.
    EXPECT_EQ(N(LocationIndicatorText(24.5, 121.5, 0)),
              "Latitude: 24\xC2\xB0"
              "30'0\"N \t Longitude: 121\xC2\xB0"
              "30'0\"E            ");
    // Format 1 keeps the sign instead of a letter and writes six decimals.
    EXPECT_EQ(N(LocationIndicatorText(-33.25, -70.5, 1)),
              "Latitude: -33.250000\xC2\xB0 \t Longitude: -70.500000\xC2\xB0            ");
}

TEST_F(SportMapTexts, TheMarkerRangeInEachDistanceUnit) {
    // One hour ahead of UTC for as long as this object lives. 06:07:08 UTC shows as 07:07:08, and
    // 23:30:00 as 00:30:00 of the next day, with no sign of the date.
    const exporttest::ZoneScope zone("CET-1");
    MarkerRangeInfo_S range;
    const wivTime t1 = writertest::FileTimeUtc(2009, 3, 5, 6, 7, 8);
    const wivTime t2 = writertest::FileTimeUtc(2009, 3, 5, 23, 30, 0);
    range.time1Low = t1.low;
    range.time1High = t1.high;
    range.time2Low = t2.low;
    range.time2High = t2.high;
    range.distance1 = 0.5;
    range.distance2 = 12.345;
    range.speed1 = 18.52;
    range.speed2 = 0;
    range.altitude1 = 400.5;
    range.altitude2 = -12;
    range.latitude1 = 47.0;
    range.longitude1 = 8.5;
    range.latitude2 = -33.123456789;
    range.longitude2 = -70.5;
    // The members in the JSON writer's order and layout.
    const std::string object =
        " { \"Distance\" : \"Distance\" , \"DistanceData1\" : \"%s\" , \"DistanceData2\" : "
        "\"%s\" , \"Elevation\" : \"Elevation\" , \"ElevationData1\" : \"%s\" , "
        "\"ElevationData2\" : \"%s\" , \"Marker1\" : \"Marker1\" , \"Marker1Lat\" : "
        "\"47.00000000\" , \"Marker1Lng\" : \"8.50000000\" , \"Marker2\" : \"Marker2\" , "
        "\"Marker2Lat\" : \"-33.12345679\" , \"Marker2Lng\" : \"-70.50000000\" , \"MarkerInfo\" "
        ": \"Marker Info\" , \"Speed\" : \"Speed\" , \"SpeedData1\" : \"%s\" , \"SpeedData2\" : "
        "\"%s\" , \"Time\" : \"Time (h:m:s)\" , \"TimeData1\" : \"07:07:08\" , \"TimeData2\" : "
        "\"00:30:00\" } ";
    struct Case {
        int unit;
        const char* figures[6];  // distances, elevations, speeds
    };
    // Inputs are kilometres, metres and km/h. Heights in feet are cut, not rounded: 400.5 m is
    // 1313.98 ft and shows as 1313. Short distances change to metres or feet in units 0 and 1,
    // while unit 2 stays in NM: 0.5 / 1.852 gives 0.3. Unit 5 yields dashes throughout.
    const Case cases[] = {
        {0, {"500 m", "12.3 km", "400 m", "-12 m", "18.52 km/h", "0.00 km/h"}},
        {1, {"1640 ft", "7.7 mi", "1313 ft", "-39 ft", "11.51 mph", "0.00 mph"}},
        {2, {"0.3 NM", "6.7 NM", "1313 ft", "-39 ft", "10.00 knot", "0.00 knot"}},
        {5, {"--", "--", "--", "--", "--", "--"}},
    };
    for (const Case& c : cases) {
        CUnitFormatter units;
        units.m_nDistanceUnit = c.unit;
        char expected[2048];
        std::snprintf(expected, sizeof expected, object.c_str(), c.figures[0], c.figures[1],
                      c.figures[2], c.figures[3], c.figures[4], c.figures[5]);
        EXPECT_EQ(N(MarkerRangeText(range, units)), expected) << c.unit;
    }
    // Points without a height (an indoor ride) have none to show, not the mark of none.
    range.hasAltitude = false;
    range.altitude1 = range.altitude2 = kGeoNoValue;
    // A formatter left at its defaults is expected to give the same metric figures as unit 0.
    // Distances and speeds keep their values; the missing heights affect the elevation pair alone.
    CUnitFormatter units;
    char expected[2048];
    std::snprintf(expected, sizeof expected, object.c_str(), "500 m", "12.3 km", "--", "--",
                  "18.52 km/h", "0.00 km/h");
    EXPECT_EQ(N(MarkerRangeText(range, units)), expected);
}

}  // namespace
