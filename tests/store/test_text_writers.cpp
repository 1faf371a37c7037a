// The NMEA, track-point and CSV writers on plain values.
#include <gtest/gtest.h>

#include <string>

#include "store/exchange/csv_writer.h"
#include "store/exchange/nmea_writer.h"
#include "store/exchange/track_point_writer.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/comma_locale.h"

using writertest::FileTimeUtc;
using writertest::U16;
using writertest::U8;

namespace {

// Works with each of the writers tested below, as all of them offer GetText() with a UTF-16 buffer
// and its length. The result is UTF-8, so it can be compared with plain literals, and it can be
// read before Finish.
template <class W>
std::string Text(const W& w) {
    return U8(std::u16string(w.GetText().GetText(), w.GetText().GetLength()));
}

// The digits are those of the degrees: 2 for a latitude, 3 for a longitude. Zero takes the pos
// letter.
std::string Pair(double value, int digits, char pos, char neg) {
    wivTextLine_C line;
    wivNmea_FormatPosition(value, digits, pos, neg, line);
    return U8(line.Str());
}

// Every "$body*CS" line has the checksum of its body, computed here independently.
void ExpectChecksums(const std::string& text) {
    // A failed ASSERT leaves only this function, so the calling test goes on after it.
    size_t at = 0;
    int lines = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        ASSERT_EQ(line[0], '$');
        const size_t star = line.find('*');
        // The star must be third from the end, with just two hex digits after it.
        ASSERT_EQ(star, line.size() - 3) << line;
        unsigned sum = 0;
        // The sum is the XOR of the characters between '$' and '*', both left out. The cast keeps
        // a character above 0x7F from being sign-extended, which would make the sum longer than
        // two digits.
        for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
        char hex[3];
        snprintf(hex, sizeof hex, "%02X", sum);
        EXPECT_EQ(line.substr(star + 1), hex) << line;
        at = end + 2;
        ++lines;
    }
    // An empty text never enters the loop, so without this it would pass unchecked.
    EXPECT_GT(lines, 0);
}

}  // namespace

TEST(NmeaWriter, PositionFields) {
    struct Case {
        double value;
        int digits;
        const char* pair;
    };
    // Each value becomes whole degrees followed by minutes with four decimals: 8.123456 is 8
    // degrees and 0.123456 * 60 = 7.40736 minutes, hence 00807.4074. The sign shows in the letter
    // alone. 47.999999 leaves 59.99994 minutes, which still round to 59.9999.
    const Case cases[] = {
        {5.5, 2, "0530.0000,N"},
        {-0.25, 3, "00015.0000,W"},
        {47.999999, 2, "4759.9999,N"},
        // Minutes that round to 60 belong to the next degree.
        {47.9999999, 2, "4800.0000,N"},
        {-179.99999999, 3, "18000.0000,W"},
        {0.0, 2, "0000.0000,N"},
        {-12.0, 2, "1200.0000,S"},
        {8.123456, 3, "00807.4074,E"},
    };
    for (const Case& c : cases) {
        const char pos = c.digits == 2 ? 'N' : 'E';
        const char neg = c.digits == 2 ? 'S' : 'W';
        EXPECT_EQ(Pair(c.value, c.digits, pos, neg), c.pair) << c.value;
    }
}

TEST(NmeaWriter, ThreeSentencesAPoint) {
    testsupport::TempFolder dir;
    wivNmeaWriter_C w;
    const wivTime t = FileTimeUtc(2009, 3, 5, 6, 7, 8);
    // The speed goes in as km/h and comes out in knots: 18.52 / 1.852 = 10.
    w.WritePoint(5.5, -0.25, 120.5, 18.52, 90, t.high, t.low);
    // Times count in units of 100 ns, so 10000000 more is one second, 060708 to 060709. Only the
    // low half is raised, which holds as long as the sum does not carry into the high half.
    w.WritePoint(47.999999, 8.5, -3.25, 0, 0, t.high, t.low + 10000000);
    const std::string text = Text(w);
    EXPECT_EQ(text,
              "$GPRMC,060708,A,0530.0000,N,00015.0000,W,10.000000,90.000000,050309,,*03\r\n"
              "$GPGGA,060708,0530.0000,N,00015.0000,W,1,00,0.0,120.500000,M,0.0,M,,*5D\r\n"
              "$GPGSA,A,3,,,,,,,,,,,,,0.0,0.0,0.0*32\r\n"
              "$GPRMC,060709,A,4759.9999,N,00830.0000,E,0.000000,0.000000,050309,,*1E\r\n"
              "$GPGGA,060709,4759.9999,N,00830.0000,E,1,00,0.0,-3.250000,M,0.0,M,,*67\r\n"
              "$GPGSA,A,3,,,,,,,,,,,,,0.0,0.0,0.0*32\r\n");
    ExpectChecksums(text);
    const std::string path = dir.File("a.nmea");
    ASSERT_TRUE(w.Finish(U16(path).c_str()));
    EXPECT_EQ(testsupport::ReadBytes(path), text);  // no byte-order mark
}

