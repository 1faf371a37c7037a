// The GPX writer on plain values: the header variants, the element layout, number forms, and
// texts that must not break the document.
#include <gtest/gtest.h>

#include <string>

#include "store/exchange/gpx_writer.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/comma_locale.h"

using writertest::FileTimeUtc;
using writertest::U16;
using writertest::U8;

namespace {

// Handed to the writers by address so that the time in the header is fixed and whole files can be
// compared.
const wivTime kHeaderTime = FileTimeUtc(2020, 1, 2, 3, 4, 5);

// The file a writer made, without its byte-order mark.
std::string Finished(wivGpxWriter_C& w, const std::string& path) {
    // Finish has to come before the read, as the closing tag and the final state of the file
    // depend on it. The checks are EXPECT because the fatal ASSERT forms need a function returning
    // void; with fewer than three bytes in the file, the last substr throws.
    EXPECT_TRUE(w.Finish());
    const std::string bytes = testsupport::ReadBytes(path);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    return bytes.substr(3);
}

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// A macro and not a constant, so that the compiler can join it with the string literals around it.
// The blank at its end separates it from the next attribute.
#define OWN_NAMESPACE "xmlns:gts=\"http://www.tavik.com/xmlschemas/GpxPointValues/v1\" "
// The header expected of variant 0, byte for byte, with CRLF line ends and the time taken from
// kHeaderTime.
const char* const kGpx11Header2 =
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" " OWN_NAMESPACE
    "creator=\"TAVIK Fyndel Daze\" version=\"1.1\">\r\n"
    "<metadata>\r\n"
    "<link href=\"http://www.tavik.com\"><text>TAVIK Technology, Inc.</text></link>\r\n"
    "<time>2020-01-02T03:04:05Z</time></metadata>\r\n";
// The same header of variant 2, which declares the published track point and power extensions
// too.
const char* const kGpx11Header2Sensors =
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" " OWN_NAMESPACE
    "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\" "
    "xmlns:gpxpx=\"http://www.garmin.com/xmlschemas/PowerExtension/v1\" "
    "creator=\"TAVIK Fyndel Daze\" version=\"1.1\">\r\n"
    "<metadata>\r\n"
    "<link href=\"http://www.tavik.com\"><text>TAVIK Technology, Inc.</text></link>\r\n"
    "<time>2020-01-02T03:04:05Z</time></metadata>\r\n";

// The point with its temperature, heart rate and cadence.
wivTrackPoint Sensed(wivTrackPoint point, double temperature, double heartRate, double cadence) {
    // The point comes in by value, so the caller's own stays as it was. A reading counts only with
    // its has flag: the range test below clears hasTemperature, and the temperature is then
    // missing from the published extension.
    point.logged = true;
    point.temperature = temperature;
    point.heartRate = heartRate;
    point.cadence = cadence;
    point.hasTemperature = point.hasHeartRate = point.hasCadence = true;
    return point;
}

// One track of two logged points, the first moving at 36 km/h.
void WriteTwoPointTrack(wivGpxWriter_C& w) {
    const wivTime t = FileTimeUtc(2009, 3, 5, 6, 7, 8);
    w.BeginTrack(u"Morning", nullptr);
    w.BeginSegment();
    // wivTrackPoint_At takes latitude before longitude, then altitude, speed in km/h and the two
    // halves of the time. The writer turns 36 km/h into 36 / 3.6 = 10 metres a second.
    w.WriteTrackPoint(Sensed(wivTrackPoint_At(47.5, 8.25, 400.5, 36, t.high, t.low), 21.5, 120, 80),
                      nullptr, nullptr);
    // The time counts steps of 100 nanoseconds, so adding 10000000 moves it on by one second, from
    // 06:07:08 to 06:07:09. An altitude of -4999 is just above the marker -5000 for no value and
    // must still be written.
    w.WriteTrackPoint(wivTrackPoint_At(-33.123456789, -70.5, -4999.0, 0, t.high, t.low + 10000000),
                      nullptr, nullptr);
    w.EndSegment();
    w.EndTrack();
}

}  // namespace

