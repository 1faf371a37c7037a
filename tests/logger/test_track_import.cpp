// The one import both log readers feed: what it leaves in the project when it is finished,
// abandoned or dropped unfinished, judged by the sqlite3 tool on the saved project file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sqlite3.h>

#include "logger/import/track_import.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"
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

// Rows of the tables a track of named points fills, read on the store's own connection.
int TrackRows(sqlite3* connection) {
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(connection,
                       "SELECT (SELECT count(*) FROM POI) + (SELECT count(*) FROM WP) + (SELECT "
                       "count(*) FROM Line) + (SELECT count(*) FROM PropInt) + (SELECT count(*) "
                       "FROM VP) + (SELECT count(*) FROM GPSLog) + (SELECT count(*) FROM VStyle) "
                       "+ (SELECT count(*) FROM VSTag);",
                       -1, &count, nullptr);
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    return rows;
}

// A project file of its own holding a track of named points, made by the import or point by
// point through the store's single creators; how many rows its connection wrote again while
// they were made (changed rows beyond the new ones).
struct NamedTrack {
    std::string path;
    int rewrites = 0;
};

NamedTrack MakeNamedTrack(const testsupport::TempFolder& dir, const std::string& name, int points,
                          bool byImport) {
    NamedTrack made{dir.File(name), 0};
    wivProjectDB db;
    EXPECT_TRUE(wivProjectDB_Open(&db, storetest::U16(made.path).c_str()));
    wivType_C* lineType = FindOrCreateRouteType(&db);
    wivType_C* poiType = FindOrCreatePlaceMarkTypeIn(&db);
    EXPECT_TRUE(wivProjectDB_Commit(&db));
    sqlite3* connection = db.GetStore()->GetDB()->GetConnection()->GetHandle();
    const int changes = sqlite3_total_changes(connection);
    const int rows = TrackRows(connection);
    LogImportTarget target;
    target.db = &db;
    target.lineType = lineType;
    target.poiType = poiType;
    LogTrackImport import(target, nullptr, nullptr);
    int32_t colour = 0;
    wivLine_C* line = byImport ? nullptr : CreateTrackLine(&db, lineType, u"Named", k1000, colour);
    if (byImport) {
        EXPECT_TRUE(import.BeginLine(u"Named", k1000));
    }
    wivWayPoint_C* last = nullptr;
    LogPOIStyleShare share;
    for (int i = 0; i < points; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 8 + i * 0.001, 47, 400 + i);
        const std::u16string pointName = u"TP" + testsupport::U(std::to_string(i));
        const int64_t seconds = k1000 + i;
        if (byImport) {
            TrackPointValues values;
            values.seconds = seconds;
            values.speed = 4;
            values.heartRate = 120 + i;
            LogPoiValues poi;
            poi.name = pointName.c_str();
            poi.wp = import.AddPoint(pos, values);
            poi.pos = pos;
            poi.seconds = &seconds;
            EXPECT_NE(import.AddPoi(poi), nullptr);
            continue;
        }
        wivNewWayPoint newPoint;
        newPoint.line = line;
        newPoint.pos = pos;
        newPoint.order = i;
        newPoint.values.bpm = 120 + i;
        wivLogValues log;
        uint32_t time[2];
        LogTimeToFileTime(seconds, time);
        log.timeHigh = time[0];
        log.timeLow = time[1];
        log.speed = 4;
        last = wivWayPoint_CreateWithLog(&db, newPoint, last, log);
        EXPECT_NE(
            CreateLogPOIOfType(&db, poiType, pointName.c_str(), last, pos, time, nullptr, &share),
            nullptr);
    }
    wivObjList lines;
    if (byImport) {
        import.Finish(lines);
    } else {
        import.Abandon();
        wivLine_ComputeLevels(line);
    }
    made.rewrites = sqlite3_total_changes(connection) - changes - (TrackRows(connection) - rows);
    EXPECT_TRUE(wivProjectDB_Commit(&db));
    return made;
}

// The import writes each row of a named point once (the waypoint and its logger record, the
// placemark, its view point, its link to the style with the icon its placemarks share, its start
// time): the rows it writes again are the few of the whole track (its line, the summary), however
// many points it has. The file holds exactly what the store's single creators make point by
// point.
TEST(TrackImportRows, ANamedPointIsWrittenOnceAndReadsAsMadeOneByOne) {
    testsupport::TempFolder dir;
    const NamedTrack oneByOne = MakeNamedTrack(dir, "single.ulvom", 30, false);
    const NamedTrack imported = MakeNamedTrack(dir, "import.ulvom", 30, true);
    EXPECT_EQ(storetest::Sqlite3Tool(imported.path, ".dump"),
              storetest::Sqlite3Tool(oneByOne.path, ".dump"));
    EXPECT_EQ(imported.rewrites, MakeNamedTrack(dir, "short.ulvom", 5, true).rewrites);
    EXPECT_LT(imported.rewrites, 16);
    // Point by point, rows of every point are written twice.
    EXPECT_GE(oneByOne.rewrites, 2 * 30);
}

