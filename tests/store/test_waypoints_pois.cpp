// Waypoints and POIs: the chain kept by creation, deletion and moves, the walk at a zoom level,
// type changes with their field values, files, tags and start times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/store_creators.h"
#include "store/objects/view_point.h"
#include "tests/store/line_test_util.h"

namespace {

using linetest::Pos;
using linetest::Project;
using linetest::Px;

// Passing no predecessor appends to the end of the line; otherwise the new waypoint goes right
// behind the one given.
wivWayPoint_C* Add(Project& p, wivLine_C* line, double lon, wivWayPoint_C* after = nullptr) {
    wivNewWayPoint wp{line, Px(1, 1), Pos(lon, 45.0)};
    wp.order = 1;
    return wivWayPoint_Create(&p.db, wp, after);
}

TEST(WayPoints, CreationKeepsTheChainEnds) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivWayPoint_C* a = Add(p, line, 1.0);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a->m_id, line->f1stWPID);
    EXPECT_EQ(a->m_id, line->fLstWPID);
    // c is made before b, so b has to be linked in between: a to b, b to c, with c still the last
    // waypoint of the line.
    wivWayPoint_C* c = Add(p, line, 3.0);
    wivWayPoint_C* b = Add(p, line, 2.0, a);
    EXPECT_EQ(a->m_id, line->f1stWPID);
    EXPECT_EQ(c->m_id, line->fLstWPID);
    EXPECT_EQ(b->m_id, a->fNextID);
    EXPECT_EQ(c->m_id, b->fNextID);
    EXPECT_EQ(0u, c->fNextID);
    // The chain is in the file, not only in memory.
    p.Reopen();
    // The line is looked up afresh after reopening; longitude 2.0 in the middle shows that chain
    // order, not creation order, was stored.
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
    ASSERT_EQ(3u, chain.size());
    EXPECT_EQ(2.0, chain[1]->fLongitude);
}

TEST(WayPoints, CreationRefusals) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivLine_C* other = p.NewLine();
    wivWayPoint_C* foreign = Add(p, other, 1.0);
    // A longitude of 200 is beyond 180 and is refused by itself, yet accepted once a map comes
    // with it.
    struct {
        const char* name;
        wivProjectDB* db;
        wivLine_C* line;
        double lon;
        wivMap_C* map;
        wivWayPoint_C* after;
        bool made;
    } cases[] = {
        {"no database", nullptr, line, 1.0, nullptr, nullptr, false},
        {"no line", &p.db, nullptr, 1.0, nullptr, nullptr, false},
        {"invalid position without a map", &p.db, line, 200.0, nullptr, nullptr, false},
        {"invalid position on a map", &p.db, line, 200.0, p.db.GetGlobalMap(), nullptr, true},
        {"predecessor on another line", &p.db, line, 1.0, nullptr, foreign, false},
    };
    for (const auto& c : cases) {
        wivNewWayPoint spec{c.line, Px(1, 1), Pos(c.lon, 45.0)};
        spec.map = c.map;
        wivWayPoint_C* wp = wivWayPoint_Create(c.db, spec, c.after);
        EXPECT_EQ(c.made, wp != nullptr) << c.name;
    }
    // The refused insertion behind foreign must leave the other line as it was, with foreign still
    // at its end.
    EXPECT_EQ(foreign->m_id, other->fLstWPID);
}

