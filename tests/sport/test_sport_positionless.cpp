// Activities recorded without positions, an indoor ride on a trainer and a pool swim, read as
// Read Device Log reads them: every record of the file a point of the activity's track, without
// a position, with the record's time and readings as the maker's decoder reads them, and the
// activity's figures taken over them all: its time, heart rate, cadence and power.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sport/log/sport_user.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/format_decoders.h"

namespace sporttest {
namespace {

using SportPositionless = SportStoreTest;

// The readings of the records from the second on, as the activity's figures count them.
struct Readings {
    double sum = 0, high = 0;
    int count = 0;
    void Add(const std::optional<double>& value, bool zeroCounts) {
        if (!value || (!zeroCounts && *value <= 0)) return;
        sum += *value;
        high = std::max(high, *value);
        ++count;
    }
    double Average() const { return count ? sum / count : 0; }
};

TEST_F(SportPositionless, IndoorRideAndPoolSwimAreActivitiesOfEveryRecord) {
    const struct {
        const char* file;
        size_t records;
    } kFiles[] = {{"indoor-ride-power.fit", 1798}, {"pool-swim-lengths.fit", 133}};
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const auto& f : kFiles) {
        SCOPED_TRACE(f.file);
        const std::string path = devicefiles::DeviceFilesDir() + "/sessions/" + f.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << "no " << path << " (set DEVICE_FILES_DIR)";
        const testsupport::DecodedFile decoded =
            testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
        ASSERT_EQ(decoded.problem, "");
        ASSERT_EQ(decoded.records.size(), f.records);

        wivLine_C* line = ImportGpxTrack(path);
        ASSERT_NE(line, nullptr);

        const std::vector<TrackSample> samples = ListTrackSamples(line);
        ASSERT_EQ(samples.size(), f.records);
        Readings heart, cadence, power;
        for (size_t i = 0; i < samples.size(); ++i) {
            const testsupport::DecodedRecord& r = decoded.records[i];
            SCOPED_TRACE(i);
            EXPECT_TRUE(wivGeoPos_IsNoPosition(samples[i].pos));
            EXPECT_FALSE(wivWayPoint_HasPosition(samples[i].waypoint));
            ASSERT_TRUE(r.time);
            EXPECT_EQ(SampleSeconds(samples[i]), static_cast<int64_t>(std::floor(*r.time)));
            double value = 0;
            EXPECT_EQ(wivWayPoint_GetReading(samples[i].waypoint, kSensorPower, &value),
                      r.power.has_value());
            EXPECT_EQ(value, r.power.value_or(0));
            EXPECT_EQ(wivWayPoint_GetReading(samples[i].waypoint, kSensorBPM, &value),
                      r.heartRate.has_value());
            EXPECT_EQ(value, r.heartRate.value_or(0));
            if (i == 0) continue;
            heart.Add(r.heartRate, false);
            cadence.Add(r.cadence, false);
            power.Add(r.power, true);
        }
        wivGeoBox box;
        EXPECT_FALSE(wivLine_GetBounds(line, box));

        CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
        ASSERT_NE(activity, nullptr);
        activity->ComputeStatistics();
        // From when the timer started, the start of its session (a pool swim's first record ends
        // its first length), to its last record, and never shorter than the session's timer time
        // (the indoor ride's session gives no elapsed time, and a timer time 2 s past its last
        // record).
        ASSERT_FALSE(decoded.sessions.empty());
        ASSERT_TRUE(decoded.sessions.front().start);
        const double started =
            std::min(std::floor(*decoded.records.front().time), *decoded.sessions.front().start);
        const double seconds = std::max(std::floor(*decoded.records.back().time) - started,
                                        decoded.sessions.front().timerTime.value_or(0));
        EXPECT_EQ(activity->GetTotalTime(), static_cast<int64_t>(seconds) * kTicksPerSecond);
        EXPECT_NEAR(activity->GetAveragePower(), power.Average(), 1e-6);
        EXPECT_EQ(activity->GetMaxPower(), power.high);
        EXPECT_NEAR(activity->GetAverageHeartRate(), heart.Average(), 1e-6);
        EXPECT_EQ(activity->GetHighHeartRate(), heart.high);
        EXPECT_NEAR(activity->GetAverageCadence(), cadence.Average(), 1e-6);
        EXPECT_EQ(activity->GetSampleCount(), static_cast<int32_t>(f.records));
        // The indoor ride tells no movement (no speed, no distance): it was under way while its
        // timer ran, never standing.
        if (activity->GetTotalDistance() <= 0) {
            EXPECT_GT(activity->GetTotalTimerTime(), 0);
            EXPECT_EQ(activity->GetTotalMovingTime(), activity->GetTotalTimerTime());
        }
    }
}

}  // namespace
}  // namespace sporttest
