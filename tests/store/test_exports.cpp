// The exports of a small project: golden files byte for byte in every form, outside readers
// (gpsbabel, xmllint) as judges, and the rules of each export (order, simplification,
// barometric altitude, China offset, empty lists).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "store/exchange/gpx_export.h"
#include "store/exchange/kml_export.h"
#include "store/exchange/map_page_project.h"
#include "store/exchange/track_text_exports.h"
#include "store/values/china_grid.h"
#include "tests/store/export_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/held_child.h"

using exporttest::Fill;
using exporttest::Fixture;
using writertest::ExpectGolden;
using writertest::RunTool;
using writertest::XmlLintProblems;

namespace {

const wivTime kHeaderTime = writertest::FileTimeUtc(2020, 1, 2, 3, 4, 5);

// Every golden export of the fixture, written into its folder; the file names are the golden
// names.
std::vector<std::string> WriteAllForms(Fixture& f) {
    wivObjList lines, pois, none;
    Fill(lines, {f.ridge, f.evening});
    Fill(pois, {f.hut, f.bridge});
    std::vector<std::string> names;
    auto gpx = [&](const char* name, const wivObjList& p, int variant, bool asRoutes) {
        GpxExportOptions options;
        options.descriptionField = f.descriptionField;
        options.typeField = f.kindField;
        options.variant = variant;
        options.asRoutes = asRoutes;
        options.headerTime = &kHeaderTime;
        EXPECT_TRUE(ExportTracksGpx(f.WFile(name).c_str(), lines, p, options));
        names.push_back(name);
    };
    gpx("tracks_v2.gpx", none, 2, false);  // the tracker's export
    gpx("tracks_v0.gpx", pois, 0, false);
    gpx("routes_v0.gpx", pois, 0, true);
    gpx("tracks_v4.gpx", pois, 4, false);
    gpx("tracks_v5.gpx", pois, 5, false);
    {
        exporttest::ZoneScope zone("UTC");
        EXPECT_TRUE(
            ExportTracksKml(&f.db, f.WFile("tracks.kml").c_str(), lines, pois, true, false));
        exporttest::FakeMedia media;
        EXPECT_TRUE(wivProjectDB_ExportKml(&f.db, f.WFile("project.kml").c_str(), u"photo", u"icon",
                                           &media));
    }
    names.push_back("tracks.kml");
    names.push_back("project.kml");
    EXPECT_TRUE(ExportTracksNmea(&f.db, f.WFile("tracks.nmea").c_str(), lines));
    EXPECT_TRUE(ExportTrackPointFile(&f.db, f.WFile("tracks_points.txt").c_str(), lines));
    EXPECT_TRUE(ExportTracksCsv(&f.db, f.WFile("tracks.csv").c_str(), lines, 60));
    names.push_back("tracks.nmea");
    names.push_back("tracks_points.txt");
    names.push_back("tracks.csv");
    return names;
}

// One point as gpsbabel reports it in its unicsv form; a missing altitude is NaN, a missing
// time empty.
struct BabelPoint {
    double lat = 0, lon = 0, alt = std::nan("");
    std::string date, time;
};

std::vector<BabelPoint> BabelRead(const std::string& format, const std::string& path,
                                  const char* what) {
    const auto r =
        RunTool({"gpsbabel", what, "-i", format, "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
    EXPECT_EQ(r.status, 0) << format << " " << path;
    std::istringstream in(r.out);
    std::string line;
    auto next = [&]() {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    next();
    std::vector<std::string> columns;
    for (std::istringstream h(line); std::getline(h, line, ',');) columns.push_back(line);
    std::vector<BabelPoint> points;
    while (next()) {
        std::vector<std::string> cells;
        // Names and descriptions are not compared; they are quoted and may hold commas.
        bool quoted = false;
        std::string cell;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        cells.push_back(cell);
        BabelPoint p;
        for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
            if (columns[i] == "Latitude") p.lat = std::stod(cells[i]);
            if (columns[i] == "Longitude") p.lon = std::stod(cells[i]);
            if (columns[i] == "Altitude" && !cells[i].empty()) p.alt = std::stod(cells[i]);
            if (columns[i] == "Date") p.date = cells[i];
            if (columns[i] == "Time") p.time = cells[i];
        }
        points.push_back(p);
    }
    return points;
}

// What the fixture holds for a waypoint, in gpsbabel's terms.
BabelPoint Expected(const wivWayPoint_C* wp, double alt) {
    BabelPoint p;
    p.lat = wp->fLatitude;
    p.lon = wp->fLongitude;
    p.alt = alt;
    uint32_t high = 0, low = 0;
    double speed = 0;
    if (wivWayPoint_GetLogData(wp, &high, &low, &speed)) {
        const wivDateTime t = wivDateTime_FromFileTime(high, low, 0);
        char date[16], time[16];
        snprintf(date, sizeof date, "%04d/%02d/%02d", t.year, t.month, t.day);
        snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        p.date = date;
        p.time = time;
    }
    return p;
}

std::vector<BabelPoint> ExpectedPoints(const std::vector<wivWayPoint_C*>& a,
                                       const std::vector<wivWayPoint_C*>& b, bool loggedOnly) {
    std::vector<BabelPoint> out;
    for (const auto* list : {&a, &b}) {
        for (const wivWayPoint_C* wp : *list) {
            if (loggedOnly && !wivWayPoint_GetLog(wp)) continue;
            out.push_back(
                Expected(wp, wp->fAltitude == kGeoNoValue ? std::nan("") : wp->fAltitude));
        }
    }
    return out;
}

// Positions to the 6 decimals gpsbabel prints, altitudes to its one decimal.
void ExpectSamePoints(const std::vector<BabelPoint>& got, const std::vector<BabelPoint>& want,
                      bool dates, bool altitudes) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].lat, want[i].lat, 5e-7);
        EXPECT_NEAR(got[i].lon, want[i].lon, 5e-7);
        if (altitudes) {
            EXPECT_EQ(std::isnan(got[i].alt), std::isnan(want[i].alt));
            if (!std::isnan(want[i].alt)) {
                EXPECT_NEAR(got[i].alt, want[i].alt, 0.051);
            }
        }
        if (dates) {
            EXPECT_EQ(got[i].date, want[i].date);
        }
        EXPECT_EQ(got[i].time, want[i].time);
    }
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Exports, GoldenFilesOfEveryForm) {
    Fixture f;
    for (const std::string& name : WriteAllForms(f)) {
        SCOPED_TRACE(name);
        ExpectGolden(f.File(name), name);
    }
}

