// The KML writer on plain values: indenting, placemarks, line coordinates, styles and colours.
#include <gtest/gtest.h>

#include <string>

#include "store/exchange/kml_writer.h"
#include "store/values/colour_word.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/comma_locale.h"

using writertest::U16;
using writertest::U8;

namespace {

// Gives a colour word as UTF-8 text, so that a case can be compared with a plain char literal. The
// formatter writes into a text line the caller owns.
std::string Color(uint32_t word) {
    wivTextLine_C line;
    wivKml_FormatColor(word, line);
    return U8(line.Str());
}

}  // namespace

// The whole file is compared byte for byte, so the byte-order mark, the tabs, the CRLF line ends
// and the absence of one after the closing kml tag are all fixed here. A change of layout in the
// writer has to be made in this text too.
TEST(KmlWriter, DocumentLayout) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("d.kml");
    wivKmlWriter_C w(U16(path).c_str());
    w.BeginStyle(u"Red_3");
    w.WriteIconStyle(u"icon/pin.png");
    w.WriteLineStyle(u"ff0000ff", 4);
    w.EndStyle();
    // A style with nothing written into it still gives its opening and closing tag.
    w.BeginStyle(u"Empty_4");
    w.EndStyle();
    // No icon of ours: the viewer's own.
    w.BeginStyle(u"wpIcon");
    // With a null icon the scale is still written but the Icon element is left out.
    w.WriteIconStyle(nullptr);
    w.EndStyle();
    // The plain numbers are told apart by where they come out below: 7.25 as longitude, 46.5 as
    // latitude, 6000 as range and 45 as tilt.
    w.WritePointPlacemark({u"Hut", u"#Red_3", u"<b>open</b>", 7.25, 46.5, 0, 6000, 45, 0});
    w.BeginFolder(u"Tracks");
    // Empty style and description texts leave out their elements, so this placemark has a name and
    // no styleUrl or description.
    w.BeginLinePlacemark(u"Walk", u"", u"");
    // Each point is written with a space behind it, the last one too, which is why a space stands
    // before the closing coordinates tag. These lines carry no indent.
    w.AddLinePoint(7.0, 46.0, 500.0);
    w.AddLinePoint(7.1, 46.1, 0);
    w.EndLinePlacemark();
    w.EndFolder();
    // Back at 1, not 0: what lies directly in the Document is indented by one tab, and each Begin
    // above has had its End.
    EXPECT_EQ(w.GetLevel(), 1);
    // Finish writes the closing Document and kml tags, so the bytes are read after it.
    ASSERT_TRUE(w.Finish());
    EXPECT_EQ(testsupport::ReadBytes(path),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
              "<Document>\r\n"
              "\t<Style id=\"Red_3\">\r\n"
              "\t\t<IconStyle>\r\n"
              "\t\t\t<scale>0.7</scale>\r\n"
              "\t\t\t<Icon>\r\n"
              "\t\t\t\t<href>icon/pin.png</href>\r\n"
              "\t\t\t</Icon>\r\n"
              "\t\t</IconStyle>\r\n"
              "\t\t<LineStyle>\r\n"
              "\t\t\t<color>ff0000ff</color>\r\n"
              "\t\t\t<width>4</width>\r\n"
              "\t\t</LineStyle>\r\n"
              "\t</Style>\r\n"
              "\t<Style id=\"Empty_4\">\r\n"
              "\t</Style>\r\n"
              "\t<Style id=\"wpIcon\">\r\n"
              "\t\t<IconStyle>\r\n"
              "\t\t\t<scale>0.7</scale>\r\n"
              "\t\t</IconStyle>\r\n"
              "\t</Style>\r\n"
              "\t<Placemark>\r\n"
              "\t\t<name>Hut</name>\r\n"
              "\t\t<description><![CDATA[<b>open</b>]]></description>\r\n"
              "\t\t<styleUrl>#Red_3</styleUrl>\r\n"
              "\t\t<LookAt>\r\n"
              "\t\t\t<longitude>7.250000</longitude>\r\n"
              "\t\t\t<latitude>46.500000</latitude>\r\n"
              "\t\t\t<range>6000</range>\r\n"
              "\t\t\t<tilt>45</tilt>\r\n"
              "\t\t\t<heading>0</heading>\r\n"
              "\t\t</LookAt>\r\n"
              "\t\t<Point>\r\n"
              "\t\t\t<coordinates>7.250000,46.500000,0.000000</coordinates>\r\n"
              "\t\t</Point>\r\n"
              "\t</Placemark>\r\n"
              "\t<Folder>\r\n"
              "\t\t<name>Tracks</name>\r\n"
              "\t\t<Placemark>\r\n"
              "\t\t\t<name>Walk</name>\r\n"
              "\t\t\t<LineString>\r\n"
              "\t\t\t\t<tessellate>1</tessellate>\r\n"
              "\t\t\t\t<coordinates>\r\n"
              "7.000000,46.000000,500.000000 7.100000,46.100000,0.000000 </coordinates>\r\n"
              "\t\t\t</LineString>\r\n"
              "\t\t</Placemark>\r\n"
              "\t</Folder>\r\n"
              "</Document>\r\n"
              "</kml>");
    EXPECT_EQ(writertest::XmlLintProblems(path), "");
}

