// Every exchange against the fake logger: the body it sends, what it makes of the reply, and how
// it waits, resends and gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/logger/logger_test_util.h"
#include "tests/support/test_files.h"

using loggertest::FakeLink;

namespace {

// A family-3 logger that knows every command, with values that tell decimal from hex.
std::vector<std::string> DeviceOptions(const testsupport::TempFolder& folder) {
    // The options carry only the paths of these two files, so the folder must outlive the fake
    // logger that is given them. Their sizes, 9 and 3 bytes, are the block lengths announced for
    // the track index and the track records.
    testsupport::WriteBytes(folder.File("index"), "123456789");
    testsupport::WriteBytes(folder.File("records"), "abc");
    return {"--model-id",       "LV40C",
            "--variant",        "TQ580VX",
            "--version",        "150",
            "--part-number",    "58302-04",
            "--firmware",       "A-base_1.10",
            "--flash-id",       "C22016",
            "--user-name",      " Bob \t",
            "--log-mode",       "1,15,100",
            "--feet",           "1",
            "--overwrite",      "1",
            "--sport-mode",     "2",
            "--memory-percent", "57",
            "--log-interval",   "50",
            "--log-distance",   "100",
            "--overwrite-mode", "2",
            "--memory-used",    "6699",
            "--record-count",   "300",
            "--tavik-log-mode", "1",
            "--user-profile",   "1975,6850,1780",
            "--track-count",    "4",
            "--track-index",    folder.File("index"),
            "--track-records",  folder.File("records")};
}

// The sent text is the body alone, without the $, the checksum or the line end. The run function
// makes the call and checks its results itself, so the loop below needs to look only at what went
// out.
struct ExchangeCase {
    const char* sent;
    std::function<void(LoggerLink&)> run;
};

// Starts from -1, which no row expects, so a query that returns 0 without storing a value is
// noticed. EXPECT is used because the fatal ASSERT macros work only in functions that return void.
int Int(const std::function<int(int&)>& query) {
    int value = -1;
    EXPECT_EQ(query(value), 0);
    return value;
}

// The starting text matters most where an empty string is expected: it shows that the query really
// stored one. The result is returned as a std::string, so it does not depend on the local value's
// buffer.
std::string Text(const std::function<int(quvoAStr_C&)>& query) {
    quvoAStr_C value = "untouched";
    EXPECT_EQ(query(value), 0);
    return value.GetBuffer();
}

// All rows share one link and one fake logger, and the fake keeps what is set, so their order is
// part of the test. The user name reads Bob, then Ann after it is set; the log interval reads 50,
// then 10; the Tavik log mode reads 1, then 0. A setter moved or added between such rows changes
// what the later query has to expect.
TEST(LoggerExchanges, EveryExchangeSendsItsBodyAndReadsItsReply) {
    testsupport::TempFolder folder;
    FakeLink fake(DeviceOptions(folder));
    ASSERT_TRUE(fake.fake.Started());
    ASSERT_EQ(fake.Open(), 0);
    // The rows are written for a type 3 model. Stopping here gives one clear failure instead of
    // one for each row.
    ASSERT_EQ(fake.link.GetModelType(), 3);
    using L = LoggerLink;
    const ExchangeCase cases[] = {
        {"PKWD810",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryModel(v); }), "LV40C"); }},
        {"PKWD711",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryModelVariant(v); }), "TQ580VX"); }},
        {"PKWD829",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryModelVersion(v); }), "150"); }},
        {"PKWD832",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryPartNumber(v); }), "58302-04"); }},
        {"PKWD826", [](L& l) { EXPECT_EQ(l.SendHello(), 0); }},
        {"PKWD828", [](L& l) { EXPECT_EQ(l.SendKeepAlive(), 0); }},
        // Surrounding bytes of code 32 or less go.
        {"PKWD831",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryUserName(v); }), "Bob"); }},
        {"PKWD830,Ann",
         [](L& l) {
             quvoAStr_C name = "Ann";
             EXPECT_EQ(l.SetUserName(name), 0);
         }},
        {"PKWD831",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryUserName(v); }), "Ann"); }},
        // An empty name goes out as one blank and comes back so.
        {"PKWD830, ",
         [](L& l) {
             quvoAStr_C name;
             EXPECT_EQ(l.SetUserName(name), 0);
             // The call changes its argument: the caller's empty string holds the blank
             // afterwards, so a caller that goes on using the variable sees the name as it was
             // sent.
             EXPECT_STREQ(name.GetBuffer(), " ");
         }},
        {"PKWD830,0",
         [](L& l) {
             // The name is sent as it stands and the call succeeds; the special meaning of 0 shows
             // only on reading, in the next row.
             quvoAStr_C name = "0";
             EXPECT_EQ(l.SetUserName(name), 0);
         }},
        // The name 0 reads as no name.
        {"PKWD831", [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryUserName(v); }), ""); }},
        {"PKWD833",
         [](L& l) {
             // The expected values 1, 15 and 100 all differ, so results stored in the wrong order
             // would be caught.
             int method = -1, interval = -1, distance = -1;
             EXPECT_EQ(l.QueryLogMode(method, interval, distance), 0);
             EXPECT_EQ(method, 1);
             EXPECT_EQ(interval, 15);
             EXPECT_EQ(distance, 100);
         }},
        {"PKWD834,0,5,0", [](L& l) { EXPECT_EQ(l.SetLogMode(0, 5, 0), 0); }},
        {"PKWD836",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryDistanceInFeet(v); }), 1); }},
        {"PKWD842,0", [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryOverwrite(v); }), 1); }},
        {"PKWD842,1,TQ610,0", [](L& l) { EXPECT_EQ(l.SetOverwrite("TQ610", 0), 0); }},
        {"PKWD841,0", [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QuerySportMode(v); }), 2); }},
        {"PKWD841,1,TQ720,3", [](L& l) { EXPECT_EQ(l.SetSportMode("TQ720", 3), 0); }},
        {"PKWD709",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryMemoryPercent(v); }), 57); }},
        {"PKWD700,1,3,Summit    ,47.500000,-8.250000",
         [](L& l) { EXPECT_EQ(l.SendWaypoint(3, "Summit", 47.5, -8.25), 0); }},
        {"PKWD700,1,1,Matterhorn,45.976400,7.658600",
         [](L& l) { EXPECT_EQ(l.SendWaypoint(1, "Matterhorn Peak", 45.9764, 7.6586), 0); }},
        {"PKWD701", [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryTrackCount(v); }), 4); }},
        // The block announcement: length decimal, CRC hex.
        {"PKWD702,0,1",
         [](L& l) {
             // Only the announcement is read here: the call returns the size and checksum of a
             // block, and the row ends without fetching the block itself.
             int length = -1;
             uint32_t crc = 0;
             EXPECT_EQ(l.RequestTrackIndex(0, 1, length, crc), 0);
             EXPECT_EQ(length, 9);
             // This is not the common CRC-32, which gives CBF43926 for the same nine bytes, so a
             // library routine for that one cannot stand in for the checksum used here.
             EXPECT_EQ(crc, 0x8152A388u);
         }},
        {"PKWD703,0,1",
         [](L& l) {
             int length = -1;
             uint32_t crc = 0;
             EXPECT_EQ(l.RequestTrackRecords(0, 1, length, crc), 0);
             EXPECT_EQ(length, 3);
             EXPECT_EQ(crc, 0x262A3D24u);
         }},
        {"PKWD704,1,5", [](L& l) { EXPECT_EQ(l.StartPoiUpload(1, 5), 0); }},
        {"PKWD707,2,3", [](L& l) { EXPECT_EQ(l.StartFinderUpload(2, 3), 0); }},
        {"PKWD708", [](L& l) { EXPECT_EQ(l.StartCourseUpload(), 0); }},
        {"PKWD710",
         [](L& l) {
             // The reply 1975,6850,1780 fills year, weight and height in that order, as the plain
             // integers that were sent.
             int year = -1, weight = -1, height = -1;
             EXPECT_EQ(l.QueryUserProfile(year, weight, height), 0);
             EXPECT_EQ(year, 1975);
             EXPECT_EQ(weight, 6850);
             EXPECT_EQ(height, 1780);
         }},
        {"PMTK605",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryFirmware(v); }), "A-base_1.10"); }},
        {"PMTK182,2,3",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryLogInterval(v); }), 50); }},
        {"PMTK182,2,4",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryLogDistance(v); }), 100); }},
        {"PMTK182,2,6",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryOverwriteMode(v); }), 2); }},
        // 6699 travels as 1A2B, 300 as 12C.
        {"PMTK182,2,8",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryMemoryUsed(v); }), 6699); }},
        {"PMTK182,2,10",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryRecordCount(v); }), 300); }},
        {"PMTK182,2,9",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryFlashId(v); }), "C22016"); }},
        {"PMTK182,1,3,10", [](L& l) { EXPECT_EQ(l.SetLogInterval(10), 0); }},
        {"PMTK182,2,3",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryLogInterval(v); }), 10); }},
        {"PMTK182,1,4,152", [](L& l) { EXPECT_EQ(l.SetLogDistance(152), 0); }},
        {"PMTK182,1,6,1", [](L& l) { EXPECT_EQ(l.SetOverwriteMode(1), 0); }},
        // The baud the line runs at already: the device goes on hearing the link.
        {"PMTK182,14,38400", [](L& l) { EXPECT_EQ(l.SetLogBaud(38400), 0); }},
        // The device forgets its log last: the queries above still see it.
        {"PMTK182,6,1", [](L& l) { EXPECT_EQ(l.EraseLog(), 0); }},
        {"PKWD839", [](L& l) { EXPECT_EQ(l.EraseMemory(), 0); }},
        {"TAVIK241,1", [](L& l) { EXPECT_EQ(l.SendHelloTavik(), 0); }},
        {"TAVIK241,6", [](L& l) { EXPECT_EQ(l.PingTavik(), 0); }},
        {"TAVIK241,2", [](L& l) { EXPECT_EQ(l.SendGoodbyeTavik(), 0); }},
        {"TAVIK241,4,Eve",
         [](L& l) {
             quvoAStr_C name = "Eve";
             EXPECT_EQ(l.SetUserNameTavik(name), 0);
         }},
        {"TAVIK241,5",
         [](L& l) { EXPECT_EQ(Text([&](auto& v) { return l.QueryUserNameTavik(v); }), "Eve"); }},
        {"TAVIK241,8",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryLogModeTavik(v); }), 1); }},
        {"TAVIK241,9,0", [](L& l) { EXPECT_EQ(l.SetLogModeTavik(0), 0); }},
        {"TAVIK241,8",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryLogModeTavik(v); }), 0); }},
        {"TAVIK241,11",
         [](L& l) { EXPECT_EQ(Int([&](int& v) { return l.QueryDistanceInFeetTavik(v); }), 1); }},
        {"PKWD900,901,3", [](L& l) { EXPECT_EQ(l.SendBlockReply(901, 3), 0); }},
    };
    // The fake's log line holds the direction, the line speed and the body, as in "in 38400
    // PKWD828", so the wait also proves that the speed has not changed. Waiting after each row
    // keeps a call that returns at once from being checked, or followed by the next row, before
    // its sentence has arrived.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        c.run(fake.link);
        // Exchanges without reply may still be on their way to the fake.
        EXPECT_TRUE(fake.fake.WaitForLine("in 38400 " + std::string(c.sent), loggertest::kWaitMs));
        // Looking at the last body received shows that the call sent nothing different after the
        // expected one. A repeat of the same body after a time-out still passes.
        EXPECT_EQ(fake.fake.Received().back(), c.sent);
    }
    // Nothing reached the fake that it could not read as a sentence.
    for (const auto& line : fake.fake.Log()) EXPECT_EQ(line.find("!bad"), std::string::npos);
}

