// The sport map control's page as text and the content it is made of: the golden pages of an
// empty control and a route report, an activity's page read back by node, the China map, the
// language tables, the page files the controls share, the position marker's picture, and the
// data answer with the view it zooms to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_value.h"
#include "base/wide_text_buffer.h"
#include "store/values/china_grid.h"
#include "tests/store/export_fixture.h"
#include "tests/webmap/map_page_test_util.h"
#include "tests/webmap/sport_log_fake.h"
#include "webmap/map_page_language.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_viewport.h"
#include "webmap/sport_map_content.h"
#include "webmap/sport_map_page.h"

using mappagetest::SportLog;
using writertest::U8;

namespace {

// %27 is a percent-encoded apostrophe. The activity test expects it to reach gvsProductPath still
// encoded.
constexpr char16_t kWebBase[] = u"file:///opt/gts/share/it%27s/";

// The result points into the content's two lists instead of copying them, so the content must
// outlive it; do not pass a temporary.
SportMapPageInputs Inputs(const SportMapContent& content) {
    SportMapPageInputs in;
    in.lines = &content.lines;
    in.markers = &content.markers;
    in.sportType = content.sportType;
    in.photoFolder = u"/tmp/photos";
    in.webBase = kWebBase;
    in.tileUrl = u"https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    // Derived from the address just set, so a test that changes tileUrl afterwards has to set the
    // attribution again.
    in.tileAttribution = MapPane_TileAttribution(in.tileUrl);
    return in;
}

std::string PageOf(const SportMapPageInputs& in) {
    quvoWTextBuf_C text;
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and cannot
    // stand in a function that returns a string.
    EXPECT_TRUE(SportMap_WritePage(in, text));
    return U8(std::u16string(text.GetText(), text.GetLength()));
}

TEST(SportMapPage, AnEmptyControl) {
    const SportMapContent none;
    const std::string page = PageOf(Inputs(none));
    writertest::ExpectGoldenText(page, "webmap/sport_map_empty.htm");
    // Even with nothing to show, both arrays are declared, so the page's script finds empty arrays
    // instead of undefined names.
    EXPECT_NE(page.find("\tgvoaMarkers = [\n\n\t];\n\tgvoaLines = [\n\n\t];\n"), std::string::npos);
    EXPECT_NE(page.find("\"fileName\" : \"POI_other.png\""), std::string::npos);
    EXPECT_NE(page.find("\"enableEditMap\" : false"), std::string::npos);
}

TEST(SportMapPage, ARouteReport) {
    exporttest::Fixture f;
    SportLog log;
    SportMapContent content;
    // No activities, just a line given beside them: that is enough for a page, with one line and
    // no markers.
    ASSERT_TRUE(SportMap_CollectPage({}, f.evening, &log, content));
    SportMapPageInputs in = Inputs(content);
    in.enableEditMap = true;
    const std::string page = PageOf(in);
    writertest::ExpectGoldenText(page, "webmap/sport_map_route.htm");
    // Evaluates the expression against the page's own data script and returns it as JSON, which
    // checks that the page parses as script and not merely that it matches the golden text.
    EXPECT_EQ(mappagetest::RunDataScript(f.dir.path(), page,
                                         "[gvoaMarkers.length, gvoaLines.length, "
                                         "gvoaLines[0].name, gvoInitOption.enableEditMap]"),
              "[0,1,\"Evening\",true]");
}

TEST(SportMapPage, AnActivityWithItsPlacemarksAsNodeReadsIt) {
    exporttest::Fixture f;
    SportLog log;
    CSportTrack* ride = log.AddActivity(f.ridge);
    // Sport types are looked up by track. Type 0 leads to POI_cycling.png in the icon expected
    // below.
    log.types[ride] = 0;
    SportMapContent content;
    ASSERT_TRUE(SportMap_CollectPage({ride}, nullptr, &log, content));
    SportMapPageInputs in = Inputs(content);
    in.enableGraphMarker = true;
    in.enableEarthView = false;
    in.enableEditMap = true;
    in.mapType = 2;
    // A setting that tries to end the script block stays inside its string.
    in.tileAttribution = u"</script><b>x</b>";
    // An unescaped closing tag in the line's name or the attribution would end the script block
    // early and leave broken script. The question about gvbChinaMap goes through typeof because
    // the name is not declared on this page, and reading it directly would throw.
    const std::string json = mappagetest::RunDataScript(
        f.dir.path(), PageOf(in),
        "{markers: gvoaMarkers.map(m => m.name), lines: gvoaLines.map(l => l.name), "
        "icon: gvoInitOption.iconPosOpt, marker: gvoInitOption.enableGraphMarker, "
        "earth: gvoInitOption.enableEarthView, type: gvoInitOption.mapType, "
        "credit: gvoInitOption.tileAttribution, product: gvsProductPath, "
        "china: typeof gvbChinaMap, onload: window.onload === mapMain}");
    // Both texts with a closing script tag come back whole, so the escaping must be one that the
    // script's string syntax undoes.
    EXPECT_EQ(json,
              "{\"markers\":[\"Bridge\"],\"lines\":[\"Ridge & <Caf\xC3\xA9> \\\"1\\\" ]]> "
              "</script>\"],\"icon\":{\"anchorX\":24,\"anchorY\":47,\"fileName\":"
              "\"POI_cycling.png\",\"height\":48,\"relPath\":\"web/js/imgctrl/images/\","
              "\"width\":48},\"marker\":true,\"earth\":false,\"type\":2,\"credit\":"
              "\"</script><b>x</b>\",\"product\":\"file:///opt/gts/share/it%27s/\","
              "\"china\":\"undefined\",\"onload\":true}");
}

TEST(SportMapPage, TheChinaMapMovesEveryPosition) {
    exporttest::Fixture f;
    wivPOI_C* gate = wivPOI_Create(&f.db, u"Gate", f.placeType, exporttest::NoMapPos(),
                                   exporttest::Pos(116.4, 39.9, 0), nullptr, 0);
    SportMapContent content;
    content.markers.AddTail(gate);
    // The expected position comes from the same offset function the grid code offers. The test
    // therefore shows that the page applies the offset, not that the offset itself is right.
    const wivGeoPos moved = ChinaGrid_ApplyOffset(exporttest::Pos(116.4, 39.9, 0));
    wivTextLine_C shifted;
    shifted.Ascii("'lat':").Fixed6(moved.lat).Ascii(",'lon':").Fixed6(moved.lon);
    for (const bool china : {false, true}) {
        SportMapPageInputs in = Inputs(content);
        in.chinaMap = china;
        const std::string page = PageOf(in);
        // Each find is compared with the flag itself, so one loop checks presence with the China
        // map on and absence with it off. The last check runs the opposite way: the unshifted
        // position must be gone once the map is the Chinese one.
        EXPECT_EQ(page.find(";\n\tgvbChinaMap = true;\n\tgvnPoiType = 9;\n") != std::string::npos,
                  china);
        EXPECT_EQ(page.find(U8(shifted.Str())) != std::string::npos, china);
        EXPECT_EQ(page.find("'lat':39.900000,'lon':116.400000") != std::string::npos, !china);
    }
}

TEST(SportMapPage, LanguageTables) {
    struct Case {
        uint16_t display;
        uint16_t user;
        const char16_t* script;
    };
    // A display language other than 0 wins over the user's; 0 falls back to the user's. The low
    // ten bits of a Windows language id name the language, so 0x0C0A is Spanish as 0x040A is. 2052
    // equals 0x0804: chosen outright it gives the Simplified table, but as the user's language it
    // gives the Traditional one.
    const Case cases[] = {
        {2052, 0x0409, u"web/js/gmap/stbl/SimplifiedChinese.js"},
        {0, 0x0804, u"web/js/gmap/stbl/TraditionalChinese.js"},  // a Chinese UI, none chosen
        {1054, 0x0409, u"web/js/gmap/stbl/EN.js"},               // Thai has no table
        {0, 0x041E, u"web/js/gmap/stbl/EN.js"},
        {1042, 0x0409, u"web/js/gmap/stbl/Korean.js"},  // which the map pane's page lacks
        {0, 0x0412, u"web/js/gmap/stbl/Korean.js"},
        {0, 0x0405, u"web/js/gmap/stbl/EN.js"},
        {1046, 0x0409, u"web/js/gmap/stbl/Portuguese.js"},
        {0, 0x0C0A, u"web/js/gmap/stbl/Spanish.js"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMapLanguageScript(MapLanguageId(c.display, c.user)), c.script)
            << c.display << " " << c.user;
    }
    // An id without a table of its own ends at English instead of an empty path.
    EXPECT_EQ(GetMapLanguageScript(12), u"web/js/gmap/stbl/EN.js");
    EXPECT_EQ(std::u16string(GetMapLanguageScriptName(MapLanguageIndex(1042, 0x0409))), u"EN.js");
}

TEST(SportMapPage, AllSportMapsShareFivePageFilesApartFromTheMapPane) {
    // Other tests of this program take names too: start from file 0.
    while (SportMap_NextPageFile(u"") != u"GMapV3CtrlTmpFile4.htm") {
    }
    // The loop above stops once it has been handed file 4, so the next name is file 0 whatever
    // number the counter stood at.
    std::vector<std::u16string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back(SportMap_NextPageFile(i % 2 ? u"/work/a/" : u"/work/b/"));
        // Taking a map pane name between the sport map names would leave gaps in their numbers if
        // both drew on one counter.
        MapPane_NextPageFile(u"/work/p/");
    }
    // The number runs 0 to 4 and then starts over, regardless of the folder asked for. The sixth
    // name is file 0 again, though in the other folder.
    EXPECT_EQ(names, (std::vector<std::u16string>{
                         u"/work/b/GMapV3CtrlTmpFile0.htm", u"/work/a/GMapV3CtrlTmpFile1.htm",
                         u"/work/b/GMapV3CtrlTmpFile2.htm", u"/work/a/GMapV3CtrlTmpFile3.htm",
                         u"/work/b/GMapV3CtrlTmpFile4.htm", u"/work/a/GMapV3CtrlTmpFile0.htm"}));
}

