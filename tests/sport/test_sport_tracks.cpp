// Tracks of the open project becoming activities of the active user, with the calories the
// device gave kept in the project's "summary.txt"; merging and splitting activities with their
// tracks.
#include <gtest/gtest.h>

#include <cmath>

#include "app/sport_events.h"
#include "sport/log/sport_calories.h"
#include "sport/log/sport_values.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/store/store_test_util.h"

namespace sporttest {
namespace {

using namespace std::string_literals;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The points of the line in chain order.
std::vector<wivWayPoint_C*> Points(const wivLine_C* line) {
    std::vector<wivWayPoint_C*> points;
    wivObjList list;
    wivLine_ListWayPointsAll(line, list, kLevelNone);
    for (auto* pos = list.GetHeadPosition(); pos;)
        points.push_back(static_cast<wivWayPoint_C*>(list.GetNext(pos)));
    return points;
}

uint64_t Noon(const CSportDate& date) {
    uint64_t time = 0;
    SportDateToFileTime(date, time);
    return time;
}

// What the sport bus carried, in order.
struct SportEvents {
    void OnAdded(const SportEvtActivitiesAdded&) { heard.push_back("added"); }
    void OnChange(const SportEvtActivityChange& change) {
        heard.push_back("change " + std::to_string(change.operation) +
                        (change.object ? " object" : " null"));
    }
    void OnSelect(const SportEvtSelectActivity& select) {
        heard.push_back("select");
        selected = select.activity;
    }
    std::vector<std::string> heard;
    CSportTrack* selected = nullptr;
    CEventListener<&SportEvents::OnAdded, &SportEvents::OnChange, &SportEvents::OnSelect> events{
        this, GetSportEventTrigger()};
};

std::vector<std::string> Names(const std::vector<CSportTrack*>& activities) {
    std::vector<std::string> names;
    for (CSportTrack* activity : activities) names.push_back(N(activity->GetName()));
    return names;
}

// The sport store beside an open project "Trip" whose tracks become activities.
class SportTracksTest : public SportStoreTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(File("program"));
        CProjectMgr::g_PrjMgr().InitWorkspace(U(File("program")));
        store = OpenStore();
        int32_t result = 0;
        std::u16string name = u"Trip";
        ASSERT_NE(CProjectMgr::g_PrjMgr().CreateNewProject(name, result, false), nullptr);
        db = CProjectMgr::g_PrjMgr().GetActiveDB();
        trackType = FindOrCreateRouteType(db);
    }
    void TearDown() override {
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        store.reset();
    }