TEST(GpxWriter, TrackInVariant2CarriesSpeedAndSensorValuesInOurExtensions) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("t.gpx");
    wivGpxWriter_C w(U16(path).c_str(), 2, &kHeaderTime);
    WriteTwoPointTrack(w);
    ASSERT_TRUE(w.Finish());
    // The whole file is compared, so element order, line ends and the missing line end after the
    // closing gpx tag all count. The first point carries its readings twice, with cadence as 80.00
    // in our own form and as the whole number 80 in the published one. The second has speed 0 and
    // no readings, and so gets no extensions element at all.
    const std::string expected = std::string("\xEF\xBB\xBF") + kDeclaration + kGpx11Header2Sensors +
                                 "<trk>\r\n"
                                 "<name><![CDATA[Morning]]></name>\r\n"
                                 "<trkseg>\r\n"
                                 "<trkpt lat=\"47.500000000\" lon=\"8.250000000\">\r\n"
                                 "<ele>400.500000</ele>\r\n"
                                 "<time>2009-03-05T06:07:08Z</time>\r\n"
                                 "<extensions>\r\n"
                                 "<gts:speed>10.000000</gts:speed>\r\n"
                                 "<gts:temp>21.50</gts:temp>\r\n"
                                 "<gts:bpm>120</gts:bpm>\r\n"
                                 "<gts:rpm>80.00</gts:rpm>\r\n"
                                 "<gpxtpx:TrackPointExtension><gpxtpx:atemp>21.50</gpxtpx:atemp>"
                                 "<gpxtpx:hr>120</gpxtpx:hr><gpxtpx:cad>80</gpxtpx:cad>"
                                 "</gpxtpx:TrackPointExtension>\r\n"
                                 "</extensions>\r\n"
                                 "</trkpt>\r\n"
                                 // No logger record, no sensor: no reading of either.
                                 "<trkpt lat=\"-33.123456789\" lon=\"-70.500000000\">\r\n"
                                 "<ele>-4999.000000</ele>\r\n"
                                 "<time>2009-03-05T06:07:09Z</time>\r\n"
                                 "</trkpt>\r\n"
                                 "</trkseg>\r\n"
                                 "</trk>\r\n"
                                 "</gpx>";
    EXPECT_EQ(testsupport::ReadBytes(path), expected);
    writertest::ExpectValidGpx11(path);
}

// The published track point extension takes whole numbers of its ranges (heart rate 1 to 255,
// cadence 0 to 254 a minute): a reading outside them is written in our own extension only.
TEST(GpxWriter, TheTrackPointExtensionTakesWholeNumbersOfItsRanges) {
    // The range applies to the rounded number: 85.5 becomes 86, and 255.4 becomes 255 and stays
    // in. A heart rate of 0.4 rounds to 0, below its minimum of 1, and is dropped, while a cadence
    // of 0 is allowed. In the last row 255.5 and 254.5 round to 256 and 255, both out of range, so
    // no published element remains.
    const struct {
        double heartRate, cadence;
        const char* published;  // the extension's values, empty for no element
    } cases[] = {
        {141.4, 85.5, "<gpxtpx:hr>141</gpxtpx:hr><gpxtpx:cad>86</gpxtpx:cad>"},
        {0.4, 0.4, "<gpxtpx:cad>0</gpxtpx:cad>"},
        {255.4, 254.4, "<gpxtpx:hr>255</gpxtpx:hr><gpxtpx:cad>254</gpxtpx:cad>"},
        {255.5, 254.5, ""},
    };
    testsupport::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.published);
        const std::string path = dir.File("r.gpx");
        wivGpxWriter_C w(U16(path).c_str(), 2, &kHeaderTime);
        wivTrackPoint point = Sensed(wivTrackPoint_At(1, 2, 3, 0, 0, 0), 0, c.heartRate, c.cadence);
        point.hasTemperature = false;
        // The point is written without a track or segment around it; that is enough here, since
        // the text is only searched and not validated.
        w.WriteTrackPoint(point, nullptr, nullptr);
        const std::string text = Finished(w, path);
        // The expected text reaches to the closing extensions tag. With nothing to publish, our
        // own rpm element must be followed directly by that tag, which rules out an empty
        // published element.
        const std::string published =
            *c.published ? std::string("<gpxtpx:TrackPointExtension>") + c.published +
                               "</gpxtpx:TrackPointExtension>\r\n</extensions>"
                         : "</gts:rpm>\r\n</extensions>";
        EXPECT_NE(text.find(published), std::string::npos) << text;
        EXPECT_NE(text.find("<gts:bpm>"), std::string::npos);
    }
}

