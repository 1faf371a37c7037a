// Sentences coming in: the receive machine assembles the same sentences however the bytes are
// cut into reads, and the block collection that the reader starts and ends by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/logger/logger_test_util.h"

using loggertest::Eventually;
using loggertest::ScriptedLink;
using loggertest::Sentence;
using Sentences = std::vector<std::vector<std::string>>;

namespace {

std::vector<std::string> Cut(const std::string& bytes, int how) {
    std::vector<std::string> chunks;
    if (how == 0) return {bytes};
    std::mt19937 random(static_cast<unsigned>(how));
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = how == 1 ? 1 : 1 + random() % 40;
        chunks.push_back(bytes.substr(at, n));
        at += n;
    }
    return chunks;
}

Sentences Receive(const std::vector<std::string>& chunks) {
    ScriptedLink scripted;
    for (const auto& chunk : chunks) scripted.port->Deliver(chunk);
    return scripted.Receive();
}

struct ReceiveCase {
    const char* name;
    std::string bytes;
    Sentences expected;
    bool anyResult = false;  // only the same result for every cut is asked for
};

std::string RandomBytes(size_t n) {
    std::mt19937 random(99);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    return bytes;
}

TEST(LoggerReceive, SameSentencesWholeByteByByteAndInRandomCuts) {
    const std::string field4351(LoggerLink::kMaxFieldLength, 'x');
    const std::string field4352(LoggerLink::kMaxFieldLength + 1, 'x');
    const ReceiveCase cases[] = {
        {"one reply", Sentence("PKWD852,TQ720"), {{"PKWD852", "TQ720"}}},
        {"two replies in order",
         Sentence("PKWD852,TQ720") + Sentence("PKWD859"),
         {{"PKWD852", "TQ720"}, {"PKWD859"}}},
        {"lower-case checksum", Sentence("PKWD902,0,5,ABC", true), {{"PKWD902", "0", "5", "ABC"}}},
        {"wrong checksum", "$PKWD852,TQ720*2C\r\n" + Sentence("B"), {{"B"}}},
        {"bytes before the dollar", "xx\r\nNOISE" + Sentence("A"), {{"A"}}},
        {"dollar inside a body", Sentence("PK$WD"), {{"PK$WD"}}},
        {"no checksum is discarded", "$A,B\r\n" + Sentence("B"), {{"B"}}},
        {"no checksum, one field", "$A\r\n", {}},
        {"a single CR or LF ends a sentence", "$A*41\r\n$B*42\n\r", {{"A"}, {"B"}}},
        {"field of 4351 bytes", Sentence(field4351), {{field4351}}},
        {"field of 4352 bytes", Sentence(field4352) + Sentence("A"), {{"A"}}},
        {"text ends at a NUL", Sentence(std::string("A\0B,C", 5)), {{"A", "C"}}},
        {"checksum digit not hex", "$A*G1\r\n" + Sentence("B"), {{"B"}}},
        {"line end inside the checksum", "$A*4\r\n" + Sentence("B"), {{"B"}}},
        {"byte after the checksum", "$A*41X\r\n" + Sentence("B"), {{"B"}}},
        {"empty body", Sentence(""), {{""}}},
        {"long run without separators",
         "$" + std::string(70000, 'A') + "\r\n" + Sentence("PKWD859"),
         {{"PKWD859"}}},
        {"random bytes", RandomBytes(20000) + Sentence("B"), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sentences whole = Receive(Cut(c.bytes, 0));
        if (!c.anyResult) {
            EXPECT_EQ(whole, c.expected);
        }
        for (int how = 1; how <= 6; ++how) EXPECT_EQ(Receive(Cut(c.bytes, how)), whole) << how;
    }
}

TEST(LoggerReceive, PollDispatchesEveryCompleteSentenceInOrder) {
    ScriptedLink scripted;
    scripted.link.BeginWait(1, false);
    // One read, one poll: the first reply answers nobody, the second moves the state to 2, the
    // third then finds no one waiting for it.
    scripted.port->Deliver(Sentence("PKWD859") + Sentence("PKWD852,TQ720") +
                           Sentence("PKWD852,OTHER"));
    scripted.link.Poll();
    EXPECT_TRUE(scripted.port->Empty());
    EXPECT_EQ(scripted.link.GetWaitState(), 2);
    EXPECT_EQ(LoggerLinkTestAccess::ReplyFields(scripted.link),
              (std::vector<std::string>{"PKWD852", "TQ720"}));
}

// A block header in wait state 63 makes the reader collect the announced bytes itself.
struct BlockCase {
    const char* name;
    std::vector<std::string> chunks;
    std::string block;
};

TEST(LoggerReceive, ReaderCollectsTheAnnouncedBlockAfterItsHeader) {
    const std::string header = Sentence("PKWD902,0,5,ABC");
    const BlockCase cases[] = {
        {"whole", {header + "HELLO"}, "HELLO"},
        {"byte by byte", Cut(header + "HELLO", 1), "HELLO"},
        // The header's own LF is no block byte, even when it comes in the next read; a block
        // that starts with LF keeps it.
        {"LF read apart", {header.substr(0, header.size() - 1), "\n\nXYZW"}, "\nXYZW"},
        {"block of line ends and dollars", {header + "\r\n$*$"}, "\r\n$*$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLink scripted;
        scripted.link.SetBlockLimit(5);
        scripted.link.BeginWait(63, false);
        for (const auto& chunk : c.chunks) scripted.port->Deliver(chunk);
        while (!scripted.port->Empty()) scripted.link.Poll();
        EXPECT_EQ(scripted.link.GetWaitState(), 64);
        EXPECT_EQ(scripted.link.GetBlockLength(), 5);
        EXPECT_EQ(scripted.link.GetBlockCrc(), 0xABCu);
        // The caller sees the block end when the receive state leaves 9.
        EXPECT_EQ(scripted.link.GetReceiveState(), LoggerLink::kReceiveHunt);
        const auto block = scripted.link.CopyBlockBuffer();
        EXPECT_EQ(std::string(block.begin(), block.end()), c.block);
        // What follows the block is read as sentences again.
        scripted.link.BeginWait(1, false);
        scripted.port->Deliver(Sentence("PKWD852,X"));
        scripted.link.Poll();
        EXPECT_EQ(scripted.link.GetWaitState(), 2);
    }
}

TEST(LoggerReceive, AbortedBlockIsDroppedAndSentencesAreReadAgain) {
    ScriptedLink scripted;
    scripted.link.SetBlockLimit(5);
    scripted.link.BeginWait(63, false);
    scripted.port->Deliver(Sentence("PKWD902,0,5,ABC") + "HE");
    scripted.link.Poll();
    EXPECT_EQ(scripted.link.GetReceiveState(), LoggerLink::kReceiveBlock);
    scripted.link.RequestBlockAbort();
    // Only the reader changes the receive state: the request waits for its next poll.
    EXPECT_EQ(scripted.link.GetReceiveState(), LoggerLink::kReceiveBlock);
    scripted.link.BeginWait(1, false);
    scripted.port->Deliver(Sentence("PKWD852,X"));
    scripted.link.Poll();
    EXPECT_TRUE(scripted.link.CopyBlockBuffer().empty());
    EXPECT_EQ(scripted.link.GetWaitState(), 2);
}

TEST(LoggerReceive, BlockLongerThanTheLimitIsAnnouncedButNotCollected) {
    for (const char* header : {"PKWD902,0,6,ABC", "PKWD902,0,0,ABC"}) {
        SCOPED_TRACE(header);
        ScriptedLink scripted;
        scripted.link.SetBlockLimit(5);
        scripted.link.BeginWait(63, false);
        scripted.port->Deliver(Sentence(header) + "HELLO!" + Sentence("PKWD852,X"));
        scripted.link.Poll();
        // The caller learns of the header and its length; the bytes are read as line noise.
        EXPECT_EQ(scripted.link.GetWaitState(), 64);
        EXPECT_NE(scripted.link.GetReceiveState(), LoggerLink::kReceiveBlock);
        EXPECT_TRUE(scripted.link.CopyBlockBuffer().empty());
        scripted.link.BeginWait(1, false);
        scripted.port->Deliver(Sentence("PKWD852,X"));
        scripted.link.Poll();
        EXPECT_EQ(scripted.link.GetWaitState(), 2);
    }
}

TEST(LoggerReceive, HeaderOutsideWaitState63StartsNoBlock) {
    ScriptedLink scripted;
    scripted.link.BeginWait(1, false);
    scripted.port->Deliver(Sentence("PKWD902,0,5,ABC") + Sentence("PKWD852,X"));
    scripted.link.Poll();
    EXPECT_NE(scripted.link.GetReceiveState(), LoggerLink::kReceiveBlock);
    EXPECT_EQ(scripted.link.GetWaitState(), 2);
}

// The hand-over of a block read between the caller and a running reader thread: the caller
// waits for the header, sees the block end, gives up on a block, and never writes the receive
// state (run under ThreadSanitizer by the tsan build).
TEST(LoggerReceive, BlockHandOverBetweenCallerAndReaderThread) {
    ScriptedLink scripted;
    LoggerLink& link = scripted.link;
    scripted.StartReader();
    const std::string header = Sentence("PKWD902,0,5,1F");
    // A block whose bytes stop coming: the caller gives up and asks for it again.
    link.SetBlockLimit(5);
    link.BeginWait(63, true);
    scripted.port->Deliver(header + "HEL");
    ASSERT_TRUE(Eventually([&] { return link.GetWaitState() == 64; }));
    ASSERT_TRUE(Eventually([&] { return link.CopyBlockBuffer().size() == 3; }));
    EXPECT_EQ(link.GetReceiveState(), LoggerLink::kReceiveBlock);
    link.RequestBlockAbort();
    link.BeginWait(63, false);
    ASSERT_TRUE(Eventually([&] { return link.GetReceiveState() != LoggerLink::kReceiveBlock; }));
    EXPECT_TRUE(link.CopyBlockBuffer().empty());
    scripted.port->Deliver(header);
    ASSERT_TRUE(Eventually([&] { return link.GetWaitState() == 64; }));
    scripted.port->Deliver("HELLO");
    ASSERT_TRUE(Eventually([&] { return link.GetReceiveState() != LoggerLink::kReceiveBlock; }));
    const auto block = link.CopyBlockBuffer();
    EXPECT_EQ(std::string(block.begin(), block.end()), "HELLO");
    EXPECT_EQ(link.GetBlockCrc(), 0x1Fu);
}

}  // namespace
