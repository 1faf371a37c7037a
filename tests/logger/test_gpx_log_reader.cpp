// The GPX log reader: time texts, the elements it reads, GPX as other programs write it, files
// written by gpsbabel and by our own writer, and broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/log_point.h"
#include "store/exchange/gpx_writer.h"
#include "store/projects/project_trace.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/logger/hostile_gpx.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using gpxtest::Gpx;
using gpxtest::kAt;
using gpxtest::kTime;
using gpxtest::Narrow;
using gpxtest::ReadText;
using gpxtest::Track;
using gpxtest::Trkpt;
using gpxtest::U16;

constexpr int64_t k2010 = 1278231330;  // 2010-07-04T08:15:30Z

TEST(GpxTime, TextsOfCalendarTimesAndTheirOffsets) {
    const struct {
        const char16_t* text;
        int64_t seconds;
    } table[] = {
        {u"2010-07-04T08:15:30Z", k2010},
        {u"2010-07-04T08:15:30.500Z", k2010},
        {u"2010-07-04T08:15:30", k2010},
        {u"2010-07-04TT08:15:30ZZ", k2010},
        {u"\n  2010-07-04T08:15:30Z \n", k2010},
        {u"2010-07-04T10:15:30+02:00", k2010},
        {u"2010-07-04T03:15:30-05:00", k2010},
        {u"2010-07-04T13:45:30+0530", k2010},
        {u"2010-07-04T08:15:30+00:00", k2010},
        {u"2010-07-04T00:30:00-08:00", k2010 + 14 * 60 + 30},
        {u"1970-01-01T00:00:00Z", 0},
        {u"2000-01-01T00:00:00Z", 946684800},
        {u"2012-02-29T12:00:00Z", 1330516800},
        {u"2038-01-19T03:14:08Z", 2147483648LL},
        // No calendar time: no time at all.
        {u"2010-07-04 08:15:30", 0},
        {u"2010-13-04T08:15:30Z", 0},
        {u"2010-00-04T08:15:30Z", 0},
        {u"2011-02-29T08:15:30Z", 0},
        {u"2010-06-31T08:15:30Z", 0},
        {u"2010-07-04T24:00:00Z", 0},
        {u"2010-07-04T08:60:00Z", 0},
        {u"2010-07-04T08:15Z", 0},
        {u"2010-07T08:15:30Z", 0},
        {u"2010-07-04T08:15:30+25:00", 0},
        {u"2010-07-04T08:15:30+2", 0},
        {u"2010-07-04T08:15:3x", 0},
        {u"2010-07-04T08:15:30.5x", 0},
        {u"99999999999-07-04T08:15:30Z", 0},
        // What a project can hold: from 1601 to a second of 30828; no time beyond.
        {u"1601-01-01T00:00:00Z", wivTime::kFirstSeconds},
        {u"1600-12-31T23:59:59Z", 0},
        {u"1601-01-01T00:30:00+01:00", 0},
        {u"30828-09-14T02:48:04Z", wivTime::kLastSeconds},
        {u"30828-09-14T02:48:05Z", 0},
        {u"30829-01-01T00:00:00Z", 0},
        {u"0000-01-01T00:00:00Z", 0},
        {u"", 0},
        {u"T", 0},
        {u"yesterday", 0},
        {u"2010-07-04T08:15:30Z\u00A0", 0},
        {u"2010-07-04T08:15:3\u0660Z", 0},
        {u"2010-07-04T08:15:30+0\u0662", 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(GpxReader_ParseTime(row.text), row.seconds) << Narrow(row.text);
        // The same of the text in UTF-8, as expat gives it.
        EXPECT_EQ(GpxReader_ParseTime(quvoUtf16ToUtf8String(row.text)), row.seconds)
            << Narrow(row.text);
    }
    EXPECT_EQ(GpxReader_ParseTime(nullptr), 0);
}

TEST(GpxReader, ElementsOfTracksWaypointsAndRoutes) {
    testsupport::TempFolder dir;
    LogPointBuf_C points(false);
    const std::string body =
        Track(Trkpt(kAt, "<ele>412.5</ele>" + kTime + "<speed>2</speed>") +
                  Trkpt("lat=\"90\" lon=\"-180\"", kTime) + Trkpt("lon=\"8\"", kTime) +
                  Trkpt("lat=\"91\" lon=\"8\"", kTime) +
                  Trkpt(kAt, "<name>Summit</name><desc>view</desc>" + kTime +
                                 "<ele>500</ele><extensions><ele src=\"bar\">498</ele>"
                                 "<speed src=\"spd\">2</speed><temp>21.5</temp><bpm>140</bpm>"
                                 "<rpm>85</rpm><action>pause</action></extensions>") +
                  Trkpt(kAt, kTime + "<extensions><unused>1</unused></extensions>") +
                  Trkpt(kAt, kTime + "<extensions><ele src=\"gps\">7</ele>"
                                     "<speed src=\"gps\">3</speed><unused>2</unused>"
                                     "</extensions>"),
              "<name>first</name><name>Morning</name><desc>ignored</desc>"
              "<extensions><mode>WALKING</mode></extensions>") +
        "<wpt lat=\"46\" lon=\"7\"><name>Hut</name><desc>d</desc><ele>2100</ele><temp>4</temp>"
        "<bpm>90</bpm><rpm>0</rpm><extensions><extType>Hotel</extType></extensions></wpt>"
        "<wpt lat=\"46.5\" lon=\"7.5\"><time>2010-07-04T09:00:00Z</time></wpt>"
        "<rte><rtept lat=\"45\" lon=\"6\"><name>Start</name><ele>99</ele></rtept>"
        "<rtept lat=\"45.1\" lon=\"6.1\"/><name>Loop</name></rte>"
        "<rte><rtept lat=\"95\" lon=\"6\"/></rte>"
        "<metadata><name>not a point</name></metadata>";
    ASSERT_EQ(ReadText(dir, Gpx(body), points), 0);
    ASSERT_EQ(points.GetCount(), 8);

    const LogPoint_S& a = points.GetAt(0);
    EXPECT_EQ(a.kind, LogPoint_S::kTrackPoint);
    EXPECT_EQ(a.activity, 4);
    EXPECT_EQ(Narrow(a.trackName.get()), "Morning");
    EXPECT_EQ(a.time, k2010);
    EXPECT_EQ(a.lat, 47.5);
    EXPECT_EQ(a.lon, 8.25);
    // A GPX height is a GPS height, the extension's "bar" one alone barometric.
    EXPECT_EQ(a.elevation, 412.5f);
    EXPECT_EQ(a.baroAltitude, 0);
    EXPECT_FLOAT_EQ(a.speed, 7.2f);

    EXPECT_EQ(points.GetAt(1).lat, 90);  // lat 90, lon -180 stored
    EXPECT_EQ(points.GetAt(1).lon, -180);
    EXPECT_EQ(points.GetAt(1).activity, 0);

    const LogPoint_S& s = points.GetAt(2);  // no lat, and lat 91, were skipped
    EXPECT_EQ(s.kind, LogPoint_S::kNamedTrackPoint);
    EXPECT_EQ(Narrow(s.name.get()), "Summit");
    EXPECT_EQ(Narrow(s.desc.get()), "view");
    EXPECT_EQ(s.elevation, 500);
    EXPECT_EQ(s.baroAltitude, 498);
    EXPECT_FLOAT_EQ(s.sensorSpeed, 7.2f);
    EXPECT_EQ(s.speed, 0);
    EXPECT_EQ(s.temperature, 21.5f);
    EXPECT_EQ(s.heartRate, 140);
    EXPECT_EQ(s.cadence, 85);
    EXPECT_EQ(s.pause, 1);

    const LogPoint_S& g = points.GetAt(3);  // the unused point was dropped
    EXPECT_EQ(g.elevation, 7);
    EXPECT_FLOAT_EQ(g.speed, 10.8f);
    EXPECT_EQ(g.pause, 0);

    const LogPoint_S& hut = points.GetAt(4);
    EXPECT_EQ(hut.kind, LogPoint_S::kWayPoint);
    EXPECT_EQ(Narrow(hut.name.get()), "Hut");
    EXPECT_EQ(Narrow(hut.extType.get()), "Hotel");
    EXPECT_EQ(hut.elevation, 2100);
    EXPECT_EQ(hut.temperature, 4);
    EXPECT_EQ(hut.heartRate, 90);
    EXPECT_EQ(hut.time, 0);  // a waypoint has no default time
    EXPECT_EQ(points.GetAt(5).time, k2010 + 45 * 60 - 30);

    const LogPoint_S& start = points.GetAt(6);
    EXPECT_EQ(start.kind, LogPoint_S::kNamedTrackPoint);
    EXPECT_EQ(start.activity, 1);
    EXPECT_EQ(Narrow(start.trackName.get()), "Loop");
    // Route points keep their height; without a time they take none.
    EXPECT_EQ(start.elevation, 99);
    EXPECT_EQ(start.baroAltitude, 0);
    EXPECT_EQ(start.time, 0);
    EXPECT_EQ(points.GetAt(7).kind, LogPoint_S::kTrackPoint);
    EXPECT_EQ(points.GetAt(7).elevation, kGeoNoValue);
    EXPECT_EQ(points.GetAt(7).activity, 0);
}

// A planned route from another program keeps its times, as a track does; a time that is no
// calendar time, or none a project holds, is none.
TEST(GpxReader, RoutePointsKeepTheirTimes) {
    testsupport::TempFolder dir;
    LogPointBuf_C points(false);
    const std::string body =
        "<rte><name>Plan</name>"
        "<rtept lat=\"45\" lon=\"6\">" +
        kTime +
        "<name>Start</name></rtept>"
        "<rtept lat=\"45.1\" lon=\"6.1\"><time>2010-07-04T10:15:30+02:00</time></rtept>"
        "<rtept lat=\"45.2\" lon=\"6.2\"><time>30829-01-01T00:00:00Z</time></rtept>"
        "<rtept lat=\"45.3\" lon=\"6.3\"/></rte>";
    ASSERT_EQ(ReadText(dir, Gpx(body), points), 0);
    ASSERT_EQ(points.GetCount(), 4);
    const int64_t times[] = {k2010, k2010, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(points.GetAt(i).time, times[i]) << i;
    EXPECT_EQ(Narrow(points.GetAt(0).name.get()), "Start");
}

// A coordinate is read whatever its length (XML pads an attribute as it likes). The points whose
// position is missing, no number or off the globe are left out, counted, and named once in the
// program's trace with their file.
TEST(GpxReader, CoordinatesOfAnyLengthAndTheSkippedPointsCounted) {
    const std::string pad(300, ' ');
    const std::string digits = "1.5" + std::string(400, '0');
    const struct {
        const char* what;
        std::string lat;
        double read;  // -1: skipped
    } cases[] = {
        {"padded to 600 characters", pad + "1.5" + pad, 1.5},
        {"400 digits", digits, 1.5},
        {"padded, with a sign and an exponent", pad + "+15e-1\t\n" + pad, 1.5},
        {"padded, with more after the number", pad + "1.5 x" + pad, -1},
        {"a long text that is no number", std::string(500, '7') + "z", -1},
        {"padding alone", pad, -1},
        {"a long number off the globe", "9" + digits, -1},
    };
    static std::vector<std::u16string> trace;
    PrjSetTraceCallback([](const char16_t* text) { trace.emplace_back(text); });
    testsupport::TempFolder dir;
    std::string points;
    int expected = 0, skipped = 0;
    for (const auto& c : cases) {
        points += Trkpt("lat=\"" + c.lat + "\" lon=\"8\"", kTime);
        (c.read < 0 ? skipped : expected) += 1;
    }
    points += Trkpt("lon=\"8\"", kTime);  // no latitude at all
    ++skipped;
    LogPointBuf_C buffer(false);
    const std::string path = dir.File("padded.gpx");
    testsupport::WriteBytes(path, Gpx(Track(points)));
    GpxReadNotes counted;
    counted.skippedPoints = -1;
    EXPECT_EQ(GpxReader_Read(U16(path).c_str(), buffer, &counted), 0);
    PrjSetTraceCallback(nullptr);
    ASSERT_EQ(buffer.GetCount(), expected);
    for (int i = 0; i < expected; ++i) EXPECT_EQ(buffer.GetAt(i).lat, 1.5) << i;
    EXPECT_EQ(counted.skippedPoints, skipped);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(Narrow(trace[0].c_str()), "GPX file " + path + ": " + std::to_string(skipped) +
                                            " points without a position on the globe were "
                                            "left out.\n");

    // A file without such points says nothing.
    trace.clear();
    PrjSetTraceCallback([](const char16_t* text) { trace.emplace_back(text); });
    EXPECT_EQ(GpxReader_Read(U16(path).c_str(), buffer, &counted), 0);
    testsupport::WriteBytes(path, Gpx(Track(Trkpt(kAt, kTime))));
    EXPECT_EQ(GpxReader_Read(U16(path).c_str(), buffer, &counted), 0);
    PrjSetTraceCallback(nullptr);
    EXPECT_EQ(counted.skippedPoints, 0);
    EXPECT_EQ(trace.size(), 1u);  // the first read only
}

TEST(GpxReader, TimesAndActivitiesOfTracks) {
    testsupport::TempFolder dir;
    LogPointBuf_C all(false);
    const std::string body =
        Track(Trkpt(kAt) + Trkpt(kAt, "<time>2010-13-04T08:15:30Z</time>") +
              Trkpt(kAt, "<time>2010-07-04T10:15:30+02:00</time>")) +
        Track(Trkpt(kAt, kTime), "<extensions><mode>Biking</mode></extensions>") +
        Track(Trkpt("lat=\"99\" lon=\"8\"", kTime), "<name>all skipped</name>") +
        Track(Trkpt(kAt, kTime), "<extensions><mode>paragliding</mode></extensions>") +
        "<wpt lat=\"1\" lon=\"2\"><time>2010-07-04 08:15:30</time></wpt>";
    ASSERT_EQ(ReadText(dir, Gpx(body), all), 0);
    ASSERT_EQ(all.GetCount(), 6);
    // No time, and a month 13: no time (0), never the moment of reading.
    EXPECT_EQ(all.GetAt(0).time, 0);
    EXPECT_EQ(all.GetAt(1).time, 0);
    EXPECT_EQ(all.GetAt(2).time, k2010);
    const int activities[] = {1, 0, 0, 2, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(all.GetAt(i).activity, activities[i]) << i;
    EXPECT_EQ(all.GetAt(0).trackName, nullptr);
    EXPECT_EQ(all.GetAt(5).time, 0);

    // A filtering buffer drops the points without a time.
    LogPointBuf_C filtered(true);
    ASSERT_EQ(ReadText(dir, Gpx(body), filtered), 0);
    EXPECT_EQ(filtered.GetCount(), 3);
}

// Every child of a point's "extensions" is kept by name and text, in file order; a route's
// own extensions go with its first point.
TEST(GpxReader, ExtensionPairsOfPointsAndRoutes) {
    testsupport::TempFolder dir;
    LogPointBuf_C points(false);
    const std::string body =
        "<wpt lat=\"46\" lon=\"7\"><extensions><typeindex>0x3000000</typeindex>"
        "<gpxx:Color>Red</gpxx:Color><sat/></extensions></wpt>"
        "<rte><name>Loop</name><extensions><bname>A</bname><dist>1.5</dist></extensions>"
        "<rtept lat=\"45\" lon=\"6\"><extensions><epe>3</epe></extensions></rtept>"
        "<rtept lat=\"45.1\" lon=\"6.1\"/></rte>";
    ASSERT_EQ(ReadText(dir, Gpx(body), points), 0);
    ASSERT_EQ(points.GetCount(), 3);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    auto narrow = [](const LogPoint_S::ExtensionPairs& pairs) {
        Pairs out;
        for (const auto& [name, value] : pairs)
            out.emplace_back(Narrow(name.c_str()), Narrow(value.c_str()));
        return out;
    };
    EXPECT_EQ(narrow(points.GetAt(0).Extensions()),
              (Pairs{{"typeindex", "0x3000000"}, {"gpxx:Color", "Red"}, {"sat", ""}}));
    EXPECT_TRUE(points.GetAt(0).RouteExtensions().empty());
    EXPECT_EQ(narrow(points.GetAt(1).Extensions()), (Pairs{{"epe", "3"}}));
    EXPECT_EQ(narrow(points.GetAt(1).RouteExtensions()), (Pairs{{"bname", "A"}, {"dist", "1.5"}}));
    EXPECT_TRUE(points.GetAt(2).RouteExtensions().empty());
    // A copy of a point carries its pairs.
    LogPoint_S copy;
    copy.CopyFrom(points.GetAt(1));
    EXPECT_EQ(narrow(copy.RouteExtensions()), (Pairs{{"bname", "A"}, {"dist", "1.5"}}));
}

TEST(GpxReader, BrokenFilesAndOtherDocuments) {
    testsupport::TempFolder dir;
    const std::string good = Gpx(Track(Trkpt(kAt, kTime) + Trkpt(kAt, kTime)));
    const struct {
        const char* what;
        std::string text;
        int32_t result;
    } cases[] = {
        {"empty", "", 11},
        // Cut short: what it completed is read (AFileCutShortKeepsEveryPointItCompleted).
        {"cut short", good.substr(0, good.size() / 2), 0},
        {"cut in the last tag", good.substr(0, good.size() - 3), 0},
        {"cut before the root", good.substr(0, 10), 11},
        // Damage after the root keeps what came before (AFileDamagedLateKeepsWhatCameBefore).
        {"not well-formed after the root", Gpx("<trk><trkseg></trk>"), 0},
        {"a root tag that cannot be read", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"<trk>",
         11},
        {"text only", "just some words", 11},
        {"rooted in kml",
         "<?xml version=\"1.0\"?><kml><Placemark><Point><coordinates>8,47"
         "</coordinates></Point></Placemark><trk><trkseg>" +
             Trkpt(kAt, kTime) + "</trkseg></trk></kml>",
         13},
        {"root of another case", "<GPX>" + Track(Trkpt(kAt, kTime)) + "</GPX>", 13},
        {"absurd numbers",
         Gpx(Track(Trkpt(kAt,
                         "<ele>-1e999</ele><speed>nan</speed><time>"
                         "9999-99-99T99:99:99Z</time>"))),
         0},
    };
    for (const auto& c : cases) {
        LogPointBuf_C points(false);
        LogPoint_S kept;
        kept.InitTrackPoint(k2010, 1, 2, 3, 4, false, nullptr, nullptr);
        points.Add(kept);
        EXPECT_EQ(ReadText(dir, c.text, points), c.result) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(points.GetCount(), 1) << c.what;  // appended to, never cleared
        }
    }
    LogPointBuf_C points(false);
    EXPECT_EQ(GpxReader_Read(U16(dir.File("missing.gpx")).c_str(), points), 11);
    EXPECT_EQ(GpxReader_Read(nullptr, points), 11);
    // Bad numbers beside the position read as 0 and stay numbers.
    ASSERT_EQ(ReadText(dir, std::rbegin(cases)->text, points), 0);
    ASSERT_EQ(points.GetCount(), 1);
    EXPECT_EQ(points.GetAt(0).lat, 47.5);
    EXPECT_EQ(points.GetAt(0).lon, 8.25);
    EXPECT_EQ(points.GetAt(0).elevation, 0);
    EXPECT_EQ(points.GetAt(0).speed, 0);
    EXPECT_EQ(points.GetAt(0).time, 0);
}

// A position is a decimal number: a latitude or longitude that is no such number makes no point
// anywhere (not one at 0 or at 16), whatever element it stands on.
TEST(GpxReader, PointsWithoutANumberForTheirPositionAreSkipped) {
    testsupport::TempFolder dir;
    const struct {
        const char* text;
        double value;  // NaN: the point is skipped
    } coordinates[] = {
        {"", NAN},          {" ", NAN},          {"nan", NAN},      {"NaN", NAN},
        {"inf", NAN},       {"-Infinity", NAN},  {"0x10", NAN},     {"1e999", NAN},
        {"abc", NAN},       {"47.3abc", NAN},    {"4 7", NAN},      {"+-4", NAN},
        {"47.25", 47.25},   {" 47.25\t", 47.25}, {"+47.25", 47.25}, {"-0.5", -0.5},
        {"4.725e1", 47.25}, {".5", 0.5},         {"16", 16},
    };
    for (const auto& c : coordinates) {
        const std::string value = c.text;
        for (const bool latitude : {true, false}) {
            const std::string at =
                latitude ? "lat=\"" + value + "\" lon=\"8\"" : "lat=\"8\" lon=\"" + value + "\"";
            const std::string body =
                Track(Trkpt(at, kTime)) + "<wpt " + at + "/><rte><rtept " + at + "/></rte>";
            LogPointBuf_C points(false);
            ASSERT_EQ(ReadText(dir, Gpx(body), points), 0) << value;
            if (std::isnan(c.value)) {
                EXPECT_EQ(points.GetCount(), 0) << "'" << value << "' " << latitude;
                continue;
            }
            ASSERT_EQ(points.GetCount(), 3) << "'" << value << "' " << latitude;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(latitude ? points.GetAt(i).lat : points.GetAt(i).lon, c.value) << value;
            }
        }
    }
}

// GPX as other programs commonly write it: each reads without error into the points shown.
TEST(GpxReader, GpxOfOtherPrograms) {
    testsupport::TempFolder dir;
    const struct {
        const char* what;
        std::string text;
        int count;
        double firstLat;
    } files[] = {
        {"GPX 1.0 with speed and course",
         "<?xml version=\"1.0\"?>\n<gpx version=\"1.0\" creator=\"logger\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns=\"http://www.topografix.com/GPX/1/0\" xsi:schemaLocation=\"http://www.topografix"
         ".com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd\">\n<time>2010-07-04T08:15:30Z"
         "</time><bounds minlat=\"47\" minlon=\"8\" maxlat=\"48\" maxlon=\"9\"/>\n<trk><name>ACTIVE"
         " LOG</name><number>1</number><trkseg>\n<trkpt lat=\"47.1\" lon=\"8.1\"><ele>400.2</ele>"
         "<time>2010-07-04T08:15:30Z</time><course>12.5</course><speed>3.1</speed><fix>3d</fix>"
         "<sat>8</sat><hdop>1.1</hdop></trkpt>\n<trkpt lat=\"47.2\" lon=\"8.2\"><ele>401</ele>"
         "<time>2010-07-04T08:15:35Z</time></trkpt></trkseg></trk></gpx>",
         2, 47.1},
        {"GPX 1.1 with namespaced extensions",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<gpx "
         "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:gpxx=\"http://www.example.com/"
         "GpxExtensions/v3\" xmlns:gpxtpx=\"http://www.example.com/TrackPointExtension/v1\" "
         "creator=\"watch\" version=\"1.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         ">\n<metadata><link href=\"http://www.example.com\"><text>maker</text></link><time>"
         "2010-07-04T08:15:30Z</time></metadata>\n<trk><name>Run</name><type>running</type>"
         "<extensions><gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor>"
         "</gpxx:TrackExtension></extensions><trkseg><trkpt lat=\"47.3\" lon=\"8.3\"><ele>410"
         "</ele><time>2010-07-04T08:15:30.000Z</time><extensions><gpxtpx:TrackPointExtension>"
         "<gpxtpx:hr>150</gpxtpx:hr><gpxtpx:cad>88</gpxtpx:cad></gpxtpx:TrackPointExtension>"
         "</extensions></trkpt><trkpt lat=\"47.31\" lon=\"8.31\"><ele>411</ele><time>2010-07-04"
         "T08:15:31.000Z</time></trkpt></trkseg></trk></gpx>",
         2, 47.3},
        {"points without time or elevation",
         Gpx("<trk><trkseg><trkpt lat=\"47.4\" lon=\"8.4\"/><trkpt lat=\"47.41\" lon=\"8.41\">"
             "</trkpt></trkseg></trk>"),
         2, 47.4},
        {"routes only",
         Gpx("<rte><name>Plan</name><rtept lat=\"47.5\" lon=\"8.5\"><ele>300</ele><name>A</name>"
             "</rtept><rtept lat=\"47.6\" lon=\"8.6\"><name>B</name></rtept></rte>"),
         2, 47.5},
        {"waypoints only, with a byte-order mark and CRLF line ends",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
         "creator=\"phone\">\r\n<wpt lat=\"47.7\" lon=\"8.7\">\r\n<name>Caf\xC3\xA9</name>\r\n"
         "<sym>Flag</sym>\r\n</wpt>\r\n<wpt lat=\"47.8\" lon=\"8.8\"><cmt>x</cmt></wpt>\r\n</gpx>"
         "\r\n",
         2, 47.7},
        {"an empty document", Gpx(""), 0, 0},
    };
    for (const auto& f : files) {
        LogPointBuf_C points(false);
        ASSERT_EQ(ReadText(dir, f.text, points), 0) << f.what;
        ASSERT_EQ(points.GetCount(), f.count) << f.what;
        if (f.count > 0) {
            EXPECT_EQ(points.GetAt(0).lat, f.firstLat) << f.what;
        }
    }
    LogPointBuf_C cafe(false);
    ASSERT_EQ(ReadText(dir, files[4].text, cafe), 0);
    EXPECT_EQ(std::u16string(cafe.GetAt(0).name.get()), u"Caf\u00e9");

    // Points without time or elevation: nothing made up for either.
    LogPointBuf_C bare(false);
    ASSERT_EQ(ReadText(dir, files[2].text, bare), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bare.GetAt(i).time, 0) << i;
        EXPECT_EQ(bare.GetAt(i).elevation, kGeoNoValue) << i;
        EXPECT_EQ(bare.GetAt(i).baroAltitude, 0) << i;
    }
}

