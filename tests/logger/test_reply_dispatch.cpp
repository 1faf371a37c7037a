// Which reply moves which wait state: every row of the dispatcher's tables, the conditions that
// hold a reply back, and the memory data taken only at the address expected next.
#include <gtest/gtest.h>

#include "tests/logger/logger_test_util.h"

using loggertest::ScriptedLink;

namespace {

struct DispatchCase {
    int before;
    const char* reply;
    int after;
};

void Deliver(ScriptedLink& scripted, const std::string& body) {
    scripted.port->Deliver(loggertest::Sentence(body));
    scripted.link.Poll();
}

TEST(LoggerDispatch, RepliesMoveTheirWaitStateOnlyWhenTheyFit) {
    const DispatchCase cases[] = {
        // Family 1: the reply number must read as 1; leading zeros are allowed.
        {65, "TAVIK001,1", 66},
        {65, "TAVIK1,1", 66},
        {65, "TAVIK002,1", 65},
        {65, "TAVIK001", 65},
        {67, "TAVIK001,6", 68},
        {69, "TAVIK001,2", 70},
        {71, "TAVIK001,4", 72},
        {73, "TAVIK001,5,Ann", 74},
        {73, "TAVIK001,5", 73},
        {75, "TAVIK001,8,1", 76},
        {77, "TAVIK001,9", 78},
        {79, "TAVIK001,11,1", 80},
        {79, "TAVIK001,11,1,2", 79},
        // The device maker's replies.
        {1, "PKWD852,TQ720", 2},
        {1, "PKWD852,TQ720,X", 1},
        {1, "PKWD852", 1},
        {3, "PKWD611,TQ580VX", 4},
        {5, "PKWD861,200", 6},
        {7, "PKWD865,58302-04", 8},
        {9, "PKWD859", 10},
        {9, "PKWD859,extra", 10},
        {13, "PKWD860", 14},
        {15, "PKWD862", 16},
        {17, "PKWD863,Ann", 18},
        {19, "PKWD866,1,5,100", 20},
        {19, "PKWD866,1,5", 19},
        {21, "PKWD867", 22},
        {23, "PKWD869,1", 24},
        {25, "PKWD872,0,1", 26},
        {29, "PKWD871,0,2", 30},
        {33, "PKWD870", 34},
        {35, "PKWD873,57", 36},
        {35, "PKWD873", 35},
        {39, "PKWD601,4", 40},
        {45, "PKWD604,1", 46},
        {55, "PKWD610,1980,7500,1800", 56},
        {41, "PKWD901,64,ABC", 42},
        {43, "PKWD901,64,ABC", 44},
        {63, "PKWD902,0,5,ABC", 64},
        {63, "PKWD902,0,5", 63},
        // Acknowledgements.
        {37, "PKWD900,700,3", 38},
        {37, "PKWD900,700,2", 37},
        {41, "PKWD900,702,3", 41},
        {43, "PKWD900,703,3", 43},
        {51, "PKWD900,707,3", 52},
        {51, "PKWD900,707,2", 51},
        {51, "PKWD900,707,3,0", 51},
        {53, "PKWD900,708,3", 54},
        {57, "PKWD900,901,3", 58},
        {59, "PKWD900,902,3", 60},
        {27, "PKWD900,842,3", 28},
        {27, "PKWD900,842,2", 28},
        {31, "PKWD900,841", 32},
        {27, "PKWD900", 27},
        // The chipset's replies.
        {81, "PMTK705,A-base_1.10", 82},
        {81, "PMTK705,A,B", 82},
        {81, "PMTK705", 81},
        {91, "PMTK182,3,3,50", 92},
        {93, "PMTK182,3,4,100", 94},
        {95, "PMTK182,3,6,1", 96},
        {97, "PMTK182,3,8,1A2B", 98},
        {99, "PMTK182,3,10,12C", 100},
        {101, "PMTK182,3,9,C22016", 102},
        {97, "PMTK182,3,8", 97},
        {97, "PMTK182,3,10,1", 97},
        {85, "PMTK001,182,1,3", 86},
        {87, "PMTK001,182,1,3", 88},
        {89, "PMTK001,182,1,3", 90},
        {85, "PMTK001,182,1,2", 85},
        {85, "PMTK001,183,1,3", 85},
        {105, "PMTK001,182,6,3", 106},
        // A refused memory read, and a refusal nobody waits for.
        {107, "PMTK001,182,7,2", 110},
        {107, "PMTK001,182,7,1", 110},
        {109, "PMTK001,182,7,2", 109},
        // Replies in the wrong state, and talkers nobody waits for.
        {3, "PKWD852,TQ720", 3},
        {19, "PKWD863,Ann", 19},
        {1, "GPRMC,1,2", 1},
        {1, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " " + c.reply);
        ScriptedLink scripted;
        scripted.link.BeginWait(c.before, false);
        Deliver(scripted, c.reply);
        EXPECT_EQ(scripted.link.GetWaitState(), c.after);
    }
}

TEST(LoggerDispatch, KeptFieldsStayUntilAnotherReplyIsKept) {
    ScriptedLink scripted;
    scripted.link.BeginWait(17, false);
    Deliver(scripted, "PKWD863,Ann");
    const std::vector<std::string> ann = {"PKWD863", "Ann"};
    EXPECT_EQ(LoggerLinkTestAccess::ReplyFields(scripted.link), ann);
    // A late duplicate and a reply that keeps nothing leave the fields alone.
    Deliver(scripted, "PKWD863,Bob");
    scripted.link.BeginWait(9, false);
    Deliver(scripted, "PKWD859");
    EXPECT_EQ(scripted.link.GetWaitState(), 10);
    EXPECT_EQ(LoggerLinkTestAccess::ReplyFields(scripted.link), ann);
}

std::string MemoryData(uint32_t address, char digit) {
    char head[32];
    std::snprintf(head, sizeof head, "PMTK182,8,%X,", address);
    return head + std::string(2 * LoggerLink::kMemoryPieceSize, digit);
}

TEST(LoggerDispatch, MemoryDataIsTakenOnlyAtTheAddressExpectedNext) {
    ScriptedLink scripted;
    LoggerLink& link = scripted.link;
    link.SetReadWindow(0x0800, 0x17FF);
    link.BeginWait(107, true);
    Deliver(scripted, MemoryData(0x1000, 'A'));
    EXPECT_EQ(link.GetNextExpectedAddress(), 0x0800u);
    // An odd last digit is not counted; any other length is not a piece.
    Deliver(scripted, MemoryData(0x0800, '5') + "F");
    Deliver(scripted, MemoryData(0x1000, 'a').substr(0, 100));
    EXPECT_EQ(link.GetNextExpectedAddress(), 0x1000u);
    // The device says it is done though a piece is missing.
    Deliver(scripted, "PMTK001,182,7,3");
    EXPECT_EQ(link.GetWaitState(), 109);
    link.BeginWait(107, false);
    Deliver(scripted, MemoryData(0x1000, 'a'));
    Deliver(scripted, "PMTK001,182,7,3");
    EXPECT_EQ(link.GetWaitState(), 108);
    const std::vector<uint8_t> data = link.CopyBlockBuffer();
    ASSERT_EQ(data.size(), 2u * LoggerLink::kMemoryPieceSize);
    EXPECT_EQ(data.front(), 0x55);
    EXPECT_EQ(data.back(), 0xAA);
    // Data outside wait state 107 is not taken.
    Deliver(scripted, MemoryData(0x1800, 'A'));
    EXPECT_EQ(link.CopyBlockBuffer().size(), data.size());
}

TEST(LoggerDispatch, MemoryDataWithBadDigitsOrPastTheWindowIsNotTaken) {
    ScriptedLink scripted;
    LoggerLink& link = scripted.link;
    // A window of one and a half pieces: the second piece would reach past it.
    link.SetReadWindow(0, 0xBFF);
    link.BeginWait(107, true);
    std::string bad = MemoryData(0, '7');
    bad[bad.size() - 100] = 'G';
    Deliver(scripted, bad);
    EXPECT_EQ(link.GetNextExpectedAddress(), 0u);
    Deliver(scripted, MemoryData(0, '7'));
    EXPECT_EQ(link.GetNextExpectedAddress(), 0x800u);
    Deliver(scripted, MemoryData(0x800, '7'));
    EXPECT_EQ(link.GetNextExpectedAddress(), 0x800u);
    EXPECT_EQ(link.CopyBlockBuffer(), std::vector<uint8_t>(LoggerLink::kMemoryPieceSize, 0x77));
}

}  // namespace