    // A track of the project with n points a minute apart, the first at the instant.
    wivLine_C* Line(const std::u16string& name, uint64_t start, int n, wivType_C* type = nullptr) {
        std::vector<TrackPoint> points;
        for (int i = 0; i < n; ++i) {
            TrackPoint point;
            point.second = 60 * i;
            point.step = i;
            points.push_back(point);
        }
        return Track(name, start, points, db, type ? type : trackType);
    }
    std::string Summary() const {
        return ReadBytes(N(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "/summary.txt");
    }
    bool WriteSummary(const std::string& bytes) const {
        return WriteBytes(N(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "/summary.txt",
                          bytes);
    }
    int LineCount() const {
        wivObjList lines;
        return wivProjectDB_ListLines(db, lines, nullptr, true);
    }

    std::unique_ptr<CSportDB> store;
    wivProjectDB* db = nullptr;
    wivType_C* trackType = nullptr;
};

TEST_F(SportTracksTest, TracksOfMoreThanTwoPointsBecomeActivitiesWithTheirCalories) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    ASSERT_EQ(FindTypeIn(db, kKindPOI, u"TypeGpxRoute"), nullptr);
    wivLine_C* two = Line(u"Two", Noon({2010, 6, 1}), 2);
    wivLine_C* three = Line(u"Three", Noon({2010, 6, 2}), 3);
    wivLine_C* ride = Line(u"Morning ride", Noon({2010, 6, 3}), 5);
    const std::vector<wivLine_C*> lines{two, three, ride};
    SportEvents events;
    store->AddActivitiesFromTracks(lines, {{ride, CSportObj::Running}}, {{ride, 512.25}});
    EXPECT_EQ(Names(user->GetActivities()), (std::vector<std::string>{"Three", "Morning ride"}));
    EXPECT_EQ(events.heard, (std::vector<std::string>{"added", "change 0 null", "select"}));
    EXPECT_EQ(events.selected, user->GetActivities()[0]);
    EXPECT_EQ(Summary(), "Morning ride,512.250000;");
    // The route type is looked for, not made: the sport log writes nothing into the project.
    EXPECT_EQ(FindTypeIn(db, kKindPOI, u"TypeGpxRoute"), nullptr);
    EXPECT_FALSE(store->IsChanged());
    EXPECT_EQ(Fields("Morning ride", "'FieldCaloriesValue', 'SportType', 'DBVersion'"),
              "DBVersion=0.115000\nFieldCaloriesValue=512.250000\nSportType=Running\n");

    // The project opened again: the same tracks replace their activities, the calories come
    // from the cache as whole kcal.
    store->AddActivitiesFromTracks(lines, {}, {});
    ASSERT_EQ(Names(user->GetActivities()), (std::vector<std::string>{"Three", "Morning ride"}));
    EXPECT_DOUBLE_EQ(user->GetActivities()[1]->GetCalories(), 512);
    EXPECT_EQ(Summary(), "Morning ride,512.250000;");
    // Read again from the device: the entry is written once more.
    store->AddActivitiesFromTracks(lines, {}, {{ride, 512.25}});
    EXPECT_EQ(user->GetActivities().size(), 2u);
    EXPECT_EQ(Summary(), "Morning ride,512.250000;Morning ride,512.250000;");
}

TEST_F(SportTracksTest, RoutesShortAndUntimedTracksAloneStillSaveAndTellNobody) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    wivType_C* routes = FindOrCreateTypeIn(db, kKindPOI, u"TypeGpxRoute");
    wivLine_C* route = Line(u"Plan", Noon({2010, 6, 1}), 5, routes);
    wivLine_C* two = Line(u"Two", Noon({2010, 6, 2}), 2);
    // A line drawn by hand has no time to tell it from another.
    std::vector<TrackPoint> untimed(3);
    for (int i = 0; i < 3; ++i) {
        untimed[i].step = i;
        untimed[i].logged = false;
    }
    wivLine_C* drawn = Track(u"Drawn", 0, untimed, db, trackType);
    user->SetWeight(70);
    ASSERT_TRUE(store->IsChanged());
    SportEvents events;
    store->AddActivitiesFromTracks({route, two, drawn, nullptr}, {}, {{two, 10}});
    EXPECT_TRUE(user->GetActivities().empty());
    EXPECT_TRUE(events.heard.empty());
    EXPECT_FALSE(store->IsChanged());
    EXPECT_EQ(Summary(), "");
    // Without an active user nothing becomes an activity either.
    store->SetActiveUser(nullptr);
    store->AddActivitiesFromTracks({Line(u"Three", Noon({2010, 6, 3}), 3)}, {}, {});
    EXPECT_TRUE(user->GetActivities().empty());
    EXPECT_TRUE(events.heard.empty());
}

// What the cache gives a track of that name: the whole kcal of the first entry of the name on
// the first line, whatever else the file holds.
TEST_F(SportTracksTest, TheCacheGivesTheFirstEntryOfTheName) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    const struct {
        std::string file;
        std::u16string name;
        double kcal;
    } cases[] = {
        {"Run,230.500000;Run,99.000000;", u"Run", 230},
        {"Ride,512.250000", u"Ride", 512},
        {"\x00\x01\xff\xfe;Swim,30.000000;"s, u"Swim", 30},
        {"Row%2C9,7.000000;Row,9;", u"Row,9", 7},
        {"Rowing%2C9,7.000000;", u"Rowing", 0},
        {"Caf\xC3\xA9 %25%3B,12.000000;", u"Caf\u00e9 %;", 12},
        {"Ski\xE9,3.000000;", u"Ski\u00e9", 3},
        {",5.000000;Hike,6.000000;", u"Hike", 6},
        {"Jog,1.000000;;Trek,6.000000;", u"Trek", 0},
        {"Line\nNext,4.000000;", u"Next", 0},
        {std::string(100 << 20, 'x') + ";Big,5.000000;", u"Big", 5},
    };
    int day = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSummary(c.file));
        wivLine_C* line = Line(c.name, Noon({2010, 6, day++}), 3);
        store->AddActivitiesFromTracks({line}, {}, {});
        ASSERT_EQ(N(user->GetActivities().back()->GetName()), N(c.name));
        EXPECT_DOUBLE_EQ(user->GetActivities().back()->GetCalories(), c.kcal) << N(c.name);
    }
    // Names are written so that they read back as they were.
    ASSERT_TRUE(WriteSummary("Old,1.000000;"));
    wivLine_C* odd = Line(u"Run;9% \u00fc", Noon({2010, 7, 1}), 3);
    store->AddActivitiesFromTracks({odd}, {}, {{odd, 9}});
    EXPECT_EQ(Summary(), "Old,1.000000;Run%3B9%25 \xC3\xBC,9.000000;");
    EXPECT_EQ(SportCaloriesCache(U(File("none/summary.txt"))).Find({u"Old"}).size(), 0u);
}

