// GPX files of sport devices read as Read Device Log reads them: heart rate, cadence and
// temperature in the track point extension reach the track points, the activity's statistics
// and the table's totals, the profile chart's series and the exported GPX; and a file whose
// first point has no height climbs by its heights alone in every figure that shows the climb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "areamap/graph_series.h"
#include "areamap/graph_series_value.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "sport/log/sport_totals.h"
#include "store/exchange/gpx_writer.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/store/writer_test_util.h"

namespace sporttest {
namespace {

struct DevicePoint {
    double ele;  // < -1000: no "ele"
    int heartRate, cadence;
    double temperature;
};

// A ride north, a point every 5 s about 40 m apart, as a sport device writes it: no speed, the
// sensor values in the track point extension (version 2, under a prefix of the device's own).
std::string DeviceFile(const std::vector<DevicePoint>& points) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"device\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:ns3=\"" +
        std::string(kGpxTrackPointExtensionV2) +
        "\"><trk><name>Ride</name><type>cycling</type><trkseg>";
    for (size_t i = 0; i < points.size(); ++i) {
        const DevicePoint& p = points[i];
        char point[512];
        char ele[48] = "";
        if (p.ele > -1000) std::snprintf(ele, sizeof ele, "<ele>%.1f</ele>", p.ele);
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.6f\" lon=\"8.0\">%s<time>2010-06-01T10:%02d:%02dZ</time>"
                      "<extensions><ns3:TrackPointExtension><ns3:atemp>%.1f</ns3:atemp>"
                      "<ns3:hr>%d</ns3:hr><ns3:cad>%d</ns3:cad></ns3:TrackPointExtension>"
                      "</extensions></trkpt>\n",
                      47 + i * 0.00036, ele, static_cast<int>(i * 5 / 60),
                      static_cast<int>(i * 5 % 60), p.temperature, p.heartRate, p.cadence);
        text += point;
    }
    return text + "</trkseg></trk></gpx>\n";
}

class SportDeviceFiles : public SportStoreTest {
  protected:
    // The file imported into the tracks' project: its one line.
    wivLine_C* Import(const std::string& name, const std::string& text) {
        const std::string path = File(name);
        EXPECT_TRUE(testsupport::WriteBytes(path, text));
        return ImportGpxTrack(path);
    }

    // The chart's samples of the line, one a waypoint in chain order.
    static std::vector<GraphSample_S> ChartSamples(const wivLine_C* line) {
        std::vector<GraphSample_S> samples;
        for (const TrackSample& point : ListTrackSamples(line)) {
            GraphSample_S sample;
            sample.waypoint = point.waypoint;
            samples.push_back(sample);
        }
        return samples;
    }
};

TEST_F(SportDeviceFiles, HeartRateCadenceAndTemperatureReachEveryFigure) {
    std::vector<DevicePoint> ride;
    for (int i = 0; i < 40; ++i)
        ride.push_back({400.0 + i % 7, 110 + (i * 7) % 50, 70 + (i * 3) % 25, 18 + i % 4 * 0.5});
    wivLine_C* line = Import("ride.gpx", DeviceFile(ride));
    ASSERT_NE(line, nullptr);

    // Every track point holds the values of its point; the chart plots them.
    const std::vector<GraphSample_S> samples = ChartSamples(line);
    ASSERT_EQ(samples.size(), ride.size());
    for (size_t i = 0; i < ride.size(); ++i) {
        const wivWayPoint_C* wp = samples[i].waypoint;
        EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorBPM), ride[i].heartRate) << i;
        EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorRPM), ride[i].cadence) << i;
        EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorTemperature), ride[i].temperature) << i;
        bool missing = true;
        const int index = static_cast<int>(i);
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesHeartRate, index, 0, 0, missing),
                  ride[i].heartRate);
        EXPECT_EQ(GraphSeriesValue(samples, kSeriesCadence, index, 0, 0, missing), ride[i].cadence);
        EXPECT_FALSE(missing);
    }

    // The activity's statistics count from the second point on, and the table's totals show
    // them (stored with six decimals).
    double heartSum = 0, cadenceSum = 0;
    int highHeart = 0, highCadence = 0;
    for (size_t i = 1; i < ride.size(); ++i) {
        heartSum += ride[i].heartRate;
        cadenceSum += ride[i].cadence;
        highHeart = std::max(highHeart, ride[i].heartRate);
        highCadence = std::max(highCadence, ride[i].cadence);
    }
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
    activity->ComputeStatistics();
    EXPECT_NEAR(activity->GetAverageHeartRate(), heartSum / (ride.size() - 1), 1e-6);
    EXPECT_EQ(activity->GetHighHeartRate(), highHeart);
    EXPECT_NEAR(activity->GetAverageCadence(), cadenceSum / (ride.size() - 1), 1e-6);
    EXPECT_EQ(activity->GetMaxCadence(), highCadence);
    const SportTotals totals({activity});
    EXPECT_NEAR(totals.Value(kSportTotalAverageHeartRate), heartSum / (ride.size() - 1), 1e-6);
    EXPECT_EQ(totals.Value(kSportTotalMaxCadence), highCadence);

    // The exported GPX carries them, valid GPX 1.1, and reads back with them.
    const std::string exported = File("exported.gpx");
    ASSERT_TRUE(ExportSensorGpx(line, exported));
    EXPECT_EQ(writertest::GpxSchemaProblems(exported), "");
    LogPointBuf_C back(false);
    ASSERT_EQ(GpxReader_Read(U(exported).c_str(), back), kLoggerDone);
    ASSERT_EQ(back.GetCount(), static_cast<int32_t>(ride.size()));
    for (size_t i = 0; i < ride.size(); ++i) {
        const LogPoint_S& p = back.GetAt(static_cast<int32_t>(i));
        EXPECT_EQ(p.heartRate, ride[i].heartRate) << i;
        EXPECT_EQ(p.cadence, ride[i].cadence) << i;
        EXPECT_FLOAT_EQ(p.temperature, static_cast<float>(ride[i].temperature)) << i;
    }
}