TEST(WayPoints, OrderValues) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivNewWayPoint spec{line, Px(1, 1), Pos(1, 1)};
    spec.order = 5;
    wivWayPoint_C* plain = wivWayPoint_Create(&p.db, spec, nullptr);
    // The mark adds 65536 to the order: 65536 + 5 is 65541. The waypoint then put at the front of
    // the filled line gets the negative of that, -65541, because the flag is still set in spec.
    spec.markFlag = 1;
    wivWayPoint_C* marked = wivWayPoint_Create(&p.db, spec, nullptr);
    wivWayPoint_C* front = wivWayPoint_CreateOnLine(&p.db, spec);
    EXPECT_EQ(5, plain->fOrder);
    EXPECT_EQ(65541, marked->fOrder);
    EXPECT_EQ(-65541, front->fOrder);
    EXPECT_EQ(front->m_id, line->f1stWPID);
    EXPECT_EQ(plain->m_id, front->fNextID);
    // On an empty line the front is just the first waypoint, its order as given.
    wivLine_C* empty = p.NewLine();
    spec.line = empty;
    // Cleared so that the order comes out as the bare 5; with the mark it would carry the 65536
    // too.
    spec.markFlag = 0;
    wivWayPoint_C* only = wivWayPoint_CreateOnLine(&p.db, spec);
    EXPECT_EQ(5, only->fOrder);
    EXPECT_EQ(only->m_id, empty->fLstWPID);
}

TEST(WayPoints, LogRecordTravelsWithTheWaypoint) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivLogValues log;
    log.timeHigh = 30000000u;
    log.timeLow = 123u;
    log.speed = 42.5;
    wivWayPoint_C* wp = wivWayPoint_CreateWithLog(&p.db, {line, Px(1, 1), Pos(1, 1)}, nullptr, log);
    ASSERT_NE(nullptr, wp);
    uint32_t high = 0, low = 0;
    double speed = 0;
    ASSERT_TRUE(wivWayPoint_GetLogData(wp, &high, &low, &speed));
    EXPECT_EQ(30000000u, high);
    EXPECT_EQ(123u, low);
    EXPECT_EQ(42.5, speed);
    const uint32_t logId = wp->fGPSLogID;
    wivWayPoint_Delete(wp);
    // Deleting marks a record and does not remove it, so the lookup by id still finds it, with
    // m_deleted set.
    EXPECT_TRUE(wivStore_FindObject(p.store(), kKindGPSLog, logId)->m_deleted);
    // It was the only waypoint, so both ends of the chain go back to 0, the id for none.
    EXPECT_EQ(0u, line->f1stWPID);
    EXPECT_EQ(0u, line->fLstWPID);
}

// A deleted waypoint's id goes to the next waypoint made: view points left naming it would
// then show that one. They move to the waypoint before it (after it for the line's first), so
// the chain of view points stays in waypoint order.
TEST(WayPoints, ViewPointsOfADeletedWaypointMoveToANeighbour) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps;
    for (int i = 0; i < 5; ++i) wps.push_back(Add(p, line, 1.0 + i));
    auto at = [&](int i, const char16_t* name) {
        return wivVP_CreateAtWayPoint(p.store(), name, p.type, line, nullptr, wps[i]);
    };
    wivViewPoint_C* first = at(0, u"first");
    wivViewPoint_C* one = at(1, u"one");
    wivViewPoint_C* two = at(2, u"two");
    // Placed behind two on the same waypoint, so that one deletion has to move more than one view
    // point.
    wivViewPoint_C* twoB = wivVP_Create(p.store(), u"two b", p.type, line, nullptr, wps[2], two);
    wivViewPoint_C* four = at(4, u"four");

    wivWayPoint_Delete(wps[2]);
    EXPECT_EQ(wps[1]->m_id, two->fWPID);
    EXPECT_EQ(wps[1]->m_id, twoB->fWPID);
    // The first waypoint has nothing before it, so its view point goes forward to waypoint 1.
    wivWayPoint_Delete(wps[0]);
    EXPECT_EQ(wps[1]->m_id, first->fWPID);
    wivWayPoint_Delete(wps[4]);
    EXPECT_EQ(wps[3]->m_id, four->fWPID);
    wivObjList list;
    // Waypoint 1 now holds first, one, two and two b. first came from an earlier waypoint, so it
    // must stand ahead of one, which was there already.
    EXPECT_EQ(4, wivWayPoint_ListVPs(wps[1], list));
    EXPECT_EQ(first, wivWayPoint_GetFirstLinked(wps[1]));
    EXPECT_EQ(one->m_id, first->fVPID);

    // The ids come back with new waypoints, which carry no view points.
    for (int i = 0; i < 3; ++i) {
        // Three waypoints were deleted, so three new ones use up the freed ids; a view point still
        // naming an old id would show up in one of these lists.
        wivObjList none;
        EXPECT_EQ(0, wivWayPoint_ListVPs(Add(p, line, 9.0 + i), none));
    }
    const uint32_t twoId = two->m_id, oneWpId = wps[1]->m_id;
    p.Reopen();
    auto* reopened = static_cast<wivViewPoint_C*>(wivStore_FindObject(p.store(), kKindVP, twoId));
    EXPECT_EQ(oneWpId, reopened->fWPID);
}

