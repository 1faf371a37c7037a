// The map-page records: marker and line records, position arrays, the project arrays and a
// whole page through a page writer; node evaluates what the pages would run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/wide_text_buffer.h"
#include "store/exchange/map_page_project.h"
#include "store/exchange/map_page_records.h"
#include "store/exchange/poi_info_html.h"
#include "store/values/china_grid.h"
#include "tests/store/export_fixture.h"

using exporttest::Fill;
using exporttest::Fixture;
using exporttest::PageText;
using exporttest::PageWriter;
using writertest::RunTool;
using writertest::U16;
using writertest::U8;

namespace {

// `out` starts as "old", so the exact comparisons below also prove that the writer replaces the
// buffer's text and does not append to it.
std::string Marker(const wivPOI_C* poi, const wivObjList* filter = nullptr,
                   const wivPageMedia_A* media = nullptr) {
    quvoWStr_C out(u"old");
    WritePOIMarkerJS(poi, out, u"Trip.files", false, 2, filter, media);
    return U8(out.GetBuffer());
}

// Copies by length, so a zero inside the text would not cut the result short.
std::string Text(const quvoWTextBuf_C& text) {
    return U8(std::u16string(text.GetText(), text.GetLength()));
}

// Runs the script with node and gives what it printed; the script's own failures show in it.
std::string Node(const std::string& folder, const std::string& script) {
    const std::string path = folder + "/page.js";
    EXPECT_TRUE(testsupport::WriteBytes(path, script));
    const auto r = RunTool({"node", path});
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a string. The caller still gets the output, so its own comparison shows what
    // went wrong.
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

// The script of a page as a browser takes it: from the first <script> to the first </script>.
std::string ScriptOf(const std::string& page) {
    const size_t open = page.find("<script>");
    // A record that let a raw closing tag through would end the script here, just as in a browser,
    // and node would then fail on the cut text.
    const size_t close = page.find("</script>", open);
    if (open == std::string::npos || close == std::string::npos) return "";
    return page.substr(open + 8, close - open - 8);
}

// JSON.stringify of a JavaScript string, as node prints it, for the expected names.
std::string Json(const std::u16string& text) {
    std::string out = "\"";
    // Goes byte by byte through the UTF-8 text. The bytes of a non-ASCII character are all 0x80 or
    // above, so none is taken for a quote or a backslash. Control characters are not escaped, so
    // the expected names must not hold any.
    for (char c : U8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Compares the whole record, which mixes two kinds of escaping. The name is plain text: < and &
// stay, and its quotes are escaped for the script string. The memo is html, so angle brackets from
// field values arrive as &lt; and &gt;. In the memo and the titles, </ becomes <\/, which
// JavaScript reads as the same text but html does not take for a closing tag.
TEST(MapPage, MarkerRecordOfAPOIWithEverything) {
    Fixture f;
    exporttest::FakeMedia media;
    EXPECT_EQ(Marker(f.hut, nullptr, &media),
              "{'id':1,'lat':46.500000,'lon':7.250000,"
              "'name':'Hut & <H\xC3\xBCtte> \\\"x\\\" ]]> \xE6\x9D\xB1\xE4\xBA\xAC O\\'Hara', "
              "'UTC':[2009,3,5,5,0,0],"
              "'memo':'Open &lt;daily&gt;<br />& warm <br />shelter <br />"
              "<img src=\\\"../../res/Rating_3.png\\\" /> <br /><b>Alpine &lt;hut&gt;<\\/b> "
              "<br />','isdest':false,'icon':'pin.png','lineid':0,'marker':null,"
              "'photos':[{'id':1,'link':'Trip.files/p1.jpg','mode':2,"
              "'title':'First \\\"view\\\" <\\/script>'},"
              "{'id':3,'link':'Trip.files/p3.jpg','mode':2,'title':''}],"
              "'vedios':[{'id':2,'link':'Trip.files/p2.jpg','mode':2,'title':''}]}");
    // A filter keeps only the files it lists; without media no file is written.
    wivObjList filter;
    Fill(filter, {f.photo2});
    // photo2 is the file with id 3, so the array now begins with it. The photo with id 1, first in
    // the full record above, is gone, and the next check shows the same for file 2 in 'vedios'.
    EXPECT_NE(Marker(f.hut, &filter, &media).find("'photos':[{'id':3,"), std::string::npos);
    EXPECT_NE(Marker(f.hut, &filter, &media).find("'vedios':[]}"), std::string::npos);
    EXPECT_NE(Marker(f.hut).find("'photos':[],'vedios':[]}"), std::string::npos);
}

TEST(MapPage, MarkerTimeTypeAndIcon) {
    Fixture f;
    // The bridge's time comes from the waypoint of its view point; its type is "Dest".
    EXPECT_EQ(Marker(f.bridge),
              "{'id':2,'lat':47.000500,'lon':8.501000,'name':'Bridge', 'UTC':[2009,3,5,6,7,18],"
              "'memo':'','isdest':true,'icon':null,'lineid':0,'marker':null,'photos':[],"
              "'vedios':[]}");
    // The type differs from "Dest" only in its case, and the record below has 'isdest' false: the
    // name must match exactly.
    wivType_C* lower =
        wivStore_CreateType(f.store, u"dest", u"d.png", nullptr, nullptr, kKindPOI, false);
    wivPOI_C* poi = wivPOI_Create(&f.db, u"Lone", lower, exporttest::NoMapPos(),
                                  exporttest::Pos(1, 2, 3), nullptr, 0);
    // This POI has no time to draw on, and 'UTC' is then an empty array, not null, so a script can
    // still index or measure it.
    const std::string lone = Marker(poi);
    EXPECT_NE(lone.find("'name':'Lone', 'UTC':[],'memo':''"), std::string::npos);
    EXPECT_NE(lone.find("'isdest':false,'icon':null,"), std::string::npos);
    // China map: the position moves by the grid's offset.
    wivPOI_C* gate = wivPOI_Create(&f.db, u"Gate", f.placeType, exporttest::NoMapPos(),
                                   exporttest::Pos(116.4, 39.9, 0), nullptr, 0);
    quvoWStr_C shown;
    WritePOIMarkerJS(gate, shown, nullptr, true, 0, nullptr, nullptr);
    // The expected position comes from the same offset function and the same six-decimal output as
    // the record. The check therefore proves that the offset is applied, not that its size is
    // right.
    const wivGeoPos moved = ChinaGrid_ApplyOffset(exporttest::Pos(116.4, 39.9, 0));
    wivTextLine_C expected;
    // The record gives latitude first, while Pos takes longitude first.
    expected.Ascii("'lat':").Fixed6(moved.lat).Ascii(",'lon':").Fixed6(moved.lon);
    EXPECT_NE(U8(shown.GetBuffer()).find(U8(expected.Str())), std::string::npos);
}

TEST(MapPage, InfoHtmlPieces) {
    Fixture f;
    struct Case {
        wivFieldDef_C* def;
        const char16_t* value;
        const char* html;
    };
    // The true at the end makes this a field whose value is kept out of the html: its case below
    // expects nothing for "secret".
    wivFieldDef_C* system = wivValD_Create(f.store, u"Hidden", f.placeType, 0, nullptr, true);
    // A rating counts by its leading number: 0 and "many" give nothing, and a 4 followed by other
    // text gives the picture for 4 with the rest dropped, so that text never reaches the
    // attribute. "alpine" comes out as the category's own caption, while an unknown category is
    // shown as typed, but escaped. In a description, \r\n gives one line break, not two.
    const Case cases[] = {
        {f.ratingField, u"0", ""},
        {f.ratingField, u"many", ""},
        {f.ratingField, u"4\" onerror=\"x", "<img src=\"../../res/Rating_4.png\" /> <br />"},
        {f.categoryField, u"unknown <i>", "<b>unknown &lt;i&gt;</b> <br />"},
        {f.categoryField, u"alpine", "<b>Alpine &lt;hut&gt;</b> <br />"},
        {f.descriptionField, u"a\r\nb<c>", "a<br />b&lt;c&gt; <br />"},
        // Shown as written, not as "a < b".
        {f.descriptionField, u"a &lt; b", "a &amp;lt; b <br />"},
        {system, u"secret", ""},
        // Empty fields give no line of their own.
        {f.descriptionField, u"", ""},
        {f.categoryField, u"", ""},
        {f.ratingField, u"", ""},
    };
    for (const Case& c : cases) {
        // Each case gets a new POI, since the html is built from all the fields of one and earlier
        // values would show up in later cases.
        wivPOI_C* poi = wivPOI_Create(&f.db, u"P", f.placeType, exporttest::NoMapPos(),
                                      exporttest::Pos(1, 2, 3), nullptr, 0);
        wivVal_CreateIn(f.store, c.value, poi, c.def);
        quvoWStr_C out;
        wivPOI_BuildInfoHtml(poi, out);
        EXPECT_EQ(U8(out.GetBuffer()), c.html) << U8(c.value);
    }
}

TEST(MapPage, LineRecords) {
    Fixture f;
    quvoWStr_C out;
    WriteLineJS(f.evening, out, false, true);
    const std::string evening = U8(out.GetBuffer());
    // The 27 characters end inside the key after the name. Its 'n' tells the encoded form, which
    // goes on with 'num', from the plain one, which goes on with 'pathAry'.
    EXPECT_EQ(evening.substr(0, 27), "{'id':2,'name':\"Evening\",'n");
    // A line without a color gets the string "null" in quotes, not the JavaScript value null, and
    // a width of 0.
    EXPECT_NE(evening.find("\",'color':\"null\",'width':0,'distance':"), std::string::npos);
    EXPECT_NE(evening.find(",'minLat':-33.430000,'minLon':-70.520000,'maxLat':-33.400000,"
                           "'maxLon':-70.500000,'startLat':-33.400000,'startLon':-70.500000,"
                           "'marker':null,'startMarker':null}"),
              std::string::npos);
    // `out` still holds the evening record, so the full comparison also shows that this writer
    // replaces the old text.
    WriteLineJS(f.ridge, out, false, false);
    wivTextLine_C distance;
    // Asks for the length instead of fixing a number, so this test checks where the distance
    // stands and how it is printed, not how it is measured.
    distance.Fixed6(wivLine_GetLength(f.ridge, false));
    EXPECT_EQ(U8(out.GetBuffer()),
              "{'id':1,'name':\"Ridge & <Caf\xC3\xA9> \\\"1\\\" ]]> <\\/script>\","
              "'pathAry':[[47.000000,8.500000],[47.001500,8.503000]],'color':\"#ff0000\","
              "'width':4,'distance':" +
                  U8(distance.Str()) +
                  ",'minLat':47.000000,'minLon':8.500000,'maxLat':47.001500,'maxLon':8.503000,"
                  "'startLat':47.000000,'startLon':8.500000,'marker':null,'startMarker':null}");
    // The encoded form carries the line's own encoding.
    quvoWStr_C points, levels;
    ASSERT_TRUE(wivLine_EncodePolyline(f.ridge, &points, &levels, false));
    WriteLineJS(f.ridge, out, false, true);
    // The search text runs from 'num' through to 'color', so it also proves that nothing stands
    // between the two encoded strings and the color.
    EXPECT_NE(U8(out.GetBuffer())
                  .find("'num':\"" + U8(points.GetBuffer()) + "\",'lev':\"" +
                        U8(levels.GetBuffer()) + "\",'color'"),
              std::string::npos);
}

TEST(MapPage, PathArrays) {
    Fixture f;
    // Starts at -1, which no path can give, so the 2 below must have been written by the call.
    int count = -1;
    quvoWStr_C out;
    // The ridge's inner points have no level: only the first and the last are written.
    EXPECT_TRUE(wivLine_BuildPathArray(f.ridge, count, out, false));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(U8(out.GetBuffer()), "[[47.000000,8.500000],[47.001500,8.503000]]");
    wivLine_C* empty = wivLine_Create(&f.db, u"Empty", f.lineType, nullptr, nullptr);
    // `count` and `out` still hold the ridge's values here. A line without points must reset both,
    // and though the result is false, the text remains a valid JavaScript array.
    EXPECT_FALSE(wivLine_BuildPathArray(empty, count, out, false));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(U8(out.GetBuffer()), "[]");
}

TEST(MapPage, SampledPathsHoldAHundredPositions) {
    Fixture f;
    struct Case {
        int points;
        bool timed;
    };
    // The sizes lie above and below 100, down to 2 points, because the path is filled up to 100
    // positions as well as thinned out.
    for (const Case c : {Case{250, false}, Case{50, false}, Case{2, false}, Case{300, true}}) {
        SCOPED_TRACE(c.points);
        std::vector<exporttest::FixturePoint> points;
        for (int i = 0; i < c.points; ++i) {
            // Timed: the first half of the points within the first 10 seconds, the rest one
            // a minute, so that sampling by time differs from sampling by count.
            const int second = i < c.points / 2 ? i * 10 / c.points : 10 + (i - c.points / 2) * 60;
            points.push_back({1.0 + i * 0.001, 2.0, 0, c.timed, second, 0, 0, 0, 0});
        }
        std::vector<wivWayPoint_C*> wps;
        wivLine_C* line = f.MakeLine(u"S", Fixture::At(2010, 1, 1, 0, 0, 0), points, wps);
        quvoWTextBuf_C buffer;
        ASSERT_TRUE(wivLine_WriteSampledPath(line, buffer, false));
        const std::string text = Text(buffer);
        std::vector<double> lons;
        // Every latitude is 2 and every longitude lies between 1.0 and 1.3, so ",1." occurs just
        // before a longitude. stod stops at the closing bracket.
        for (size_t at = text.find(",1."); at != std::string::npos; at = text.find(",1.", at + 1))
            lons.push_back(std::stod(text.substr(at + 1)));
        ASSERT_EQ(lons.size(), 100u) << text;
        EXPECT_EQ(text.substr(0, 20), "[2.000000,1.000000],");
        // The end must be the line's last point itself. Plain steps would miss it: with 250
        // points, 99 * 2.5 is 247.5, not 249.
        EXPECT_DOUBLE_EQ(lons.back(), 1.0 + (c.points - 1) * 0.001);
        // Equal neighbors are allowed, but the walk must never go backward along the line.
        for (size_t i = 1; i < lons.size(); ++i) EXPECT_GE(lons[i], lons[i - 1]);
        if (c.points == 250) {
            EXPECT_DOUBLE_EQ(lons[50], 1.0 + 125 * 0.001);  // step 2.5
        }
        if (c.timed) {
            // By time: after 50 steps of 89.5 s the walk is near point 224 (by count it would
            // be at 150), and two steps already pass the first half of the points.
            EXPECT_NEAR(lons[50], 1.0 + 224 * 0.001, 1.5e-3);
            // Step 2 is at 179 s, which lies about 2.8 points past point 150.
            EXPECT_GT(lons[2], 1.0 + 150 * 0.001);
        }
    }
    std::vector<wivWayPoint_C*> one;
    wivLine_C* single =
        f.MakeLine(u"One", Fixture::At(2010, 1, 1, 0, 0, 0), {{1, 2, 0, true, 0, 0, 0, 0, 0}}, one);
    quvoWTextBuf_C buffer;
    // One point makes no path. Unlike wivLine_BuildPathArray, which leaves "[]", this writer
    // leaves the buffer empty, so a caller has to look at the result.
    EXPECT_FALSE(wivLine_WriteSampledPath(single, buffer, false));
    EXPECT_EQ(buffer.GetLength(), 0);
}

TEST(MapPage, ProjectArraysEvaluateInNode) {
    Fixture f;
    quvoWTextBuf_C markers, lines;
    exporttest::FakeMedia media;
    EXPECT_EQ(wivProjectDB_WritePOIMarkersJS(&f.db, markers, u"x", false, 0, &media), 2);
    EXPECT_EQ(wivProjectDB_WriteLinesJS(&f.db, lines, false), 2);
    const std::string script = "const m = " + Text(markers) + ";\nconst l = " + Text(lines) +
                               ";\nconsole.log(JSON.stringify([m.map(x => x.name), "
                               "l.map(x => x.name), m[0].photos.length, m[0].UTC]));\n";
    // Node undoes the writer's escaping when it reads the script, and Json escapes the plain name
    // again as JSON.stringify does. Equal text means that the names came through unchanged. The
    // evening line, id 2, comes before the ridge, id 1, so the order is not that of the ids.
    EXPECT_EQ(Node(f.dir.path(), script),
              "[[" + Json(exporttest::kHutName) + ",\"Bridge\"],[\"Evening\"," +
                  Json(exporttest::kRidgeName) + "],2,[2009,3,5,5,0,0]]\n");
}

TEST(MapPage, ExportedPageKeepsEveryRecordInsideItsScript) {
    Fixture f;
    PageWriter page;
    wivObjList lines, pois;
    // Lines and POIs are handed over in another order than the one expected below, so the page
    // must sort them itself.
    Fill(lines, {f.ridge, f.evening});
    Fill(pois, {f.bridge, f.hut, f.nowhere});
    exporttest::FakeMedia media;
    const std::string path = f.File("page.html");
    // Adding 1 just gives a map type other than the China map, for which no offset applies.
    ASSERT_TRUE(wivProjectDB_ExportMapPage(&f.db, U16(path).c_str(), lines, pois, page,
                                           kMapPageChinaMap + 1, u"Trip.files", &media));
    EXPECT_EQ(page.m_lons, (std::vector<double>{7.25, 8.501}));  // sorted by time, valid only
    const std::string script = ScriptOf(PageText(path));
    ASSERT_FALSE(script.empty());
    // The arrays are declared ahead so that they can be read after the script. A second `var` for
    // the same name is allowed in JavaScript, so this works whether or not the script declares
    // them too.
    EXPECT_EQ(Node(f.dir.path(), "var gvoaMarkers, gvoaLines;\n" + script +
                                     "\nconsole.log(JSON.stringify([gvoaMarkers.map(x => x.name), "
                                     "gvoaLines.map(x => x.name), gvoaMarkers[0].photos[0].title, "
                                     "gvoaLines[1].color, gvoaLines[1].width]));\n"),
              "[[" + Json(exporttest::kHutName) + ",\"Bridge\"],[\"Evening\"," +
                  Json(exporttest::kRidgeName) +
                  "],\"First \\\"view\\\" </script>\",\"#ff0000\",4]\n");
    // On the China map the markers move by the grid's offset (outside China nothing moves).
    PageWriter china;
    // Writes over the first page, which has to be read before this point. The null folder and
    // media show that a page can also be made without files.
    ASSERT_TRUE(wivProjectDB_ExportMapPage(&f.db, U16(path).c_str(), lines, pois, china,
                                           kMapPageChinaMap, nullptr, nullptr));
    EXPECT_EQ(china.m_lons, page.m_lons);
}

TEST(MapPage, GalleryHtml) {
    Fixture f;
    exporttest::FakeMedia media;
    wivPOI_C* poi = wivPOI_Create(&f.db, u"G", f.placeType, exporttest::NoMapPos(),
                                  exporttest::Pos(1, 2, 3), nullptr, 0);
    wivVal_CreateIn(f.store, u"it's <b>", poi, f.descriptionField);
    f.Attach(poi, u"o'ne.jpg", 5, u"");
    f.Attach(poi, u"two.jpg", 5, u"Two");
    f.Attach(poi, u"three.jpg", 5, u"");
    quvoWStr_C out;
    // Without a folder the links are the attached names. A quote in a file name becomes &#39;,
    // which can end neither the html attribute nor the script string, while a quote in the
    // description gets a backslash. Only the file with a title has text after its picture.
    wivPOI_BuildGalleryHtml(poi, nullptr, out, &media);
    // Every quote escaped for the script string the gallery goes into.
    const std::string link = "\\' rel=\\'lyteshow[Vantoro]\\' title=\\'title\\' ><img src=\\'";
    const std::string end = "\\' border=\\'0\\' width=\\'240\\' /><\\/a><br />";
    EXPECT_EQ(U8(out.GetBuffer()),
              "it\\'s &lt;b&gt; <br />"
              "<br /><a href=\\'o&#39;ne.jpg" +
                  link + "o&#39;ne.jpg" + end + "<br /><a href=\\'two.jpg" + link + "two.jpg" +
                  end + "Two" + "<br /><br /><a href=\\'three.jpg" + link + "three.jpg" + end);
    out.Empty();
    wivPOI_BuildGalleryHtml(poi, u"pics", out, &media);
    // With a folder, the links use the names given by `media` in place of the attached ones.
    EXPECT_NE(U8(out.GetBuffer()).find("<a href=\\'pics/p5.jpg" + link + "pics/p5.jpg" + end),
              std::string::npos);
}