TEST(Exports, GoldenFilesDoNotDependOnTheUsersLocale) {
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale";
    Fixture f;
    for (const std::string& name : WriteAllForms(f)) {
        SCOPED_TRACE(name);
        ExpectGolden(f.File(name), name);
    }
}

TEST(Exports, XmlFilesAreWellFormed) {
    Fixture f;
    for (const std::string& name : WriteAllForms(f)) {
        if (name.find(".gpx") == std::string::npos && name.find(".kml") == std::string::npos)
            continue;
        EXPECT_EQ(XmlLintProblems(f.File(name)), "") << name;
    }
}

// The GPX 1.1 forms (every variant but the GPX 1.0 one) validate against the published schema.
TEST(Exports, Gpx11FilesValidateAgainstTheSchema) {
    if (writertest::Gpx11SchemaPath().empty()) {
        GTEST_SKIP() << "no GPX 1.1 schema here (set GTS_GPX11_SCHEMA): nothing to validate with";
    }
    Fixture f;
    WriteAllForms(f);
    for (const char* name : {"tracks_v0.gpx", "tracks_v2.gpx", "routes_v0.gpx", "tracks_v5.gpx"}) {
        EXPECT_EQ(writertest::GpxSchemaProblems(f.File(name)), "") << name;
    }
}