TEST(GpxWriter, HeaderAndTextFormOfEachVariant) {
    struct Case {
        int variant;
        const char* header;  // what follows the XML declaration
        const char* name;
    };
    // Variant 4 is the GPX 1.0 form, without namespaces, metadata or time. Variants 0 and 4 wrap a
    // name in a CDATA section, while variant 5 escapes it, so A&B becomes A&amp;B.
    const Case cases[] = {
        {0, kGpx11Header2, "<name><![CDATA[A&B]]></name>\r\n"},
        {4, "<gpx version=\"v1.0.0\" creator=\"Quenbrook SA - http://www.quenbrook.com\">\r\n",
         "<name><![CDATA[A&B]]></name>\r\n"},
        {5,
         "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" " OWN_NAMESPACE
         "creator=\"TORVESKA\" version=\"1.1\">\r\n"
         "<metadata>\r\n"
         "<link href=\"http://www.torveska.com\"><text>TORVESKA CORPORATION</text></link>\r\n"
         "<time>2020-01-02T03:04:05Z</time></metadata>\r\n",
         "<name>A&amp;B</name>\r\n"},
    };
    testsupport::TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const std::string path = dir.File("h.gpx");
        // The passes share one path, and the comparison from the start of the file holds only if
        // the writer replaces what the previous pass left there.
        wivGpxWriter_C w(U16(path).c_str(), c.variant, &kHeaderTime);
        const std::string decl = kDeclaration;
        w.BeginTrack(u"A&B", u"");
        w.BeginSegment();
        w.WriteTrackPoint(Sensed(wivTrackPoint_At(1, 2, 3, 4, 0, 0), 5, 6, 7), nullptr, nullptr);
        const std::string text = Finished(w, path);
        EXPECT_EQ(text.substr(0, decl.size() + strlen(c.header)), decl + c.header);
        const std::string body = text.substr(decl.size() + strlen(c.header));
        // The 7 is the length of the opening trk tag with its CRLF.
        EXPECT_EQ(body.substr(0, 7 + strlen(c.name)), std::string("<trk>\r\n") + c.name);
        // Only variant 2 writes the sensor values; GPX 1.0 has a speed child of its own, GPX
        // 1.1 carries the speed in the extensions.
        EXPECT_EQ(body.find("temp>"), std::string::npos);
        if (c.variant == 4) {
            EXPECT_NE(body.find("<ele>3.000000</ele>\r\n<speed>1.111111</speed>\r\n"),
                      std::string::npos);
            EXPECT_EQ(body.find("<extensions>"), std::string::npos);
        } else {
            // The speed of 4 km/h is 4 / 3.6 = 1.111111 metres a second. The closing tag right
            // behind it shows that the temperature, heart rate and cadence set on this point were
            // left out.
            EXPECT_NE(body.find("<extensions>\r\n<gts:speed>1.111111</gts:speed>\r\n"
                                "</extensions>\r\n</trkpt>"),
                      std::string::npos);
        }
    }
}