// The date field holds the year in two digits, whatever the century.
TEST(NmeaWriter, DateFieldOfEveryCentury) {
    const struct {
        int year, month, day;
        const char* field;
    } cases[] = {
        {1999, 12, 31, ",311299,,*"}, {2000, 1, 1, ",010100,,*"}, {2009, 3, 5, ",050309,,*"},
        {2099, 12, 31, ",311299,,*"}, {2100, 2, 28, ",280200,,*"}, {1980, 1, 6, ",060180,,*"},
        {1601, 1, 1, ",010101,,*"},
    };
    for (const auto& c : cases) {
        wivNmeaWriter_C w;
        const wivTime t = FileTimeUtc(c.year, c.month, c.day, 23, 59, 59);
        w.WritePoint(1, 1, 1, 0, 0, t.high, t.low);
        const std::string text = Text(w);
        // The date stands in the first sentence, so the search is confined to it.
        const std::string rmc = text.substr(0, text.find("\r\n"));
        EXPECT_NE(rmc.find(c.field), std::string::npos) << c.year << ": " << rmc;
        ExpectChecksums(text);
    }
}

// A point without a height has an empty altitude field in NMEA and CSV, not 5 km below the sea.
TEST(TextWriters, MissingHeightsAreLeftEmpty) {
    // The limit lies between the second and third cases: -2999.5 is still written as a height,
    // while -3000 already counts as none. The neighbouring fields are part of each pattern, so an
    // empty altitude must keep its commas and the fields after it their places.
    const struct {
        double altitude;
        const char* nmea;
        const char* csv;
    } cases[] = {
        {120.5, ",1,00,0.0,120.500000,M,0.0,M,,*", ",E,120.500000,3.500000\r\n"},
        {-2999.5, ",1,00,0.0,-2999.500000,M,0.0,M,,*", ",E,-2999.500000,3.500000\r\n"},
        {-3000, ",1,00,0.0,,M,0.0,M,,*", ",E,,3.500000\r\n"},
        {-5000, ",1,00,0.0,,M,0.0,M,,*", ",E,,3.500000\r\n"},
    };
    const wivTime t = FileTimeUtc(2009, 3, 5, 6, 7, 8);
    for (const auto& c : cases) {
        wivNmeaWriter_C nmea;
        nmea.WritePoint(47, 8.5, c.altitude, 3.5, 0, t.high, t.low);
        EXPECT_NE(Text(nmea).find(c.nmea), std::string::npos) << c.altitude << Text(nmea);
        ExpectChecksums(Text(nmea));
        wivCsvWriter_C csv(0);
        csv.WriteRow(1, 47, 8.5, c.altitude, t.high, t.low, 3.5);
        EXPECT_NE(Text(csv).find(c.csv), std::string::npos) << c.altitude << Text(csv);
    }
}

TEST(NmeaWriter, NoPointsGiveAnEmptyFileAndFalse) {
    testsupport::TempFolder dir;
    wivNmeaWriter_C w;
    // False here means that there was no point to write, so a caller cannot take it for a failed
    // write alone.
    EXPECT_FALSE(w.Finish(U16(dir.File("e.nmea")).c_str()));
}

