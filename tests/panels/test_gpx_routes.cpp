// Routes through chosen places with their stored figures, and GPX files read in as points of
// interest or as a route: the element tables, files gpsbabel wrote, and broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "panels/gpx_routes.h"
#include "store/objects/line.h"
#include "store/objects/line_area.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/values/colour_word.h"
#include "tests/panels/gpx_list_fixture.h"
#include "tests/support/run_tool.h"

namespace {

using platform::FromUtf8;
using platform::ToUtf8;

// Takes calendar numbers as they are read and shifts them to what std::tm expects: years from 1900
// and months from 0. March 2024 becomes tm_year 124 and tm_mon 2. The fields not set here stay 0.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A missing object and a missing name both give an empty text, because building a std::string from
// a null pointer is undefined.
std::string Name(const wivObject_C* object) {
    const char16_t* name = object ? wivObj_GetName(object) : nullptr;
    return name ? ToUtf8(name) : "";
}

// Copies the line's list into a vector so that tests can index it. GetNext returns the element at
// pos and moves pos on, so the loop ends when pos becomes null.
std::vector<wivViewPoint_C*> ViewPoints(const wivLine_C* line) {
    wivObjList list;
    wivLine_ListVPs(line, list);
    std::vector<wivViewPoint_C*> out;
    for (auto* pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<wivViewPoint_C*>(list.GetNext(pos)));
    return out;
}

class GpxRoutesTest : public gpxlisttest::GpxListTest {
  protected:
    // Lays the places out in rows of three with the middle one moved north. P0 is at 8.50, 47.00,
    // P1 at 8.51, 47.01 and P2 at 8.52, 47.00. Three places thus form a triangle and enclose an
    // area, which points on one line would not.
    std::vector<wivPOI_C*> Places(int count) {
        std::vector<wivPOI_C*> places;
        for (int i = 0; i < count; ++i) {
            places.push_back(AddPOI(u"P" + FromUtf8(std::to_string(i)), 8.5 + 0.01 * (i % 3),
                                    47 + 0.01 * (i / 3 + (i % 3 == 1)), 400 + i));
        }
        return places;
    }
    // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before its path is returned.
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = tmp.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Puts the body between the root tags unchecked, so a test can pass in broken XML as well.
    static std::string Gpx(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
               body + "</gpx>\n";
    }
    // The fill colour of the line's style against palette entry index.
    static void ExpectPaletteColour(const wivLine_C* line, int index) {
        const wivVStyle_C* style = wivLine_GetVStyle(line);
        // A failed assertion leaves only this helper, not the test that called it; here it keeps a
        // null style from being read. The alpha value is fetched because the calls return it, but
        // it is not compared.
        ASSERT_NE(style, nullptr);
        uint8_t r = 0, g = 0, b = 0, a = 0, pr = 0, pg = 0, pb = 0, pa = 0;
        wivVStyle_GetColor(style, &r, &g, &b, &a);
        GetLinePaletteColor(index, &pr, &pg, &pb, &pa);
        EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({pr, pg, pb})) << index;
        EXPECT_EQ(style->fVSWidth, 5);
        EXPECT_EQ(style->fVSPattern, 0);
    }
};

}  // namespace

