// The device-information record, and reading and writing a logger's settings by the procedure
// of each model family: what the device hears, in order, and what the record receives.
#include <gtest/gtest.h>

#include "logger/link/logger_device_info.h"
#include "logger/link/logger_family.h"
#include "tests/logger/logger_test_util.h"

using loggertest::Concat;
using loggertest::FakeLink;
using loggertest::FamilyIdentity;

namespace {

// Checks a logger's settings traffic against a FakeLink that is given one family's identity and a
// set of option values. In the link tests Open comes first, since it settles the model type that
// picks the procedure. Where the dialogue matters, a mark taken after Open keeps the opening
// exchange out of the comparison. Reading is compared with one of the four lists kReadA to kReadD.
// Writing reuses those same lists, because WriteSettings first reads the device and then sends
// only what differs, so a changed read order shows up in both groups of tests.
constexpr int kClockFactor = 5;

// The std::string is built before the temporary narrow string dies at the end of the return
// expression; returning the buffer pointer itself would dangle.
std::string Narrow(const quvoWStr_C& text) {
    return quvoAStr_C(text.GetBuffer()).GetBuffer();
}

TEST(LoggerDeviceInfo, ResetGivesUnsetValuesAndCopiesAreIndependent) {
    LoggerDeviceInfo info;
    EXPECT_EQ(info.memoryUsedPercent, -1);
    info.firmware = "A-base_1.10";
    info.modelName = u"LV-83";
    info.userName = "Ann";
    info.memoryUsedPercent = 40;
    info.logMethod = 1;
    info.distanceInFeet = 1;
    info.recordCount = 12;
    const uint8_t bytes[3] = {1, 2, 3};
    info.optionLists.AddEntry(bytes, 7);
    info.optionLists.AddRange(1, 2, 3);

    // The source is changed only after the copy. Shared storage would show as an entry count of 0
    // or the name "Bob" in the copy.
    LoggerDeviceInfo copy;
    copy.CopyFrom(info);
    info.optionLists.Clear();
    info.userName = "Bob";
    EXPECT_EQ(copy.optionLists.GetEntryCount(), 1);
    EXPECT_EQ(copy.optionLists.GetEntries()[0].value, 7);
    EXPECT_EQ(copy.optionLists.GetRangeCount(), 1);
    EXPECT_STREQ(copy.userName.GetBuffer(), "Ann");
    EXPECT_STREQ(copy.firmware.GetBuffer(), "A-base_1.10");
    EXPECT_EQ(Narrow(copy.modelName), "LV-83");
    EXPECT_EQ(copy.memoryUsedPercent, 40);
    EXPECT_EQ(copy.logMethod, 1);
    EXPECT_EQ(copy.recordCount, 12);

    // Unset is -1 for the numbers but 0 for distanceInFeet, so a record cannot tell a device set
    // to metres from one that was never asked.
    copy.Reset();
    EXPECT_EQ(copy.memoryUsedPercent, -1);
    EXPECT_EQ(copy.memoryUsedBytes, -1);
    EXPECT_EQ(copy.logInterval, -1);
    EXPECT_EQ(copy.logDistance, -1);
    EXPECT_EQ(copy.overwrite, -1);
    EXPECT_EQ(copy.userNameSupported, -1);
    EXPECT_EQ(copy.logMethod, -1);
    EXPECT_EQ(copy.distanceInFeet, 0);
    EXPECT_EQ(copy.sportMode, -1);
    EXPECT_EQ(copy.recordCount, -1);
    EXPECT_EQ(copy.userName.GetLength(), 0);
    EXPECT_EQ(copy.firmware.GetLength(), 0);
    EXPECT_EQ(copy.modelName.GetLength(), 0);
    EXPECT_EQ(copy.optionLists.GetEntryCount(), 0);
}

// What each read procedure asks, in order.
const std::vector<std::string> kReadA = {
    "TAVIK241,6",  "PMTK182,2,9", "TAVIK241,5",   "TAVIK241,11", "TAVIK241,8", "PMTK182,2,3",
    "PMTK182,2,4", "PMTK182,2,8", "PMTK182,2,10", "PMTK182,2,6", "PMTK605"};
// Differs from kReadC by asking PKWD836, PKWD841,0 and PKWD842,0 in place of PMTK182,2,6. PKWD841
// is in this list and kReadD only, and only their families expect a sport mode other than -1.
const std::vector<std::string> kReadB = {"PKWD828",      "PMTK182,2,9", "PKWD831", "PKWD836",
                                         "PKWD841,0",    "PKWD842,0",   "PKWD833", "PMTK182,2,8",
                                         "PMTK182,2,10", "PMTK605"};
// Families read this way leave sportMode at -1 and distanceInFeet at 0, although the fake holds 2
// and 1 for them.
const std::vector<std::string> kReadC = {"PKWD828",     "PMTK182,2,9",  "PKWD831",     "PKWD833",
                                         "PMTK182,2,8", "PMTK182,2,10", "PMTK182,2,6", "PMTK605"};
// No PMTK sentence is among these, so memoryUsedBytes and recordCount stay -1, and the percent
// expected is the device's own 57 rather than one worked out from the flash size.
const std::vector<std::string> kReadD = {"PKWD709",   "PKWD831",   "PKWD836",
                                         "PKWD841,0", "PKWD842,0", "PKWD833"};

// One device's settings, as the fake holds them. Method 2 is taken only by the sport models.
const std::vector<std::string> kSettings = {
    "--user-name",      " Ann ",  "--firmware",       "A-base_1.10",
    "--flash-id",       "C22015", "--log-mode",       "2,15,100",
    "--feet",           "1",      "--overwrite",      "0",
    "--sport-mode",     "2",      "--memory-percent", "57",
    "--log-interval",   "50",     "--log-distance",   "120",
    "--overwrite-mode", "1",      "--memory-used",    "70000",
    "--record-count",   "300",    "--tavik-log-mode", "1"};

// An aggregate filled by position in the table below. The nine numbers of the record are all plain
// ints, so two of them swapped in a row would still compile.
struct ReadCase {
    int type;
    int result;
    const char* modelName;
    std::vector<std::string> sent;
    // The record's members; -2 for a text member that stays empty.
    int feet, method, interval, distance, overwrite, sportMode, percent, bytes, records;
    bool hasIdentity;  // name and firmware read
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ReadCase;
// without it a failure prints the raw bytes of the case.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << "family " << c.type;
}

// The plain tests below use the same suite name without this fixture. That works because the
// parameterized ones are registered under the prefix AllFamilies/, so gtest does not see two
// fixtures in one suite.
class LoggerReadDeviceInfo : public testing::TestWithParam<ReadCase> {};

// Each family gets the same device settings, so differences between the expected records come from
// the procedure alone. From the log mode 2,15,100, for example, procedure D keeps method 2, while
// B and C take the interval and distance and leave the method at -1. Procedure A reads its own
// options in tenths: interval 50 becomes 5, distance 120 becomes 12.
TEST_P(LoggerReadDeviceInfo, RunsTheFamilyProcedureInOrderAndFillsTheRecord) {
    const ReadCase& c = GetParam();
    FakeLink fake(Concat(FamilyIdentity(c.type), kSettings), kClockFactor);
    ASSERT_EQ(fake.Open(), 0);
    ASSERT_EQ(fake.link.GetModelType(), c.type);
    const size_t mark = fake.Mark();
    std::vector<int> positions;
    LoggerProgress progress;
    progress.Init(
        [](int position, void* data, int code, int64_t, int64_t) {
            // The lambda captures nothing, so the vector comes in through the data pointer. Code
            // and position are packed into one number: code 109 at position 10 is 109010.
            static_cast<std::vector<int>*>(data)->push_back(code * 1000 + position);
            return true;
        },
        &positions, 10, 90);
    LoggerDeviceInfo info;
    EXPECT_EQ(fake.link.ReadDeviceInfo(info, progress), c.result);
    // Families 8 and 11 end with 14 and an empty list: they are refused before anything is sent,
    // yet the model name checked next is still filled in.
    EXPECT_EQ(fake.SentSince(mark), c.sent);
    EXPECT_EQ(Narrow(info.modelName), c.modelName);
    if (c.result == 0) {
        // Exactly two reports are allowed, at the two ends of the range given to Init, 10 and 90.
        EXPECT_EQ(positions, (std::vector<int>{109010, 109090}));
    }
    EXPECT_EQ(info.distanceInFeet, c.feet);
    EXPECT_EQ(info.logMethod, c.method);
    EXPECT_EQ(info.logInterval, c.interval);
    EXPECT_EQ(info.logDistance, c.distance);
    EXPECT_EQ(info.overwrite, c.overwrite);
    EXPECT_EQ(info.sportMode, c.sportMode);
    EXPECT_EQ(info.memoryUsedPercent, c.percent);
    EXPECT_EQ(info.memoryUsedBytes, c.bytes);
    EXPECT_EQ(info.recordCount, c.records);
    EXPECT_EQ(info.userNameSupported, c.hasIdentity ? 1 : -1);
    // The fake holds " Ann " with blanks around it, so this also checks that the name is trimmed.
    EXPECT_STREQ(info.userName.GetBuffer(), c.hasIdentity ? "Ann" : "");
}

// 70000 bytes of a 2 MiB flash (32 sectors of 65024 record bytes): (70000 - 1024) x 100 /
// 2080768 = 3 percent.
INSTANTIATE_TEST_SUITE_P(
    AllFamilies, LoggerReadDeviceInfo,
    testing::Values(ReadCase{1, 0, "LV-83", kReadA, 1, 1, 5, 12, 1, -1, 3, 70000, 300, true},
                    ReadCase{2, 0, "Travo 610", kReadB, 1, -1, 15, 100, 1, 2, 3, 70000, 300, true},
                    ReadCase{3, 0, "LV-40C", kReadC, 0, -1, 15, 100, 1, -1, 3, 70000, 300, true},
                    ReadCase{4, 0, "LV-55E", kReadC, 0, -1, 15, 100, 1, -1, 3, 70000, 300, true},
                    ReadCase{5, 0, "Travo 720", kReadD, 1, 2, 15, 100, 1, 2, 57, -1, -1, true},
                    ReadCase{6, 0, "Travo 720", kReadD, 1, 2, 15, 100, 1, 2, 57, -1, -1, true},
                    ReadCase{7, 0, "Travo 610+", kReadB, 1, -1, 15, 100, 1, 2, 3, 70000, 300, true},
                    ReadCase{8, 14, "TQ580", {}, 0, -1, -1, -1, -1, -1, -1, -1, -1, false},
                    ReadCase{9, 0, "Quorin 720", kReadD, 1, 2, 15, 100, 1, 2, 57, -1, -1, true},
                    ReadCase{10, 0, "Quorin 720", kReadD, 1, 2, 15, 100, 1, 2, 57, -1, -1, true},
                    ReadCase{11, 14, "TQ580VX", {}, 0, -1, -1, -1, -1, -1, -1, -1, -1, false},
                    ReadCase{12, 0, "BNX-70", kReadC, 0, -1, 15, 100, 1, -1, 3, 70000, 300, true}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        return "Family" + std::to_string(info.param.type);
    });

// Family 3 follows kReadC. The name (PKWD831) and log mode (PKWD833) are answered before
// PMTK182,2,8 stays silent; the record count and firmware come after it, so they must remain
// unset.
TEST(LoggerReadDeviceInfo, StopsAtTheFirstFailingStepKeepingWhatWasRead) {
    FakeLink fake(
        Concat(FamilyIdentity(3), {"--user-name", "Ann", "--log-mode", "1,15,100", "--flash-id",
                                   "C22016", "--fault", "silent:PMTK182,2,8"}),
        kClockFactor);
    ASSERT_EQ(fake.Open(), 0);
    LoggerDeviceInfo info;
    LoggerProgress progress;
    EXPECT_EQ(fake.link.ReadDeviceInfo(info, progress), 2);
    EXPECT_STREQ(info.userName.GetBuffer(), "Ann");
    EXPECT_EQ(info.logMethod, 1);
    EXPECT_EQ(info.memoryUsedBytes, -1);
    EXPECT_EQ(info.recordCount, -1);
    EXPECT_EQ(info.firmware.GetLength(), 0);
}

// The flash chip decides the flash size and with it the memory percent, which stays within
// 0..100 for a nearly empty and for an over-full memory.
struct FlashCase {
    int type;
    const char* chipId;
    const char* used;
    int flashSize;
    int percent;
};

// The family counts as well as the chip: EF4015 gives 4 MiB for family 3 and 2 MiB for family 1.
// Digits after the sixth change nothing, as C22016FF shows. On 4 MiB, 64 sectors of 65024 bytes,
// 70000 used gives 68976 x 100 / 4161536 = 1; on 2 MiB, 3000000 used would give 144 and is held to
// 100.
TEST(LoggerReadDeviceInfo, FlashSizeFromTheChipAndMemoryPercentWithinBounds) {
    const FlashCase cases[] = {
        {3, "C22016", "70000", 0x400000, 1},     {3, "C22016FF", "70000", 0x400000, 1},
        {3, "EF4015", "70000", 0x400000, 1},     {1, "EF4015", "70000", 0x200000, 3},
        {3, "010213", "1", 0x100000, 0},         {1, "C22014", "1", 0x100000, 0},
        {3, "BF2541", "3000000", 0x200000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chipId) + " family " + std::to_string(c.type));
        FakeLink fake(
            Concat(FamilyIdentity(c.type), {"--user-name", "Ann", "--firmware", "X", "--flash-id",
                                            c.chipId, "--memory-used", c.used}),
            kClockFactor);
        ASSERT_EQ(fake.Open(), 0);
        // Opening alone leaves the default size; the chip's size is known only after
        // ReadDeviceInfo. Each case therefore needs a link of its own.
        EXPECT_EQ(fake.link.GetFlashSize(), LoggerLink::kDefaultFlashSize);
        LoggerDeviceInfo info;
        LoggerProgress progress;
        ASSERT_EQ(fake.link.ReadDeviceInfo(info, progress), 0);
        EXPECT_EQ(fake.link.GetFlashSize(), c.flashSize);
        EXPECT_EQ(info.memoryUsedPercent, c.percent);
    }
}

