/*
 * Checks the query methods of the store's database layer against a real store file in a temporary
 * folder. The fixture opens a store, writes six POIs and deletes the third, so each test starts
 * with live ids 1, 2, 4, 5 and 6. Tests add further records, run a Select call and compare the
 * resulting ids, in order, with a literal list. Those ids follow creation order, so adding,
 * removing or reordering a creation shifts the expected numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/records/object_store.h"
#include "store/records/store_db.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

using namespace storetest;

namespace {

std::vector<uint32_t> Ids(const wivObjList& list) {
    std::vector<uint32_t> ids;
    // GetNext returns the current element and moves pos on, which is why the loop has no step of
    // its own.
    for (auto* pos = list.GetHeadPosition(); pos;) ids.push_back(list.GetNext(pos)->m_id);
    return ids;
}

class Queries : public testing::Test {
  protected:
    void SetUp() override {
        path = U16(dir.File("ulvouser.poi"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with db still
        // null.
        ASSERT_TRUE(store.Open(wivKindTable(), path.c_str(), nullptr));
        db = store.GetDB();
        // POIs 1..6; 3 is deleted. Map positions and geographic positions spread out.
        const char16_t* names[] = {u"Blue Lake", u"O'Brien's Hut", u"gone",
                                   u"100% view", u"1000 steps",    u"a_b"};
        for (int i = 0; i < 6; ++i) {
            // The index i gives id i + 1, and even indexes go to map 5: POIs 1, 3 and 5 are on map
            // 5, the others on map 6.
            wivPOI_C* p = NewPOI(store, names[i], i % 2 == 0 ? 5 : 6, i * 10.0, i * 5.0);
            ASSERT_NE(p, nullptr);
            p->fLongitude = i * 100;
            p->fLatitude = i * 100;
            // NewPOI has already inserted the row, so the map position assigned after it needs
            // this second save to reach the table.
            ASSERT_TRUE(wivObj_Save(p));
        }
        wivStore_DeleteObject(&store, wivStore_FindObject(&store, kKindPOI, 3), false);
    }

    // The default arguments switch each filter off: map 0 and empty boxes restrict nothing. A
    // count that disagrees with the list is a non-fatal failure, so the ids are still returned and
    // compared.
    std::vector<uint32_t> POIs(const char16_t* name, uint32_t map = 0, wivMapPosBox mb = {},
                               wivGeoBox gb = {}) {
        wivObjList list;
        int n = db->SelectPOI(list, kKindPOI, map, name, mb, gb);
        EXPECT_EQ(n, list.GetCount());
        return Ids(list);
    }

    // Members are destroyed in reverse order, so the store goes before the folder that holds its
    // file.
    testsupport::TempFolder dir;
    std::u16string path;
    wivStore store;
    // Borrowed from store, which owns it; valid only while the store is open.
    wivStoreDB* db = nullptr;
};

using V = std::vector<uint32_t>;

TEST_F(Queries, PoiFilters) {
    wivGeoBox box, point;
    wivGeoBox_SetRect(box, 15, 0, 45, 30);  // POIs 3, 4, 5 by position (3 deleted)
    // Extending an empty box by one point leaves it without width or height, and such a box must
    // count as no filter.
    wivGeoBox_ExtendByPoint(point, 20, 10);
    // The queries run while this array is being built, before the loop compares anything. In the
    // last case the text "1" leaves POIs 4 and 5, and map 5 then leaves only 5.
    struct {
        const char* what;
        V got, want;
    } cases[] = {
        {"everything live, in id order", POIs(nullptr), V({1, 2, 4, 5, 6})},
        {"empty name", POIs(u""), V({1, 2, 4, 5, 6})},
        {"map 5", POIs(nullptr, 5), V({1, 5})},
        {"ASCII case ignored", POIs(u"lake"), V({1})},
        {"apostrophes are plain text", POIs(u"O'Brien"), V({2})},
        {"a percent sign matches itself only", POIs(u"100%"), V({4})},
        {"an underscore matches itself only", POIs(u"a_b"), V({6})},
        {"no match", POIs(u"x'); DROP TABLE POI; --"), V()},
        {"map box", POIs(nullptr, 0, {150, 150, 450, 450}), V({4, 5})},
        {"map box with equal x is ignored", POIs(nullptr, 0, {150, 150, 150, 450}),
         V({1, 2, 4, 5, 6})},
        {"geo box", POIs(nullptr, 0, {}, box), V({4, 5})},
        {"a box around one point is ignored", POIs(nullptr, 0, {}, point), V({1, 2, 4, 5, 6})},
        {"all together", POIs(u"1", 5, {0, 0, 1000, 1000}, box), V({5})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // The count is 6 because the deleted POI 3 keeps its place in the pool.
    EXPECT_EQ(store.GetDB()->GetPool(kKindPOI)->Count(false), 6u);  // the table is still there
}

TEST_F(Queries, OrderedKindsAndRelations) {
    // Types and maps come in fOrder order; view points too.
    for (int order : {3, 1, 2}) {
        // Ids 1, 2, 3 get fOrder 3, 1, 2, so sorting by fOrder yields 2, 3, 1 and cannot be
        // mistaken for id order.
        ASSERT_NE(Create<wivType_C>(store, kKindTypeD, [&](wivType_C* t) { t->fOrder = order; }),
                  nullptr);
        ASSERT_NE(Create<wivMap_C>(store, kKindMap,
                                   [&](wivMap_C* m) {
                                       m->fOrder = order;
                                       m->fMapGlobal = order == 1;
                                       m->fBeCal = order != 2;
                                       m->fParentID = order == 3 ? 0 : 1;
                                   }),
                  nullptr);
        ASSERT_NE(Create<wivViewPoint_C>(store, kKindVP,
                                         [&](wivViewPoint_C* v) {
                                             v->fOrder = order;
                                             v->fParentID = 7;
                                             v->fPOIID = order == 2 ? 4 : 0;
                                         }),
                  nullptr);
    }
    wivObjList types, pois, maps, global, calibrated, sub, vps, vpsOfPoi;
    EXPECT_EQ(db->SelectAll(types, kKindTypeD), 3);
    EXPECT_EQ(Ids(types), V({2, 3, 1}));
    EXPECT_EQ(db->SelectAll(pois, kKindPOI), 5);
    EXPECT_EQ(Ids(pois), V({1, 2, 4, 5, 6}));
    db->SelectMap(maps, kKindMap, 0, 0, 0, nullptr);
    EXPECT_EQ(Ids(maps), V({2, 3, 1}));
    db->SelectMap(global, kKindMap, 2, 0, 0, nullptr);
    EXPECT_EQ(Ids(global), V({2}));
    // Maps 1 and 3 are not global, and maps 1 and 2 have fBeCal set; only map 1 meets both
    // conditions.
    db->SelectMap(calibrated, kKindMap, 1, 2, 0, nullptr);
    EXPECT_EQ(Ids(calibrated), V({1}));
    db->SelectMap(sub, kKindMap, 0, 0, 1, nullptr);
    EXPECT_EQ(Ids(sub), V({2, 3}));
    db->SelectVP(vps, kKindVP, 7, 0, 0, nullptr);
    EXPECT_EQ(Ids(vps), V({2, 3, 1}));
    db->SelectVP(vpsOfPoi, kKindVP, 7, 4, 0, nullptr);
    EXPECT_EQ(Ids(vpsOfPoi), V({3}));

    // POIs of map 5 by relation, with fMapID bound.
    StatementLog log(db->GetConnection()->GetHandle());
    wivObjList byMap;
    EXPECT_EQ(db->SelectByRelation(byMap, kKindPOI, kKindMap, 5, 0, 0), 2);
    EXPECT_EQ(Ids(byMap), V({1, 5}));
    // Take also empties the log, which the later check for no statements relies on.
    std::vector<std::string> statements = log.Take();
    ASSERT_EQ(statements.size(), 1u);
    // The text is compared exactly, down to the two spaces before the semicolon.
    EXPECT_EQ(statements[0], "SELECT fID FROM POI WHERE fZero=0 AND fMapID=?  ;");
    // Pairs that relate nothing run no statement.
    wivObjList none;
    EXPECT_EQ(db->SelectByRelation(none, kKindGPSLog, kKindWP, 1, 0, 0), 0);
    EXPECT_EQ(db->SelectByRelation(none, kKindPOI, kKindLine, 1, 0, 0), 0);
    // The second relation alone would match POIs 1 and 5, yet a first relation that leads nowhere
    // makes the whole query empty.
    EXPECT_EQ(db->SelectByRelation(none, kKindPOI, 0, 1, kKindMap, 5), 0);
    EXPECT_TRUE(log.Take().empty());
    // Two relations at once.
    wivObjList both;
    // All three view points have parent 7, but only the third has fPOIID 4, so the two relations
    // are joined by AND.
    EXPECT_EQ(db->SelectByRelation(both, kKindVP, kKindLine, 7, kKindPOI, 4), 1);
    EXPECT_EQ(Ids(both), V({3}));
    // The first argument is a layout, not a kind; a pair without a relation gives null.
    EXPECT_EQ(Narrow(db->RelationColumn(kLayoutLine, kKindVP)), "fVPID");
    EXPECT_EQ(db->RelationColumn(kLayoutLine, kKindWP), nullptr);
}

TEST_F(Queries, WaypointsLinesAndProperties) {
    for (int i = 1; i <= 12; ++i) {
        ASSERT_NE(Create<wivWayPoint_C>(store, kKindWP,
                                        [&](wivWayPoint_C* w) {
                                            w->fParentID = i <= 10 ? 1 : 2;
                                            // Order runs against the ids: waypoint 12 has fOrder 1
                                            // and waypoint 1 has fOrder 12.
                                            w->fOrder = 13 - i;
                                            w->fLongitude = i;
                                            w->fLatitude = 50;
                                            w->fPosX = i;
                                            w->fPosY = i;
                                        }),
                  nullptr);
    }
    wivObjList all, range, ignored, geo;
    wivGeoBox box;
    wivGeoBox_SetRect(box, 2.5, 49, 4.5, 51);
    db->SelectWP(all, kKindWP, 1, 0, {}, {}, 0, 0);
    EXPECT_EQ(Ids(all), V({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));  // by fOrder
    // Parent 0 means any parent: orders 1 to 3 are waypoints 12 and 11 of parent 2 and waypoint 10
    // of parent 1.
    db->SelectWP(range, kKindWP, 0, 0, {}, {}, 1, 3);
    EXPECT_EQ(Ids(range), V({12, 11, 10}));
    db->SelectWP(ignored, kKindWP, 2, 0, {}, {}, 0, 3);  // from 0: no order condition
    EXPECT_EQ(Ids(ignored), V({12, 11}));
    // The map box admits all twelve; the geographic box keeps longitudes 3 and 4, with waypoint 4
    // first because its fOrder is 9 against 10.
    db->SelectWP(geo, kKindWP, 0, 0, {0, 0, 100, 100}, box, 0, -1);
    EXPECT_EQ(Ids(geo), V({4, 3}));

    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(Create<wivLine_C>(store, kKindLine,
                                    [&](wivLine_C* l) {
                                        // The false argument leaves the writing to Create, which
                                        // stores the record once this callback has filled it.
                                        wivObj_SetText(l, &wivLine_C::fName,
                                                       i == 2 ? u"Alps 2024" : u"Harbour", false);
                                        l->fIsGroup = i == 1;
                                        l->fParentID = i == 1 ? 0 : 1;
                                    }),
                  nullptr);
    }
    wivObjList groups, children, named;
    db->SelectLine(groups, kKindLine, 0, 0, true, 0, nullptr);
    EXPECT_EQ(Ids(groups), V({1}));
    db->SelectLine(children, kKindLine, 1, 0, false, 0, nullptr);
    EXPECT_EQ(Ids(children), V({2, 3}));
    db->SelectLine(named, kKindLine, 0, 0, false, 0, u"ALPS");
    EXPECT_EQ(Ids(named), V({2}));

    // Properties 1 and 3 belong to POI 4 and property 2 to POI 5.
    for (uint32_t owner : {4u, 5u, 4u}) {
        ASSERT_NE(Create<wivPropInt_C>(store, kKindPropInt,
                                       [&](wivPropInt_C* p) {
                                           p->fObjType = kKindPOI;
                                           p->fObjID = owner;
                                       }),
                  nullptr);
    }
    wivObjList props, wrongKind, cps;
    EXPECT_EQ(db->SelectProperties(props, kKindPropInt, kKindPOI, 4), 2);
    EXPECT_EQ(Ids(props), V({1, 3}));
    // POI is not a property kind, so nothing is selected even though POI 4 exists.
    EXPECT_EQ(db->SelectProperties(wrongKind, kKindPOI, kKindPOI, 4), 0);
    EXPECT_EQ(db->SelectPOI(cps, kKindCP, 0, nullptr, {}, {}), 0);  // refused: another layout
    EXPECT_EQ(db->SelectCP(cps, kKindCP, 0, nullptr, {}, {}), 0);   // no calibration points
}

}  // namespace