TEST_F(GpxRoutesTest, RouteThroughThreePlaces) {
    const std::vector<wivPOI_C*> places = Places(3);
    wivLine_C* line = CreateRouteThroughPOIs(places, Time(2024, 3, 5, 9, 7, 2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Name(line), "New Route");
    std::vector<std::string> at;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1)) {
        // Positions are compared as text, and to_string writes six decimals, so differences
        // smaller than that do not count.
        const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
        at.push_back(std::to_string(pos.lon) + " " + std::to_string(pos.lat));
    }
    std::vector<std::string> expected;
    for (wivPOI_C* poi : places) {
        const wivGeoPos pos = wivPOI_GetGeoPos(poi);
        expected.push_back(std::to_string(pos.lon) + " " + std::to_string(pos.lat));
    }
    EXPECT_EQ(at, expected);
    const std::vector<wivViewPoint_C*> vps = ViewPoints(line);
    ASSERT_EQ(vps.size(), 3u);
    for (size_t i = 0; i < vps.size(); ++i) {
        // The route points to the chosen placemarks themselves, not to copies. Its view points
        // take over the names, and the type for route points is set on the view point.
        EXPECT_EQ(wivVP_GetPOI(vps[i]), places[i]);
        EXPECT_EQ(Name(vps[i]), Name(places[i]));
        EXPECT_EQ(Name(wivVP_GetType(vps[i])), "TypeGpxRoutePOI");
    }
    EXPECT_EQ(RouteField(line, kRouteBName), "P0");
    EXPECT_EQ(RouteField(line, kRouteEName), "P2");
    const double length = std::stod(RouteField(line, kRouteDist));
    // The figures are stored as text with six decimals, hence the tolerance for the length and the
    // perimeter.
    EXPECT_NEAR(length, wivLine_GetLength(line, true), 1e-6);
    const double closing =
        wivWayPoint_DistanceKm(wivLine_GetLastWayPoint(line), wivLine_GetFirstWayPoint(line));
    // The perimeter is the length plus the way back from the last place to the first. From 8.52 to
    // 8.50 at latitude 47 that is about 1.5 km, enough for a forgotten closing leg to show in the
    // next check.
    EXPECT_GT(closing, 0.5);
    EXPECT_NEAR(std::stod(RouteField(line, kRouteCircum)), length + closing, 1e-6);
    // No tolerance here: the stored text has to read back as the very number that ComputeLineArea
    // returns.
    EXPECT_EQ(std::stod(RouteField(line, kRouteArea)), ComputeLineArea(line));
    EXPECT_GT(ComputeLineArea(line), 0);
    // Months, days and times are written without leading zeros.
    EXPECT_EQ(RouteField(line, kRouteCreate), "2024/3/5 9:7:2");
    EXPECT_EQ(RouteField(line, kRouteModified), "2024/3/5 9:7:2");
    ExpectPaletteColour(line, 2);
}

TEST_F(GpxRoutesTest, PerimeterColourAndEmptyRoutes) {
    wivLine_C* two = CreateRouteThroughPOIs(Places(2), Time(2024, 12, 31, 23, 59, 59));
    // With two places there is no closing leg, so the perimeter equals the length and is not twice
    // that.
    EXPECT_EQ(RouteField(two, kRouteCircum), RouteField(two, kRouteDist));
    EXPECT_EQ(std::stod(RouteField(two, kRouteArea)), 0);
    ExpectPaletteColour(two, 1);
    EXPECT_EQ(RouteField(two, kRouteCreate), "2024/12/31 23:59:59");

    // The colour follows the number of places: two take entry 1 and three take entry 2. With
    // eleven the index is 0 again and not 10.
    ExpectPaletteColour(CreateRouteThroughPOIs(Places(11), Time(2024, 1, 1, 0, 0, 0)), 0);

    wivLine_C* none = CreateRouteThroughPOIs({}, Time(2024, 1, 1, 0, 0, 0));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Name(none), "New Route");
    EXPECT_EQ(RouteField(none, kRouteDist), "0.000000");
    EXPECT_EQ(RouteField(none, kRouteCircum), "0.000000");
    EXPECT_EQ(RouteField(none, kRouteBName), "");
    EXPECT_EQ(RouteField(none, kRouteEName), "");
    for (const char16_t* name : {kRouteBName, kRouteEName}) {
        // RouteField gives an empty text for a missing value as well as for an empty one. This
        // looks at the value itself: a route without places must have none for its start and end
        // names.
        const wivFieldDef_C* def = FindValDefIn(FindGpxType(kTypeGpxRoute), name, kKindLine);
        EXPECT_EQ(def ? wivLine_GetValue(def, none) : nullptr, nullptr) << ToUtf8(name);
    }

    // Places on one spot enclose nothing; the route still passes each.
    wivPOI_C* spot = AddPOI(u"Spot", 8, 47);
    // The same place three times is kept as three way points, while every figure comes out as
    // zero.
    wivLine_C* same = CreateRouteThroughPOIs({spot, spot, spot}, Time(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(wivLine_CountWayPoints(same), 3);
    EXPECT_EQ(RouteField(same, kRouteArea), "0.000000");
    EXPECT_EQ(RouteField(same, kRouteCircum), "0.000000");

    CProjectMgr::g_PrjMgr().CloseActiveProject();
    // Without an open project the result is null. An empty list of places alone is no reason for
    // that, as the route without places above shows.
    EXPECT_EQ(CreateRouteThroughPOIs({}, Time(2024, 1, 1, 0, 0, 0)), nullptr);
}

TEST_F(GpxRoutesTest, PointsOfAGpxFileBecomePOIs) {
    const std::string path =
        File("pois.gpx",
             Gpx("<wpt lat=\"46.5\" lon=\"7.25\"><ele>2100</ele><name>Hut</name><desc>bunks</desc>"
                 "<extensions><typeindex>0x3000000</typeindex><colour>red</colour><sat>7</sat>"
                 "<level>2</level><type>Lodge</type><created>c</created><modified>m</modified>"
                 "<smptm>t</smptm><smpcnt>4</smpcnt><epe>3.5</epe></extensions></wpt>"
                 "<trk><trkseg><trkpt lat=\"46\" lon=\"7\"><name>Bend</name></trkpt></trkseg></trk>"
                 "<rte><rtept lat=\"45\" lon=\"6\"/></rte>"));
    wivObjList made;
    ASSERT_EQ(ImportGpxPOIs(FromUtf8(path).c_str(), made), kLoggerDone);
    // The waypoint, the track point and the route point each become one point of interest, with
    // the waypoint first in the list.
    ASSERT_EQ(made.GetCount(), 3);
    auto* hut = static_cast<wivPOI_C*>(made.GetHeadPosition()->data);
    EXPECT_EQ(Name(hut), "Hut");
    EXPECT_EQ(Name(wivObj_GetType(hut)), "TypeGpxPOI");
    EXPECT_EQ(wivPOI_GetAltitude(hut), 2100);
    const struct {
        const char16_t* field;
        const char* value;
    } fields[] = {{kPoiTypeIndex, "0x3000000"}, {kPoiSatCount, "7"},    {kPoiLevel, "2"},
                  {kPoiTypeName, "Lodge"},      {kPoiCreateTime, "c"},  {kPoiModifiedTime, "m"},
                  {kPoiSamplingTime, "t"},      {kPoiSamplingNum, "4"}, {kPoiEpe, "3.5"},
                  {kPoiComment, "bunks"}};
    // The values are stored as the text found in the file, so numbers such as 3.5 and the
    // hexadecimal type index come back unchanged. The desc element ends up in the comment field.
    for (const auto& f : fields) EXPECT_EQ(Field(hut, f.field), f.value) << ToUtf8(f.field);
    EXPECT_EQ(POICategoryName(FromUtf8(Field(hut, kPoiTypeIndex))), u"Food & Drink");
    // The element outside the table made no field.
    EXPECT_EQ(Sql("SELECT count(*) FROM ValD WHERE fName = 'colour';"), "0\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM POI;"), "3\n");
}

