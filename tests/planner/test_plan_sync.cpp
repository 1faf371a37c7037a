// A plan sent to a fake logger with twenty finder slots: finder slots, points of interest and
// the course timed by the schedule; the device's track folder and the mapping list.
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "planner/plan_exchange.h"
#include "planner/plan_sync.h"
#include "store/ui/text_bitmap.h"
#include "tests/logger/session_test_util.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/fake_opener.h"

namespace {

using namespace plannertest;

// A file that can't be opened gives an empty string, so a missing output shows up as a mismatch in
// the caller's comparison. Binary mode keeps the "\r\n" and the zero bytes of the mapping list as
// they are.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlanSyncTest : public PlannerTest {
  protected:
    // A route over 3 km of equator with "Check" on its third vertex and "Alpha" (finder 2) on
    // its second; "Beta" (finder 5) and "Free" off the route.
    CPlanProject* MakePlan() {
        // Finder numbers 2 and 5 leave slots 1, 3 and 4 unfilled, which the tests see as "None"
        // entries or as nothing sent. Positions are kilometres north and east, so {0.05, 2} lies
        // 50 m north of the vertex at 2 km.
        CPlanProject* plan = NewPlan("Trip");
        route = plan->AddNewRoute(false);
        route->SetName(U("Tour"));
        AddEquatorVertices(route->GetLine(), 3);
        AddPlacemarkAt(plan, "Check", route, {0.05, 2});
        AddPlacemarkAt(plan, "Alpha", route, {0.05, 1})->SetFinderNum(true, 2);
        AddPlacemarkAt(plan, "Beta", nullptr, {3, 3})->SetFinderNum(true, 5);
        AddPlacemarkAt(plan, "Free", nullptr, {4, 4}, 50);
        return plan;
    }
    CPlanRoute* route = nullptr;
};

std::string Name(const std::unique_ptr<char16_t[]>& text) {
    return text ? N(text.get()) : "-";
}

TEST_F(PlanSyncTest, ListsHoldFinderSlotsFreePlacemarksAndTimedCourses) {
    CPlanProject* plan = MakePlan();
    PlanSyncLists lists;
    PlanModel_BuildSyncLists(plan, lists);
    // The list reaches up to the highest finder number, 5, and index i stands for slot i + 1.
    // Slots without a placemark are filled with "None" at latitude 0.
    ASSERT_EQ(lists.finders.GetCount(), 5);
    const char* slotNames[] = {"None", "Alpha", "None", "None", "Beta"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Name(lists.finders.GetAt(i).name), slotNames[i]) << i;
    EXPECT_EQ(lists.finders.GetAt(0).lat, 0);
    // "Check" belongs to the route, and "Alpha" and "Beta" have finder numbers, which leaves only
    // "Free" as a point of interest.
    ASSERT_EQ(lists.pois.GetCount(), 1);
    EXPECT_EQ(Name(lists.pois.GetAt(0).name), "Free");
    EXPECT_FLOAT_EQ(lists.pois.GetAt(0).elevation, 50);

    EXPECT_EQ(lists.routeCount, 1);
    // Four vertices and the check point after the third; sections without planned arrivals
    // go at 15 km/h, four minutes a kilometre.
    ASSERT_EQ(lists.course.GetCount(), 5);
    // With vertices 1 km apart, each section at 15 km/h adds 3600 / 15 = 240 seconds. "Check" sits
    // at the third vertex and shares its 480 seconds, as an entry of its own with kind 1.
    const struct {
        int kind;
        int64_t time;
        std::string name;
    } expected[] = {{0, 0, "-"}, {0, 240, "-"}, {0, 480, "-"}, {1, 480, "Check"}, {0, 720, "-"}};
    for (int i = 0; i < 5; ++i) {
        const LogPoint_S& p = lists.course.GetAt(i);
        EXPECT_EQ(p.kind, expected[i].kind) << i;
        EXPECT_NEAR(static_cast<double>(p.time), static_cast<double>(expected[i].time), 1) << i;
        EXPECT_EQ(Name(p.name), expected[i].name) << i;
        EXPECT_FLOAT_EQ(p.speed, 15) << i;
    }
    EXPECT_EQ(Name(lists.course.GetAt(0).trackName), "Tour");
    EXPECT_EQ(lists.course.GetAt(0).activity, 1);
    EXPECT_EQ(lists.course.GetAt(1).activity, 0);

    PlanSyncLists none;
    PlanModel_BuildSyncLists(NewPlan("Empty"), none);
    EXPECT_EQ(none.finders.GetCount(), 0);
    EXPECT_EQ(none.routeCount, 0);
}