struct Written {
    double lat, lon, ele, kmh;
    int64_t time;
    const char16_t* name;
    double temperature, heartRate, cadence;
};

const Written kWritten[] = {
    {47.123456789, 8.987654321, 412.5, 36, k2010, nullptr, 21.5, 140, 85},
    {47.2, 9.0, 413.25, 0, k2010 + 5, u"Bridge", 20, 141, 86},
    {-33.9, -70.1, -12, 120.5, k2010 + 3600, nullptr, -4.25, 0, 0},
};

void WriteTrackFile(int variant, const std::string& path) {
    wivTime header;
    header.TimeToFileTime(k2010, 0);
    wivGpxWriter_C w(U16(path).c_str(), variant, &header);
    w.BeginTrack(u"Written", nullptr);
    w.BeginSegment();
    for (const Written& p : kWritten) {
        wivTime t;
        t.TimeToFileTime(p.time, 0);
        wivTrackPoint point = wivTrackPoint_At(p.lat, p.lon, p.ele, p.kmh, t.high, t.low);
        point.logged = true;
        point.temperature = p.temperature;
        point.heartRate = p.heartRate;
        point.cadence = p.cadence;
        point.hasTemperature = point.hasHeartRate = point.hasCadence = true;
        w.WriteTrackPoint(point, p.name, nullptr);
    }
    w.EndSegment();
    w.EndTrack();
    wivTime t;
    t.TimeToFileTime(k2010 + 60, 0);
    w.WriteWaypoint({u"Hut", 46.5, 7.25, 2100, t.high, t.low, u"a desc"}, u"Hotel");
    ASSERT_TRUE(w.Finish());
}