TEST_F(SportTracksTest, MergingJoinsTheTracksInTimeOrder) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    const uint64_t start = Noon({2010, 6, 1});
    auto points = [](std::vector<int64_t> seconds, double step) {
        std::vector<TrackPoint> list;
        for (int64_t second : seconds) {
            TrackPoint point;
            point.second = second;
            point.step = step++;
            list.push_back(point);
        }
        return list;
    };
    wivLine_C* lineA = Track(u"A", start, points({0, 20, 40}, 0), db, trackType);
    wivLine_C* lineB =
        Track(u"B", start + 10 * kTicksPerSecond, points({0, 10, 30}, 10), db, trackType);
    CSportTrack* a = user->AddActivity(lineA, u"Trip", CSportObj::Hiking, false);
    CSportTrack* b = user->AddActivity(lineB, u"Trip", CSportObj::Running, false);
    a->SetNote(u"x");
    b->SetNote(u"y");
    a->SetCalories(100);
    b->SetCalories(50.5);
    const int lines = LineCount();

    // A progress that stops before the lines are joined leaves all as it was.
    std::vector<int32_t> percents;
    auto stopAt5 = [](int32_t percent, void* data) {
        static_cast<std::vector<int32_t>*>(data)->push_back(percent);
        return percent < 5;
    };
    EXPECT_EQ(store->MergeActivities({a, b}, u"", stopAt5, &percents), nullptr);
    EXPECT_EQ(percents, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(LineCount(), lines);
    EXPECT_EQ(user->GetActivities(), (std::vector<CSportTrack*>{a, b}));

    percents.clear();
    auto record = [](int32_t percent, void* data) {
        static_cast<std::vector<int32_t>*>(data)->push_back(percent);
        return true;
    };
    const std::vector<wivWayPoint_C*> pointsOfB = Points(lineB);
    CSportTrack* merged = store->MergeActivities({b, a}, u"", record, &percents);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(percents, (std::vector<int32_t>{1, 5, 100}));
    EXPECT_EQ(N(merged->GetName()), "B");
    EXPECT_EQ(N(merged->GetNote()), "y\nx");
    EXPECT_DOUBLE_EQ(merged->GetCalories(), 150.5);
    EXPECT_EQ(merged->GetSportType(), CSportObj::Running);
    EXPECT_EQ(user->GetActivities(), std::vector<CSportTrack*>{merged});
    EXPECT_EQ(a->GetRecord(), nullptr);
    // The earlier track takes the later one's points, the very records, after its own; the
    // later track goes.
    EXPECT_EQ(LineCount(), lines - 1);
    wivLine_C* line = merged->GetLine();
    EXPECT_EQ(line, lineA);
    EXPECT_EQ(N(wivLine_GetName(line)), "B");
    std::vector<double> steps;
    wivObjList list;
    wivLine_ListWayPointsAll(line, list, kLevelNone);
    for (auto* pos = list.GetHeadPosition(); pos;) {
        const auto* wp = static_cast<const wivWayPoint_C*>(list.GetNext(pos));
        steps.push_back(std::round((wivWayPoint_GetGeoPos(wp).lat - 47) / 0.0009));
    }
    EXPECT_EQ(steps, (std::vector<double>{0, 1, 2, 10, 11, 12}));
    const std::vector<wivWayPoint_C*> joined = Points(line);
    EXPECT_EQ(std::vector<wivWayPoint_C*>(joined.begin() + 3, joined.end()), pointsOfB);
    EXPECT_EQ(merged->GetTotalTime(), 40 * kTicksPerSecond);

    // Activities without tracks or points merge into nothing, and nothing changes.
    CSportTrack* empty = user->AddActivity(Line(u"Empty", start, 0), u"Trip", 0, false);
    EXPECT_EQ(store->MergeActivities({empty}, u"", nullptr, nullptr), nullptr);
    CSportTrack* loose = user->AddActivity(Line(u"Loose", start, 3), u"Trip", 0, false);
    loose->SetLine(nullptr);
    EXPECT_EQ(store->MergeActivities({merged, loose}, u"", nullptr, nullptr), nullptr);
    EXPECT_EQ(store->MergeActivities({}, u"", nullptr, nullptr), nullptr);
    EXPECT_EQ(LineCount(), lines + 1);
    EXPECT_EQ(user->GetActivities().size(), 3u);
}

