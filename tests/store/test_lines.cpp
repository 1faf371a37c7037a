// Lines: zoom levels, the encoded polyline, splitting, merging, start times and the waypoint
// lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/line_laps.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/store_creators.h"
#include "store/objects/view_point.h"
#include "store/projects/track_line.h"
#include "store/records/kind_pool.h"
#include "store/values/china_grid.h"
#include "store/values/zoom_levels.h"
#include "tests/store/line_test_util.h"
#include "tests/support/utf_text.h"

namespace {

using linetest::ExpectTreeMatchesChain;
using linetest::Pos;
using linetest::Project;
using linetest::Wander;

// Copies the listed waypoints into a vector in the order of the list, so that a test can compare
// them by identity. Levels -1 and 20 are used below to list without a filter.
std::vector<const wivWayPoint_C*> Listed(const wivLine_C* line, int level, bool sameMap = false) {
    wivObjList list;
    wivLine_ListWayPoints(line, list, sameMap, level);
    std::vector<const wivWayPoint_C*> out;
    for (auto* pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<const wivWayPoint_C*>(list.GetNext(pos)));
    return out;
}

// Adds a waypoint with a log time given as the two halves of a 64-bit value. No predecessor is
// named: the tests count on each new point going behind those added before it.
wivWayPoint_C* AddLogged(Project& p, wivLine_C* line, double lon, double lat, uint32_t high,
                         uint32_t low) {
    wivLogValues log;
    log.timeHigh = high;
    log.timeLow = low;
    log.speed = 10;
    return wivWayPoint_CreateWithLog(&p.db, {line, linetest::Px(1, 1), Pos(lon, lat)}, nullptr,
                                     log);
}

TEST(LineLevels, StraightLineShowsOnlyEndsAndLeafStarts) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<std::pair<double, double>> at;
    // Each step is the same in both directions, so but for rounding no point leaves the chord and
    // none earns a level by its shape.
    for (int i = 0; i < 1200; ++i) at.emplace_back(7.0 + i * 0.001, 46.0 + i * 0.0005);
    std::vector<wivWayPoint_C*> wps = p.Append(line, at);
    wivLine_ComputeLevels(line);
    // Leaves hold 512 points and share their boundary point, so they run from 0 to 511, 511 to
    // 1022 and 1022 to 1199. The starts of the later leaves are kept at level 0 like the ends of
    // the line.
    std::vector<const wivWayPoint_C*> ends = {wps[0], wps[511], wps[1022], wps[1199]};
    for (size_t i = 1; i + 1 < wps.size(); ++i) {
        const bool leafStart = i == 511 || i == 1022;
        EXPECT_EQ(leafStart ? 0 : -1, wivWayPoint_GetLevel(wps[i])) << i;
    }
    for (int level : {0, 5, 17}) EXPECT_EQ(ends, Listed(line, level)) << level;
    // At -1 and at 20 the filter is off, and even points of level -1 are listed.
    EXPECT_EQ(1200u, Listed(line, -1).size());
    EXPECT_EQ(1200u, Listed(line, 20).size());
}

TEST(LineLevels, LevelOfTheSplitPoint) {
    struct {
        // The chord from first to last point runs along the equator, so the latitude of the middle
        // point is its distance from it. Exactly 0.00004 degrees is not yet enough for a level;
        // just above it comes 17, and the further out a point lies the lower its level, down to 0.
        double offset;  // of the middle point from the chord, degrees
        int level;
    } cases[] = {{0.00004, -1}, {0.0000401, 17}, {0.001, 13}, {1.0, 3}, {6.0, 0}};
    Project p;
    for (const auto& c : cases) {
        wivLine_C* line = p.NewLine();
        std::vector<wivWayPoint_C*> wps =
            p.Append(line, {{10.0, 0.0}, {10.5, c.offset}, {10.8, 0.0}, {11.0, 0.0}});
        wivLine_ComputeLevels(line);
        EXPECT_EQ(c.level, wivWayPoint_GetLevel(wps[1])) << c.offset;
        EXPECT_EQ(0, wivWayPoint_GetLevel(wps[0]));
        EXPECT_EQ(0, wivWayPoint_GetLevel(wps[3]));
    }
}

TEST(LineLevels, TwoWaypointsKeepTheirLevels) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, {{1.0, 2.0}, {3.0, 4.0}});
    // Values that the computation would not give to the ends of a line, so that any rewriting
    // shows. With no point between the two there is nothing to split and both stay as set.
    wps[0]->m_level = 5;
    wps[1]->m_level = -1;
    wivLine_ComputeLevels(line);
    EXPECT_EQ(5, wivWayPoint_GetLevel(wps[0]));
    EXPECT_EQ(-1, wivWayPoint_GetLevel(wps[1]));
}