TEST(Exports, GpsbabelReadsTheSamePointsBack) {
    Fixture f;
    WriteAllForms(f);
    const auto tracks = ExpectedPoints(f.ridgePoints, f.eveningPoints, false);
    for (const char* name : {"tracks_v0.gpx", "tracks_v2.gpx", "tracks_v4.gpx", "tracks_v5.gpx"}) {
        SCOPED_TRACE(name);
        ExpectSamePoints(BabelRead("gpx", f.File(name), "-t"), tracks, true, true);
    }
    ExpectSamePoints(BabelRead("gpx", f.File("routes_v0.gpx"), "-r"), tracks, true, true);
    // The POIs as GPX waypoints: the hut has neither altitude nor log, its time from its
    // properties; the bridge's time comes from its waypoint.
    const auto wpts = BabelRead("gpx", f.File("tracks_v4.gpx"), "-w");
    ASSERT_EQ(wpts.size(), 2u);
    EXPECT_NEAR(wpts[0].lat, 46.5, 1e-9);
    EXPECT_TRUE(std::isnan(wpts[0].alt));
    EXPECT_EQ(wpts[0].date + " " + wpts[0].time, "2009/03/05 05:00:00");
    EXPECT_EQ(wpts[1].date + " " + wpts[1].time, "2009/03/05 06:07:18");

    // KML tracks in start-time order with the -3000 rule on altitudes; KML carries no times.
    std::vector<BabelPoint> kml;
    for (const auto* list : {&f.eveningPoints, &f.ridgePoints}) {
        for (const wivWayPoint_C* wp : *list) {
            BabelPoint p = Expected(wp, wp->fAltitude <= -3000 ? 0.0 : wp->fAltitude);
            p.date = p.time = "";
            kml.push_back(p);
        }
    }
    ExpectSamePoints(BabelRead("kml", f.File("tracks.kml"), "-t"), kml, false, true);

    // NMEA in start-time order, logged points only. gpsbabel pairs a GPGGA with the GPRMC that
    // follows it, while each of our points is GPRMC then GPGGA (the order replay programs have
    // always read from us), so each kind of sentence is read on its own: GPRMC gives dates and
    // times, GPGGA altitudes and times of day.
    const auto logged = ExpectedPoints(f.eveningPoints, f.ridgePoints, true);
    ExpectSamePoints(BabelRead("nmea,gpgga=0", f.File("tracks.nmea"), "-t"), logged, true, false);
    ExpectSamePoints(BabelRead("nmea,gprmc=0,date=20090101", f.File("tracks.nmea"), "-t"), logged,
                     false, true);
}

// A track with a gap of records without a position (a tunnel), and an indoor ride of none: each
// export of positions writes the points that have one, in their order, and nothing of the
// others: gpsbabel reads back the same points from the GPX, KML and NMEA files, the project KML
// (the KMZ's track) holds no line of the indoor ride, the CSV and track point files no row of
// them, xmllint and the schema find the XML sound, and no file holds the no-value marker or a
// place at 0,0.
TEST(Exports, PointsWithoutAPositionAreLeftOutOfEveryExportOfPositions) {
    Fixture f;
    constexpr double kNone = kGeoNoValue;
    std::vector<wivWayPoint_C*> tunnel, indoor;
    wivLine_C* ride = f.MakeLine(u"Tunnel", Fixture::At(2011, 6, 1, 8, 0, 0),
                                 {{9.0, 46.0, 500, true, 0, 30, 0, 100, 80},
                                  {9.001, 46.0, 501, true, 10, 30, 0, 101, 81},
                                  {kNone, kNone, 502, true, 20, 31, 0, 102, 82},
                                  {kNone, kNone, kNone, true, 30, 32, 0, 103, 83},
                                  {9.004, 46.0, 504, true, 40, 30, 0, 104, 84}},
                                 tunnel);
    wivLine_C* trainer = f.MakeLine(u"Trainer", Fixture::At(2011, 6, 2, 8, 0, 0),
                                    {{kNone, kNone, kNone, true, 0, 28, 0, 130, 90},
                                     {kNone, kNone, kNone, true, 1, 29, 0, 131, 91}},
                                    indoor);
    const std::vector<wivWayPoint_C*> placed = {tunnel[0], tunnel[1], tunnel[4]};
    wivObjList lines, none;
    Fill(lines, {ride, trainer});
    GpxExportOptions options;
    options.variant = 2;
    options.headerTime = &kHeaderTime;
    ASSERT_TRUE(ExportTracksGpx(f.WFile("g.gpx").c_str(), lines, none, options));
    ASSERT_TRUE(ExportTracksKml(&f.db, f.WFile("g.kml").c_str(), lines, none, true, false));
    ASSERT_TRUE(
        wivProjectDB_ExportKml(&f.db, f.WFile("project.kml").c_str(), u"photo", u"icon", nullptr));
    ASSERT_TRUE(ExportTracksNmea(&f.db, f.WFile("g.nmea").c_str(), lines));
    ASSERT_TRUE(ExportTracksCsv(&f.db, f.WFile("g.csv").c_str(), lines, 0));
    ASSERT_TRUE(ExportTrackPointFile(&f.db, f.WFile("g.txt").c_str(), lines));

    const auto want = ExpectedPoints(placed, {}, false);
    ExpectSamePoints(BabelRead("gpx", f.File("g.gpx"), "-t"), want, true, true);
    writertest::ExpectValidGpx11(f.File("g.gpx"));
    std::vector<BabelPoint> kml = want;
    for (BabelPoint& p : kml) p.date = p.time = "";
    ExpectSamePoints(BabelRead("kml", f.File("g.kml"), "-t"), kml, false, true);
    ExpectSamePoints(BabelRead("nmea,gpgga=0", f.File("g.nmea"), "-t"), want, true, false);
    for (const char* name : {"g.gpx", "g.kml", "project.kml"})
        EXPECT_EQ(XmlLintProblems(f.File(name)), "") << name;
    // The project's file: the tracks of the fixture and the tunnel, no line of the trainer.
    const std::string project = testsupport::ReadBytes(f.File("project.kml"));
    EXPECT_EQ(Count(project, "<LineString>"), 3);
    EXPECT_EQ(project.find("Trainer"), std::string::npos);
    // A row a point with a position: the header and three.
    EXPECT_EQ(Count(testsupport::ReadBytes(f.File("g.csv")), "\r\n"), 1 + 3);
    EXPECT_EQ(Count(testsupport::ReadBytes(f.File("g.txt")), "46.000000"), 3);
    for (const char* name : {"g.gpx", "g.kml", "project.kml", "g.nmea", "g.csv", "g.txt"}) {
        SCOPED_TRACE(name);
        const std::string text = testsupport::ReadBytes(f.File(name));
        EXPECT_EQ(text.find("-5000"), std::string::npos);
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("0.000000,0.000000"), std::string::npos);
    }
}

