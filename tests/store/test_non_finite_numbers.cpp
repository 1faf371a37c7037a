// Values that are no finite number (infinities and NaN of a damaged file or an overflowing
// height) in every writer: no file holds "inf" or "nan"; the value's element or field is left
// out, and a point without a usable position is left out whole where the format can do so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "store/exchange/csv_writer.h"
#include "store/exchange/gpx_writer.h"
#include "store/exchange/kml_writer.h"
#include "store/exchange/nmea_writer.h"
#include "store/exchange/track_point_writer.h"
#include "tests/store/writer_test_util.h"

using writertest::FileTimeUtc;
using writertest::U16;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which plain
    // char can give for bytes from 0x80 up.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// No "inf" or "nan" in any case.
void ExpectOnlyFiniteNumbers(const std::string& text) {
    // Searches the whole file, so names given to the writers in this test must not contain these
    // letters either; a track called "Info" would fail.
    EXPECT_EQ(Lower(text).find("inf"), std::string::npos) << text;
    EXPECT_EQ(Lower(text).find("nan"), std::string::npos) << text;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One point of the table; the fields left at 0 are ordinary values.
struct Case {
    const char* what;
    double latitude, longitude, altitude, speed, sensor;
    bool placed;  // whether the position is one
};

// Only latitude and longitude decide `placed`: a point with an unusable altitude, speed or sensor
// value must still be written. The first row is the control, with every value present.
const Case kCases[] = {
    {"ordinary", 47, 8.5, 400, 36, 20, true},
    {"altitude +inf", 47, 8.5, kInf, 36, 20, true},
    {"altitude -inf", 47, 8.5, -kInf, 36, 20, true},
    {"altitude NaN", 47, 8.5, kNaN, 36, 20, true},
    {"speed +inf", 47, 8.5, 400, kInf, 20, true},
    {"speed NaN", 47, 8.5, 400, kNaN, 20, true},
    {"sensors +inf", 47, 8.5, 400, 36, kInf, true},
    {"sensors NaN", 47, 8.5, 400, 36, kNaN, true},
    {"latitude NaN", kNaN, 8.5, 400, 36, 20, false},
    {"longitude -inf", 47, -kInf, 400, 36, 20, false},
};

}  // namespace