TEST(GpxWriter, WaypointsAndRoutes) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("w.gpx");
    wivGpxWriter_C w(U16(path).c_str(), 0, &kHeaderTime);
    // The offset skips the declaration and the variant 0 header. The byte-order mark is not
    // counted, because Finished has already removed it.
    const size_t start = strlen(kDeclaration) + strlen(kGpx11Header2);
    const wivTime t = FileTimeUtc(1999, 12, 31, 23, 59, 59);
    // An altitude of -5000 and a time of two zeros mean no value, so neither an ele nor a time
    // element is written. The second argument ends up as extType inside the extensions, whereas
    // WriteWaypointEx below puts its own in the standard type element.
    w.WriteWaypoint({u"Hut", 46.0, 7.0, -5000.0, 0, 0, u"Open in summer"}, u"shelter");
    w.WriteWaypoint({u"Peak", 46.5, 7.5, 4000.0, t.high, t.low, nullptr}, nullptr);
    // The last argument is markup, copied as it is into the extensions element, so the caller must
    // pass well-formed XML. The prefix x is declared nowhere in this document, which does no harm
    // to a plain text comparison.
    w.WriteWaypointEx({u"Spring", 1, 2, 3, 0, 0, nullptr}, u"water", u"7", u"<x:a>1</x:a>");
    w.BeginRoute(u"Way", u"<x:b/>");
    w.WriteRoutePoint(1.5, 2.5, -5000.0, 18, 0, 0, u"Start", nullptr);
    // Speed 0 and a null name leave no elements behind, so the extensions hold only the caller's
    // markup.
    w.WriteRoutePointEx(wivTrackPoint_At(1.5, 2.5, 10, 0, 0, 0), nullptr, u"d", u"<x:c/>");
    w.EndRoute();
    // The point stays open until CloseTrackPoint, which lets a caller add lines of its own in
    // between. WriteRawLine escapes nothing and adds the CRLF.
    w.OpenTrackPoint(3, 4, 5, t.high, t.low, u"n", nullptr);
    w.WriteRawLine(u"<x:d/>");
    w.CloseTrackPoint();
    EXPECT_EQ(Finished(w, path).substr(start),
              "<wpt lat=\"46.000000000\" lon=\"7.000000000\">\r\n"
              "<name><![CDATA[Hut]]></name>\r\n"
              "<desc><![CDATA[Open in summer]]></desc>\r\n"
              "<extensions><gts:extType>shelter</gts:extType></extensions>\r\n"
              "</wpt>\r\n"
              "<wpt lat=\"46.500000000\" lon=\"7.500000000\">\r\n"
              "<ele>4000.000000</ele>\r\n"
              "<time>1999-12-31T23:59:59Z</time>\r\n"
              "<name><![CDATA[Peak]]></name>\r\n"
              "</wpt>\r\n"
              "<wpt lat=\"1.000000000\" lon=\"2.000000000\">\r\n"
              "<ele>3.000000</ele>\r\n"
              "<name><![CDATA[Spring]]></name>\r\n"
              "<type>water</type>\r\n"
              "<sat>7</sat>\r\n"
              "<extensions><x:a>1</x:a></extensions>\r\n"
              "</wpt>\r\n"
              "<rte>\r\n"
              "<name><![CDATA[Way]]></name>\r\n"
              "<extensions><x:b/></extensions>\r\n"
              "<rtept lat=\"1.500000000\" lon=\"2.500000000\">\r\n"
              "<name><![CDATA[Start]]></name>\r\n"
              "<extensions>\r\n"
              "<gts:speed>5.000000</gts:speed>\r\n"
              "</extensions>\r\n"
              "</rtept>\r\n"
              "<rtept lat=\"1.500000000\" lon=\"2.500000000\">\r\n"
              "<ele>10.000000</ele>\r\n"
              "<desc><![CDATA[d]]></desc>\r\n"
              "<extensions><x:c/></extensions>\r\n"
              "</rtept>\r\n"
              "</rte>\r\n"
              "<trkpt lat=\"3.000000000\" lon=\"4.000000000\">\r\n"
              "<ele>5.000000</ele>\r\n"
              "<time>1999-12-31T23:59:59Z</time>\r\n"
              "<name><![CDATA[n]]></name>\r\n"
              "<x:d/>\r\n"
              "</trkpt>\r\n"
              "</gpx>");
}