TEST(WayPoints, DeletingTheFirstPassesTheStartTimeOn) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivLogValues log;
    log.timeHigh = 1;
    log.timeLow = 10;
    wivWayPoint_C* a = wivWayPoint_CreateWithLog(&p.db, {line, Px(1, 1), Pos(1, 1)}, nullptr, log);
    log.timeLow = 20;
    wivWayPoint_C* b = wivWayPoint_CreateWithLog(&p.db, {line, Px(1, 1), Pos(2, 1)}, nullptr, log);
    // Set to the log time of a, so the 20 read below can only come from b taking over as first.
    wivLine_SetStartTime(line, 1, 10);
    wivWayPoint_Delete(a);
    EXPECT_EQ(b->m_id, line->f1stWPID);
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivObj_GetStartTimeProps(line, &high, &low));
    EXPECT_EQ(20u, low);
}

TEST(WayPoints, MoveKeepsTheOldAltitudeForNoneGiven) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivWayPoint_C* wp = wivWayPoint_Create(&p.db, {line, Px(1, 1), Pos(1, 1, 250)}, nullptr);
    // The altitudes -10 and 0 count as none given. One waypoint goes through all rows, so 300
    // comes last: after it the 250 the other rows expect would be gone.
    struct {
        double alt;
        double kept;
    } cases[] = {{-10, 250}, {0, 250}, {300, 300}};
    for (const auto& c : cases) {
        wivWayPoint_Move(wp, Pos(2, 2, c.alt));
        EXPECT_EQ(c.kept, wp->fAltitude) << c.alt;
        EXPECT_EQ(2.0, wp->fLongitude);
    }
}

TEST(WayPoints, WalksAtAZoomLevel) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps;
    for (int i = 0; i < 8; ++i) wps.push_back(Add(p, line, 1.0 + i));
    // For level 3 a waypoint qualifies with a level from 0 to 3, here indexes 0, 4, 5 and 7; one
    // with level -1 is passed over whenever a filter is on.
    const int levels[] = {0, -1, 4, 17, 3, 2, -1, 0};
    for (int i = 0; i < 8; ++i) wps[i]->m_level = levels[i];
    EXPECT_EQ(wps[4], wivWayPoint_GetNext(wps[0], 3));
    EXPECT_EQ(wps[1], wivWayPoint_GetNext(wps[0], -1));
    EXPECT_EQ(wps[1], wivWayPoint_GetNext(wps[0], 30));  // outside 0 to 17: no filter
    EXPECT_EQ(wps[7], wivWayPoint_GetNext(wps[5], 0));
    // Forward, the walk ends with null when nothing is left; backward, it ends at the line's first
    // waypoint, whatever its level, as the last check shows.
    EXPECT_EQ(nullptr, wivWayPoint_GetNext(wps[7], 3));
    EXPECT_EQ(wps[5], wivWayPoint_GetPrev(wps[6], 3));
    EXPECT_EQ(wps[0], wivWayPoint_GetPrev(wps[4], 3));  // skips levels -1, 4 and 17
    EXPECT_EQ(wps[5], wivWayPoint_GetPrev(wps[6], -1));
    EXPECT_EQ(wps[0], wivWayPoint_GetPrev(wps[2], 3));
    EXPECT_EQ(nullptr, wivWayPoint_GetPrev(wps[0], 3));
    wps[0]->m_level = -1;
    EXPECT_EQ(wps[0], wivWayPoint_GetPrev(wps[2], 3));  // the line's first when none qualifies
}

