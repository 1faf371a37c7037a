#include "app/app_event_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sport_log_stand_in.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// What one listener of a bus received: "code:detail" each.
class Listener {
  public:
    explicit Listener(CEventTrigger& bus) : m_bus(bus), m_key(bus.Register(OnEvent, this)) {}
    ~Listener() { m_bus.Unregister(m_key); }

    int32_t Key() const { return m_key; }
    std::vector<std::string> events;

  private:
    static int32_t OnEvent(int32_t, int32_t code, void* payload, void* self) {
        static_cast<Listener*>(self)->events.push_back(std::to_string(code) + ":" +
                                                       Describe(code, payload));
        return 0;
    }
    static std::string Describe(int32_t code, void* payload);

    CEventTrigger& m_bus;
    int32_t m_key;
};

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

std::string Listener::Describe(int32_t code, void* payload) {
    switch (code) {
        case kEvtTrackSelect: {
            const auto* select = static_cast<EvtSelectPayload*>(payload);
            return Name(select->object) + "," + std::to_string(select->selected);
        }
        case kSportEvtActivityChange: {
            const auto* change = static_cast<SportChangeEvent_S*>(payload);
            return std::to_string(change->operation) + "," + Name(change->object);
        }
        case kSportEvtUnitChange:
            return std::to_string(*static_cast<int32_t*>(payload));
        case kSportEvtUsersReloaded: {
            const auto* users = static_cast<SportUserEvent_S*>(payload);
            return std::to_string(users->kind) + "," +
                   std::string(users->user->GetName().begin(), users->user->GetName().end());
        }
        default:
            return Name(payload);
    }
}

class EventBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        g_line.m_kind = kKindLine;
        g_otherLine.m_kind = kKindLine;
        g_activity = sportLog_.AddActivity(&g_line);
        SetSportLogLink(&sportLog_);
    }
    void TearDown() override { SetSportLogLink(nullptr); }

    SportLogStandIn sportLog_;
    CAppEventBridge bridge_;
    Listener programHeard_{CEventTrigger::Instance()};
    Listener sportHeard_{GetSportEventTrigger()};
};

}  // namespace

// Selecting an activity selects its track, and selecting a track selects its activity; what the
// bridge passes on never comes back to it, so each side hears the other once.
TEST_F(EventBridgeTest, SelectionsCrossOnceEachWay) {
    GetSportEventTrigger().Fire(sportHeard_.Key(), kSportEvtSelectActivity, g_activity);
    EXPECT_EQ(programHeard_.events, std::vector<std::string>{"9:line,1"});
    EXPECT_TRUE(sportHeard_.events.empty());

    programHeard_.events.clear();
    EvtSelectPayload select{&g_line, 1};
    CEventTrigger::Instance().Fire(programHeard_.Key(), kEvtTrackSelect, &select);
    EXPECT_EQ(sportHeard_.events, std::vector<std::string>{"1006:activity"});
    EXPECT_TRUE(programHeard_.events.empty());

    // A track without an activity, and a selection that is no line, reach nothing.
    sportHeard_.events.clear();
    EvtSelectPayload other{&g_otherLine, 1};
    CEventTrigger::Instance().Fire(programHeard_.Key(), kEvtTrackSelect, &other);
    wivPOI_C poi{};
    poi.m_kind = kKindPOI;
    EvtSelectPayload notALine{&poi, 1};
    CEventTrigger::Instance().Fire(programHeard_.Key(), kEvtTrackSelect, &notALine);
    EXPECT_TRUE(sportHeard_.events.empty());
}

TEST_F(EventBridgeTest, ChangesReachTheSportLog) {
    int32_t unit = 2;
    const struct {
        int32_t operation;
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
        EvtDBModifiedPayload payload{change.operation, change.object};
        CEventTrigger::Instance().Fire(kAnonymousSender, kEvtDBModified, &payload);
    }
    CEventTrigger::Instance().Fire(kAnonymousSender, kEvtUnitChange, &unit);
    CEventTrigger::Instance().Fire(kAnonymousSender, kEvtLanguageChange, nullptr);
    CEventTrigger::Instance().Fire(kAnonymousSender, kEvtProjectChange, nullptr);
    EXPECT_EQ(sportHeard_.events,
              (std::vector<std::string>{"1002:0,otherLine", "1002:0,null", "1002:5,line",
                                        "1002:6,line", "1008:2", "1007:null"}));
    EXPECT_EQ(g_activity->StatisticsRuns(), 2);
}

TEST_F(EventBridgeTest, EnsureCurrentUserMakesOrPicksTheActiveUser) {
    SportLogStandIn empty;
    EnsureCurrentUser(empty);
    ASSERT_NE(empty.GetActiveUser(), nullptr);
    EXPECT_EQ(empty.GetActiveUser()->GetName(), u"FyndelDaze");
    EnsureCurrentUser(empty);
    EXPECT_EQ(empty.FindUsers().size(), 1u);

    SportLogStandIn twoUsers;
    twoUsers.CreateUser(u"Ann", false);
    twoUsers.CreateUser(u"Bo", false);
    EnsureCurrentUser(twoUsers);
    ASSERT_NE(twoUsers.GetActiveUser(), nullptr);
    EXPECT_EQ(twoUsers.GetActiveUser()->GetName(), u"Ann");
    EXPECT_EQ(sportHeard_.events,
              (std::vector<std::string>{"1000:0,FyndelDaze", "1000:3,FyndelDaze", "1000:3,Ann"}));
}