TEST_F(GpxRoutesTest, AGpxRouteTakesItsFieldsFromTheFirstPoint) {
    const std::string path =
        File("route.gpx",
             Gpx("<rte><name>Ridge</name><desc>ignored</desc><extensions><bname>Foot</bname>"
                 "<ename>Top</ename><dist>9.5</dist><circum>12</circum><area>7</area>"
                 "<created>then</created><modified>now</modified><ptrum>3</ptrum><odd>x</odd>"
                 "</extensions><rtept lat=\"47\" lon=\"8\"><name>Foot</name><desc>start here</desc>"
                 "</rtept><rtept lat=\"47.01\" lon=\"8.01\"><name>Top</name></rtept></rte>"
                 "<rte><name>Other</name><extensions><bname>Else</bname></extensions>"
                 "<rtept lat=\"46\" lon=\"7\"/></rte>"));
    wivLine_C* route = nullptr;
    ASSERT_EQ(ImportGpxRoute(FromUtf8(path).c_str(), &route), kLoggerDone);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(Name(route), "Ridge");
    EXPECT_EQ(Name(wivLine_GetType(route)), "TypeGpxRoute");
    EXPECT_EQ(RouteField(route, kRouteBName), "Foot");
    EXPECT_EQ(RouteField(route, kRouteEName), "Top");
    EXPECT_EQ(RouteField(route, kRouteDist), "9.5");  // not computed again
    EXPECT_EQ(RouteField(route, kRouteCircum), "12");
    EXPECT_EQ(RouteField(route, kRouteArea), "7");
    EXPECT_EQ(RouteField(route, kRouteCreate), "then");
    EXPECT_EQ(RouteField(route, kRouteModified), "now");
    EXPECT_EQ(RouteField(route, kRoutePtrum), "3");
    // The comment comes from the desc of the first point; the desc of the route itself is left
    // out.
    EXPECT_EQ(RouteField(route, kRouteComment), "start here");
    // The points of both rte elements are joined into one line: Foot and Top from the first and
    // the unnamed one from the second. The name and fields of the second route change nothing.
    EXPECT_EQ(wivLine_CountWayPoints(route), 3);
    const std::vector<wivViewPoint_C*> vps = ViewPoints(route);
    ASSERT_EQ(vps.size(), 3u);
    const char* names[] = {"Foot", "Top", ""};
    for (size_t i = 0; i < vps.size(); ++i) {
        // Unlike a route made through chosen places, an imported one leaves its view points
        // unnamed. The name and the route point type are on the placemark behind each view point.
        EXPECT_EQ(Name(vps[i]), "") << i;
        EXPECT_EQ(Name(wivVP_GetPOI(vps[i])), names[i]) << i;
        EXPECT_EQ(Name(wivObj_GetType(wivVP_GetPOI(vps[i]))), "TypeGpxRoutePOI") << i;
    }
    ExpectPaletteColour(route, 2);
}