// Gives the options of the LV40C model with just the values these tests read, then adds a separate
// --fault option for each entry. A fault names its kind, the command and, where given, how many
// replies it spoils: silent:PKWD829:2 drops two. An empty list gives a logger without faults.
std::vector<std::string> Family3(std::vector<std::string> faults) {
    std::vector<std::string> options = {"--model-id",       "LV40C",    "--version",  "150",
                                        "--part-number",    "58302-04", "--firmware", "A-base_1.10",
                                        "--memory-percent", "57"};
    for (const auto& fault : faults) {
        options.push_back("--fault");
        options.push_back(fault);
    }
    return options;
}

// Counts whole lines that are equal, so a body with further fields after the command is not
// counted under the bare command.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(LoggerExchanges, ReplyWithAnotherFieldCountFailsRowsThatNameOne) {
    // Each fault spoils one exchange: the first try and both resends.
    FakeLink fake(Family3({"extra-field:PKWD709:3", "bare:PKWD709:3", "extra-field:PMTK605:3",
                           "extra-field:PKWD826:3"}));
    ASSERT_EQ(fake.Open(), 0);
    // Stays -1 through both failures, which shows that a refused reply leaves the caller's
    // variable alone.
    int percent = -1;
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 2);  // PKWD873,57,0
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 2);  // PKWD873
    EXPECT_EQ(percent, -1);
    // Two faults of three replies each use up the first six requests, three for each failed call,
    // so the seventh is answered properly. This also shows that the failed exchanges leave the
    // link usable.
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 0);
    EXPECT_EQ(percent, 57);
    // "2 or more fields" and rows without a field count take the longer reply.
    quvoAStr_C firmware;
    EXPECT_EQ(fake.link.QueryFirmware(firmware), 0);
    EXPECT_STREQ(firmware.GetBuffer(), "A-base_1.10");
    EXPECT_EQ(fake.link.SendHello(), 0);
}