// Every kind of element the writer has, with and without values, in each GPX 1.1 variant.
TEST(GpxWriter, EveryGpx11VariantValidatesAgainstTheSchema) {
    if (writertest::Gpx11SchemaPath().empty()) {
        GTEST_SKIP() << "no GPX 1.1 schema here (set GTS_GPX11_SCHEMA): nothing to validate with";
    }
    testsupport::TempFolder dir;
    const wivTime t = FileTimeUtc(2009, 3, 5, 6, 7, 8);
    // Variant 4 is left out because it writes GPX 1.0, which the 1.1 schema does not describe.
    for (int variant : {0, 2, 5}) {
        SCOPED_TRACE(variant);
        const std::string path = dir.File("valid" + std::to_string(variant) + ".gpx");
        wivGpxWriter_C w(U16(path).c_str(), variant, &kHeaderTime);
        w.WriteWaypoint({u"Hut", 46.0, 7.0, -5000.0, 0, 0, u"Open in summer"}, u"shelter");
        w.WriteWaypoint({u"Peak", 46.5, 7.5, 4000.0, t.high, t.low, nullptr}, nullptr);
        // The markup has to declare its prefix itself, since the writer's header knows no x and
        // the document would otherwise fail validation.
        w.WriteWaypointEx({u"Spring", 1, 2, 3, t.high, t.low, u"d"}, u"water", u"7",
                          u"<x:a xmlns:x=\"urn:example:x\">1</x:a>");
        w.BeginRoute(u"Way", nullptr);
        w.WriteRoutePoint(1.5, 2.5, 12, 18, t.high, t.low, u"Start", u"d");
        // A speed and the caller's markup meet in one point here. GPX 1.1 allows a point a single
        // extensions element, so both must share it for the file to pass.
        w.WriteRoutePointEx(wivTrackPoint_At(1.5, 2.5, 10, 20, 0, 0), nullptr, u"d",
                            u"<x:c xmlns:x=\"urn:example:x\"/>");
        // With no altitude, speed, time, name or description, a bare route point remains, which
        // must be valid too.
        w.WriteRoutePoint(1.5, 2.5, -5000.0, 0, 0, 0, nullptr, nullptr);
        w.EndRoute();
        w.BeginTrack(u"Morning", u"first");
        w.BeginSegment();
        w.WriteTrackPoint(
            Sensed(wivTrackPoint_At(47.5, 8.25, 400.5, 36, t.high, t.low), 21.5, 120, 80),
            u"Bridge", u"wooden");
        w.WriteTrackPoint(wivTrackPoint_At(47.6, 8.3, -5000.0, 0, 0, 0), nullptr, nullptr);
        w.OpenTrackPoint(3, 4, 5, t.high, t.low, u"n", u"d");
        w.CloseTrackPoint();
        w.EndSegment();
        w.EndTrack();
        ASSERT_TRUE(w.Finish());
        EXPECT_EQ(writertest::GpxSchemaProblems(path), "");
    }
}

TEST(GpxWriter, EmptyDocumentAndUnwritablePath) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("empty.gpx");
    wivGpxWriter_C w(U16(path).c_str(), 4, &kHeaderTime);
    ASSERT_TRUE(w.Finish());
    EXPECT_EQ(writertest::XmlLintProblems(path), "");
    // The folders in this path do not exist. Construction goes through without complaint and only
    // the result of Finish reports the failure, so callers must check it. The header time is
    // optional and left out here.
    wivGpxWriter_C other(U16(dir.File("no/such/folder/x.gpx")).c_str(), 2);
    EXPECT_FALSE(other.Finish());
}

TEST(GpxWriter, MarkupInTextsKeepsTheFileWellFormedInEveryVariant) {
    testsupport::TempFolder dir;
    // The text mixes accents, markup characters, the end mark of a CDATA section, Chinese
    // characters, an emoji that takes two UTF-16 units and, as its last unit, a control character.
    const std::u16string nasty =
        u"Caf\u00e9 & <b>\"Z\u00fcrich\"</b> ]]> \u6771\u4eac \U0001F600\x01";
    for (int variant : {0, 2, 4, 5}) {
        SCOPED_TRACE(variant);
        const std::string path = dir.File("v" + std::to_string(variant) + ".gpx");
        wivGpxWriter_C w(U16(path).c_str(), variant, &kHeaderTime);
        w.WriteWaypoint({nasty.c_str(), 1, 2, 3, 0, 0, nasty.c_str()}, nasty.c_str());
        w.BeginTrack(nasty.c_str(), nasty.c_str());
        w.BeginSegment();
        w.WriteTrackPoint(wivTrackPoint_At(1, 2, 3, 0, 0, 0), nasty.c_str(), nasty.c_str());
        w.EndSegment();
        w.EndTrack();
        ASSERT_TRUE(w.Finish());
        // The first check asks only for well-formed XML and so covers variant 4 as well; the
        // schema is for the 1.1 variants.
        EXPECT_EQ(writertest::XmlLintProblems(path), "");
        if (variant != 4) writertest::ExpectValidGpx11(path);
        // The reader gets the text back (without the control character XML cannot hold).
        const auto r = writertest::RunTool(
            {"xmllint", "--xpath", "string(//*[local-name()='trk']/*[local-name()='name'])", path});
        // Cutting one unit removes the control character at the end, and the line end comes from
        // xmllint. The parser undoes both CDATA and escaping, so one expected text serves the
        // variants of either kind.
        EXPECT_EQ(r.out, U8(nasty.substr(0, nasty.size() - 1)) + "\n");
    }
}