TEST(LineLevels, SensorFlagsComeFromTheWaypoints) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivWayPointValues heart;
    heart.bpm = 120;
    for (int i = 0; i < 5; ++i) {
        wivNewWayPoint wp{line, linetest::Px(i, i), Pos(i, i * 0.3)};
        // A single point with a heart rate is enough to set the line's flag, and the flags for
        // which no point has a value stay 0.
        if (i == 3) wp.values = heart;
        wp.order = i;
        ASSERT_NE(nullptr, wivWayPoint_Create(&p.db, wp, nullptr));
    }
    wivLine_ComputeLevels(line);
    EXPECT_EQ(1, line->m_hasBPM);
    EXPECT_EQ(0, line->m_hasRPM);
    EXPECT_EQ(0, line->m_hasMBarAlti);
    EXPECT_EQ(0, line->m_hasRPMSpeed);
}

TEST(LineLevels, LineOfAStoreWithoutFrontIsOneRun) {
    testsupport::TempFolder dir;
    const std::u16string path = linetest::U16(dir.File("plain.poi"));
    wivStore store;
    // The store is opened directly, without a project database around it. The line therefore has
    // no group in the segment tree, and levels, count, length and bounds must come from walking
    // the chain.
    ASSERT_TRUE(store.Open(wivKindTable(), path.c_str(), nullptr));
    wivType_C* type =
        wivStore_CreateType(&store, u"T", u"t.png", nullptr, nullptr, kKindLine, false);
    wivLine_C* line = wivStore_CreateLine(&store, u"L", false, type, nullptr, nullptr, nullptr);
    // Built back to front, so that each knows its successor.
    const double lats[] = {0.0, 0.0, 0.3, 0.0, 0.0};
    // Holds the successor for the next round of the loop; it is null for the last waypoint, which
    // is created first.
    wivWayPoint_C* next = nullptr;
    std::vector<wivWayPoint_C*> wps(5);
    for (int i = 4; i >= 0; --i) {
        wivWayPointFields fields;
        fields.line = line;
        fields.mapPos = linetest::Px(i, i);
        fields.pos = Pos(1.0 + i, lats[i]);
        fields.next = next;
        next = wps[i] = wivStore_CreateWayPoint(&store, fields);
    }
    // Creating the waypoints with their successors links the chain, while the ids of the line's
    // two ends are set here by hand.
    wivObj_SetField(line, &wivLine_C::f1stWPID, wps[0]->m_id, false);
    wivObj_SetField(line, &wivLine_C::fLstWPID, wps[4]->m_id, true);
    EXPECT_EQ(nullptr, wivLine_GetGroup(line));
    wivLine_ComputeLevels(line);
    // 0.3 degrees off the chord, then 0.148 off the chords to it.
    const int levels[] = {0, 6, 5, 6, 0};
    // Point 2 splits the line first, 0.3 from the chord, and gets level 5. Point 1 then lies 0.15
    // below the chord from point 0 to point 2, which is 0.15 / sqrt(1.0225) = 0.148 at right
    // angles, and gets level 6; point 3 mirrors it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(levels[i], wivWayPoint_GetLevel(wps[i])) << i;
    EXPECT_EQ(5, wivLine_CountWayPoints(line));
    EXPECT_NEAR(linetest::ChainLength(wps, 0, 4), wivLine_GetLength(line, true), 1e-9);
    wivGeoBox box;
    ASSERT_TRUE(wivLine_GetBounds(line, box));
    EXPECT_EQ(0.3, box.max.lat);
}

// --- Encoded polyline, read back by a decoder of the test's own ----------------------------

std::u16string Unescape(const char16_t* text) {
    std::u16string s;
    for (const char16_t* c = text; *c; ++c) {
        // The polyline alphabet contains the backslash itself (63 + 29 = 92), so the encoded text
        // comes escaped. The character after a backslash is taken as it is; a lone one at the very
        // end is kept.
        if (*c == u'\\' && c[1]) ++c;
        s += *c;
    }
    return s;
}

// The polyline alphabet: five bits a character, 0x20 set on every character but the last of a
// value, 63 added; signed values carry the sign in bit 0.
std::vector<long long> DecodeValues(const std::u16string& s, bool isSigned) {
    std::vector<long long> out;
    // The loop has no step of its own, since reading a value moves i past its characters.
    for (size_t i = 0; i < s.size();) {
        unsigned long long v = 0;
        int shift = 0, c = 0;
        // Low bits come first. The value 40 is written as the characters 103 and 64: 103 - 63 = 40
        // has the low bits 8 and the 0x20 that says more follows, and 64 - 63 = 1 shifted by five
        // gives 32, together 40.
        do {
            c = s[i++] - 63;
            v |= (unsigned long long)(c & 31) << shift;
            shift += 5;
        } while (c >= 32 && i < s.size());
        // An even v is v / 2; an odd one is the negative counted from -1. So 2 gives 1, 1 gives -1
        // and 3 gives -2.
        if (isSigned) {
            out.push_back((v & 1) ? -(long long)(v >> 1) - 1 : (long long)(v >> 1));
        } else {
            out.push_back((long long)v);
        }
    }
    return out;
}

// Rounds down, not towards zero: -0.000001 degrees becomes -1, not 0. The positions in the next
// test include such values on purpose, as a plain cast would differ there.
long long Floor5(double v) {
    return (long long)std::floor(v * 100000);
}