TEST(Exports, SimplifiedKeepsOnlyPointsWithALevel) {
    Fixture f;
    // The ridge runs straight: its inner points never split a run and have no level.
    for (size_t i : {size_t{1}, size_t{2}}) EXPECT_EQ(wivWayPoint_GetLevel(f.ridgePoints[i]), -1);
    f.ridgePoints[0]->m_level = -1;  // even the first point goes when it has no level
    wivObjList lines, none;
    Fill(lines, {f.ridge, f.evening});
    const std::string gpx = f.File("s.gpx");
    GpxExportOptions options;
    options.variant = 2;
    options.simplified = true;
    options.headerTime = &kHeaderTime;
    ASSERT_TRUE(ExportTracksGpx(f.WFile("s.gpx").c_str(), lines, none, options));
    writertest::ExpectValidGpx11(gpx);
    const std::string text = testsupport::ReadBytes(gpx);
    EXPECT_EQ(Count(text, "<trkpt "), 1 + 3);
    EXPECT_NE(text.find("lon=\"8.503000000\""), std::string::npos);
    ASSERT_TRUE(ExportTracksKml(&f.db, f.WFile("s.kml").c_str(), lines, none, true, true));
    const std::string kml = testsupport::ReadBytes(f.File("s.kml"));
    EXPECT_EQ(Count(kml, "<styleUrl>#wpIcon</styleUrl>"), 1 + 3);
    EXPECT_NE(kml.find("<coordinates>\r\n8.503000,47.001500,403.000000 </coordinates>"),
              std::string::npos);
    // The waypoints show the viewer's own icon: the file sends no viewer to a web address.
    EXPECT_EQ(kml.find("<href>"), std::string::npos);
    EXPECT_EQ(kml.find("http://maps."), std::string::npos);
}

// A point's watts go into its extensions in the published power extension sport files carry, and
// the file stays valid GPX 1.1; a point without power gets none, and a file without power is as it
// was.
TEST(Exports, PowerOfAPointIsWrittenAsItsPowerElement) {
    Fixture f;
    wivObjList lines, none;
    Fill(lines, {f.ridge, f.evening});
    GpxExportOptions options;
    options.variant = 2;
    options.headerTime = &kHeaderTime;
    ASSERT_TRUE(ExportTracksGpx(f.WFile("plain.gpx").c_str(), lines, none, options));
    EXPECT_EQ(Count(testsupport::ReadBytes(f.File("plain.gpx")), "PowerInWatts>"), 0);
    wivWayPoint_SetSensor(f.ridgePoints[1], kSensorPower, 287, false);
    ASSERT_TRUE(ExportTracksGpx(f.WFile("power.gpx").c_str(), lines, none, options));
    const std::string text = testsupport::ReadBytes(f.File("power.gpx"));
    EXPECT_EQ(Count(text, "<gpxpx:PowerInWatts>287</gpxpx:PowerInWatts>\r\n"), 1);
    EXPECT_EQ(Count(text, "PowerInWatts>"), 2);
    EXPECT_NE(text.find("xmlns:gpxpx=\"http://www.garmin.com/xmlschemas/PowerExtension/v1\""),
              std::string::npos);
    writertest::ExpectValidGpx11(f.File("power.gpx"));
    // Inside the extensions of the point it belongs to.
    const size_t at = text.find("<gpxpx:PowerInWatts>");
    EXPECT_LT(text.rfind("<trkpt", at), text.rfind("<extensions>", at));
    EXPECT_NE(text.substr(text.rfind("<trkpt", at), 60).find("lon=\"8.501000000\""),
              std::string::npos);
}