void ExpectWrittenPoints(const LogPointBuf_C& points, const std::string& what, bool sensorValues) {
    ASSERT_EQ(points.GetCount(), 4) << what;
    for (int i = 0; i < 3; ++i) {
        const LogPoint_S& p = points.GetAt(i);
        const Written& w = kWritten[i];
        EXPECT_NEAR(p.lat, w.lat, 1e-9) << what << " #" << i;
        EXPECT_NEAR(p.lon, w.lon, 1e-9) << what << " #" << i;
        EXPECT_NEAR(p.elevation, w.ele, 1e-3) << what << " #" << i;
        EXPECT_EQ(p.time, w.time) << what << " #" << i;
        EXPECT_NEAR(p.speed, w.kmh, 0.2) << what << " #" << i;
        EXPECT_EQ(Narrow(p.name.get()), Narrow(w.name)) << what << " #" << i;
        if (sensorValues) {
            EXPECT_NEAR(p.temperature, w.temperature, 1e-3) << what << " #" << i;
            EXPECT_NEAR(p.heartRate, w.heartRate, 1e-3) << what << " #" << i;
            EXPECT_NEAR(p.cadence, w.cadence, 1e-3) << what << " #" << i;
        }
    }
    EXPECT_EQ(Narrow(points.GetAt(0).trackName.get()), "Written") << what;
    const LogPoint_S& hut = points.GetAt(3);
    EXPECT_EQ(hut.kind, LogPoint_S::kWayPoint) << what;
    EXPECT_EQ(Narrow(hut.name.get()), "Hut") << what;
    EXPECT_EQ(hut.lat, 46.5) << what;
    EXPECT_EQ(hut.time, k2010 + 60) << what;
}