TEST(LinePolyline, DecodesToTheFlooredPositionsOfTheShownWaypoints) {
    Project p;
    wivLine_C* line = p.NewLine();
    const std::vector<std::pair<double, double>> at = {
        {-120.25, 38.5},         {-120.123456, 38.987654}, {-0.000001, 0.000001},
        {0.0000149, -0.0000151}, {179.999999, -89.999999}, {12.3456789, 45.6789012}};
    std::vector<wivWayPoint_C*> wps = p.Append(line, at);
    // Point 2 is the inner one with level -1 and must be dropped, while points 0 and 5 have the
    // same level and stay as the ends.
    const int levels[] = {-1, 3, -1, 17, 0, -1};  // ends are written whatever their level
    for (size_t i = 0; i < wps.size(); ++i) wps[i]->m_level = levels[i];

    quvoWStr_C points, levelText;
    ASSERT_TRUE(wivLine_EncodePolyline(line, &points, &levelText, false));
    std::vector<long long> values = DecodeValues(Unescape(points.GetBuffer()), true);
    std::vector<long long> lv = DecodeValues(Unescape(levelText.GetBuffer()), false);
    const std::vector<size_t> shown = {0, 1, 3, 4, 5};
    // Each shown point gives two signed values, latitude first, and one unsigned level.
    ASSERT_EQ(2 * shown.size(), values.size());
    ASSERT_EQ(shown.size(), lv.size());
    long long lat = 0, lon = 0;
    // Each value is the step from the point shown before, so the sums must hit each floored
    // position exactly. Differences that were rounded on their own would drift away along the
    // line.
    for (size_t k = 0; k < shown.size(); ++k) {
        lat += values[2 * k];
        lon += values[2 * k + 1];
        EXPECT_EQ(Floor5(at[shown[k]].second), lat) << k;
        EXPECT_EQ(Floor5(at[shown[k]].first), lon) << k;
        // Levels are written turned round, as 17 minus the level: 17 becomes 0, 0 becomes 17, and
        // an end of level -1 becomes 18.
        EXPECT_EQ(17 - levels[shown[k]], lv[k]) << k;
    }
    // The first values are exact: 38.5 and -120.25 in units of 0.00001.
    EXPECT_EQ(3850000, values[0]);
    EXPECT_EQ(-12025000, values[1]);
    // Level 0 is the character 80, level 17 the character 63.
    EXPECT_EQ(char16_t(80), levelText.GetBuffer()[3]);
    EXPECT_EQ(char16_t(63), levelText.GetBuffer()[2]);
}

TEST(LinePolyline, ChinaMapPositionsCarryTheGridOffset) {
    Project p;
    wivLine_C* line = p.NewLine();
    p.Append(line, {{116.40, 39.90}, {116.45, 39.95}});
    quvoWStr_C points, levels;
    // The last argument asks for positions shifted to the Chinese map grid before they are
    // encoded.
    ASSERT_TRUE(wivLine_EncodePolyline(line, &points, &levels, true));
    std::vector<long long> v = DecodeValues(Unescape(points.GetBuffer()), true);
    ASSERT_EQ(4u, v.size());
    const wivGeoPos moved = ChinaGrid_ApplyOffset(Pos(116.40, 39.90));
    // If the shift were nothing at this place, the comparisons below would also pass without it.
    ASSERT_NE(116.40, moved.lon);
    EXPECT_EQ(Floor5(moved.lat), v[0]);
    EXPECT_EQ(Floor5(moved.lon), v[1]);
}

TEST(LinePolyline, NeedsBothTextsAndWaypoints) {
    Project p;
    wivLine_C* line = p.NewLine();
    quvoWStr_C points(u"old"), levels(u"old");
    // A line without waypoints is refused even though both texts are there.
    EXPECT_FALSE(wivLine_EncodePolyline(line, &points, &levels, false));
    p.Append(line, {{1, 1}});
    EXPECT_FALSE(wivLine_EncodePolyline(line, nullptr, &levels, false));
    // One waypoint is enough, being first and last at once. The old content is replaced, so the
    // three characters of the levels text become one.
    EXPECT_TRUE(wivLine_EncodePolyline(line, &points, &levels, false));
    EXPECT_EQ(1, levels.GetLength());
}

// --- Split and merge ---------------------------------------------------------------------------

TEST(LineSplit, LastWaypointCannotSplit) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(5, 1));
    wivLine_C* added = nullptr;
    // The waypoint named stays as the last of the old line and what follows it moves. Behind the
    // last one there is nothing to move, so the call fails and leaves both the line and the out
    // pointer as they were.
    EXPECT_FALSE(wivLine_SplitAt(wps[4], &added));
    EXPECT_EQ(nullptr, added);
    EXPECT_EQ(5, wivLine_CountWayPoints(line));
    EXPECT_EQ(wps[4]->m_id, line->fLstWPID);
}

