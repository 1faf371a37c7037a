// The TCX reader: small files of every shape the reader must take or leave (namespaces and
// their prefixes, records without a position or off the globe, times that go back, files cut
// short or broken, courses), and the real files of devices against gpsbabel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/files/tcx/tcx_reader.h"
#include "logger/points/log_point.h"
#include "store/projects/project_trace.h"
#include "store/projects/track_line.h"
#include "store/values/geo_pos.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/logger/project_import.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using gpxtest::Narrow;
using gpxtest::U16;

constexpr int64_t k2013 = 1381601846;  // 2013-10-12T18:17:26Z
const std::string kAx = "http://www.garmin.com/xmlschemas/ActivityExtension/v2";

std::string Tcx(const std::string& body, const std::string& rootAttributes = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TrainingCenterDatabase "
           "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"" +
           rootAttributes + ">\n" + body + "\n</TrainingCenterDatabase>\n";
}

// An activity of one lap of one track of the points.
std::string Act(const std::string& points, const std::string& sport = "Biking") {
    return "<Activity Sport=\"" + sport +
           "\"><Id>2013-10-12T18:17:26Z</Id>\n<Lap StartTime=\"2013-10-12T18:17:26Z\">"
           "<TotalTimeSeconds>9</TotalTimeSeconds><Cadence>70</Cadence><Track>\n" +
           points + "</Track></Lap></Activity>";
}

std::string Activity(const std::string& points, const std::string& sport = "Biking") {
    return "<Activities>" + Act(points, sport) + "</Activities>";
}

std::string Position(const std::string& lat, const std::string& lon) {
    return "<Position><LatitudeDegrees>" + lat + "</LatitudeDegrees><LongitudeDegrees>" + lon +
           "</LongitudeDegrees></Position>";
}

// A track point at k2013 + seconds at 10 degrees north, 20 east, with more children.
std::string Tp(int seconds, const std::string& more = "", const std::string& lat = "10") {
    char time[32];
    const time_t t = static_cast<time_t>(k2013 + seconds);
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    return "<Trackpoint><Time>" + std::string(time) + "</Time>" + Position(lat, "20") + more +
           "</Trackpoint>\n";
}

// A track point without a time at the latitude, 20 east.
std::string Untimed(const std::string& lat) {
    return "<Trackpoint>" + Position(lat, "20") + "</Trackpoint>\n";
}

// A course of the name whose track is the points, with a course point without a time after it.
std::string Course(const std::string& name, const std::string& points) {
    return "<Course><Name>" + name + "</Name><Track>\n" + points + "</Track>\n<CoursePoint><Name>" +
           name + " end</Name>" + Position("12", "22") +
           "<PointType>Generic</PointType></CoursePoint>\n</Course>";
}

// Points a second apart from k2013 + seconds on, after the device's clock was set back.
std::string SetBack(int seconds, int count) {
    std::string points;
    for (int i = 0; i < count; ++i) points += Tp(seconds + i);
    return points;
}

// The activity extension of a point, with the prefix and namespace declaration given.
std::string Tpx(const std::string& prefix, const std::string& declaration,
                const std::string& values =
                    "<$Speed>2</$Speed><$Watts>150</$Watts>"
                    "<$RunCadence>80</$RunCadence>") {
    std::string v = values;
    for (size_t at; (at = v.find('$')) != std::string::npos;) v.replace(at, 1, prefix);
    return "<Extensions><" + prefix + "TPX" + declaration + ">" + v + "</" + prefix +
           "TPX></Extensions>";
}

// What a test looks at of a point, in one line: kind (T track point, W waypoint), the
// activity of a track's first point, the time from k2013, the position, the values that are
// not 0, the readings it holds and its pause mark.
std::string Describe(const LogPoint_S& p) {
    char text[256];
    std::snprintf(text, sizeof text, "%c%s t%+lld %g,%g",
                  p.kind == LogPoint_S::kWayPoint ? 'W' : 'T',
                  p.activity ? (" a" + std::to_string(p.activity)).c_str() : "",
                  static_cast<long long>(p.time - k2013), p.lat, p.lon);
    std::string s = text;
    const struct {
        const char* label;
        float value;
    } values[] = {{" ele", p.elevation == float(kGeoNoValue) ? 0 : p.elevation},
                  {" hr", p.heartRate},
                  {" cad", p.cadence},
                  {" kmh", p.speed},
                  {" W", p.power}};
    for (const auto& v : values) {
        if (v.value == 0) continue;
        std::snprintf(text, sizeof text, "%s%g", v.label, v.value);
        s += text;
    }
    if (p.readings) {
        s += " read";
        if (p.readings & LogPoint_S::kHeartRateRead) s += " hr";
        if (p.readings & LogPoint_S::kCadenceRead) s += " cad";
        if (p.readings & LogPoint_S::kPowerRead) s += " W";
    }
    if (p.pause) s += " pause";
    if (p.name) s += " '" + Narrow(p.name.get()) + "'";
    if (p.trackName) s += " track '" + Narrow(p.trackName.get()) + "'";
    if (p.desc) s += " desc '" + Narrow(p.desc.get()) + "'";
    if (p.extType) s += " type '" + Narrow(p.extType.get()) + "'";
    return s;
}

