// The project database front: opening with the global map and the segment tree, the bounds of
// the whole project, and the lists and area queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "tests/store/line_test_util.h"
#include "tests/store/store_test_util.h"

namespace {

using linetest::Pos;
using linetest::Project;
using linetest::Px;

// Corners go longitude first, as in Pos. The expected boxes below name the south-west corner
// first, so min and max compare field by field.
wivGeoBox Box(double lon1, double lat1, double lon2, double lat2) {
    wivGeoBox b;
    wivGeoBox_SetRect(b, lon1, lat1, lon2, lat2);
    return b;
}

// Copies a list into a vector in list order, so a test can compare contents and order in one
// EXPECT_EQ. The loop has no step of its own because GetNext moves pos on as it returns the item.
// The cast is unchecked: T must fit the kind of every object in the list, and the default base
// class suits mixed lists.
template <class T = wivObject_C>
std::vector<T*> Items(wivObjList& list) {
    std::vector<T*> out;
    for (auto* pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<T*>(list.GetNext(pos)));
    return out;
}

// Runs the same open, check and commit twice on one path. The first round creates the file and its
// global map, the second must find that map again instead of adding another. The state goes from
// kNotOpen to kOpen.
TEST(ProjectDB, NewProjectGetsOneGlobalMap) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("ulvouser.poi");
    const std::u16string wpath = linetest::U16(path);
    for (int round = 0; round < 2; ++round) {
        wivProjectDB db;
        EXPECT_EQ(wivProjectDB::kNotOpen, db.GetState());
        ASSERT_TRUE(wivProjectDB_Open(&db, wpath.c_str()));
        EXPECT_EQ(wivProjectDB::kOpen, db.GetState());
        ASSERT_NE(nullptr, db.GetGlobalMap());
        EXPECT_EQ(std::u16string(u"GLOBAL"), db.GetGlobalMap()->fName);
        EXPECT_TRUE(wivProjectDB_Commit(&db));
    }
    // The tool prints a line for each row with columns split by a bar, so a second global map from
    // round two would show as an extra line and fail the comparison. The front has gone out of
    // scope by now, so this reads what was committed to the file.
    EXPECT_EQ("GLOBAL|1\n",
              storetest::Sqlite3Tool(path, "SELECT fName, fMapGlobal FROM Map WHERE fZero=0;"));
}

// The two refusals leave different states: a null path is turned down with the front still
// kNotOpen, while a file that was tried and rejected leaves kOpenFailed. The same front is used
// for both, so a refusal for a null path does not block a later attempt.
TEST(ProjectDB, OpeningRefusals) {
    wivProjectDB db;
    EXPECT_FALSE(wivProjectDB_Open(&db, nullptr));
    EXPECT_EQ(wivProjectDB::kNotOpen, db.GetState());
    testsupport::TempFolder dir;
    // 4096 bytes of x lack the header SQLite expects, so the file exists and can be read but is
    // not a database.
    ASSERT_TRUE(testsupport::WriteBytes(dir.File("bad.poi"), std::string(4096, 'x')));
    EXPECT_FALSE(wivProjectDB_Open(&db, linetest::U16(dir.File("bad.poi")).c_str()));
    EXPECT_EQ(wivProjectDB::kOpenFailed, db.GetState());
    // Nothing answers from a front that is not open.
    wivObjList list;
    wivGeoBox box;
    EXPECT_EQ(0, wivProjectDB_ListLines(&db, list, nullptr, true));
    EXPECT_EQ(0, wivProjectDB_ListPOIs(&db, list, nullptr, box));
    EXPECT_EQ(nullptr, wivProjectDB_FindObject(&db, kKindMap, 1));
    EXPECT_FALSE(wivProjectDB_GetBounds(&db, box));
    EXPECT_FALSE(wivProjectDB_Commit(&db));
}

