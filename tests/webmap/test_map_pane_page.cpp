// The map pane's page as text: every piece of it for a small project, the view the page starts
// at, the page files, the language tables and the China map; node runs the page's data script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/wide_text_buffer.h"
#include "store/values/china_grid.h"
#include "tests/store/export_fixture.h"
#include "tests/webmap/map_page_test_util.h"
#include "webmap/file_url.h"
#include "webmap/map_page_language.h"
#include "webmap/map_pane_page.h"

using writertest::U16;
using writertest::U8;

namespace {

constexpr char16_t kWebBase[] = u"file:///opt/gts/share/it%27s/";

MapPaneInputs Inputs(wivProjectDB* db) {
    MapPaneInputs in;
    in.db = db;
    in.viewZoom = 12;
    in.viewLat = 47.25;
    in.viewLon = 8.125;
    in.webBase = kWebBase;
    in.productPath = u"/opt/gts/share/it's/";
    in.tileUrl = u"https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    in.tileAttribution = MapPane_TileAttribution(in.tileUrl);
    in.width = 640;
    in.height = 480;
    return in;
}

std::string PageOf(const MapPaneInputs& in) {
    const MapPanePage page(in);
    quvoWTextBuf_C text;
    EXPECT_TRUE(page.Write(text));
    return U8(std::u16string(text.GetText(), text.GetLength()));
}

// The option object's text as the page carries it.
std::string OptionOf(const std::string& page) {
    const size_t start = page.find("\tgvoInitOption = ");
    const size_t end = page.find(";\n", start);
    return page.substr(start + 17, end - start - 17);
}

TEST(MapPanePage, TheWholePageOfAProject) {
    exporttest::Fixture f;
    const std::string page = PageOf(Inputs(&f.db));
    const std::string golden =
        testsupport::ReadBytes(writertest::FixturePath("webmap/map_pane_page.htm"));
    EXPECT_EQ(page, golden);
    // The second product path starts its line, ends in "/';" and runs into the option object.
    EXPECT_NE(page.find("\ngvsProductPath = 'file:///opt/gts/share/it%27s//';\tgvoInitOption = "),
              std::string::npos);
}

TEST(MapPanePage, NodeReadsTheDataAsWritten) {
    exporttest::Fixture f;
    MapPaneInputs in = Inputs(&f.db);
    in.screenCapture = true;
    // A setting that tries to end the script block stays inside its string.
    in.tileAttribution = u"</script><b>x</b> \u2028 \"q\"";
    const std::string json = mappagetest::RunDataScript(
        f.dir.path(), PageOf(in),
        "{option: gvoInitOption, places: gvoPlaceTable, lines: gvoaLines, poi: gvnPoiType, "
        "line: gvnLineType, product: gvsProductPath, capture: gvoEnableScreenCapture, "
        "onload: window.onload === mapMain}");
    const auto has = [&](const std::string& piece) {
        return json.find(piece) != std::string::npos;
    };
    EXPECT_TRUE(has("\"tileAttribution\":\"</script><b>x</b> \u2028 \\\"q\\\"\"")) << json;
    EXPECT_TRUE(
        has("\"poi\":9,\"line\":11,\"product\":\"file:///opt/gts/share/it%27s//\","
            "\"capture\":true,\"onload\":true"))
        << json;
    // The placemarks as one table, a column a field. Names as the user typed them, markup and
    // quotes included; the info text with the program's own few tags.
    EXPECT_TRUE(has("\"places\":{\"id\":[1,2,3],\"lat\":[46.5,47.0005,95],"
                    "\"lon\":[7.25,8.501,10],\"name\":[\"Hut & <H\xC3\xBCtte> \\\"x\\\" ]]> "
                    "\xE6\x9D\xB1\xE4\xBA\xAC O'Hara\",\"Bridge\",\"Nowhere\"],"
                    "\"memo\":[\"Open &lt;daily&gt;<br />& warm <br />shelter <br /><img "
                    "src=\\\"../../res/Rating_3.png\\\" /> <br /><b>Alpine &lt;hut&gt;</b> "
                    "<br />\",\"\",\"\"],\"isdest\":[false,true,false]}"))
        << json;
    EXPECT_TRUE(has("\"name\":\"Ridge & <Caf\xC3\xA9> \\\"1\\\" ]]> </script>\"")) << json;
    // The ridge runs straight: its inner points are not shown at any level.
    EXPECT_TRUE(has("\"pathAry\":[[47,8.5],[47.0015,8.503]]")) << json;
    EXPECT_TRUE(has("\"pathAry\":[[-33.4,-70.5],[-33.41,-70.52],[-33.43,-70.51]]")) << json;
    EXPECT_TRUE(has("\"color\":\"#ff0000\",\"width\":4")) << json;
}

TEST(MapPanePage, TheViewThePageStartsAt) {
    exporttest::Fixture f;
    wivProjectDB empty;
    testsupport::TempFolder dir;
    ASSERT_TRUE(wivProjectDB_Open(&empty, U16(dir.File("empty.poi")).c_str()));
    struct Case {
        const char* what;
        wivProjectDB* db;
        const char16_t* status;
        int photos;
        int zoom;
        double lat, lon;
    };
    const Case cases[] = {
        {"project: the viewport", &f.db, nullptr, 0, 12, 47.25, 8.125},
        {"status zoom 18 opens at 15", &f.db, u"2:18:24.5:121.5:0:true", 0, 15, 24.5, 121.5},
        {"status zoom below 0", &f.db, u"0:-3:1:2:0:false", 0, 0, 1, 2},
        {"empty project", &empty, nullptr, 0, 2, 45, 10},
        {"empty project with a status", &empty, u"0:9:-33.5:151.25:0:false", 0, 9, -33.5, 151.25},
        {"empty project with photos", &empty, nullptr, 3, 12, 47.25, 8.125},
        {"no project, even with a status", nullptr, u"0:9:-33.5:151.25:0:false", 3, 2, 45, 10},
        {"a status of five fields", &empty, u"0:9:-33.5:151.25:false", 0, 12, 47.25, 8.125},
    };
    for (const Case& c : cases) {
        MapPaneInputs in = Inputs(c.db);
        in.status = c.status;
        in.photoCount = c.photos;
        const MapPanePage page(in);
        EXPECT_EQ(page.Data().zoomLevel, c.zoom) << c.what;
        EXPECT_EQ(page.Data().startLat, c.lat) << c.what;
        EXPECT_EQ(page.Data().startLon, c.lon) << c.what;
        EXPECT_EQ(page.Data().statusGiven, c.status ? 1 : 0) << c.what;
        quvoWTextBuf_C text;
        ASSERT_TRUE(page.Write(text));
        const std::string option = OptionOf(U8(text.GetText()));
        EXPECT_NE(option.find("\"zoomLevel\" : " + std::to_string(c.zoom) + " "), std::string::npos)
            << c.what << ": " << option;
    }
    // The empty and the missing project write empty columns and arrays.
    EXPECT_NE(PageOf(Inputs(nullptr))
                  .find("\tgvoPlaceTable = {'id':[],'lat':[],'lon':[],'name':[],'memo':[],"
                        "'isdest':[]};\n\tgvoaLines = [\n\t];\n"),
              std::string::npos);
}

TEST(MapPanePage, PageDataOfTheServerAndTheChinaMap) {
    exporttest::Fixture f;
    struct Case {
        int server;
        bool china;
        int region;
    };
    const Case cases[] = {{0, false, 1}, {0, true, 2}, {1, false, 5}, {1, true, 5},
                          {2, false, 4}, {2, true, 4}, {3, false, 1}, {3, true, 1}};
    wivPOI_C* gate = wivPOI_Create(&f.db, u"Gate", f.placeType, exporttest::NoMapPos(),
                                   exporttest::Pos(116.4, 39.9, 0), nullptr, 0);
    ASSERT_NE(gate, nullptr);
    const wivGeoPos moved = ChinaGrid_ApplyOffset(exporttest::Pos(116.4, 39.9, 0));
    // The gate is the fourth row of the placemark table: the last of each position column.
    wivTextLine_C shifted;
    shifted.Ascii(",95.000000,").Fixed6(moved.lat).Ascii("],'lon':[7.250000,8.501000,10.000000,");
    shifted.Fixed6(moved.lon).Ascii("]");
    for (const Case& c : cases) {
        MapPaneInputs in = Inputs(&f.db);
        in.serverId = c.server;
        in.chinaMap = c.china;
        const MapPanePage page(in);
        EXPECT_EQ(page.Data().regionCode, c.region) << c.server << c.china;
        EXPECT_FALSE(page.Data().saveAsTargetCommand);
        EXPECT_EQ(page.Data().width, 640);
        quvoWTextBuf_C text;
        ASSERT_TRUE(page.Write(text));
        const std::string written = U8(text.GetText());
        // Every server gets the same local map library; positions move only on the China map.
        EXPECT_NE(written.find("<script src='file:///opt/gts/share/it%27s/web/js/leaflet/"
                               "leaflet.js' type='text/javascript'></script> \n"),
                  std::string::npos);
        EXPECT_EQ(written.find(U8(shifted.Str())) != std::string::npos, c.china);
        EXPECT_EQ(written.find(",95.000000,39.900000],'lon':[7.250000,8.501000,10.000000,"
                               "116.400000]") != std::string::npos,
                  !c.china);
    }
}

TEST(MapPanePage, SixWritesUseFiveFilesInTurn) {
    // Other tests of this program take names too: start from file 0.
    while (MapPane_NextPageFile(u"") != u"GMapV3TmpFile4.htm") {
    }
    std::vector<std::u16string> names;
    for (int i = 0; i < 6; ++i) names.push_back(MapPane_NextPageFile(u"/work/p/"));
    EXPECT_EQ(names, (std::vector<std::u16string>{
                         u"/work/p/GMapV3TmpFile0.htm", u"/work/p/GMapV3TmpFile1.htm",
                         u"/work/p/GMapV3TmpFile2.htm", u"/work/p/GMapV3TmpFile3.htm",
                         u"/work/p/GMapV3TmpFile4.htm", u"/work/p/GMapV3TmpFile0.htm"}));
}

TEST(MapPanePage, LanguageTables) {
    struct Case {
        uint16_t display;
        uint16_t user;
        const char16_t* script;
    };
    const Case cases[] = {
        {0, 0x0412, u"EN.js"},                  // Korean user
        {1042, 0x0409, u"EN.js"},               // Korean chosen
        {0, 0x0804, u"TraditionalChinese.js"},  // any Chinese user
        {2052, 0x0409, u"SimplifiedChinese.js"},
        {0, 0x0407, u"German.js"},
        {0, 0x0C07, u"German.js"},         // Austrian German: the primary language counts
        {0, 0x0416, u"EN.js"},             // a Portuguese user gets no table of their own ...
        {1046, 0x0409, u"Portuguese.js"},  // ... unless they choose it
        {0, 0x040A, u"Spanish.js"},
        {0, 0x0405, u"EN.js"},  // Czech has no table
        {1041, 0x0407, u"Japanese.js"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(GetMapLanguageScriptName(MapLanguageIndex(c.display, c.user))),
                  c.script)
            << c.display << " " << c.user;
    }
    EXPECT_EQ(std::u16string(GetMapLanguageScriptName(11)), u"EN.js");
    EXPECT_EQ(std::u16string(GetMapLanguageScriptName(-1)), u"EN.js");
}

TEST(MapPanePage, TileAddressesAndTheirCredit) {
    struct Case {
        const char16_t* url;
        bool usable;
        const char* credit;
    };
    const Case cases[] = {
        {u"https://tile.openstreetmap.org/{z}/{x}/{y}.png", true,
         "\xC2\xA9 OpenStreetMap contributors"},
        {u"HTTP://a.tile.OpenStreetMap.org/{z}/{x}/{y}.png", true,
         "\xC2\xA9 OpenStreetMap contributors"},
        {u"http://127.0.0.1:8080/{z}/{x}/{y}.png", true, ""},
        {u"https://notopenstreetmap.org/{z}/{x}/{y}.png", true, ""},
        {u"https://tiles.example/{z}/{x}.png", false, ""},
        {u"javascript:alert(1)//{z}{x}{y}", false, ""},
        {u"file:///etc/{z}/{x}/{y}", false, ""},
        {u"https://a b/{z}/{x}/{y}.png", false, ""},
        {u"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapPane_UsableTileUrl(c.url).empty(), !c.usable) << U8(c.url);
        EXPECT_EQ(U8(MapPane_TileAttribution(c.url)), c.credit) << U8(c.url);
    }
}

}  // namespace
