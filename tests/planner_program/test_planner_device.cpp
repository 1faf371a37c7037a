// The planner's device commands run through their menu actions against the fake logger on a
// pseudo-terminal, or without a logger against folders standing for removable drives; what the
// user is told is read from the scripted prompts.
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "base/x_message_box_params.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "planner/plan_exchange.h"
#include "planner/plan_route.h"
#include "planner/ui/planner_ids.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/logger_test_util.h"
#include "tests/planner_program/planner_in_process.h"
#include "tests/support/run_tool.h"

namespace plannerprogtest {
namespace {

using namespace plannerid;
using testsupport::WriteBytes;

constexpr int kNoSuchPort = 99;  // /dev/ttyUSB98: no device

const char kTrackGpx[] =
    "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">"
    "<trk><name>Log</name><trkseg><trkpt lat=\"47.0\" lon=\"8.0\"><time>2020-01-01T10:00:00Z"
    "</time></trkpt><trkpt lat=\"47.01\" lon=\"8.01\"><time>2020-01-01T10:05:00Z</time></trkpt>"
    "</trkseg></trk></gpx>";

class PlannerDeviceTest : public PlannerInProcessTest {
  protected:
    void SetUp() override {
        PlannerInProcessTest::SetUp();
        Opt_SetGPSAutoScan(false);
        setenv("GTS_REMOVABLE_DRIVES", "", 1);
    }
    void TearDown() override {
        unsetenv("GTS_REMOVABLE_DRIVES");
        PlannerInProcessTest::TearDown();
    }
    // A plan of one route, read from a GPX file.
    void PlanWithARoute() {
        ActivePlan();
        WriteBytes(tmp.File("route.gpx"), kTrackGpx);
        std::vector<CPlanRoute*> routes;
        ASSERT_TRUE(PlanModel_ImportGpx(g_curPlan, U(tmp.File("route.gpx")), routes));
    }
    // A folder standing for a removable drive, with a "track" folder.
    std::string Drive() {
        const std::string drive = tmp.File("drive");
        std::filesystem::create_directories(drive + "/track");
        setenv("GTS_REMOVABLE_DRIVES", drive.c_str(), 1);
        return drive;
    }

