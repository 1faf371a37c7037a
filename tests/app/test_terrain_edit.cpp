// "Heights from Terrain": the points of the chosen lines take the terrain's height in one step
// of the history, which undo takes back to the very rows and redo makes again; points without a
// height of their own take it only when asked, and points where the terrain has none keep theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/terrain_edit.h"
#include "app/undo_manager.h"
#include "store/projects/track_line.h"
#include "store/terrain/srtm_tiles.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/track_figures.h"
#include "tests/app/map_edit_fixture.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/test_files.h"

using maptest::MapEditTest;
using maptest::Pos;

namespace {

class TerrainEdit : public MapEditTest {
  protected:
    void SetUp() override {
        MapEditTest::SetUp();
        // The tile under the tracks: 1234 m everywhere.
        ASSERT_TRUE(
            testsupport::WriteBytes(srtm.File("N47E008.hgt"), testsupport::FlatHgt(1234)));
        TerrainHeights::Instance().SetSrtmFolder(srtm.path());
    }
    void TearDown() override {
        TerrainHeights::Instance().SetSrtmFolder("");
        MapEditTest::TearDown();
    }

    std::vector<double> Heights(const wivLine_C* line) {
        std::vector<double> heights;
        for (const wivWayPoint_C* wp : Points(line)) heights.push_back(wp->fAltitude);
        return heights;
    }

    testsupport::TempFolder srtm;
};

}  // namespace

TEST_F(TerrainEdit, OneStepThatUndoTakesBackToTheVeryRows) {
    wivLine_C* a = Track(u"A", 6, 8.0, 47.5);
    wivLine_C* b = Track(u"B", 4, 8.2, 47.7);
    // A track where the terrain has no height: it keeps its own.
    wivLine_C* away = Track(u"Away", 3, 20.0, 10.0);
    // Two points without a height of their own.
    for (int i : {1, 3}) {
        wivWayPoint_C* wp = Points(a)[static_cast<size_t>(i)];
        wivWayPoint_SetGeoPos(wp, Pos(wp->fLongitude, wp->fLatitude, kGeoNoValue));
    }
    EXPECT_EQ(CountPointsWithoutHeight({a, b, away}), 2u);
    const std::string before = Dump();
    const int stepsBefore = UndoMgr_C::Instance().CountSteps(true);

    EXPECT_EQ(SetHeightsFromTerrain({a, b, away}, false, kAnonymousSender), 8u);
    EXPECT_EQ(Heights(a), (std::vector<double>{1234, kGeoNoValue, 1234, kGeoNoValue, 1234, 1234}));
    EXPECT_EQ(Heights(b), (std::vector<double>{1234, 1234, 1234, 1234}));
    EXPECT_EQ(Heights(away), (std::vector<double>{400, 401, 402}));
    EXPECT_EQ(UndoMgr_C::Instance().CountSteps(true), stepsBefore + 1) << "one step for all";
    const std::string after = Dump();
    for (int round = 0; round < 2; ++round) {
        UndoMgr_Undo();
        EXPECT_EQ(before, Dump());
        UndoMgr_Redo();
        EXPECT_EQ(after, Dump());
    }
    UndoMgr_Undo();

    // Asked to, the points without a height take the terrain's too.
    EXPECT_EQ(SetHeightsFromTerrain({a}, true, kAnonymousSender), 6u);
    EXPECT_EQ(Heights(a), std::vector<double>(6, 1234));
    // Again, nothing changes and no step is made.
    const int steps = UndoMgr_C::Instance().CountSteps(true);
    EXPECT_EQ(SetHeightsFromTerrain({a}, true, kAnonymousSender), 0u);
    EXPECT_EQ(UndoMgr_C::Instance().CountSteps(true), steps);
}

// A track read with barometric heights (a FIT ride, a GPX file of earlier versions) counts those
// in every figure: they take the terrain's height as its GPS heights do, so that the heights its
// figures count are the terrain's, and undo gives both back.
TEST_F(TerrainEdit, BarometricHeightsTakeTheTerrainsToo) {
    wivLine_C* ride = Track(u"Ride", 4, 8.0, 47.5);
    const std::vector<wivWayPoint_C*> points = Points(ride);
    for (size_t i : {0u, 1u, 3u})
        wivWayPoint_SetSensor(points[i], kSensorMBarAlti, 380.5 + static_cast<double>(i), true);
    ASSERT_TRUE(HasTrackBaroHeight(ride));
    const std::string before = Dump();

    EXPECT_EQ(SetHeightsFromTerrain({ride}, false, kAnonymousSender), 4u);
    std::vector<double> counted;
    for (const TrackSample& sample : ListTrackSamples(ride)) {
        double metres = 0;
        counted.push_back(TrackHeightOf(sample, true, &metres) ? metres : -1);
    }
    // The point without a barometric height has none to count, as before.
    EXPECT_EQ(counted, (std::vector<double>{1234, 1234, -1, 1234}));
    EXPECT_EQ(Heights(ride), std::vector<double>(4, 1234));
    UndoMgr_Undo();
    EXPECT_EQ(before, Dump());
}
