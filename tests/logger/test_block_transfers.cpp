// The sport models' checked binary blocks in both directions, against the fake logger: the
// block CRC, the track index and records read block by block, wrong CRCs and lengths, blocks
// asked for again, an unplugged device, and uploads split into 512-byte blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "logger/link/block_crc.h"
#include "tests/logger/logger_test_util.h"
#include "tests/support/test_files.h"

using loggertest::Concat;
using loggertest::Eventually;
using loggertest::FakeLink;
using loggertest::FamilyIdentity;

namespace {

// Default clock factor that SportFake hands to its FakeLink; a test that needs another one, such
// as the held clock, passes its own.
constexpr int kClockFactor = 5;

// The empty input pins the starting value: with no bytes to fold in, the result is all ones, so no
// final inversion is applied. With one it would be 0.
TEST(BlockCrc, KnownVectors) {
    EXPECT_EQ(BlockCrc("abc", 3), 0x262A3D24u);
    EXPECT_EQ(BlockCrc("123456789", 9), 0x8152A388u);
    EXPECT_EQ(BlockCrc("", 0), 0xFFFFFFFFu);
}

// Repeatable test data. 251 is prime, so the pattern runs through 251 different values before it
// repeats, and neither 100-byte nor 512-byte blocks line up with it: a swapped or doubled block
// shows up in a comparison. With seed 1 the bytes start 1, 132, 12 (263 - 251).
std::string Bytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
    return bytes;
}

// Upper case without leading zeros, because the expected sentences are compared as text: 0xAB12
// must give "AB12", not "0000AB12".
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

std::string CrcOf(const std::string& bytes) {
    return Hex(BlockCrc(bytes.data(), bytes.size()));
}

// Matches whole lines only, so a count of "PKWD900,902,3" takes in neither "PKWD900,902,2" nor a
// longer line that contains it.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// A sport logger holding a track index of three tracks and five track records, sending blocks
// of 100 bytes.
struct SportFake {
    // The caller's options go after the defaults, so a repeated one replaces the default:
    // "--track-count", "4" in `options` wins over the 3 given here. The index is 3 entries of 64
    // bytes, the records 5 of 32 bytes.
    explicit SportFake(const std::vector<std::string>& options = {},
                       std::vector<std::string> identity = FamilyIdentity(5),
                       int clockFactor = kClockFactor)
        : index(Bytes(3 * 64, 1)),
          records(Bytes(5 * 32, 2)),
          fake(
              Concat(Concat(identity, {"--track-count", "3", "--track-index", Write("index", index),
                                       "--track-records", Write("records", records), "--block-size",
                                       "100", "--upload-file", folder.File("uploaded")}),
                     options),
              clockFactor) {}

    std::string Write(const std::string& name, const std::string& bytes) {
        testsupport::WriteBytes(folder.File(name), bytes);
        return folder.File(name);
    }
    // Runs an operation on a new file "out"; its result, the file then in `out`.
    int Run(const std::function<int(LoggerLink&, FILE*, LoggerProgress&)>& operation) {
        // "w+b" empties the file, so a second Run in the same test never sees what the first one
        // left behind.
        FILE* file = std::fopen(folder.File("out").c_str(), "w+b");
        LoggerProgress progress;
        const int result = operation(fake.link, file, progress);
        // Closed before it is read back, since bytes still in the stream's buffer would be missing
        // from `out`.
        std::fclose(file);
        out = testsupport::ReadBytes(folder.File("out"));
        return result;
    }

    // The order of these members matters. The arguments for `fake` call Write(), which needs
    // `folder`, and read `index` and `records`, so those three must be constructed first. Being
    // declared first, the folder is also destroyed last, after the fake that was given paths in
    // it.
    testsupport::TempFolder folder;
    std::string index;
    std::string records;
    FakeLink fake;
    std::string out;
};