// Each case places its POIs in a fresh project and compares the bounds with the smallest box
// around them. The edges may come from different points: 8,47 and 9,46 give west 8 from the first
// and south 46 from the second.
TEST(ProjectDB, BoundsOfPOIs) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pois;
        bool valid;
        wivGeoBox box;
    };
    // A lone POI spans no area, so no valid bounds are expected and its empty box is not compared.
    // The zero cases guard against code that takes a coordinate of 0 for an unset one: skipping
    // 0,47 would leave a single POI and no bounds.
    const Case cases[] = {
        {"one POI", {{8, 47}}, false, {}},
        {"two POIs", {{8, 47}, {9, 46}}, true, Box(8, 46, 9, 47)},
        // The prime meridian and the equator are places like any other.
        {"on the prime meridian", {{0.0, 47}, {9, 46}}, true, Box(0, 46, 9, 47)},
        {"on the equator", {{8, 0.0}, {9, 46}}, true, Box(8, 0, 9, 46)},
        {"at zero, zero", {{0.0, 0.0}, {9, 46}}, true, Box(0, 0, 9, 46)},
        // The missing-value marker is not.
        {"missing position",
         {{kGeoNoValue, kGeoNoValue}, {8, 47}, {9, 46}},
         true,
         Box(8, 46, 9, 47)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        for (const auto& [lon, lat] : c.pois) {
            ASSERT_NE(nullptr,
                      wivPOI_Create(&p.db, u"poi", p.type, Px(1, 1), Pos(lon, lat), nullptr, 0));
        }
        wivGeoBox box;
        EXPECT_EQ(c.valid, wivProjectDB_GetBounds(&p.db, box));
        if (c.valid) {
            EXPECT_EQ(c.box.min.lon, box.min.lon);
            EXPECT_EQ(c.box.min.lat, box.min.lat);
            EXPECT_EQ(c.box.max.lon, box.max.lon);
            EXPECT_EQ(c.box.max.lat, box.max.lat);
        }
        // Expected in every case, the lone POI without valid bounds included.
        EXPECT_EQ(1, p.db.GetGlobalMap()->fBeCal);
    }
}

// One project is changed step by step and its bounds read again after each change, so every
// expectation rests on the steps before it. The changes cover growing, shrinking and a source that
// moves only one edge.
TEST(ProjectDB, BoundsFollowLinesPOIsMapsAndMoves) {
    Project p;
    wivLine_C* line = p.NewLine();
    p.Append(line, {{10, 50}, {11, 51}});
    wivGeoBox box;
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(11.0, box.max.lon);
    EXPECT_EQ(50.0, box.min.lat);
    // A new POI makes them due, and so does a POI that moves.
    wivPOI_C* far = wivPOI_Create(&p.db, u"far", p.type, Px(1, 1), Pos(21, 40), nullptr, 0);
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(21.0, box.max.lon);
    // The POI was the eastern edge at 21 and moves to 20, so the bounds have to shrink. Merely
    // stretching the old box would leave 21.
    wivWayPoint_SetGeoPos(far, Pos(20, 40));
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(20.0, box.max.lon);
    EXPECT_EQ(40.0, box.min.lat);
    // A calibrated map counts with its corners.
    wivMap_C* scan = wivMap_Create(p.store(), u"scan", u"scan.jpg", nullptr, nullptr);
    // The map reaches west to 5, beyond the line's 10, but its southern edge of 49 lies north of
    // the POI at 40. So min.lon changes and min.lat stays.
    wivMap_SetCorners(scan, Box(5, 49, 6, 50.5));
    wivProjectDB_RecomputeBounds(&p.db);
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(5.0, box.min.lon);
    EXPECT_EQ(40.0, box.min.lat);
    // The global map's bounds are the project's.
    wivGeoBox global;
    ASSERT_TRUE(wivMap_GetBounds(p.db.GetGlobalMap(), global));
    EXPECT_EQ(box.min.lon, global.min.lon);
    EXPECT_EQ(box.max.lat, global.max.lat);
    // Moving a waypoint out stretches them at once.
    wivWayPoint_Move(wivLine_GetLastWayPoint(line), Pos(12, 52));
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(52.0, box.max.lat);
}

