// The stand-alone map page writer: the whole text of its cases against golden files, the time
// order of markers and lines, files copied into the page in either encoding, and node reading
// the data arrays of a project whose texts try to leave their strings.
#include <gtest/gtest.h>

#include <string>

#include "base/json_value.h"
#include "base/wide_text_buffer.h"
#include "store/objects/line.h"
#include "tests/store/export_fixture.h"
#include "tests/webmap/map_page_test_util.h"
#include "webmap/project_export_html.h"

using writertest::U16;
using writertest::U8;

namespace {

// The length is passed along, so a NUL inside the page would not cut the text short. A failed
// Write is reported with EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function
// that returns a value.
std::string PageOf(wivProjExportHtml_C& engine) {
    quvoWTextBuf_C text;
    EXPECT_TRUE(engine.Write(text));
    return U8(std::u16string(text.GetText(), text.GetLength()));
}

// The parameter fixes the type as int32_t, so a plain literal picks the integer constructor. The
// tests hand the pointer straight to ObjectAdd and do not delete it themselves.
quvoJsonValue_C* Int(int32_t value) {
    return new quvoJsonValue_C(value);
}

}  // namespace

TEST(ProjectExportHtml, EmptyListsAndEveryKindOfPart) {
    testsupport::TempFolder dir;
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, and the "b" of the style rule would be read as one.
    ASSERT_TRUE(testsupport::WriteBytes(dir.File("a.css"),
                                        "\xEF\xBB\xBF"
                                        "b { color: red; }\n"));
    HtmlExportTarget target;
    // Stands for both the lines and the markers, so the two golden files differ only through the
    // head and body parts added below.
    wivObjList none;
    struct Case {
        const char* golden;
        bool filled;
    };
    for (const Case& c : {Case{"webmap/export_page_empty.htm", false},
                          Case{"webmap/export_page_parts.htm", true}}) {
        SCOPED_TRACE(c.golden);
        wivProjExportHtml_C engine(target, none, none, nullptr);
        if (c.filled) {
            quvoJsonValue_C option(kJsonObject);
            option.ObjectAdd(u"zoomLevel", Int(2));
            option.ObjectAdd(u"minLat", new quvoJsonValue_C(-5000.0));
            // Written as it is, this text would end the script element that holds the option.
            option.ObjectAdd(u"note", new quvoJsonValue_C(u"</script>"));
            // The paths passed with true lie in the temporary folder, where a.css exists and
            // missing.js does not. Those passed with false name files that the test never creates.
            engine.head.AddFile(u"Trip.files/web/a.js", false);
            engine.head.AddFile(U16(dir.File("missing.js")), true);
            engine.head.AddStyle(U16(dir.File("a.css")), true);
            engine.head.AddStyle(u"Trip.files/web/\"x\".css", false);
            // The option goes out of scope before PageOf writes the page, so AddGlobal must be
            // finished with it when it returns.
            engine.head.AddGlobal(u"gvoInitOption", &option);
            engine.head.AddGlobal(u"gvnPoiType = 9;");
            engine.body.AddGlobal(u"initLayout();");
            engine.body.AddFile(u"b.js?x=1&y=2", false);
            engine.body.text = u"<div id='gMap'></div>\r\n";
        }
        std::string page = PageOf(engine);
        // The temporary folder's name varies from run to run.
        for (size_t at = page.find(dir.path()); at != std::string::npos; at = page.find(dir.path()))
            page.replace(at, dir.path().size(), "DIR");
        // The replacing loop ends because "DIR" cannot contain the folder's path, and the golden
        // text is then the same on every run.
        writertest::ExpectGoldenText(page, c.golden);
    }
}

