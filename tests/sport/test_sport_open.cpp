// Opening the sport store: the one-time move of a first-layout workspace into "db.v2", and
// databases that do not open, which are reported and left exactly as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folder_lock.h"
#include "sport/log/sport_values.h"
#include "store/values/track_figures.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/ordinary_permissions.h"

namespace sporttest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Every file under the folder with its bytes, by relative path.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string rel = fs::relative(entry.path(), folder).string();
        files[rel] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<dir>";
    }
    return files;
}

class SportOpenTest : public SportStoreTest {
  protected:
    void FirstLayout() {
        ASSERT_TRUE(fs::create_directories(File("ws/Trip")));
        ASSERT_TRUE(WriteBytes(File("ws/Trip/ulvouser.poi"), std::string("trip\0data", 9)));
        ASSERT_TRUE(WriteBytes(File("ws/notes*.txt"), "notes"));
        ASSERT_TRUE(fs::create_directories(File("ws/db.v2")));
        ASSERT_TRUE(WriteBytes(File("ws/db.v2/SummaryTableTemp0.htm"), "page"));
    }
};

TEST_F(SportOpenTest, AFirstLayoutWorkspaceIsCopiedOnce) {
    FirstLayout();
    const auto before = Snapshot(File("ws"));
    auto store = OpenStore();
    auto moved = Snapshot(File("ws/db.v2"));
    EXPECT_EQ(moved["Trip/ulvouser.poi"], before.at("Trip/ulvouser.poi"));
    EXPECT_EQ(moved["notes*.txt"], "notes");
    EXPECT_EQ(moved["SummaryTableTemp0.htm"], "page");
    EXPECT_EQ(moved.count("_SportProjIndex_/ulvouser.ulvox"), 1u);
    // The first layout stays where it was, and the staging folder is gone.
    auto after = Snapshot(File("ws"));
    for (const auto& [path, bytes] : before) EXPECT_EQ(after[path], bytes) << path;
    EXPECT_FALSE(fs::exists(File("ws/db.v2.moving")));

    store->Close();
    ASSERT_TRUE(WriteBytes(File("ws/notes*.txt"), "edited since"));
    ASSERT_TRUE(fs::create_directories(File("ws/Later")));
    auto again = OpenStore();
    EXPECT_EQ(ReadBytes(File("ws/db.v2/notes*.txt")), "notes");
    EXPECT_FALSE(fs::exists(File("ws/db.v2/Later")));
}

TEST_F(SportOpenTest, AMoveThatWasCutShortIsDoneAgain) {
    FirstLayout();
    ASSERT_TRUE(fs::create_directories(File("ws/db.v2.moving/Trip")));
    ASSERT_TRUE(WriteBytes(File("ws/db.v2.moving/Trip/ulvouser.poi"), "half"));
    auto store = OpenStore();
    EXPECT_EQ(ReadBytes(File("ws/db.v2/Trip/ulvouser.poi")), std::string("trip\0data", 9));
    EXPECT_FALSE(fs::exists(File("ws/db.v2.moving")));
}

TEST_F(SportOpenTest, AFailedCopyChangesNothingAndSaysSo) {
    FirstLayout();
    fs::create_symlink(File("nowhere"), File("ws/dangling"));
    const auto before = Snapshot(File("ws/db.v2"));
    auto store = OpenStore(kSportOpenCopyFailed);
    EXPECT_FALSE(store->IsOpen());
    EXPECT_NE(N(store->GetLastMessage()).find("could not be copied"), std::string::npos);
    EXPECT_EQ(Snapshot(File("ws/db.v2")), before);
    EXPECT_FALSE(fs::exists(File("ws/db.v2.moving")));
    EXPECT_FALSE(store->Save());
}

