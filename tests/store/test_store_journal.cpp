// Taking an edit of a project back through its journal: the file holds again, row for row as
// sqlite3 dumps it, what it held before the edit, and the objects in memory (chains, segment
// trees, links) are as they were; records whose ids were taken since come back under new ids
// with their references.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/field_value.h"
#include "store/objects/journal_restore.h"
#include "store/objects/line_laps.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/records/store_journal.h"
#include "tests/store/line_test_util.h"
#include "tests/store/store_test_util.h"

namespace {

using linetest::ChainOf;
using linetest::ExpectTreeMatchesChain;
using linetest::Pos;
using linetest::Project;
using linetest::Px;
using linetest::Wander;

// A project with two logged tracks (the first long enough for several leaves, with sensor
// values, a style, a field value, a start time and two view points showing placemarks) and a
// placemark of its own.
struct Trip {
    Project p;
    wivLine_C* ride = nullptr;
    wivLine_C* walk = nullptr;
    wivPOI_C* hut = nullptr;
    wivPOI_C* lake = nullptr;

    Trip() {
        ride = Track(u"Ride", 1300, 30000000u, 7);
        walk = Track(u"Walk", 40, 30000100u, 8);
        wivType_C* place = wivStore_CreateType(p.store(), u"Place", u"place.png", nullptr, nullptr,
                                               kKindPOI, false);
        hut = wivPOI_Create(&p.db, u"Hut", place, Px(1, 1), Pos(8.51, 47.31), nullptr, 0);
        lake = wivPOI_Create(&p.db, u"Lake", place, Px(2, 2), Pos(8.52, 47.32), nullptr, 0);
        wivPOI_Create(&p.db, u"Peak", place, Px(3, 3), Pos(8.53, 47.33), nullptr, 0);
        const std::vector<wivWayPoint_C*> points = ChainOf(ride);
        wivVP_CreateAtWayPoint(p.store(), u"at the hut", p.type, ride, hut, points[100]);
        wivVP_CreateAtWayPoint(p.store(), u"at the lake", p.type, ride, lake, points[900]);
        wivVP_CreateAtWayPoint(p.store(), u"lake again", p.type, walk, lake, ChainOf(walk)[5]);
        wivVStyle_C* style = wivObj_EnsureOwnVStyle(p.store(), ride);
        wivVStyle_SetColor(style, 10, 20, 30, 255);
        wivObj_SetValueByName(p.type, ride, u"Description", u"along the lake");
        wivLine_ComputeLevels(ride);
        wivLine_ComputeLevels(walk);
        // The ride's session and two laps, the second from its 700th point on.
        wivLapValues session;
        session.type = kLapSession;
        session.order = 1;
        session.start = uint64_t{30000000u} << 32;
        session.timer = 1299;
        session.fileStart = session.start;
        wivLine_AddLap(ride, session);
        wivLapValues lap;
        lap.order = 1;
        lap.start = session.start;
        lap.avgHeartRate = 131;
        wivLine_AddLap(ride, lap);
        lap.order = 2;
        lap.start += 700 * 10000000ull;
        wivLine_AddLap(ride, lap);
    }

    wivLine_C* Track(const char16_t* name, size_t n, uint32_t high, unsigned seed) {
        wivLine_C* line = p.NewLine(name);
        wivWayPoint_C* after = nullptr;
        uint32_t i = 0;
        for (const auto& [lon, lat] : Wander(n, seed)) {
            wivLogValues log;
            log.timeHigh = high;
            log.timeLow = 10000000u * i;
            log.speed = 4.0 + i % 7;
            wivNewWayPoint made{line, Px(int32_t(lon * 1000), int32_t(lat * 1000)), Pos(lon, lat)};
            made.order = int32_t(i++);
            after = wivWayPoint_CreateWithLog(&p.db, made, after, log);
            if (i % 3 == 0) wivWayPoint_SetSensor(after, kSensorBPM, 120 + i % 40, true);
        }
        wivLine_SetStartTime(line, high, 0);
        return line;
    }

