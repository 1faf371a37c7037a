// The one import both log readers feed: what it leaves in the project when it is finished,
// abandoned or dropped unfinished, judged by the sqlite3 tool on the saved project file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logger/track_import.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/records/object_records.h"
#include "tests/logger/conversion_fixture.h"
#include "tests/support/utf_text.h"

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

// The import links each point of interest to the end of its track's chain of view points,
// where the search of the chain that links one at any waypoint puts it: the chains of two
// tracks made by the import equal those of the same tracks linked point by point afterwards,
// two points of interest at one point among them.
TEST_F(TrackImportTest, PlacemarksLinkWhereTheSearchPutsThem) {
    // Per track, the points that carry a point of interest, in the order they are linked.
    const std::vector<int> linked = {0, 3, 4, 9, 9, 17, 29};
    const auto chain = [](const wivLine_C* line) {
        std::string out;
        for (const wivViewPoint_C* vp = wivLine_GetFirstVP(line); vp; vp = wivVP_GetNext(vp)) {
            const wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
            out += std::to_string(wp ? wp->fOrder : -1) + ":" +
                   testsupport::N(wivObj_GetName(wivVP_GetPOI(vp))) + " ";
        }
        return out;
    };
    const auto make = [&](bool byImport) {
        wivObjList made;
        std::vector<std::vector<wivWayPoint_C*>> points;
        LogTrackImport import(Target(), nullptr, nullptr);
        for (int track = 0; track < 2; ++track) {
            EXPECT_TRUE(import.BeginLine(u"T", k1000 + track * 3600));
            points.emplace_back();
            size_t next = 0;
            for (int i = 0; i < 30; ++i) {
                wivGeoPos pos;
                wivGeoPos_Set(pos, 8 + i * 0.001, 47 + track * 0.01, 400);
                TrackPointValues values;
                values.seconds = k1000 + track * 3600 + i;
                wivWayPoint_C* wp = import.AddPoint(pos, values);
                points.back().push_back(wp);
                for (; byImport && next < linked.size() && linked[next] == i; ++next) {
                    const std::u16string name = u"P" + testsupport::U(std::to_string(next));
                    LogPoiValues poi;
                    poi.name = name.c_str();
                    poi.wp = wp;
                    poi.pos = pos;
                    EXPECT_NE(import.AddPoi(poi), nullptr);
                }
            }
        }
        import.Finish(made);
        std::vector<wivLine_C*> lines;
        for (auto* pos = made.GetHeadPosition(); pos;)
            lines.push_back(static_cast<wivLine_C*>(made.GetNext(pos)));
        if (!byImport) {
            wivType_C* type = FindOrCreatePlaceMarkTypeIn(db);
            for (const std::vector<wivWayPoint_C*>& track : points) {
                for (size_t k = 0; k < linked.size(); ++k) {
                    const std::u16string name = u"P" + testsupport::U(std::to_string(k));
                    wivWayPoint_C* wp = track[static_cast<size_t>(linked[k])];
                    EXPECT_NE(CreateLogPOIOfType(db, type, name.c_str(), wp,
                                                 wivWayPoint_GetGeoPos(wp), nullptr),
                              nullptr);
                }
            }
        }
        std::vector<std::string> chains;
        for (const wivLine_C* line : lines) chains.push_back(chain(line));
        return chains;
    };
    const std::vector<std::string> imported = make(true);
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported, make(false));
    // The second point of interest at point 9 goes before the first, as the search places it.
    EXPECT_EQ(imported[0], "0:P0 3:P1 4:P2 9:P4 9:P3 17:P5 29:P6 ");
}

}  // namespace