// The merged activity takes the name the merged-away activity held, as its track does; only a
// name another activity keeps gets a "(1)". The notes that are there come a line each.
TEST_F(SportTracksTest, MergedActivityTakesTheFreedNameAndANoteALine) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    user->AddActivity(Line(u"Kept", Noon({2010, 5, 1}), 3), u"Trip", 0, false);
    struct Case {
        std::vector<std::u16string> notes;  // of the activities merged, the first named Ride
        std::u16string name;                // asked for
        const char* activity;
        const char* track;
        const char* note;
    };
    const Case cases[] = {
        {{u"note of 1", u"note of 4"}, u"", "Ride", "Ride", "note of 1\nnote of 4"},
        {{u"", u"y"}, u"", "Ride", "Ride", "y"},
        {{u"x", u"", u"z"}, u"", "Ride", "Ride", "x\nz"},
        {{u"", u""}, u"", "Ride", "Ride", ""},
        {{u"x", u"y"}, u"Kept", "Kept(1)", "Kept", "x\ny"},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity + (": " + N(c.notes.back())));
        std::vector<CSportTrack*> activities;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            const uint64_t start = Noon({2010, 6, ++day});
            CSportTrack* activity =
                user->AddActivity(Line(i == 0 ? u"Ride" : u"Other", start, 3), u"Trip", 0, false);
            ASSERT_NE(activity, nullptr);
            activity->SetNote(c.notes[i]);
            activities.push_back(activity);
        }
        CSportTrack* merged = store->MergeActivities(activities, c.name, nullptr, nullptr);
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(N(merged->GetName()), c.activity);
        EXPECT_EQ(N(wivLine_GetName(merged->GetLine())), c.track);
        EXPECT_EQ(N(merged->GetNote()), c.note);
        // The name is free again for the next case.
        merged->Delete(true);
    }
}

TEST_F(SportTracksTest, SplittingMakesAnActivityOfTheRest) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    wivLine_C* line = Line(u"Walk", Noon({2010, 6, 1}), 4);
    CSportTrack* walk = user->AddActivity(line, u"Trip", CSportObj::Hiking, false);
    walk->ComputeStatistics();
    EXPECT_EQ(walk->GetTotalTime(), 180 * kTicksPerSecond);
    wivObjList points;
    wivLine_ListWayPointsAll(line, points, kLevelNone);
    std::vector<wivWayPoint_C*> wps;
    for (auto* pos = points.GetHeadPosition(); pos;)
        wps.push_back(static_cast<wivWayPoint_C*>(points.GetNext(pos)));
    const int lines = LineCount();
    // After the last point there is nothing to cut off.
    EXPECT_EQ(store->SplitActivity(walk, wps[3]), nullptr);
    EXPECT_EQ(LineCount(), lines);
    CSportTrack* rest = store->SplitActivity(walk, wps[1]);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(N(rest->GetName()), "Walk_split");
    EXPECT_EQ(N(wivLine_GetName(rest->GetLine())), "Walk_split");
    EXPECT_EQ(rest->GetSportType(), CSportObj::Hiking);
    EXPECT_EQ(store->GetSportTrackOfLine(rest->GetLine()), rest);
    EXPECT_EQ(walk->GetTotalTime(), 60 * kTicksPerSecond);
    EXPECT_EQ(rest->GetTotalTime(), 60 * kTicksPerSecond);
    EXPECT_EQ(walk->GetSampleCount(), 2);
    EXPECT_EQ(user->GetActivities(), (std::vector<CSportTrack*>{walk, rest}));
}