// Names no program would give, in every text a GPX 1.1 variant writes: the file still passes
// the schema, and no name brings markup of its own into it.
TEST(GpxWriter, HostileNamesKeepEveryGpx11VariantValid) {
    if (writertest::Gpx11SchemaPath().empty()) {
        GTEST_SKIP() << "no GPX 1.1 schema here (set GTS_GPX11_SCHEMA): nothing to validate with";
    }
    const std::u16string names[] = {
        u"x]]\u0001><evil/>y",
        u"x]\u0008]>\u001F<evil/>",
        u"]]\uFFFE><evil/>",
        u"\uFFFF]]\uFFFF>",
        std::u16string(u"a]]") + char16_t(0xD800) + u"><evil/>",
        std::u16string(u"lone low ") + char16_t(0xDC00) + u"]]>",
        u"]]]]>>",
        u"<![CDATA[ ]]> &amp; </name>",
    };
    testsupport::TempFolder dir;
    // Numbers the files from h1 to h24, one for each pairing of the 8 names with the 3 variants.
    int n = 0;
    for (const std::u16string& name : names) {
        for (int variant : {0, 2, 5}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << ", name " << U8(name));
            const std::string path = dir.File("h" + std::to_string(++n) + ".gpx");
            wivGpxWriter_C w(U16(path).c_str(), variant, &kHeaderTime);
            w.WriteWaypoint({name.c_str(), 1, 2, 3, 0, 0, name.c_str()}, name.c_str());
            w.BeginRoute(name.c_str(), nullptr);
            w.WriteRoutePoint(1.5, 2.5, 12, 18, 0, 0, name.c_str(), name.c_str());
            w.EndRoute();
            w.BeginTrack(name.c_str(), name.c_str());
            w.BeginSegment();
            w.WriteTrackPoint(wivTrackPoint_At(1, 2, 3, 0, 0, 0), name.c_str(), name.c_str());
            w.EndSegment();
            w.EndTrack();
            ASSERT_TRUE(w.Finish());
            EXPECT_EQ(writertest::GpxSchemaProblems(path), "");
            // Counts by local name, so an evil element is found whatever namespace it falls into.
            // This backs up the schema check, since foreign elements are permitted inside
            // extensions.
            const auto evil = writertest::RunTool(
                {"xmllint", "--xpath", "count(//*[local-name()='evil'])", path});
            EXPECT_EQ(evil.out, "0\n");
        }
    }
}

TEST(GpxWriter, NumbersStayInTheCLocale) {
    // Must be in place before the writer formats anything and stay in scope until the file is
    // finished. Under such a locale, plain printf formatting would write 47,500000000.
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale";
    testsupport::TempFolder dir;
    const std::string path = dir.File("c.gpx");
    wivGpxWriter_C w(U16(path).c_str(), 2, &kHeaderTime);
    w.WriteTrackPoint(Sensed(wivTrackPoint_At(47.5, 8.25, 400.5, 36, 0, 0), 21.5, 120, 80), nullptr,
                      nullptr);
    const std::string text = Finished(w, path);
    // The three checks cover the forms with nine, six and two decimals.
    EXPECT_NE(text.find("lat=\"47.500000000\" lon=\"8.250000000\""), std::string::npos);
    EXPECT_NE(text.find("<ele>400.500000</ele>"), std::string::npos);
    EXPECT_NE(text.find("<gts:temp>21.50</gts:temp>"), std::string::npos);
}