// The first point has no height: the chart's header, the track's summary, the activity's
// statistics and the table's totals climb alike, by the heights the file gives, as the same
// track without that point climbs, and the chart draws no point at sea level. A GPX file's
// heights are GPS heights: the chart has no barometric ones.
TEST_F(SportDeviceFiles, APointWithoutAHeightClimbsNowhereInAnyFigure) {
    const double heights[] = {-5000, 62, 66, 71, 64, 58, 55, 63, 69, 78, 74, 70, 64, 60};
    std::vector<DevicePoint> ride, rest;
    for (double h : heights) {
        ride.push_back({h, 120, 80, 20});
        if (h > -1000) rest.push_back({h, 120, 80, 20});
    }
    wivLine_C* line = Import("first.gpx", DeviceFile(ride));
    wivLine_C* reference = Import("rest.gpx", DeviceFile(rest));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(reference, nullptr);

    const std::vector<TrackSample> points = ListTrackSamples(line);
    const TrackClimb chart = ComputeTrackClimb(points.data(), points.size());
    const std::vector<TrackSample> referencePoints = ListTrackSamples(reference);
    const TrackClimb expected = ComputeTrackClimb(referencePoints.data(), referencePoints.size());
    EXPECT_EQ(chart.ascent, expected.ascent);
    EXPECT_EQ(chart.descent, expected.descent);
    EXPECT_LT(chart.ascent, 40);  // from 0 m, the first height alone would climb 62 m
    LineStatistics summary;
    ASSERT_TRUE(ComputeLineStatistics(line, &summary));
    EXPECT_EQ(summary.totalAscent, chart.ascent);
    EXPECT_EQ(summary.totalDescent, chart.descent);

    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
    activity->ComputeStatistics();
    // The statistics are stored with six decimals.
    EXPECT_NEAR(activity->GetTotalAscent(), chart.ascent, 1e-6);
    EXPECT_NEAR(activity->GetTotalDescent(), chart.descent, 1e-6);
    EXPECT_EQ(activity->GetMinElevation(), 55);
    const SportTotals totals({activity});
    EXPECT_NEAR(totals.Value(kSportTotalAscent), chart.ascent, 1e-6);
    EXPECT_NEAR(totals.Value(kSportTotalDescent), chart.descent, 1e-6);

    const std::vector<GraphSample_S> samples = ChartSamples(line);
    bool missing = false;
    EXPECT_EQ(GraphSeriesValue(samples, kSeriesAltitude, 0, 0, 0, missing), 0);
    EXPECT_TRUE(missing);
    EXPECT_EQ(GraphSeriesValue(samples, kSeriesAltitude, 1, 0, 0, missing), 62);
    EXPECT_FALSE(missing);
    GraphSeriesValue(samples, kSeriesBaroAltitude, 1, 0, 0, missing);
    EXPECT_TRUE(missing);
}

}  // namespace
}  // namespace sporttest
