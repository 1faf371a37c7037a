// The logger settings dialog on loggers of each model group (a fake on a pseudo-terminal): how it
// shows the stored profile and the device's settings, what OK writes, a name the device cannot
// take, no logger at all, a line it records replayed, and the drive that marks a device the
// dialog cannot configure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "app/cmd_registry.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/commands/gps_cmd_ui.h"
#include "logger/link/logger_device_info.h"
#include "logger/ui/gps_cmd_ui_qt.h"
#include "logger/ui/gps_config_dlg.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/logger_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using loggertest::Concat;
using loggertest::FamilyIdentity;
using loggertest::kFakePort;

// The logger as each family needs it to be read.
std::vector<std::string> Logger(int family, const std::vector<std::string>& more) {
    // The name given here is the one the tests expect to find in the name edit, 1206.
    return Concat(Concat(FamilyIdentity(family),
                         {"--flash-id", "C22016", "--firmware", "X", "--user-name", "Ann"}),
                  more);
}

class GpsConfigDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ReloadStringTables();
        // The ui is a member of the fixture, so TearDown takes the pointer back before the member
        // is destroyed.
        SetGpsCmdUi(&ui);
        // With scanning off and the port fixed, the dialog looks for the logger just where the
        // tests map their fake.
        Opt_SetGPSAutoScan(false);
        Opt_SetGPSComPort(kFakePort);
        Opt_SetGPSLogMode(0);
        DataLogOptionArray& profiles = Opt_GetGPSLogOptions();
        profiles[0] = DataLogOption_S();
        profiles[0].periodChecked = 1;
        // The preset model shows 7 as "10", so its test can tell a preset picked for the period
        // from the number copied as it is.
        profiles[0].period = 7;
        Opt_SetGPSLogOptions(profiles);
    }
    // GoogleTest runs this after a failed ASSERT in the test body too, so a recording left open by
    // a test that stopped early does not reach the next one.
    void TearDown() override {
        cmdRegistry_C::Instance().OpenLogFiles(u"", nullptr);
        SetGpsCmdUi(nullptr);
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
    template <class W>
    static W* Control(QDialog& dialog, const char* id) {
        // The lookup goes by object name and type together: a control with this id but of another
        // class gives null as well.
        W* control = dialog.findChild<W*>(QString::fromLatin1(id));
        // ASSERT_NE cannot stand in a function that returns a value, so the id is printed to tell
        // which control was not found.
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static QString Text(QDialog& dialog, const char* id) {
        return Control<QLabel>(dialog, id)->text();
    }
    static void Press(QDialog& dialog, const char* id) {
        // Qt ignores click() on a disabled button, so a press that has no effect can also mean
        // that the button was greyed.
        Control<QPushButton>(dialog, id)->click();
    }
    // The profile stored with the distance criterion alone, and the device logging by that
    // distance, stopping when full; what the device holds.
    static LoggerDeviceInfo ExpectWrittenByDistance(int profile, int distance) {
        EXPECT_EQ(Opt_GetGPSLogMode(), profile);
        const DataLogOption_S p = Opt_GetGPSLogOptions()[static_cast<size_t>(profile)];
        EXPECT_EQ(p.distanceChecked, 1);
        EXPECT_EQ(p.periodChecked, 0);
        EXPECT_EQ(p.distance, distance);
        // Read from the fake logger and not from the dialog, so these checks cover what was really
        // sent.
        const LoggerDeviceInfo info = loggertest::ReadFakeSettings();
        EXPECT_EQ(info.logMethod, 1);
        EXPECT_EQ(info.logDistance, distance);
        // Here 0 means stop when full, the reverse of the value in PKWD842, where 0 overwrites.
        EXPECT_EQ(info.overwrite, 0);
        return info;
    }

    loggertest::ShortSpans spans;
    testsupport::TempFolder dir;
    ScriptedPrompts prompts;
    GpsCmdUiQt ui{nullptr};
};

// How each model group shows what the options and the device hold.
TEST_F(GpsConfigDialogTest, EachModelGroupShowsTheCriteriaItsWay) {
    // The last number of the 720's log mode is a distance in tenths of a metre: 55 is 5.5 m, shown
    // as "5" in metres and, being 18.04 ft, as "18" in feet. The status has a star in the rows
    // whose log mode begins with 1, and none in the plain row, which begins with 0.
    const struct {
        const char* what;
        std::vector<std::string> fake;
        QString caption;
        bool presets;      // the criteria are picked from lists
        QString time;      // the time preset chosen, or the time edit
        QString distance;  // the distance edit
        QString status;    // the device's distance
        QString unit;
    } cases[] = {
        {"preset model, period 7", Logger(1, {}), "Configure GPS module: LV-83", true, "10", "", "",
         "meters"},
        {"720 in metres", Logger(5, {"--sport-mode", "1", "--log-mode", "1,5,55"}),
         "Configure GPS module: Travo 720", false, "5", "5", "* 5", "meters"},
        {"720 in feet", Logger(5, {"--sport-mode", "1", "--log-mode", "1,5,55", "--feet", "1"}),
         "Configure GPS module: Travo 720", false, "5", "18", "* 18", "ft"},
        {"plain", Logger(3, {"--log-mode", "0,5,0"}), "Configure GPS module: LV-40C", false, "5",
         "0", "0", "meters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the dialog, so the fake logger outlives it, and mapped to the port
        // before InitDialog tries to connect.
        FakeLoggerProcess fake(c.fake);
        fake.MapToPort(kFakePort);
        CGPSConfigDlg dialog(nullptr);
        ASSERT_TRUE(dialog.InitDialog());
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        auto* timePresets = Control<QComboBox>(dialog, "1232");
        // The dialog is never shown, so isVisible() would be false for every control;
        // isVisibleTo() tells whether the control would show along with the dialog.
        EXPECT_EQ(timePresets->isVisibleTo(&dialog), c.presets);
        EXPECT_EQ(Control<QLineEdit>(dialog, "1180")->isVisibleTo(&dialog), !c.presets);
        if (c.presets) {
            EXPECT_EQ(timePresets->currentText(), c.time);
        } else {
            EXPECT_EQ(Control<QLineEdit>(dialog, "1180")->text(), c.time);
            EXPECT_EQ(Control<QLineEdit>(dialog, "1181")->text(), c.distance);
            EXPECT_EQ(Text(dialog, "1303"), c.status);
        }
        EXPECT_EQ(Text(dialog, "1188"), c.unit);
        EXPECT_EQ(Control<QLineEdit>(dialog, "1206")->text(), "Ann");
        EXPECT_EQ(Text(dialog, "1283"), "0 % Memory Used");
    }
}

TEST_F(GpsConfigDialogTest, PresetAboveTheListsShowsTheFirstOne) {
    DataLogOptionArray& profiles = Opt_GetGPSLogOptions();
    // The checked flag from SetUp stays, so the period is still in use and only its value lies
    // above the presets. The list then falls back to its first entry, not to its largest.
    profiles[0].period = 200;
    Opt_SetGPSLogOptions(profiles);
    FakeLoggerProcess fake(Logger(1, {}));
    fake.MapToPort(kFakePort);
    CGPSConfigDlg dialog(nullptr);
    ASSERT_TRUE(dialog.InitDialog());
    EXPECT_EQ(Control<QComboBox>(dialog, "1232")->currentText(), "1");
}

// Feet entered on a 720 are stored and sent in tenths of a metre.
TEST_F(GpsConfigDialogTest, OkWritesTheLogger) {
    // The device starts in mode 0 with a distance of 55, so both the method and the distance must
    // change for the checks at the end to pass.
    FakeLoggerProcess fake(Logger(5, {"--sport-mode", "1", "--log-mode", "0,5,55", "--feet", "1"}));
    fake.MapToPort(kFakePort);
    CGPSConfigDlg dialog(nullptr);
    ASSERT_TRUE(dialog.InitDialog());
    Control<QRadioButton>(dialog, "1342")->click();
    // 10 ft is 3.048 m, which is stored and sent as 30 tenths of a metre.
    Control<QLineEdit>(dialog, "1181")->setText("10");
    Control<QRadioButton>(dialog, "1298")->click();
    // The space reaches the device as an underscore, as the last check shows.
    Control<QLineEdit>(dialog, "1206")->setText("Bo Ek");
    Press(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_STREQ(ExpectWrittenByDistance(0, 30).userName.GetBuffer(), "Bo_Ek");
}

TEST_F(GpsConfigDialogTest, NameTheDeviceCannotTakeKeepsTheDialogOpen) {
    FakeLoggerProcess fake(Logger(3, {}));
    fake.MapToPort(kFakePort);
    CGPSConfigDlg dialog(nullptr);
    ASSERT_TRUE(dialog.InitDialog());
    // One character more than the 16 the device takes.
    Control<QLineEdit>(dialog, "1206")->setText(QString(17, 'a'));
    // Set after InitDialog has loaded profile 0, so an OK that stored the options before checking
    // the name would replace the 3.
    Opt_SetGPSLogMode(3);
    Press(dialog, "1");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains("more then 16 characters"));
    EXPECT_EQ(Opt_GetGPSLogMode(), 3);
}

// Without a logger the dialog still sets how to reach it and the profiles, and says so.
TEST_F(GpsConfigDialogTest, WithoutLoggerOnlyTheOptionsAreStored) {
    // The port is pointed at a path in the temporary folder where nothing exists, so the
    // connection fails whatever is attached to the machine.
    setenv("GTS_COM9", dir.File("none").c_str(), 1);
    Opt_SetGPSComPort(9);
    CGPSConfigDlg dialog(nullptr);
    // A failed connection is no failure of InitDialog: it still returns true, and the dialog stays
    // usable for the options.
    ASSERT_TRUE(dialog.InitDialog());
    unsetenv("GTS_COM9");
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Failed to connect GPS module!"});
    EXPECT_EQ(Text(dialog, "1283"), "?? % Memory Used");
    EXPECT_FALSE(Control<QLineEdit>(dialog, "1206")->isVisibleTo(&dialog));
    EXPECT_FALSE(Control<QLabel>(dialog, "1283")->isEnabled());
    Control<QRadioButton>(dialog, "1267")->click();
    // The list counts from 0 and the ports from 1, so index 11 is port 12.
    Control<QComboBox>(dialog, "1178")->setCurrentIndex(11);
    Press(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still the one message from opening: OK without a logger does not complain again, and the
    // command result below is a success.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Opt_GetGPSLogMode(), 2);
    EXPECT_EQ(Opt_GetGPSComPort(), 12);
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdSuccess);
}

// The line the dialog records, played back, gives the same options and device settings.
TEST_F(GpsConfigDialogTest, RecordedLineReplaysToTheSameSettings) {
    const std::string record = dir.File("record.cmd");
    cmdRegistry_C::Instance().OpenLogFiles(testsupport::U(record).c_str(), nullptr);
    {
        // This fake ends with the block, so the settings read after the replay can come only from
        // the fresh one.
        FakeLoggerProcess fake(Logger(3, {"--log-mode", "0,5,0"}));
        fake.MapToPort(kFakePort);
        CGPSConfigDlg dialog(nullptr);
        ASSERT_TRUE(dialog.InitDialog());
        Control<QRadioButton>(dialog, "1266")->click();
        Control<QRadioButton>(dialog, "1342")->click();
        // On this model the number is stored and sent as typed, unlike the feet on the 720.
        Control<QLineEdit>(dialog, "1181")->setText("300");
        Control<QRadioButton>(dialog, "1298")->click();
        Press(dialog, "1");
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    cmdRegistry_C::Instance().OpenLogFiles(u"", nullptr);
    // Each option the line should restore is first moved away from its recorded value: the profile
    // chosen, the port, the scanning and the contents of profile 1. Without this the checks would
    // pass even if the replay did nothing.
    Opt_SetGPSLogMode(0);
    Opt_SetGPSComPort(2);
    Opt_SetGPSAutoScan(true);
    DataLogOptionArray& profiles = Opt_GetGPSLogOptions();
    profiles[1] = DataLogOption_S();
    Opt_SetGPSLogOptions(profiles);

    // Starts out logging by time with a distance of 0, so the method and the 300 found later must
    // come from the replayed line.
    FakeLoggerProcess fresh(Logger(3, {"--log-mode", "0,5,0"}));
    fresh.MapToPort(kFakePort);
    // The commands are registered before the script is played, so that its line finds the command
    // it names.
    gpsCmdObj_C::Instance()->RegisterCmdTable();
    cmdRegistry_C::Instance().PlayScript(testsupport::U(record).c_str());
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdSuccess);
    EXPECT_FALSE(Opt_GetGPSAutoScan());
    EXPECT_EQ(Opt_GetGPSComPort(), kFakePort);
    ExpectWrittenByDistance(1, 300);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(GpsConfigDialogTest, UpdateFileOnADriveMeansNotSupported) {
    std::filesystem::create_directories(dir.File("drive"));
    // The folder must exist before the file is written into it.
    testsupport::WriteBytes(dir.File("drive/update.xml"), "<x/>");
    setenv("GTS_REMOVABLE_DRIVES", dir.File("drive").c_str(), 1);
    // No fake logger is mapped here, and the single message expected shows that the drive is
    // noticed without a failed connection being reported as well.
    RunGpsConfig(nullptr);
    unsetenv("GTS_REMOVABLE_DRIVES");
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{"Does not support Strido130/Strido130 pro setting."});
}

// The memory the logger reports in use shows as text and bar, however little; with
// "Overwrite" chosen the indicator is hidden and the bar empty, and choosing "Stop" shows it.
TEST_F(GpsConfigDialogTest, MemoryInUseShowsUnlessOverwriting) {
    const struct {
        const char* what;
        const char* overwrite;  // PKWD842's value: 0 overwrites, 1 stops
        bool shown;
    } cases[] = {{"stops when full", "1", true}, {"overwrites when full", "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One percent is the smallest whole share, which would show as 0 if it were lost in
        // rounding.
        FakeLoggerProcess fake(Logger(5, {"--memory-percent", "1", "--overwrite", c.overwrite}));
        fake.MapToPort(kFakePort);
        CGPSConfigDlg dialog(nullptr);
        ASSERT_TRUE(dialog.InitDialog());
        auto* label = Control<QLabel>(dialog, "1283");
        auto* bar = Control<QProgressBar>(dialog, "1282");
        // The text is filled in even while the label is hidden, so switching to "Stop" only has to
        // show it.
        EXPECT_EQ(label->text(), "1 % Memory Used");
        EXPECT_EQ(label->isVisibleTo(&dialog), c.shown);
        EXPECT_EQ(bar->value(), c.shown ? 1 : 0);
        // In the first case "Stop" is already chosen and nothing changes; in the second this click
        // shows the label and takes the bar from 0 to 1.
        Control<QRadioButton>(dialog, "1298")->click();
        EXPECT_TRUE(label->isVisibleTo(&dialog));
        EXPECT_EQ(bar->value(), 1);
    }
}

}  // namespace