// Each point goes out with the height it has, whatever the other lines of the file hold, in
// either order of the lines (gpsbabel reads the file): the points of a line with barometric
// heights their barometric one (their GPS height where they have none), those of a line without
// any their GPS heights, and a point without a height none.
TEST(Exports, EachPointGoesOutWithItsOwnHeightWhateverTheOtherLinesHold) {
    Fixture f;
    wivWayPoint_SetSensor(f.eveningPoints[0], kSensorMBarAlti, 1234.5, false);
    wivWayPoint_SetSensor(f.eveningPoints[2], kSensorMBarAlti, -12.25, false);
    // The height of each point as the project holds it.
    const auto held = [](const wivWayPoint_C* wp, bool barometric) {
        const double baro = wivWayPoint_GetSensor(wp, kSensorMBarAlti);
        if (barometric && baro != 0) return baro;
        return wp->fAltitude == kGeoNoValue ? std::nan("") : wp->fAltitude;
    };
    for (const bool eveningFirst : {false, true}) {
        SCOPED_TRACE(eveningFirst);
        wivObjList lines, none;
        if (eveningFirst) {
            Fill(lines, {f.evening, f.ridge});
        } else {
            Fill(lines, {f.ridge, f.evening});
        }
        std::vector<BabelPoint> want;
        for (const auto& [points, barometric] :
             {std::pair{&f.ridgePoints, false}, std::pair{&f.eveningPoints, true}}) {
            std::vector<BabelPoint> line;
            for (const wivWayPoint_C* wp : *points)
                line.push_back(Expected(wp, held(wp, barometric)));
            want.insert(barometric == eveningFirst ? want.begin() : want.end(), line.begin(),
                        line.end());
        }
        GpxExportOptions options;
        options.headerTime = &kHeaderTime;
        options.variant = 2;
        ASSERT_TRUE(ExportTracksGpx(f.WFile("mixed.gpx").c_str(), lines, none, options));
        writertest::ExpectValidGpx11(f.File("mixed.gpx"));
        ExpectSamePoints(BabelRead("gpx", f.File("mixed.gpx"), "-t"), want, true, true);
        EXPECT_EQ(Count(testsupport::ReadBytes(f.File("mixed.gpx")), "<ele>0.000000</ele>"), 0);
    }
}

// A barometric height within 0.1 m of 0 is a logger without a barometer: the file keeps the GPS
// heights it has without one. A height below the sea is a barometric one.
TEST(Exports, BarometricHeightsWithinTheNoiseLeaveTheGpsHeights) {
    Fixture f;
    wivObjList lines, none;
    Fill(lines, {f.ridge, f.evening});
    GpxExportOptions options;
    options.headerTime = &kHeaderTime;
    ASSERT_TRUE(ExportTracksGpx(f.WFile("plain.gpx").c_str(), lines, none, options));
    const std::string plain = testsupport::ReadBytes(f.File("plain.gpx"));
    wivWayPoint_SetSensor(f.ridgePoints[1], kSensorMBarAlti, 0.05, false);
    ASSERT_TRUE(ExportTracksGpx(f.WFile("noise.gpx").c_str(), lines, none, options));
    EXPECT_EQ(testsupport::ReadBytes(f.File("noise.gpx")), plain);
    wivWayPoint_SetSensor(f.ridgePoints[1], kSensorMBarAlti, -430, false);
    ASSERT_TRUE(ExportTracksGpx(f.WFile("sea.gpx").c_str(), lines, none, options));
    EXPECT_EQ(Count(testsupport::ReadBytes(f.File("sea.gpx")), "<ele>-430.000000</ele>"), 1);
}

