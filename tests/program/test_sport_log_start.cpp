// The tracker's sport log through its real start-up and exit: the sport project in the
// workspace's "db.v2", its user, what a run leaves for the next, and the move of a first-layout
// workspace.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "sport/log/sport_db.h"
#include "tests/program/in_process_tracker.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::string FirstLayout() {
    return Env("HOME") + "/Documents/Fyndel_Workspace/";
}

// The users the start-up announces on the sport bus.
class UserEvents {
  public:
    void OnUsers(const SportEvtUsersReloaded& event) {
        kinds.push_back(event.kind);
        users.push_back(event.user);
    }
    std::vector<int> kinds;
    std::vector<CSportUser*> users;
    CEventListener<&UserEvents::OnUsers> listener{this, GetSportEventTrigger()};
};

class SportLogStartTest : public InProcessTrackerTest {};

TEST_F(SportLogStartTest, AFreshWorkspaceGetsItsSportProjectAndUser) {
    UserEvents events;
    Start();
    EXPECT_TRUE(fs::is_directory(Workspace() + "_SportProjIndex_"));
    EXPECT_EQ(events.kinds, std::vector<int>{kSportUserCreated});
    CSportUser* user = CSportDB::Instance().GetActiveUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(events.users, std::vector<CSportUser*>{user});
    EXPECT_EQ(ToUtf8(user->GetName()), "FyndelDaze");
    // The user's projects live beside the sport project.
    EXPECT_TRUE(ProjectExists("Untitled"));
    GetSportLogLink()->SetUserProfile(user, {1970, 5, 6, 72.5, 1.8});
    Stop();

    events.kinds.clear();
    Start();
    EXPECT_EQ(events.kinds, std::vector<int>{kSportUserMadeActive});
    ASSERT_EQ(CSportDB::Instance().FindUsers().size(), 1u);
    user = CSportDB::Instance().GetActiveUser();
    ASSERT_NE(user, nullptr);
    EXPECT_DOUBLE_EQ(user->GetWeight(), 72.5);
    EXPECT_EQ(user->GetBirth().year, 1970);
}

TEST_F(SportLogStartTest, AFirstLayoutWorkspaceIsMovedInOnceAndItsProjectsStayListed) {
    // The media pane of an earlier run made "db.v2" for its pages only.
    ASSERT_TRUE(fs::create_directories(FirstLayout() + "Trip"));
    ASSERT_TRUE(WriteBytes(FirstLayout() + "Trip/ulvouser.poi", "first layout"));
    ASSERT_TRUE(fs::create_directories(FirstLayout() + "db.v2"));
    ASSERT_TRUE(WriteBytes(FirstLayout() + "db.v2/MediaPage0.htm", "page"));
    Start();
    EXPECT_EQ(ReadBytes(Workspace() + "Trip/ulvouser.poi"), "first layout");
    EXPECT_EQ(ReadBytes(Workspace() + "MediaPage0.htm"), "page");
    ProjectList projects;
    CProjectMgr::g_PrjMgr().ListProjects(projects);
    bool listed = false;
    for (int32_t i = 0; i < projects.count; ++i)
        listed = listed || ProjectList_GetName(projects, i) == u"Trip";
    EXPECT_TRUE(listed);
    Stop();
    ASSERT_TRUE(WriteBytes(FirstLayout() + "Trip/ulvouser.poi", "changed later"));
    Start();
    EXPECT_EQ(ReadBytes(Workspace() + "Trip/ulvouser.poi"), "first layout");
}

}  // namespace
}  // namespace apptest