// Across the leaves of a long line, with levels as the computation leaves them and with levels
// that hide whole leaves, the walk back finds what a walk from the line's start finds.
TEST(WayPoints, WalkBackAtALevelAgreesWithAWalkFromTheStart) {
    Project p;
    wivLine_C* line = p.NewLine();
    p.Append(line, linetest::Wander(1200, 11));
    wivLine_ComputeLevels(line);
    const std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
    // With fewer leaves the walk could not skip one whole leaf between two others, and the test
    // would show nothing about that.
    ASSERT_GT(wivLine_GetGroup(line)->m_childCount, 2);
    for (bool hideLeaves : {false, true}) {
        if (hideLeaves) {
            unsigned s = 5;
            // Random levels, then none at all across the second leaf, its first point included.
            for (size_t i = 1; i < 1040; ++i) {
                // A fixed seed makes the levels the same on every run. The unsigned product wraps,
                // % 19 gives 0 to 18, and taking 1 off gives -1 to 17.
                s = s * 1103515245u + 12345u;
                // Points 481 to 1039 get -1, a stretch that covers 511 to 1022 with room on both
                // sides; from 1040 on the computed levels stay, and chain[0] keeps its own
                // throughout.
                chain[i]->m_level = i > 480 ? -1 : int((s >> 16) % 19) - 1;
            }
        }
        for (int level : {0, 9, 17}) {
            // A plain forward scan carries the answer along: the nearest earlier point that
            // qualifies, or the first point as long as none does.
            wivWayPoint_C* expected = chain[0];
            for (size_t i = 1; i < chain.size(); ++i) {
                // Every fourth point, and the points around the leaves' boundaries.
                if (i % 4 == 0 || i % 511 < 2 || i % 511 == 510) {
                    ASSERT_EQ(expected, wivWayPoint_GetPrev(chain[i], level))
                        << "point " << i << " level " << level << " hidden " << hideLeaves;
                }
                const int l = wivWayPoint_GetLevel(chain[i]);
                // Updated after the check, because a point is not its own predecessor.
                if (l != -1 && l <= level) expected = chain[i];
            }
        }
    }
}

TEST(WayPoints, AttachedViewPoints) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps;
    for (int i = 0; i < 4; ++i) wps.push_back(Add(p, line, 1.0 + i));
    EXPECT_EQ(nullptr, wivWayPoint_GetFirstLinked(wps[1]));
    wivViewPoint_C* v1 = wivVP_CreateAtWayPoint(p.store(), u"a", p.type, line, nullptr, wps[1]);
    wivViewPoint_C* v2 = wivVP_Create(p.store(), u"b", p.type, line, nullptr, wps[1], v1);
    wivVP_CreateAtWayPoint(p.store(), u"c", p.type, line, nullptr, wps[3]);
    wivObjList list;
    EXPECT_EQ(2, wivWayPoint_ListVPs(wps[1], list));
    EXPECT_EQ(v1, wivWayPoint_GetFirstLinked(wps[1]));
    // Waypoint 2 has no view point, so the search goes back to waypoint 1 and takes the last one
    // there, v2. View point c sits on waypoint 3 itself and does not count, just as v1 and v2 do
    // not count for waypoint 1.
    EXPECT_EQ(v2, wivLine_FindVPBefore(line, wps[3]));
    EXPECT_EQ(nullptr, wivLine_FindVPBefore(line, wps[1]));
}

// --- POIs --------------------------------------------------------------------------------------

struct Types {
    wivType_C* c;
    wivType_C* a;   // under c
    wivType_C* b;   // under a
    wivType_C* s1;  // under c
    wivType_C* s2;  // under c
};

// c is the root and names the kind; the types below it pass 0 and their parent instead, so a
// parent has to be made before its children.
Types MakeTypes(Project& p) {
    Types t;
    t.c = wivStore_CreateType(p.store(), u"C", u"c.png", nullptr, nullptr, kKindPOI, false);
    t.a = wivStore_CreateType(p.store(), u"A", u"a.png", t.c, nullptr, 0, false);
    t.b = wivStore_CreateType(p.store(), u"B", u"b.png", t.a, nullptr, 0, false);
    t.s1 = wivStore_CreateType(p.store(), u"S1", u"s.png", t.c, nullptr, 0, false);
    t.s2 = wivStore_CreateType(p.store(), u"S2", u"s.png", t.c, nullptr, 0, false);
    return t;
}