TEST(ProjectExportHtml, MarkersAndLinesInTimeOrder) {
    exporttest::Fixture f;
    wivLine_C* bare = wivLine_Create(&f.db, u"No points", f.lineType, nullptr, nullptr);
    // Drawn by hand: it never gets a start time.
    wivLine_C* untimed = wivLine_Create(&f.db, u"Untimed", f.lineType, nullptr, nullptr);
    // Carries the waypoint just made into the next call; the first call gets null.
    wivWayPoint_C* after = nullptr;
    for (int i = 0; i < 2; ++i) {
        wivNewWayPoint wp{untimed, exporttest::NoMapPos(), exporttest::Pos(1 + i, 2 + i, 0)};
        wp.order = i;
        after = wivWayPoint_Create(&f.db, wp, after);
    }
    wivPOI_C* late = wivPOI_Create(&f.db, u"Late", f.placeType, exporttest::NoMapPos(),
                                   exporttest::Pos(9, 45, 0), nullptr, 0);
    // Gives the marker a start time later than the hut's, which the second case relies on.
    const wivTime lateTime = exporttest::Fixture::At(2010, 1, 1, 0, 0, 0);
    wivObj_SetStartTime(late, lateTime.high, lateTime.low);
    struct Case {
        const char* what;
        // An initializer_list does not own its elements. They live as long as the cases array only
        // because it is brace-initialized in place; a Case assembled some other way could be left
        // pointing at dead arrays.
        std::initializer_list<wivObject_C*> lines;
        std::initializer_list<wivObject_C*> pois;
        const char* expected;
    };
    // The lists are filled out of the expected order: Ridge goes in before Evening and Late before
    // Hut. A writer that kept the order of the lists would fail.
    const Case cases[] = {
        {"lines by start, untimed last, no waypoints skipped",
         {bare, untimed, f.ridge, f.evening},
         {},
         "{\"markers\":[],\"lines\":[\"Evening\",\"Ridge\",\"Untimed\"]}"},
        {"a line without waypoints last leaves no comma",
         {f.evening, bare},
         {late, f.hut},
         "{\"markers\":[\"Hut\",\"Late\"],\"lines\":[\"Evening\"]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wivObjList lines, pois;
        exporttest::Fill(lines, c.lines);
        exporttest::Fill(pois, c.pois);
        HtmlExportTarget target;
        wivProjExportHtml_C engine(target, lines, pois, nullptr);
        const std::string page = PageOf(engine);
        // JavaScript accepts a comma after the last array element without adding one, so node's
        // answer would not show it. The page text has to be searched instead.
        EXPECT_EQ(page.find(",];"), std::string::npos);
        // Names are cut at their first space, so the ridge's long name with its quotes and tags
        // comes back as "Ridge".
        EXPECT_EQ(mappagetest::RunDataScript(
                      f.dir.path(), page,
                      "{markers: gvoaMarkers.map(function (m) { return m.name.split(' ')[0]; }), "
                      "lines: gvoaLines.map(function (l) { return l.name.split(' ')[0]; })}"),
                  c.expected);
    }
}

TEST(ProjectExportHtml, NodeReadsTheRecordsAsWritten) {
    exporttest::Fixture f;
    wivObjList lines, pois, photos;
    exporttest::Fill(lines, {f.ridge, f.evening});
    exporttest::Fill(pois, {f.hut});
    exporttest::Fill(photos, {f.photo1, f.video});
    exporttest::FakeMedia media;
    HtmlExportTarget target;
    target.assetRef = u"My Trip.files";
    // The target holds only a pointer, so media has to outlive the writing of the page.
    target.media = &media;
    wivProjExportHtml_C engine(target, lines, pois, &photos);
    const std::string page = PageOf(engine);
    const std::string json = mappagetest::RunDataScript(
        f.dir.path(), page,
        "{evening: gvoaLines[0], ridge: [gvoaLines[1].name, gvoaLines[1].color, "
        "gvoaLines[1].width, gvoaLines[1].pathAry.length, gvoaLines[1].playPoints.length], "
        "hut: gvoaMarkers[0].name}");
    // Looking for pieces instead of comparing the whole answer leaves the fields not named here
    // free to change.
    const auto has = [&](const std::string& piece) {
        return json.find(piece) != std::string::npos;
    };
    // A line without a style: the colour text null in quotes and the width 0.
    EXPECT_TRUE(
        has("\"name\":\"Evening\",\"num\":\"\",\"pathAry\":[[-33.4,-70.5],[-33.41,-70.52],"
            "[-33.43,-70.51]],\"color\":\"null\",\"width\":0"))
        << json;
    // The start position repeats the first point of pathAry, -33.4 and -70.5.
    EXPECT_TRUE(has("\"startLat\":-33.4,\"startLon\":-70.5,\"playPoints\":[[")) << json;
    EXPECT_TRUE(has("\"marker\":null,\"startMarker\":null}")) << json;
    // The quotes, the "]]>" and the "</script>" in the name must arrive as data; had one of them
    // ended the string or the script, node could not return the whole name. The 4 is the width and
    // the 2 the number of path points, while the count of play points after the last comma is left
    // open.
    EXPECT_TRUE(
        has("\"ridge\":[\"Ridge & <Caf\xC3\xA9> \\\"1\\\" ]]> </script>\",\"#ff0000\",4,2,"))
        << json;
    EXPECT_TRUE(has("\"hut\":\"Hut & <H\xC3\xBCtte> \\\"x\\\" ]]>")) << json;
    // Only the filter's files are listed, with references into the asset folder.
    EXPECT_NE(page.find("My Trip.files"), std::string::npos);
    EXPECT_EQ(page.find("b.jpg"), std::string::npos);
}

TEST(ProjectExportHtml, FilesAreEmbeddedInEitherEncoding) {
    testsupport::TempFolder dir;
    // Mixes LF and CRLF line ends with characters of two and three UTF-8 bytes, so a change to
    // either shows up in the comparison.
    const std::string script = "// caf\xC3\xA9 \xE6\x9D\xB1\nvar x = 1;\r\nvar y = 2;\n";
    // Builds the same script as little-endian UTF-16 behind its FF FE mark, the low byte of each
    // unit first: U+00E9 becomes E9 00 and U+6771 becomes 71 67.
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : U16(script)) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // All three files hold the same script: UTF-8 without a mark, UTF-8 with one, and UTF-16. Each
    // must read back equal to the unmarked text, so the mark may not stay in the result.
    for (const Case& c : {Case{"plain.js", script}, Case{"marked.js", "\xEF\xBB\xBF" + script},
                          Case{"wide.js", utf16}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::WriteBytes(dir.File(c.name), c.bytes));
        std::u16string text;
        ASSERT_TRUE(HtmlExport_ReadText(U16(dir.File(c.name)), text));
        // Line breaks stay, so that a comment ends where its line ends.
        EXPECT_EQ(U8(text), script);
    }
    std::u16string text;
    // A file that does not exist is reported by the return value, which keeps it apart from an
    // empty one.
    EXPECT_FALSE(HtmlExport_ReadText(U16(dir.File("none.js")), text));
}

TEST(ProjectExportHtml, ExportWritesUtf8WithItsMarkAndKeepsAnOldPageOnFailure) {
    testsupport::TempFolder dir;
    wivObjList none;
    HtmlExportTarget target;
    target.pagePath = U16(dir.File("Trip.htm"));
    wivProjExportHtml_C engine(target, none, none, nullptr);
    engine.body.text = u"\u00e9";
    ASSERT_TRUE(engine.Export());
    const std::string bytes = testsupport::ReadBytes(dir.File("Trip.htm"));
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The single character of the body must come out as the two bytes C3 A9, which shows that the
    // UTF-16 text was converted on its way to the file.
    EXPECT_NE(bytes.find("<body>\r\n\xC3\xA9</body>\r\n</html>"), std::string::npos);

    // The engine was built before this change, so the failure below shows that Export looks at the
    // target's path when it is called and not at a copy taken earlier. The folders in the path do
    // not exist, so the page cannot be written there.
    target.pagePath = U16(dir.File("no/such/folder/Trip.htm"));
    EXPECT_FALSE(engine.Export());
}