TEST(LoggerReadDeviceInfo, UserNameByFamily) {
    const struct {
        int type;
        int result;
        const char* sent;
    } cases[] = {{1, 0, "TAVIK241,5"}, {3, 0, "PKWD831"}, {9, 0, "PKWD831"}, {11, 14, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A device that answers "0" for its name has none: the expected text is empty, not "0".
        FakeLink fake(Concat(FamilyIdentity(c.type), {"--user-name", "0"}), kClockFactor);
        ASSERT_EQ(fake.Open(), 0);
        const size_t mark = fake.Mark();
        // The starting text shows that a refused call leaves the caller's string alone, while a
        // successful one replaces it even with an empty name.
        quvoAStr_C name = "untouched";
        EXPECT_EQ(fake.link.ReadUserName(name), c.result);
        EXPECT_STREQ(name.GetBuffer(), c.result == 0 ? "" : "untouched");
        EXPECT_EQ(fake.SentSince(mark),
                  c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
    }
}

// ---- Writing settings ----

// The settings wanted: method, interval, distance, overwrite, sport mode, whether the record
// carries a name, the name.
struct Wanted {
    // -1 means leave the setting as the device has it, the same value Reset gives. An empty
    // userName counts as a wish only when nameSupported is 1.
    int method, interval, distance, overwrite, sportMode, nameSupported;
    const char* userName;
};

struct WriteCase {
    const char* name;
    int type;
    std::vector<std::string> device;  // fake options besides the identity
    Wanted wanted;
    int result;
    // What the device hears after its settings were read.
    std::vector<std::string> sent;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class LoggerWriteSettings : public testing::TestWithParam<WriteCase> {};

// The expected dialogue is the family's whole read list followed by the case's own sentences.
TEST_P(LoggerWriteSettings, SendsWhatDiffersByTheFamilyProcedure) {
    const WriteCase& c = GetParam();
    FakeLink fake(Concat(FamilyIdentity(c.type), c.device), kClockFactor);
    ASSERT_EQ(fake.Open(), 0);
    ASSERT_EQ(fake.link.GetModelType(), c.type);
    const size_t mark = fake.Mark();
    LoggerDeviceInfo wanted;
    wanted.logMethod = static_cast<int8_t>(c.wanted.method);
    wanted.logInterval = c.wanted.interval;
    wanted.logDistance = c.wanted.distance;
    wanted.overwrite = static_cast<int8_t>(c.wanted.overwrite);
    wanted.sportMode = static_cast<int8_t>(c.wanted.sportMode);
    wanted.userNameSupported = static_cast<int8_t>(c.wanted.nameSupported);
    wanted.userName = c.wanted.userName;
    LoggerProgress progress;
    EXPECT_EQ(fake.link.WriteSettings(wanted, progress), c.result);
    // Indexed by procedure letter minus 'A', so 'C' picks entry 2. The lists must stay in letter
    // order, and a new letter needs its list added here.
    const std::vector<std::string>* read[] = {&kReadA, &kReadB, &kReadC, &kReadD};
    std::vector<std::string> expected;
    // On a refusal the expected list stays empty, so not even the reading may have begun; the
    // case's sent member is then not looked at.
    if (c.result == 0) {
        const char procedure = LoggerFamily::Get(c.type)->procedure;
        expected = Concat(*read[procedure - 'A'], c.sent);
    }
    EXPECT_EQ(fake.SentSince(mark), expected);
}

// Every read step answers: a chip id and a firmware are known.
const std::vector<std::string> kKnown = {"--flash-id", "C22015", "--firmware", "X"};
const std::vector<std::string> kTavikDevice =
    Concat(kKnown,
           {"--user-name", "Ann", "--feet", "1", "--tavik-log-mode", "0", "--overwrite-mode", "1"});
// PKWD842 carries overwrite reversed: the 0 held here reads as 1 in the record, and a wanted 0
// goes out as 1. Where only one of interval and distance is wanted, the other is filled from the
// 10 and 50 of this log mode, since PKWD834 carries both. A case may append --log-mode again, as
// DTime does, and the later value counts.
const std::vector<std::string> kMakerDevice =
    Concat(kKnown, {"--user-name", "Ann", "--log-mode", "0,10,50", "--overwrite", "0",
                    "--sport-mode", "1", "--overwrite-mode", "1"});

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Procedures, LoggerWriteSettings,
    testing::Values(
        // A: distances in feet go out from a fixed list (120 is none of them: 152).
        WriteCase{"AFeet", 1, kTavikDevice, {1, -1, 120, -1, -1, -1, ""}, 0,
                  {"TAVIK241,6", "PMTK182,1,4,152", "TAVIK241,9,1"}},
        WriteCase{"AFeetListed", 1, kTavikDevice, {1, -1, 300, -1, -1, -1, ""}, 0,
                  {"TAVIK241,6", "PMTK182,1,4,914", "TAVIK241,9,1"}},
        WriteCase{"AMetres", 1, Concat(kKnown, {"--feet", "0"}), {1, -1, 120, -1, -1, -1, ""}, 0,
                  {"TAVIK241,6", "PMTK182,1,4,1200", "TAVIK241,9,1"}},
        // The same method is not sent again; the interval is capped at 120 s.
        WriteCase{"ATimeNameOverwrite", 1, kTavikDevice, {0, 300, -1, 0, -1, 1, "Bob"}, 0,
                  {"TAVIK241,6", "TAVIK241,4,Bob", "PMTK182,1,6,2", "PMTK182,1,3,1200"}},
        // B: an empty name goes out as a blank; overwrite, sport mode, and a distance clamped
        // to 1000 with the device's interval.
        WriteCase{"BAll", 2, kMakerDevice, {1, -1, 5000, 0, 3, 1, ""}, 0,
                  {"PKWD828", "PKWD830, ", "PKWD842,1,TQ610,1", "PKWD841,1,TQ610,3",
                   "PKWD834,1,10,1000"}},
        // Unset overwrite, the device's sport mode, and a name the record does not carry:
        // nothing of them is sent. Method 2 goes out as wanted.
        WriteCase{"BUnset", 7, kMakerDevice, {2, 7, 30, -1, 1, -1, ""}, 0,
                  {"PKWD828", "PKWD834,2,7,30"}},
        WriteCase{"BUnchangedName", 2, kMakerDevice, {-1, -1, -1, -1, -1, 1, "Ann"}, 0,
                  {"PKWD828"}},
        // C: the interval clamped to 1 with the device's distance; the chipset's overwrite.
        WriteCase{"CTime", 3, kMakerDevice, {0, 0, -1, 0, 2, -1, ""}, 0,
                  {"PKWD828", "PMTK182,1,6,2", "PKWD834,0,1,50"}},
        WriteCase{"CMethod2", 12, kMakerDevice, {2, 5, 5, -1, -1, -1, ""}, 0, {"PKWD828"}},
        // D: nothing first; distances up to 10000.
        WriteCase{"DDistance", 5, kMakerDevice, {1, -1, 20000, 0, -1, 1, "Zed"}, 0,
                  {"PKWD830,Zed", "PKWD842,1,TQ720,1", "PKWD834,1,10,10000"}},
        WriteCase{"DTime", 10, Concat(kMakerDevice, {"--log-mode", "1,500,9000"}),
                  {0, 60, -1, -1, 2, -1, ""}, 0, {"PKWD841,1,TQ720,2", "PKWD834,0,60,9000"}},
        WriteCase{"Family8", 8, kMakerDevice, {0, 5, -1, 0, -1, -1, ""}, 14, {}},
        WriteCase{"Family11", 11, kMakerDevice, {0, 5, -1, 0, -1, -1, ""}, 14, {}}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
