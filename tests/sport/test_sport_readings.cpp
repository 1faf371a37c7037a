// Readings of 0 (coasting, a cadence of 0) told from no reading, from a sport device's GPX file
// through the store to the activity's averages, the profile chart and the exported GPX, which
// reads back with the same readings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areamap/graph_series.h"
#include "areamap/graph_series_value.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "store/exchange/gpx_writer.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/store/writer_test_util.h"

namespace sporttest {
namespace {

constexpr int kNone = -1;

struct Readings {
    int heartRate, cadence, power;  // kNone: not in the file
};

// A ride as a sport device writes it: heart rate and cadence in the track point extension, power
// in the power extension, each under a prefix of the device's own.
std::string DeviceFile(const std::vector<Readings>& points) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"device\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:ns3=\"" +
        std::string(kGpxTrackPointExtensionV2) + "\" xmlns:ns4=\"" + kGpxPowerExtensionV1 +
        "\"><trk><name>Ride</name><trkseg>";
    for (size_t i = 0; i < points.size(); ++i) {
        const Readings& p = points[i];
        text += "<trkpt lat=\"" + std::to_string(47 + i * 0.0004) +
                "\" lon=\"8.0\"><time>2010-06-01T10:00:0" + std::to_string(i) +
                "Z</time><extensions><ns3:TrackPointExtension>";
        if (p.heartRate != kNone) text += "<ns3:hr>" + std::to_string(p.heartRate) + "</ns3:hr>";
        if (p.cadence != kNone) text += "<ns3:cad>" + std::to_string(p.cadence) + "</ns3:cad>";
        text += "</ns3:TrackPointExtension>";
        if (p.power != kNone)
            text += "<ns4:PowerInWatts>" + std::to_string(p.power) + "</ns4:PowerInWatts>";
        text += "</extensions></trkpt>\n";
    }
    return text + "</trkseg></trk></gpx>\n";
}

// The GPX text of each track point of a file, in order.
std::vector<std::string> PointTexts(const std::string& text) {
    std::vector<std::string> points;
    for (size_t at = text.find("<trkpt"); at != std::string::npos;) {
        const size_t end = text.find("</trkpt>", at);
        points.push_back(text.substr(at, end - at));
        at = text.find("<trkpt", end);
    }
    return points;
}

TEST_F(SportStoreTest, ReadingsOfZeroComeInCountAndGoOutAgain) {
    const std::vector<Readings> ride = {
        {130, 80, 150},       // the first point: no average counts it
        {120, 0, 0},          // coasting
        {125, kNone, kNone},  // no cadence sensor, no power meter
        {0, 90, 300},         // a heart rate of 0: the strap lost contact
        {kNone, 85, 250},     // no heart rate
    };
    const std::string path = File("ride.gpx");
    ASSERT_TRUE(testsupport::WriteBytes(path, DeviceFile(ride)));
    wivLine_C* line = ImportGpxTrack(path);
    ASSERT_NE(line, nullptr);

    // Each point holds the readings of its file, 0 too, and no other.
    const std::vector<TrackSample> points = ListTrackSamples(line);
    ASSERT_EQ(points.size(), ride.size());
    std::vector<GraphSample_S> samples;
    for (const TrackSample& point : points) {
        GraphSample_S sample;
        sample.waypoint = point.waypoint;
        samples.push_back(sample);
    }
    for (size_t i = 0; i < ride.size(); ++i) {
        SCOPED_TRACE(i);
        const struct {
            wivSensor sensor;
            int read;
            int series;
        } sensors[] = {{kSensorBPM, ride[i].heartRate, kSeriesHeartRate},
                       {kSensorRPM, ride[i].cadence, kSeriesCadence},
                       {kSensorPower, ride[i].power, kSeriesPower}};
        for (const auto& s : sensors) {
            double value = -1;
            EXPECT_EQ(wivWayPoint_GetReading(points[i].waypoint, s.sensor, &value), s.read != kNone)
                << s.sensor;
            EXPECT_EQ(value, s.read == kNone ? 0 : s.read) << s.sensor;
            // The chart draws a 0 read as 0 and leaves a gap where there is no reading.
            bool missing = false;
            EXPECT_EQ(GraphSeriesValue(samples, s.series, static_cast<int>(i), 0, 0, missing),
                      s.read == kNone ? 0 : s.read)
                << s.sensor;
            EXPECT_EQ(missing, s.read == kNone) << s.sensor;
        }
    }

    // From the second point on: power counts its 0, heart rate and cadence leave theirs out.
    auto store = OpenStore();
    CSportTrack* activity = store->CreateUser(u"Ann", true)->AddActivity(line, u"Trips", 0, false);
    activity->ComputeStatistics();
    EXPECT_NEAR(activity->GetAveragePower(), (0 + 300 + 250) / 3.0, 1e-6);
    EXPECT_EQ(activity->GetMaxPower(), 300);
    EXPECT_NEAR(activity->GetAverageCadence(), (90 + 85) / 2.0, 1e-6);
    EXPECT_EQ(activity->GetMaxCadence(), 90);
    EXPECT_NEAR(activity->GetAverageHeartRate(), (120 + 125) / 2.0, 1e-6);
    EXPECT_EQ(activity->GetHighHeartRate(), 125);

    // The exported GPX keeps every reading, 0 too, writes none where none was read, and is
    // valid GPX 1.1. A heart rate of 0 goes only in our own namespace: the published extension's
    // range starts at 1.
    const std::string exported = File("exported.gpx");
    ASSERT_TRUE(ExportSensorGpx(line, exported));
    writertest::ExpectValidGpx11(exported);
    const std::vector<std::string> texts = PointTexts(testsupport::ReadBytes(exported));
    ASSERT_EQ(texts.size(), ride.size());
    const auto has = [&](size_t point, const std::string& element) {
        return texts[point].find(element) != std::string::npos;
    };
    EXPECT_TRUE(has(1, "<gpxpx:PowerInWatts>0</gpxpx:PowerInWatts>"));
    EXPECT_TRUE(has(1, "<gpxtpx:cad>0</gpxtpx:cad>"));
    EXPECT_TRUE(has(1, "<gts:rpm>0.00</gts:rpm>"));
    EXPECT_FALSE(has(2, "PowerInWatts"));
    EXPECT_FALSE(has(2, "cad>"));
    EXPECT_FALSE(has(2, "rpm>"));
    EXPECT_TRUE(has(3, "<gts:bpm>0</gts:bpm>"));
    EXPECT_FALSE(has(3, "gpxtpx:hr"));
    EXPECT_FALSE(has(4, "bpm>"));
    EXPECT_FALSE(has(4, "gpxtpx:hr"));

    LogPointBuf_C back(false);
    ASSERT_EQ(GpxReader_Read(U(exported).c_str(), back), kLoggerDone);
    ASSERT_EQ(back.GetCount(), static_cast<int32_t>(ride.size()));
    for (size_t i = 0; i < ride.size(); ++i) {
        const LogPoint_S& p = back.GetAt(static_cast<int32_t>(i));
        const Readings& r = ride[i];
        EXPECT_EQ(p.readings, (r.heartRate != kNone ? LogPoint_S::kHeartRateRead : 0) |
                                  (r.cadence != kNone ? LogPoint_S::kCadenceRead : 0) |
                                  (r.power != kNone ? LogPoint_S::kPowerRead : 0))
            << i;
        EXPECT_EQ(p.heartRate, r.heartRate == kNone ? 0 : r.heartRate) << i;
        EXPECT_EQ(p.cadence, r.cadence == kNone ? 0 : r.cadence) << i;
        EXPECT_EQ(p.power, r.power == kNone ? 0 : r.power) << i;
    }
}

}  // namespace
}  // namespace sporttest