TEST(LineSplit, NextToLastMakesALineOfOneWaypoint) {
    Project p;
    wivLine_C* line = p.NewLine(u"Ride");
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(5, 1));
    wivLine_C* added = nullptr;
    // The cut comes behind point 3, so four points stay and point 4 alone makes the new line. Its
    // name is the old one with -2 added.
    ASSERT_TRUE(wivLine_SplitAt(wps[3], &added));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(std::u16string(u"Ride-2"), wivLine_GetName(added));
    EXPECT_EQ(1, wivLine_CountWayPoints(added));
    EXPECT_EQ(4, wivLine_CountWayPoints(line));
    EXPECT_EQ(wps[3]->m_id, line->fLstWPID);
    // The link across the cut must be cleared, or a walk along the old line would run on into the
    // new one.
    EXPECT_EQ(0u, wps[3]->fNextID);
    EXPECT_EQ(added->m_id, wps[4]->fParentID);
    ExpectTreeMatchesChain(line);
    ExpectTreeMatchesChain(added);
}

TEST(LineSplit, LongTrackWithViewPointsAndTimes) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps;
    for (int i = 0; i < 1300; ++i) {
        wps.push_back(AddLogged(p, line, 8 + i * 0.0007, 47 + (i % 37) * 0.0003, 30000000u,
                                uint32_t(i) * 10000000u));
    }
    // A line without properties gives no start time even if its points have times, as
    // FirstWaypointTimeWinsAndIsNotStored shows, so the line is given one before the split.
    wivLine_SetStartTime(line, 30000000u, 0);
    std::vector<wivViewPoint_C*> vps;
    // Two view points share waypoint 100, to have a run at one place in the part that stays; those
    // at 700 and 900 belong to the part cut off.
    for (int at : {100, 100, 700, 900}) {
        vps.push_back(wivVP_CreateAtWayPoint(p.store(), u"vp", p.type, line, nullptr, wps[at]));
        ASSERT_NE(nullptr, vps.back());
    }
    // The laps that start on the part cut off go with it: of the device's laps at points 0,
    // 200, 650 and 700, the last two.
    for (int at : {0, 200, 650, 700}) {
        wivLapValues lap;
        // The order serves as a label here, telling which point a lap started at when the laps are
        // listed after the split.
        lap.order = at;
        uint32_t high = 0, low = 0;
        // The lap's start is taken from the log of the waypoint itself, so that the two agree
        // exactly and the split has a clear side for each lap.
        ASSERT_TRUE(wivWayPoint_GetLogData(wps[at], &high, &low, nullptr));
        lap.start = uint64_t{high} << 32 | low;
        ASSERT_NE(nullptr, wivLine_AddLap(line, lap));
    }
    const auto lapOrders = [](const wivLine_C* l) {
        std::vector<int> orders;
        for (const wivLapValues& lap : wivLine_GetLaps(l)) orders.push_back(lap.order);
        return orders;
    };
    // Measured before the split, because afterwards no line holds the leg at the cut.
    const double whole = wivLine_GetLength(line, true);
    wivLine_C* added = nullptr;
    // Points 0 to 649 stay and 650 to 1299 go, 650 on each side. The cut falls inside the second
    // leaf, not on a leaf boundary.
    ASSERT_TRUE(wivLine_SplitAt(wps[649], &added));
    EXPECT_EQ(lapOrders(line), (std::vector<int>{0, 200}));
    EXPECT_EQ(lapOrders(added), (std::vector<int>{650, 700}));
    // The second view point at waypoint 100 went in front of the first; the old chain ends
    // at the last view point of that waypoint's run.
    EXPECT_EQ(vps[1]->m_id, line->fStartID);
    EXPECT_EQ(vps[0]->m_id, line->fEndID);
    EXPECT_EQ(0u, vps[0]->fVPID);
    // Both parts must have a view point chain of their own, with start, end and parent set anew;
    // the last one kept no longer points to the first one moved.
    EXPECT_EQ(vps[2]->m_id, added->fStartID);
    EXPECT_EQ(vps[3]->m_id, added->fEndID);
    EXPECT_EQ(added->m_id, vps[2]->fParentID);
    EXPECT_EQ(line->m_id, vps[0]->fParentID);
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivLine_GetStartTime(added, &high, &low));
    // The start of the new line is the time of its first point. The product wraps round at 32 bits
    // just as the stored low word did: 6,500,000,000 becomes 2,205,032,704.
    EXPECT_EQ(650u * 10000000u, low);
    EXPECT_EQ(650, wivLine_CountWayPoints(line));
    EXPECT_EQ(650, wivLine_CountWayPoints(added));
    const double cut = GeoDistanceKm(wps[649]->fLongitude, wps[649]->fLatitude,
                                     wps[650]->fLongitude, wps[650]->fLatitude);
    // The leg from point 649 to 650 belongs to neither line now, so it is added to their two
    // lengths to reach the old total.
    EXPECT_NEAR(whole, wivLine_GetLength(line, true) + cut + wivLine_GetLength(added, true), 1e-9);
    ExpectTreeMatchesChain(line);
    ExpectTreeMatchesChain(added);
}

