// Read data from Device into a plan, driven through the real read-log dialogs: the fake
// logger's track index in the track list, the drive's GPX files when no logger answers (never a
// question, however many are ticked), and the device's answers the main window reports.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/little_endian.h"
#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "logger/ui/dlg_track_list.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/ui/plan_device_read.h"
#include "store/values/unit_formatter.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/session_test_util.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/qt_app.h"

namespace plannertest {
namespace {

// The count runs from 2000-01-01 00:00:00 UTC: 4322 whole days lead to 2011-11-01, and the 50709
// seconds left over are 14:05:09.
constexpr uint32_t kStart = 373471509;  // 2011-11-01 14:05:09 UTC in device seconds

// Each test prepares a source (a fake logger on the port, or files on the drive), arms Answer,
// then calls Read. Read blocks while a dialog is modal, so the poll timer has to do the answering
// from inside the dialog's event loop. Arming after Read would be too late.
class PlanDeviceRead : public PlannerTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        PlannerTest::SetUp();
        // The formatter is shared state, and the expected "1.2km" in the track list depends on
        // this unit.
        GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres;
        std::filesystem::create_directories(tmp.File("drive/track"));
        // The final 1 replaces a value already in the environment, so the tests list the drive
        // under tmp and not one set outside.
        setenv("GTS_REMOVABLE_DRIVES", tmp.File("drive").c_str(), 1);
    }
    void TearDown() override {
        // A test whose dialog never came leaves the timer running, and its answer refers to locals
        // of the test body that are gone by now.
        poll.stop();
        unsetenv("GTS_REMOVABLE_DRIVES");
        PlannerTest::TearDown();
    }

    // A sport logger with two tracks in its index: "Hill" of three fixes, 1,234 m long, and
    // "Lake" of two.
    std::unique_ptr<FakeLoggerProcess> TrackIndexLogger(const std::vector<std::string>& more = {}) {
        std::string records;
        // One run of five records, a minute apart, serves both tracks. The index cuts it up: Hill
        // takes 3 from record 0, Lake 2 from record 3, which is why Lake starts at kStart + 180.
        for (uint32_t i = 0; i < 5; ++i)
            records += sessiontest::TrackRecord(kStart + 60 * i, 46.0f + 0.01f * i, 7.0f, 500, 123);
        std::string index = sessiontest::IndexRecord{1, "Hill", kStart, 0, 3, 300}.Bytes() +
                            sessiontest::IndexRecord{1, "Lake", kStart + 180, 3, 2, 100}.Bytes();
        // Patches the length into the first index record only, before the file is written. Lake
        // gets no such value, and its distance cell is expected to be empty.
        quvoPutU32(reinterpret_cast<uint8_t*>(index.data()) + 24, 1234);
        testsupport::WriteBytes(tmp.File("index"), index);
        testsupport::WriteBytes(tmp.File("records"), records);
        // The extra options go last, so a test can repeat one: {"--track-count", "0"} then follows
        // the 2 given here.
        auto fake = std::make_unique<FakeLoggerProcess>(loggertest::Concat(
            loggertest::Concat(loggertest::FamilyIdentity(5),
                               {"--track-count", "2", "--track-index", tmp.File("index"),
                                "--track-records", tmp.File("records")}),
            more));
        // Read asks for this same port. The caller owns the process and must hold on to it until
        // Read has returned.
        fake->MapToPort(loggertest::kFakePort);
        return fake;
    }
    // GPX logs on the drive: a track of two fixes each, the first one with a waypoint too.
    void DriveLogs(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string waypoint =
                i == 0 ? "<wpt lat=\"47.5\" lon=\"8.5\"><name>Hut</name></wpt>" : "";
            // Apart from the waypoint all files have the same content, down to the fix times, so
            // the tests also show that equal tracks each become a route of their own.
            testsupport::WriteBytes(
                tmp.File("drive/track/log" + std::to_string(i) + ".gpx"),
                "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
                    waypoint +
                    "<trk><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><time>2010-07-04T08:00:00Z"
                    "</time></trkpt><trkpt lat=\"47.2\" lon=\"8.2\"><time>2010-07-04T08:05:00Z"
                    "</time></trkpt></trkseg></trk></gpx>");
        }
    }
    // Answers the dialog of the type once it is the modal window.
    template <class Dialog>
    void Answer(std::function<void(Dialog*)> answer) {
        // Drops the handler of an earlier Answer, otherwise both would run on each tick.
        poll.disconnect();
        poll.setInterval(10);
        // The answer is captured by value because it runs after this function has returned.
        QObject::connect(&poll, &QTimer::timeout, [this, answer] {
            // With no modal window, or one of another type, the cast gives null and the next tick
            // tries again.
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                // Stopped before answering: an answer that waits while the dialog is still open
                // would otherwise be started again by the next tick.
                poll.stop();
                answer(dialog);
            }
        });
        poll.start();
    }
    // The drive's files are listed while the dialog shows: waits until every one is dated.
    static void WaitDated(CDlgReadLogFromFile* dialog) {
        // A timeout is only recorded as a failure. The answer carries on and presses its button,
        // so the dialog still closes and Read can return.
        EXPECT_TRUE(testsupport::WaitFor([dialog] { return dialog->IsDated(); }, 60000));
    }
    // Finds the button by object name, not by its text: "1" accepts, "2" declines, "1273" picks a
    // folder. The dialog must have a button of that name.
    static void Press(QDialog* dialog, const char* button) {
        dialog->findChild<QPushButton*>(button)->click();
    }
    static QStringList Headers(CCheckListGridWnd* grid) {
        QStringList headers;
        for (int i = 0; i < grid->columnCount(); ++i) headers << grid->headerItem()->text(i);
        return headers;
    }
    static int Vertices(CPlanRoute* route) {
        // Counts by walking the active line from its first waypoint until there is no next one.
        int n = 0;
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetActiveLine()); wp;
             wp = wivWayPoint_GetNext(wp, -1))
            ++n;
        return n;
    }
    int Read(CPlanProject* plan, std::vector<CPlanRoute*>& routes) {
        return PlanReadFromDevice(nullptr, plan, false, loggertest::kFakePort, routes);
    }

    QTimer poll;
    ScriptedPrompts prompts;
};