TEST(GpxReader, ReadsBackWhatOurWriterWrote) {
    testsupport::TempFolder dir;
    for (int variant : {0, 2, 4, 5}) {
        const std::string path = dir.File("ours" + std::to_string(variant) + ".gpx");
        WriteTrackFile(variant, path);
        LogPointBuf_C points(false);
        ASSERT_EQ(GpxReader_Read(U16(path).c_str(), points), 0) << variant;
        ExpectWrittenPoints(points, "variant " + std::to_string(variant), variant == 2);
        EXPECT_EQ(Narrow(points.GetAt(3).desc.get()), "a desc");
        EXPECT_EQ(Narrow(points.GetAt(3).extType.get()), "Hotel");
    }
}

// Files we wrote before our values moved into a namespace of their own: the speed as a child
// of the point and again, rounded, in the extensions, the sensor values and the waypoint's
// extType as unprefixed extension elements.
TEST(GpxReader, ReadsTheFormOfOurEarlierFiles) {
    testsupport::TempFolder dir;
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"TAVIK Fyndel Daze\" "
        "version=\"1.1\">\r\n<trk>\r\n<name><![CDATA[Written]]></name>\r\n<trkseg>\r\n"
        "<trkpt lat=\"47.200000000\" lon=\"9.000000000\">\r\n<name><![CDATA[Bridge]]></name>\r\n"
        "<ele>413.250000</ele>\r\n<time>2010-07-04T08:15:35Z</time>\r\n"
        "<speed>10.000000</speed>\r\n<extensions>\r\n<speed>10.0</speed>\r\n"
        "<temp>20.00</temp>\r\n<bpm>141</bpm>\r\n<rpm>86.00</rpm>\r\n</extensions>\r\n"
        "</trkpt>\r\n</trkseg>\r\n</trk>\r\n<wpt lat=\"46.5\" lon=\"7.25\">\r\n"
        "<name><![CDATA[Hut]]></name>\r\n<extensions><extType>Hotel</extType></extensions>\r\n"
        "</wpt>\r\n</gpx>";
    LogPointBuf_C points(false);
    ASSERT_EQ(ReadText(dir, text, points), 0);
    ASSERT_EQ(points.GetCount(), 2);
    const LogPoint_S& p = points.GetAt(0);
    EXPECT_EQ(Narrow(p.name.get()), "Bridge");
    EXPECT_FLOAT_EQ(p.elevation, 413.25f);
    EXPECT_EQ(p.time, k2010 + 5);
    EXPECT_FLOAT_EQ(p.speed, 36.0f);
    EXPECT_EQ(p.temperature, 20);
    EXPECT_EQ(p.heartRate, 141);
    EXPECT_EQ(p.cadence, 86);
    EXPECT_EQ(Narrow(points.GetAt(1).extType.get()), "Hotel");
}

