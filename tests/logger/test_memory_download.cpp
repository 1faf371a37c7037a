// Copying a logger's log flash into a ".bin" file from a fake that holds a generated flash
// image: which addresses are asked for, the file byte for byte, the fast baud, a lost piece,
// cancelling and unplugging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "logger/link/logger_device_info.h"
#include "tests/logger/logger_test_util.h"
#include "tests/support/test_files.h"

using loggertest::Concat;
using loggertest::FakeLink;
using loggertest::FamilyIdentity;

namespace {

constexpr int kClockFactor = 5;
constexpr uint32_t kChunk = LoggerLink::kMemoryChunkSize;

// A flash of `size` bytes whose first dataBytes hold log data (no byte pair FF FF at a sector
// start) and whose rest is erased.
std::string FlashImage(size_t size, size_t dataBytes) {
    std::string image(size, '\xFF');
    uint32_t seed = 2463534242u;
    for (size_t i = 0; i < dataBytes; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        image[i] = static_cast<char>(i % 0x10000 == 0 ? 0x5A : seed & 0xFF);
    }
    return image;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// The memory requests of chunks from `from` while below `end`.
std::vector<std::string> Requests(uint32_t from, uint32_t end) {
    std::vector<std::string> requests;
    for (uint32_t a = from; a < end; a += kChunk)
        requests.push_back("PMTK182,7," + Hex(a) + ",8000");
    return requests;
}

struct ProgressCall {
    int position;
    int code;
    int64_t value1;
    int64_t value2;
    bool operator==(const ProgressCall& o) const {
        return position == o.position && code == o.code && value1 == o.value1 && value2 == o.value2;
    }
};

struct Recorder {
    std::vector<ProgressCall> calls;
    int cancelAtDownloadCall = -1;  // the download report (112) that answers false, from 0
    int downloadCalls = 0;

    static bool Callback(int position, void* data, int code, int64_t v1, int64_t v2) {
        auto* self = static_cast<Recorder*>(data);
        self->calls.push_back({position, code, v1, v2});
        return code != kProgressDownload || self->downloadCalls++ != self->cancelAtDownloadCall;
    }
};

// A fake memory logger holding the image: family 1 (download variant A) or 3 (variant C,
// which pauses after each chunk).
struct MemoryFake {
    MemoryFake(const std::string& image, const std::vector<std::string>& options, int family,
               int clockFactor = kClockFactor)
        : imagePath(WriteImage(folder, image)),
          fake(Concat(
                   Concat(FamilyIdentity(family), {"--flash-image", imagePath, "--user-name", "Ann",
                                                   "--firmware", "X", "--record-count", "500"}),
                   options),
               clockFactor) {}

    static std::string WriteImage(const testsupport::TempFolder& folder, const std::string& image) {
        const std::string path = folder.File("flash.img");
        testsupport::WriteBytes(path, image);
        return path;
    }

    // Downloads into "log.bin" over the opened link; the result.
    int Download(Recorder* recorder = nullptr) {
        FILE* file = std::fopen(folder.File("log.bin").c_str(), "w+b");
        LoggerProgress progress;
        if (recorder) progress.Init(&Recorder::Callback, recorder, 20, 90);
        const int result = fake.link.DownloadLogToFile(file, info, progress, deviceName);
        std::fclose(file);
        return result;
    }
    std::string File() const { return testsupport::ReadBytes(folder.File("log.bin")); }
    // The fake's log lines of the memory requests, with the baud they came at.
    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const auto& line : fake.fake.Log()) {
            if (line.find(" PMTK182,7,") != std::string::npos && line.compare(0, 3, "in ") == 0)
                lines.push_back(line);
        }
        return lines;
    }

    testsupport::TempFolder folder;
    std::string imagePath;
    FakeLink fake;
    LoggerDeviceInfo info;
    quvoAStr_C deviceName;
};