    // The planner's own sessions with the fake wait short time-outs and pauses.
    loggertest::ShortSpans spans;
};

TEST_F(PlannerDeviceTest, EveryDeviceResultHasItsMessage) {
    ASSERT_TRUE(Start());
    struct Case {
        int code;
        const char* text;
        uint32_t icon;
    };
    const Case cases[] = {
        {1, "Failed to connect GPS module!", kXmbIconHand},
        {2, "Failed to write data into GPS module!", kXmbIconHand},
        {3, "Failed to read data from GPS module!", kXmbIconHand},
        {10, "Failed to write data into current project!", kXmbIconHand},
        {13, "No data in device.", kXmbIconExclamation},
        {14, "Switch is not turned on or incompatible GPS device!", kXmbIconHand},
        {19, "Project is too big to synchronize.", kXmbIconHand},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        prompts.styles.clear();
        ShowDeviceResultMessage(&Frame(), c.code);
        EXPECT_EQ(prompts.messages, std::vector<QString>{c.text}) << c.code;
        EXPECT_EQ(prompts.styles, std::vector<uint32_t>{kXmbOk | c.icon}) << c.code;
    }
    prompts.messages.clear();
    for (int code : {0, 11, 12, 18}) ShowDeviceResultMessage(&Frame(), code);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PlannerDeviceTest, SyncToDeviceTellsHowTheSendEnded) {
    ASSERT_TRUE(Start());
    PlanWithARoute();
    {
        FakeLoggerProcess fake(loggertest::FamilyIdentity(6));
        ASSERT_TRUE(fake.Started());
        fake.MapToPort(loggertest::kFakePort);
        Opt_SetGPSComPort(loggertest::kFakePort);
        Run(kCmdSyncToDevice);
        EXPECT_EQ(prompts.messages,
                  std::vector<QString>{"Successfully synchronize project to device"});
        EXPECT_EQ(prompts.styles, std::vector<uint32_t>{kXmbOk | kXmbIconAsterisk});
    }
    // No device at all: the plan goes into the drive's "track" folder when there is one.
    Opt_SetGPSComPort(kNoSuchPort);
    prompts.messages.clear();
    prompts.styles.clear();
    Run(kCmdSyncToDevice);
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Can not find device!"});
    EXPECT_EQ(prompts.styles, std::vector<uint32_t>{kXmbOk});
    const std::string drive = Drive();
    prompts.messages.clear();
    Run(kCmdSyncToDevice);
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Successfully synchronize project to device"});
    EXPECT_TRUE(std::filesystem::exists(drive + "/track/Trip_Log.gpx"));
    // A track folder that takes no file (one that takes none from anyone, root included): the
    // user is told what failed and where.
    std::filesystem::remove_all(drive + "/track");
    std::filesystem::create_directory_symlink("/proc", drive + "/track");
    prompts.messages.clear();
    prompts.styles.clear();
    Run(kCmdSyncToDevice);
    EXPECT_EQ(prompts.messages, std::vector<QString>{QString::fromStdString(
                                    "Failed to create file - " + drive + "/track!")});
    EXPECT_EQ(prompts.styles, std::vector<uint32_t>{kXmbOk | kXmbIconHand});
    // Without an active plan there is nothing to send: the command is off.
    g_curPlan = nullptr;
    Frame().UpdateCommands();
    EXPECT_FALSE(Frame().Action(kCmdSyncToDevice)->isEnabled());
}

TEST_F(PlannerDeviceTest, ReadFromDeviceTellsOfAnEmptyLoggerAndReadsDriveFilesWithoutOne) {
    ASSERT_TRUE(Start());
    ActivePlan();
    {
        FakeLoggerProcess fake(
            loggertest::Concat(loggertest::FamilyIdentity(5), {"--track-count", "0"}));
        ASSERT_TRUE(fake.Started());
        fake.MapToPort(loggertest::kFakePort);
        Opt_SetGPSComPort(loggertest::kFakePort);
        Run(kCmdReadFromDevice);
        EXPECT_EQ(prompts.messages, std::vector<QString>{"No data in device."});
        EXPECT_EQ(prompts.styles, std::vector<uint32_t>{kXmbOk | kXmbIconExclamation});
        EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
    }
    // No logger: the GPX files of the drives are offered and the ticked ones read.
    Opt_SetGPSComPort(kNoSuchPort);
    const std::string drive = Drive();
    WriteBytes(drive + "/track/log1.gpx", kTrackGpx);
    prompts.messages.clear();
    bool offered = false;
    WhenShown<CDlgReadLogFromFile>([&offered](CDlgReadLogFromFile& dialog) {
        offered = true;
        dialog.findChild<QPushButton*>("1")->click();
    });
    Run(kCmdReadFromDevice);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(g_curPlan->GetRoutes().size(), 1u);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
}

TEST_F(PlannerDeviceTest, ALoggerThatFailsIsToldWithoutOfferingFiles) {
    ASSERT_TRUE(Start());
    ActivePlan();
    Drive();
    FakeLoggerProcess fake(
        loggertest::Concat(loggertest::FamilyIdentity(1),
                           {"--memory-used", "4096", "--fault", "bad-checksum:PMTK182,7"}));
    ASSERT_TRUE(fake.Started());
    fake.MapToPort(loggertest::kFakePort);
    Opt_SetGPSComPort(loggertest::kFakePort);
    bool offered = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&offered] {
        if (auto* files = qobject_cast<CDlgReadLogFromFile*>(QApplication::activeModalWidget())) {
            offered = true;
            files->reject();
        }
    });
    watch.start(10);
    Run(kCmdReadFromDevice);
    watch.stop();
    EXPECT_FALSE(offered);
    // The logger answered badly (2): said at once, and no files are asked for.
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Failed to write data into GPS module!"});
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
}

}  // namespace
}  // namespace plannerprogtest