// A file may hold a second map marked global. Its area is the project's own, so it adds
// nothing to the bounds (asking it for them would ask the bounds for themselves), and the first
// one stays the project's global map.
TEST(ProjectDB, SecondGlobalMapAddsNothingToTheBounds) {
    Project p;
    wivMap_C* second = wivStore_CreateMap(p.store(), u"GLOBAL", u"", nullptr, true);
    // This area encloses the whole line, so counting it would show at once: west would be -30
    // instead of 10 and north 60 instead of 51.
    wivMap_GrowCorners(second, Box(-30, -20, 40, 60), true);
    // The id is kept because the pointer belongs to the store that Reopen replaces.
    const uint32_t secondId = second->m_id;
    p.Append(p.NewLine(), {{10, 50}, {11, 51}});
    p.Reopen();
    wivGeoBox box;
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(10.0, box.min.lon);
    EXPECT_EQ(51.0, box.max.lat);
    EXPECT_NE(secondId, p.db.GetGlobalMap()->m_id);
}

TEST(ProjectDB, ReopenedProjectRebuildsLevelsAndBounds) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<std::pair<double, double>> at;
    // A straight run east along latitude 46, from 7 to 7.699, with a single spike to 46.5 at point
    // 350. The spike is both the point that must get a level and the northern edge of the bounds.
    for (int i = 0; i < 700; ++i) at.emplace_back(7 + i * 0.001, 46 + (i == 350 ? 0.5 : 0.0));
    p.Append(line, at);
    p.Reopen();
    // Objects have to be fetched anew after Reopen, as pointers from before it belong to the old
    // store.
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
    ASSERT_EQ(700u, chain.size());
    EXPECT_EQ(4, wivWayPoint_GetLevel(chain[350]));  // 0.5 degrees off the chord
    // Point 100 lies on the flat run and adds nothing to the line's shape, so it has no level.
    EXPECT_EQ(-1, wivWayPoint_GetLevel(chain[100]));
    EXPECT_EQ(0, wivWayPoint_GetLevel(chain[511]));  // the second leaf's first
    linetest::ExpectTreeMatchesChain(line);
    wivGeoBox box;
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(46.5, box.max.lat);
    EXPECT_EQ(line->m_group, wivProjectDB_GetFirstLineNode(&p.db));
}

TEST(ProjectDB, ListPOIsByMapAndBox) {
    Project p;
    wivMap_C* scan = wivMap_Create(p.store(), u"scan", u"scan.jpg", nullptr, nullptr);
    wivPOI_C* a = wivPOI_Create(&p.db, u"a", p.type, Px(1, 1), Pos(1, 1), nullptr, 0);
    wivPOI_C* b = wivPOI_Create(&p.db, u"b", p.type, Px(1, 1), Pos(2, 2), scan, 0);
    wivPOI_C* c = wivPOI_Create(&p.db, u"c", p.type, Px(1, 1), Pos(3, 3), scan, 0);
    // A null map means POIs of any map, not those without one: b is on scan and is still listed
    // for the box 1,1 to 2,2. An empty box sets no limit on place. When both are given, both must
    // hold, so the last case drops b at 2,2 and keeps c at 3,3.
    struct {
        const char* name;
        const wivMap_C* map;
        wivGeoBox box;
        std::vector<wivPOI_C*> listed;
    } cases[] = {
        {"all, a single point is no box", nullptr, Box(2, 2, 2, 2), {a, b, c}},
        {"all in a box, edges included", nullptr, Box(1, 1, 2, 2), {a, b}},
        {"one map", scan, wivGeoBox{}, {b, c}},
        {"one map in a box", scan, Box(2.5, 2.5, 4, 4), {c}},
    };
    for (const auto& cs : cases) {
        wivObjList list;
        const int n = wivProjectDB_ListPOIs(&p.db, list, cs.map, cs.box);
        EXPECT_EQ(int(cs.listed.size()), n) << cs.name;
        EXPECT_EQ(cs.listed, Items<wivPOI_C>(list)) << cs.name;
    }
}