wivFieldDef_C* Field(Project& p, wivType_C* type, const char16_t* name) {
    return wivStore_CreateFieldDef(p.store(), name, type, kKindPOI, nullptr, 0);
}

std::vector<std::u16string> ValueTexts(const wivPOI_C* poi) {
    wivObjList list;
    wivPOI_ListValues(poi, list, nullptr);
    std::vector<std::u16string> out;
    // GetNext hands out the current entry and moves pos on, so the loop needs no step of its own.
    for (auto* pos = list.GetHeadPosition(); pos;)
        out.emplace_back(static_cast<wivValue_C*>(list.GetNext(pos))->fValue);
    return out;
}

TEST(POIs, TypeChangesCarryValues) {
    Project p;
    Types t = MakeTypes(p);
    wivFieldDef_C* fa = Field(p, t.a, u"depth");
    wivFieldDef_C* fb = Field(p, t.b, u"width");
    // s1 and s2 each define colour, and only s1 defines smell, which sets up one match and one
    // miss for the change between siblings.
    wivFieldDef_C* s1name = Field(p, t.s1, u"colour");
    wivFieldDef_C* s1only = Field(p, t.s1, u"smell");
    wivFieldDef_C* s2name = Field(p, t.s2, u"colour");

    wivPOI_C* poi = wivPOI_Create(&p.db, u"spot", t.a, Px(1, 1), Pos(1, 1), nullptr, 0);
    ASSERT_NE(nullptr, poi);
    wivStore_CreateValue(p.store(), poi, fa, u"3 m");
    wivPOI_SetType(poi, t.b);  // down to a child: everything stays
    wivStore_CreateValue(p.store(), poi, fb, u"2 m");
    EXPECT_EQ((std::vector<std::u16string>{u"3 m", u"2 m"}), ValueTexts(poi));
    wivPOI_SetType(poi, t.a);  // back up: B's values go
    EXPECT_EQ((std::vector<std::u16string>{u"3 m"}), ValueTexts(poi));
    EXPECT_EQ(t.a->m_id, poi->fTypeID);

    wivPOI_C* other = wivPOI_Create(&p.db, u"tree", t.s1, Px(1, 1), Pos(1, 1), nullptr, 0);
    wivValue_C* colour = wivStore_CreateValue(p.store(), other, s1name, u"red");
    wivStore_CreateValue(p.store(), other, s1only, u"pine");
    wivPOI_SetType(other, t.s2);  // siblings: matched by kind and name, the rest deleted
    EXPECT_EQ((std::vector<std::u16string>{u"red"}), ValueTexts(other));
    // The value object is kept and pointed at the field of the new type instead of being made
    // again, so the pointer from before the change still serves.
    EXPECT_EQ(s2name->m_id, colour->fEndID);
}

TEST(POIs, CreationAndRefusals) {
    Project p;
    Types t = MakeTypes(p);
    EXPECT_EQ(nullptr, wivPOI_Create(&p.db, nullptr, t.a, Px(1, 1), Pos(1, 1), nullptr, 0));
    EXPECT_EQ(nullptr, wivPOI_Create(&p.db, u"x", nullptr, Px(1, 1), Pos(1, 1), nullptr, 0));
    EXPECT_EQ(nullptr, wivPOI_Create(nullptr, u"x", t.a, Px(1, 1), Pos(1, 1), nullptr, 0));
    // No map is passed, yet the POI ends up on the global map; the final 1 sets the mark flag.
    wivPOI_C* marked = wivPOI_Create(&p.db, u"x", t.a, Px(3, 4), Pos(5, 6, 7), nullptr, 1);
    ASSERT_NE(nullptr, marked);
    EXPECT_EQ(kPOIMarkFlag, marked->m_flag);
    EXPECT_EQ(std::u16string(u"x"), wivObj_GetName(marked));
    EXPECT_EQ(t.a, wivObj_GetType(marked));
    EXPECT_EQ(p.db.GetGlobalMap(), wivObj_GetMapOrFirst(marked));
    EXPECT_EQ(4, wivObj_GetMapPos(marked).y);
    EXPECT_EQ(7.0, wivPOI_GetAltitude(marked));
    EXPECT_TRUE(wivObj_SetName(marked, u"renamed"));
    EXPECT_EQ(std::u16string(u"renamed"), wivObj_GetName(marked));
}