TEST(GpxReader, ReadsBackWhatGpsbabelWrote) {
    testsupport::TempFolder dir;
    const std::string ours = dir.File("ours.gpx");
    WriteTrackFile(0, ours);
    for (const char* version : {"1.0", "1.1"}) {
        const std::string theirs = dir.File(std::string("babel") + version + ".gpx");
        ASSERT_EQ(testsupport::RunTool({"gpsbabel", "-i", "gpx", "-f", ours, "-o",
                                        std::string("gpx,gpxver=") + version, "-F", theirs}),
                  0);
        LogPointBuf_C points(false);
        ASSERT_EQ(GpxReader_Read(U16(theirs).c_str(), points), 0) << version;
        // gpsbabel puts waypoints first and writes speed only in GPX 1.0.
        ASSERT_EQ(points.GetCount(), 4);
        EXPECT_EQ(points.GetAt(0).kind, LogPoint_S::kWayPoint);
        EXPECT_EQ(Narrow(points.GetAt(0).name.get()), "Hut");
        for (int i = 0; i < 3; ++i) {
            const LogPoint_S& p = points.GetAt(i + 1);
            EXPECT_NEAR(p.lat, kWritten[i].lat, 1e-9) << version << " #" << i;
            EXPECT_NEAR(p.lon, kWritten[i].lon, 1e-9) << version << " #" << i;
            EXPECT_NEAR(p.elevation, kWritten[i].ele, 1e-3) << version << " #" << i;
            EXPECT_EQ(p.time, kWritten[i].time) << version << " #" << i;
        }
        EXPECT_EQ(Narrow(points.GetAt(1).trackName.get()), "Written");
    }
}

// A file of many pieces: points cut at every place a piece may end, a name of characters of
// two, three and four bytes, a comment and an attribute far longer than a piece, and the same
// document as UTF-16.
std::string LongTrack(int points, const std::string& tail = "") {
    std::string body = "<!--" + std::string(700000, 'c') + "-->" + "<metadata><desc note=\"" +
                       std::string(600000, 'a') +
                       "\"/></metadata><trk>"
                       "<name>Long</name><trkseg>";
    for (int i = 0; i < points; ++i) {
        body +=
            Trkpt("lat=\"47." + std::to_string(100000 + i) + "\" lon=\"8.5\"",
                  "<ele>" + std::to_string(i % 1000) +
                      ".5</ele><time>2010-07-04T08:15:30Z"
                      "</time><speed>2</speed><name>Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x9A\xB2 " +
                      std::to_string(i) + "</name>");
    }
    return Gpx(body + "</trkseg></trk>" + tail);
}

TEST(GpxReader, ReadsALongFilePieceByPiece) {
    testsupport::TempFolder dir;
    constexpr int kPoints = 20000;
    const std::string utf8 = LongTrack(kPoints);
    ASSERT_GT(utf8.size(), 3u << 20);
    for (const std::string& text : {utf8, testsupport::Utf16LeFile(testsupport::U(utf8))}) {
        LogPointBuf_C points(false);
        ASSERT_EQ(ReadText(dir, text, points), 0);
        ASSERT_EQ(points.GetCount(), kPoints);
        EXPECT_EQ(Narrow(points.GetAt(0).trackName.get()), "Long");
        for (int i = 0; i < kPoints; ++i) {
            const LogPoint_S& p = points.GetAt(i);
            ASSERT_EQ(p.lat, std::stod("47." + std::to_string(100000 + i))) << i;
            ASSERT_EQ(p.elevation, i % 1000 + 0.5f) << i;
            ASSERT_EQ(p.time, k2010) << i;
            ASSERT_EQ(std::u16string(p.name.get()),
                      u"Caf\u00e9 \u2615 \U0001F6B2 " + U16(std::to_string(i)))
                << i;
        }
    }
}