// The OGC KML 2.2 form: no byte-order mark, the OGC namespace, and a placemark's view before
// its style, with the view's angles and range in the order of the 2.2 schema.
TEST(KmlWriter, Kml22Form) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("n.kml");
    wivKmlWriter_C w(U16(path).c_str(), wivKmlVersion::kKml22);
    // Same position and view as in DocumentLayout, so what differs in the output around them comes
    // from the version argument.
    w.WritePointPlacemark({u"Hut", u"#Red_3", u"open", 7.25, 46.5, 0, 6000, 45, 0});
    ASSERT_TRUE(w.Finish());
    EXPECT_EQ(testsupport::ReadBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
              "<Document>\r\n"
              "\t<Placemark>\r\n"
              "\t\t<name>Hut</name>\r\n"
              "\t\t<description><![CDATA[open]]></description>\r\n"
              "\t\t<LookAt>\r\n"
              "\t\t\t<longitude>7.250000</longitude>\r\n"
              "\t\t\t<latitude>46.500000</latitude>\r\n"
              "\t\t\t<heading>0</heading>\r\n"
              "\t\t\t<tilt>45</tilt>\r\n"
              "\t\t\t<range>6000</range>\r\n"
              "\t\t</LookAt>\r\n"
              "\t\t<styleUrl>#Red_3</styleUrl>\r\n"
              "\t\t<Point>\r\n"
              "\t\t\t<coordinates>7.250000,46.500000,0.000000</coordinates>\r\n"
              "\t\t</Point>\r\n"
              "\t</Placemark>\r\n"
              "</Document>\r\n"
              "</kml>");
    EXPECT_EQ(writertest::XmlLintProblems(path), "");
}