TEST(SportMapPage, ThePositionMarkerShowsTheSport) {
    const char* files[] = {"POI_cycling.png",      "POI_runing.png",  "POI_hiking.png",
                           "POI_moto-cycling.png", "POI_rowling.png", "POI_skiing.png",
                           "POI_multi-sport.png",  "POI_other.png",   "POI_other.png",
                           "POI_other.png"};
    // Runs parallel to the file names above, so both arrays must keep the same length and order.
    // Types 0 to 6 have their own picture; 7, 8 and -1 share POI_other.png.
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    for (int i = 0; i < 10; ++i) {
        quvoJsonValue_C icon(kJsonObject);
        WriteMarkerIconTable(icon, u"r/", types[i]);
        EXPECT_EQ(U8(icon.ToString(u"", true)),
                  std::string(" { \"anchorX\" : 24 , \"anchorY\" : 47 , \"fileName\" : \"") +
                      files[i] + "\" , \"height\" : 48 , \"relPath\" : \"r/\" , \"width\" : 48 } ")
            << types[i];
        const std::string picture =
            std::string(getenv("GTS_SOURCE_DIR")) + "/resources/web/js/imgctrl/images/" + files[i];
        // The names are spelled as the picture files are. Reading each file makes a corrected
        // spelling on one side alone fail here instead of leaving the marker without its picture.
        EXPECT_FALSE(testsupport::ReadBytes(picture).empty()) << picture;
    }
}

