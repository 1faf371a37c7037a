// The planner's device commands run through their menu actions against the fake logger on a
// pseudo-terminal, or without a logger against folders standing for removable drives, and the
// courses it writes to files and to a sport device; what the user is told is read from the
// scripted prompts.
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "base/x_message_box_params.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "planner/plan_exchange.h"
#include "planner/plan_route.h"
#include "planner/ui/planner_ids.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/activity_test_util.h"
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

// Two routes with named points, the placemarks on them.
const char kRoutesGpx[] =
    "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">"
    "<trk><name>Pass</name><trkseg><trkpt lat=\"46.5\" lon=\"8.0\"/>"
    "<trkpt lat=\"46.51\" lon=\"8.01\"><name>Bridge</name></trkpt>"
    "<trkpt lat=\"46.52\" lon=\"8.02\"/><trkpt lat=\"46.53\" lon=\"8.03\"><name>Col</name>"
    "</trkpt></trkseg></trk>"
    "<trk><name>Lake</name><trkseg><trkpt lat=\"47.0\" lon=\"8.5\"/>"
    "<trkpt lat=\"47.01\" lon=\"8.51\"/><trkpt lat=\"47.02\" lon=\"8.52\"/></trkseg></trk>"
    "</gpx>";

// The plan's routes go out as FIT and TCX courses, a file each in the folder chosen, the
// placemarks on them their course points; a plan without routes writes nothing and says so.
TEST_F(PlannerDeviceTest, RoutesGoOutAsCoursesWithTheirPlacemarks) {
    ASSERT_TRUE(Start());
    ActivePlan();
    prompts.folder = QString::fromStdString(tmp.File(""));
    Run(kCmdExportFitCourse);
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{"The plan has no routes: no course was written."});
    WriteBytes(tmp.File("routes.gpx"), kRoutesGpx);
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportGpx(g_curPlan, U(tmp.File("routes.gpx")), routes));
    prompts.messages.clear();
    const std::string out = tmp.File("out");
    std::filesystem::create_directories(out);
    prompts.folder = QString::fromStdString(out);
    Run(kCmdExportFitCourse);
    Run(kCmdExportTcxCourse);
    EXPECT_EQ(prompts.lastFolderTitle, "Choose the folder for the 2 course files");
    EXPECT_TRUE(prompts.messages.empty());
    const testsupport::DecodedFile pass = activitytest::DecodeWhole(out + "/Pass.fit", 6, 4);
    ASSERT_EQ(pass.coursePoints.size(), 2u);
    EXPECT_EQ(pass.coursePoints[0].name, u"Bridge");
    EXPECT_EQ(pass.coursePoints[1].name, u"Col");
    EXPECT_NEAR(*pass.coursePoints[1].lat, 46.53, 1e-7);
    activitytest::DecodeWhole(out + "/Lake.fit", 6, 3);
    for (const char* name : {"Pass.tcx", "Lake.tcx"})
        EXPECT_EQ(activitytest::TcxSchemaProblems(out + "/" + name), "") << name;
    EXPECT_EQ(activitytest::Babel("gtrnctr", out + "/Pass.tcx").points, 4);
}

// Send Course to Device: without a sport device's drive the user hears so; with one the routes
// land in its GARMIN/NewFiles folder, made for them, and the user hears where and what.
TEST_F(PlannerDeviceTest, SendCourseToDeviceWritesIntoTheDevicesNewFilesFolder) {
    ASSERT_TRUE(Start());
    PlanWithARoute();
    const std::string drive = Drive();
    Run(kCmdSendCourseToDevice);
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{"No sport device is connected: no drive has a GARMIN folder. "
                                   "Connect the device and try again."});
    std::filesystem::create_directories(drive + "/Garmin");
    prompts.messages.clear();
    Run(kCmdSendCourseToDevice);
    const std::string folder = drive + "/Garmin/NewFiles";
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].toStdString(),
              "Written to the device, in " + folder + ":\nLog.fit");
    activitytest::DecodeWhole(folder + "/Log.fit", 6, 2);
}

}  // namespace
}  // namespace plannerprogtest