TEST(KmlWriter, ColoursAreAlwaysEightDigits) {
    struct Case {
        int r, g, b, a;
        const char* kml;
    };
    // The second case has four different bytes, so that swapping any two channels would show: r
    // 12, g 34, b 56, a 78 come out as 78 56 34 12.
    const Case cases[] = {
        {255, 0, 0, 255, "ff0000ff"},  // opaque red: aabbggrr
        {0x12, 0x34, 0x56, 0x78, "78563412"},
        {255, 255, 255, 0x0f, "0fffffff"},  // alpha below 0x10 keeps its leading zero
        {1, 0, 0, 0, "00000001"},
        {0, 0, 0, 0, "00000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color(wivColor_Pack(c.r, c.g, c.b, c.a)), c.kml) << c.kml;
    }
}

// The Format calls return their text with the indent of the current level in front. A new writer
// stands at level 1, hence the single tab.
TEST(KmlWriter, FormattingPrimitives) {
    testsupport::TempFolder dir;
    wivKmlWriter_C w(U16(dir.File("f.kml")).c_str());
    // An empty or null value gives no text at all, not even the indent or the line end.
    EXPECT_EQ(w.FormatElement("name", u"", false).Str(), "");
    EXPECT_EQ(w.FormatElement("name", nullptr, true).Str(), "");
    EXPECT_EQ(w.FormatElement("name", u"a<b", false).Str(), "\t<name>a&lt;b</name>\r\n");
    // A "]]>" in the text would end the CDATA section early. It is split between two sections, the
    // first ending in "]]" and the second starting with ">", and a parser joins them to x]]>y
    // again.
    EXPECT_EQ(w.FormatElement("d", u"x]]>y", true).Str(),
              "\t<d><![CDATA[x]]]]><![CDATA[>y]]></d>\r\n");
    EXPECT_EQ(w.FormatOpenTag("Style", u"").Str(), "\t<Style>\r\n");
    EXPECT_EQ(w.FormatOpenTag("Style", u"a\"b").Str(), "\t<Style id=\"a&quot;b\">\r\n");
    w.Indent();
    EXPECT_EQ(w.FormatCloseTag("Style").Str(), "\t\t</Style>\r\n");
    // The level was 2 after the Indent, so the three calls take it to 1, to 0, and leave it at 0.
    w.Outdent();
    w.Outdent();
    w.Outdent();  // never below 0
    EXPECT_EQ(w.GetLevel(), 0);
    // Six decimals are kept, so 1e-7 becomes 0.000000, while a height of -5000 is written as it
    // is.
    EXPECT_EQ(w.FormatCoordinates(-0.5, 1e-7, -5000).Str(), "-0.500000,0.000000,-5000.000000");
}

TEST(KmlWriter, MarkupInTextsKeepsTheFileWellFormed) {
    testsupport::TempFolder dir;
    // Holds what can break each place a text goes to: quotes for attributes, & and < for elements,
    // "]]>" for CDATA, and characters beyond ASCII for the encoding.
    const char16_t* nasty = u"Caf\u00e9 & <i>\"x\"</i> ]]> \u6771\u4eac";
    const std::string path = dir.File("n.kml");
    wivKmlWriter_C w(U16(path).c_str());
    w.BeginStyle(nasty);
    w.WriteIconStyle(nasty);
    w.EndStyle();
    w.BeginFolder(nasty);
    w.WritePointPlacemark({nasty, nasty, nasty, 1, 2, 3, 6000, 45, 0});
    w.BeginLinePlacemark(nasty, nasty, nasty);
    w.AddLinePoint(1, 2, 3);
    w.EndLinePlacemark();
    w.EndFolder();
    ASSERT_TRUE(w.Finish());
    EXPECT_EQ(writertest::XmlLintProblems(path), "");
    // Reads the first placemark's description back through a real parser. Matching on local-name()
    // spares the query a prefix for the KML namespace.
    const auto r = writertest::RunTool(
        {"xmllint", "--xpath",
         "string(//*[local-name()='Placemark']/*[local-name()='description'])", path});
    // The text must come back unchanged, split "]]>" included; the line end is added by xmllint.
    EXPECT_EQ(r.out, U8(nasty) + "\n");
}

TEST(KmlWriter, NumbersStayInTheCLocale) {
    // Under such a locale a number printed the usual way would read 7,250000, and the comma is
    // also what separates the coordinates.
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale";
    testsupport::TempFolder dir;
    wivKmlWriter_C w(U16(dir.File("c.kml")).c_str());
    EXPECT_EQ(w.FormatCoordinates(7.25, 46.5, 0.125).Str(), "7.250000,46.500000,0.125000");
}
