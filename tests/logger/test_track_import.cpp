// The one import both log readers feed: what it leaves in the project when it is finished,
// abandoned or dropped unfinished, judged by the sqlite3 tool on the saved project file.
#include <gtest/gtest.h>

#include <string>

#include "logger/track_import.h"
#include "store/objects/line.h"
#include "tests/logger/conversion_fixture.h"

namespace {

constexpr int64_t k1000 = 1278237600;  // 2010-07-04 10:00:00 UTC

class TrackImportTest : public convtest::ConversionTest {
  protected:
    LogImportTarget Target() const {
        LogImportTarget target;
        target.db = db;
        target.lineType = routeType;
        return target;
    }
    // Two tracks of two points each; the second track's first point carries a point of
    // interest when withPoi is set.
    void TwoTracks(LogTrackImport& import, bool withPoi) {
        for (int track = 0; track < 2; ++track) {
            const std::u16string name = u"T" + std::u16string(1, char16_t(u'1' + track));
            ASSERT_TRUE(import.BeginLine(name.c_str(), k1000 + track * 3600));
            for (int i = 0; i < 2; ++i) {
                wivGeoPos pos;
                wivGeoPos_Set(pos, 8 + i * 0.01, 47 + track * 0.01, 400);
                TrackPointValues values;
                values.seconds = k1000 + track * 3600 + i;
                wivWayPoint_C* wp = import.AddPoint(pos, values);
                ASSERT_NE(wp, nullptr);
                if (withPoi && track == 1 && i == 0) {
                    LogPoiValues poi;
                    poi.name = u"Spring";
                    poi.wp = wp;
                    poi.pos = pos;
                    ASSERT_NE(import.AddPoi(poi), nullptr);
                }
            }
        }
    }
    // Lines, waypoints and points of interest of the saved project.
    std::string Counts() {
        return Sql(
            "SELECT (SELECT count(*) FROM Line WHERE fZero = 0), (SELECT count(*) FROM WP "
            "WHERE fZero = 0), (SELECT count(*) FROM POI WHERE fZero = 0);");
    }
    std::string PlaceMarkTypes() {
        return Sql("SELECT count(*) FROM TypeD WHERE fZero = 0 AND fName = 'Place Mark';");
    }
};

TEST_F(TrackImportTest, FinishHandsTheTracksOverInOrder) {
    wivObjList lines;
    {
        LogTrackImport import(Target(), nullptr, nullptr);
        TwoTracks(import, true);
        import.Finish(lines);
    }
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(Counts(), "2|4|1\n");
    EXPECT_EQ(PlaceMarkTypes(), "1\n");
    EXPECT_EQ(Sql("SELECT group_concat(fName, ' ') FROM (SELECT fName FROM Line WHERE fZero = 0 "
                  "ORDER BY fID);"),
              "T1 T2\n");
}

TEST_F(TrackImportTest, AbandonedOrDroppedUnfinishedLeavesNoTracks) {
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped);
        {
            LogTrackImport import(Target(), nullptr, nullptr);
            TwoTracks(import, true);
            if (!dropped) import.Abandon();
        }
        // The point of interest of a waypoint goes with its track.
        EXPECT_EQ(Counts(), "0|0|0\n");
    }
}

TEST_F(TrackImportTest, NoPlaceMarkTypeWithoutPointsOfInterest) {
    const std::string before = PlaceMarkTypes();
    wivObjList lines;
    LogTrackImport import(Target(), nullptr, nullptr);
    TwoTracks(import, false);
    import.Finish(lines);
    EXPECT_EQ(Counts(), "2|4|0\n");
    EXPECT_EQ(PlaceMarkTypes(), before);
}

}  // namespace