TEST_F(PlanSyncTest, FakeLoggerReceivesOnlyTheFilledSlotsAndDrawnNames) {
    // QGuiApplication keeps references to argc and argv, so both are declared before app and
    // outlive it.
    int argc = 1;
    char arg0[] = "planner_tests";
    char* argv[] = {arg0, nullptr};
    // The platform must be chosen before the application is constructed; overwrite 0 keeps one the
    // caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);

    CPlanProject* plan = MakePlan();
    for (const auto& p : plan->GetPlacemarks())
        if (p->GetFinderNum() == 2) p->SetName(u"Z\u00fcrich");
    PlanSyncLists lists;
    PlanModel_BuildSyncLists(plan, lists);

    sessiontest::SessionFake f(loggertest::FamilyIdentity(6));
    f.session.SetGlyphRenderer(&RenderTextBitmap);
    ASSERT_GT(f.session.GetModelType(), 0);
    const size_t mark = f.Mark();
    EXPECT_EQ(PlanModel_SendToDevice(f.session, lists), 0);
    std::vector<std::string> finderStarts;
    bool course = false;
    for (const auto& body : f.ReceivedSince(mark)) {
        if (body.rfind("PKWD707,", 0) == 0) finderStarts.push_back(body);
        course |= body.rfind("PKWD7", 0) == 0 && body.rfind("PKWD707,", 0) != 0 &&
                  body.rfind("PKWD704,", 0) != 0;
    }
    // The first number is the slot's index from zero: slot 2 gives 1 and slot 5 gives 4. No start
    // may appear for slots 1, 3 and 4, and the order must be ascending.
    EXPECT_EQ(finderStarts, (std::vector<std::string>{"PKWD707,1,1", "PKWD707,4,1"}));
    EXPECT_TRUE(course);
    // Slot 2 first: a record of drawn glyphs, whose cells hold ink.
    const std::string uploaded = f.Uploaded({256, 256, 256});
    ASSERT_GE(uploaded.size(), 256u);
    EXPECT_EQ(uploaded[0], 1) << "the name goes as glyphs";
    // The cells take 6 * 32 = 192 bytes from offset 16 and end at 208, inside the 256 bytes
    // asserted above. One nonzero byte among them is enough to pass.
    const std::string glyphs = uploaded.substr(2 + 14, 6 * 32);
    EXPECT_NE(glyphs.find_first_not_of('\0'), std::string::npos) << "blank glyph cells";
}

// A plan without free placemarks still sends one point record, "(0,0)".
TEST_F(PlanSyncTest, WithoutFreePlacemarksOnePointAtZeroGoesOut) {
    sessiontest::SessionFake f(loggertest::FamilyIdentity(6));
    PlanSyncLists lists;
    PlanModel_BuildSyncLists(NewPlan("Empty"), lists);
    EXPECT_EQ(PlanModel_SendToDevice(f.session, lists), 0);
    const std::string uploaded = f.Uploaded({256});
    ASSERT_GE(uploaded.size(), 256u);
    // The explicit length 6 makes the closing zero byte part of the comparison; without it the
    // string would end after five characters.
    EXPECT_EQ(uploaded.substr(2, 6), std::string("(0,0)\0", 6));
}

TEST_F(PlanSyncTest, WholeSyncThroughItsOwnSessionAndACourseOverOneMebibyte) {
    loggertest::ShortSpans spans;
    FakeLoggerProcess fake(loggertest::FamilyIdentity(6));
    fake.MapToPort(loggertest::kFakePort);
    CPlanProject* plan = MakePlan();
    EXPECT_EQ(PlanModel_SyncToDevice(plan, false, loggertest::kFakePort, nullptr, nullptr, nullptr),
              0);

    // One course of n points takes 4 + 32 + 20 n + 20 bytes: 52,427 points pass 1 MiB.
    CPlanProject* big = NewPlan("Big");
    CPlanRoute* longRoute = big->AddNewRoute(false);
    wivWayPoint_C* last = nullptr;
    // 52,426 points would take 56 + 1,048,520 = 1,048,576 bytes, exactly 1 MiB; one more makes
    // 1,048,596, so this is the shortest course that passes it.
    for (int i = 0; i < 52427; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, i * 1e-5, 0, 0);
        last =
            wivWayPoint_Create(DB(), wivNewWayPoint(longRoute->GetLine(), wivPoint{}, pos), last);
        ASSERT_NE(last, nullptr);
    }
    EXPECT_EQ(PlanModel_SyncToDevice(big, false, loggertest::kFakePort, nullptr, nullptr, nullptr),
              19);
}

// A failed write into the track folder is no silent end: the outcome names the place.
TEST_F(PlanSyncTest, ATrackFolderThatTakesNoFileIsNamed) {
    CPlanProject* plan = MakePlan();
    const std::string drive = tmp.File("drive");
    std::filesystem::create_directories(drive);
    // A folder that takes no new file from anyone, root included.
    std::filesystem::create_directory_symlink("/proc", drive + "/track");
    setenv("GTS_REMOVABLE_DRIVES", drive.c_str(), 1);
    for (int result : {1, 14}) {
        // Declared inside the loop, so the folder named for result 1 can't satisfy the check for
        // result 14.
        std::u16string failed;
        EXPECT_EQ(PlanModel_SyncOutcome(plan, result, &failed), PlanSyncOutcome::kExportFailed)
            << result;
        EXPECT_EQ(N(failed), drive + "/track") << result;
    }
    unsetenv("GTS_REMOVABLE_DRIVES");
}