// ReadTrackIndex in the shape Run() takes. The count is held to 3 only after a success; after a
// failure it is compared with itself, so callers can use this for failing reads too.
int ReadIndex(LoggerLink& link, FILE* file, LoggerProgress& progress) {
    int count = -1;
    const int result = link.ReadTrackIndex(count, file, progress);
    EXPECT_EQ(count, result == 0 ? 3 : count);
    return result;
}

TEST(LoggerBlockRead, TrackIndexComesBlockByBlock) {
    SportFake sport;
    ASSERT_EQ(sport.fake.Open(), 0);
    // Marked after Open(), so the expected list starts with the first sentence of the read itself.
    const size_t mark = sport.fake.Mark();
    EXPECT_EQ(sport.Run(ReadIndex), 0);
    EXPECT_TRUE(sport.out == sport.index);
    EXPECT_EQ(
        sport.fake.SentSince(mark),
        (std::vector<std::string>{"PKWD701", "PKWD702,0,3", "PKWD900,901,3", "PKWD900,902,3"}));
    // Two blocks of 100 and 92 bytes: data, next block, data, last acknowledgement.
    const auto log = sport.fake.fake.Log();
    // SentSince() lists this sentence once, so how often it went out is checked against what the
    // fake received.
    EXPECT_EQ(Count(sport.fake.fake.Received(), "PKWD900,902,3"), 4u);
    EXPECT_EQ(Count(log, "out raw 100"), 1u);
    EXPECT_EQ(Count(log, "out raw 92"), 1u);
}

TEST(LoggerBlockRead, TrackRecordsFromTheFirstAsked) {
    SportFake sport;
    ASSERT_EQ(sport.fake.Open(), 0);
    EXPECT_EQ(sport.Run([](LoggerLink& link, FILE* file, LoggerProgress& progress) {
        return link.ReadTrackRecords(1, 3, file, progress);
    }),
              0);
    // Records are 32 bytes: starting at record 1 skips 32 bytes, and three records make 96.
    EXPECT_TRUE(sport.out == sport.records.substr(32, 96));
    EXPECT_TRUE(sport.fake.fake.WaitForLine("in 921600 PKWD703,1,3", loggertest::kWaitMs));
    // Three records from the fourth of five: the device announces two, which is refused.
    EXPECT_EQ(sport.Run([](LoggerLink& link, FILE* file, LoggerProgress& progress) {
        return link.ReadTrackRecords(3, 3, file, progress);
    }),
              2);
    // Run() emptied the file first, so this shows that the refused transfer wrote nothing, not
    // even the two records that exist.
    EXPECT_TRUE(sport.out.empty());
}