std::vector<std::string> AtBaud(int baud, const std::vector<std::string>& bodies) {
    std::vector<std::string> lines;
    for (const auto& body : bodies) lines.push_back("in " + std::to_string(baud) + " " + body);
    return lines;
}

struct DownloadCase {
    const char* name;
    std::vector<std::string> options;
    size_t imageSize;
    size_t dataBytes;
    std::vector<std::string> requests;
    size_t fileLength;  // the file is the image's first bytes
    int records = 500;
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoggerMemoryDownload : public testing::TestWithParam<DownloadCase> {};

TEST_P(LoggerMemoryDownload, FileEqualsTheFlashReadByteForByte) {
    const DownloadCase& c = GetParam();
    const std::string image = FlashImage(c.imageSize, c.dataBytes);
    MemoryFake fake(image, c.options, 1);
    ASSERT_EQ(fake.fake.Open(), 0);
    EXPECT_EQ(fake.Download(), 0);
    EXPECT_EQ(fake.RequestLines(), AtBaud(38400, c.requests));
    const std::string file = fake.File();
    EXPECT_EQ(file.size(), c.fileLength);
    EXPECT_TRUE(file == image.substr(0, c.fileLength)) << "the file differs from the flash";
    EXPECT_EQ(fake.info.recordCount, c.records);
    EXPECT_STREQ(fake.deviceName.GetBuffer(), "Ann");
}

INSTANTIATE_TEST_SUITE_P(
    EndCases, LoggerMemoryDownload,
    testing::Values(
        // 100000 bytes end in the second sector; the third is read to see that it is erased.
        DownloadCase{"Used100000",
                     {"--flash-id", "C22016", "--memory-used", "100000"},
                     0x400000,
                     100000,
                     Requests(0, 0x30000),
                     0x30000},
        // One byte used: the end wraps round to the first sector.
        DownloadCase{"Used1",
                     {"--flash-id", "C22016", "--memory-used", "1"},
                     0x400000,
                     1,
                     Requests(0, 0x10000),
                     0x10000},
        // A log that wrapped round a 2 MiB flash: the sector after the used part holds data, so
        // the rest of the flash follows.
        DownloadCase{"Wrapped",
                     {"--flash-id", "C22015", "--memory-used", "163840"},
                     0x200000,
                     0x200000,
                     Concat(Requests(0, 0x40000), Requests(0x40000, 0x1FFFFF)),
                     0x200000},
        // More used than the flash holds: nothing past the flash is asked for.
        DownloadCase{"OverFull",
                     {"--flash-id", "C22014", "--memory-used", "3000000"},
                     0x100000,
                     0x100000,
                     Requests(0, 0x100000),
                     0x100000},
        DownloadCase{"NoRecords",
                     {"--flash-id", "C22016", "--memory-used", "100000", "--record-count", "0"},
                     0x400000,
                     100000,
                     {},
                     0,
                     0}),
    [](const testing::TestParamInfo<DownloadCase>& info) { return std::string(info.param.name); });

// 100000 bytes used of a 4 MiB flash.
const std::vector<std::string> kUsed100000 = {"--flash-id", "C22016", "--memory-used", "100000"};

TEST(LoggerMemoryDownloadRun, FastFirmwareRaisesTheBaudForTheDownloadOnly) {
    const std::string image = FlashImage(0x400000, 100000);
    MemoryFake fake(image, Concat(kUsed100000, {"--firmware", "A-base_1.10"}), 3);
    ASSERT_EQ(fake.fake.Open(), 0);
    Recorder recorder;
    ASSERT_EQ(fake.Download(&recorder), 0);
    EXPECT_EQ(fake.RequestLines(), AtBaud(460800, Requests(0, 0x30000)));
    EXPECT_TRUE(fake.File() == image.substr(0, 0x30000));
    fake.fake.link.Close();
    const std::vector<std::string> log = fake.fake.fake.Log();
    auto at = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    // Told at the old baud, greeted again at the new one, told back, then the goodbye at the
    // normal baud.
    EXPECT_LT(at("in 38400 PMTK182,14,460800"), at("in 460800 PKWD826"));
    EXPECT_LT(at("in 460800 PKWD826"), at("in 460800 PMTK182,7,0,8000"));
    EXPECT_LT(at("in 460800 PMTK182,7,28000,8000"), at("in 460800 PMTK182,14,38400"));
    EXPECT_LT(at("in 460800 PMTK182,14,38400"), at("in 38400 PKWD827"));
    EXPECT_LT(at("in 38400 PKWD827"), static_cast<long>(log.size()));
    // The range 20..90: a report before each chunk with its address and the bytes in all.
    std::vector<ProgressCall> chunks;
    for (const auto& call : recorder.calls) {
        if (call.code == kProgressDownload) chunks.push_back(call);
    }
    const std::vector<ProgressCall> expected = {
        {20, 112, 0, 0x30000},       {31, 112, 0x8000, 0x30000},  {43, 112, 0x10000, 0x30000},
        {55, 112, 0x18000, 0x30000}, {66, 112, 0x20000, 0x30000}, {78, 112, 0x28000, 0x30000}};
    EXPECT_EQ(chunks, expected);
    EXPECT_EQ(recorder.calls.front(), (ProgressCall{20, kProgressReadLog, 0, 0}));
    EXPECT_EQ(recorder.calls.back(), (ProgressCall{90, kProgressReadLog, 0, 0}));
}

TEST(LoggerMemoryDownloadRun, LostPieceIsAskedForAgain) {
    const std::string image = FlashImage(0x400000, 100000);
    // The chunk at 0x8000 loses its ninth piece, at 0xC000.
    MemoryFake fake(image, Concat(kUsed100000, {"--fault", "drop:PMTK182,7,8000:1"}), 3);
    ASSERT_EQ(fake.fake.Open(), 0);
    ASSERT_EQ(fake.Download(), 0);
    const auto requests = fake.RequestLines();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "in 38400 PMTK182,7,C000,4000"),
              requests.end());
    EXPECT_TRUE(fake.File() == image.substr(0, 0x30000));
}