TEST_F(PlanSyncTest, TrackFolderOfTheLaterDriveAndTheMappingList) {
    const std::string first = tmp.File("first"), second = tmp.File("second");
    std::filesystem::create_directories(first + "/track");
    std::filesystem::create_directories(second + "/track");
    // Drives are separated by colons. The last one doesn't exist and is passed over, so "second"
    // is the last with a track folder.
    setenv("GTS_REMOVABLE_DRIVES", (first + ":" + second + ":" + tmp.File("none")).c_str(), 1);
    EXPECT_EQ(N(FindDeviceTrackFolder()), second + "/track");
    unsetenv("GTS_REMOVABLE_DRIVES");

    CPlanProject* plan = MakePlan();
    // With the count marked stale, writing the list has to work it out afresh: two placemarks have
    // finder numbers.
    plan->finderCountStale = true;
    const std::u16string path = PlanModel_WriteMappingList(plan);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(N(path)).filename(), "mapping.txt");
    EXPECT_EQ(plan->finderCount, 2);
    EXPECT_FALSE(plan->finderCountStale);
    // FF FE is the byte order mark of little-endian UTF-16, in which an ASCII character is its own
    // byte followed by a zero.
    std::string expected = "\xFF\xFE";
    for (char c : std::string("Mapping List\r\n\r\n2 : Alpha\r\n5 : Beta\r\n\r\n")) {
        expected += c;
        expected += '\0';
    }
    EXPECT_EQ(ReadBytes(N(path)), expected);
    EXPECT_EQ(PlanModel_MappingListText(NewPlan("Empty")), u"Mapping List\r\n\r\n");

    testsupport::FakeOpener opener;
    ASSERT_TRUE(PlanModel_OpenMappingList(plan));
    const auto calls = opener.Calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_EQ(std::filesystem::path(calls[0][0]).filename(), "mapping.txt");
    EXPECT_EQ(ReadBytes(calls[0][0]), expected);
}

TEST_F(PlanSyncTest, WithoutALoggerRoutesGoIntoTheTrackFolder) {
    CPlanProject* plan = MakePlan();
    unsetenv("GTS_REMOVABLE_DRIVES");
    if (!FindDeviceTrackFolder().empty()) GTEST_SKIP() << "a real drive with a track folder";
    // Without a track folder, 14 and 1 have outcomes of their own; once a drive offers one, both
    // become kSynchronized because the routes are written there.
    EXPECT_EQ(PlanModel_SyncOutcome(plan, 14), PlanSyncOutcome::kNotSwitchedOn);
    EXPECT_EQ(PlanModel_SyncOutcome(plan, 1), PlanSyncOutcome::kNoDevice);

    const std::string first = tmp.File("first"), second = tmp.File("second");
    std::filesystem::create_directories(first + "/track");
    std::filesystem::create_directories(second + "/track");
    setenv("GTS_REMOVABLE_DRIVES", (first + ":" + second).c_str(), 1);
    const struct {
        int result;
        PlanSyncOutcome outcome;
    } cases[] = {{0, PlanSyncOutcome::kSynchronized}, {2, PlanSyncOutcome::kWriteFailed},
                 {3, PlanSyncOutcome::kReadFailed},   {10, PlanSyncOutcome::kProjectFailed},
                 {13, PlanSyncOutcome::kNoData},      {19, PlanSyncOutcome::kTooBig},
                 {18, PlanSyncOutcome::kNothing},     {14, PlanSyncOutcome::kSynchronized},
                 {1, PlanSyncOutcome::kSynchronized}};
    for (const auto& c : cases)
        EXPECT_EQ(PlanModel_SyncOutcome(plan, c.result), c.outcome) << c.result;
    unsetenv("GTS_REMOVABLE_DRIVES");
    EXPECT_TRUE(std::filesystem::is_empty(first + "/track"));
    // Results 14 and 1 each export the route, and the second file gets "(2)" rather than replacing
    // the first. Both go to the later drive, which is why the first stays empty.
    for (const char* name : {"Trip_Tour.gpx", "Trip_Tour(2).gpx"}) {
        const std::string path = second + "/track/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        EXPECT_EQ(writertest::GpxSchemaProblems(path), "") << name;
        // gpsbabel has to be installed: it reads the track back and prints one CSV line per point
        // to standard output, where the lines are counted. "Check" adds none.
        const auto r = writertest::RunTool(
            {"gpsbabel", "-t", "-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << "a header and four vertices";
    }
}

}  // namespace