TEST_F(PlanDeviceRead, TickedTracksOfTheIndexBecomeRoutes) {
    const auto fake = TrackIndexLogger();
    CPlanProject* plan = NewPlan("Trip");
    QString caption;
    QStringList headers, buttons, rows, distances;
    // The dialog is only inspected while it is open, so the answer copies what it shows into
    // locals that are checked after Read.
    Answer<CDlgTrackList>([&](CDlgTrackList* dialog) {
        caption = dialog->windowTitle();
        headers = Headers(dialog->Grid());
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
        for (int i = 0; i < dialog->Grid()->topLevelItemCount(); ++i) {
            rows << dialog->Grid()->topLevelItem(i)->text(1);
            distances << dialog->Grid()->topLevelItem(i)->text(2);
        }
        // Both tracks start out ticked. Unticking row 1 leaves Hill, hence one route with three
        // vertices below.
        EXPECT_EQ(dialog->Grid()->CheckedRows(), (std::vector<int>{0, 1}));
        dialog->Grid()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        Press(dialog, "1");
    });
    std::vector<CPlanRoute*> routes;
    ASSERT_EQ(Read(plan, routes), 0);
    EXPECT_EQ(caption, "Read log from files");
    EXPECT_EQ(headers, (QStringList{"", "File Name", "Distance"}));
    EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(rows, (QStringList{"Hill", "Lake"}));
    EXPECT_EQ(distances, (QStringList{"1.2km", ""}));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(plan->GetRoutes().size(), 1u);
    EXPECT_EQ(Vertices(routes[0]), 3);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PlanDeviceRead, CancelAndNoDataChangeNothing) {
    CPlanProject* plan = NewPlan("Trip");
    ASSERT_NE(PlanModel_GetRouteType(), nullptr);  // made on first use
    // The whole database is compared as text, so the route type has to exist already; created
    // during a read, it would show up as a difference.
    const std::string before = Sql(".dump");
    {
        // The block ends this logger before the next one is mapped to the same port.
        const auto fake = TrackIndexLogger();
        Answer<CDlgTrackList>([](CDlgTrackList* dialog) { Press(dialog, "2"); });
        std::vector<CPlanRoute*> routes;
        EXPECT_EQ(Read(plan, routes), kPlanReadDeclined);
        EXPECT_TRUE(routes.empty());
    }
    {
        // No answer is armed here, as the timer stopped after the first dialog. The read has to
        // return 13 without opening one.
        const auto fake = TrackIndexLogger({"--track-count", "0"});
        std::vector<CPlanRoute*> routes;
        EXPECT_EQ(Read(plan, routes), 13);
        EXPECT_TRUE(routes.empty());
    }
    EXPECT_TRUE(plan->GetRoutes().empty());
    EXPECT_EQ(Sql(".dump"), before);
}

