// Finding the logger: a fixed port, or a scan over the ports of the known USB-serial bridges in
// a made-up device tree, each port number pointed at a fake logger, a silent fake or nothing.
#include <gtest/gtest.h>

#include <memory>

#include "logger/link/logger_device_info.h"
#include "logger/link/logger_link.h"
#include "tests/logger/session_test_util.h"
#include "tests/support/fake_sysfs.h"

using loggertest::FamilyIdentity;
using sessiontest::PortMapping;
using sessiontest::ProgressLog;
using sessiontest::Report;

namespace {

// Checks which ports a LoggerSession tries, in what order, and what it returns and reports on the
// way. The scan tests fill a ScanRig, take a session from it and compare the whole list of
// reports, each a position, a stage and a port or 0; the fixed-port tests build their session from
// locals. Init's first argument picks the way: 1 scans, 0 takes the given port. The session is
// handed the address of a ProgressLog, so the rig or the locals have to be declared before it and
// outlive it.
constexpr int kClockFactor = 10;
constexpr int kOpen = kProgressOpenPort;

// What a scanned port stands for.
enum class Port { kLogger, kSilent, kNothing };

// A made-up device tree whose ttyUSB<n> ports (port n + 1) use the driver, each port pointed at
// a fake logger, a fake that never answers, or a device that does not exist.
struct ScanRig {
    ScanRig() : clock(kClockFactor) {}

    // The number is not derived from the tty name, so the caller has to pass the matching one: 1
    // for ttyUSB0, 101 for ttyACM0. With another number the scan would look at a port that has no
    // fake behind it.
    void Add(const std::string& tty, int number, Port what, const std::string& driver = "cp210x",
             const std::string& manufacturer = "", const std::string& product = "") {
        // rfind from position 0 can match only at the front, so the last argument is true just for
        // names that begin with ttyACM.
        sysfs.AddUsbPort(tty, driver, manufacturer, product, tty.rfind("ttyACM", 0) == 0);
        // An empty port is mapped to a path that is never created and adds nothing to fakes, so an
        // index into fakes counts only the loggers and the silent ones.
        if (what == Port::kNothing) {
            mappings.push_back(std::make_unique<PortMapping>(number, files.File("gone")));
            return;
        }
        fakes.push_back(std::make_unique<FakeLoggerProcess>(
            what == Port::kLogger ? FamilyIdentity(3)
                                  : std::vector<std::string>{"--fault", "silent"}));
        fakes.back()->MapToPort(number);
    }
    std::unique_ptr<LoggerSession> Session() {
        auto session = std::make_unique<LoggerSession>(clock);
        // Makes the scan read the rig's device tree instead of the ports of the machine that runs
        // the test.
        session->SetSysfsRoot(sysfs.Root());
        session->Init(1, 0, &ProgressLog::Callback, &progress);
        return session;
    }