// The box holds two lines, one POI and six waypoints, four of inside and two of parallel. The line
// at 20,20 and its points must stay out.
TEST(ProjectDB, QueryObjectsByKindBoxAndLevel) {
    Project p;
    wivLine_C* inside = p.NewLine(u"inside");
    std::vector<wivWayPoint_C*> wps = p.Append(inside, {{1, 1}, {1.5, 1.2}, {2, 1}, {2.5, 1.4}});
    wivLine_C* outside = p.NewLine(u"outside");
    p.Append(outside, {{20, 20}, {21, 21}});
    wivLine_C* parallel = p.NewLine(u"parallel");  // no extent north to south
    p.Append(parallel, {{1.2, 1.3}, {1.8, 1.3}});
    wivPOI_C* poi = wivPOI_Create(&p.db, u"poi", p.type, Px(1, 1), Pos(1.1, 1.1), nullptr, 0);
    // Levels are set by hand so the counts are known. Level 5 drops wps[1] at -1 and leaves five;
    // level 3 also drops wps[2] at 5 and leaves four. Both 25 and -1 let all six through, the
    // point at -1 included.
    wps[1]->m_level = -1;
    wps[2]->m_level = 5;
    const wivGeoBox box = Box(0, 0, 3, 3);
    ObjKindFilter all;
    all.Init(1);
    struct {
        const char* name;
        int level;
        size_t wayPoints;
    } cases[] = {
        {"every level", 25, 6}, {"no filter", -1, 6}, {"level 5", 5, 5}, {"level 3", 3, 4}};
    for (const auto& c : cases) {
        wivObjList list;
        const int n = wivProjectDB_QueryObjects(&p.db, list, nullptr, box, all, nullptr, c.level);
        std::vector<wivObject_C*> got = Items(list);
        ASSERT_EQ(size_t(n), got.size());
        ASSERT_EQ(3 + c.wayPoints, got.size()) << c.name;
        // Lines first, then POIs, then waypoints.
        EXPECT_EQ(inside, got[0]) << c.name;
        EXPECT_EQ(parallel, got[1]) << c.name;
        EXPECT_EQ(poi, got[2]) << c.name;
        for (size_t i = 3; i < got.size(); ++i) EXPECT_EQ(kKindWP, got[i]->m_kind);
    }
    // Init(0) starts with no kinds and Set adds one, where Init(1) above admits them all.
    ObjKindFilter lines;
    lines.Init(0);
    lines.Set(kKindLine);
    wivObjList named;
    // Part of a name is enough to match. The empty box sets no limit, so the line at 20,20 is
    // found.
    EXPECT_EQ(1, wivProjectDB_QueryObjects(&p.db, named, nullptr, wivGeoBox{}, lines, u"outs", -1));
    EXPECT_EQ(outside, named.GetHeadPosition()->data);
    utList_C<wivSegment*> nodes;
    // Counts inside and parallel. The latter's box has zero height, which must not be mistaken for
    // an empty one.
    EXPECT_EQ(2, wivProjectDB_ListLinesInBox(&p.db, nodes, box));
    utList_C<wivSegment*> every;
    EXPECT_EQ(3, wivProjectDB_ListLinesInBox(&p.db, every, wivGeoBox{}));
}