TEST(Exports, ChinaOffsetIsTakenOffOnRequest) {
    Fixture f;
    wivGeoPos beijing = exporttest::Pos(116.4, 39.9, 50);
    ASSERT_TRUE(ChinaGrid_Contains(beijing));
    wivPOI_C* poi =
        wivPOI_Create(&f.db, u"Gate", f.placeType, exporttest::NoMapPos(), beijing, nullptr, 0);
    wivObjList none, pois;
    Fill(pois, {poi});
    const wivGeoPos gps = ChinaGrid_RemoveOffset(beijing);
    for (bool remove : {false, true}) {
        GpxExportOptions options;
        options.removeChinaOffset = remove;
        options.headerTime = &kHeaderTime;
        ASSERT_TRUE(ExportTracksGpx(f.WFile("c.gpx").c_str(), none, pois, options));
        writertest::ExpectValidGpx11(f.File("c.gpx"));
        const wivGeoPos want = remove ? gps : beijing;
        const auto got = BabelRead("gpx", f.File("c.gpx"), "-w");
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].lat, want.lat, 5e-7);
        EXPECT_NEAR(got[0].lon, want.lon, 5e-7);
    }
    EXPECT_GT(std::fabs(gps.lat - beijing.lat) + std::fabs(gps.lon - beijing.lon), 1e-4);
}

TEST(Exports, EmptyListsAndLinesWithoutLogs) {
    Fixture f;
    wivObjList none;
    // GPX still writes a valid file of the header alone.
    GpxExportOptions options;
    options.variant = 2;
    options.headerTime = &kHeaderTime;
    ASSERT_TRUE(ExportTracksGpx(f.WFile("e.gpx").c_str(), none, none, options));
    EXPECT_EQ(XmlLintProblems(f.File("e.gpx")), "");
    writertest::ExpectValidGpx11(f.File("e.gpx"));
    EXPECT_EQ(testsupport::ReadBytes(f.File("e.gpx")).substr(0, 3), "\xEF\xBB\xBF");
    // The others refuse an empty list and write no file.
    wivObjList empty;
    EXPECT_FALSE(ExportTracksKml(&f.db, f.WFile("e.kml").c_str(), none, none, true, false));
    EXPECT_FALSE(ExportTracksNmea(&f.db, f.WFile("e.nmea").c_str(), none));
    EXPECT_FALSE(ExportTrackPointFile(&f.db, f.WFile("e.txt").c_str(), none));
    EXPECT_FALSE(ExportTracksCsv(&f.db, f.WFile("e.csv").c_str(), empty, 0));
    for (const char* name : {"e.kml", "e.nmea", "e.txt", "e.csv"}) {
        EXPECT_FALSE(std::filesystem::exists(f.File(name))) << name;
    }
    // A line without logged points: NMEA says false and, like every failed export, leaves the
    // target as it was; the track-point and CSV files keep their headers.
    wivLine_C* bare = wivLine_Create(&f.db, u"Bare", f.lineType, nullptr, nullptr);
    wivWayPoint_Create(&f.db, {bare, exporttest::NoMapPos(), exporttest::Pos(1, 2, 3)}, nullptr);
    wivObjList lines;
    Fill(lines, {bare});
    EXPECT_FALSE(ExportTracksNmea(&f.db, f.WFile("b.nmea").c_str(), lines));
    EXPECT_FALSE(std::filesystem::exists(f.File("b.nmea")));
    EXPECT_TRUE(ExportTrackPointFile(&f.db, f.WFile("b.txt").c_str(), lines));
    EXPECT_TRUE(ExportTracksCsv(&f.db, f.WFile("b.csv").c_str(), lines, 0));
    EXPECT_EQ(Count(testsupport::ReadBytes(f.File("b.csv")), "\r\n"), 1);
    // An unwritable path is reported.
    Fill(lines, {f.ridge});
    EXPECT_FALSE(ExportTracksNmea(&f.db, f.WFile("no/such/x.nmea").c_str(), lines));
}

TEST(Exports, CsvSortsTheCallersListAndCountsRowsAcrossTracks) {
    Fixture f;
    wivObjList lines;
    Fill(lines, {f.ridge, f.evening});
    ASSERT_TRUE(ExportTracksCsv(&f.db, f.WFile("o.csv").c_str(), lines, 0));
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(lines.GetHeadPosition()->data, f.evening);
    // NMEA sorts a copy: the caller's order stays.
    Fill(lines, {f.ridge, f.evening});
    ASSERT_TRUE(ExportTracksNmea(&f.db, f.WFile("o.nmea").c_str(), lines));
    EXPECT_EQ(lines.GetHeadPosition()->data, f.ridge);
}