// Opening a project binds its tracks to their activities and writes nothing into it: a track
// whose first points went since keeps its activity (found by the link the activity keeps, not
// by its times), no track is renamed to the sport log's "(n)" form, and an activity made before
// activities kept links is found by its times. A project made anew under the old name has
// other tracks behind the same ids: they get activities of their own.
TEST_F(SportTracksTest, OpeningAProjectBindsItsTracksAndWritesNothingIntoIt) {
    CSportUser* user = store->CreateUser(u"Ann", true);
    // An activity of another project holds the name the user gave the track here.
    wivLine_C* elsewhere = Line(u"Ride", Noon({2010, 5, 1}), 4);
    store->AddActivitiesFromTracks({elsewhere}, {}, {});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
    // Its track's id is free again: the next track may take it.
    wivLine_Delete(elsewhere, false);
    wivLine_C* ride = Line(u"Ride", Noon({2010, 6, 1}), 6);
    wivLine_C* walk = Line(u"Walk", Noon({2010, 6, 2}), 4);
    store->AddActivitiesFromTracks({ride, walk}, {}, {});
    EXPECT_EQ(N(wivLine_GetName(ride)), "Ride") << "the track keeps the user's name";
    CSportTrack* rideActivity = store->GetSportTrackOfLine(ride);
    ASSERT_NE(rideActivity, nullptr);
    EXPECT_EQ(N(rideActivity->GetName()), "Ride(1)");
    rideActivity->SetNote(u"windy");
    CSportTrack* walkActivity = store->GetSportTrackOfLine(walk);
    // Made before activities kept their links.
    walkActivity->SetTrackLineId(0);
    // The first points of the ride go, and the project is saved so.
    const std::vector<wivWayPoint_C*> points = Points(ride);
    wivWayPoint_Delete(points[0]);
    wivWayPoint_Delete(points[1]);
    ASSERT_TRUE(wivProjectDB_Commit(db));
    const std::string project = storetest::Sqlite3Tool(
        N(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "ulvouser.poi", ".dump");
    const size_t activities = user->GetActivities().size();

    // Closed and opened again.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
    ASSERT_EQ(store->GetSportTrackOfLine(ride), nullptr);
    store->BindActivitiesToTracks({ride, walk});
    EXPECT_EQ(store->GetSportTrackOfLine(ride), rideActivity);
    EXPECT_EQ(store->GetSportTrackOfLine(walk), walkActivity);
    EXPECT_EQ(user->GetActivities().size(), activities);
    EXPECT_EQ(N(rideActivity->GetNote()), "windy");
    EXPECT_EQ(walkActivity->GetTrackLineId(), walk->m_ownId) << "the link is kept from now on";
    // The figures follow the track as it is now.
    EXPECT_EQ(rideActivity->GetTotalTime(), 180 * kTicksPerSecond);
    ASSERT_TRUE(wivProjectDB_Commit(db));
    EXPECT_EQ(storetest::Sqlite3Tool(
                  N(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "ulvouser.poi", ".dump"),
              project);

    // The same ids in a project made anew under the name, on other days: new activities.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
    wivLine_SetStartTime(ride, 0, 0);
    for (wivWayPoint_C* wp : Points(ride)) wivWayPoint_Delete(wp);
    for (int i = 0; i < 3; ++i) {
        wivLogValues log;
        const uint64_t at = Noon({2012, 1, 1}) + static_cast<uint64_t>(i) * 60 * kTicksPerSecond;
        log.timeHigh = static_cast<uint32_t>(at >> 32);
        log.timeLow = static_cast<uint32_t>(at);
        wivNewWayPoint wp(ride, wivPoint(), wivGeoPos{8, 47.0 + i * 0.001, 400});
        ASSERT_NE(wivWayPoint_CreateWithLog(db, wp, nullptr, log), nullptr);
    }
    store->BindActivitiesToTracks({ride});
    ASSERT_NE(store->GetSportTrackOfLine(ride), nullptr);
    EXPECT_NE(store->GetSportTrackOfLine(ride), rideActivity);
    EXPECT_EQ(user->GetActivities().size(), activities + 1);
}

TEST(SportTrackNames, NewTracksAreNamedByTheClock) {
    EXPECT_EQ(N(NewTrackLineName((uint64_t{30000000} << 32) | 0x80000000u)),
              "Track_30000000_-2147483648");
    EXPECT_EQ(N(NewTrackLineName(0)), "Track_0_0");
}

}  // namespace
}  // namespace sporttest