// The three faults drop one, two and three replies, against three tries for each exchange. The
// first is answered on the second try, the next on the last try, and the third never, so only that
// call returns 2.
TEST(LoggerExchanges, DroppedReplyIsAskedForAgain) {
    FakeLink fake(Family3({"silent:PKWD832:1", "silent:PKWD829:2", "silent:PKWD709:3"}));
    ASSERT_EQ(fake.Open(), 0);
    quvoAStr_C text;
    EXPECT_EQ(fake.link.QueryPartNumber(text), 0);
    EXPECT_STREQ(text.GetBuffer(), "58302-04");
    EXPECT_EQ(fake.link.QueryModelVersion(text), 0);
    EXPECT_STREQ(text.GetBuffer(), "150");
    int percent = -1;
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 2);
    const auto received = fake.fake.Received();
    // A slow machine may ask once more than the dropped replies make it.
    EXPECT_GE(Count(received, "PKWD832"), 2);
    // Exact even on a slow machine: two dropped replies leave only the third try, and no exchange
    // makes a fourth.
    EXPECT_EQ(Count(received, "PKWD829"), 3);
    // Two resends, then the exchange gives up.
    EXPECT_EQ(Count(received, "PKWD709"), 3);
}

// A reply that comes after its exchange has given up is still a valid sentence, so a later
// exchange has to tell it from its own answer. The fault holds back the replies to all three
// tries, and so three stale answers arrive while other queries run.
TEST(LoggerExchanges, LateReplyIsIgnoredAndDisturbsNoLaterExchange) {
    // Three tries of 1000 ms, shortened on the fake link, end well before the first late reply,
    // which comes after twelve of their shortened lengths.
    const int lateMs = 12 * 1000 / loggertest::kSpanDivisor;
    std::vector<std::string> options = Family3({"late:PKWD829:3"});
    options.insert(options.end(), {"--late-ms", std::to_string(lateMs)});
    FakeLink fake(options);
    ASSERT_EQ(fake.Open(), 0);
    quvoAStr_C version = "untouched";
    EXPECT_EQ(fake.link.QueryModelVersion(version), 2);
    EXPECT_STREQ(version.GetBuffer(), "untouched");
    // While the three late replies come in, other exchanges get their own answers.
    while (Count(fake.fake.Log(), "out PKWD861,150") < 3) {
        quvoAStr_C part;
        // ASSERT leaves the test at the first failure; with EXPECT the loop would go on querying a
        // failing link until the third late reply was logged.
        ASSERT_EQ(fake.link.QueryPartNumber(part), 0);
        EXPECT_STREQ(part.GetBuffer(), "58302-04");
    }
    // Asks with a command not used so far, once all three late replies are out, to show that
    // nothing left over from them is taken for its answer.
    int percent = -1;
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 0);
    EXPECT_EQ(percent, 57);
}

