/*
 * Deletes one object of a small project and checks which records go with it and which stay. For
 * each entry of a table, a new project is built by Project::Build, the entry's action runs, and
 * Check compares the records with the entry's list, first in memory and again after the project
 * has been reopened. The expectations name records by kind and id, and the ids follow from the
 * order of the calls in Build, so that order must not change. A second test covers types and maps
 * whose parent links form a circle.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "store/objects/category.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/map_record.h"
#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "tests/store/project_fixture.h"

using namespace storetest;

namespace {

// Longitude comes first, then latitude; the altitude is the same 500 for every position, as no
// case looks at it.
wivGeoPos Pos(double lon, double lat) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, 500.0);
    return p;
}

// The project every case starts from; the comments give the ids, which the expectations use.
struct Project {
    // The pointers come from the store the project was built in. Checks that run after Reopen
    // therefore find their records by kind and id.
    wivType_C *placeMark, *hut, *alpineHut, *route;   // types 1-4
    wivFieldDef_C *rating, *beds, *season, *surface;  // ValD 1-4
    wivMap_C *global, *valley, *sketch;               // maps 1-3
    wivPOI_C *cabin, *summit, *spring;                // POIs 1-3
    wivLine_C *track, *branch;                        // lines 1-2
    wivViewPoint_C *atCabin, *atEnd;                  // VPs 1-2
    wivTagDef_C* category;                            // TagD 1
    wivVStyle_C *cabinStyle, *shared;                 // VStyle 1-2

    // Needs an empty store, since the ids start at 1 for each kind. A new record should go after
    // the others of its kind; put earlier, it shifts the ids that the table of cases relies on.
    void Build(wivStore* s) {
        // Place Mark is the parent of Hut and Hut of Alpine hut, so deleting Hut has a type above
        // it and one below. Route stands apart and is for lines.
        placeMark =
            wivStore_CreateType(s, u"Place Mark", u"Place Mark", nullptr, nullptr, kKindPOI, true);
        hut = wivStore_CreateType(s, u"Hut", u"hut", placeMark, nullptr, 0, false);
        alpineHut = wivStore_CreateType(s, u"Alpine hut", u"hut", hut, nullptr, 0, false);
        route = wivStore_CreateType(s, u"Route", u"DefaultRouteIcon", nullptr, nullptr, kKindLine,
                                    true);
        // A field belongs to a type and can be filled in on objects of the types below it. Beds
        // and Season are both on Hut and form a chain with Beds at its head, which the field
        // definition case takes apart.
        rating = wivValD_Create(s, u"Rating", placeMark, kKindPOI, nullptr, false);
        beds = wivValD_Create(s, u"Beds", hut, kKindPOI, nullptr, false);
        season = wivValD_Create(s, u"Season", hut, kKindPOI, nullptr, false);
        surface = wivValD_Create(s, u"Surface", route, kKindLine, nullptr, false);

        global = wivStore_CreateMap(s, u"GLOBAL", u"", nullptr, true);
        valley = wivMap_Create(s, u"Valley", u"valley.jpg", nullptr, nullptr);
        // Sketch is a child of Valley and gets no corners. That is what makes the case of the map
        // that cannot hand on its contents fail.
        sketch = wivMap_Create(s, u"Sketch", u"sketch.png", valley, nullptr);
        wivGeoBox box;
        wivGeoBox_SetRect(box, 7.0, 46.0, 8.0, 47.0);
        wivMap_SetCorners(valley, box);
        // Both calibration points use the same pixel. The cases check just that the two records go
        // with their map.
        wivPoint px;
        wivPoint_Set(px, 10, 10);
        wivCP_Create(s, u"nw", valley, px, Pos(7.0, 47.0));  // CP 1
        wivCP_Create(s, u"se", valley, px, Pos(8.0, 46.0));  // CP 2

        // The three POIs spread over three types and three maps, so each deletion of a type or map
        // takes some of them and leaves others.
        cabin = wivStore_CreatePOI(s, u"Cabin", {}, Pos(7.5, 46.5), 0, hut, valley);
        summit = wivStore_CreatePOI(s, u"Summit", {}, Pos(7.6, 46.6), 0, alpineHut, global);
        spring = wivStore_CreatePOI(s, u"Spring", {}, Pos(7.7, 46.7), 0, placeMark, sketch);
        // Cabin has one value from its own type's field and one from the parent type's. Summit is
        // an Alpine hut with a value for a field of Hut.
        wivVal_CreateIn(s, u"4", cabin, beds);          // Val 1
        wivVal_CreateIn(s, u"good", cabin, rating);     // Val 2
        wivVal_CreateIn(s, u"summer", summit, season);  // Val 3

        track = wivStore_CreateLine(s, u"Track", false, route, nullptr, nullptr, valley);
        wivWayPoint_C* next = nullptr;
        // Runs backwards so that each waypoint's successor exists when the waypoint is created.
        // The ids thus run against the order: WP 1 has order 3, WP 2 has order 2 and points to WP
        // 1, WP 3 has order 1 and points to WP 2.
        for (int i = 3; i >= 1; --i) {  // WP 1-3 (3 first), GPSLog 1-3
            wivGPSLog_C* log = wivStore_CreateGPSLog(s, 0x01D9A0B0u, i, 5.0, 0, 0, 0);
            wivWayPointFields fields;
            fields.line = track;
            fields.pos = Pos(7.5, 46.5);
            fields.order = i;
            fields.map = valley;
            fields.next = next;
            fields.log = log;
            next = wivStore_CreateWayPoint(s, fields);
        }
        // Because of the backward loop the track starts at waypoint 3 and ends at waypoint 1.
        wivObj_SetField(track, &wivLine_C::f1stWPID, 3, true);
        wivObj_SetField(track, &wivLine_C::fLstWPID, 1, true);
        // Ties the start of the track to the cabin. Through this view point the deletion of the
        // cabin reaches the branch. The 10 is the kind number of waypoints.
        atCabin = wivVP_Create(s, u"at cabin", nullptr, track, cabin, Find<wivWayPoint_C>(s, 10, 3),
                               nullptr);
        atEnd = wivVP_Create(s, u"end", nullptr, track, nullptr, Find<wivWayPoint_C>(s, 10, 1),
                             nullptr);
        // The branch hangs on the view point at the cabin, so it goes whenever that view point
        // goes, be it through the POI, the track or the view point itself.
        branch = wivStore_CreateLine(s, u"Branch", false, route, nullptr, atCabin, valley);
        wivWayPointFields fields;
        fields.line = branch;
        fields.pos = Pos(7.5, 46.5);
        fields.order = 1;
        fields.map = valley;
        auto* w4 = wivStore_CreateWayPoint(s, fields);  // WP 4, no logger data
        // The branch has a single waypoint, which is both its first and its last.
        wivObj_SetField(branch, &wivLine_C::f1stWPID, w4->m_id, true);
        wivObj_SetField(branch, &wivLine_C::fLstWPID, w4->m_id, true);
        // Val 4 hangs on a line and Val 5 on a view point, to show that values go with owners
        // other than POIs.
        wivVal_CreateIn(s, u"gravel", track, surface);           // Val 4
        wivVal_CreateIn(s, u"nice", atCabin, rating);            // Val 5
        wivObj_SetAnnotation(cabin, u"closed in winter");        // PropText 1
        wivStore_CreatePropInt(s, track, u"t1", 0x01D9A0B0, 0);  // PropInt 1

        // The category takes up a text property besides its tag definition, so the cabin's
        // annotation is PropText 1 and the category's is 2. Deleting the category must remove just
        // the second.
        category = wivCategory_Create(s, u"1", u"Huts", nullptr);  // PropText 2
        wivCategory_TagObject(category, cabin);                    // NTag 1
        wivCategory_TagObject(category, track);                    // NTag 2
        wivStore_CreateTag(s, kKindFTag, cabin,
                           wivStore_CreateTagDef(s, kKindFileD, u"p.jpg", nullptr, 5, nullptr));

        // The cabin has a style to itself, while Summit and Spring share one. An unlinked style is
        // expected to go in the first case and to stay in the second, where another object still
        // uses it.
        cabinStyle = wivObj_EnsureOwnVStyle(s, cabin);  // VStyle 1, VSTag 1
        shared = wivObj_EnsureOwnVStyle(s, summit);     // VStyle 2, VSTag 2
        wivVStyle_Link(spring, shared);                 // VSTag 3
    }

    // The cast is not checked: R has to be the class that belongs to the kind.
    template <class R>
    static R* Find(wivStore* s, int kind, uint32_t id) {
        return static_cast<R*>(wivStore_FindObject(s, kind, id));
    }
};

// A record by kind and id, and whether it must still be live after the action.
struct Expect {
    int kind;
    uint32_t id;
    bool live;
};

// One row of the table. Its expectations list the records that must go and also near ones that
// must stay, so a deletion that reaches too far fails as well.
struct CascadeCase {
    const char* what;
    // Does the deletion through the pointers of the project, which are still valid at that moment.
    // Some actions also check the result of the call or prepare the project first.
    std::function<void(Project&)> act;
    std::vector<Expect> expect;
    // Fields of records that stay, as "kind:id:field text".
    std::function<void(wivStore*)> fields;
};

class DeleteCascades : public ProjectStore {
  protected:
    // Runs twice for each case with the same expectations; the text in when tells a deletion that
    // went wrong in memory from one that was not saved.
    void Check(const CascadeCase& c, const char* when) {
        for (const Expect& e : c.expect) {
            EXPECT_EQ(Live(e.kind, e.id), e.live)
                << c.what << " (" << when << "): kind " << e.kind << " id " << e.id;
        }
        // Cases without field checks pass nullptr, which leaves the function empty; calling an
        // empty std::function throws.
        if (c.fields) c.fields(&store);
    }
};

template <class R>
R* Get(wivStore* s, int kind, uint32_t id) {
    return static_cast<R*>(wivStore_FindObject(s, kind, id));
}

TEST_F(DeleteCascades, TableOfCases) {
    // The first case shows the longest chain: the cabin takes its values, tags, annotation and
    // style along, and its view point VP 1. VP 1 in turn takes its own value, and the branch with
    // waypoint 4. The track the view point stood on stays.
    const CascadeCase cases[] = {
        {"POI",
         [](Project& p) { wivPOI_Delete(p.cabin); },
         {{kKindPOI, 1, false},
          {kKindVal, 1, false},
          {kKindVal, 2, false},
          {kKindNTag, 1, false},
          {kKindFTag, 1, false},
          {kKindPropText, 1, false},
          {kKindVStyle, 1, false},
          {kKindVSTag, 1, false},
          {kKindVP, 1, false},
          {kKindVal, 5, false},
          {kKindLine, 2, false},
          {kKindWP, 4, false},
          {kKindLine, 1, true},
          {kKindVP, 2, true},
          {kKindNTag, 2, true},
          {kKindTagD, 1, true},
          {kKindVStyle, 2, true},
          {kKindPOI, 2, true}},
         [](wivStore* s) {
             // With view point 1 gone, view point 2 is the one left on the track and so becomes
             // both its start and its end.
             auto* track = Get<wivLine_C>(s, kKindLine, 1);
             EXPECT_EQ(track->fStartID, 2u);
             EXPECT_EQ(track->fEndID, 2u);
         }},
        {"line without its POIs",
         [](Project& p) { wivLine_Delete(p.track, false); },
         {{kKindLine, 1, false},
          {kKindWP, 1, false},
          {kKindWP, 2, false},
          {kKindWP, 3, false},
          {kKindGPSLog, 1, false},
          {kKindGPSLog, 3, false},
          {kKindVP, 1, false},
          {kKindVP, 2, false},
          {kKindVal, 5, false},
          {kKindLine, 2, false},
          {kKindWP, 4, false},
          {kKindVal, 4, false},
          {kKindNTag, 2, false},
          {kKindPropInt, 1, false},
          {kKindPOI, 1, true},
          {kKindNTag, 1, true},
          {kKindValD, 4, true}},
         nullptr},
        {"line with its POIs",
         [](Project& p) { wivLine_Delete(p.track, true); },
         {{kKindLine, 1, false},
          {kKindPOI, 1, false},
          {kKindVal, 1, false},
          {kKindPOI, 2, true},
          {kKindPOI, 3, true}},
         nullptr},
        {"view point",
         [](Project& p) { wivVP_Delete(p.atCabin); },
         {{kKindVP, 1, false},
          {kKindVal, 5, false},
          {kKindLine, 2, false},
          {kKindWP, 4, false},
          {kKindVP, 2, true},
          {kKindLine, 1, true},
          {kKindPOI, 1, true},
          {kKindWP, 3, true}},
         [](wivStore* s) {
             // The track ends up as in the POI case, but here the cabin itself stays.
             auto* track = Get<wivLine_C>(s, kKindLine, 1);
             EXPECT_EQ(track->fStartID, 2u);
             EXPECT_EQ(track->fEndID, 2u);
         }},
        {"field definition",
         [](Project& p) { wivValD_Delete(p.beds); },
         {{kKindValD, 2, false},
          {kKindVal, 1, false},
          {kKindValD, 3, true},
          {kKindVal, 3, true},
          {kKindVal, 2, true}},
         [](wivStore* s) {
             // Hut's list of fields began with definition 2. After its deletion the type has to
             // point to definition 3, whose previous id of 0 makes it the new head.
             EXPECT_EQ(Get<wivType_C>(s, kKindTypeD, 2)->fValID, 3u);
             EXPECT_EQ(Get<wivFieldDef_C>(s, kKindValD, 3)->fPrevID, 0u);
         }},
        {"type with its objects",
         [](Project& p) { wivType_Delete(p.hut, true); },
         {{kKindTypeD, 2, false},
          {kKindTypeD, 3, false},
          {kKindPOI, 1, false},
          {kKindPOI, 2, false},
          {kKindValD, 2, false},
          {kKindValD, 3, false},
          {kKindVal, 1, false},
          {kKindVal, 3, false},
          {kKindVP, 1, false},
          {kKindTypeD, 1, true},
          {kKindPOI, 3, true},
          {kKindValD, 1, true},
          {kKindLine, 1, true}},
         nullptr},
        // The objects of the type and of its child type move up to the type's parent, keeping
        // the values of the parent's definitions only.
        {"type keeping its objects",
         [](Project& p) { wivType_Delete(p.hut, false); },
         {{kKindTypeD, 2, false},
          {kKindTypeD, 3, false},
          {kKindValD, 2, false},
          {kKindValD, 3, false},
          {kKindVal, 1, false},
          {kKindVal, 3, false},
          {kKindPOI, 1, true},
          {kKindPOI, 2, true},
          {kKindVal, 2, true}},
         [](wivStore* s) {
             // Both POIs land on Place Mark (1), though Summit was two levels below it. Their
             // values for Beds and Season are gone; Val 2 stays because Rating belongs to Place
             // Mark.
             EXPECT_EQ(Get<wivPOI_C>(s, kKindPOI, 1)->fTypeID, 1u);
             EXPECT_EQ(Get<wivPOI_C>(s, kKindPOI, 2)->fTypeID, 1u);
         }},
        // A line on another map keeps its waypoint on the deleted map, which goes to the
        // global map: a map made later must not take it over with the id.
        {"map with its contents",
         [](Project& p) {
             wivStore* s = wivObj_GetStore(p.valley);
             // The line lies on the global map and its one waypoint on Valley, so the line
             // survives the deletion while the waypoint loses its map.
             auto* elsewhere =
                 wivStore_CreateLine(s, u"Elsewhere", false, p.route, nullptr, nullptr, p.global);
             wivWayPointFields fields;
             fields.line = elsewhere;
             fields.pos = Pos(7.5, 46.5);
             fields.order = 1;
             fields.map = p.valley;
             wivStore_CreateWayPoint(s, fields);  // WP 5
             EXPECT_TRUE(wivMap_Delete(p.valley, true));
         },
         {{kKindMap, 2, false},
          {kKindMap, 3, false},
          {kKindCP, 1, false},
          {kKindCP, 2, false},
          {kKindPOI, 1, false},
          {kKindPOI, 3, false},
          {kKindLine, 1, false},
          {kKindLine, 2, false},
          {kKindMap, 1, true},
          {kKindPOI, 2, true},
          {kKindLine, 3, true},
          {kKindWP, 5, true}},
         [](wivStore* s) { EXPECT_EQ(Get<wivWayPoint_C>(s, kKindWP, 5)->fMapID, 1u); }},
        // The uncalibrated child map could not hand its POI to the global map: nothing goes.
        {"map keeping contents it cannot keep",
         [](Project& p) { EXPECT_FALSE(wivMap_Delete(p.valley, false)); },
         {{kKindMap, 2, true}, {kKindMap, 3, true}, {kKindCP, 1, true}, {kKindPOI, 3, true}},
         nullptr},
        {"map keeping its contents",
         [](Project& p) {
             // Takes Spring off the uncalibrated Sketch beforehand. With nothing left there that
             // cannot be handed over, the deletion that was refused in the case above goes
             // through.
             wivObj_SetField(p.spring, &wivPOI_C::fMapID, p.global->m_id, true);
             EXPECT_TRUE(wivMap_Delete(p.valley, false));
         },
         {{kKindMap, 2, false},
          {kKindMap, 3, false},
          {kKindCP, 1, false},
          {kKindPOI, 1, true},
          {kKindLine, 1, true},
          {kKindLine, 2, true}},
         [](wivStore* s) {
             // Map 1 is the global map, which takes over whatever was on the deleted one.
             EXPECT_EQ(Get<wivPOI_C>(s, kKindPOI, 1)->fMapID, 1u);
             EXPECT_EQ(Get<wivLine_C>(s, kKindLine, 1)->fMapID, 1u);
             // The waypoints go with their lines.
             for (uint32_t id = 1; id <= 4; ++id) {
                 EXPECT_EQ(Get<wivWayPoint_C>(s, kKindWP, id)->fMapID, 1u) << "WP " << id;
             }
         }},
        {"the global map",
         [](Project& p) { EXPECT_FALSE(wivMap_Delete(p.global, true)); },
         {{kKindMap, 1, true}, {kKindPOI, 2, true}},
         nullptr},
        {"category",
         [](Project& p) { wivCategory_Delete(p.category); },
         {{kKindTagD, 1, false},
          {kKindNTag, 1, false},
          {kKindNTag, 2, false},
          {kKindPropText, 2, false},
          {kKindPOI, 1, true},
          {kKindLine, 1, true},
          {kKindPropText, 1, true}},
         nullptr},
        {"own style of an object",
         [](Project& p) { wivVStyle_Unlink(p.cabinStyle, p.cabin); },
         {{kKindVSTag, 1, false}, {kKindVStyle, 1, false}, {kKindPOI, 1, true}},
         nullptr},
        {"shared style of one of its objects",
         [](Project& p) { wivVStyle_Unlink(p.shared, p.summit); },
         {{kKindVSTag, 2, false}, {kKindVStyle, 2, true}, {kKindVSTag, 3, true}},
         nullptr},
    };
    for (const CascadeCase& c : cases) {
        // Every case gets a new file, so the ids start at 1 again and nothing carries over from
        // the case before. The store is closed first, as it has the file open.
        store.Close();
        std::remove(Path().c_str());
        ASSERT_TRUE(Open());
        Project p{};
        p.Build(&store);
        // Guards the ids: if Build made a different number of waypoints or style links, the case
        // stops here and not with misleading failures further down.
        ASSERT_EQ(store.GetPool(kKindWP)->Count(true), 4u) << c.what;
        ASSERT_EQ(store.GetPool(kKindVSTag)->Count(true), 3u) << c.what;
        c.act(p);
        Check(c, "in memory");
        // The pointers in p are not used past this point.
        Reopen();
        Check(c, "after reopen");
    }
}

}  // namespace

namespace {

// Parent links of a damaged file may run in a circle; deleting such a type or map ends, and
// what was on them is deleted or left on a live parent, never on a deleted one.
TEST_F(DeleteCascades, ParentCirclesOfADamagedFile) {
    wivType_C* a = wivStore_CreateType(&store, u"A", u"a", nullptr, nullptr, kKindPOI, false);
    wivType_C* b = wivStore_CreateType(&store, u"B", u"b", a, nullptr, 0, false);
    // B was created below A, and now A is put below B. A circle cannot come from creating types,
    // as a parent has to exist first, so the link is set directly.
    wivObj_SetField(a, &wivType_C::fParentID, b->m_id, true);
    wivPOI_C* onA = wivStore_CreatePOI(&store, u"on A", {}, Pos(7.5, 46.5), 0, a, nullptr);
    wivPOI_C* onB = wivStore_CreatePOI(&store, u"on B", {}, Pos(7.6, 46.6), 0, b, nullptr);
    // Keeps the objects, which would normally move up to the parent type. Here the parent is also
    // a child of A and is deleted with it.
    wivType_Delete(a, false);
    EXPECT_TRUE(a->m_deleted);
    EXPECT_TRUE(b->m_deleted);
    // No live type is left in the circle, so both POIs end with type 0, which stands for none.
    EXPECT_EQ(onA->fTypeID, 0u);
    EXPECT_EQ(onB->fTypeID, 0u);

    // The kept POI needs a live map to go to, hence the global map.
    wivMap_C* global = wivStore_CreateMap(&store, u"GLOBAL", u"", nullptr, true);
    wivMap_C* m1 = wivMap_Create(&store, u"m1", u"m1.jpg", nullptr, nullptr);
    wivMap_C* m2 = wivMap_Create(&store, u"m2", u"m2.jpg", m1, nullptr);
    wivObj_SetField(m1, &wivMap_C::fParentID, m2->m_id, true);
    wivGeoBox box;
    wivGeoBox_SetRect(box, 7.0, 46.0, 8.0, 47.0);
    // Both maps need corners, since contents of a map without them cannot be handed to the global
    // map and the deletion would be refused.
    wivMap_SetCorners(m1, box);
    wivMap_SetCorners(m2, box);
    wivPOI_C* onM2 = wivStore_CreatePOI(&store, u"on m2", {}, Pos(7.5, 46.5), 0, nullptr, m2);
    EXPECT_TRUE(wivMap_Delete(m1, false));
    EXPECT_TRUE(m1->m_deleted);
    EXPECT_TRUE(m2->m_deleted);
    // The POI was on m2, not on the map the call names, and still reaches the global map.
    EXPECT_EQ(onM2->fMapID, global->m_id);
}

}  // namespace
