/*
 * Checks the HTML info pages built for placemarks and routes, and the helpers behind them for
 * rating pictures, file addresses and multi-line texts. Most tests put types, fields, values and
 * attached files into the fixture's project, then compare the whole page from Page or the value
 * rows from FieldRows. Two full pages are held against golden files, while the smaller cases put
 * their expected rows together from Row, Label and kRes. The unit formatter, the image kit and the
 * resource folder are shared by the whole program, so a test that changes one sets it again before
 * it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/exchange/export_text.h"
#include "store/objects/map_record.h"
#include "store/values/geo_box.h"
#include "store/values/unit_formatter.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/webmap/info_page_fixture.h"
#include "webmap/obj_info_stylize.h"
#include "webmap/rating_image_file.h"

namespace {

using infopage::InfoPageProject;
using testsupport::N;
using testsupport::U;

// Results of Page and FieldRows carry {res} and {tmp} literally where a folder path would be, so
// the expected texts do not depend on where the tests run.
const std::string kRes = "file://{res}/Res/";

// The table row a value is expected to take. Row("") means a row that is written although the
// value has nothing to show, which is not the same as an empty string: that means no row at all.
std::string Row(const std::string& content) {
    return "<tr><td><SPAN class=BodyText>" + content + "</span></td></tr>";
}

// The name goes in as it is, so callers pass names without characters that the page would escape.
std::string Label(const std::string& name) {
    return "<span class=GoldLabel>" + name + "</span>&nbsp;&nbsp;";
}

bool Has(const std::string& page, const std::string& piece) {
    return page.find(piece) != std::string::npos;
}

// Adds fields that cover the value types 1 to 16, the files their values name and the comparison
// with a golden file, so that the placemark page and the route page are tested with the same
// values.
class InfoPages : public InfoPageProject {
  protected:
    // Fields of every value type spread over a chain of types (topmost first), with values of
    // the object: the topmost holds a note, texts and a number; the middle ones yes/no and the
    // ratings; the object's own type the rest, another note among them.
    void FillEveryValueType(const wivObject_C* obj, const std::vector<wivType_C*>& chain) {
        wivType_C* top = chain.front();
        wivType_C* own = chain.back();
        // A chain of two has no type between its ends, so the middle fields go to the object's own
        // type: {route, hike} puts them on hike, {placeMark, sights, towers} puts them on sights.
        wivType_C* middle = chain.size() > 2 ? chain[1] : own;
        Value(obj, Field(top, u"Opening hours", 1), u"9:00 to 17:00");
        // This note is created second and on the topmost type, yet the page is expected to show
        // notes last, so the order of creation alone cannot give the golden page.
        Value(obj, Field(top, u"_Note", 12), u"Closed on\nMondays");
        Value(obj, Field(top, u"Phone", 2), u"+886 2 8101 8800");
        Value(obj, Field(middle, u"Wheelchair", 3), u"1");
        Value(obj, Field(middle, u"Rating", 9), u"Very Good");
        // The blank at the end belongs to the value: "Cheap " selects PriceRating_2.png, while
        // "Cheap" gives PriceRating_0.png.
        Value(obj, Field(middle, u"Price", 16), u"Cheap ");
        Value(obj, Field(own, u"Floors", 4), u"101");
        Value(obj, Field(own, u"Height", 5), u"508.0");
        Value(obj, Field(own, u"Built", 6), u"2004");
        Value(obj, Field(own, u"Architect", 7), u"C.Y. Lee & Partners");
        Value(obj, Field(own, u"Visitors", 8), u"Many");
        Value(obj, Field(own, u"Web", 10), u" www.example.org/101");
        Value(obj, Field(own, u"Guide", 11), u"guide.mp3");
        // The attached file is called leaflet.pdf, so this value differs from it in letter case
        // alone.
        Value(obj, Field(own, u"Leaflet", 11), u"Leaflet.PDF");
        Value(obj, Field(own, u"Story", 12), u"Built in 1999.\nOpened in 2004.");
        Value(obj, Field(own, u"_Note", 12), u"Take the fast lift");
        Value(obj, Field(own, u"Code 13", 13), u"thirteen");
        Value(obj, Field(own, u"Code 14", 14), u"fourteen");
        wivValue_C* photo = Value(obj, Field(own, u"Photo", 15), u"tower.jpg");
        wivObj_SetAnnotation(photo, u"From the street");
        // The first picture has a caption and is 120 wide, this one has none and is 640 wide.
        // Pictures are shown small and linked from a width of 300, so the golden pages hold both
        // forms.
        Value(obj, Field(own, u"Panorama", 15), u"view.jpg");
        // An empty value gives no row, so this field must leave no trace in the golden pages.
        Value(obj, Field(own, u"Empty", 1), u"");
    }
    void AttachFixtureFiles() {
        Attach("guide.mp3", "sound");
        Attach("leaflet.pdf", "pdf");
        AttachPicture("tower.jpg", 120);
        AttachPicture("view.jpg", 640);
    }
    // The golden check takes a path, so the page is first written to the temporary folder under
    // the name of its golden file. A failed write ends this helper but not the calling test, since
    // ASSERT_TRUE returns from the function it stands in.
    void ExpectGolden(const std::string& page, const std::string& name) {
        const std::string path = tmp.File(name);
        ASSERT_TRUE(testsupport::WriteBytes(path, page));
        writertest::ExpectGolden(path, name);
    }
};

TEST_F(InfoPages, PlacemarkPageHoldsEveryValueTypeTopmostTypeFirstAndNotesLast) {
    AttachFixtureFiles();
    wivType_C* sights = SubType(u"Sights", u"pin.png", placeMark);
    wivType_C* towers = SubType(u"Towers", u"tower-icon", sights);
    wivPOI_C* poi = Placemark(u"Taipei 101", towers, 121.5645, 25.0339);
    // The chain must run from the topmost type down and agree with the parents given to SubType
    // above, because the fields are handed out by position in it.
    FillEveryValueType(poi, {placeMark, sights, towers});
    ExpectGolden(Page(poi), "obj_info_poi.htm");
}

TEST_F(InfoPages, RoutePageListsItsPlacemarksBeforeItsNotes) {
    AttachFixtureFiles();
    wivType_C* hike = SubType(u"Hike", u"pin.png", route);
    wivLine_C* line = Route(u"Elephant\nMountain", hike, 10.04);
    FillEveryValueType(line, {route, hike});
    wivType_C* sights = SubType(u"Sights", u"pin.png", placeMark);
    // Three stops give the page both entries and what stands between two entries; the middle one
    // has a subtype, the outer two the placemark type itself.
    Stop(line, Placemark(u"Trailhead", placeMark));
    Stop(line, Placemark(u"Six Giant Rocks", sights));
    Stop(line, Placemark(u"Summit", placeMark));
    ExpectGolden(Page(line), "obj_info_route.htm");
}

TEST_F(InfoPages, WithoutAnObjectThePageHasAHeadAndNoBody) {
    // The cast tells Page which kind of object is absent, and with it the title: POI Info here,
    // Route Info for a wivLine_C pointer.
    EXPECT_EQ(Page(static_cast<const wivPOI_C*>(nullptr)),
              "<html>\n<head>\n<title>POI Info</title>\n<link rel=\"stylesheet\" "
              "href=\"file://{res}/POI_Info.css\" type=\"text/css\">\n"
              "</head>\n</html>\n");
    EXPECT_TRUE(Has(Page(static_cast<wivLine_C*>(nullptr)), "<title>Route Info</title>\n"));
}

// One field of each case on a placemark of its own type: the rows the value gives.
TEST_F(InfoPages, ValueRows) {
    // Two files whose names differ only in case, so the file system must keep them apart. The
    // Sound cases check that each link keeps its own ending and that .mp3, not .MP3, gets the play
    // picture.
    Attach("song.mp3", "a");
    Attach("song.MP3", "b");
    Attach("a.b", "c");
    const std::string yes = "<span class=ContentsColor>Yes</span>";
    const std::string no = "<span class=ContentsColor>No</span>";
    const std::string empty = Row("");
    // Ends at the dot, so that each case adds mp3 or MP3 itself.
    const std::string songs = "{tmp}/program/ActiveProject/Trip/attachfile/song.";
    const struct {
        uint8_t valueType;
        const char16_t* name;
        const char16_t* text;
        std::string rows;
    } cases[] = {
        {1, u"Text", u"", ""},  // an empty value gives no row at all
        {1, u"Text", u"plain", Row(Label("Text") + "<span class=ContentsColor>plain</span>")},
        {3, u"Open", u"1", Row(Label("Open") + yes)},
        {3, u"Open", u"true", Row(Label("Open") + no)},
        {3, u"Open", u"Yes", Row(Label("Open") + no)},
        {9, u"Stars", u"None", empty},
        {9, u"Stars", u"0", empty},
        {9, u"Stars", u"Good", Row(Label("Stars") + "<img src=\"" + kRes + "Rating_3.png\"\">\n")},
        {9, u"Stars", u"4", Row(Label("Stars") + "<img src=\"" + kRes + "Rating_4.png\"\">\n")},
        {9, u"Stars", u"excellent",
         Row(Label("Stars") + "<img src=\"" + kRes + "Rating_0.png\"\">\n")},
        {16, u"Price", u"Cheap ",
         Row(Label("Price") + "<img src=\"" + kRes + "PriceRating_2.png\"\">\n")},
        {16, u"Price", u"Cheap",
         Row(Label("Price") + "<img src=\"" + kRes + "PriceRating_0.png\"\">\n")},
        {16, u"Price", u"None", empty},
        {10, u"Site", u"a.b/c", Row(Label("Site") + "<a href=\"http://a.b/c\"\"> a.b/c </a>")},
        {10, u"Site", u" \thttps://a.b",
         Row(Label("Site") + "<a href=\"https://a.b\"\"> https://a.b </a>")},
        {10, u"Site", u"HTTP://a.b",
         Row(Label("Site") + "<a href=\"http://HTTP://a.b\"\"> HTTP://a.b </a>")},
        {11, u"Sound", u"song.mp3",
         Row("<div align=\"center\"> <a href=\"file://" + songs + "mp3\"><img src=\"" + kRes +
             "play.png\" alt=\"song.mp3\"><br />song.mp3</a></div>")},
        {11, u"Sound", u"song.MP3",
         Row(Label("Sound") + "<a href=\"file://" + songs + "MP3\">song.MP3</a>")},
        {11, u"File", u"a.b",
         Row(Label("File") +
             "<a href=\"file://{tmp}/program/ActiveProject/Trip/attachfile/a.b\">a.b</a>")},
        {11, u"File", u"missing.txt", Row(Label("File") + "<a href=\"file://\">missing.txt</a>")},
        {12, u"Story", u"a\nb",
         Row(Label("Story") + "<span class=ContentsColor><br />a<br />b</span>")},
        {12, u"Story", u"a\n\n\nb\n",
         Row(Label("Story") + "<span class=ContentsColor><br />a<br />b</span>")},
        {12, u"Story", u"a\n", Row(Label("Story") + "<span class=ContentsColor>a\n</span>")},
        {12, u"_note", u"a", Row(Label("_note") + "<span class=ContentsColor>a</span>")},
        {13, u"Thirteen", u"x", empty},
        {14, u"Fourteen", u"x", empty},
        {17, u"Category", u"x", empty},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Fields belong to a type, so one type shared by the cases would collect the fields of
        // them all. The running number gives each case a type of its own, with its own name.
        wivType_C* type = SubType(U("Case " + std::to_string(++n)).c_str(), u"", placeMark);
        wivPOI_C* poi = Placemark(u"P", type);
        Value(poi, Field(type, c.name, c.valueType), c.text);
        EXPECT_EQ(FieldRows(poi), c.rows) << "case " << n << ": " << N(c.text);
    }
}

TEST_F(InfoPages, NotesFollowAllOtherRowsAndLinkToTheObjectById) {
    wivType_C* type = SubType(u"Noted", u"", placeMark);
    wivPOI_C* poi = Placemark(u"P", type);
    // Notes are created on both sides of the text field. The expected rows have the text first and
    // then the notes in their own order, "first" before "third".
    Value(poi, Field(type, u"_Note", 12), u"first\nsecond");
    Value(poi, Field(type, u"Text", 1), u"t");
    Value(poi, Field(type, u"_Note", 12), u"third");
    // The link carries the id of the placemark, not of the note, so both notes get the same link.
    const std::string link = "<a href=\"addnote://" + std::to_string(poi->m_id) + "\"><img src=\"" +
                             kRes + "note.png\"></a>&nbsp;&nbsp;";
    // A note has neither a label nor a break in front of its first line, whereas a labelled text
    // of two lines starts with a break.
    EXPECT_EQ(FieldRows(poi), Row(Label("Text") + "<span class=ContentsColor>t</span>") +
                                  Row(link + "<span class=ContentsColor>first<br />second</span>") +
                                  Row(link + "<span class=ContentsColor>third</span>"));
}

TEST_F(InfoPages, Coordinates) {
    // Format 0 writes degrees, minutes and seconds with a letter for the side: the half degree of
    // 25.5 is 30 minutes, and a positive latitude gets N.
    const std::string global = Page(Placemark(u"P", placeMark, 121.5, 25.5, db->GetGlobalMap()), 0);
    EXPECT_TRUE(Has(global,
                    "<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> <span "
                    "class=ContentsColor>25\u00B030'0\"N</span>&nbsp;&nbsp;&nbsp;&nbsp;<span "
                    "class=GoldLabel>Longitude:&nbsp;&nbsp;</span> <span "
                    "class=ContentsColor>121\u00B030'0\"E</span></td></tr>"))
        << global;
    // The formats differ in how they show the south: format 1 keeps the minus sign of -25.5,
    // format 0 drops it and writes S. Format 7 gives the same text as format 1.
    const struct {
        double lat;
        int unit;
        std::string text;
    } formats[] = {
        {25.5, 1, "25.500000\u00B0"},
        {25.5, 7, "25.500000\u00B0"},
        {-25.5, 1, "-25.500000\u00B0"},
        {-25.5, 0, "25\u00B030'0\"S"},
    };
    for (const auto& f : formats) {
        EXPECT_TRUE(Has(Page(Placemark(u"P", placeMark, 121.5, f.lat), f.unit),
                        "<span class=ContentsColor>" + f.text + "</span>"))
            << f.lat << " in format " << f.unit;
    }

    // Two maps that differ in whether they have corners. A placemark on the one without them gets
    // no coordinate row, while one on the calibrated map or on no map does.
    wivMap_C* raster = wivMap_Create(store(), u"Scan", u"scan.jpg", nullptr, nullptr);
    wivMap_C* calibrated = wivMap_Create(store(), u"Calibrated", u"cal.jpg", nullptr, nullptr);
    wivGeoBox box;
    wivGeoBox_SetRect(box, 121, 25, 122, 26);
    wivMap_SetCorners(calibrated, box);
    // Checked before the pages are built, because the rows expected below rest on this difference
    // between the two maps.
    ASSERT_TRUE(wivMap_IsGlobalOrCalibrated(calibrated));
    ASSERT_FALSE(wivMap_IsGlobalOrCalibrated(raster));
    EXPECT_FALSE(Has(Page(Placemark(u"P", placeMark, 121.5, 25.5, raster)), "Latitude:"));
    EXPECT_TRUE(Has(Page(Placemark(u"P", placeMark, 121.5, 25.5, calibrated)), "Latitude:"));
    EXPECT_TRUE(Has(Page(Placemark(u"P", placeMark, 121.5, 25.5)), "Latitude:"));  // no map
}

TEST_F(InfoPages, RouteLength) {
    // Half a kilometre is written in metres without decimals, 0.5002 km as 500 m. Longer routes
    // get one decimal: 12.34 km is 12.34 / 1.609344 = 7.67 miles, written 7.7, and 12.34 / 1.852 =
    // 6.66 nautical miles, written 6.7.
    const struct {
        double km;
        int unit;
        std::string text;
    } lengths[] = {
        {0.5002, 0, "500 m"},
        {12.34, 0, "12.3 km"},
        {12.34, 1, "7.7 mi"},
        {12.34, 2, "6.7 NM"},
    };
    // The program's unit is set to miles while the first two cases expect metres and kilometres,
    // so a page that took the program's unit instead of the one passed in would fail.
    GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kStatuteMiles;
    for (const auto& l : lengths) {
        const std::string page = Page(Route(u"R", route, l.km), l.unit);
        EXPECT_TRUE(Has(page,
                        "<tr><td><span class=GoldLabel>Distance:&nbsp;&nbsp;</span> <span "
                        "class=ContentsColor>" +
                            l.text + "</span></td></tr>"))
            << l.km << " km in unit " << l.unit << ":\n"
            << page;
    }
    // The page is written in its own unit; the program's stays as the options set it.
    EXPECT_EQ(GetUnitFormatter().m_nDistanceUnit, CUnitFormatter::kStatuteMiles);
    // The formatter outlives this test, so it is put on kilometres for the tests that follow.
    GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres;

    // A length follows the same rule as coordinates: on a map that is neither global nor
    // calibrated its row is left out.
    wivMap_C* raster = wivMap_Create(store(), u"Scan", u"scan.jpg", nullptr, nullptr);
    EXPECT_FALSE(Has(Page(Route(u"R", route, 3, raster)), "Distance:"));
}

// The picture's width comes from its header: no picture is decoded to build a page.
class CountingKit : public platform::QtImageKit {
  public:
    // Counts the call and passes it on, so pictures load as they do with the normal kit.
    bool Load(std::u16string_view path, platform::RasterImage* image) override {
        ++loads;
        return QtImageKit::Load(path, image);
    }
    int loads = 0;
};

// A PNG file whose header claims 100000 x 100000 pixels, without any picture data.
std::string HugePngHeader() {
    // The length has to be given: the header contains zero bytes, and a string made from the
    // literal without it would end at the first one.
    return std::string(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xA0\0\x01\x86\xA0\x08\x06\0\0\0"
        "\xA8\x52\x0B\xC8",
        33);
}

TEST_F(InfoPages, PicturesBySizeWithoutDecodingThem) {
    CountingKit kit;
    // Must be in place before the first page is built, or decoding done for that page would go
    // uncounted.
    platform::SetImageKit(&kit);
    AttachPicture("narrow.jpg", 299);
    AttachPicture("wide.jpg", 300);
    Attach("broken.jpg", "not a picture");
    Attach("huge.png", HugePngHeader());
    const std::string folder = "file://{tmp}/program/ActiveProject/Trip/attachfile/";
    const std::string caption =
        "<tr><td>" + Label("Picture") + "<span class=ContentsColor>Caption</span></span></td></tr>";
    // The widths 299 and 300 lie on either side of the limit from which a picture is shown small
    // and linked to its file. A file that is no picture, the huge header and a name without a file
    // all leave an empty row, and their caption is dropped too.
    const struct {
        const char16_t* name;
        std::string rows;
    } pictures[] = {
        {u"narrow.jpg", Row("<img src=\"" + folder +
                            "narrow.jpg\" alt=\"narrow.jpg\" class=\"normal\">" + caption)},
        {u"wide.jpg", Row("<a href=\"" + folder + "wide.jpg\"><img src=\"" + folder +
                          "wide.jpg\" alt=\"wide.jpg\" class=\"small\"></a>" + caption)},
        {u"broken.jpg", Row("")},
        {u"huge.png", Row("")},
        {u"unknown.jpg", Row("")},
    };
    for (const auto& p : pictures) {
        wivType_C* type = SubType(p.name, u"", placeMark);
        wivPOI_C* poi = Placemark(u"P", type);
        wivObj_SetAnnotation(Value(poi, Field(type, u"Picture", 15), p.name), u"Caption");
        EXPECT_EQ(FieldRows(poi), p.rows) << N(p.name);
    }
    // The narrow and the wide picture were told apart above, so their widths were read; a count of
    // zero shows that this did not go through Load.
    EXPECT_EQ(kit.loads, 0);
    // The kit is a local object, so the program must stop pointing to it before the test returns.
    platform::SetImageKit(nullptr);
}

// Records that point nowhere leave their rows out; the rest of the page is built.
TEST_F(InfoPages, MissingTypeMapAndPlacemarkLeaveTheirRowsOut) {
    wivType_C* type = SubType(u"Kept", u"", placeMark);
    wivPOI_C* poi = Placemark(u"Lost", type);
    Value(poi, Field(type, u"Text", 1), u"t");
    // No record in this project is meant to have the id 9999, so looking up the type and the map
    // fails. The value's field belongs to the type Kept, which the placemark no longer points to,
    // so the Text row goes missing along with the type row.
    wivObj_SetField(poi, &wivPOI_C::fTypeID, 9999u, true);
    wivObj_SetField(poi, &wivPOI_C::fMapID, 9999u, true);
    const std::string page = Page(poi);
    EXPECT_TRUE(Has(page,
                    "<span class=POIHdr>Lost</span>\n<table width=100% border=0 "
                    "cellspacing=6 cellpadding=0>\n</table></body>\n</html>\n"))
        << page;

    wivLine_C* line = Route(u"R", route, 1);
    const wivPOI_C* first = Placemark(u"First", placeMark);
    // The stop that loses its placemark comes before a good one. This shows that the list goes on
    // past it and that no arrow is left in front of the entry that remains.
    wivViewPoint_C* gone = Stop(line, Placemark(u"Gone", placeMark));
    Stop(line, first);
    wivObj_SetField(gone, &wivViewPoint_C::fPOIID, 9999u, true);
    wivObj_SetField(line, &wivLine_C::fTypeID, 9999u, true);
    EXPECT_EQ(FieldRows(line), "<no table>");  // no type row
    const std::string routePage = Page(line);
    EXPECT_TRUE(Has(routePage, "<span class=PoiAssociation>First</span></td></tr></table>"))
        << routePage;
    EXPECT_FALSE(Has(routePage, "Gone"));
    EXPECT_FALSE(Has(routePage, "ArrowText"));  // one entry left: nothing between entries
}

// What an HTML parser makes of the page file: the value of the XPath expression.
std::string ParsedHtml(const std::string& file, const std::string& xpath) {
    std::string out;
    // A failing tool is recorded as a test failure, but the function still returns whatever output
    // there was.
    EXPECT_EQ(testsupport::RunTool({"xmllint", "--html", "--xpath", xpath, file}, &out), 0)
        << xpath;
    // Takes off the one line break that xmllint prints after its result, so that texts can be
    // compared exactly.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Texts of the project that hold markup, script and addresses of other schemes stay texts: an
// HTML parser finds no element, attribute or address in the page that the project put there.
TEST_F(InfoPages, ProjectTextsCannotAddMarkupOrScript) {
    // Used by position below: 0 is the placemark's name, 1 both texts of its type, 2 a field name,
    // 3 a text and a note, 4 the caption, 5 and 6 web addresses, 7 an attached file and 8 a
    // picture. The different alert numbers tell them apart in a failing page.
    const std::u16string hostile[] = {
        u"<script>document.title='name'</script> & \"Q\"",
        u"<img src=x onerror=alert(1)>",
        u"<b onmouseover=\"alert(2)\">label</b>",
        u"\"><script>alert(3)</script>",
        u"<svg onload=alert(4)>",
        u"\"><script>alert(5)</script>",
        u"javascript:alert(6)",
        u"x\" onclick=\"alert(7).txt",
        u"p' onerror='alert(8).jpg",
    };
    Attach(N(hostile[7]), "file");
    AttachPicture(N(hostile[8]), 20);
    wivType_C* type = SubType(hostile[1].c_str(), hostile[1].c_str(), placeMark);
    wivPOI_C* poi = Placemark(hostile[0].c_str(), type);
    Value(poi, Field(type, hostile[2].c_str(), 1), hostile[3].c_str());
    Value(poi, Field(type, u"Site", 10), hostile[5].c_str());
    Value(poi, Field(type, u"Other site", 10), hostile[6].c_str());
    Value(poi, Field(type, u"File", 11), hostile[7].c_str());
    wivObj_SetAnnotation(Value(poi, Field(type, hostile[2].c_str(), 15), hostile[8].c_str()),
                         hostile[4].c_str());
    Value(poi, Field(type, u"_Note", 12), hostile[3].c_str());
    const std::string page = Page(poi);
    const std::string file = tmp.File("hostile.htm");
    ASSERT_TRUE(testsupport::WriteBytes(file, page));

    // Elements are counted by a parser rather than searched for as text, because the escaped texts
    // still contain words such as script and onclick.
    EXPECT_EQ(ParsedHtml(file, "count(//script|//svg|//b)"), "0") << page;
    EXPECT_EQ(ParsedHtml(file, "count(//@*[starts-with(name(), 'on')])"), "0") << page;
    EXPECT_EQ(ParsedHtml(file,
                         "count(//@href[not(starts-with(., 'http://') or "
                         "starts-with(., 'file://') or starts-with(., 'addnote://'))])"),
              "0")
        << page;
    // Besides adding nothing, the texts must arrive whole: the parser undoes the escaping, so each
    // string has to equal what the project holds.
    EXPECT_EQ(ParsedHtml(file, "string(//span[@class='POIHdr'])"), N(hostile[0]));
    EXPECT_EQ(ParsedHtml(file, "string(//span[@class='TypeName'])"), N(hostile[1]));
    // The first two labels and contents are those of latitude and longitude, so the first field is
    // the third of each.
    EXPECT_EQ(ParsedHtml(file, "string((//span[@class='GoldLabel'])[3])"), N(hostile[2]));
    EXPECT_EQ(ParsedHtml(file, "string((//span[@class='ContentsColor'])[3])"), N(hostile[3]));
    // The page writes a blank on each side of a web link's text, hence the blanks around the
    // expected string.
    EXPECT_EQ(ParsedHtml(file, "string(//a[@href='http://\"><script>alert(5)</script>'])"),
              " " + N(hostile[5]) + " ");
    EXPECT_EQ(ParsedHtml(file, "string(//a[@href='http://javascript:alert(6)'])"),
              " " + N(hostile[6]) + " ");
    EXPECT_EQ(ParsedHtml(file, "string(//img[@class='normal']/@alt)"), N(hostile[8]));
    // Web and file links use no ContentsColor span, which makes the caption the fourth, ahead of
    // the note at the end.
    EXPECT_EQ(ParsedHtml(file, "string((//span[@class='ContentsColor'])[4])"), N(hostile[4]));
}

TEST_F(InfoPages, TypeChainsThatRunInACircleEnd) {
    wivType_C* a = SubType(u"A", u"", placeMark);
    wivType_C* b = SubType(u"B", u"", a);
    wivPOI_C* poi = Placemark(u"P", b);
    Value(poi, Field(a, u"FromA", 1), u"a");
    Value(poi, Field(b, u"FromB", 1), u"b");
    // Closes the circle: B has A as its parent, and now A has B. This needs both types to exist,
    // so it is set afterwards. A walk up the parents without a stop would never return from
    // FieldRows, and one that stopped too early would lose the field of A.
    wivObj_SetField(a, &wivType_C::fParentID, b->m_id, true);
    const std::string rows = FieldRows(poi);
    EXPECT_TRUE(Has(rows, "FromA")) << rows;
    EXPECT_TRUE(Has(rows, "FromB")) << rows;
}

TEST(RatingImageFile, TextsAndDigitsWithCase) {
    SetProgramResourceFolder(infopage::ResourceFolder());
    // Each value goes through both functions, because the two scales use different words: "Good"
    // gives Rating_3.png but PriceRating_0.png. The digits 1 and 5 count in both. A text in
    // another case, with a blank in front or out of range, such as "6", gives picture 0.
    const struct {
        const char16_t* value;
        const char* rating;
        const char* price;
    } values[] = {
        {u"Excellent", "Rating_5.png", "PriceRating_0.png"},
        {u"Very Expensive", "Rating_0.png", "PriceRating_5.png"},
        {u"Very Good", "Rating_4.png", "PriceRating_0.png"},
        {u"Expensive", "Rating_0.png", "PriceRating_4.png"},
        {u"Good", "Rating_3.png", "PriceRating_0.png"},
        {u"Moderate", "Rating_0.png", "PriceRating_3.png"},
        {u"Fair", "Rating_2.png", "PriceRating_0.png"},
        {u"Cheap ", "Rating_0.png", "PriceRating_2.png"},
        {u"Cheap", "Rating_0.png", "PriceRating_0.png"},
        {u"Poor", "Rating_1.png", "PriceRating_0.png"},
        {u"Very Cheap", "Rating_0.png", "PriceRating_1.png"},
        {u"None", "Rating_0.png", "PriceRating_0.png"},
        {u"5", "Rating_5.png", "PriceRating_5.png"},
        {u"1", "Rating_1.png", "PriceRating_1.png"},
        {u"0", "Rating_0.png", "PriceRating_0.png"},
        {u"6", "Rating_0.png", "PriceRating_0.png"},
        {u"good", "Rating_0.png", "PriceRating_0.png"},
        {u" 3", "Rating_0.png", "PriceRating_0.png"},
        {u"", "Rating_0.png", "PriceRating_0.png"},
    };
    for (const auto& v : values) {
        EXPECT_EQ(N(GetRatingImageFile(v.value)), v.rating) << N(v.value);
        EXPECT_EQ(N(GetPriceRatingImageFile(v.value)), v.price) << N(v.value);
    }
    // A null value is treated like an unknown text and gives picture 0.
    EXPECT_EQ(N(GetRatingImageFile(nullptr)), "Rating_0.png");
    SetProgramResourceFolder("");
}

TEST(FileUrl, EscapesWhatWouldChangeTheFile) {
    EXPECT_EQ(N(FileUrl(u"")), "file://");
    EXPECT_EQ(N(FileUrl(u"/a/b-c_d.e~f/G9.png")), "file:///a/b-c_d.e~f/G9.png");
    // A percent sign in a name is escaped too: %20 becomes %2520, so decoding gives back those
    // three characters and not a blank. Slashes stay as they are, since they separate the folders.
    EXPECT_EQ(N(FileUrl(u"/my files/#1?x=%20&\"'<>.jpg")),
              "file:///my%20files/%231%3Fx%3D%2520%26%22%27%3C%3E.jpg");
    // Letters outside ASCII are written as their UTF-8 bytes, each one escaped: U+00DF becomes
    // %C3%9F.
    EXPECT_EQ(N(FileUrl(u"/Stra\u00DFe/\u6771\u4EAC.png")),
              "file:///Stra%C3%9Fe/%E6%9D%B1%E4%BA%AC.png");
}

TEST(InfoPageHelpers, AudioFilesAndMultilineTexts) {
    // The ending is matched by case and must come last: a.MP3 and a.mp3.txt are not audio, while a
    // name made of the ending alone is. Null is accepted and gives false.
    const struct {
        const char16_t* name;
        bool audio;
    } names[] = {{u"a.mp3", true},  {u"a.wav", true},      {u"a.wma", true},
                 {u"a.MP3", false}, {u"a.b", false},       {u"mp3", false},
                 {u".mp3", true},   {u"a.mp3.txt", false}, {nullptr, false}};
    for (const auto& n : names) {
        EXPECT_EQ(CObjInfoStylize::IsAudioFile(n.name), n.audio) << (n.name ? N(n.name) : "null");
    }

    // Breaks are written between lines that hold text, and one more in front unless noLeadingBreak
    // is set. A text with a single such line has nothing to separate, so "a\n" goes out unchanged,
    // line break included. Each line is escaped, as the case with <a> and &b shows.
    const struct {
        const char16_t* text;
        bool noLeadingBreak;
        std::string html;
    } texts[] = {
        {u"a\nb", false, "<br />a<br />b"},
        {u"a\nb", true, "a<br />b"},
        {u"a\n", false, "a\n"},
        {u"\n\na\n\n", true, "\n\na\n\n"},
        {u"<a>\n&b", true, "&lt;a&gt;<br />&amp;b"},
        {u"", false, ""},
    };
    for (const auto& t : texts) {
        wivTextLine_C page;
        WriteMultiline(t.text, page, t.noLeadingBreak);
        EXPECT_EQ(N(page.Str()), t.html) << N(t.text);
    }
    // A null text must leave the output empty, just like an empty one.
    wivTextLine_C none;
    WriteMultiline(nullptr, none, false);
    EXPECT_EQ(none.Length(), 0);
}

}  // namespace