// Waypoint 511 is the boundary of the first two leaves: the last of the first leaf and the
// first of the second. Its own view points are not "before" it, wherever the search starts.
TEST(LineSplit, CutBeforeALeafBoundaryWithViewPoints) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(600, 3));
    // The test rests on this: should the size of a leaf change, waypoint 511 would no longer be a
    // boundary and the cases below would check something else.
    ASSERT_EQ(wps[511], wivLine_GetGroup(line)->m_firstChild->m_lastWP);
    wivViewPoint_C* early =
        wivVP_CreateAtWayPoint(p.store(), u"a", p.type, line, nullptr, wps[100]);
    wivViewPoint_C* atBoundary =
        wivVP_CreateAtWayPoint(p.store(), u"b", p.type, line, nullptr, wps[511]);
    // The answer is the view point at waypoint 100, although one already hangs at 511 itself.
    EXPECT_EQ(early, wivLine_FindVPBefore(line, wps[511]));
    // A second view point at the boundary goes in front of the first one there.
    wivViewPoint_C* second =
        wivVP_CreateAtWayPoint(p.store(), u"c", p.type, line, nullptr, wps[511]);
    EXPECT_EQ(second->m_id, early->fVPID);
    EXPECT_EQ(atBoundary->m_id, second->fVPID);
    EXPECT_EQ(atBoundary->m_id, line->fEndID);

    wivLine_C* added = nullptr;
    // Waypoint 511 becomes the first of the new line, so both of its view points move with it in
    // their order, and the old line keeps the one at 100 as both start and end.
    ASSERT_TRUE(wivLine_SplitAt(wps[510], &added));
    EXPECT_EQ(early->m_id, line->fStartID);
    EXPECT_EQ(early->m_id, line->fEndID);
    EXPECT_EQ(0u, early->fVPID);
    EXPECT_EQ(second->m_id, added->fStartID);
    EXPECT_EQ(atBoundary->m_id, added->fEndID);
    EXPECT_EQ(added->m_id, second->fParentID);
    EXPECT_EQ(added->m_id, atBoundary->fParentID);
    ExpectTreeMatchesChain(line);
    ExpectTreeMatchesChain(added);
}

TEST(LineMerge, EarliestLineTakesTheOthersInTimeOrder) {
    Project p;
    wivLine_C* later = p.NewLine(u"later");
    wivLine_C* earlier = p.NewLine(u"earlier");
    std::vector<wivWayPoint_C*> a, b;
    // The high word of the time is 2 for this line and 1 for the other, so each point of the other
    // is earlier. The list below names them in the opposite order, so keeping the order of the
    // list would fail.
    for (int i = 0; i < 600; ++i) a.push_back(AddLogged(p, later, 9 + i * 0.001, 47, 2, i));
    for (int i = 0; i < 300; ++i) b.push_back(AddLogged(p, earlier, 8 + i * 0.001, 47, 1, i));
    wivLine_SetStartTime(later, 2, 0);
    wivLine_SetStartTime(earlier, 1, 0);
    wivViewPoint_C* vpLater =
        wivVP_CreateAtWayPoint(p.store(), u"later", p.type, later, nullptr, a[10]);
    wivViewPoint_C* vpEarlier =
        wivVP_CreateAtWayPoint(p.store(), u"earlier", p.type, earlier, nullptr, b[5]);
    // The merged line gains a leg from the last point of the earlier line to the first of the
    // later one, so this leg is part of the expected length. It is summed up now, while both lines
    // are still whole.
    const double lengths = wivLine_GetLength(later, true) + wivLine_GetLength(earlier, true) +
                           GeoDistanceKm(b.back()->fLongitude, 47, a.front()->fLongitude, 47);
    // Each line's session goes with its points.
    for (wivLine_C* line : {later, earlier}) {
        wivLapValues session;
        session.type = kLapSession;
        // The start matches the first log time of the session's own line, whose low word is 0.
        session.start = uint64_t{line == later ? 2u : 1u} << 32;
        ASSERT_NE(nullptr, wivLine_AddLap(line, session));
    }

    wivObjList list;
    list.AddTail(later);
    list.AddTail(earlier);
    wivLine_C* result = wivLine_Merge(list);
    // No new line is made: the earliest one takes in the others and is returned. The list is left
    // holding it alone, and the line taken in is marked as deleted.
    ASSERT_EQ(earlier, result);
    ASSERT_EQ(1, list.GetCount());
    EXPECT_EQ(result, list.GetHeadPosition()->data);
    EXPECT_TRUE(later->m_deleted);
    EXPECT_EQ(900, wivLine_CountWayPoints(result));
    // The two chains are joined by this one link, and the end of the result moves to the last
    // point of the later line. The chains of view points are joined in the same way.
    EXPECT_EQ(a.front()->m_id, b.back()->fNextID);
    EXPECT_EQ(a.back()->m_id, result->fLstWPID);
    EXPECT_EQ(vpLater->m_id, vpEarlier->fVPID);
    EXPECT_EQ(vpLater->m_id, result->fEndID);
    EXPECT_EQ(result->m_id, vpLater->fParentID);
    EXPECT_NEAR(lengths, wivLine_GetLength(result, true), 1e-9);
    const std::vector<wivLapValues> sessions = wivLine_GetLaps(result, kLapSession);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].start, uint64_t{1} << 32);
    EXPECT_EQ(sessions[1].start, uint64_t{2} << 32);
    ExpectTreeMatchesChain(result);
    // The merged line's node left the tree with it.
    utList_C<wivSegment*> nodes;
    EXPECT_EQ(1, wivProjectDB_ListLinesInBox(&p.db, nodes, wivGeoBox{}));
}

