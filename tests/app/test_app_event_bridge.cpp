#include "app/app_event_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "tests/app/every_event.h"
#include "tests/fakes/sport_log_fake.h"

namespace {

// Objects of the test, named for the record.
wivLine_C g_line{};
wivLine_C g_otherLine{};
CSportTrack* g_activity = nullptr;

std::string Name(const void* object) {
    if (object == &g_line) return "line";
    if (object == &g_otherLine) return "otherLine";
    if (object && object == g_activity) return "activity";
    return object ? "?" : "null";
}

// What an event tells, for the record: "null" for an event that carries nothing, "?" for what
// the tests do not look into.
template <class Event>
std::string Describe(const Event&) {
    return std::is_empty_v<Event> ? "null" : "?";
}
std::string Describe(const EvtTrackSelect& select) {
    return Name(select.object) + "," + std::to_string(select.selected);
}
std::string Describe(const SportEvtActivityChange& change) {
    const void* object =
        change.activity ? static_cast<const void*>(change.activity) : change.object;
    return std::to_string(change.operation) + "," + Name(object);
}
std::string Describe(const SportEvtUnitChange& change) {
    return std::to_string(change.distanceUnit);
}
std::string Describe(const SportEvtUsersReloaded& users) {
    const std::u16string& name = SportLogFake::UserName(users.user);
    return std::to_string(users.kind) + "," + std::string(name.begin(), name.end());
}
std::string Describe(const SportEvtSelectActivity& select) {
    return Name(select.activity);
}

// What one listener of a bus received: "code:detail" each.
template <template <class> class Hears>
class Listener {
  public:
    explicit Listener(CEventTrigger& bus) : m_events(this, bus) {}

    int32_t Key() const { return m_events.Get(); }
    std::vector<std::string> events;

    template <class Event>
    void Record(const Event& event) {
        events.push_back(std::to_string(Event::kCode) + ":" + Describe(event));
    }

  private:
    Hears<Listener> m_events;
};

class EventBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        g_line.m_kind = kKindLine;
        g_otherLine.m_kind = kKindLine;
        g_activity = sportLog_.AddActivity(&g_line);
        SetSportLogLink(&sportLog_);
    }
    void TearDown() override { SetSportLogLink(nullptr); }

    SportLogFake sportLog_;
    CAppEventBridge bridge_;
    Listener<EveryProgramEvent> programHeard_{CEventTrigger::Instance()};
    Listener<EverySportEvent> sportHeard_{GetSportEventTrigger()};
};

}  // namespace

// Selecting an activity selects its track, and selecting a track selects its activity; what the
// bridge passes on never comes back to it, so each side hears the other once.
TEST_F(EventBridgeTest, SelectionsCrossOnceEachWay) {
    GetSportEventTrigger().Fire(sportHeard_.Key(), SportEvtSelectActivity{g_activity});
    EXPECT_EQ(programHeard_.events, std::vector<std::string>{"9:line,1"});
    EXPECT_TRUE(sportHeard_.events.empty());

    programHeard_.events.clear();
    CEventTrigger::Instance().Fire(programHeard_.Key(), EvtTrackSelect{&g_line, true});
    EXPECT_EQ(sportHeard_.events, std::vector<std::string>{"1006:activity"});
    EXPECT_TRUE(programHeard_.events.empty());

    // A track without an activity, and a selection that is no line, reach nothing.
    sportHeard_.events.clear();
    CEventTrigger::Instance().Fire(programHeard_.Key(), EvtTrackSelect{&g_otherLine, true});
    wivPOI_C poi{};
    poi.m_kind = kKindPOI;
    CEventTrigger::Instance().Fire(programHeard_.Key(), EvtTrackSelect{&poi, true});
    EXPECT_TRUE(sportHeard_.events.empty());
}

// A view that announces the same activity again (a rebuild after an edit elsewhere) leaves the
// track selection alone; another activity, or the same after none, selects its track.
TEST_F(EventBridgeTest, AnActivityAnnouncedAgainSelectsItsTrackOnce) {
    CSportTrack* other = sportLog_.AddActivity(&g_otherLine);
    const struct {
        CSportTrack* activity;
        std::vector<std::string> selected;
    } announcements[] = {
        {g_activity, {"9:line,1"}}, {g_activity, {}}, {other, {"9:otherLine,1"}}, {nullptr, {}},
        {other, {"9:otherLine,1"}}, {other, {}},
    };
    for (const auto& a : announcements) {
        programHeard_.events.clear();
        GetSportEventTrigger().Fire(sportHeard_.Key(), SportEvtSelectActivity{a.activity});
        EXPECT_EQ(programHeard_.events, a.selected) << Name(a.activity);
    }
    // A track selected on the program bus counts as the activity's selection.
    CEventTrigger::Instance().Fire(programHeard_.Key(), EvtTrackSelect{&g_line, true});
    programHeard_.events.clear();
    GetSportEventTrigger().Fire(sportHeard_.Key(), SportEvtSelectActivity{g_activity});
    EXPECT_TRUE(programHeard_.events.empty());
}

TEST_F(EventBridgeTest, ChangesReachTheSportLog) {
    const struct {
        DBModifiedOp operation;
        wivObject_C* object;
    } changes[] = {
        {kDBModEdited, &g_otherLine},
        {kDBModEdited, nullptr},
        {kDBModWayPointsRemoved, &g_line},
        {kDBModWayPointMoved, &g_line},
        // Points of a track without an activity, and other operations: nothing.
        {kDBModWayPointMoved, &g_otherLine},
        {kDBModLineAdded, &g_line},
    };
    for (const auto& change : changes) {
        CEventTrigger::Instance().Fire(kAnonymousSender,
                                       EvtDBModified{change.operation, change.object});
    }
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtUnitChange{2});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtLanguageChange{});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
    EXPECT_EQ(sportHeard_.events,
              (std::vector<std::string>{"1002:0,otherLine", "1002:0,null", "1002:5,line",
                                        "1002:6,line", "1008:2", "1007:null"}));
    // The edits figure their activities again themselves, as a part of what undo gives back.
    EXPECT_EQ(SportLogFake::StatisticsRuns(g_activity), 0);
}

TEST_F(EventBridgeTest, EnsureCurrentUserMakesOrPicksTheActiveUser) {
    SportLogFake empty;
    EnsureCurrentUser(empty);
    ASSERT_NE(empty.GetActiveUser(), nullptr);
    EXPECT_EQ(SportLogFake::UserName(empty.GetActiveUser()), u"FyndelDaze");
    EnsureCurrentUser(empty);
    EXPECT_EQ(empty.FindUsers().size(), 1u);

    SportLogFake twoUsers;
    twoUsers.CreateUser(u"Ann", false);
    twoUsers.CreateUser(u"Bo", false);
    EnsureCurrentUser(twoUsers);
    ASSERT_NE(twoUsers.GetActiveUser(), nullptr);
    EXPECT_EQ(SportLogFake::UserName(twoUsers.GetActiveUser()), u"Ann");
    EXPECT_EQ(sportHeard_.events,
              (std::vector<std::string>{"1000:0,FyndelDaze", "1000:3,FyndelDaze", "1000:3,Ann"}));
}