TEST(TrackPointWriter, HeaderAndPoints) {
    testsupport::TempFolder dir;
    wivTrackPointWriter_C w;
    w.WriteHeader(0);
    const wivTime t = FileTimeUtc(2009, 3, 5, 0, 0, 0);
    w.WritePoint(47.5, -8.25, 100, t.high, t.low);
    const wivTime u = FileTimeUtc(2009, 3, 5, 18, 0, 0);
    // Unlike the NMEA and CSV writers, this one writes -5000 as a height: -5000 m is -16404.2 ft,
    // given as -16404.
    w.WritePoint(-1, 2, -5000, u.high, u.low);
    // Feet are cut towards zero, not rounded: -0.2 m is -0.66 ft and gives 0, without a minus
    // sign.
    w.WritePoint(0, 0, -0.2, u.high, u.low);
    const std::string path = dir.File("t.txt");
    ASSERT_TRUE(w.Finish(U16(path).c_str()));
    // The date is also given as a day number counted from 30 December 1899, with the time as its
    // fraction: 18:00 is 18 / 24 = 0.75, hence 39877.75.
    EXPECT_EQ(testsupport::ReadBytes(path),
              "Vantoro-Ruve Track Point File Version 1.1.8\r\n"
              "WGS 84\r\n"
              "Altitude is in Feet\r\n"
              "Reserved 3\r\n"
              "0,2,255,My Track,0,0,2,8421376\r\n"
              "0\r\n"
              "47.500000,-8.250000,0,328,39877.000000,2009/03/05,00:00:00\r\n"
              "-1.000000,2.000000,0,-16404,39877.750000,2009/03/05,18:00:00\r\n"
              "0.000000,0.000000,0,0,39877.750000,2009/03/05,18:00:00\r\n");
}

TEST(CsvWriter, RowsWithUtcAndLocalTimes) {
    testsupport::TempFolder dir;
    // The offset is in minutes east of UTC: 480 is eight hours, so 20:30 UTC becomes 4:30 on the
    // next local day.
    wivCsvWriter_C w(480);
    w.Begin();
    const wivTime t = FileTimeUtc(2009, 3, 5, 20, 30, 0);
    w.WriteRow(1, 22.25, 114.125, 12.5, t.high, t.low, 3.5);
    w.WriteRow(1, -33.5, -70.75, -5000, t.high, t.low + 50000000, 0);
    // A zero time is the start of 1601, and is written as such. The altitude of 0 is a height and
    // is written too, whereas the -5000 above leaves its field empty.
    w.WriteRow(2, 0, 0, 0, 0, 0, 0);
    // The header line from Begin is not counted.
    EXPECT_EQ(w.GetRowCount(), 3);
    const std::string path = dir.File("c.csv");
    ASSERT_TRUE(w.Finish(U16(path).c_str()));
    EXPECT_EQ(
        testsupport::ReadBytes(path),
        "INDEX,TRACK NUMBER,UTC DATE,UTC TIME,LOCAL DATE,LOCAL TIME,LATITUDE,N/S,LONGITUDE,"
        "E/W,ALTITUDE,SPEED\r\n"
        "1,1,2009/3/5,20:30:0,2009/3/6,4:30:0,22.250000,N,114.125000,E,12.500000,3.500000\r\n"
        "2,1,2009/3/5,20:30:5,2009/3/6,4:30:5,33.500000,S,70.750000,W,,0.000000\r\n"
        "3,2,1601/1/1,0:0:0,1601/1/1,8:0:0,0.000000,N,0.000000,E,0.000000,0.000000\r\n");
    // A negative offset lies west: 300 minutes back from 20:30 is 15:30 on the same day.
    wivCsvWriter_C west(-300);
    west.Begin();
    west.WriteRow(7, 1, 1, 1, t.high, t.low, 1);
    EXPECT_NE(Text(west).find(",7,2009/3/5,20:30:0,2009/3/5,15:30:0,"), std::string::npos);
}

// In these formats the comma separates fields, so a decimal comma taken from the process's locale
// would split one number into two fields.
TEST(TextWriters, NumbersStayInTheCLocale) {
    testsupport::CommaLocale comma;
    // The test needs such a locale on the machine; without one it is skipped, as it could prove
    // nothing.
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale";
    const wivTime t = FileTimeUtc(2009, 3, 5, 0, 0, 0);
    wivNmeaWriter_C nmea;
    nmea.WritePoint(5.5, -0.25, 1.5, 18.52, 90, t.high, t.low);
    EXPECT_NE(Text(nmea).find(",10.000000,90.000000,"), std::string::npos);
    EXPECT_NE(Text(nmea).find(",1.500000,M,"), std::string::npos);
    wivTrackPointWriter_C tp;
    tp.WritePoint(47.5, 8.25, 1, t.high, t.low);
    // No WriteHeader came before, so the point's line is the whole text. 1 m is 3.28 ft, cut to 3.
    EXPECT_EQ(Text(tp), "47.500000,8.250000,0,3,39877.000000,2009/03/05,00:00:00\r\n");
    wivCsvWriter_C csv(0);
    csv.WriteRow(1, 1.5, 2.5, 3.5, t.high, t.low, 4.5);
    EXPECT_NE(Text(csv).find("1.500000,N,2.500000,E,3.500000,4.500000"), std::string::npos);
}