// A branch hangs from a view point of its track; merged into the branch, the track hands the
// branch that view point, so the branch hangs from one of its own. Deleting it deletes that view
// point, whose hanging lines are deleted with it: the branch itself, once.
TEST(LineMerge, LineHangingFromItsOwnViewPointCanBeDeleted) {
    // The line and the view point refer to each other after the merge, so a deletion can enter the
    // ring from either side. Both ways must end with the same things deleted, without going round.
    for (bool throughViewPoint : {false, true}) {
        SCOPED_TRACE(throughViewPoint ? "deleting the view point" : "deleting the line");
        Project p;
        wivLine_C* track = p.NewLine(u"track");
        std::vector<wivWayPoint_C*> t;
        // The track gets the later time, 2 against 1 for the branch, so that the merge keeps the
        // branch and hands it the track's points and view point.
        for (int i = 0; i < 20; ++i) t.push_back(AddLogged(p, track, 9 + i * 0.001, 47, 2, i));
        wivViewPoint_C* fork =
            wivVP_CreateAtWayPoint(p.store(), u"fork", p.type, track, nullptr, t[5]);
        wivLine_C* branch = wivStore_CreateLine(p.store(), u"branch", false, p.type, nullptr, fork,
                                                p.db.GetGlobalMap());
        wivLine_BuildSegments(branch);
        for (int i = 0; i < 10; ++i) AddLogged(p, branch, 8 + i * 0.001, 46, 1, i);
        wivLine_SetStartTime(track, 2, 0);
        wivLine_SetStartTime(branch, 1, 0);

        wivObjList list;
        list.AddTail(track);
        list.AddTail(branch);
        ASSERT_EQ(branch, wivLine_Merge(list));
        // The ring is closed: the view point belongs to the branch, and the branch hangs from that
        // view point. Without this the deletions below would test nothing special.
        ASSERT_EQ(branch->m_id, fork->fParentID);
        ASSERT_EQ(fork->m_id, branch->fVPID);

        if (throughViewPoint) {
            wivVP_Delete(fork);
        } else {
            wivLine_Delete(branch, false);
        }
        EXPECT_TRUE(branch->m_deleted);
        EXPECT_TRUE(fork->m_deleted);
        // The 20 points of the track and the 10 of the branch must be gone, as well as the one
        // view point, whichever object the deletion started from.
        EXPECT_EQ(0u, p.store()->GetPool(kKindWP)->Count(true));
        EXPECT_EQ(0u, p.store()->GetPool(kKindVP)->Count(true));
        utList_C<wivSegment*> nodes;
        EXPECT_EQ(0, wivProjectDB_ListLinesInBox(&p.db, nodes, wivGeoBox{}));
    }
}

// The lines listed as deleted with a line are those its deletion takes: lines hanging from its
// view points and from theirs, a group hanging there with its children and what hangs from
// them. A line elsewhere, and what hangs from it, stays and is not listed.
TEST(LineDelete, TheLinesListedWithALineAreThoseItsDeletionTakes) {
    Project p;
    std::vector<wivLine_C*> lines;
    // Keeps the names by line, so that the result can be read by name after the lines are deleted.
    std::map<const wivLine_C*, std::string> named;
    // A line hanging from the view point, with points and a view point of its own at the second.
    const auto add = [&](const char16_t* name, wivViewPoint_C* from, const wivLine_C* group,
                         bool isGroup, wivViewPoint_C** own) {
        wivLine_C* line =
            wivStore_CreateLine(p.store(), name, isGroup, p.type, group, from, p.db.GetGlobalMap());
        wivLine_BuildSegments(line);
        lines.push_back(line);
        named[line] = testsupport::N(name);
        // Without a place for a view point the line stays empty, as the twig, the group, the leaf
        // and the last line do.
        if (own) {
            const std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(4, lines.size()));
            *own = wivVP_CreateAtWayPoint(p.store(), name, p.type, line, nullptr, wps[1]);
        }
        return line;
    };
    wivViewPoint_C *atTrack = nullptr, *atBranch = nullptr, *atChild = nullptr, *atOther = nullptr;
    // Each call fills the view point that later calls hang their lines from, so the order matters.
    // Below the track are branch with twig, and group with child and leaf; the other line has its
    // own view point with one line hanging there.
    wivLine_C* track = add(u"track", nullptr, nullptr, false, &atTrack);
    add(u"branch", atTrack, nullptr, false, &atBranch);
    add(u"twig", atBranch, nullptr, false, nullptr);
    wivLine_C* group = add(u"group", atTrack, nullptr, true, nullptr);
    add(u"child", nullptr, group, false, &atChild);
    add(u"leaf", atChild, nullptr, false, nullptr);
    add(u"other", nullptr, nullptr, false, &atOther);
    add(u"elsewhere", atOther, nullptr, false, nullptr);
    // Sorted, because the test fixes which lines are listed and not in what order.
    const auto names = [&named](const std::vector<wivLine_C*>& of) {
        std::vector<std::string> out;
        for (const wivLine_C* line : of) out.push_back(named[line]);
        std::sort(out.begin(), out.end());
        return out;
    };

    std::vector<wivLine_C*> listed;
    // Asked before the deletion, while the links the listing follows are still in place. The track
    // itself is not among the lines listed.
    wivLine_ListDeletedWith(track, listed);
    EXPECT_EQ(names(listed),
              (std::vector<std::string>{"branch", "child", "group", "leaf", "twig"}));
    wivLine_Delete(track, false);
    std::vector<wivLine_C*> deleted;
    // The deleted lines can still be asked for their flag here. The track is left out to match the
    // list.
    for (wivLine_C* line : lines)
        if (line != track && line->m_deleted) deleted.push_back(line);
    EXPECT_EQ(names(deleted), names(listed));
}