TEST(ProjectDB, Lists) {
    Project p;
    wivLine_C* group = p.NewLine(u"group");
    wivObj_SetField(group, &wivLine_C::fIsGroup, 1, true);
    p.NewLine(u"plain");
    wivObjList groups, lines;
    // With false the call lists groups alone; with true, below, the plain line comes too.
    EXPECT_EQ(1, wivProjectDB_ListLines(&p.db, groups, nullptr, false));
    EXPECT_EQ(group, groups.GetHeadPosition()->data);
    EXPECT_EQ(2, wivProjectDB_ListLines(&p.db, lines, nullptr, true));

    wivType_C* child =
        wivStore_CreateType(p.store(), u"Child", u"c.png", p.type, nullptr, 0, false);
    wivType_C* top =
        wivStore_CreateType(p.store(), u"Top", u"t.png", nullptr, nullptr, kKindPOI, false);
    wivObjList tops, children;
    // The comma operator fills the list before Items reads it. A null parent asks for the types
    // without one, so child is missing here and turns up when p.type is the parent.
    EXPECT_EQ((std::vector<wivObject_C*>{p.type, top}),
              (wivProjectDB_ListTypes(&p.db, tops, nullptr), Items(tops)));
    EXPECT_EQ((std::vector<wivObject_C*>{child}),
              (wivProjectDB_ListTypes(&p.db, children, p.type), Items(children)));

    wivTagDef_C* photo = wivStore_CreateTagDef(p.store(), kKindFileD, u"p.jpg", u"", 5, u"");
    wivTagDef_C* video = wivStore_CreateTagDef(p.store(), kKindFileD, u"v.mp4", u"", 7, u"");
    wivStore_CreateTagDef(p.store(), kKindTagD, u"summit", u"", 0, u"");
    wivObjList files, photos, tags;
    // A file type of 0 takes both files, 5 just the photo. The tag definition shares the creator
    // but has another kind, so it stays out here and is the one counted by ListTags.
    EXPECT_EQ((std::vector<wivObject_C*>{photo, video}),
              (wivProjectDB_ListFileDefs(&p.db, files, 0), Items(files)));
    EXPECT_EQ((std::vector<wivObject_C*>{photo}),
              (wivProjectDB_ListFileDefs(&p.db, photos, 5), Items(photos)));
    EXPECT_EQ(1, wivProjectDB_ListTags(&p.db, tags));

    wivMap_C* scan = wivMap_Create(p.store(), u"scan", u"scan.jpg", nullptr, nullptr);
    wivMap_C* raw = wivMap_Create(p.store(), u"raw", u"raw.jpg", nullptr, nullptr);
    wivMap_SetCorners(scan, Box(5, 49, 6, 50));
    wivObjList globals, maps, calibrated;
    // The last flag picks the global map or the ordinary ones, and the one before it keeps only
    // calibrated maps. That leaves out raw, which has no corners.
    EXPECT_EQ((std::vector<wivObject_C*>{p.db.GetGlobalMap()}),
              (wivProjectDB_ListMaps(&p.db, globals, nullptr, false, true), Items(globals)));
    EXPECT_EQ((std::vector<wivObject_C*>{scan, raw}),
              (wivProjectDB_ListMaps(&p.db, maps, nullptr, false, false), Items(maps)));
    EXPECT_EQ((std::vector<wivObject_C*>{scan}),
              (wivProjectDB_ListMaps(&p.db, calibrated, nullptr, true, false), Items(calibrated)));
    EXPECT_EQ(scan, wivProjectDB_FindObject(&p.db, kKindMap, scan->m_id));
}

}  // namespace

namespace {

// The line and POI to be deleted are the ones that set the eastern edge at 9 and the western at
// -5. Reading the bounds first makes the later check a real shrink, to the 1 to 2 of the line that
// stays.
TEST(ProjectDB, DeletedLinesAndPOIsLeaveTheTreeAndTheBounds) {
    Project p;
    wivLine_C* keep = p.NewLine(u"keep");
    p.Append(keep, {{1, 1}, {2, 2}});
    wivLine_C* gone = p.NewLine(u"gone");
    p.Append(gone, {{1, 1}, {9, 9}});
    wivPOI_C* poi = wivPOI_Create(&p.db, u"far", p.type, Px(1, 1), Pos(-5, -5), nullptr, 0);
    wivGeoBox box;
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(9.0, box.max.lon);
    EXPECT_EQ(-5.0, box.min.lon);
    wivLine_Delete(gone, false);
    wivPOI_Delete(poi);
    utList_C<wivSegment*> nodes;
    EXPECT_EQ(1, wivProjectDB_ListLinesInBox(&p.db, nodes, wivGeoBox{}));
    // The node left must be the kept line's own, since a count of one would also pass if the wrong
    // line had gone.
    EXPECT_EQ(keep->m_group, nodes.GetHeadPosition()->data);
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(2.0, box.max.lon);
    EXPECT_EQ(1.0, box.min.lon);
}

}  // namespace