struct Read {
    LoggerResult result;
    std::vector<std::string> points;
    TcxReadNotes notes;
};

Read ReadText(const testsupport::TempFolder& dir, const std::string& text) {
    const std::string path = dir.File("in.tcx");
    testsupport::WriteBytes(path, text);
    LogPointBuf_C buffer(false);
    Read r;
    r.result = TcxReader_Read(U16(path).c_str(), buffer, &r.notes);
    for (int32_t i = 0; i < buffer.GetCount(); ++i) r.points.push_back(Describe(buffer.GetAt(i)));
    return r;
}

// The line of the text at which it is cut before the marker.
std::string CutBefore(const std::string& text, const std::string& marker, int* line) {
    const std::string cut = text.substr(0, text.find(marker));
    *line = 1 + static_cast<int>(std::count(cut.begin(), cut.end(), '\n'));
    return cut;
}

TEST(TcxReader, WhatEachShapeOfFileGives) {
    const std::string lookAlike = "<$Speed>2</$Speed><$Watts>150</$Watts>";
    int cutLine = 0, cutCourseLine = 0;
    const std::string cut = CutBefore(
        Tcx(Activity(Tp(0) + Tp(1, "<HeartRateBpm><Value>99</Value></HeartRateBpm>") + Tp(2))),
        "<LongitudeDegrees>20</LongitudeDegrees></Position></Trackpoint>\n</Track>", &cutLine);
    const std::string course =
        "<Courses><Course><Name>Loop</Name><Lap><TotalTimeSeconds>5</TotalTimeSeconds></Lap>"
        "<Track>\n" +
        Tp(0, "<AltitudeMeters>231</AltitudeMeters>") + Tp(1) +
        "</Track>\n<CoursePoint><Name>Top</Name><Time>2013-10-12T18:17:27Z</Time>" +
        Position("10.5", "20.5") +
        "<AltitudeMeters>232</AltitudeMeters><PointType>Summit</PointType><Notes>Steep</Notes>"
        "</CoursePoint>\n<CoursePoint><Name>Water</Name>" +
        Position("11", "21") + "<PointType>Water</PointType></CoursePoint>\n</Course></Courses>";
    const std::string cutCourse = CutBefore(Tcx(course), "<PointType>Water", &cutCourseLine);
    const struct {
        const char* name;
        std::string text;
        LoggerResult result;
        std::vector<std::string> points;
        // The notes' endedEarlyAtLine, damagedAtLine, positionLeftOut, offGlobe,
        // unreadableTimes, noTime, backInTime and clockSetBack.
        int said[8];
    } cases[] = {
        {"every value of a point",
         Tcx(Activity(Tp(0,
                         "<AltitudeMeters>16.5</AltitudeMeters><DistanceMeters>2</DistanceMeters>"
                         "<HeartRateBpm><Value>141</Value></HeartRateBpm><Cadence>31</Cadence>" +
                             Tpx("", " xmlns=\"" + kAx + "\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20 ele16.5 hr141 cad31 kmh7.2 W150 read hr cad W"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // The activity extension by its URI, whatever the prefix that stands for it.
        {"the extension's prefix declared at the root",
         Tcx(Activity(Tp(0, Tpx("ns3:", ""))), " xmlns:ns3=\"" + kAx + "\""),
         kLoggerDone,
         {"T a2 t+0 10,20 cad80 kmh7.2 W150 read cad W"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a prefix of the extension's own",
         Tcx(Activity(Tp(0, Tpx("x:", " xmlns:x=\"" + kAx + "\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20 cad80 kmh7.2 W150 read cad W"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a prefix that another element gives another namespace",
         Tcx(Activity(Tp(0, Tpx("x:", " xmlns:x=\"" + kAx + "\"")) +
                      Tp(1, "<Extensions xmlns:x=\"urn:other\">" + Tpx("x:", "").substr(12))),
             " xmlns:x=\"" + kAx + "\""),
         kLoggerDone,
         {"T a2 t+0 10,20 cad80 kmh7.2 W150 read cad W", "T t+1 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"the file's own elements under a prefix",
         std::regex_replace(std::regex_replace(Tcx(Activity(Tp(0, "<Cadence>60</Cadence>"))),
                                               std::regex("<(/?)([A-Z])"), "<$1t:$2"),
                            std::regex("xmlns="), "xmlns:t="),
         kLoggerDone,
         {"T a2 t+0 10,20 cad60 read cad"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a point's Cadence before its RunCadence",
         Tcx(Activity(Tp(0, "<Cadence>90</Cadence>" + Tpx("", " xmlns=\"" + kAx + "\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20 cad90 kmh7.2 W150 read cad W"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // Names that look like the extension's but are not of its namespace.
        {"a later version",
         Tcx(Activity(Tp(0, Tpx("", " xmlns=\"" + kAx + "0\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a slash more",
         Tcx(Activity(Tp(0, Tpx("", " xmlns=\"" + kAx + "/\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"another scheme",
         Tcx(Activity(Tp(0, Tpx("", " xmlns=\"https" + kAx.substr(4) + "\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"another host ending alike",
         Tcx(Activity(
             Tp(0, Tpx("", " xmlns=\"http://example.com/xmlschemas/ActivityExtension/v2\"")))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"the file's own namespace",
         Tcx(Activity(Tp(0, Tpx("", "")))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"values of no namespace in the extension's container",
         Tcx(Activity(Tp(0, Tpx("", " xmlns=\"" + kAx + "\"",
                                "<Speed xmlns=\"\">2</Speed><Watts xmlns=\"\">150</Watts>")))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"the file's own elements of no namespace",
         std::regex_replace(Tcx(Activity(Tp(0, "<Cadence>60</Cadence>"))),
                            std::regex(" xmlns=\"[^\"]*\""), ""),
         kLoggerDone,
         {"T a2 t+0 10,20 cad60 read cad"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // An element's text is what follows its last child, in whatever pieces expat gives it.
        {"texts around children, in pieces and padded",
         Tcx("<Courses><Course><Name>\n  A&amp;<![CDATA[<B>]]>&#x43;\n</Name><Track>" +
             Tp(0,
                "<AltitudeMeters>7<Other>8</Other> 16.5\n</AltitudeMeters>"
                "<HeartRateBpm>\n  <Value>\n    141\n  </Value>\n</HeartRateBpm>",
                "\n  +1<!-- -->0\n") +
             "</Track></Course></Courses>"),
         kLoggerDone,
         {"T a1 t+0 10,20 ele16.5 hr141 read hr track '\n  A&<B>C\n'"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // A record without a position is a point of the time series that has none.
        {"a record without a position",
         Tcx(Activity(Tp(0) +
                      "<Trackpoint><Time>2013-10-12T18:17:27Z</Time><HeartRateBpm><Value>90"
                      "</Value></HeartRateBpm></Trackpoint>\n" +
                      Tp(2))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 nan,nan hr90 read hr", "T t+2 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // So is one whose position is none; without a time as well, it is nowhere.
        {"positions beyond the globe or no number",
         Tcx(Activity(Tp(0, "", "95") + Tp(1, "", "-90.0001") + Tp(2, "", "north") + Tp(3, "", "") +
                      Tp(4, "", "1e999") + Tp(5, "", "nan") + Tp(7, "", "\xD9\xA1\xD9\xA0") +
                      "<Trackpoint><Position><LongitudeDegrees>20</LongitudeDegrees></Position>"
                      "</Trackpoint>\n<Trackpoint>" +
                      Position("10", "180.5") + "</Trackpoint>\n" + Tp(8, "", "-90"))),
         kLoggerDone,
         {"T a2 t+0 nan,nan", "T t+1 nan,nan", "T t+2 nan,nan", "T t+3 nan,nan", "T t+4 nan,nan",
          "T t+5 nan,nan", "T t+7 nan,nan", "T t+8 -90,20"},
         {0, 0, 2, 7, 0, 0, 0, 0}},
        // No track runs backwards.
        {"times going back decades, a year, and a little",
         Tcx(Activity(Tp(0) + Tp(5) + Tp(3) + Tp(static_cast<int>(631065600 - k2013)) +
                      Tp(-367 * 86400) + Tp(-300 * 86400) + Tp(6))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+5 10,20", "T t+6 10,20"},
         {0, 0, 0, 0, 0, 2, 2, 0}},
        // A lone first point of another year is left out, not the points after it.
        {"a first point of 2085, the activity's Id of 2013",
         Tcx(Activity(Tp(static_cast<int>(3634243200 - k2013)) + Tp(1) + Tp(2) + Tp(3) + Tp(4))),
         kLoggerDone,
         {"T a2 t+1 10,20", "T t+2 10,20", "T t+3 10,20", "T t+4 10,20"},
         {0, 0, 0, 0, 0, 1, 0, 0}},
        {"a first point of 2085, the activity saying nothing of when it began",
         Tcx("<Activities><Activity Sport=\"Biking\"><Lap><Track>\n" +
             Tp(static_cast<int>(3634243200 - k2013)) + Tp(1) + Tp(2) +
             "</Track></Lap></Activity></Activities>"),
         kLoggerDone,
         {"T a2 t+1 10,20", "T t+2 10,20"},
         {0, 0, 0, 0, 0, 1, 0, 0}},
        // Devices begin a Track where the timer started again; a lap begins none.
        {"a lap's second Track ends a pause",
         Tcx("<Activities><Activity Sport=\"Biking\"><Id>2013-10-12T18:17:26Z</Id><Lap "
             "StartTime=\"2013-10-12T18:17:26Z\"><Track>\n" +
             Tp(0) + Tp(1) +
             "</Track><Track>\n<Trackpoint><Time>2013-10-12T18:17:30Z</Time>"
             "</Trackpoint>\n" +
             Tp(5) + Tp(6) + "</Track></Lap><Lap StartTime=\"2013-10-12T18:17:33Z\"><Track>\n" +
             Tp(7) + "</Track></Lap></Activity></Activities>"),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20", "T t+4 nan,nan pause", "T t+5 10,20", "T t+6 10,20",
          "T t+7 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a time years ahead of the point before",
         Tcx(Activity(Tp(0) + Tp(400 * 86400) + Tp(1))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20"},
         {0, 0, 0, 0, 0, 1, 0, 0}},
        {"a point a second back",
         Tcx(Activity(Tp(0) + Tp(1) + Tp(2) + Tp(1) + Tp(3))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20", "T t+2 10,20", "T t+3 10,20"},
         {0, 0, 0, 0, 0, 0, 1, 0}},
        {"the clock set back an hour",
         Tcx(Activity(Tp(0) + Tp(1) + SetBack(-3600, 10))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20", "T t-3600 10,20 pause", "T t-3599 10,20",
          "T t-3598 10,20", "T t-3597 10,20", "T t-3596 10,20", "T t-3595 10,20", "T t-3594 10,20",
          "T t-3593 10,20", "T t-3592 10,20", "T t-3591 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {"a clock set back for fewer points than tell it",
         Tcx(Activity(Tp(0) + Tp(1) + SetBack(-3600, 9))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20"},
         {0, 0, 0, 0, 0, 0, 9, 0}},
        // Where the timer started again, as our own export writes a track whose clock stepped
        // back at a pause: the file says so, the points are all kept.
        {"a lap's second Track behind the first",
         Tcx(Activity(Tp(0) + Tp(1) + Tp(2) + "</Track><Track>\n" + Tp(-5) + Tp(-4))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20", "T t+2 10,20", "T t-5 10,20 pause", "T t-4 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {"a time that cannot be read is no point",
         Tcx(Activity(Tp(0) + "<Trackpoint><Time>12 o'clock</Time>" + Position("10", "20") +
                      "</Trackpoint>\n" + Tp(2))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+2 10,20"},
         {0, 0, 0, 0, 1, 0, 0, 0}},
        // An untimed point amid timed ones would sit nowhere in time; a track without times keeps
        // its points, its segments and its course points in their order.
        {"a point without a time amid points with times",
         Tcx(Activity(Tp(0) + Untimed("10.5") + Tp(2))),
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+2 10,20"},
         {0, 0, 0, 0, 1, 0, 0, 0}},
        {"points without a time before the first with one",
         Tcx(Activity(Untimed("10.5") + Untimed("10.6") + Tp(2) + Untimed("10.7"))),
         kLoggerDone,
         {"T a2 t+2 10,20"},
         {0, 0, 0, 0, 3, 0, 0, 0}},
        {"courses without times",
         Tcx("<Courses>" + Course("Out", Untimed("10") + "</Track><Track>" + Untimed("10.5")) +
             Course("Back", Untimed("11")) + "</Courses>"),
         kLoggerDone,
         {"T a1 t-1381601846 10,20 track 'Out'", "T t-1381601846 10.5,20",
          "W t-1381601846 12,22 'Out end' type 'Generic'", "T a1 t-1381601846 11,20 track 'Back'",
          "W t-1381601846 12,22 'Back end' type 'Generic'"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // A reading of 0 is a reading; an element without a number is none.
        {"readings of 0 and none",
         Tcx(Activity(Tp(0, "<HeartRateBpm><Value>0</Value></HeartRateBpm><Cadence>0</Cadence>" +
                                Tpx("", " xmlns=\"" + kAx + "\"", "<Watts>0</Watts>")) +
                      Tp(1, "<HeartRateBpm><Value></Value></HeartRateBpm>" +
                                Tpx("", " xmlns=\"" + kAx + "\"",
                                    "<Watts> </Watts><RunCadence>x</RunCadence>")) +
                      Tp(2, Tpx("", " xmlns=\"" + kAx + "\"", "<RunCadence> 0</RunCadence>")))),
         kLoggerDone,
         {"T a2 t+0 10,20 read hr cad W", "T t+1 10,20", "T t+2 10,20 read cad"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a time going back in the next activity is no step back",
         Tcx(Activity(Tp(0)) + Activity(Tp(-3650 * 86400), "Running")),
         kLoggerDone,
         {"T a2 t+0 10,20", "T a3 t-315360000 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // Files cut short keep what they completed.
        {"a file cut short in a point",
         cut,
         kLoggerDone,
         {"T a2 t+0 10,20", "T t+1 10,20 hr99 read hr"},
         {cutLine, 0, 0, 0, 0, 0, 0, 0}},
        {"a course cut short in a course point",
         cutCourse,
         kLoggerDone,
         {"T a1 t+0 10,20 ele231 track 'Loop'", "T t+1 10,20",
          "W t+1 10.5,20.5 ele232 'Top' desc 'Steep' type 'Summit'"},
         {cutCourseLine, 0, 0, 0, 0, 0, 0, 0}},
        // A text longer than the reader keeps (16 KiB) is cut before a character it cannot
        // hold whole.
        {"a course of a long name",
         Tcx("<Courses><Course><Name>" + std::string(16 * 1024 - 1, 'a') +
             "\xC3\xA9"
             "bbb</Name><Track>" +
             Tp(0) + "</Track></Course></Courses>"),
         kLoggerDone,
         {"T a1 t+0 10,20 track '" + std::string(16 * 1024 - 1, 'a') + "'"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a course with its course points",
         Tcx(course),
         kLoggerDone,
         {"T a1 t+0 10,20 ele231 track 'Loop'", "T t+1 10,20",
          "W t+1 10.5,20.5 ele232 'Top' desc 'Steep' type 'Summit'",
          "W t-1381601846 11,21 'Water' type 'Water'"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"the sports of activities and of a multi-sport session",
         Tcx(Activity(Tp(0), "Running") + Activity(Tp(1), "Other") +
             "<Activities><MultiSportSession><Id>x</Id><FirstSport>" + Act(Tp(2), "Running") +
             "</FirstSport><NextSport><Transition/>" + Act(Tp(3)) +
             "</NextSport></MultiSportSession></Activities>"),
         kLoggerDone,
         {"T a3 t+0 10,20", "T a1 t+1 10,20", "T a3 t+2 10,20", "T a2 t+3 10,20"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // Files that give nothing.
        {"a file of another kind",
         gpxtest::Gpx("<wpt lat=\"1\" lon=\"2\"/>"),
         kLoggerNoData,
         {},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a file of no root that can be read",
         "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase <Activities>",
         kLoggerFileFailed,
         {},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // Damage after the root keeps every record completed before it.
        {"a file damaged in the middle",
         Tcx(Activity(Tp(0) + "<Trackpoint></Position>" + Tp(1))),
         kLoggerDone,
         {"T a2 t+0 10,20"},
         {0, 6, 0, 0, 0, 0, 0, 0}},
        {"a prefix declared nowhere",
         Tcx(Activity(Tp(0, Tpx("ns3:", "")))),
         kLoggerDone,
         {},
         {0, 5, 0, 0, 0, 0, 0, 0}},
        {"an attribute's prefix declared nowhere",
         Tcx(Activity(Tp(0, Tpx("", " xmlns=\"" + kAx + "\" q:a=\"1\"")))),
         kLoggerDone,
         {},
         {0, 5, 0, 0, 0, 0, 0, 0}},
        {"a prefix declared to stand for no namespace",
         Tcx(Activity(Tp(0, Tpx("x:", " xmlns:x=\"\"")))),
         kLoggerDone,
         {},
         {0, 5, 0, 0, 0, 0, 0, 0}},
        // The prefix "xml" needs no declaration.
        {"an attribute of the xml prefix",
         Tcx(Activity(Tp(0, "<Cadence xml:space=\"preserve\">60</Cadence>"))),
         kLoggerDone,
         {"T a2 t+0 10,20 cad60 read cad"},
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    testsupport::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = ReadText(dir, c.text);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.points, c.points);
        const TcxReadNotes& n = r.notes;
        EXPECT_EQ(
            std::vector<int>({n.endedEarlyAtLine, n.damagedAtLine, n.positionLeftOut, n.offGlobe,
                              n.unreadableTimes, n.noTime, n.backInTime, n.clockSetBack}),
            std::vector<int>(std::begin(c.said), std::end(c.said)));
        // A file read whole and sound, or one that gives nothing, has nothing to say but why.
        const size_t said = std::count_if(std::begin(c.said), std::end(c.said),
                                          [](int count) { return count != 0; }) +
                            (c.result != kLoggerDone);
        EXPECT_EQ(n.messages.size(), said);
    }
}

TEST(TcxReader, MessagesNameTheFileAndWhatIsWrong) {
    static std::vector<std::u16string> trace;
    PrjSetTraceCallback([](const char16_t* text) { trace.emplace_back(text); });
    testsupport::TempFolder dir;
    const std::string path = dir.File("in.tcx");
    int cutLine = 0;
    const std::string cut = CutBefore(Tcx(Activity(Tp(0))), "</Track>", &cutLine);
    const struct {
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {Tcx(Activity(Tp(0) + "<Trackpoint><Time>2013-10-12T18:17:27Z</Time></Trackpoint>\n" +
                      Tp(2, "", "95") + Tp(-400 * 86400))),
         {"TCX file " + path +
              ": 1 point with a position that is no number or off the globe was kept without a "
              "position.",
          "TCX file " + path +
              ": 1 point whose time lies more than a year off the points around it was left "
              "out."}},
        {Tcx(Activity(Tp(0) + Tp(2, "", "95") + Tp(3, "", "95") + Tp(1) + Tp(-1) + Tp(-2) + Tp(4))),
         {"TCX file " + path +
              ": 2 points with a position that is no number or off the globe were kept without a "
              "position.",
          "TCX file " + path +
              ": 3 points whose time goes back behind the point before were left out."}},
        {cut,
         {"TCX file " + path + " ends early, at line " + std::to_string(cutLine) +
          ": the 1 point before it was kept."}},
        {Tcx(Activity(Tp(0) + Tp(1) + "<Trackpoint><Time>2013</Trackpoint>\n")),
         {"TCX file " + path +
          " is damaged at line 7, where it is no well-formed XML (mismatched tag): the 2 points "
          "before it were kept."}},
        {Tcx(Activity("<Trackpoint><Time>2013</Trackpoint>\n")),
         {"TCX file " + path +
          " is damaged at line 5, where it is no well-formed XML (mismatched tag): nothing "
          "before it was kept."}},
        {Tcx(Activity(Tp(0) + Tp(1, Tpx("ns3:", "")))),
         {"TCX file " + path +
          " is damaged at line 6, where it is no well-formed XML (unbound prefix): the 1 point "
          "before it was kept."}},
        {"<TrainingCenterDatabase",
         {"TCX file " + path +
          " is no well-formed XML at line 1 (unclosed token): nothing of it was read."}},
        {"<TrainingCenterDatabase xmlns:t=\"\"/>",
         {"TCX file " + path +
          " is no well-formed XML at line 1 (must not undeclare prefix): nothing of it was "
          "read."}},
        {gpxtest::Gpx(""), {"TCX file " + path + " holds no Training Center Database."}},
        {"",
         {"TCX file " + path +
          " is no well-formed XML at line 1 (no element found): "
          "nothing of it was read."}},
        {Tcx(Activity(Tp(0))), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        trace.clear();
        const Read r = ReadText(dir, c.text);
        std::vector<std::string> said, traced;
        for (const auto& m : r.notes.messages) said.push_back(Narrow(m.c_str()));
        for (const auto& t : trace) traced.push_back(Narrow(t.c_str()));
        EXPECT_EQ(said, c.said);
        for (auto& s : said) s += "\n";
        EXPECT_EQ(traced, said);
    }
    PrjSetTraceCallback(nullptr);

    // A file that is not there leaves the buffer as it was; one damaged after points keeps them
    // after those the buffer had.
    LogPointBuf_C buffer(false);
    LogPoint_S kept;
    kept.InitTrackPoint(k2013, 1, 2, 3, 4, false, nullptr, nullptr);
    buffer.Add(kept);
    TcxReadNotes notes;
    const std::string missing = dir.File("none.tcx");
    EXPECT_EQ(TcxReader_Read(U16(missing).c_str(), buffer, &notes), kLoggerFileFailed);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(Narrow(notes.messages[0].c_str()), "TCX file " + missing + " could not be opened.");
    EXPECT_EQ(buffer.GetCount(), 1);
    testsupport::WriteBytes(path, Tcx(Activity(Tp(0) + Tp(1) + "<Trackpoint></Track>")));
    EXPECT_EQ(TcxReader_Read(U16(path).c_str(), buffer, &notes), kLoggerDone);
    ASSERT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(buffer.GetAt(0).time, k2013);
    EXPECT_EQ(buffer.GetAt(2).time, k2013 + 1);
    EXPECT_EQ(notes.damagedAtLine, 7);
}

// A point with a position written a second back after one without (as devices write a fix that
// came late) is kept and the one without is left out, and said; one that goes back behind the
// point before both is left out itself. A time's fraction of a second is kept.
TEST(TcxReader, APositionWrittenASecondBackWinsOverTheRecordWithoutOne) {
    testsupport::TempFolder dir;
    const auto unplaced = [](const char* time) {
        return "<Trackpoint><Time>" + std::string(time) +
               "</Time><HeartRateBpm><Value>150</Value></HeartRateBpm></Trackpoint>\n";
    };
    const Read r =
        ReadText(dir, Tcx(Activity(Tp(0) + unplaced("2013-10-12T18:17:28Z") + Tp(1) + Tp(3) +
                                   unplaced("2013-10-12T18:17:30Z") + Tp(2) + Tp(5))));
    EXPECT_EQ(r.points, (std::vector<std::string>{"T a2 t+0 10,20", "T t+1 10,20", "T t+3 10,20",
                                                  "T t+4 nan,nan hr150 read hr", "T t+5 10,20"}));
    ASSERT_EQ(r.notes.messages.size(), 2u);
    EXPECT_NE(Narrow(r.notes.messages[0].c_str())
                  .find(": 1 point whose time goes back behind the point before was left out."),
              std::string::npos);
    EXPECT_NE(Narrow(r.notes.messages[1].c_str())
                  .find(": 1 point without a position was left out for the point with one "
                        "written after it at an earlier time."),
              std::string::npos);

    const std::string path = dir.File("fraction.tcx");
    testsupport::WriteBytes(
        path,
        Tcx(Activity("<Trackpoint><Time>2013-10-12T18:17:26.9Z</Time>" + Position("10", "20") +
                     "</Trackpoint>\n<Trackpoint><Time>2013-10-12T18:17:27.0456Z</Time>" +
                     Position("10", "20") + "</Trackpoint>\n")));
    LogPointBuf_C buffer(false);
    ASSERT_EQ(TcxReader_Read(U16(path).c_str(), buffer), kLoggerDone);
    ASSERT_EQ(buffer.GetCount(), 2);
    EXPECT_EQ(buffer.GetAt(0).time, k2013);
    EXPECT_EQ(buffer.GetAt(0).milliseconds, 900);
    EXPECT_EQ(buffer.GetAt(1).time, k2013 + 1);
    EXPECT_EQ(buffer.GetAt(1).milliseconds, 45);
    // The project keeps it.
    const ProjectImport made(path, dir.File("fraction.ulvom"));
    ASSERT_EQ(made.lines.GetCount(), 1);
    auto* head = made.lines.GetHeadPosition();
    const std::vector<TrackSample> samples =
        ListTrackSamples(static_cast<const wivLine_C*>(made.lines.GetNext(head)));
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].time - samples[0].time, 145 * kTicksPerSecond / 1000);
}

struct Points {
    std::vector<const LogPoint_S*> track;
    int32_t tracks = 0;
    int32_t waypoints = 0;
};

// The track points of the buffer, and how many tracks and waypoints it has. Waypoints that
// match skip are not counted; track points whose time goes back further than our reader takes
// are left out.
Points Split(const LogPointBuf_C& buffer, const std::regex& skip) {
    Points p;
    int64_t last = 0;
    for (int32_t i = 0; i < buffer.GetCount(); ++i) {
        const LogPoint_S& point = buffer.GetAt(i);
        if (point.kind == LogPoint_S::kWayPoint) {
            if (!point.name || !std::regex_match(Narrow(point.name.get()), skip)) ++p.waypoints;
            continue;
        }
        if (point.activity != 0) {
            ++p.tracks;
            last = 0;
        }
        // gpsbabel keeps no record without a position: those are judged by the plain read.
        if (!point.HasPosition()) continue;
        if (point.time != 0) {
            if (last != 0 && point.time < last) continue;
            last = point.time;
        }
        p.track.push_back(&point);
    }
    return p;
}

// Every TCX file of the folder, read by our reader and by gpsbabel (to GPX with its track point
// extensions, read back by our GPX reader): the same tracks, track points and course points.
// Where we differ on purpose, it is said for each file: gpsbabel makes a waypoint "LAPnnn" at
// the start of each lap, which is no course point and which we do not make (a lap is part of
// its activity's track); a point off the globe gpsbabel keeps and we leave out; a point whose
// time goes back more than a year we leave out and gpsbabel keeps; and we read the activity
// extension's values under any prefix, and RunCadence as the cadence, which gpsbabel does not
// write.
TEST(TcxDeviceFiles, EveryFileAgreesWithGpsbabel) {
    const std::string folder = devicefiles::DeviceFilesDir();
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".tcx") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no TCX files in " << folder;
    testsupport::TempFolder dir;
    const std::regex lap("LAP[0-9]{3,}");
    const std::regex none("$^");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        LogPointBuf_C ours(false);
        TcxReadNotes notes;
        const LoggerResult result = TcxReader_Read(U16(file).c_str(), ours, &notes);
        const std::string gpx = dir.File("gpsbabel.gpx");
        std::remove(gpx.c_str());
        if (testsupport::RunTool({"gpsbabel", "-i", "gtrnctr", "-f", file, "-o",
                                  "gpx,garminextensions", "-F", gpx}) != 0) {
            // A file gpsbabel refuses: a clear message, or its points and a word on them.
            EXPECT_FALSE(notes.messages.empty());
            std::printf("%s: gpsbabel refuses it; we read %d points (%s)\n", file.c_str(),
                        ours.GetCount(), result == kLoggerDone ? "read" : "not read");
            continue;
        }
        EXPECT_EQ(result, kLoggerDone);
        LogPointBuf_C theirs(false);
        GpxReadNotes theirNotes;
        ASSERT_EQ(GpxReader_Read(U16(gpx).c_str(), theirs, &theirNotes), kLoggerDone);
        const Points a = Split(ours, none), b = Split(theirs, lap), laps = Split(theirs, none);
        EXPECT_EQ(notes.offGlobe, theirNotes.skippedPoints);
        EXPECT_EQ(a.tracks, b.tracks);
        EXPECT_EQ(a.waypoints, b.waypoints);
        ASSERT_EQ(a.track.size(), b.track.size());
        for (size_t i = 0; i < a.track.size(); ++i) {
            const LogPoint_S& p = *a.track[i];
            const LogPoint_S& q = *b.track[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(p.time, q.time);
            EXPECT_NEAR(p.lat, q.lat, 1e-7);
            EXPECT_NEAR(p.lon, q.lon, 1e-7);
            if (q.elevation != float(kGeoNoValue)) {
                EXPECT_NEAR(p.elevation, q.elevation, 0.1);
            }
            if (q.heartRate != 0) {
                EXPECT_EQ(p.heartRate, q.heartRate);
            }
            if (q.cadence != 0) {
                EXPECT_EQ(p.cadence, q.cadence);
            }
        }
        std::printf(
            "%s: %zu track points, %d course points; gpsbabel's %d lap waypoints not made; "
            "%d records without a position, %d off the globe, %d back in time left out\n",
            file.c_str(), a.track.size(), a.waypoints, laps.waypoints - b.waypoints,
            notes.withoutPosition, notes.offGlobe, notes.backInTime);
    }
}

// The files of sport devices with several activities and laps: each activity one track of its
// sport, whole, with positions or without, its heart rates readings, the sum of its laps'
// calories its own.
TEST(TcxDeviceFiles, ActivitiesAreTracks) {
    const struct {
        const char* file;
        std::vector<int32_t> activities;
        int32_t points;
        int32_t heartRates;
        std::vector<float> calories;
    } cases[] = {
        // Its two biking activities have no positions: their records are points without one.
        {"multi-session.tcx", {3, 2, 3, 2}, 1893, 1887, {558, 0, 702, 0}},
        {"run-10k-laps.tcx", {3}, 686, 0, {676}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogPointBuf_C points(false);
        TcxReadNotes notes;
        ASSERT_EQ(TcxReader_Read(U16(devicefiles::DeviceFilesDir() + "/sessions/" + c.file).c_str(),
                                 points, &notes),
                  kLoggerDone);
        std::vector<int32_t> activities;
        std::vector<float> calories;
        int32_t heartRates = 0;
        for (int32_t i = 0; i < points.GetCount(); ++i) {
            const LogPoint_S& p = points.GetAt(i);
            if (p.activity != 0) {
                activities.push_back(p.activity);
                calories.push_back(p.calories);
            }
            heartRates += (p.readings & LogPoint_S::kHeartRateRead) != 0;
            EXPECT_EQ(p.pause, 0);
        }
        EXPECT_EQ(activities, c.activities);
        EXPECT_EQ(calories, c.calories);
        EXPECT_EQ(points.GetCount(), c.points);
        EXPECT_EQ(heartRates, c.heartRates);
        EXPECT_EQ(notes.backInTime + notes.noTime + notes.unreadableTimes + notes.jumpsLeftOut, 0);
    }
}

// One damaged tag amid a device's file costs only what follows it: every point before it is
// read as from the whole file, and the notes and the message say the line.
TEST(TcxDeviceFiles, AFileDamagedMidwayKeepsWhatCameBefore) {
    const std::string whole =
        testsupport::ReadBytes(devicefiles::DeviceFilesDir() + "/history.tcx");
    ASSERT_FALSE(whole.empty());
    size_t at = 0;
    for (int i = 0; i < 600; ++i) at = whole.find("</Trackpoint>", at + 1);
    ASSERT_NE(at, std::string::npos);
    std::string damaged = whole;
    damaged.replace(at, 13, "</Trackpoinx>");
    const int line = 1 + static_cast<int>(std::count(whole.begin(), whole.begin() + at, '\n'));
    testsupport::TempFolder dir;
    const std::string path = dir.File("history.tcx");
    testsupport::WriteBytes(path, damaged);
    LogPointBuf_C all(false), kept(false);
    TcxReadNotes notes, wholeNotes;
    ASSERT_EQ(TcxReader_Read(U16(devicefiles::DeviceFilesDir() + "/history.tcx").c_str(), all,
                             &wholeNotes),
              kLoggerDone);
    ASSERT_EQ(TcxReader_Read(U16(path).c_str(), kept, &notes), kLoggerDone);
    EXPECT_EQ(notes.damagedAtLine, line);
    // The 600th Trackpoint is the one damaged; the two before it without a position are
    // points all the same.
    ASSERT_EQ(kept.GetCount(), 599);
    for (int32_t i = 0; i < kept.GetCount(); ++i) {
        EXPECT_EQ(kept.GetAt(i).time, all.GetAt(i).time) << i;
        EXPECT_EQ(kept.GetAt(i).HasValidPosition(), all.GetAt(i).HasValidPosition()) << i;
        if (all.GetAt(i).HasValidPosition()) EXPECT_EQ(kept.GetAt(i).lat, all.GetAt(i).lat) << i;
    }
    // The lap the damage cut short and its activity's session are kept, as far as they came (the
    // pauses of the timer, which the whole file's later points place, apart).
    const auto stretches = [](const std::vector<wivLapValues>& laps) {
        std::vector<wivLapValues> told;
        for (const wivLapValues& v : laps)
            if (v.type != kLapPause) told.push_back(v);
        return told;
    };
    const std::vector<wivLapValues> cut = stretches(notes.laps), full = stretches(wholeNotes.laps);
    ASSERT_EQ(cut.size(), full.size());
    for (size_t i = 0; i < cut.size(); ++i) {
        EXPECT_EQ(cut[i].type, full[i].type) << i;
        EXPECT_EQ(cut[i].start, full[i].start) << i;
    }
    ASSERT_FALSE(notes.messages.empty());
    EXPECT_EQ(Narrow(notes.messages[0].c_str()),
              "TCX file " + path + " is damaged at line " + std::to_string(line) +
                  ", where it is no well-formed XML (mismatched tag): the 599 points before it "
                  "were kept.");
}

}  // namespace
