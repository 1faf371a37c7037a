// Track points without a position (the records of an indoor ride, of a pool swim, of a device
// that lost its fix) in the store: kept in their line's chain with their time and readings, the
// no-value marker in both coordinates, and left out of everything that needs a place: the
// segment tree's bounds and lengths, the zoom levels, the map pages' positions and encodings,
// the profile's distance, the drift passes. Nothing is ever placed at 0,0 or at the marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/wide_text_buffer.h"
#include "store/exchange/map_page_records.h"
#include "store/projects/track_line.h"
#include "store/values/track_profile.h"
#include "tests/store/export_fixture.h"
#include "tests/store/line_test_util.h"

namespace {

using exporttest::Fixture;
using exporttest::FixturePoint;
using writertest::U8;

constexpr double kNone = kGeoNoValue;

// A ride north with a gap of two records without a position, a point every 10 s: the gap's
// records hold the time, the speed, a heart rate and a height as the device gave them.
const std::vector<FixturePoint> kRide = {
    {8.0, 47.0, 400, true, 0, 20, 0, 120, 0},     {8.0, 47.001, 401, true, 10, 20, 0, 121, 0},
    {kNone, kNone, 402, true, 20, 21, 0, 122, 0}, {kNone, kNone, 403, true, 30, 22, 0, 123, 0},
    {8.0, 47.003, 404, true, 40, 20, 0, 124, 0},  {8.001, 47.003, 405, true, 50, 20, 0, 125, 0},
};

// The positions of a polyline encoding as the page's decoder reads them (degrees).
std::vector<std::pair<double, double>> Decode(const std::u16string& text) {
    std::vector<int32_t> values;
    uint32_t value = 0;
    int shift = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') ++i;  // the encoding's backslash, doubled for a script string
        const uint32_t chunk = static_cast<uint32_t>(text[i]) - 63;
        value |= (chunk & 31) << shift;
        shift += 5;
        if (chunk < 32) {
            values.push_back(static_cast<int32_t>(value & 1 ? ~(value >> 1) : value >> 1));
            value = 0;
            shift = 0;
        }
    }
    std::vector<std::pair<double, double>> at;
    int32_t lat = 0, lon = 0;
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        lat += values[i];
        lon += values[i + 1];
        at.emplace_back(lat / 1e5, lon / 1e5);
    }
    return at;
}

// The numbers of a page text's "[lat,lon]" pairs.
std::vector<std::pair<double, double>> Pairs(const std::string& text) {
    std::vector<std::pair<double, double>> at;
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        if (text[open + 1] == '[' || text[open + 1] == ']') continue;
        const size_t comma = text.find(',', open);
        at.emplace_back(std::stod(text.substr(open + 1)), std::stod(text.substr(comma + 1)));
    }
    return at;
}

void ExpectOnTheRide(const std::vector<std::pair<double, double>>& at, size_t least) {
    EXPECT_GE(at.size(), least);
    for (const auto& [lat, lon] : at) {
        EXPECT_GE(lat, 46.99999) << lat << "," << lon;
        EXPECT_LE(lat, 47.00301) << lat << "," << lon;
        EXPECT_GE(lon, 7.99999) << lat << "," << lon;
        EXPECT_LE(lon, 8.00101) << lat << "," << lon;
    }
}

TEST(PointsWithoutPosition, AGapOfThemIsKeptButNeitherDrawnNorMeasured) {
    Fixture f;
    std::vector<wivWayPoint_C*> wps;
    wivLine_C* line = f.MakeLine(u"Ride", Fixture::At(2012, 5, 1, 9, 0, 0), kRide, wps);
    ASSERT_EQ(wps.size(), kRide.size());
    ASSERT_EQ(wivLine_CountWayPoints(line), 6);
    for (size_t i = 0; i < wps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wivWayPoint_HasPosition(wps[i]), i != 2 && i != 3);
        EXPECT_EQ(wivWayPoint_GetSensor(wps[i], kSensorBPM), kRide[i].bpm);
        EXPECT_TRUE(wivWayPoint_GetLog(wps[i]));
        EXPECT_EQ(wivWayPoint_GetMapPos(wps[i]).x, -1);
    }
    EXPECT_EQ(wps[2]->fLongitude, kGeoNoValue);
    EXPECT_EQ(wps[2]->fLatitude, kGeoNoValue);
    EXPECT_EQ(wps[2]->fAltitude, 402);

    // The legs into and out of the gap count nothing, and neither does the gap.
    const double north = GeoDistanceKm(8.0, 47.0, 8.0, 47.001);
    const double east = GeoDistanceKm(8.0, 47.003, 8.001, 47.003);
    EXPECT_DOUBLE_EQ(wivLine_GetLength(line, true), north + east);
    EXPECT_DOUBLE_EQ(wivLine_GetDistanceTo(line, wps[4]), north);
    linetest::ExpectTreeMatchesChain(line);
    wivGeoBox box;
    ASSERT_TRUE(wivLine_GetBounds(line, box));
    EXPECT_EQ(box.min.lon, 8.0);
    EXPECT_EQ(box.max.lon, 8.001);
    EXPECT_EQ(box.min.lat, 47.0);
    EXPECT_EQ(box.max.lat, 47.003);

    // Shown at no zoom level; the points around the gap are.
    EXPECT_LT(wivWayPoint_GetLevel(wps[2]), 0);
    EXPECT_LT(wivWayPoint_GetLevel(wps[3]), 0);
    EXPECT_EQ(wivWayPoint_GetLevel(wps[0]), 0);
    EXPECT_EQ(wivWayPoint_GetLevel(wps[5]), 0);

    // The map pages: the encoded line, the path array and the play points run along the ride's
    // positions, and none lies at the marker or at 0,0.
    quvoWStr_C points, levels;
    ASSERT_TRUE(wivLine_EncodePolyline(line, &points, &levels, false));
    const auto encoded = Decode(points.GetBuffer());
    ExpectOnTheRide(encoded, 2);
    EXPECT_EQ(encoded.size(), levels.GetLength() > 0 ? size_t(levels.GetLength()) : 0u);
    int count = 0;
    quvoWStr_C path;
    ASSERT_TRUE(wivLine_BuildPathArray(line, count, path, false));
    ExpectOnTheRide(Pairs(U8(path.GetBuffer())), 2);
    EXPECT_EQ(Pairs(U8(path.GetBuffer())).size(), size_t(count));
    quvoWTextBuf_C played;
    ASSERT_TRUE(wivLine_WriteSampledPath(line, played, false));
    const auto samples = Pairs("[" + U8(std::u16string(played.GetText(), played.GetLength())));
    ExpectOnTheRide(samples, 100);

    // The profile: a step to or from the gap adds no distance, its time counts.
    std::vector<TrackSample> track = ListTrackSamples(line);
    ASSERT_EQ(track.size(), 6u);
    const auto profile = BuildTrackProfile(track.data(), track.size());
    for (size_t i : {size_t{2}, size_t{3}, size_t{4}}) EXPECT_DOUBLE_EQ(profile[i].distance, north);
    EXPECT_DOUBLE_EQ(profile[5].distance, north + east);
    EXPECT_EQ(profile[3].elapsed, 30 * kTicksPerSecond);
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(profile[i].grade)) << i;
    LineStatistics st;
    ASSERT_TRUE(ComputeLineStatistics(line, &st));
    EXPECT_EQ(st.totalTime, 50 * kTicksPerSecond);
    EXPECT_DOUBLE_EQ(st.length, north + east);

    // The drift passes judge positions and leave the gap's records as they are.
    CorrectDrift(line, nullptr, true);
    int unplaced = 0;
    for (const TrackSample& s : ListTrackSamples(line)) unplaced += !wivGeoPos_IsValid(s.pos);
    EXPECT_EQ(unplaced, 2);
}