// The same wrong CRC is given to four identities. Sub-model 0 compares it and fails with 2;
// sub-models 13, 14 and 15 do not, and return 0 with the whole index written.
TEST(LoggerBlockRead, WrongTransferCrcFailsButOnSubModelsThatSkipTheCheck) {
    const struct {
        const char* name;
        std::vector<std::string> identity;
        int result;
    } cases[] = {
        {"sub-model 0", FamilyIdentity(5), 2},
        {"sub-model 13", {"--model-id", "LV83Daze", "--version", "150"}, 0},
        {"sub-model 14", {"--model-id", "BNX70Daze", "--version", "300"}, 0},
        {"sub-model 15", {"--model-id", "LV83Dual", "--version", "150"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SportFake sport({"--fault", "bad-crc:PKWD702"}, c.identity);
        ASSERT_EQ(sport.fake.Open(), 0);
        EXPECT_EQ(sport.Run(ReadIndex), c.result);
        // Every block came; only a checked transfer is written.
        EXPECT_EQ(sport.out, c.result == 0 ? sport.index : std::string());
        // The 92-byte block is the last one, so the failing case also ran to the end: the transfer
        // CRC is judged after all blocks, not at the first.
        EXPECT_TRUE(sport.fake.fake.WaitForLine("out raw 92", loggertest::kWaitMs));
    }
}

// Index entries are 64 bytes, so four tracks call for 256 bytes while the fake announces 3 * 64 =
// 192.
TEST(LoggerBlockRead, AnnouncedLengthMustBeWhatTheRequestYields) {
    // Four tracks asked for, three announced.
    SportFake sport({"--track-count", "4"});
    ASSERT_EQ(sport.fake.Open(), 0);
    const size_t mark = sport.fake.Mark();
    EXPECT_EQ(sport.Run([](LoggerLink& link, FILE* file, LoggerProgress& progress) {
        int count = 0;
        return link.ReadTrackIndex(count, file, progress);
    }),
              2);
    EXPECT_TRUE(sport.out.empty());
    // The list ends with the request. The mismatch is found from the announcement alone, before a
    // block is asked for.
    EXPECT_EQ(sport.fake.SentSince(mark), (std::vector<std::string>{"PKWD701", "PKWD702,0,4"}));
}

TEST(LoggerBlockRead, BlockLongerThanTheTransferLacksIsRefusedAndNotCollected) {
    loggertest::ScriptedLink scripted;
    LoggerLink& link = scripted.link;
    scripted.StartReader();
    testsupport::TempFolder folder;
    FILE* file = std::fopen(folder.File("out").c_str(), "w+b");
    int result = -1;
    // ReadBinaryBlock waits for the device, so it runs on its own thread while the test plays the
    // device.
    std::thread reader([&] {
        LoggerProgress progress;
        result = link.ReadBinaryBlock(10, 0, file, progress, true);
    });
    // Nothing is delivered until the link is waiting for the block header; a sentence that came
    // earlier would not be answering this wait.
    ASSERT_TRUE(Eventually([&] { return link.GetWaitState() == 63; }));
    // The header offers 11 bytes at offset 0, one more than the 10 the transfer has room for, and
    // the bytes follow directly behind it.
    scripted.port->Deliver(loggertest::Sentence("PKWD902,0,11,0") + "ABCDEFGHIJK");
    // `result` is written by the other thread without a lock, so it may be read only after the
    // join.
    reader.join();
    EXPECT_EQ(result, 2);
    std::fclose(file);
    EXPECT_TRUE(testsupport::ReadBytes(folder.File("out")).empty());
    // Polled, because the port may still be draining when the refused read returns. Header and
    // stray bytes must both be consumed without the link going over to collecting a block.
    EXPECT_TRUE(Eventually([&] { return scripted.port->Empty(); }));
    EXPECT_NE(link.GetReceiveState(), LoggerLink::kReceiveBlock);
    EXPECT_TRUE(link.CopyBlockBuffer().empty());
    // Its bytes were never asked for.
    EXPECT_EQ(scripted.port->written.find("PKWD900,902"), std::string::npos);
}

TEST(LoggerBlockRead, MissingHeaderOrDataIsAskedForAgainTwice) {
    // Faults match the start of a sentence, and a trailing ":1" limits them to one use.
    // "PKWD900,90" therefore silences the answers to both 901 and 902 acknowledgements for good.
    const struct {
        const char* fault;
        int result;
        size_t repeats;
    } cases[] = {
        // The first block's bytes do not come: asked for again, then all is well.
        {"silent:PKWD900,902,3:1", 0, 1},
        // No header ever comes: three tries in a row, then 2.
        {"silent:PKWD900,90", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SportFake sport({"--fault", c.fault});
        ASSERT_EQ(sport.fake.Open(), 0);
        EXPECT_EQ(sport.Run(ReadIndex), c.result);
        EXPECT_EQ(sport.out, c.result == 0 ? sport.index : std::string());
        // A last field of 2 asks for the block again, where 3 moves on. Two repeats after the
        // first wait make the three tries.
        EXPECT_EQ(Count(sport.fake.fake.Received(), "PKWD900,902,2"), c.repeats);
    }
}

// On a clock held still: a device that is gone ends the block read at once instead of after
// its time-outs and repeats (three tries of 2000 ms for a header and 1200 ms for the bytes).
TEST(LoggerBlockRead, UnpluggedDeviceFailsFast) {
    SportFake sport({"--fault", "hangup:PKWD900,902,3"}, FamilyIdentity(5),
                    loggertest::ScaledClock::kHeld);
    ASSERT_EQ(sport.fake.Open(), 0);
    EXPECT_EQ(sport.Run(ReadIndex), 2);
    // The clock was still held when the read returned, so the result 2 came from the hang-up and
    // not from a time-out running out.
    EXPECT_TRUE(sport.fake.clock.StillHeld());
    EXPECT_TRUE(sport.out.empty());
}

// ---- Uploads ----

struct UploadCase {
    const char* name;
    // Wraps each upload with its own leading arguments, so the three share one signature.
    std::function<int(LoggerLink&, FILE*, LoggerProgress&)> run;
    // The sentence the upload opens with. Those after it, from PKWD901 on, have the same form for
    // all three kinds.
    const char* start;
};

TEST(LoggerBlockUpload, EachUploadSendsBlocksOf512BytesThatTheDeviceReassembles) {
    const UploadCase cases[] = {
        {"points",
         [](LoggerLink& l, FILE* f, LoggerProgress& p) { return l.UploadPoiFile(2, f, p); },
         "PKWD704,1,2"},
        {"finder points",
         [](LoggerLink& l, FILE* f, LoggerProgress& p) { return l.UploadFinderFile(1, 2, f, p); },
         "PKWD707,1,2"},
        {"course",
         [](LoggerLink& l, FILE* f, LoggerProgress& p) { return l.UploadCourseFile(1, f, p); },
         "PKWD708"},
    };
    // 1300 bytes give two full blocks and a short one: 512 + 512 + 276.
    const std::string bytes = Bytes(1300, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SportFake sport;
        ASSERT_EQ(sport.fake.Open(), 0);
        const size_t mark = sport.fake.Mark();
        testsupport::WriteBytes(sport.folder.File("out"), bytes);
        FILE* file = std::fopen(sport.folder.File("out").c_str(), "rb");
        LoggerProgress progress;
        EXPECT_EQ(c.run(sport.fake.link, file, progress), 0);
        std::fclose(file);
        // PKWD901 announces the total length with the CRC of the whole file; each PKWD902 carries
        // offset, length and the CRC of that block alone.
        const std::vector<std::string> sent = {
            c.start,
            "PKWD901,1300," + CrcOf(bytes),
            "PKWD902,0,512," + CrcOf(bytes.substr(0, 512)),
            "PKWD902,512,512," + CrcOf(bytes.substr(512, 512)),
            "PKWD902,1024,276," + CrcOf(bytes.substr(1024)),
        };
        EXPECT_EQ(sport.fake.SentSince(mark), sent);
        const auto log = sport.fake.fake.Log();
        for (const char* line : {"upload block 0 512 ok", "upload block 512 512 ok",
                                 "upload block 1024 276 ok", "upload 1300 ok"})
            EXPECT_EQ(Count(log, line), 1u) << line;
        // Compares the file the fake put together from the blocks, which also proves their order
        // and offsets.
        EXPECT_TRUE(testsupport::ReadBytes(sport.folder.File("uploaded")) == bytes);
    }
}

TEST(LoggerBlockUpload, ResendsComeFromOneBudgetForTheWholeUpload) {
    // Each fault swallows one sentence once, so no single step fails twice. Two losses are made
    // good, but the third, at offset 512, ends the upload with 2. A budget counted per block would
    // let the second case pass.
    const struct {
        std::vector<std::string> faults;
        int result;
    } cases[] = {
        {{"--fault", "silent:PKWD901:1", "--fault", "silent:PKWD902,0,:1"}, 0},
        {{"--fault", "silent:PKWD901:1", "--fault", "silent:PKWD902,0,:1", "--fault",
          "silent:PKWD902,512,:1"},
         2},
    };
    const std::string bytes = Bytes(1300, 4);
    for (const auto& c : cases) {
        SportFake sport(c.faults);
        ASSERT_EQ(sport.fake.Open(), 0);
        testsupport::WriteBytes(sport.folder.File("in"), bytes);
        FILE* file = std::fopen(sport.folder.File("in").c_str(), "rb");
        LoggerProgress progress;
        EXPECT_EQ(sport.fake.link.UploadBlocks(1300, file, progress), c.result);
        std::fclose(file);
        const auto received = sport.fake.fake.Received();
        // Looks for the block at offset 1024 by its prefix, whatever its CRC. After the third loss
        // it must never go out.
        const bool lastBlockSent =
            std::any_of(received.begin(), received.end(),
                        [](const std::string& s) { return s.rfind("PKWD902,1024,", 0) == 0; });
        EXPECT_EQ(lastBlockSent, c.result == 0);
    }
}

TEST(LoggerBlockUpload, LengthMustBeTheFileLength) {
    SportFake sport;
    ASSERT_EQ(sport.fake.Open(), 0);
    const size_t mark = sport.fake.Mark();
    testsupport::WriteBytes(sport.folder.File("in"), Bytes(1300, 5));
    FILE* file = std::fopen(sport.folder.File("in").c_str(), "rb");
    LoggerProgress progress;
    // One byte short of the file's 1300, and then zero: both are refused with 2.
    EXPECT_EQ(sport.fake.link.UploadBlocks(1299, file, progress), 2);
    EXPECT_EQ(sport.fake.link.UploadBlocks(0, file, progress), 2);
    // No points: nothing to start.
    EXPECT_EQ(sport.fake.link.UploadPoiFile(0, file, progress), 1);
    std::fclose(file);
    // Covers all three calls: each is turned down before a sentence goes to the device.
    EXPECT_TRUE(sport.fake.SentSince(mark).empty());
}

TEST(LoggerSportOperations, ProfileWaypointAndEmptyIndex) {
    SportFake sport({"--user-profile", "1975,6850,1780", "--track-count", "0"});
    ASSERT_EQ(sport.fake.Open(), 0);
    const size_t mark = sport.fake.Mark();
    LoggerProgress progress;
    int year = 0;
    double weight = 0, height = 0;
    // The device reports whole numbers, weight in hundredths and height in thousandths: 6850
    // becomes 68.5 and 1780 becomes 1.78.
    EXPECT_EQ(sport.fake.link.ReadUserProfile(year, weight, height, progress), 0);
    EXPECT_EQ(year, 1975);
    EXPECT_DOUBLE_EQ(weight, 68.5);
    EXPECT_DOUBLE_EQ(height, 1.78);
    // On the wire the name is padded with spaces to ten characters and the coordinates get six
    // decimals, as the expected sentence below shows.
    EXPECT_EQ(sport.fake.link.AddWaypoint(0, "Home", 1.5, 2.25, progress), 0);
    // Starts at -1 so that the 0 checked later must have been set by the call.
    int count = -1;
    // An empty index has its own result, 13, and ends after PKWD701: no PKWD702 is sent for zero
    // tracks.
    EXPECT_EQ(sport.Run([&count](LoggerLink& link, FILE* file, LoggerProgress& p) {
        return link.ReadTrackIndex(count, file, p);
    }),
              13);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sport.fake.SentSince(mark),
              (std::vector<std::string>{"PKWD710", "PKWD700,1,1,Home      ,1.500000,2.250000",
                                        "PKWD701"}));
    // Never opened, so both operations must return 1 without a device.
    LoggerLink closed(loggertest::kFakePort, LoggerLink::kNormalBaudRate);
    EXPECT_EQ(closed.ReadUserProfile(year, weight, height, progress), 1);
    EXPECT_EQ(closed.AddWaypoint(0, "Home", 1, 2, progress), 1);
}

}  // namespace