TEST(LineMerge, EmptyAndSingleLists) {
    Project p;
    wivObjList list;
    // An empty list has no line to give back, so the result is null; a list of one gives back that
    // line.
    EXPECT_EQ(nullptr, wivLine_Merge(list));
    wivLine_C* line = p.NewLine();
    list.AddTail(line);
    EXPECT_EQ(line, wivLine_Merge(list));
}

// --- Times -------------------------------------------------------------------------------------

TEST(LineTimes, SortPutsUntimedLinesLast) {
    Project p;
    std::vector<wivLine_C*> lines;
    wivObjList list;
    // Enough lines that a sort with an inconsistent order would run off its range.
    for (int i = 0; i < 60; ++i) {
        lines.push_back(p.NewLine());
        if (i % 3 == 0) wivLine_SetStartTime(lines.back(), 0, uint32_t(1000 - i));
        list.AddTail(lines.back());
    }
    wivLine_SortByStartTime(list);
    ASSERT_EQ(60, list.GetCount());
    uint32_t previous = 0;
    bool untimedSeen = false;
    for (auto* pos = list.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(list.GetNext(pos));
        uint32_t high = 0, low = 0;
        // The lines have no waypoints, so the time comes from their properties. Once an untimed
        // line has been met, no timed one may follow, and among the timed ones the low word must
        // not fall.
        if (wivLine_GetStartTime(line, &high, &low)) {
            EXPECT_FALSE(untimedSeen);
            EXPECT_LE(previous, low);
            previous = low;
        } else {
            untimedSeen = true;
        }
    }
}