TEST(SportMapContent, WhatAPageOfActivitiesShows) {
    exporttest::Fixture f;
    SportLog log;
    CSportTrack* ride = log.AddActivity(f.ridge);
    CSportTrack* run = log.AddActivity(f.evening);
    CSportTrack* trackless = log.AddActivity(nullptr);
    log.types[ride] = 0;
    log.types[run] = 1;
    struct Case {
        const char* what;
        std::vector<CSportTrack*> activities;
        wivLine_C* extra;
        SportLogLink_A* sportLog;
        bool written;
        int lines;
        int markers;
        int sportType;
    };
    // A single activity passes on its sport; none or several give 7. The ridge brings its
    // placemark when it is an activity's track, but not when it is the extra line: that row has
    // two lines and no marker. The extra line does not disturb the sport either, which stays 1
    // from the run.
    const Case cases[] = {
        {"none", {}, nullptr, &log, true, 0, 0, 7},
        {"one activity with its placemark", {ride}, nullptr, &log, true, 1, 1, 0},
        {"two activities: no one sport", {run, ride}, nullptr, &log, true, 2, 1, 7},
        {"a route beside the activity", {run}, f.ridge, &log, true, 2, 0, 1},
        {"a null entry", {ride, nullptr}, nullptr, &log, false, 1, 1, 7},
        {"an activity without a track", {trackless}, nullptr, &log, false, 0, 0, 7},
        {"no sport log", {ride}, nullptr, nullptr, false, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SportMapContent content;
        EXPECT_EQ(SportMap_CollectPage(c.activities, c.extra, c.sportLog, content), c.written)
            << c.what;
        // Counts and sport on the rows that expect false are not compared, so this test leaves
        // open what a failed collect has put into the content.
        if (!c.written) continue;
        EXPECT_EQ(content.lines.GetCount(), c.lines) << c.what;
        EXPECT_EQ(content.markers.GetCount(), c.markers) << c.what;
        EXPECT_EQ(content.sportType, c.sportType) << c.what;
    }
}

TEST(SportMapContent, TheDataAnswerTakesTheProjectsPlacemarksInsideTheTracks) {
    exporttest::Fixture f;
    SportLog log;
    CSportTrack* ride = log.AddActivity(f.ridge);
    CSportTrack* run = log.AddActivity(f.evening);
    CSportTrack* trackless = log.AddActivity(nullptr);
    log.types[ride] = 4;

    // The ridge's box holds the bridge only; the route line is not part of the answer.
    SportMapContent content;
    ASSERT_TRUE(SportMap_CollectData({ride}, &log, &f.db, content));
    // Fatal on purpose: the next line follows the head position, which needs a marker in the list.
    ASSERT_EQ(content.markers.GetCount(), 1);
    EXPECT_EQ(content.markers.GetHeadPosition()->data, f.bridge);
    const SportMapData data =
        SportMap_DataAnswer(content, false, u"/tmp/photos", nullptr, 400, 300);
    // The view is centred on the middle of the track's box: (47.0 + 47.0015) / 2 is 47.00075 and
    // (8.5 + 8.503) / 2 is 8.5015. The zoom level is the one that fits this box into the 400 by
    // 300 window.
    EXPECT_NEAR(data.latitude, 47.00075, 1e-9);
    EXPECT_NEAR(data.longitude, 8.5015, 1e-9);
    EXPECT_EQ(data.zoomLevel, MapViewport_FitLevel(8.5, 8.503, 47.0, 47.0015, 400, 300));
    EXPECT_NE(U8(data.icon).find("\"fileName\" : \"POI_rowling.png\""), std::string::npos)
        << U8(data.icon);
    // The texts are script arrays of the records: node reads them as the page's values.
    const std::string script = "console.log(JSON.stringify([" + U8(data.lines) +
                               ".map(l => l.name), " + U8(data.markers) + ".map(m => m.name)]));";
    const std::string path = f.dir.File("answer.js");
    ASSERT_TRUE(testsupport::WriteBytes(path, script));
    // Running the answer in node proves that the arrays are valid script with the awkward name
    // intact. The newline at the end of the expected output is console.log's.
    const auto node = writertest::RunTool({"node", path});
    EXPECT_EQ(node.out, "[[\"Ridge & <Caf\xC3\xA9> \\\"1\\\" ]]> </script>\"],[\"Bridge\"]]\n");

    // Without the open project: the tracks alone at the default view.
    SportMapContent noProject;
    ASSERT_TRUE(SportMap_CollectData({ride, run}, &log, nullptr, noProject));
    EXPECT_EQ(noProject.lines.GetCount(), 2);
    EXPECT_EQ(noProject.markers.GetCount(), 0);
    const SportMapData fallback = SportMap_DataAnswer(noProject, false, u"", nullptr, 400, 300);
    // Two tracks were collected, yet the view stays at latitude 45, longitude 10 and level 2:
    // lines by themselves do not move it.
    EXPECT_EQ(fallback.latitude, 45);
    EXPECT_EQ(fallback.longitude, 10);
    EXPECT_EQ(fallback.zoomLevel, 2);
    EXPECT_EQ(noProject.sportType, 7);

    // Nothing to answer with.
    SportMapContent none;
    // One activity without a track fails the whole request, even beside a good one, and so does a
    // null entry. An empty list is no failure: it answers with two empty arrays and the default
    // view.
    EXPECT_FALSE(SportMap_CollectData({ride, trackless}, &log, &f.db, none));
    EXPECT_FALSE(SportMap_CollectData({nullptr}, &log, &f.db, none));
    SportMapContent empty;
    ASSERT_TRUE(SportMap_CollectData({}, &log, &f.db, empty));
    const SportMapData emptyAnswer = SportMap_DataAnswer(empty, false, u"", nullptr, 400, 300);
    EXPECT_EQ(emptyAnswer.lines, u" [  ] ");
    EXPECT_EQ(emptyAnswer.markers, u" [  ] ");
    EXPECT_EQ(emptyAnswer.zoomLevel, 2);
}

TEST(MapViewport, FitLevel) {
    struct Case {
        double west, east, south, north;
        int width, height;
        int level;
    };
    // The level is the deepest at which the box still fits, from 0 to 20 in these cases. The
    // visible span halves with each level, so 2.2 degrees fit into the 2.208 of level 8, while 2.3
    // need the 4.416 of level 7. The whole world takes 360 degrees; level 0 spans about 565 and
    // level 1 only 283, so the answer is 0.
    const Case cases[] = {
        {8.5, 8.5, 47, 47, 400, 300, 20},  // a single point
        {8.5, 8.5, 47, 47, 0, 300, 0},     // no window
        // 400 pixels span 1.41312 * 400 / 2^8 = 2.208 degrees of longitude at level 8.
        {0, 2.2, -0.1, 0.1, 400, 300, 8},
        {0, 2.3, -0.1, 0.1, 400, 300, 7},
        {-180, 180, -80, 80, 400, 300, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapViewport_FitLevel(c.west, c.east, c.south, c.north, c.width, c.height),
                  c.level)
            << c.west << " " << c.east << " " << c.width;
    }
}

}  // namespace