TEST(NonFiniteNumbers, NoWriterWritesOneAndEachLeavesItsElementOut) {
    const wivTime t = FileTimeUtc(2009, 3, 5, 6, 7, 8);
    testsupport::TempFolder dir;
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own file names, so no result can come from an earlier row's file.
        const std::string stem = dir.File("p" + std::to_string(++n));
        // A point between two ordinary ones, so that each file has something to hold.
        wivTrackPoint point =
            wivTrackPoint_At(c.latitude, c.longitude, c.altitude, c.speed, t.high, t.low);
        point.logged = true;
        point.temperature = point.heartRate = point.cadence = c.sensor;
        // The flags claim that all sensor values are present, so when one is missing from a file
        // the cause is its value and not its flag.
        point.hasTemperature = point.hasHeartRate = point.hasCadence = true;
        const wivTrackPoint plain = wivTrackPoint_At(46, 7, 300, 10, t.high, t.low);

        for (int variant : {2, 4}) {
            const std::string path = stem + "_v" + std::to_string(variant) + ".gpx";
            wivGpxWriter_C gpx(U16(path).c_str(), variant, &t);
            gpx.WriteWaypoint({u"w", c.latitude, c.longitude, c.altitude, 0, 0, nullptr}, nullptr);
            gpx.BeginRoute(u"r", nullptr);
            gpx.WriteRoutePoint(point, nullptr, nullptr);
            gpx.EndRoute();
            gpx.BeginTrack(u"t", nullptr);
            gpx.BeginSegment();
            gpx.WriteTrackPoint(plain, nullptr, nullptr);
            gpx.WriteTrackPoint(point, nullptr, nullptr);
            gpx.EndSegment();
            gpx.EndTrack();
            // The file is read back only once Finish has succeeded, as for each writer below.
            ASSERT_TRUE(gpx.Finish());
            const std::string text = testsupport::ReadBytes(path);
            ExpectOnlyFiniteNumbers(text);
            EXPECT_EQ(Count(text, "<wpt "), c.placed ? 1 : 0);
            EXPECT_EQ(Count(text, "<rtept "), c.placed ? 1 : 0);
            // The plain point is in the track in every case, so one remains even when the tested
            // point is left out.
            EXPECT_EQ(Count(text, "<trkpt "), c.placed ? 2 : 1);
            // The tested point is written three times, as waypoint, route point and track point,
            // and the plain one once. That makes 4 heights for the ordinary row and 1 when the
            // altitude or the position is unusable.
            const int heights = std::isfinite(c.altitude) && c.placed ? 3 : 0;
            EXPECT_EQ(Count(text, "<ele>"), 1 + heights);
            EXPECT_EQ(writertest::XmlLintProblems(path), "");
            if (variant == 2) {
                writertest::ExpectValidGpx11(path);
                // The plain point sets no sensor values, so a heart rate can only come from the
                // tested one.
                EXPECT_EQ(Count(text, "<gts:bpm>"), std::isfinite(c.sensor) && c.placed ? 1 : 0);
                // The waypoint call takes no speed, so the route point and the track point give
                // two and the plain point one: 3 for the ordinary row.
                const int speeds = std::isfinite(c.speed) && c.placed ? 2 : 0;
                EXPECT_EQ(Count(text, "<gts:speed>"), 1 + speeds);
            }
        }

        const std::string kmlPath = stem + ".kml";
        wivKmlWriter_C kml(U16(kmlPath).c_str());
        kml.BeginLinePlacemark(u"line", u"#s", nullptr);
        kml.AddLinePoint(7, 46, 300);
        // Longitude comes first here, as in KML's own coordinates; the GPX calls above take
        // latitude first.
        kml.AddLinePoint(c.longitude, c.latitude, c.altitude);
        kml.EndLinePlacemark();
        ASSERT_TRUE(kml.Finish());
        const std::string kmlText = testsupport::ReadBytes(kmlPath);
        ExpectOnlyFiniteNumbers(kmlText);
        EXPECT_EQ(writertest::XmlLintProblems(kmlPath), "");
        if (c.placed) {
            // Without a usable altitude the tuple has two parts. The space at the end matters: a
            // tuple that still had a third part would have a comma there and not match.
            const std::string tuple = std::isfinite(c.altitude) ? "8.500000,47.000000,400.000000 "
                                                                : "8.500000,47.000000 ";
            EXPECT_NE(kmlText.find(tuple), std::string::npos) << kmlText;
        } else {
            // The two commas are those of the plain point's tuple, so the other point has left
            // nothing behind, not even an empty tuple.
            EXPECT_EQ(Count(kmlText, ","), 2) << kmlText;
        }

        const std::string nmeaPath = stem + ".nmea";
        wivNmeaWriter_C nmea(U16(nmeaPath).c_str());
        nmea.WritePoint(46, 7, 300, 10, 0, t.high, t.low);
        // The speed also goes into the argument after it, where the plain point has 0, so that a
        // value that is not finite is tried in both places.
        nmea.WritePoint(c.latitude, c.longitude, c.altitude, c.speed, c.speed, t.high, t.low);
        ASSERT_TRUE(nmea.Finish());
        const std::string sentences = testsupport::ReadBytes(nmeaPath);
        ExpectOnlyFiniteNumbers(sentences);
        EXPECT_EQ(Count(sentences, "$GPRMC,"), c.placed ? 2 : 1);

        const std::string csvPath = stem + ".csv";
        wivCsvWriter_C csv(U16(csvPath).c_str(), 0);
        csv.Begin();
        csv.WriteRow(1, 46, 7, 300, t.high, t.low, 10);
        csv.WriteRow(1, c.latitude, c.longitude, c.altitude, t.high, t.low, c.speed);
        ASSERT_TRUE(csv.Finish());
        const std::string rows = testsupport::ReadBytes(csvPath);
        ExpectOnlyFiniteNumbers(rows);
        // Begin gives one line and each row another: 3 for a placed point, 2 when its row is left
        // out.
        EXPECT_EQ(Count(rows, "\r\n"), c.placed ? 3 : 2);

        const std::string pointsPath = stem + ".txt";
        wivTrackPointWriter_C points(U16(pointsPath).c_str());
        // The header announces one point, so leaving that point out would make the count wrong.
        // This is why the format keeps the line where the others drop the point.
        points.WriteHeader(1);
        points.WritePoint(c.latitude, c.longitude, c.altitude, t.high, t.low);
        ASSERT_TRUE(points.Finish());
        const std::string table = testsupport::ReadBytes(pointsPath);
        ExpectOnlyFiniteNumbers(table);
        // The counted point keeps its line, an unusable value as an empty field.
        EXPECT_EQ(Count(table, "\r\n"), 7);
        // This is the largest signed 32-bit integer, which a number that was clamped on conversion
        // would leave in the text.
        EXPECT_EQ(Count(table, "2147483647"), 0) << table;
    }
}