TEST(LoggerMemoryDownloadRun, CancelKeepsTheChunksReadAndRestoresTheBaud) {
    const std::string image = FlashImage(0x400000, 100000);
    MemoryFake fake(image, Concat(kUsed100000, {"--firmware", "N-base_2.1"}), 3);
    ASSERT_EQ(fake.fake.Open(), 0);
    Recorder recorder;
    recorder.cancelAtDownloadCall = 1;
    EXPECT_EQ(fake.Download(&recorder), 12);
    EXPECT_TRUE(fake.File() == image.substr(0, kChunk));
    EXPECT_EQ(fake.info.recordCount, 500);
    // The link talks at the normal baud again.
    quvoAStr_C name;
    EXPECT_EQ(fake.fake.link.QueryUserName(name), 0);
    EXPECT_TRUE(fake.fake.fake.WaitForLine("in 460800 PMTK182,14,38400", loggertest::kWaitMs));
    EXPECT_TRUE(fake.fake.fake.WaitForLine("in 38400 PKWD831", loggertest::kWaitMs, 2));
}

// On a clock held still: a device that is gone ends the download at once, not after ten
// re-requests of 12 s each; the file keeps what was read.
TEST(LoggerMemoryDownloadRun, UnpluggedDeviceFailsFastKeepingThePartialFile) {
    const std::string image = FlashImage(0x400000, 100000);
    MemoryFake fake(image, Concat(kUsed100000, {"--fault", "hangup:PMTK182,7,8000"}), 3,
                    loggertest::ScaledClock::kHeld);
    ASSERT_EQ(fake.fake.Open(), 0);
    EXPECT_EQ(fake.Download(), 2);
    EXPECT_TRUE(fake.fake.clock.StillHeld());
    EXPECT_TRUE(fake.File() == image.substr(0, kChunk));
    EXPECT_TRUE(fake.fake.link.IsDeviceGone());
}

