// The logger settings commands: the profile written into a logger on a pseudo-terminal, a failed
// write reported as a failure, script lines that cannot be used, and the reset that no model
// offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "base/json_reader.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/commands/gps_cmd_ui.h"
#include "logger/link/gps_config.h"
#include "logger/link/logger_device_info.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/logger_test_util.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using testsupport::U;

// Stands in for the dialogs so that a command can run unattended. Each question is answered with
// false, and message texts are kept in order, so a test can check both what the user was told and
// that nothing was said.
struct MessageUi : GpsCmdUi_A {
    std::vector<std::u16string> messages;
    bool ChooseIndexTracks(std::vector<TrackIndexEntry>&) override { return false; }
    bool ChooseDumpRecords(LogRecordBuf_C&, int32_t, const std::string&, int32_t) override {
        return false;
    }
    bool ChooseLogFiles(bool, const std::u16string&, const std::set<int64_t>&,
                        std::vector<std::u16string>&) override {
        return false;
    }
    int32_t ShowMessage(const std::u16string& text, uint32_t) override {
        messages.push_back(text);
        return 1;
    }
    bool AskClearFullMemory(int32_t) override { return false; }
    void Pause(int32_t) override {}
};

// Joins the status number and the JSON value, so one string comparison covers both: a success
// reads as 1 followed by a "return" of "true", a failure as 2 followed by "false".
std::u16string ResultText(const cmdResult_S& result) {
    return U(std::to_string(result.status)) + result.value.ToString(u"", true);
}

class GpsSettingsTest : public testing::Test {
  protected:
    // The resource folder has to be set before the string tables are reloaded, because a test
    // below compares a message with its literal text. GTS_SOURCE_DIR must be set in the
    // environment: a std::string cannot be built from a null pointer.
    void SetUp() override {
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        ReloadStringTables();
        gpsCmdObj_C::Instance()->RegisterCmdTable();
        Opt_SetGPSAutoScan(false);
        Opt_SetGPSComPort(loggertest::kFakePort);
        SetGpsCmdUi(&ui);
    }
    // The registry and the UI pointer outlive the fixture. The pointer is cleared here, while ui
    // still exists, so that it never refers to a destroyed member.
    void TearDown() override {
        cmdRegistry_C::Instance().OpenLogFiles(u"", nullptr);
        SetGpsCmdUi(nullptr);
        SetProgramResourceFolder("");
        ReloadStringTables();
    }
    // A logger of the chipset family that logs every 5 s.
    static std::unique_ptr<FakeLoggerProcess> Logger(const std::vector<std::string>& more = {}) {
        // The starting name Ann differs from the one CarByDistance sends, so the device check
        // cannot pass on a logger that was never written. The extra arguments come last, which
        // lets a test add a fault.
        auto fake = std::make_unique<FakeLoggerProcess>(
            loggertest::Concat(loggertest::Concat(loggertest::FamilyIdentity(3),
                                                  {"--flash-id", "C22016", "--firmware", "X",
                                                   "--log-mode", "0,5,0", "--user-name", "Ann"}),
                               more));
        // The port must be mapped before a command opens it. The caller has to hold the returned
        // pointer for the whole test, since dropping it destroys the fake.
        fake->MapToPort(loggertest::kFakePort);
        return fake;
    }
    // The profile Car by distance, 300 m, stopping when full, as the settings dialog hands it on.
    static GPSConfig_S CarByDistance() {
        // This is a reference, not a copy: the edits to profile 1 are in the stored options before
        // ConfigGPS runs. config.options points at the same array, which is why the config can be
        // returned by value.
        DataLogOptionArray& profiles = Opt_GetGPSLogOptions();
        profiles[1].periodChecked = 0;
        profiles[1].distanceChecked = 1;
        profiles[1].distance = 300;
        GPSConfig_S config;
        config.autoScan = false;
        config.comPort = loggertest::kFakePort;
        config.logMode = 1;
        config.logFullMode = 1;
        config.options = &profiles;
        config.writeToDevice = true;
        config.supportDeviceName = true;
        config.deviceName = u"Bo Ek";
        return config;
    }
    static void ExpectCarByDistanceStored() {
        EXPECT_EQ(Opt_GetGPSLogMode(), 1);
        const DataLogOption_S car = Opt_GetGPSLogOptions()[1];
        EXPECT_EQ(car.distanceChecked, 1);
        EXPECT_EQ(car.periodChecked, 0);
        EXPECT_EQ(car.distance, 300);
    }
    // Reads the settings back from the logger instead of trusting the command's result. Two values
    // change on the way: a logFullMode of 1 arrives as overwrite 0, and the space in "Bo Ek"
    // arrives as an underscore.
    static void ExpectCarByDistanceOnDevice() {
        const LoggerDeviceInfo info = loggertest::ReadFakeSettings();
        EXPECT_EQ(info.logMethod, 1);
        EXPECT_EQ(info.logDistance, 300);
        EXPECT_EQ(info.overwrite, 0);
        EXPECT_STREQ(info.userName.GetBuffer(), "Bo_Ek");
    }

    testsupport::TempFolder dir;
    MessageUi ui;
};

TEST_F(GpsSettingsTest, ChosenProfileReachesTheLogger) {
    const auto fake = Logger();
    GPSConfig_S config = CarByDistance();
    EXPECT_EQ(ResultText(*gpsCmdObj_C::Instance()->ConfigGPS(&config)),
              u"1 { \"return\" : \"true\" } ");
    EXPECT_TRUE(ui.messages.empty());
    ExpectCarByDistanceStored();
    ExpectCarByDistanceOnDevice();
}