// An indoor ride: its line has no length, no bounds, nothing to encode or draw, and its map
// record starts nowhere rather than at 0,0.
TEST(PointsWithoutPosition, ALineOfNoneHasNoPlaceAtAll) {
    Fixture f;
    std::vector<FixturePoint> indoor;
    for (int i = 0; i < 5; ++i) indoor.push_back({kNone, kNone, kNone, true, i * 5, 30, 0, 140, 0});
    std::vector<wivWayPoint_C*> wps;
    wivLine_C* line = f.MakeLine(u"Trainer", Fixture::At(2012, 5, 1, 9, 0, 0), indoor, wps);
    ASSERT_EQ(wivLine_CountWayPoints(line), 5);
    EXPECT_EQ(wivLine_GetLength(line, true), 0);
    wivGeoBox box;
    EXPECT_FALSE(wivLine_GetBounds(line, box));
    quvoWStr_C points, levels;
    ASSERT_TRUE(wivLine_EncodePolyline(line, &points, &levels, false));
    EXPECT_EQ(points.GetLength(), 0);
    int count = -1;
    quvoWStr_C path;
    EXPECT_TRUE(wivLine_BuildPathArray(line, count, path, false));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(U8(path.GetBuffer()), "[]");
    quvoWTextBuf_C played;
    EXPECT_FALSE(wivLine_WriteSampledPath(line, played, false));
    EXPECT_EQ(played.GetLength(), 0);
    const wivMapLineData data(line, false, true);
    EXPECT_EQ(data.Entry().startLat, kGeoNoValue);
    EXPECT_EQ(data.Entry().startLon, kGeoNoValue);
    LineStatistics st;
    ASSERT_TRUE(ComputeLineStatistics(line, &st));
    EXPECT_EQ(st.totalTime, 20 * kTicksPerSecond);
    EXPECT_EQ(st.length, 0);
}

// The store keeps the marker through a save and an open, and the tree of the opened line
// matches its chain; a waypoint without a map whose position is neither one nor none is
// refused as before.
TEST(PointsWithoutPosition, TheStoreKeepsThemAndRefusesPositionsOffTheGlobe) {
    linetest::Project p;
    wivLine_C* line = p.NewLine();
    p.Append(line, {{8.5, 47.3}});
    wivGeoPos none;
    wivGeoPos_SetNoPosition(none, 512.5);
    wivNewWayPoint unplaced{line, wivPoint(), none};
    unplaced.order = 1;
    ASSERT_NE(wivWayPoint_Create(&p.db, unplaced, nullptr), nullptr);
    p.Append(line, {{8.51, 47.31}});
    wivNewWayPoint offGlobe{line, wivPoint(), linetest::Pos(500, 47)};
    EXPECT_EQ(wivWayPoint_Create(&p.db, offGlobe, nullptr), nullptr);
    wivNewWayPoint halfNone{line, wivPoint(), linetest::Pos(kGeoNoValue, 47)};
    EXPECT_EQ(wivWayPoint_Create(&p.db, halfNone, nullptr), nullptr);

    p.Reopen();
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    ASSERT_NE(line, nullptr);
    const std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_FALSE(wivWayPoint_HasPosition(chain[1]));
    EXPECT_TRUE(wivGeoPos_IsNoPosition(wivWayPoint_GetGeoPos(chain[1])));
    EXPECT_EQ(chain[1]->fAltitude, 512.5);
    EXPECT_TRUE(wivWayPoint_HasPosition(chain[0]) && wivWayPoint_HasPosition(chain[2]));
    linetest::ExpectTreeMatchesChain(line);
    EXPECT_EQ(wivLine_GetLength(line, true), 0);
}

}  // namespace