// The placemarks of an import share the style of their look, a new one after every so many; each
// reads the logger's icon, and a change of one's icon leaves every other as it was.
TEST_F(TrackImportTest, PlacemarksOfAnImportShareTheirStyle) {
    constexpr uint32_t kPoints = 2 * LogPOIStyleShare::kUsers + 1;
    wivObjList lines;
    {
        LogTrackImport import(Target(), nullptr, nullptr);
        ASSERT_TRUE(import.BeginLine(u"Named", k1000));
        for (uint32_t i = 0; i < kPoints; ++i) {
            wivGeoPos pos;
            wivGeoPos_Set(pos, 8 + i * 0.0001, 47, 400);
            TrackPointValues values;
            values.seconds = k1000 + i;
            LogPoiValues poi;
            poi.name = u"P";
            poi.wp = import.AddPoint(pos, values);
            poi.pos = pos;
            ASSERT_NE(import.AddPoi(poi), nullptr);
        }
        import.Finish(lines);
    }
    wivObjList pois;
    wivProjectDB_ListPOIs(db, pois, nullptr, wivGeoBox{});
    ASSERT_EQ(pois.GetCount(), static_cast<int>(kPoints));
    auto* changed = static_cast<wivPOI_C*>(pois.RemoveHead());
    wivVStyle_SetIconName(wivObj_GetOwnVStyle(db->GetStore(), changed), u"flag.png");
    EXPECT_EQ(Sql("SELECT count(*), sum(n) FROM (SELECT count(*) AS n FROM VSTag JOIN VStyle ON "
                  "VStyle.fID = VSTag.fEndID WHERE VSTag.fZero = 0 AND VStyle.fZero = 0 AND "
                  "VSTag.fStartType = 9 GROUP BY VStyle.fID, VStyle.fVSIconName);"),
              "4|" + std::to_string(kPoints) + "\n");
    EXPECT_EQ(Sql("SELECT VStyle.fVSIconName, count(*) FROM VSTag JOIN VStyle ON VStyle.fID = "
                  "VSTag.fEndID WHERE VSTag.fZero = 0 AND VStyle.fZero = 0 AND VSTag.fStartType "
                  "= 9 GROUP BY VStyle.fVSIconName ORDER BY 1;"),
              "flag.png|1\npush_to_log.png|" + std::to_string(kPoints - 1) + "\n");
    EXPECT_EQ(Sql("SELECT VSTag.fStartID FROM VSTag JOIN VStyle ON VStyle.fID = VSTag.fEndID "
                  "WHERE VSTag.fZero = 0 AND VStyle.fVSIconName = 'flag.png';"),
              std::to_string(wivObj_GetId(changed)) + "\n");
}

// A track of more than 65,536 points keeps each pause mark on its own point wherever it lies,
// the points on both sides of the 65,536th among them: the marks come back from the file
// exactly, and every point keeps its order.
TEST(TrackImportPauses, PauseMarksOfALongTrackComeBackExactly) {
    constexpr int kPoints = 70000;
    std::vector<bool> marked(kPoints, false);
    for (int i : {1, 2, 999, 65535, 65536, 65537, kPoints - 1}) marked[i] = true;
    for (int i = 5000; i < kPoints; i += 7919) marked[i] = true;
    std::string marks;
    for (int i = 0; i < kPoints; ++i) {
        if (marked[i]) marks += (marks.empty() ? "" : ",") + std::to_string(i);
    }
    testsupport::TempFolder dir;
    const std::string path = dir.File("long.ulvom");
    {
        wivProjectDB db;
        ASSERT_TRUE(wivProjectDB_Open(&db, storetest::U16(path).c_str()));
        LogImportTarget target;
        target.db = &db;
        target.lineType = FindOrCreateRouteType(&db);
        LogTrackImport import(target, nullptr, nullptr);
        ASSERT_TRUE(import.BeginLine(u"Long", k1000));
        int64_t seconds = k1000;
        for (int i = 0; i < kPoints; ++i) {
            wivGeoPos pos;
            wivGeoPos_Set(pos, 8 + i * 0.0001, 47, 400);
            TrackPointValues values;
            seconds += marked[i] ? 600 : 1;
            values.seconds = seconds;
            values.speed = 20;
            values.pause = marked[i];
            ASSERT_NE(import.AddPoint(pos, values), nullptr) << i;
        }
        wivObjList lines;
        import.Finish(lines);
        ASSERT_TRUE(wivProjectDB_Commit(&db));
    }
    EXPECT_EQ(
        storetest::Sqlite3Tool(path,
                               "SELECT group_concat(fOrder) FROM (SELECT fOrder FROM WP WHERE "
                               "fZero = 0 AND fPointFlags = 8 ORDER BY fOrder);"),
        marks + "\n");
    EXPECT_EQ(storetest::Sqlite3Tool(path,
                                     "SELECT count(*), count(DISTINCT fOrder), min(fOrder), "
                                     "max(fOrder) FROM WP WHERE fZero = 0;"),
              "70000|70000|0|69999\n");
    wivProjectDB db;
    ASSERT_TRUE(wivProjectDB_Open(&db, storetest::U16(path).c_str()));
    wivObjList lines;
    ASSERT_EQ(wivProjectDB_ListLines(&db, lines, nullptr, true), 1);
    const std::vector<TrackSample> samples =
        ListTrackSamples(static_cast<wivLine_C*>(lines.GetHeadPosition()->data));
    ASSERT_EQ(samples.size(), static_cast<size_t>(kPoints));
    std::string back;
    for (int i = 0; i < kPoints; ++i) {
        if (samples[i].endsPause) back += (back.empty() ? "" : ",") + std::to_string(i);
    }
    EXPECT_EQ(back, marks);
}
}  // namespace