TEST(POIs, FilesAndTags) {
    Project p;
    Types t = MakeTypes(p);
    wivPOI_C* poi = wivPOI_Create(&p.db, u"x", t.a, Px(1, 1), Pos(1, 1), nullptr, 0);
    // The number 5 or 7 is what wivPOI_CollectFiles filters by further down; with 0 it takes both
    // files.
    wivTagDef_C* photo = wivStore_CreateTagDef(p.store(), kKindFileD, u"p.jpg", u"", 5, u"");
    wivTagDef_C* video = wivStore_CreateTagDef(p.store(), kKindFileD, u"v.mp4", u"", 7, u"");
    wivTagDef_C* tag = wivStore_CreateTagDef(p.store(), kKindTagD, u"summit", u"", 0, u"");
    wivStore_CreateTag(p.store(), kKindFTag, poi, photo);
    wivStore_CreateTag(p.store(), kKindFTag, poi, video);
    // Two file tags are attached by now, so this shows that they do not count as name tags.
    EXPECT_FALSE(wivPOI_HasNameTags(poi));
    wivStore_CreateTag(p.store(), kKindNTag, poi, tag);
    wivObjList files, photos, defs;
    EXPECT_EQ(2, wivPOI_CollectFiles(poi, files, 0));
    EXPECT_EQ(1, wivPOI_CollectFiles(poi, photos, 5));
    EXPECT_EQ(photo, photos.GetHeadPosition()->data);
    EXPECT_TRUE(wivPOI_HasNameTags(poi));
    EXPECT_EQ(1, wivPOI_CollectTagDefs(poi, defs));
    EXPECT_EQ(tag, defs.GetHeadPosition()->data);
}

TEST(POIs, StartTimeFromPropertiesOrTheViewPointsWaypoint) {
    Project p;
    Types t = MakeTypes(p);
    wivLine_C* line = p.NewLine();
    wivLogValues log;
    log.timeHigh = 9;
    log.timeLow = 99;
    wivWayPoint_C* wp = wivWayPoint_CreateWithLog(&p.db, {line, Px(1, 1), Pos(1, 1)}, nullptr, log);
    // Three POIs for three cases: shown has only a view point on a logged waypoint, timed gets a
    // start time of its own, none has neither.
    wivPOI_C* shown = wivPOI_Create(&p.db, u"shown", t.a, Px(1, 1), Pos(1, 1), nullptr, 0);
    wivPOI_C* timed = wivPOI_Create(&p.db, u"timed", t.a, Px(1, 1), Pos(1, 1), nullptr, 0);
    wivPOI_C* none = wivPOI_Create(&p.db, u"none", t.a, Px(1, 1), Pos(1, 1), nullptr, 0);
    wivVP_CreateAtWayPoint(p.store(), u"vp", t.a, line, shown, wp);
    wivObj_SetStartTime(timed, 9, 50);
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivPOI_GetStartTime(shown, &high, &low));
    EXPECT_EQ(99u, low);
    EXPECT_FALSE(wivPOI_GetStartTime(none, &high, &low));
    // -1 means the first one starts earlier: 50 against 99 with equal high parts. A POI with no
    // start time sorts behind the ones that have one.
    EXPECT_EQ(-1, wivPOI_CompareStartTime(timed, shown));
    EXPECT_EQ(-1, wivPOI_CompareStartTime(shown, none));
    EXPECT_EQ(1, wivPOI_CompareStartTime(none, timed));
}

}  // namespace