// On a clock held still: a device that refuses a memory read ends the download at once, without
// asking again; the file keeps what was read before.
TEST(LoggerMemoryDownloadRun, RefusedReadEndsTheDownloadAtOnce) {
    const std::string image = FlashImage(0x400000, 100000);
    MemoryFake fake(image, Concat(kUsed100000, {"--fault", "refuse:PMTK182,7,8000"}), 3,
                    loggertest::ScaledClock::kHeld);
    ASSERT_EQ(fake.fake.Open(), 0);
    EXPECT_EQ(fake.Download(), 2);
    EXPECT_TRUE(fake.fake.clock.StillHeld());
    EXPECT_TRUE(fake.File() == image.substr(0, kChunk));
    const std::vector<std::string> received = fake.fake.fake.Received();
    EXPECT_EQ(std::count(received.begin(), received.end(), "PMTK182,7,8000,8000"), 1);
}

TEST(LoggerMemoryDownloadRun, SportModelsHaveNoMemoryDownload) {
    FakeLink fake(FamilyIdentity(9), kClockFactor);
    ASSERT_EQ(fake.Open(), 0);
    const size_t mark = fake.Mark();
    testsupport::TempFolder folder;
    FILE* file = std::fopen(folder.File("log.bin").c_str(), "w+b");
    LoggerDeviceInfo info;
    LoggerProgress progress;
    quvoAStr_C name;
    EXPECT_EQ(fake.link.DownloadLogToFile(file, info, progress, name), 18);
    std::fclose(file);
    EXPECT_STREQ(quvoAStr_C(info.modelName.GetBuffer()).GetBuffer(), "Quorin 720");
    EXPECT_TRUE(fake.SentSince(mark).empty());
}

TEST(LoggerMemoryDownloadRun, FastFirmwareByVersion) {
    const struct {
        const char* firmware;
        bool fast;
    } cases[] = {
        {"A-base_1.10", true},  {"A-base_1.09", false}, {"A-base_2", true},   {"N-base_2.0", true},
        {"N-base_1.99", false}, {"Nbase_2.5", true},    {"Nbase_1.9", false}, {"", false},
        {"B-base_9.0", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoggerLink::IsFastDownloadFirmware(c.firmware), c.fast) << c.firmware;
    }
}

TEST(LoggerClearLog, EachFamilyErasesItsWayWithProgress) {
    const struct {
        int type;
        const char* sent;
    } cases[] = {{1, "PMTK182,6,1"}, {3, "PKWD839"}, {10, "PKWD839"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FakeLink fake(FamilyIdentity(c.type), kClockFactor);
        ASSERT_EQ(fake.Open(), 0);
        const size_t mark = fake.Mark();
        Recorder recorder;
        LoggerProgress progress;
        progress.Init(&Recorder::Callback, &recorder, 10, 100);
        EXPECT_EQ(fake.link.ClearLog(progress), 0);
        EXPECT_EQ(fake.SentSince(mark), std::vector<std::string>{c.sent});
        const std::vector<ProgressCall> expected = {{40, kProgressClearLog, 0, 0},
                                                    {80, kProgressClearLog, 0, 0},
                                                    {100, kProgressClearLog, 0, 0}};
        EXPECT_EQ(recorder.calls, expected);
    }
    LoggerLink closed(loggertest::kFakePort, LoggerLink::kNormalBaudRate);
    LoggerProgress progress;
    EXPECT_EQ(closed.ClearLog(progress), 1);
}

TEST(LoggerClearLog, CancelledBeforeTheEraseErasesNothing) {
    FakeLink fake(FamilyIdentity(3), kClockFactor);
    ASSERT_EQ(fake.Open(), 0);
    const size_t mark = fake.Mark();
    LoggerProgress progress;
    progress.Init([](int, void*, int, int64_t, int64_t) { return false; }, nullptr, 10, 100);
    EXPECT_EQ(fake.link.ClearLog(progress), 12);
    EXPECT_TRUE(fake.SentSince(mark).empty());
}

}  // namespace