// gpsbabel writes the fixture's waypoints anew: both files import the same points.
TEST_F(GpxRoutesTest, AGpxThatGpsbabelWroteImportsTheSamePoints) {
    const std::string ours =
        File("ours.gpx", Gpx("<wpt lat=\"46.5\" lon=\"7.25\"><ele>2100</ele><name>Hut</name>"
                             "<desc>bunks</desc></wpt><wpt lat=\"-33.9\" lon=\"151.2\">"
                             "<name>Harbour, north</name></wpt>"));
    const std::string theirs = tmp.File("theirs.gpx");
    // The test needs gpsbabel on the machine; any result but 0 stops it here, before the missing
    // or partial file is read.
    ASSERT_EQ(testsupport::RunTool(
                  {"gpsbabel", "-i", "gpx", "-f", ours, "-o", "gpx,gpxver=1.1", "-F", theirs}),
              0);
    // Turns each point into one text of name, latitude, longitude and altitude. Comparing the
    // lists then also compares their order, and the altitude of the point that has no ele element.
    auto points = [](const wivObjList& list) {
        std::vector<std::string> out;
        for (auto* pos = list.GetHeadPosition(); pos;) {
            auto* poi = static_cast<wivPOI_C*>(list.GetNext(pos));
            const wivGeoPos at = wivPOI_GetGeoPos(poi);
            out.push_back(Name(poi) + " " + std::to_string(at.lat) + " " + std::to_string(at.lon) +
                          " " + std::to_string(at.alt));
        }
        return out;
    };
    wivObjList a, b;
    ASSERT_EQ(ImportGpxPOIs(FromUtf8(ours).c_str(), a), kLoggerDone);
    ASSERT_EQ(ImportGpxPOIs(FromUtf8(theirs).c_str(), b), kLoggerDone);
    // Two empty lists would be equal too, so the number of points is checked first.
    EXPECT_EQ(points(a).size(), 2u);
    EXPECT_EQ(points(a), points(b));
}

TEST_F(GpxRoutesTest, BrokenFilesMakeNothing) {
    std::string deep;
    // The tags are opened and never closed, which makes a tree a hundred thousand levels deep. The
    // reader has to turn it down without running out of stack.
    for (int i = 0; i < 100000; ++i) deep += "<e>";
    // The first entity is ten characters, and each of the next eight repeats the one before it ten
    // times. Written out, the name would be 10 to the 9th, a billion characters, from a file of
    // under a kilobyte.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
        "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g "
        "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i "
        "\"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>"
        "<gpx><wpt lat=\"1\" lon=\"2\"><name>&i;</name></wpt></gpx>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"malformed", Gpx("<wpt lat=\"1\" lon=\"2\"><name>x</wpt>")},
        {"nested without end", Gpx(deep)},
        {"entity expansions", laughs},
        {"no points", Gpx("<metadata/>")},
        {"not gpx", "<kml/>"},
    };
    for (const auto& c : cases) {
        // All cases use the same file name; opening the stream for writing empties the file, so
        // nothing of the case before remains.
        const std::string path = File("bad.gpx", c.text);
        wivObjList made;
        // The exact error is left open, and only success is ruled out. This holds for a
        // well-formed GPX file without points too, which counts as a failure and not as an empty
        // import.
        EXPECT_NE(ImportGpxPOIs(FromUtf8(path).c_str(), made), kLoggerDone) << c.what;
        EXPECT_EQ(made.GetCount(), 0) << c.what;
        wivLine_C* route = nullptr;
        EXPECT_NE(ImportGpxRoute(FromUtf8(path).c_str(), &route), kLoggerDone) << c.what;
        EXPECT_EQ(route, nullptr) << c.what;
    }
    // Asked once after all the cases. The query has no condition, so it counts whatever row any of
    // the imports may have left in either table.
    EXPECT_EQ(Sql("SELECT (SELECT count(*) FROM POI) + (SELECT count(*) FROM Line);"), "0\n");
}