TEST_F(SportOpenTest, ADatabaseThatDoesNotOpenIsLeftAsItIs) {
    {
        auto store = OpenStore();
        store->CreateUser(u"Ann", true)->SetWeight(70);
        ASSERT_TRUE(store->Save());
    }
    const std::string good = ReadBytes(DBFile());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not SQLite", "this is no database, only text that someone saved here\n"},
        {"truncated", good.substr(0, 100)},
        {"empty header", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(DBFile(), c.bytes));
        const auto before = Snapshot(File("ws/db.v2"));
        CSportDB store;
        const int32_t result = store.OpenWorkspace(Workspace());
        if (result == kSportOpenOk) {
            // What opens is what was there: no user was made up.
            EXPECT_TRUE(store.FindUsers().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(result, kSportOpenNoDatabase) << c.what;
        EXPECT_NE(N(store.GetLastMessage()).find("Can not open DB"), std::string::npos);
        EXPECT_EQ(Snapshot(File("ws/db.v2")), before) << c.what;
        EXPECT_FALSE(store.Save());
    }
}

// A run killed before the sport project's first save leaves a database of no bytes; the next
// start makes the sport project anew instead of running without it from then on.
TEST_F(SportOpenTest, ADatabaseNeverWrittenIsMadeAnew) {
    {
        auto store = OpenStore();
        store->Close();
    }
    ASSERT_TRUE(WriteBytes(DBFile(), ""));
    {
        auto store = OpenStore();
        store->CreateUser(u"Ann", true);
        ASSERT_TRUE(store->Save());
        store->Close();
    }
    EXPECT_EQ(OpenStore()->FindUsers().size(), 1u);
}

TEST_F(SportOpenTest, DbV2AFileIsRefused) {
    ASSERT_TRUE(fs::create_directories(File("ws")));
    ASSERT_TRUE(WriteBytes(File("ws/db.v2"), "mine"));
    auto store = OpenStore(kSportOpenNoFolder);
    EXPECT_EQ(ReadBytes(File("ws/db.v2")), "mine");
    EXPECT_NE(N(store->GetLastMessage()).find("is a file"), std::string::npos);
}

TEST_F(SportOpenTest, ASecondTrackerFindsTheSportLogInUse) {
    auto first = OpenStore();
    first->CreateUser(u"Ann", true);
    ASSERT_TRUE(first->Save());
    auto second = OpenStore(kSportOpenNoDatabase);
    EXPECT_NE(N(second->GetLastMessage()).find("in use"), std::string::npos);
    first->Close();
    auto third = OpenStore();
    EXPECT_EQ(third->FindUsers().size(), 1u);
}

TEST_F(SportOpenTest, AReadOnlyDatabaseReportsItsFailedSave) {
    {
        auto store = OpenStore();
        store->CreateUser(u"Ann", true);
        ASSERT_TRUE(store->Save());
    }
    fs::permissions(DBFile(), fs::perms::owner_read | fs::perms::group_read);
    // Without the rights of the superuser, as the user's own file.
    testsupport::OrdinaryPermissions asAUser;
    ASSERT_TRUE(asAUser.ok());
    CSportDB store;
    if (store.OpenWorkspace(Workspace()) != kSportOpenOk) {
        // Refused at the start is as good, when it says why.
        EXPECT_FALSE(store.GetLastMessage().empty());
        return;
    }
    store.GetActiveUser()->SetWeight(81);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.GetSaveError().empty());
}

class RecordedProgress : public SportProgress_A {
  public:
    void Show() override { shown = true; }
    void SetTitle(const std::u16string& text) override { title = N(text); }
    void SetText(int, const std::u16string&) override {}
    void SetPos(int, int) override {}
    void Close() override {}
    bool shown = false;
    std::string title;
};