// Without a logger the drive's logs are offered; all 25 ticked are read at once, a file that
// is no GPX is passed over.
TEST_F(PlanDeviceRead, WithoutALoggerTheTickedDriveFilesAreReadWithoutAQuestion) {
    DriveLogs(24);
    testsupport::WriteBytes(tmp.File("drive/track/broken.gpx"), "not a log");
    CPlanProject* plan = NewPlan("Trip");
    int rows = 0;
    std::vector<int> ticked;
    QString caption, dir;
    Answer<CDlgReadLogFromFile>([&](CDlgReadLogFromFile* dialog) {
        WaitDated(dialog);
        caption = dialog->windowTitle();
        dir = dialog->findChild<QPushButton*>("1273")->text();
        rows = dialog->Grid()->topLevelItemCount();
        // Taken before SetAllChecked, so it holds the rows the dialog ticks by itself: the first
        // five of 25.
        ticked = dialog->Grid()->CheckedRows();
        dialog->Grid()->SetAllChecked(true);
        Press(dialog, "1");
    });
    std::vector<CPlanRoute*> routes;
    ASSERT_EQ(Read(plan, routes), 0);
    EXPECT_EQ(caption, "Read log from files");
    EXPECT_EQ(dir, "Dir");
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(ticked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(prompts.messages.empty()) << "no question over 20 files";
    // 24 logs and broken.gpx make 25 rows but 24 routes, and the result is still 0.
    EXPECT_EQ(routes.size(), 24u);
    EXPECT_EQ(plan->GetRoutes().size(), 24u);
    ASSERT_EQ(plan->GetPlacemarks().size(), 1u);
    EXPECT_EQ(N(plan->GetPlacemarks()[0]->GetName()), "Hut");
    // Hut comes from the waypoint in log0.gpx and belongs to the plan itself, not to the route
    // read from the same file.
    EXPECT_EQ(plan->GetPlacemarks()[0]->GetRoute(), nullptr);
}

// "Dir" lists another folder's logs instead, under the planner's own prompt.
TEST_F(PlanDeviceRead, DirListsAnotherFoldersLogs) {
    DriveLogs(2);
    std::filesystem::create_directories(tmp.File("other"));
    // The content is no GPX, yet the files are listed. Three of them against two on the drive tell
    // the folders apart by row count.
    for (const char* name : {"a.gpx", "b.gpx", "c.gpx"})
        testsupport::WriteBytes(tmp.File("other/") + name, "x");
    prompts.folder = QString::fromStdString(tmp.File("other"));
    CPlanProject* plan = NewPlan("Trip");
    int offered = 0;
    int listed = 0;
    QString folder;
    Answer<CDlgReadLogFromFile>([&](CDlgReadLogFromFile* dialog) {
        WaitDated(dialog);
        offered = dialog->Grid()->topLevelItemCount();
        Press(dialog, "1273");
        // The new folder's files have to be dated as well before the rows are counted.
        WaitDated(dialog);
        listed = dialog->Grid()->topLevelItemCount();
        folder = dialog->findChild<QLabel*>("1371")->text();
        Press(dialog, "2");
    });
    std::vector<CPlanRoute*> routes;
    EXPECT_EQ(Read(plan, routes), kPlanReadDeclined);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(prompts.lastFolderTitle, "Select Folder:");
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(folder, prompts.folder);
    EXPECT_TRUE(plan->GetRoutes().empty());
}

// A logger that answered and failed: its failure is the answer at once; the drive's files are
// not offered, as they would not be read.
TEST_F(PlanDeviceRead, AFailingLoggerIsReportedAndTheFilesAreNotRead) {
    DriveLogs(2);
    const auto fake = TrackIndexLogger({"--fault", "bad-crc:PKWD702"});
    CPlanProject* plan = NewPlan("Trip");
    int offered = 0;
    // This dialog is not expected. Were it to open, the answer would close it and set offered to
    // 2, so the test would fail and not hang.
    Answer<CDlgReadLogFromFile>([&](CDlgReadLogFromFile* dialog) {
        offered = dialog->Grid()->topLevelItemCount();
        Press(dialog, "1");
    });
    std::vector<CPlanRoute*> routes;
    // The logger's failure comes back as 2, distinct from the 13 of an empty logger and from
    // kPlanReadDeclined.
    EXPECT_EQ(Read(plan, routes), 2);
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(routes.empty());
    EXPECT_TRUE(plan->GetRoutes().empty());
    EXPECT_TRUE(plan->GetPlacemarks().empty());
}

}  // namespace
}  // namespace plannertest