    loggertest::ShortSpans spans;
    testsupport::TempFolder files;
    testsupport::FakeSysfs sysfs;
    loggertest::ScaledClock clock;
    std::vector<std::unique_ptr<FakeLoggerProcess>> fakes;
    std::vector<std::unique_ptr<PortMapping>> mappings;
    ProgressLog progress;
};

// One silent port is enough to change the failure: 14 says that a port opened but no logger
// answered, 1 that no port opened at all.
TEST(LoggerSessionScan, PositionsAndTheFoundPort) {
    const struct {
        const char* what;
        std::vector<Port> ports;  // ttyUSB0.. (ports 1..)
        int result;
        // One position for each candidate tried, in order; two candidates give 4 and 8.
        std::vector<int> positions;
        int port;  // the session's port afterwards
    } cases[] = {
        {"one candidate", {Port::kLogger}, 0, {9}, 1},
        {"a silent first port is skipped",
         {Port::kSilent, Port::kNothing, Port::kNothing, Port::kLogger},
         0,
         {1, 2, 3, 4},
         4},
        {"silent ports but no logger", {Port::kNothing, Port::kSilent}, 14, {4, 8}, 0},
        {"nothing opens", {Port::kNothing, Port::kNothing}, 1, {4, 8}, 0},
        // Twelve candidates would give negative positions by the step alone.
        {"twelve candidates", std::vector<Port>(12, Port::kNothing), 1, std::vector<int>(12, 1), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScanRig rig;
        for (size_t i = 0; i < c.ports.size(); ++i)
            rig.Add("ttyUSB" + std::to_string(i), static_cast<int>(i) + 1, c.ports[i]);
        auto session = rig.Session();
        // No case expects -1, so a Connect that left the result unset would fail the comparison.
        LoggerResult result = LoggerResult(-1);
        LoggerLink* link = session->Connect(result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(link != nullptr, c.result == 0);
        std::vector<Report> expected = {{1, kOpen, 0}};
        // Candidate i is ttyUSB<i>, hence port i + 1. Two empty ports give {1, 0}, {4, 1}, {8, 2}
        // and then the closing {10, 0}, written as position and port.
        for (size_t i = 0; i < c.positions.size(); ++i)
            expected.push_back({c.positions[i], kOpen, static_cast<int64_t>(i) + 1});
        expected.push_back({10, kOpen, c.port});
        EXPECT_EQ(rig.progress.reports, expected);
        int port = -1, baud = 0;
        // The call succeeds even after a failed scan; the port is then 0, which differs from the
        // -1 it starts with.
        EXPECT_TRUE(session->GetPortAndBaud(port, baud, false));
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(baud, 38400);
        if (link) {
            EXPECT_EQ(session->GetModelType(), 3);
        }
    }
}

// The driver decides the order, not the tty name or the order of adding: cp210x, ftdi_sio with the
// GPS product name, pl2303, then cdc_acm. Port 8 is missing from the reports because its ftdi_sio
// product is not a known one.
TEST(LoggerSessionScan, BridgesAreTriedInTheirOrder) {
    ScanRig rig;
    rig.Add("ttyUSB0", 1, Port::kNothing, "pl2303");
    rig.Add("ttyACM0", 101, Port::kNothing, "cdc_acm", "QUABNIX Technology", "GPS");
    rig.Add("ttyUSB2", 3, Port::kNothing, "cp210x");
    rig.Add("ttyUSB5", 6, Port::kNothing, "ftdi_sio", "", "GPS USB Serial Interface Driver");
    rig.Add("ttyUSB7", 8, Port::kNothing, "ftdi_sio", "", "Other");
    auto session = rig.Session();
    LoggerResult result = LoggerResult(-1);
    EXPECT_EQ(session->Connect(result), nullptr);
    EXPECT_EQ(result, 1);
    const std::vector<Report> expected = {{1, kOpen, 0}, {1, kOpen, 3},   {2, kOpen, 6},
                                          {3, kOpen, 1}, {4, kOpen, 101}, {10, kOpen, 0}};
    EXPECT_EQ(rig.progress.reports, expected);
}

TEST(LoggerSessionScan, CancelStopsTheScanBeforeTheNextPort) {
    ScanRig rig;
    rig.Add("ttyUSB0", 1, Port::kNothing);
    rig.Add("ttyUSB1", 2, Port::kLogger);
    // The index counts from zero over all reports: 0 is the opening one, 1 is port 1, 2 is port 2.
    rig.progress.cancelAt = 2;  // the second candidate's report
    auto session = rig.Session();
    LoggerDeviceInfo info;
    EXPECT_EQ(session->ReadDeviceInfo(info), 12);
    const std::vector<Report> expected = {
        {1, kOpen, 0}, {4, kOpen, 1}, {8, kOpen, 2}, {10, kOpen, 0}, {100, kProgressReadStatus, 0}};
    EXPECT_EQ(rig.progress.reports, expected);
    // fakes[0] is the logger on port 2, as the empty port 1 added no fake. It got no byte, so the
    // cancel takes effect between a port's report and the first word sent to it.
    EXPECT_TRUE(rig.fakes[0]->Received().empty());
}

TEST(LoggerSessionScan, NoCandidatePort) {
    ScanRig rig;
    rig.sysfs.AddUsbPort("ttyUSB0", "ftdi_sio", "", "Other");
    auto session = rig.Session();
    LoggerResult result = LoggerResult(-1);
    EXPECT_EQ(session->Connect(result), nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rig.progress.reports, (std::vector<Report>{{1, kOpen, 0}, {10, kOpen, 0}}));
    EXPECT_EQ(session->GetModelType(), 0);
}

// A working logger is mapped to each number, so the result 1 can come only from the range and not
// from a missing device. The report at 5, which a successful opening makes, is absent.
TEST(LoggerSessionFixedPort, OutsideOneTo254OpensNothing) {
    for (int port : {0, 255}) {
        SCOPED_TRACE(port);
        FakeLoggerProcess fake(FamilyIdentity(3));
        fake.MapToPort(port);
        loggertest::ScaledClock clock(kClockFactor);
        LoggerSession session(clock);
        ProgressLog progress;
        session.Init(0, port, &ProgressLog::Callback, &progress);
        LoggerResult result = LoggerResult(-1);
        EXPECT_EQ(session.Connect(result), nullptr);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(progress.reports, (std::vector<Report>{{1, kOpen, port}, {10, kOpen, port}}));
        EXPECT_TRUE(fake.Received().empty());
    }
}

TEST(LoggerSessionFixedPort, ConnectsOnceForTheJobAndAgainAfterDisconnect) {
    FakeLoggerProcess fake(FamilyIdentity(10));
    fake.MapToPort(loggertest::kFakePort);
    loggertest::ScaledClock clock(kClockFactor);
    LoggerSession session(clock);
    ProgressLog progress;
    session.Init(0, loggertest::kFakePort, &ProgressLog::Callback, &progress);
    EXPECT_EQ(session.GetSubModel(), 0);
    int year = 0;
    double weight = 0, height = 0;
    EXPECT_EQ(session.ReadUserProfile(year, weight, height), 0);
    // The second read reuses the connection: the list below still holds one set of three reports.
    EXPECT_EQ(session.ReadUserProfile(year, weight, height), 0);
    const int port = loggertest::kFakePort;
    EXPECT_EQ(progress.Of(kOpen),
              (std::vector<Report>{{1, kOpen, port}, {5, kOpen, port}, {10, kOpen, port}}));
    session.Disconnect();
    // Asking for the model after Disconnect opens the port again, which adds three more reports
    // and makes six.
    EXPECT_EQ(session.GetModelType(), 10);
    EXPECT_EQ(progress.Of(kOpen).size(), 6u);
    int found = 0, baud = 0;
    EXPECT_TRUE(session.GetPortAndBaud(found, baud, true));
    EXPECT_EQ(found, port);
}

TEST(LoggerSessionFixedPort, PortThatOpensButIsNoLogger) {
    loggertest::ShortSpans spans;
    FakeLoggerProcess fake({"--fault", "silent"});
    fake.MapToPort(loggertest::kFakePort);
    loggertest::ScaledClock clock(kClockFactor);
    LoggerSession session(clock);
    ProgressLog progress;
    session.Init(0, loggertest::kFakePort, &ProgressLog::Callback, &progress);
    LoggerDeviceInfo info;
    // A silent device on a fixed port gives 1, where a scan that met only silent ports gives 14.
    // The last report, at 100, comes on failure too.
    EXPECT_EQ(session.ReadDeviceInfo(info), 1);
    EXPECT_EQ(progress.reports.back(), (Report{100, kProgressReadStatus, 0}));
}

// With a counting clock: the erase's pause comes even when no logger answers.
TEST(LoggerSessionFixedPort, ClearLogWaitsASecondEvenWithoutALogger) {
    loggertest::CountingClock clock;
    LoggerSession session(clock);
    // Port 0 is out of range, so nothing is opened, and the session has to manage without a
    // progress callback.
    session.Init(0, 0, nullptr, nullptr);
    EXPECT_EQ(session.ClearLog(), 1);
    EXPECT_EQ(clock.events, std::vector<std::string>{"sleep 1000"});
    EXPECT_EQ(session.ResetDevice(), 18);
}

}  // namespace
