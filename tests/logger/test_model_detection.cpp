// Model detection: the family, sub-model and baud rate of every kind of logger, and what the
// device hears while the link finds out.
#include <gtest/gtest.h>

#include "tests/logger/logger_test_util.h"

using loggertest::FakeLink;

namespace {

// One row of the detection table: the options that shape a fake logger and what the link must make
// of it. The parameterised test starts a fake from the options, opens and closes the link, then
// compares the family, the sub-model and the sentences heard with the row. A new kind of logger is
// covered by adding a row to the table at the end.
struct DetectionCase {
    const char* name;
    std::vector<std::string> identity;  // fake options
    int type;
    int subModel;
    // Every sentence the device receives from opening to closing, with the line's baud rate;
    // a sentence sent again after a time-out shows once.
    std::vector<std::string> received;
};

// Has to stay in the namespace of DetectionCase, because googletest finds it by argument-dependent
// lookup. Without it a failing row would be printed as raw bytes.
void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::string> k810 = {"in 38400 PKWD810"};
// These follow k810 in the rows that end as family 1. Such a device hears neither PKWD826 nor, at
// closing, PKWD827.
const std::vector<std::string> kTavik = {"in 38400 TAVIK241,1", "in 38400 TAVIK241,2"};

// Takes the first list by value and extends that copy, so the shared constants stay as they are:
// Then(k810, kTavik) gives three lines and k810 keeps its one.
std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

class LoggerDetection : public testing::TestWithParam<DetectionCase> {};

TEST_P(LoggerDetection, FindsFamilySubModelAndBaud) {
    const DetectionCase& c = GetParam();
    {
        FakeLink fake(c.identity);
        // Fatal, since nothing below means anything without a running fake. The checks after it
        // are not fatal, so a wrong family still gets its log compared.
        ASSERT_TRUE(fake.fake.Started());
        EXPECT_EQ(fake.Open(), 0);
        EXPECT_EQ(fake.link.GetModelType(), c.type);
        EXPECT_EQ(fake.link.GetSubModel(), c.subModel);
        // Closing comes before the log is read, because the goodbye and its baud rate belong to
        // the expected lines.
        fake.link.Close();
        std::vector<std::string> received;
        for (const auto& line : fake.fake.Log()) {
            // Only neighbours are compared, so a sentence that comes back after a different one is
            // kept. The baud rate is part of the line, so the same sentence at another rate counts
            // as new.
            if (line.compare(0, 3, "in ") == 0 && (received.empty() || received.back() != line))
                received.push_back(line);
        }
        // Compares the whole list in order, so a superfluous query fails the test just as a
        // missing one does.
        EXPECT_EQ(received, c.received);
    }
}

// Neighbouring rows pin the limits between families. TQ610 is family 2 at version 199 and 7 at
// 200; the name matches as a prefix, so TQ6105 counts and XTQ610 does not. For TQ720, part number
// 58302-04 turns 5 into 9 at version 150, and 58302-04B gives 10 at version 200, but without a
// version the family stays 5. BNX70Daze stays 5 even at version 300, and hears neither PKWD832 nor
// PKWD829.
INSTANTIATE_TEST_SUITE_P(
    AllFamilies, LoggerDetection,
    testing::Values(
        DetectionCase{"Silent on the model query", {}, 1, 0, Then(k810, kTavik)},
        DetectionCase{"UnlistedId", {"--model-id", "XTQ610"}, 1, 0, Then(k810, kTavik)},
        DetectionCase{
            "Tq610",
            {"--model-id", "TQ610", "--version", "199"},
            2,
            0,
            {"in 38400 PKWD810", "in 38400 PKWD829", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{
            "Tq610Prefix",
            {"--model-id", "TQ6105"},
            2,
            0,
            {"in 38400 PKWD810", "in 38400 PKWD829", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{
            "Tq610Version200",
            {"--model-id", "TQ610", "--version", "200"},
            7,
            0,
            {"in 38400 PKWD810", "in 38400 PKWD829", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{"Lv40c",
                      {"--model-id", "LV40C"},
                      3,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{"Lv55e",
                      {"--model-id", "LV55E"},
                      4,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD826", "in 38400 PKWD827"}},
        // The sport models say goodbye at their own baud rate.
        DetectionCase{"Tq720",
                      {"--model-id", "TQ720", "--version", "150", "--part-number", "12345-00"},
                      5,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 921600 PKWD827"}},
        DetectionCase{"Tq720Version210",
                      {"--model-id", "TQ720", "--version", "210", "--part-number", "12345-00"},
                      6,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 921600 PKWD827"}},
        DetectionCase{"Quorin",
                      {"--model-id", "TQ720", "--version", "150", "--part-number", "58302-04"},
                      9,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 921600 PKWD827"}},
        DetectionCase{"QuorinVersion200",
                      {"--model-id", "TQ720", "--version", "200", "--part-number", "58302-04B"},
                      10,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 921600 PKWD827"}},
        DetectionCase{"QuorinWithoutVersion",
                      {"--model-id", "TQ720", "--part-number", "58302-04"},
                      5,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 921600 PKWD827"}},
        DetectionCase{"Lv83Daze",
                      {"--model-id", "LV83Daze", "--version", "150"},
                      5,
                      13,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{"Lv83DazeQuorin",
                      {"--model-id", "LV83Daze", "--version", "300", "--part-number", "58302-04"},
                      10,
                      13,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{"Lv83Dual",
                      {"--model-id", "LV83Dual", "--version", "150", "--part-number", "1"},
                      5,
                      15,
                      {"in 38400 PKWD810", "in 38400 PKWD832", "in 38400 PKWD829",
                       "in 38400 PKWD826", "in 115200 PKWD827"}},
        DetectionCase{"Bnx70Daze",
                      {"--model-id", "BNX70Daze", "--version", "300"},
                      5,
                      14,
                      {"in 38400 PKWD810", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{"Bnx70",
                      {"--model-id", "BNX70"},
                      12,
                      0,
                      {"in 38400 PKWD810", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{
            "Tq580",
            {"--model-id", "TQ580", "--variant", "TQ580"},
            8,
            0,
            {"in 38400 PKWD810", "in 38400 PKWD711", "in 38400 PKWD826", "in 38400 PKWD827"}},
        DetectionCase{
            "Tq580vx",
            {"--model-id", "TQ580", "--variant", "TQ580VX-2"},
            11,
            0,
            {"in 38400 PKWD810", "in 38400 PKWD711", "in 38400 PKWD826", "in 38400 PKWD827"}}),
    [](const testing::TestParamInfo<DetectionCase>& info) {
        // Googletest accepts only letters, digits and underscores in a parameter name, so "Silent
        // on the model query" becomes "Silentonthemodelquery". Names must still differ once
        // stripped, as duplicates are rejected.
        std::string name;
        for (char c : std::string(info.param.name)) {
            // The cast matters because isalnum is undefined for a negative char.
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

}  // namespace