    std::string Dump() {
        EXPECT_TRUE(wivProjectDB_Commit(&p.db));
        return storetest::Sqlite3Tool(storetest::Narrow(p.path.c_str()), ".dump");
    }
};

// The line's view points as "name: placemark", in chain order.
std::vector<std::string> ViewPoints(const wivLine_C* line) {
    std::vector<std::string> out;
    for (wivViewPoint_C* vp = wivLine_GetFirstVP(line); vp && out.size() < 100;
         vp = wivVP_GetNext(vp)) {
        const wivPOI_C* poi = wivVP_GetPOI(vp);
        out.push_back(storetest::Narrow(wivObj_GetName(vp)) + ": " +
                      (poi ? storetest::Narrow(wivObj_GetName(poi)) : "-"));
    }
    return out;
}

std::vector<std::string> Positions(const wivLine_C* line) {
    std::vector<std::string> out;
    for (const wivWayPoint_C* wp : ChainOf(line)) {
        uint32_t high = 0, low = 0;
        double speed = 0;
        wivWayPoint_GetLogData(wp, &high, &low, &speed);
        out.push_back(std::to_string(wp->fLongitude) + "," + std::to_string(wp->fLatitude) + " " +
                      std::to_string(low) + " " + std::to_string(speed) + " " +
                      std::to_string(wivWayPoint_GetSensor(wp, kSensorBPM)));
    }
    return out;
}

}  // namespace