TEST(LoggerExchanges, RepliesSplitIntoBytesOrJoinedToOthersAreRead) {
    FakeLink fake(Family3({"split:PKWD709", "join:PKWD832"}));
    ASSERT_EQ(fake.Open(), 0);
    int percent = -1;
    EXPECT_EQ(fake.link.QueryMemoryPercent(percent), 0);
    EXPECT_EQ(percent, 57);
    quvoAStr_C part;
    EXPECT_EQ(fake.link.QueryPartNumber(part), 0);
    EXPECT_STREQ(part.GetBuffer(), "58302-04");
    // The value alone would not prove that split replies are read, since a resend could bring it
    // too. A single request means that the pieces were kept between reads and put together within
    // the first try.
    EXPECT_EQ(Count(fake.fake.Received(), "PKWD709"), 1);
}

// Commas separate fields, $ and * mark the start and the checksum, and CR and LF end the sentence,
// so any of them inside a name would change how it is read; a tab is refused as well. The refusal
// returns 2, the same code as an exchange that gets no answer, so a caller cannot tell the two
// apart by the result.
TEST(LoggerExchanges, NamesThatWouldBreakTheSentenceAreRefusedUnsent) {
    FakeLink fake(Family3({}));
    ASSERT_EQ(fake.Open(), 0);
    // As long as a whole body may be, so with a command in front it can no longer fit.
    const std::string tooLong(LoggerLink::kMaxBodyLength, 'n');
    for (const std::string& bad :
         std::vector<std::string>{"A,B", "A*B", "A$B", "A\rB", "A\nB", "A\tB", tooLong}) {
        quvoAStr_C name = bad.c_str();
        EXPECT_EQ(fake.link.SetUserName(name), 2);
        EXPECT_EQ(fake.link.SetUserNameTavik(name), 2);
        // The waypoint call cuts names to ten characters, as Matterhorn Peak became Matterhorn
        // above, so the overlong name goes out as ten letters and succeeds. The forbidden
        // characters lie within the first ten and are still refused.
        EXPECT_EQ(fake.link.SendWaypoint(1, name, 1.0, 2.0), bad == tooLong ? 0 : 2);
    }
    // The longest name that fits: "PKWD830," and 497 bytes.
    quvoAStr_C longest = std::string(LoggerLink::kMaxBodyLength - 8, 'n').c_str();
    // The body is exactly 8 + 497 = 505 bytes, so the limit itself is allowed and only longer
    // bodies are refused.
    EXPECT_EQ(fake.link.SetUserName(longest), 0);
    // The short bad names all begin with A and the names that may be sent begin with n, so the
    // letter A after the command gives away a refused one. No Tavik name was acceptable, so there
    // the command alone is enough.
    for (const auto& body : fake.fake.Received()) {
        EXPECT_EQ(body.find("PKWD830,A"), std::string::npos) << body;
        EXPECT_EQ(body.find("TAVIK241,4,"), std::string::npos) << body;
        EXPECT_EQ(body.find("PKWD700,1,1,A"), std::string::npos) << body;
    }
}

}  // namespace