// The logger stops answering halfway through: the user hears of it, the command fails, and what
// the user chose is still kept for the next try.
TEST_F(GpsSettingsTest, FailedDeviceWriteIsAFailureButKeepsTheOptions) {
    const auto fake = Logger({"--fault", "hangup:PKWD834"});
    GPSConfig_S config = CarByDistance();
    const cmdResult_S* result = gpsCmdObj_C::Instance()->ConfigGPS(&config);
    EXPECT_EQ(ResultText(*result), u"2 { \"return\" : \"false\" } ");
    // The result is also left in the registry, even though ConfigGPS was called directly and not
    // through Execute.
    EXPECT_EQ(cmdRegistry_C::Instance().GetResult().status, kCmdFailure);
    // Comparing the whole list also proves that the failure is reported once, not once per
    // unanswered step.
    EXPECT_EQ(ui.messages, std::vector<std::u16string>{u"Failed to write data into GPS module!"});
    ExpectCarByDistanceStored();
}

// Lines a script may hold that cannot be used: each stops with a message before anything is
// recorded, stored or sent.
TEST_F(GpsSettingsTest, UnusableScriptLinesChangeNothing) {
    const auto fake = Logger();
    const std::u16string port = u"\"autoScan\": \"false\", \"comPort\": \"7\", ";
    // Everything in this prefix is usable, so a case built on it can be refused only for its
    // device name.
    const std::u16string named = port + u"\"logMode\": 1, \"supportDeviceName\": \"true\", ";
    const struct {
        const char* what;
        std::u16string args;
    } cases[] = {
        {"profile 7", port + u"\"logMode\": 7"},
        {"profile as an unknown name", port + u"\"logMode\": \"Boat\""},
        {"port x", u"\"autoScan\": false, \"comPort\": \"x\", \"logMode\": 1"},
        {"port 0", u"\"autoScan\": false, \"comPort\": 0, \"logMode\": 1"},
        {"time as a word", port + u"\"logMode\": 1, \"minTime\": \"five\""},
        {"600 characters", named + u"\"deviceName\": \"" + std::u16string(600, u'a') + u"\""},
        {"17 characters", named + u"\"deviceName\": \"" + std::u16string(17, u'a') + u"\""},
        {"comma", named + u"\"deviceName\": \"a,b\""},
        {"asterisk", named + u"\"deviceName\": \"a*b\""},
        {"CR", named + u"\"deviceName\": \"a\\rb\""},
        {"LF", named + u"\"deviceName\": \"a\\nb\""},
        {"beyond one byte", named + u"\"deviceName\": \"\\u0100\""},
    };
    const std::string record = dir.File("record.cmd");
    // Recording starts before the loop, so a line recorded by any of the cases would end up in the
    // file.
    cmdRegistry_C::Instance().OpenLogFiles(U(record).c_str(), nullptr);
    // A mode that no case asks for: if a refused line were stored after all, the mode would read 1
    // or 7 instead of 2.
    Opt_SetGPSLogMode(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the count of one below belongs to this case alone.
        ui.messages.clear();
        quvoJsonReader_C reader;
        const std::u16string text = u"{" + c.args + u"}";
        std::unique_ptr<quvoJsonValue_C> args(
            reader.ParseW(text.c_str(), static_cast<int>(text.size())));
        // Rules out a refusal caused by broken JSON; what is tested is the command's own check of
        // the values.
        ASSERT_EQ(reader.GetErrorCount(), 0);
        // Execute returns true even though the command fails. The failure shows only in the
        // registry's result.
        ASSERT_TRUE(cmdRegistry_C::Instance().Execute(u"gpsConfigGPS", *args));
        EXPECT_EQ(ResultText(cmdRegistry_C::Instance().GetResult()),
                  u"2 { \"return\" : \"false\" } ");
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(Opt_GetGPSLogMode(), 2);
    }
    cmdRegistry_C::Instance().OpenLogFiles(u"", nullptr);
    EXPECT_LE(testsupport::ReadBytes(record).size(), 2u);  // at most the byte order mark
    // The fake has run since before the first case, so this one check covers all twelve.
    EXPECT_TRUE(fake->Received().empty());
}

// Unlike the refused lines above, this command stores its arguments although it then fails: the
// port given as the string "9" is read back as the number 9. The logger receives nothing and the
// user sees no message.
TEST_F(GpsSettingsTest, ResetStoresThePortAndFailsWithoutAWord) {
    const auto fake = Logger();
    quvoJsonReader_C reader;
    const std::u16string text = u"{\"autoScan\": \"false\", \"comPort\": \"9\"}";
    std::unique_ptr<quvoJsonValue_C> args(
        reader.ParseW(text.c_str(), static_cast<int>(text.size())));
    ASSERT_TRUE(cmdRegistry_C::Instance().Execute(u"gpsResetDevice", *args));
    EXPECT_EQ(ResultText(cmdRegistry_C::Instance().GetResult()), u"2 { \"return\" : \"false\" } ");
    EXPECT_EQ(Opt_GetGPSComPort(), 9);
    EXPECT_FALSE(Opt_GetGPSAutoScan());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(fake->Received().empty());
}

}  // namespace