// Each edit is taken back to the very file it started from; the project then reopens with it.
TEST(StoreJournal, TakingAnEditBackGivesTheFileBackAsItWas) {
    struct Case {
        const char* name;
        // Whether the points of the ride are kept from memory before the edit.
        bool keepPoints;
        std::function<void(Trip&)> edit;
    };
    const Case cases[] = {
        {"a track deleted, its points read back from the file", false,
         [](Trip& t) { wivLine_Delete(t.ride, false); }},
        {"a track deleted, its points kept from memory", true,
         [](Trip& t) { wivLine_Delete(t.ride, false); }},
        {"a track deleted with its placemarks", true,
         [](Trip& t) { wivLine_Delete(t.ride, true); }},
        {"two tracks merged", true,
         [](Trip& t) {
             wivObjList lines;
             lines.AddTail(t.walk);
             lines.AddTail(t.ride);
             wivLine_Merge(lines);
         }},
        {"objects made, new and from deleted records", false,
         [](Trip& t) {
             wivType_C* shop = wivStore_CreateType(t.p.store(), u"Shop", u"shop.png", nullptr,
                                                   nullptr, kKindPOI, false);
             wivPOI_C* bakery =
                 wivPOI_Create(&t.p.db, u"Bakery", shop, Px(4, 4), Pos(8.6, 47.4), nullptr, 0);
             wivObj_SetValueByName(shop, bakery, u"Opening", u"7 to 12");
             t.p.Append(t.p.NewLine(u"Drawn"), {{8.0, 47.0}, {8.1, 47.1}});
         }},
        {"a track cut in two", true,
         [](Trip& t) { wivLine_SplitAt(ChainOf(t.ride)[699], nullptr); }},
        {"fields changed and points moved", false,
         [](Trip& t) {
             wivObj_SetName(t.hut, u"Old hut");
             wivWayPoint_Move(ChainOf(t.ride)[7], Pos(9.0, 46.0, 800));
             wivWayPoint_Delete(ChainOf(t.walk)[3]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trip t;
        // Deleted records wait on the free lists, to be taken by what the edit makes.
        wivPOI_Delete(wivPOI_Create(&t.p.db, u"Gone", t.p.type, Px(5, 5), Pos(1, 1), nullptr, 0));
        wivLine_Delete(t.p.NewLine(u"Gone"), false);
        const std::string before = t.Dump();
        const std::vector<std::string> ridePoints = Positions(t.ride);
        const std::vector<std::string> walkPoints = Positions(t.walk);
        const uint32_t rideId = t.ride->m_ownId;
        const uint32_t walkId = t.walk->m_ownId;

        wivStoreJournal journal;
        ASSERT_TRUE(journal.Start(t.p.store()));
        if (c.keepPoints) {
            for (wivWayPoint_C* wp : ChainOf(t.ride)) journal.Keep(wp);
        }
        c.edit(t);
        journal.Stop();
        EXPECT_TRUE(journal.HasChanges());
        const std::string after = t.Dump();
        EXPECT_NE(before, after);

        ASSERT_TRUE(wivJournal_Restore(journal));
        EXPECT_EQ(before, t.Dump());
        auto* ride = static_cast<wivLine_C*>(wivStore_FindObject(t.p.store(), kKindLine, rideId));
        auto* walk = static_cast<wivLine_C*>(wivStore_FindObject(t.p.store(), kKindLine, walkId));
        ASSERT_TRUE(ride && walk && !ride->m_deleted && !walk->m_deleted);
        EXPECT_EQ(ridePoints, Positions(ride));
        EXPECT_EQ(walkPoints, Positions(walk));
        EXPECT_EQ((std::vector<std::string>{"at the hut: Hut", "at the lake: Lake"}),
                  ViewPoints(ride));
        EXPECT_EQ(std::vector<std::string>{"lake again: Lake"}, ViewPoints(walk));
        EXPECT_EQ("along the lake",
                  storetest::Narrow(wivObj_GetValueByName(t.p.type, ride, u"Description")));
        ExpectTreeMatchesChain(ride);
        ExpectTreeMatchesChain(walk);
        EXPECT_EQ(wivLine_GetLaps(ride).size(), 3u);
        EXPECT_EQ(2, storetest::LiveObjects(t.p.store(), kKindLine));
        // What the store hands out next is what it would have handed out without the edit.
        wivLine_C* next = t.p.NewLine(u"Next");
        EXPECT_EQ(next->m_ownId, 3u);
        wivLine_Delete(next, false);
        EXPECT_EQ(before, t.Dump());

        t.p.Reopen();
        EXPECT_EQ(before, t.Dump());
    }
}

// An edit that leaves every row it kept or wrote as it found it changed nothing.
TEST(StoreJournal, RowsLeftAsTheyWereAreNoChange) {
    struct Case {
        const char* name;
        std::function<void(Trip&, wivStoreJournal&)> edit;
    };
    const Case cases[] = {
        {"points kept and left alone",
         [](Trip& t, wivStoreJournal& journal) {
             for (wivWayPoint_C* wp : ChainOf(t.ride)) journal.Keep(wp);
         }},
        {"a name changed and changed back",
         [](Trip& t, wivStoreJournal&) {
             wivObj_SetName(t.hut, u"Old hut");
             wivObj_SetName(t.hut, u"Hut");
         }},
        {"a sensor value changed and changed back",
         [](Trip& t, wivStoreJournal&) {
             wivWayPoint_C* wp = ChainOf(t.ride)[2];
             const double bpm = wivWayPoint_GetSensor(wp, kSensorBPM);
             wivWayPoint_SetSensor(wp, kSensorBPM, bpm + 10, true);
             wivWayPoint_SetSensor(wp, kSensorBPM, bpm, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trip t;
        const std::string before = t.Dump();
        wivStoreJournal journal;
        ASSERT_TRUE(journal.Start(t.p.store()));
        c.edit(t, journal);
        journal.Stop();
        EXPECT_FALSE(journal.IsEmpty()) << "the case keeps or writes a row";
        EXPECT_FALSE(journal.HasChanges());
        EXPECT_EQ(before, t.Dump());
    }
}

// A deleted track whose ids went to a track made since comes back whole under new ids, its
// points chained and its view points showing their placemarks; the new track stays as it is.
TEST(StoreJournal, RecordsWhoseIdsWereTakenComeBackUnderNewIds) {
    Trip t;
    const std::vector<std::string> ridePoints = Positions(t.ride);
    const uint32_t rideId = t.ride->m_ownId;
    wivStoreJournal journal;
    ASSERT_TRUE(journal.Start(t.p.store()));
    wivLine_Delete(t.ride, false);
    journal.Stop();
    wivLine_C* later = t.Track(u"Later", 500, 30000200u, 9);
    wivVP_CreateAtWayPoint(t.p.store(), u"later at the hut", t.p.type, later, t.hut,
                           ChainOf(later)[10]);
    wivLine_ComputeLevels(later);
    ASSERT_EQ(later->m_ownId, rideId) << "the freed ids are handed out again";
    const std::vector<std::string> laterPoints = Positions(later);

    ASSERT_TRUE(wivJournal_Restore(journal));
    const uint32_t movedId = journal.RestoredId(kKindLine, rideId);
    EXPECT_NE(movedId, rideId);
    auto* ride = static_cast<wivLine_C*>(wivStore_FindObject(t.p.store(), kKindLine, movedId));
    ASSERT_TRUE(ride && !ride->m_deleted);
    EXPECT_EQ("Ride", storetest::Narrow(wivLine_GetName(ride)));
    EXPECT_EQ(ridePoints, Positions(ride));
    EXPECT_EQ((std::vector<std::string>{"at the hut: Hut", "at the lake: Lake"}), ViewPoints(ride));
    EXPECT_EQ(laterPoints, Positions(later));
    EXPECT_EQ(std::vector<std::string>{"later at the hut: Hut"}, ViewPoints(later));
    for (const wivWayPoint_C* wp : ChainOf(ride)) ASSERT_EQ(wp->fParentID, movedId);
    EXPECT_EQ(wivLine_GetLaps(ride).size(), 3u);
    EXPECT_FALSE(wivLine_HasLaps(later));
    ExpectTreeMatchesChain(ride);
    ExpectTreeMatchesChain(later);

    t.p.Reopen();
    ride = static_cast<wivLine_C*>(wivStore_FindObject(t.p.store(), kKindLine, movedId));
    ASSERT_TRUE(ride && !ride->m_deleted);
    EXPECT_EQ(ridePoints, Positions(ride));
    EXPECT_EQ((std::vector<std::string>{"at the hut: Hut", "at the lake: Lake"}), ViewPoints(ride));
}

// A deleted line row as older builds left it after a file taken back, naming the ends of a live
// track's chains: the line made from it starts with no chain, so its points and view point
// chain on their own and the track keeps its own; taken back, the row is again as the file held
// it.
TEST(StoreJournal, ALineMadeFromAStaleDeletedRowStartsWithoutChains) {
    Trip t;
    wivLine_C* gone = t.p.NewLine(u"Gone");
    const uint32_t goneId = gone->m_ownId;
    wivLine_Delete(gone, false);
    ASSERT_TRUE(wivProjectDB_Commit(&t.p.db));
    wivLine_C* ride = t.ride;
    char sql[300];
    std::snprintf(sql, sizeof sql,
                  "UPDATE Line SET fStartID=%u, fEndID=%u, f1stWPID=%u, fLstWPID=%u, fIsGroup=1 "
                  "WHERE fID=%u;",
                  ride->fStartID, ride->fEndID, ride->f1stWPID, ride->fLstWPID, goneId);
    ASSERT_TRUE(storetest::RawExec(storetest::Narrow(t.p.path.c_str()), sql));
    const uint32_t rideId = ride->m_ownId;
    const uint32_t hutId = t.hut->m_ownId;
    t.p.Open();
    ride = static_cast<wivLine_C*>(wivStore_FindObject(t.p.store(), kKindLine, rideId));
    auto* hut = static_cast<wivPOI_C*>(wivStore_FindObject(t.p.store(), kKindPOI, hutId));
    const std::vector<std::string> ridePoints = Positions(ride);
    const std::string before = t.Dump();

    wivStoreJournal journal;
    ASSERT_TRUE(journal.Start(t.p.store()));
    wivLine_C* drawn = t.p.NewLine(u"Drawn");
    ASSERT_EQ(drawn->m_ownId, goneId) << "the deleted row is reused";
    EXPECT_EQ(0, drawn->fIsGroup);
    const std::vector<wivWayPoint_C*> made = t.p.Append(drawn, {{8.0, 47.0}, {8.1, 47.1}});
    wivVP_CreateAtWayPoint(t.p.store(), u"at the end", t.p.type, drawn, hut, made[1]);
    journal.Stop();
    EXPECT_EQ(made, ChainOf(drawn));
    EXPECT_EQ(std::vector<std::string>{"at the end: Hut"}, ViewPoints(drawn));
    EXPECT_EQ(ridePoints, Positions(ride));
    EXPECT_EQ((std::vector<std::string>{"at the hut: Hut", "at the lake: Lake"}), ViewPoints(ride));
    ExpectTreeMatchesChain(drawn);
    ExpectTreeMatchesChain(ride);

    ASSERT_TRUE(wivJournal_Restore(journal));
    EXPECT_EQ(before, t.Dump());
    EXPECT_EQ(ridePoints, Positions(ride));
}

// A journal of a store closed since does nothing; a store records into one journal at a time.
TEST(StoreJournal, OnlyTheStoreAsItWasIsPutBack) {
    Trip t;
    wivStoreJournal first;
    wivStoreJournal second;
    ASSERT_TRUE(first.Start(t.p.store()));
    EXPECT_FALSE(second.Start(t.p.store()));
    wivLine_Delete(t.walk, false);
    first.Stop();
    EXPECT_TRUE(second.Start(t.p.store()));
    second.Stop();
    t.p.Reopen();
    EXPECT_FALSE(wivJournal_Restore(first));
    EXPECT_EQ(1, storetest::LiveObjects(t.p.store(), kKindLine));
}