// Damage amid a file (a tag that closes what it did not open, a byte no character begins with,
// text after the document) keeps every point completed before it, after those the buffer had, as
// a file cut short does: the line is in the notes, and the trace says it with what was kept.
TEST(GpxReader, AFileDamagedLateKeepsWhatCameBefore) {
    testsupport::TempFolder dir;
    static std::vector<std::u16string> trace;
    PrjSetTraceCallback([](const char16_t* text) { trace.emplace_back(text); });
    const std::string three = Trkpt(kAt, kTime) + Trkpt(kAt, kTime) + Trkpt(kAt, kTime);
    const std::string late = "<wpt lat=\"1\" lon=\"2\"></trk>";
    const struct {
        const char* what;
        std::string text;
        std::string damage;  // what the line of the damage begins with
        int points;
        const char* kept;
    } cases[] = {
        {"a tag closing what it did not open, after 20000 points", LongTrack(20000, late), late,
         20000, "the 20000 points before it were kept"},
        {"a byte no character begins with, in a point's name",
         Gpx("<wpt lat=\"1\" lon=\"2\"/><trk><trkseg>" + three +
             "\n<trkpt lat=\"47\" lon=\"8\"><name>\xFF</name></trkpt>" + three + "</trkseg></trk>"),
         "<trkpt lat=\"47\" lon=\"8\">", 4, "the 4 points before it were kept"},
        {"text after the document", Gpx(Track(three)) + "\nmore", "more", 3,
         "the 3 points before it were kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clear();
        const std::string path = dir.File("damaged.gpx");
        testsupport::WriteBytes(path, c.text);
        LogPointBuf_C points(false);
        LogPoint_S kept;
        kept.InitTrackPoint(k2010, 1, 2, 3, 4, false, u"kept", nullptr);
        points.Add(kept);
        GpxReadNotes notes;
        ASSERT_EQ(GpxReader_Read(U16(path).c_str(), points, &notes), kLoggerDone);
        ASSERT_EQ(points.GetCount(), 1 + c.points);
        EXPECT_EQ(Narrow(points.GetAt(0).name.get()), "kept");
        int32_t first = 1;
        while (points.GetAt(first).kind == LogPoint_S::kWayPoint) ++first;
        EXPECT_EQ(points.GetAt(first).activity, 1);
        const size_t at = c.text.rfind(c.damage);
        const int line =
            1 + static_cast<int>(std::count(c.text.begin(), c.text.begin() + at, '\n'));
        EXPECT_EQ(notes.damagedAtLine, line);
        EXPECT_EQ(notes.endedEarlyAtLine, 0);
        ASSERT_EQ(trace.size(), 1u);
        const std::string said = Narrow(trace[0].c_str());
        EXPECT_EQ(said.rfind("GPX file " + path + " is damaged at line " + std::to_string(line) +
                                 ", where it is no well-formed XML (",
                             0),
                  0u)
            << said;
        EXPECT_NE(said.find(std::string("): ") + c.kept + ".\n"), std::string::npos) << said;
    }
    PrjSetTraceCallback(nullptr);
}

// A logger that lost power while writing leaves a file that ends inside its document: every
// point completed before the end is read, the one being written is not, the track keeps its name
// and speeds, and the line where the file ends is told. A whole file tells of no end.
TEST(GpxReader, AFileCutShortKeepsEveryPointItCompleted) {
    testsupport::TempFolder dir;
    constexpr int kPoints = 5000;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>Walk</name><trkseg>\n";
    const std::string head = text;
    for (int i = 0; i < kPoints; ++i) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "<trkpt lat=\"47.%06d\" lon=\"8.5\"><ele>%d</ele><time>2010-07-04T08:%02d:"
                      "%02dZ</time></trkpt>\n",
                      100000 + i * 10, 400 + i % 7, i / 60 % 60, i % 60);
        text += line;
    }
    const std::string whole = text + "</trkseg></trk>\n</gpx>\n";
    const struct {
        const char* what;
        std::string text;
        int points;
    } cases[] = {
        {"between two points", text, kPoints},
        {"inside a point's value", text + "<trkpt lat=\"47.9\" lon=\"8.5\"><ele>41", kPoints},
        {"inside a point's tag", text + "<trkpt lat=\"47.9", kPoints},
        {"in the closing tags", whole.substr(0, whole.size() - 4), kPoints},
        {"before the first point", head, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int line = static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')) + 1;
        for (const bool utf16 : {false, true}) {
            // In UTF-16 the file ends in the middle of its last character.
            const std::string bytes = utf16 ? testsupport::Utf16LeFile(testsupport::U(c.text + "x"))
                                                  .substr(0, c.text.size() * 2 + 3)
                                            : c.text;
            testsupport::WriteBytes(dir.File("cut.gpx"), bytes);
            LogPointBuf_C points(false);
            GpxReadNotes notes;
            ASSERT_EQ(GpxReader_Read(U16(dir.File("cut.gpx")).c_str(), points, &notes), 0);
            ASSERT_EQ(points.GetCount(), c.points);
            EXPECT_EQ(notes.endedEarlyAtLine, line);
            if (c.points == 0) continue;
            EXPECT_EQ(Narrow(points.GetAt(0).trackName.get()), "Walk");
            EXPECT_EQ(points.GetAt(0).activity, 1);
            const LogPoint_S& last = points.GetAt(kPoints - 1);
            EXPECT_EQ(last.lat, 47.0 + (100000 + (kPoints - 1) * 10) / 1e6);
            // The segment's speeds were worked out, as its end tag would have had them.
            EXPECT_GT(last.speed, 0);
        }
    }
    testsupport::WriteBytes(dir.File("whole.gpx"), whole);
    LogPointBuf_C points(false);
    GpxReadNotes notes;
    notes.endedEarlyAtLine = 99;
    ASSERT_EQ(GpxReader_Read(U16(dir.File("whole.gpx")).c_str(), points, &notes), 0);
    EXPECT_EQ(points.GetCount(), kPoints);
    EXPECT_EQ(notes.endedEarlyAtLine, 0);
}