TEST(Exports, ProjectKmlOfAnEmptyProject) {
    exporttest::ZoneScope zone("UTC");
    testsupport::TempFolder dir;
    wivProjectDB db;
    ASSERT_TRUE(wivProjectDB_Open(&db, writertest::U16(dir.File("p.poi")).c_str()));
    const std::string path = dir.File("p.kml");
    ASSERT_TRUE(
        wivProjectDB_ExportKml(&db, writertest::U16(path).c_str(), u"photo", u"icon", nullptr));
    EXPECT_EQ(testsupport::ReadBytes(path),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n<Document>\r\n</Document>\r\n"
              "</kml>");
}

TEST(Exports, AWriteFailureOnTheWayIsReportedAndKeepsTheOldFile) {
    Fixture f;
    // A track long enough that every form outgrows the size limit below by several chunks.
    std::vector<wivWayPoint_C*> points;
    std::vector<exporttest::FixturePoint> values;
    for (int i = 0; i < 3000; ++i) {
        values.push_back(
            {8.0 + i * 1e-5, 47.0 + i * 1e-5, 400.0 + i % 50, true, i, 12.5, 20, 110, 70});
    }
    wivLine_C* longLine = f.MakeLine(u"Long", Fixture::At(2010, 7, 1, 8, 0, 0), values, points);
    wivObjList lines, pois, markers;
    Fill(lines, {longLine, f.ridge});
    Fill(pois, {f.hut});
    // The map page holds the simplified lines: its size comes from markers with long names.
    std::u16string longName;
    for (int i = 0; i < 100; ++i) longName += exporttest::kHutName;
    for (int i = 0; i < 40; ++i) {
        markers.AddTail(wivPOI_Create(&f.db, longName.c_str(), f.placeType, exporttest::NoMapPos(),
                                      exporttest::Pos(7 + i * 1e-3, 46, 0), nullptr, 0));
    }
    using Export = std::function<bool(const std::u16string&)>;
    const struct {
        const char* name;
        Export run;
    } forms[] = {
        {"gpx",
         [&](const std::u16string& path) {
             GpxExportOptions options;
             options.descriptionField = f.descriptionField;
             options.variant = 2;
             options.headerTime = &kHeaderTime;
             return ExportTracksGpx(path.c_str(), lines, pois, options);
         }},
        {"kml",
         [&](const std::u16string& path) {
             return ExportTracksKml(&f.db, path.c_str(), lines, pois, true, false);
         }},
        {"nmea",
         [&](const std::u16string& path) { return ExportTracksNmea(&f.db, path.c_str(), lines); }},
        {"track points",
         [&](const std::u16string& path) {
             return ExportTrackPointFile(&f.db, path.c_str(), lines);
         }},
        {"csv",
         [&](const std::u16string& path) {
             return ExportTracksCsv(&f.db, path.c_str(), lines, 60);
         }},
        {"map page",
         [&](const std::u16string& path) {
             exporttest::PageWriter page;
             return wivProjectDB_ExportMapPage(&f.db, path.c_str(), lines, markers, page, 1,
                                               nullptr, nullptr);
         }},
    };
    // Above one chunk of the export file, so that the failure comes after writes that worked.
    constexpr rlim_t kLimit = 72 * 1024;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        testsupport::TempFolder dir;
        const std::string target = dir.File("export");
        const std::u16string wtarget = writertest::U16(target);
        // Without a limit the export is far larger than the limit.
        ASSERT_TRUE(form.run(wtarget));
        ASSERT_GT(std::filesystem::file_size(target), 2 * kLimit);
        ASSERT_TRUE(testsupport::WriteBytes(target, "the file before"));
        // In a process whose files may not grow beyond the limit, the export fails on the way.
        testsupport::HeldChild child([&] {
            const rlimit limit{kLimit, kLimit};
            signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 && !form.run(wtarget);
        });
        EXPECT_TRUE(child.Succeeded()) << "the export did not report the failure";
        EXPECT_TRUE(child.Release());
        EXPECT_EQ(testsupport::ReadBytes(target), "the file before");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "an unfinished file was left behind";
    }
}