TEST(LineTimes, CompareStartTime) {
    Project p;
    wivLine_C* early = p.NewLine();
    wivLine_C* late = p.NewLine();
    wivLine_C* none = p.NewLine();
    wivLine_C* none2 = p.NewLine();
    wivLine_SetStartTime(early, 1, 0xFFFFFFFFu);  // the low word compares without sign
    wivLine_SetStartTime(late, 2, 0);
    struct {
        // The high word decides first, so 1 with the largest low word still comes before 2 with 0.
        // A line without a time counts as later than any with one, and two such lines are equal.
        wivLine_C* a;
        wivLine_C* b;
        int result;
    } cases[] = {{early, late, -1}, {late, early, 1}, {early, early, 0},
                 {early, none, -1}, {none, early, 1}, {none, none2, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.result, wivLine_CompareStartTime(c.a, c.b));
}

// Reading the start time writes nothing: a look at a track leaves the project as it was.
TEST(LineTimes, FirstWaypointTimeWinsAndIsNotStored) {
    Project p;
    wivLine_C* line = p.NewLine();
    AddLogged(p, line, 1, 1, 7, 70);
    AddLogged(p, line, 2, 2, 7, 80);
    uint32_t high = 0, low = 0;
    EXPECT_FALSE(wivLine_GetStartTime(line, &high, &low));  // no properties yet
    // Gives the line its properties with a time of 5, which differs from its points. From now on a
    // start time is found, but it is the first waypoint's 70 and not the one set.
    wivLine_SetStartTime(line, 5, 5);
    ASSERT_TRUE(wivLine_GetStartTime(line, &high, &low));
    EXPECT_EQ(7u, high);
    EXPECT_EQ(70u, low);
    p.Reopen();
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    // Reads the stored properties directly, past the waypoints. They still hold 5 after the
    // project was opened again, so the 70 found earlier was not written back.
    ASSERT_TRUE(wivObj_GetStartTimeProps(line, &high, &low));
    EXPECT_EQ(5u, low);
    ASSERT_TRUE(wivLine_GetStartTime(line, &high, &low));
    EXPECT_EQ(70u, low);
    // The counterpart at the other end takes its time from the last waypoint.
    ASSERT_TRUE(wivLine_GetLastLogData(line, &high, &low));
    EXPECT_EQ(80u, low);
}

// --- Lists and measures ------------------------------------------------------------------------

TEST(LineLists, SameMapAndLevelFilters) {
    Project p;
    wivMap_C* other = wivMap_Create(p.store(), u"scan", u"scan.jpg", nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(6, 2));
    // Points 0 and 5 are the ends and have level -1 like the inner point 3, so that the lists show
    // the ends being kept whatever their level.
    const int levels[] = {-1, 2, 5, -1, 2, -1};
    for (int i = 0; i < 6; ++i) wps[i]->m_level = levels[i];
    wps[1]->fMapID = other->m_id;
    std::vector<const wivWayPoint_C*> all(wps.begin(), wps.end());
    EXPECT_EQ(all, Listed(line, -1));
    EXPECT_EQ(all, Listed(line, 20));
    // At zoom level 3 the ends are joined by points 1 and 4 with level 2. Point 2 needs level 5
    // and point 3 has none.
    EXPECT_EQ((std::vector<const wivWayPoint_C*>{wps[0], wps[1], wps[4], wps[5]}), Listed(line, 3));
    // Point 1 now lies on another map than the line's first point and drops out, while the walk
    // goes on behind it.
    EXPECT_EQ((std::vector<const wivWayPoint_C*>{wps[0], wps[4], wps[5]}), Listed(line, 3, true));
    // A last waypoint on another map ends the walk without it.
    wps[5]->fMapID = other->m_id;
    EXPECT_EQ((std::vector<const wivWayPoint_C*>{wps[0], wps[4]}), Listed(line, 3, true));
}

// A track kept before its device's timer stops were kept has none: a point that ends a pause
// stands for all of the step to it, as it did. The stops kept with a track are saved with it
// and give each step what of it lies in them, wherever the mark sits.
TEST(LineLaps, ATracksTimerStopsAreKeptAndATrackWithoutThemReadsAsBefore) {
    Project p;
    wivLine_C* line = p.NewLine();
    // The step from 10 s to 70 s is the long one, and the point at its end, point 2, carries the
    // mark that a pause ends there.
    const double seconds[] = {0, 10, 70, 80};
    for (int i = 0; i < 4; ++i) {
        wivLogValues log;
        log.timeHigh = 30000000u;
        log.timeLow = static_cast<uint32_t>(seconds[i] * kTicksPerSecond);
        log.speed = 10;
        wivNewWayPoint wp(line, linetest::Px(1, 1), Pos(8 + i * 0.001, 47));
        // The device's distance, as a logger's track keeps it, makes the points' flag column.
        wp.values.distance = 40.0 * i;
        wp.values.flags = kPointDistanceRead | (i == 2 ? kPointEndsPause : 0);
        ASSERT_NE(wivWayPoint_CreateWithLog(&p.db, wp, nullptr, log), nullptr);
    }
    // Gives the paused seconds of the step leading to each sample. No step leads to the first one,
    // so the list starts with a fixed 0 and has one entry per sample.
    const auto pausedSeconds = [](const wivLine_C* l) {
        const std::vector<TrackSample> samples = ListTrackSamples(l);
        std::vector<int64_t> paused{0};
        for (size_t k = 1; k < samples.size(); ++k) {
            const int64_t dt = samples[k].time - samples[k - 1].time;
            paused.push_back(TrackPausedIn(samples[k], dt) / kTicksPerSecond);
        }
        return paused;
    };
    // No stops are kept yet, so the mark at point 2 turns its whole step of 60 s into a pause.
    EXPECT_EQ(pausedSeconds(line), (std::vector<int64_t>{0, 0, 60, 0}));
    p.Reopen();
    // The line has to be fetched anew after the project is opened again; the pointer from before
    // is not used any more.
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(pausedSeconds(line), (std::vector<int64_t>{0, 0, 60, 0}));
    // The timer stood from 20 s to 40 s, and from 72 s to 75 s, where no point ends a pause.
    const uint64_t start = uint64_t{30000000u} << 32;
    for (const auto& [stop, restart] : {std::pair<int, int>{20, 40}, {72, 75}}) {
        wivLapValues pause;
        pause.type = kLapPause;
        pause.start = start + uint64_t(stop) * kTicksPerSecond;
        pause.end = start + uint64_t(restart) * kTicksPerSecond;
        ASSERT_NE(wivLine_AddLap(line, pause), nullptr);
    }
    p.Reopen();
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(wivLine_GetLaps(line, kLapPause).size(), 2u);
    // With stops kept, they decide instead of the mark. Of 20 s to 40 s, 20 s lie in the step from
    // 10 to 70, so the marked point gives 20 and no longer 60. Of 72 s to 75 s, 3 s lie in the
    // step from 70 to 80, though no mark is set there.
    EXPECT_EQ(pausedSeconds(line), (std::vector<int64_t>{0, 0, 20, 3}));
}

TEST(LineLists, DistanceAlongTheLine) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(1200, 6));
    std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
    EXPECT_EQ(0.0, wivLine_GetDistanceTo(line, wps[0]));
    // Compared without tolerance: the distance to the last point must be the very sum the line
    // gives as its length.
    EXPECT_EQ(wivLine_GetLength(line, true), wivLine_GetDistanceTo(line, wps.back()));
    // Point 1 ends the first leg, 511 is the boundary shared by two leaves, 512 the first point
    // past it, and 1000 lies well inside the second leaf.
    for (size_t i : {1u, 511u, 512u, 1000u}) {
        EXPECT_NEAR(linetest::ChainLength(chain, 0, i), wivLine_GetDistanceTo(line, wps[i]), 1e-9)
            << i;
    }
    wivLine_C* other = p.NewLine();
    // A waypoint that belongs to another line gives 0, the same as the first point of the line
    // does.
    EXPECT_EQ(0.0, wivLine_GetDistanceTo(other, wps[5]));
}

}  // namespace