// A point without a speed of its own moves at the pace of its steps to its neighbours in the
// segment: the distance over the time of the steps that took time at a plausible speed.
TEST(GpxReader, SpeedsFromTheStepsToTheNeighbours) {
    testsupport::TempFolder dir;
    struct Point {
        int seconds;  // after k2010; -1: no time
        double lat;
        const char* speed;  // m/s as written, or none
    };
    const auto kmh = [](const Point& a, const Point& b) {
        return GeoDistanceKm(8, a.lat, 8, b.lat) * 3600 / (b.seconds - a.seconds);
    };
    const auto both = [](const Point& a, const Point& b, const Point& c) {
        return (GeoDistanceKm(8, a.lat, 8, b.lat) + GeoDistanceKm(8, b.lat, 8, c.lat)) * 3600 /
               (c.seconds - a.seconds);
    };
    const Point ride[] = {{0, 47.0, nullptr}, {10, 47.001, nullptr}, {30, 47.0025, nullptr}};
    const Point own[] = {{0, 47.0, nullptr}, {10, 47.001, "2"}, {20, 47.002, nullptr}};
    const Point again[] = {{0, 47.0, nullptr}, {0, 47.001, nullptr}};
    const Point jump[] = {
        {0, 47.0, nullptr}, {10, 47.001, nullptr}, {20, 47.5, nullptr}, {30, 47.002, nullptr}};
    const Point untimed[] = {{-1, 47.0, nullptr}, {10, 47.001, nullptr}, {-1, 47.002, nullptr}};
    const struct {
        const char* what;
        std::vector<Point> points;
        std::vector<double> speeds;  // km/h
    } cases[] = {
        {"times without speeds",
         {std::begin(ride), std::end(ride)},
         {kmh(ride[0], ride[1]), both(ride[0], ride[1], ride[2]), kmh(ride[1], ride[2])}},
        {"a speed of its own is kept",
         {std::begin(own), std::end(own)},
         {kmh(own[0], own[1]), 7.2, kmh(own[1], own[2])}},
        {"the same time twice", {std::begin(again), std::end(again)}, {0, 0}},
        {"a jump between two times",
         {std::begin(jump), std::end(jump)},
         {kmh(jump[0], jump[1]), kmh(jump[0], jump[1]), 0, 0}},
        {"points without time", {std::begin(untimed), std::end(untimed)}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::string points;
        for (const Point& p : c.points) {
            std::string children;
            if (p.seconds >= 0) {
                char time[48];
                std::snprintf(time, sizeof time, "<time>2010-07-04T08:%02d:%02dZ</time>",
                              15 + (30 + p.seconds) / 60, (30 + p.seconds) % 60);
                children += time;
            }
            if (p.speed) children += std::string("<speed>") + p.speed + "</speed>";
            char at[64];
            std::snprintf(at, sizeof at, "lat=\"%.6f\" lon=\"8\"", p.lat);
            points += Trkpt(at, children);
        }
        LogPointBuf_C read(false);
        ASSERT_EQ(ReadText(dir, Gpx(Track(points)), read), 0) << c.what;
        ASSERT_EQ(read.GetCount(), static_cast<int32_t>(c.speeds.size())) << c.what;
        for (size_t i = 0; i < c.speeds.size(); ++i) {
            EXPECT_NEAR(read.GetAt(static_cast<int32_t>(i)).speed, c.speeds[i], 1e-3)
                << c.what << " #" << i;
        }
    }
    // Neighbours are points of one segment: the last of one and the first of the next are not.
    LogPointBuf_C apart(false);
    ASSERT_EQ(
        ReadText(dir,
                 Gpx("<trk><trkseg>" + Trkpt("lat=\"47\" lon=\"8\"", kTime) + "</trkseg><trkseg>" +
                     Trkpt("lat=\"47.001\" lon=\"8\"", "<time>2010-07-04T08:15:40Z</time>") +
                     "</trkseg></trk>"),
                 apart),
        0);
    ASSERT_EQ(apart.GetCount(), 2);
    EXPECT_EQ(apart.GetAt(0).speed, 0);
    EXPECT_EQ(apart.GetAt(1).speed, 0);
}

// Heart rate, cadence and temperature of sport devices: the track point extension namespace in
// either published version, known by its name whatever prefix a file gives it (or as the default
// namespace of the extension element), never by a prefix alone nor by a name that only ends
// like it. Where a point has both forms, the one that comes first gives each value.
TEST(GpxReader, SensorValuesOfTheTrackPointExtension) {
    testsupport::TempFolder dir;
    const std::string v1 = kGpxTrackPointExtensionV1;
    const std::string v2 = kGpxTrackPointExtensionV2;
    const std::string values = "<atemp>21.5</atemp><hr>141</hr><cad>86</cad>";
    // The values with the prefix before every name.
    const auto prefixed = [&values](const std::string& prefix) {
        std::string text;
        for (size_t i = 0; i < values.size(); ++i) {
            text += values[i];
            if (values[i] == '<') text += values[i + 1] == '/' ? "/" + prefix + ":" : prefix + ":";
            if (values[i] == '<' && values[i + 1] == '/') ++i;
        }
        return text;
    };
    const auto point = [](const std::string& extensions) {
        return Trkpt(kAt, kTime + "<extensions>" + extensions + "</extensions>");
    };
    const struct {
        const char* what;
        std::string root;  // declarations on the root
        std::string point;
        double temperature, heartRate, cadence;
    } cases[] = {
        {"v1 under the usual prefix", " xmlns:gpxtpx=\"" + v1 + "\"",
         point("<gpxtpx:TrackPointExtension>" + prefixed("gpxtpx") +
               "</gpxtpx:TrackPointExtension>"),
         21.5, 141, 86},
        {"v2 under another prefix", " xmlns:ns3=\"" + v2 + "\"",
         point("<ns3:TrackPointExtension>" + prefixed("ns3") + "</ns3:TrackPointExtension>"), 21.5,
         141, 86},
        {"declared on the extension element as its default namespace", "",
         point("<TrackPointExtension xmlns=\"" + v1 + "\">" + values + "</TrackPointExtension>"),
         21.5, 141, 86},
        {"declared on the point", "",
         Trkpt(kAt + " xmlns:t=\"" + v2 + "\"", kTime + "<extensions><t:TrackPointExtension>" +
                                                    prefixed("t") +
                                                    "</t:TrackPointExtension></extensions>"),
         21.5, 141, 86},
        {"the usual prefix for another namespace", " xmlns:gpxtpx=\"http://www.example.com/x/v1\"",
         point("<gpxtpx:TrackPointExtension>" + prefixed("gpxtpx") +
               "</gpxtpx:TrackPointExtension>"),
         0, 0, 0},
        {"a namespace that ends like the extension's",
         " xmlns:gpxtpx=\"http://evil.example/TrackPointExtension/v1\"",
         point("<gpxtpx:TrackPointExtension>" + prefixed("gpxtpx") +
               "</gpxtpx:TrackPointExtension>"),
         0, 0, 0},
        {"the extension's prefix declared again for another namespace on the point",
         " xmlns:gpxtpx=\"" + v1 + "\"",
         Trkpt(kAt + " xmlns:gpxtpx=\"" + v1 + "x\"",
               kTime + "<extensions><gpxtpx:TrackPointExtension>" + prefixed("gpxtpx") +
                   "</gpxtpx:TrackPointExtension></extensions>"),
         0, 0, 0},
        {"our own form first", " xmlns:tp=\"" + v1 + "\"",
         point("<bpm>120</bpm><tp:TrackPointExtension>" + prefixed("tp") +
               "</tp:TrackPointExtension><temp>3</temp>"),
         21.5, 120, 86},
        {"the extension first", " xmlns:tp=\"" + v1 + "\"",
         point("<tp:TrackPointExtension>" + prefixed("tp") +
               "</tp:TrackPointExtension><bpm>120</bpm><rpm>70</rpm>"),
         21.5, 141, 86},
    };
    for (const auto& c : cases) {
        const std::string usual = point("<gpxtpx:TrackPointExtension>" + prefixed("gpxtpx") +
                                        "</gpxtpx:TrackPointExtension>");
        std::string text = Gpx(Track(c.point) + Track(usual));
        text.replace(text.find("<gpx ") + 4, 0, c.root);
        LogPointBuf_C points(false);
        ASSERT_EQ(ReadText(dir, text, points), 0) << c.what;
        ASSERT_EQ(points.GetCount(), 2) << c.what;
        const LogPoint_S& p = points.GetAt(0);
        EXPECT_EQ(p.temperature, c.temperature) << c.what;
        EXPECT_EQ(p.heartRate, c.heartRate) << c.what;
        EXPECT_EQ(p.cadence, c.cadence) << c.what;
        // A declaration goes out of scope with its element; the prefix alone means nothing.
        EXPECT_EQ(points.GetAt(1).heartRate,
                  c.root.find("gpxtpx=\"" + v1) != std::string::npos ? 141 : 0)
            << c.what;
    }
}

// Reads the file, which reads without error, into the points: the lines the read put in the
// program's trace.
std::vector<std::u16string> ReadTraced(const std::string& path, LogPointBuf_C& points,
                                       GpxReadNotes& notes) {
    static std::vector<std::u16string> trace;
    trace.clear();
    PrjSetTraceCallback([](const char16_t* line) { trace.emplace_back(line); });
    EXPECT_EQ(GpxReader_Read(U16(path).c_str(), points, &notes), 0);
    PrjSetTraceCallback(nullptr);
    return trace;
}

// A heart rate or cadence outside 0 to 255 a minute, a temperature outside -90 to +70 degrees
// Celsius, or a power outside 0 to 65534 W, is no value, in either form: counted, and said once
// for the file. Such a value in the form that comes first leaves the other form to give the
// point its value. A heart rate, cadence or power given, 0 too, is a reading of the point.
TEST(GpxReader, SensorValuesNoBodyOrSensorGivesAreNone) {
    const auto tpx = [](const std::string& name, const std::string& text) {
        return "<gpxtpx:TrackPointExtension><gpxtpx:" + name + ">" + text + "</gpxtpx:" + name +
               "></gpxtpx:TrackPointExtension>";
    };
    const auto own = [](const std::string& name, const std::string& text) {
        return "<" + name + ">" + text + "</" + name + ">";
    };
    const auto watts = [](const std::string& text) {
        return "<pw:PowerInWatts>" + text + "</pw:PowerInWatts>";
    };
    enum Field { kHeart, kCadence, kTemperature, kPower };
    const struct {
        std::string extensions;
        Field field;
        float read;
        int impossible;
        bool zeroRead = false;  // a value of 0 given
    } cases[] = {
        {tpx("hr", "-5"), kHeart, 0, 1},
        {tpx("hr", "3.4e38"), kHeart, 0, 1},
        {tpx("hr", "256"), kHeart, 0, 1},
        {tpx("hr", "255"), kHeart, 255, 0},
        {tpx("cad", "-5"), kCadence, 0, 1},
        {tpx("cad", "3.4e38"), kCadence, 0, 1},
        {tpx("cad", "254.5"), kCadence, 254.5f, 0},
        {tpx("atemp", "-90.5"), kTemperature, 0, 1},
        {tpx("atemp", "70.01"), kTemperature, 0, 1},
        {tpx("atemp", "-90"), kTemperature, -90, 0},
        {tpx("atemp", "70"), kTemperature, 70, 0},
        {own("bpm", "300"), kHeart, 0, 1},
        {own("gts:rpm", "-1"), kCadence, 0, 1},
        {own("temp", "1e5"), kTemperature, 0, 1},
        {own("gts:temp", "-12.5"), kTemperature, -12.5f, 0},
        {own("bpm", "-5") + tpx("hr", "141"), kHeart, 141, 1},
        {tpx("cad", "999") + own("rpm", "80"), kCadence, 80, 1},
        {tpx("hr", "0"), kHeart, 0, 0, true},
        {own("rpm", "0"), kCadence, 0, 0, true},
        {watts("0"), kPower, 0, 0, true},
        {watts("312"), kPower, 312, 0},
        {watts("65534"), kPower, 65534, 0},
        {watts("65535"), kPower, 0, 1},
        {watts("-1"), kPower, 0, 1},
        // In a namespace of another name, or in ours, it is no power.
        {"<gpxtpx:PowerInWatts>250</gpxtpx:PowerInWatts>", kPower, 0, 0},
        {own("gts:PowerInWatts", "250"), kPower, 0, 0},
    };
    std::string points;
    int impossible = 0;
    for (const auto& c : cases) {
        points += Trkpt(kAt, kTime + "<extensions>" + c.extensions + "</extensions>");
        impossible += c.impossible;
    }
    std::string text = Gpx(Track(points));
    text.replace(text.find("<gpx ") + 4, 0,
                 " xmlns:gpxtpx=\"" + std::string(kGpxTrackPointExtensionV1) + "\" xmlns:pw=\"" +
                     kGpxPowerExtensionV1 + "\"");
    testsupport::TempFolder dir;
    const std::string path = dir.File("sensors.gpx");
    testsupport::WriteBytes(path, text);
    LogPointBuf_C buffer(false);
    GpxReadNotes notes;
    const std::vector<std::u16string> trace = ReadTraced(path, buffer, notes);
    ASSERT_EQ(buffer.GetCount(), static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LogPoint_S& p = buffer.GetAt(static_cast<int32_t>(i));
        const float values[] = {p.heartRate, p.cadence, p.temperature, p.power};
        for (int field = kHeart; field <= kPower; ++field) {
            EXPECT_EQ(values[field], field == cases[i].field ? cases[i].read : 0)
                << cases[i].extensions << " field " << field;
        }
        // Taken in one of the forms: read, a 0 too.
        const bool taken = cases[i].read != 0 || cases[i].zeroRead;
        const uint8_t bits[] = {LogPoint_S::kHeartRateRead, LogPoint_S::kCadenceRead,
                                LogPoint_S::kTemperatureRead, LogPoint_S::kPowerRead};
        EXPECT_EQ(p.readings, taken ? bits[cases[i].field] : 0) << cases[i].extensions;
    }
    EXPECT_EQ(notes.impossibleSensorValues, impossible);
    EXPECT_EQ(notes.skippedPoints, 0);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(Narrow(trace[0].c_str()),
              "GPX file " + path + ": " + std::to_string(impossible) +
                  " heart rates, cadences, temperatures or powers that no body or sensor gives "
                  "were left out.\n");
}

// A point with an empty name keeps it empty (the import makes a waypoint a point of interest of
// that name); a waypoint without a name has none.
TEST(GpxReader, EmptyNamesStayEmpty) {
    testsupport::TempFolder dir;
    LogPointBuf_C points(false);
    ASSERT_EQ(ReadText(dir,
                       Gpx("<wpt lat=\"46\" lon=\"7\"><name></name></wpt>"
                           "<wpt lat=\"46\" lon=\"7\"/>" +
                           Track(Trkpt(kAt, "<name/>" + kTime)) +
                           "<rte><rtept lat=\"45\" lon=\"6\"><name></name></rtept></rte>"),
                       points),
              0);
    ASSERT_EQ(points.GetCount(), 4);
    EXPECT_EQ(points.GetAt(0).kind, LogPoint_S::kWayPoint);
    ASSERT_NE(points.GetAt(0).name, nullptr);
    EXPECT_EQ(points.GetAt(0).name[0], u'\0');
    EXPECT_EQ(points.GetAt(1).name, nullptr);
    for (int i : {2, 3}) {
        EXPECT_EQ(points.GetAt(i).kind, LogPoint_S::kNamedTrackPoint) << i;
        ASSERT_NE(points.GetAt(i).name, nullptr) << i;
        EXPECT_EQ(points.GetAt(i).name[0], u'\0') << i;
    }
}

// Hostile documents (namespace declarations by the thousand on the root or again on every
// point, a point of tens of thousands of attributes) are read whole and give their points as the
// plain file does; bench_hostile_gpx holds what they cost against the plain file. A name far longer
// than any text kept is kept up to the limit, the rest left out and said.
TEST(GpxReader, HostileDocumentsAreReadWhole) {
    const std::vector<hostilegpx::Document> documents = hostilegpx::Documents();
    // No more than twice the plain file: what the benchmark's bounds of their cost assume.
    for (int kind : {hostilegpx::kDeclared, hostilegpx::kRedeclared, hostilegpx::kAttributed}) {
        EXPECT_LE(documents[kind].text.size(), 2 * documents[hostilegpx::kPlain].text.size())
            << documents[kind].name;
    }
    for (const hostilegpx::Document& d : documents) {
        SCOPED_TRACE(d.name);
        testsupport::TempFolder dir;
        LogPointBuf_C points(false);
        ASSERT_EQ(ReadText(dir, d.text, points), 0);
        ASSERT_EQ(points.GetCount(), d.points);
        for (int32_t i = 0; i < d.points; ++i) {
            const LogPoint_S& p = points.GetAt(i);
            ASSERT_EQ(p.kind, LogPoint_S::kTrackPoint) << i;
            ASSERT_EQ(p.time, k2010) << i;
            ASSERT_EQ(p.lat, 47.5) << i;
            ASSERT_EQ(p.lon, 8.25) << i;
        }
        const LogPoint_S& last = points.GetAt(d.points - 1);
        EXPECT_EQ(last.heartRate, hostilegpx::kLastHeartRate);
        EXPECT_EQ(last.cadence, 86);
        EXPECT_EQ(last.temperature, 21.5f);
    }

    testsupport::TempFolder dir;
    // A name of several times the limit, of characters of one to four bytes.
    std::string name;
    while (name.size() < 8 * kGpxKeptTextLength) name += "a\xC3\xA9\xE2\x98\x95\xF0\x9F\x9A\xB2";
    const std::string path = dir.File("named.gpx");
    testsupport::WriteBytes(
        path, Gpx("<wpt lat=\"46\" lon=\"7\"><name>" + name + "</name><desc>kept</desc></wpt>"));
    LogPointBuf_C points(false);
    GpxReadNotes notes;
    const std::vector<std::u16string> trace = ReadTraced(path, points, notes);
    ASSERT_EQ(points.GetCount(), 1);
    const std::u16string kept = points.GetAt(0).name.get();
    // Four characters of five UTF-16 units.
    ASSERT_EQ(kept.size(), kGpxKeptTextLength / 4 * 5);
    EXPECT_EQ(kept.substr(kept.size() - 5), u"a\u00e9\u2615\U0001F6B2");
    EXPECT_EQ(Narrow(points.GetAt(0).desc.get()), "kept");
    EXPECT_EQ(notes.cutTexts, 1);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(Narrow(trace[0].c_str()), "GPX file " + path + ": 1 text longer than " +
                                            std::to_string(kGpxKeptTextLength) +
                                            " characters was cut there.\n");
}

}  // namespace
