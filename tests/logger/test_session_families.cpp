// Every session operation against a fake of each of the twelve model families, over one
// connection: what each family answers, and that an operation a family does not offer reaches
// nothing of the device. Link time is held, so that every exchange ends on the fake's answer
// however far a loaded machine makes it fall behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "logger/link/logger_device_info.h"
#include "logger/link/logger_link.h"
#include "logger/points/log_point.h"
#include "logger/points/log_record.h"
#include "tests/logger/session_test_util.h"

using loggertest::Concat;
using loggertest::FamilyIdentity;
using sessiontest::IndexRecord;
using sessiontest::SessionFake;

namespace {

// 64 KiB of log data followed by an erased sector: the used part and the sector after it.
std::string Flash() {
    std::string image(0x20000, '\xFF');
    for (size_t i = 0; i < 0x10000; ++i) image[i] = static_cast<char>(i * 7 % 253);
    return image;
}

// The families that keep a track index instead of a memory log.
bool IsSport(int type) {
    return type == 5 || type == 6 || type == 9 || type == 10;
}

std::vector<std::string> BinFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".bin") names.push_back(entry.path().string());
    }
    return names;
}

class LoggerSessionFamily : public testing::TestWithParam<int> {};

TEST_P(LoggerSessionFamily, EveryOperation) {
    const int type = GetParam();
    const bool sport = IsSport(type);
    const bool hasInfo = type != 8 && type != 11;
    testsupport::TempFolder files;
    IndexRecord first{1, "Ride", 1000, 0, 2, 300};
    IndexRecord second{2, "", 2000, 2, 1, 50};
    const std::string flash = Flash();
    SessionFake f(
        Concat(FamilyIdentity(type),
               {"--flash-image", sessiontest::WriteFile(files, "flash", flash), "--flash-id",
                "C22016", "--firmware", "X", "--record-count", "500", "--memory-used", "100",
                "--user-name", "Ann", "--track-count", "2", "--track-index",
                sessiontest::WriteFile(files, "index", first.Bytes() + second.Bytes()),
                "--track-records",
                sessiontest::WriteFile(files, "records",
                                       sessiontest::TrackRecord(10, 1, 2, 3, 40) +
                                           sessiontest::TrackRecord(11, 1, 2.001f, 3, 40) +
                                           sessiontest::TrackRecord(20, 5, 6, 7, 80))}),
        nullptr, 5, loggertest::ScaledClock::kHoldTime);
    ASSERT_TRUE(f.fake.Started());
    LoggerSession& s = f.session;
    // An operation the family does not offer answers without a word to the device: nothing is
    // put on the line (the fake's log would show a sentence that awaits no reply only when the
    // fake gets to it, which a loaded machine may put off past the next operation).
    auto quietly = [&](int expected, auto operation) {
        const uint64_t writes = LoggerLink::WritesSoFar();
        EXPECT_EQ(operation(), expected);
        EXPECT_EQ(LoggerLink::WritesSoFar(), writes);
    };

    LoggerDeviceInfo info;
    EXPECT_EQ(s.ReadDeviceInfo(info), hasInfo ? 0 : 14);
    EXPECT_EQ(s.GetModelType(), type);
    EXPECT_GT(info.modelName.GetLength(), 0);
    LoggerDeviceInfo wanted;
    EXPECT_EQ(s.WriteSettings(wanted), hasInfo ? 0 : 14);

    int count = -1;
    TrackIndexEntry* entries = nullptr;
    LogPointBuf_C points(false);
    int birthYear = 0;
    double weight = 0, height = 0;
    LogPointBuf_C pois(false);
    LogPoint_S poi;
    poi.InitPoi(u"Hut", 46.5, 7.5, 2000, 3, 0, nullptr);
    pois.Add(poi);
    LogPointBuf_C course(false);
    LogPoint_S point;
    point.InitTrackPoint(100, 46.5, 7.5, 2000, 10, false, nullptr, nullptr);
    course.Add(point);
    if (sport) {
        ASSERT_EQ(s.ReadTrackIndex(count, entries), 0);
        ASSERT_EQ(count, 2);
        entries[0].selected = entries[1].selected = 1;
        EXPECT_EQ(s.DownloadSelectedTracks(count, entries, points), 0);
        EXPECT_EQ(points.GetCount(), 3);
        EXPECT_EQ(s.ReadUserProfile(birthYear, weight, height), 0);
        EXPECT_EQ(birthYear, 1980);
        EXPECT_EQ(s.UploadPois(pois), 0);
        EXPECT_EQ(s.UploadFinderPoints(pois), 0);
        EXPECT_EQ(s.UploadCourse(1, course), 0);
        EXPECT_EQ(f.Uploaded({256, 256, 76}).size(), 256u + 256u + 76u);
    } else {
        quietly(18, [&] { return s.ReadTrackIndex(count, entries); });
        EXPECT_EQ(count, 0);
        EXPECT_EQ(entries, nullptr);
        TrackIndexEntry entry{};
        entry.selected = 1;
        quietly(18, [&] { return s.DownloadSelectedTracks(1, &entry, points); });
        quietly(18, [&] { return s.ReadUserProfile(birthYear, weight, height); });
        quietly(18, [&] { return s.UploadPois(pois); });
        quietly(18, [&] { return s.UploadFinderPoints(pois); });
        quietly(18, [&] { return s.UploadCourse(1, course); });
        EXPECT_TRUE(f.Uploaded().empty());
    }

    // Finder points as numbered waypoints: only family 7 takes them, at most five.
    LogPointBuf_C finder(false);
    for (int i = 0; i < 7; ++i) {
        LogPoint_S place;
        const std::u16string name = u"Place " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        place.InitPoi(name.c_str(), 46.5 + i, 7.25, 0, 0, 0, nullptr);
        finder.Add(place);
    }
    if (type == 7) {
        const size_t mark = f.Mark();
        EXPECT_EQ(s.WriteFinderPoints(finder), 0);
        std::vector<std::string> sent;
        for (const std::string& body : f.ReceivedSince(mark)) {
            if (body.rfind("PKWD700,", 0) == 0) sent.push_back(body);
        }
        ASSERT_EQ(sent.size(), 5u);
        EXPECT_EQ(sent[0], "PKWD700,1,1,Place A   ,46.500000,7.250000");
        EXPECT_EQ(sent[4], "PKWD700,1,5,Place E   ,50.500000,7.250000");
        EXPECT_EQ(f.progress.reports.back().position, 100);
    } else {
        quietly(18, [&] { return s.WriteFinderPoints(finder); });
    }

    LogRecordBuf_C records;
    int modelType = 0;
    LoggerDeviceInfo downloaded;
    const std::u16string folder(files.path().begin(), files.path().end());
    if (sport) {
        quietly(14,
                [&] { return s.DownloadToFile(records, &downloaded, modelType, folder.c_str()); });
        EXPECT_TRUE(BinFiles(files.path()).empty());
    } else {
        EXPECT_EQ(s.DownloadToFile(records, &downloaded, modelType, folder.c_str()), 0);
        EXPECT_EQ(downloaded.recordCount, 500);
        const auto bins = BinFiles(files.path());
        ASSERT_EQ(bins.size(), 1u);
        EXPECT_TRUE(testsupport::ReadBytes(bins[0]) == flash) << "the dump differs from the flash";
    }
    EXPECT_EQ(modelType, type);

    EXPECT_EQ(s.ClearLog(), 0);
    EXPECT_EQ(s.ResetDevice(), 18);
    // One connection served the whole job.
    EXPECT_EQ(f.progress.Of(kProgressOpenPort).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, LoggerSessionFamily, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Family" + std::to_string(info.param);
                         });

}  // namespace