// An activity computed by an older version of the statistics keeps its stored figures while
// the sport log has no track of it, and has them computed again, once, when its track comes with
// its project; an activity of the current version is left as it is.
TEST_F(SportOpenTest, OutdatedActivitiesAreComputedAgainOnceTheirTrackComes) {
    const std::string current = N(SportFormatReal(kSportStatisticsVersion));
    const std::string older = N(SportFormatReal(kSportStatisticsVersion - 0.001));
    for (const std::string& version : {current, older, std::string()}) {
        wivLine_C* ride = Track(U("Ride " + version), uint64_t{1} << 56);
        {
            auto store = OpenStore();
            CSportUser* user = store->GetActiveUser();
            if (!user) user = store->CreateUser(u"Ann", true);
            for (CSportTrack* activity : user->GetActivities()) activity->Delete(false);
            CSportTrack* activity = user->AddActivity(ride, u"T", 0, false);
            activity->ComputeStatistics();
            // Figures of another rule, as an older program stored them.
            activity->SetDouble(u"FieldMaxSpeed", 99);
            activity->SetField(u"DBVersion", U(version));
            ASSERT_TRUE(store->Save());
        }
        const bool outdated = version != current;
        for (int open = 1; open <= 2; ++open) {
            RecordedProgress progress;
            CSportDB store;
            store.SetProgress(&progress);
            ASSERT_EQ(store.OpenWorkspace(Workspace()), kSportOpenOk);
            CSportTrack* activity = store.GetActiveUser()->GetActivities().front();
            EXPECT_FALSE(progress.shown) << "no track, nothing to compute: " << version;
            EXPECT_EQ(activity->GetMaxSpeed(), outdated && open == 2 ? 6 : 99) << version;
            // The project of its track is opened.
            store.BindActivitiesToTracks({ride});
            ASSERT_EQ(store.GetSportTrackOfLine(ride), activity);
            EXPECT_EQ(progress.shown, outdated && open == 1) << version << " open " << open;
            EXPECT_EQ(activity->GetMaxSpeed(), outdated ? 6 : 99) << version;
            EXPECT_EQ(outdated ? current : version,
                      N(activity->GetField(u"DBVersion")).substr(0, current.size()));
        }
    }
}

// An activity whose climb was counted with another hysteresis than the setting's is computed
// again when its track comes, as one of an older version is.
TEST_F(SportOpenTest, ActivitiesOfAnotherHysteresisAreComputedAgain) {
    wivLine_C* ride = Track(u"Hills", uint64_t{1} << 56);
    {
        auto store = OpenStore();
        CSportTrack* activity =
            store->CreateUser(u"Ann", true)->AddActivity(ride, u"T", 0, false);
        activity->ComputeStatistics();
        activity->SetDouble(u"FieldMaxSpeed", 99);
        ASSERT_TRUE(store->Save());
    }
    for (const double gps : {5.0, 7.0}) {
        SetClimbHysteresis({gps, 2});
        CSportDB store;
        ASSERT_EQ(store.OpenWorkspace(Workspace()), kSportOpenOk);
        store.BindActivitiesToTracks({ride});
        CSportTrack* activity = store.GetSportTrackOfLine(ride);
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->GetMaxSpeed(), gps == 5 ? 99 : 6) << gps;
        EXPECT_EQ(activity->GetDouble(u"ClimbHysteresisGps"), gps);
        EXPECT_FALSE(activity->IsStatisticsOutdated());
    }
    SetClimbHysteresis({});
}

TEST_F(SportOpenTest, OutlandishValuesLoadAsStored) {
    {
        auto store = OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        store->SetUserProfile(user, {65535, 1, 1, 1e300, -2});
        user->Fields().SetText(u"FieldGoalYearCalories1", u"garbage");
        user->Fields().SetText(u"FieldGoalTotalTime0", u"99999999999999");
        // As an older program left them: written, but not through this user's save.
        ASSERT_TRUE(store->Save());
        user->Fields().SetText(u"FieldGoalYearCalories1", u"garbage");
        user->Fields().SetText(u"FieldGoalTotalTime0", u"99999999999999");
        ASSERT_TRUE(wivProjectDB_Commit(store->GetDatabase()));
    }
    auto store = OpenStore();
    CSportUser* user = store->GetActiveUser();
    EXPECT_EQ(user->GetBirth().year, 65535);
    EXPECT_DOUBLE_EQ(user->GetWeight(), 1e300);
    EXPECT_EQ(user->Goal().calories[1], 0);
    EXPECT_EQ(user->Goal().totalTime[0], 2147483647);
}

}  // namespace
}  // namespace sporttest
