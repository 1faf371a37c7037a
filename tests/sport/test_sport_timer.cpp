// One timer for every figure of an activity: the timer time its Summary shows, its Power page
// and load count, and its laps add up, all equal the device's own, as the maker's FIT decoder
// reads it from the session messages (a TCX activity: its laps' TotalTimeSeconds), to a second,
// on every real file of ../shared/devices (DEVICE_FILES_DIR, SPORT_FILES_DIR), and each lap the
// lap's where its timer time is one its elapsed time holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sport/activity/activity_lap_rows.h"
#include "sport/log/sport_user.h"
#include "store/projects/track_line.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/fit_json.h"
#include "tests/support/format_decoders.h"
#include "tests/support/tcx_document.h"
#include "tests/support/test_files.h"

namespace sporttest {
namespace {

constexpr double kFileTimeOf1970 = 11644473600.0;
// Devices round their totals: a second either way is agreement.
constexpr double kSecond = 1.0;

double Seconds(uint64_t fileTime) {
    return static_cast<double>(fileTime) / kTicksPerSecond - kFileTimeOf1970;
}

// A session as the file gives it, with its laps: its start and end, the timer time it gives,
// and of each lap its span and timer time.
struct GivenSession {
    double start = 0;
    double end = 0;
    double timer = -1;
    std::vector<testsupport::DecodedSpan> laps;
};

// The sessions of a file as its format's own reader gives them: a FIT file's session messages
// (their ends at their starts plus their elapsed times, as the file says them), a TCX file's
// activities with their laps' sums.
std::vector<GivenSession> SessionsOf(const std::string& path, std::string& problem) {
    const bool fit = std::filesystem::path(path).extension() == ".fit";
    const testsupport::DecodedFile file =
        fit ? testsupport::DecodeFitFile(path, testsupport::Keep::kShared)
            : testsupport::DecodeTcxFile(path, testsupport::Keep::kShared);
    problem = file.problem;
    std::vector<GivenSession> sessions;
    const std::vector<testsupport::DecodedSpan> spans =
        testsupport::StretchesAsTheFileSays(file, file.sessions);
    const std::vector<testsupport::DecodedSpan> laps =
        testsupport::StretchesAsTheFileSays(file, file.laps, &spans);
    for (const testsupport::DecodedSpan& s : spans) {
        if (!s.start || !s.end) continue;
        GivenSession given;
        given.start = *s.start;
        given.end = *s.end;
        if (s.timerTime) given.timer = *s.timerTime;
        double sum = 0;
        bool all = true;
        for (const testsupport::DecodedSpan& lap : laps) {
            if (!lap.start || *lap.start < given.start - kSecond || *lap.start >= given.end)
                continue;
            given.laps.push_back(lap);
            all = all && lap.timerTime;
            sum += lap.timerTime.value_or(0);
        }
        // A TCX activity's timer is its laps'.
        if (!fit && all && !given.laps.empty()) given.timer = sum;
        if (given.timer >= 0) sessions.push_back(given);
    }
    return sessions;
}

// The place of the store fixture outside a fixture of its own.
struct Place : SportStoreTest {
    void TestBody() override {}
    using SportStoreTest::ImportTracks;
    using SportStoreTest::OpenStore;
};

// Every page's timer time of each session of the file, each that differs from the file's a line.
std::string JudgeFile(const std::string& path, int& judged) {
    std::ostringstream out;
    std::string problem;
    const std::vector<GivenSession> sessions = SessionsOf(path, problem);
    if (!problem.empty()) return "  the format's own reader gave nothing: " + problem + "\n";
    if (sessions.empty()) return "";
    Place place;
    const std::vector<wivLine_C*> lines = place.ImportTracks(path);
    std::unique_ptr<CSportDB> store = place.OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const GivenSession& session : sessions) {
        // The session's track: the one that starts within it.
        wivLine_C* line = nullptr;
        for (wivLine_C* each : lines) {
            uint64_t start = 0, end = 0;
            if (!SportLineTimes(each, start, end)) continue;
            const double at = Seconds(start);
            if (at >= session.start - kSecond && at <= session.end) line = each;
        }
        std::ostringstream what;
        what << "  session at " << std::fixed << session.start << " (timer " << session.timer
             << " s): ";
        if (!line) {
            out << what.str() << "no track\n";
            continue;
        }
        CSportTrack* activity = user->AddActivity(line, u"Timer", CSportObj::Others, false);
        activity->ComputeStatistics();
        ++judged;
        const double summary = static_cast<double>(activity->GetTotalTimerTime()) / kTicksPerSecond;
        const double power = activity->GetEffort().timerSeconds;
        const double load = activity->GetEffort().LoadSeconds();
        const SportLapList list = SportLapListOf(*activity);
        double laps = 0;
        for (const SportLapEntry& entry : list.entries) laps += entry.ours.figure[kLapFigureTimer];
        const auto check = [&](const char* page, double ours) {
            if (std::fabs(ours - session.timer) > kSecond)
                out << what.str() << page << " " << ours << " s\n";
        };
        check("Summary", summary);
        check("Power page", power);
        if (activity->GetEffort().powerSeconds <= 0) check("load", load);
        if (!list.splits) check("laps together", laps);
        // Each lap whose timer time its elapsed time holds.
        for (size_t i = 0; i < list.entries.size(); ++i) {
            const SportLapEntry& entry = list.entries[i];
            if (entry.lap < 0 || entry.device.figure[kLapFigureTimer] <= 0) continue;
            const double given = entry.device.figure[kLapFigureTimer];
            const double elapsed = Seconds(entry.end) - Seconds(entry.start);
            // A timer time its elapsed time cannot hold; a lap that reaches outside its session,
            // whose timer the session's wins over.
            if (given > elapsed + kSecond) continue;
            if (Seconds(entry.start) < session.start - kSecond ||
                Seconds(entry.end) > session.end + kSecond)
                continue;
            const double ours = entry.ours.figure[kLapFigureTimer];
            if (std::fabs(ours - given) > kSecond)
                out << what.str() << "lap " << i + 1 << " " << ours << " s where the file gives "
                    << given << " s\n";
        }
    }
    return out.str();
}

// The files go in parts by their size, which the work of their import follows.
constexpr int kParts = 3;

class OneTimer : public testing::TestWithParam<int> {};

TEST_P(OneTimer, EveryPageCountsTheDevicesTimer) {
    std::vector<std::pair<uintmax_t, std::filesystem::path>> bySize;
    for (const std::filesystem::path& file : devicefiles::AllDeviceFiles())
        bySize.emplace_back(std::filesystem::file_size(file), file);
    ASSERT_FALSE(bySize.empty()) << "no device files in " << devicefiles::DeviceFilesDir();
    const std::vector<std::filesystem::path> files =
        devicefiles::ItemsOfPart(std::move(bySize), kParts, static_cast<size_t>(GetParam()));
    int judged = 0;
    for (const std::filesystem::path& file : files) {
        const int before = judged;
        const std::string differs = JudgeFile(file.string(), judged);
        EXPECT_TRUE(differs.empty()) << file.filename().string() << ":\n" << differs;
        std::cout << file.string() << ": " << judged - before << " sessions judged, "
                  << (!differs.empty()   ? "differs"
                      : judged == before ? "no session gives a timer time"
                                         : "every page counts the file's timer")
                  << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Part, OneTimer, testing::Range(0, kParts));

// Files the format maker's encoder writes, each of one way devices count their timer: the pages
// count the session's timer time and the laps theirs as the maker's decoder reads them, and what
// each way needs of the laps' distances and heart rates.
using testsupport::FitMessages;

constexpr long kS = 1700000000;  // 2023-11-14, a second of the file's clock

// Records a second (or step) apart from `from` to `to` seconds after kS, going north 5 m a
// second at the heart rate.
void Ride(FitMessages& m, int from, int to, int step = 1, int heartRate = 120) {
    for (int t = from; t <= to; t += step)
        m.Add("record", {{"timestamp", kS + t},
                         {"positionLat", 47 + t * 0.000045},
                         {"positionLong", 8.0},
                         {"distance", 5.0 * t},
                         {"speed", 5.0},
                         {"heartRate", heartRate}});
}

FitMessages Begin(const char* timer = "start", int at = 0) {
    FitMessages m;
    m.Add("fileId", {{"type", "activity"},
                     {"manufacturer", "development"},
                     {"product", 1},
                     {"timeCreated", kS}});
    m.Add("event", {{"timestamp", kS + at}, {"event", "timer"}, {"eventType", timer}});
    return m;
}

void Event(FitMessages& m, int at, const char* type) {
    m.Add("event", {{"timestamp", kS + at}, {"event", "timer"}, {"eventType", type}});
}

void Session(FitMessages& m, int elapsed, double timer, const char* sport = "cycling",
             int end = -1) {
    m.Add("session", {{"timestamp", kS + (end >= 0 ? end : elapsed)},
                      {"startTime", kS},
                      {"totalElapsedTime", elapsed},
                      {"totalTimerTime", timer},
                      {"sport", sport}});
    m.Add("activity", {{"timestamp", kS + elapsed}, {"numSessions", 1}, {"totalTimerTime", timer}});
}

void Lap(FitMessages& m, int start, double elapsed, double timer, int written = -1) {
    m.Add("lap", {{"timestamp", kS + (written >= 0 ? written : start + int(elapsed))},
                  {"startTime", kS + start},
                  {"totalElapsedTime", elapsed},
                  {"totalTimerTime", timer}});
}

// A pool swim of 25 m lengths of 20 s: the laps swum of four lengths each from the starts given,
// a rest of 30 s between them, its records written `late` seconds after each length's end with
// the distance swum so far and the heart rate of its lap (the rest's its own).
FitMessages PoolSwim(int late, const std::vector<int>& heartRates, bool restEvents) {
    FitMessages m = Begin();
    double distance = 0;
    int t = 0;
    std::vector<std::pair<int, int>> laps;  // start, lengths (0: a rest)
    for (size_t lap = 0; lap < heartRates.size(); ++lap) {
        const bool rest = lap % 2 == 1;
        laps.emplace_back(t, rest ? 0 : 4);
        if (rest && restEvents) Event(m, t, "stop");
        for (int l = 0; l < (rest ? 1 : 4); ++l) {
            const int length = rest ? 30 : 20;
            m.Add("length", {{"timestamp", kS + t + length},
                             {"startTime", kS + t},
                             {"totalElapsedTime", length},
                             {"totalTimerTime", length},
                             {"lengthType", rest ? "idle" : "active"},
                             {"totalStrokes", rest ? 0 : 12}});
            t += length;
            if (!rest) distance += 25;
            m.Add("record", {{"timestamp", kS + t + late},
                             {"distance", distance},
                             {"heartRate", heartRates[lap]}});
        }
        if (rest && restEvents) Event(m, t, "start");
    }
    for (size_t i = 0; i < laps.size(); ++i) {
        const int end = i + 1 < laps.size() ? laps[i + 1].first : t;
        const double elapsed = end - laps[i].first;
        m.Add("lap", {{"timestamp", kS + end},
                      {"startTime", kS + laps[i].first},
                      {"totalElapsedTime", elapsed},
                      {"totalTimerTime", elapsed},
                      {"totalDistance", 25.0 * laps[i].second},
                      {"numActiveLengths", laps[i].second},
                      {"sport", "swimming"}});
    }
    Event(m, t, "stopAll");
    m.Add("session", {{"timestamp", kS + t + late},
                      {"startTime", kS},
                      {"totalElapsedTime", t},
                      {"totalTimerTime", t},
                      {"totalDistance", distance},
                      {"numActiveLengths", int(distance / 25)},
                      {"poolLength", 25},
                      {"sport", "swimming"},
                      {"subSport", "lapSwimming"}});
    m.Add("activity", {{"timestamp", kS + t + late}, {"numSessions", 1}});
    return m;
}

// A time of the TCX files, seconds (and thousandths) after kS, as devices write it.
std::string Iso(double seconds) {
    const double at = static_cast<double>(kS) + seconds;
    const auto whole = static_cast<std::time_t>(std::floor(at));
    std::tm t{};
    gmtime_r(&whole, &t);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<int>(std::lround((at - std::floor(at)) * 1000)));
    return text;
}

// Trackpoints from `from` to `to` seconds after kS, going north 5 m a second, with the heart
// rate and the extension's speed where given (below 0: none).
std::string Trackpoints(double from, double to, double step = 1, int heartRate = 140,
                        double speed = -1) {
    std::string text;
    for (double t = from; t <= to + 1e-9; t += step) {
        char point[600];
        char extension[200] = "";
        if (speed >= 0)
            std::snprintf(extension, sizeof extension,
                          "<Extensions><x:TPX><x:Speed>%g</x:Speed></x:TPX></Extensions>", speed);
        std::snprintf(point, sizeof point,
                      "<Trackpoint><Time>%s</Time><Position><LatitudeDegrees>%.7f"
                      "</LatitudeDegrees><LongitudeDegrees>8</LongitudeDegrees></Position>"
                      "<DistanceMeters>%.2f</DistanceMeters><HeartRateBpm><Value>%d</Value>"
                      "</HeartRateBpm>%s</Trackpoint>",
                      Iso(t).c_str(), 47 + t * 0.000045, 5 * t, heartRate, extension);
        text += point;
    }
    return text;
}

std::string TcxLap(double start, double timer, const std::vector<std::string>& tracks) {
    char head[200];
    std::snprintf(head, sizeof head,
                  "<Lap StartTime=\"%s\"><TotalTimeSeconds>%.3f</TotalTimeSeconds>",
                  Iso(start).c_str(), timer);
    std::string lap = head;
    for (const std::string& track : tracks) lap += "<Track>" + track + "</Track>";
    return lap + "</Lap>";
}

std::string TcxRide(const std::string& laps) {
    return testsupport::TcxDocument("<Activity Sport=\"Biking\"><Id>" + Iso(0) + "</Id>" + laps +
                                    "</Activity>");
}

struct TimerCase {
    const char* name;
    std::function<FitMessages()> messages;
    // A TCX file instead of a FIT file.
    std::function<std::string()> tcx;
    // What else the way needs of the activity's laps (their rows in start order) and points.
    std::function<void(CSportTrack&, const SportLapList&, const testsupport::DecodedFile&)> also;
};

const TimerCase kTimerCases[] = {
    {"a timer stop before the first record",
     [] {
         FitMessages m = Begin();
         Event(m, 10, "stop");
         Event(m, 107, "start");
         Ride(m, 107, 600);
         Lap(m, 0, 600, 503);
         Session(m, 600, 503);
         return m;
     },
     nullptr, nullptr},
    {"a timer stop followed by records but by no start, and a lap without a start",
     [] {
         FitMessages m = Begin();
         Ride(m, 0, 400, 5);
         Event(m, 400, "stop");
         Ride(m, 405, 1000, 5);
         m.Add("lap",
               {{"timestamp", kS + 1000}, {"totalElapsedTime", 990.0}, {"totalTimerTime", 990.0}});
         Session(m, 1000, 990);
         return m;
     },
     nullptr,
     [](CSportTrack&, const SportLapList& laps, const testsupport::DecodedFile&) {
         ASSERT_EQ(laps.entries.size(), 1u);
         EXPECT_EQ(Seconds(laps.entries[0].start), double(kS)) << "the lap begins with its session";
     }},
    {"a pool swim whose rest laps its device counts as timer time in spite of its stops",
     [] {
         return PoolSwim(0, {140, 100, 150}, true);
     },
     nullptr, nullptr},
    {"records after the session's end",
     [] {
         FitMessages m = Begin();
         // No stop: the session alone says where the timer ended.
         Ride(m, 0, 740);
         Lap(m, 0, 720, 720);
         Session(m, 720, 720, "cycling", 740);
         return m;
     },
     nullptr, nullptr},
    {"a lap of 0 s",
     [] {
         FitMessages m = Begin();
         Ride(m, 0, 600);
         Lap(m, 0, 300, 300);
         Lap(m, 300, 0, 0, 600);
         Lap(m, 300, 300, 300);
         Session(m, 600, 600);
         return m;
     },
     nullptr,
     [](CSportTrack&, const SportLapList& laps, const testsupport::DecodedFile&) {
         ASSERT_EQ(laps.entries.size(), 3u);
         EXPECT_EQ(laps.entries[1].end, laps.entries[1].start) << "it ends where it starts";
         EXPECT_LE(laps.entries[1].ours.figure[kLapFigureTimer], 0);
         EXPECT_EQ(laps.entries[2].start, laps.entries[1].end);
     }},
    {"a pool swim whose records come seconds after each length's end",
     [] {
         return PoolSwim(3, {140, 100, 150}, false);
     },
     nullptr,
     [](CSportTrack&, const SportLapList& laps, const testsupport::DecodedFile& file) {
         ASSERT_EQ(laps.entries.size(), file.laps.size());
         for (size_t i = 0; i < laps.entries.size(); ++i) {
             SCOPED_TRACE("lap " + std::to_string(i + 1));
             const SportLapValues& ours = laps.entries[i].ours;
             EXPECT_DOUBLE_EQ(ours.figure[kLapFigureDistance] * 1000, *file.laps[i].distance);
             EXPECT_DOUBLE_EQ(ours.figure[kLapFigureAvgHeartRate], i == 1 ? 100 : 140 + 5 * i);
         }
     }},
    {"a chest strap's heart rates beside the watch's own",
     [] {
         FitMessages m = Begin();
         Ride(m, 0, 300, 1, 150);
         // The strap's readings, a second apart, a message of eight after the anchor.
         m.Add("hr", {{"timestamp", kS}, {"filteredBpm", {120.0}}, {"eventTimestamp", {5000.0}}});
         for (int first = 1; first <= 300; first += 8)
             m.Add("hr", {{"filteredBpm", {120, 120, 120, 120, 120, 120, 120, 120}},
                          {"eventTimestamp",
                           {5000.0 + first, 5001.0 + first, 5002.0 + first, 5003.0 + first,
                            5004.0 + first, 5005.0 + first, 5006.0 + first, 5007.0 + first}}});
         Event(m, 300, "stopAll");
         Lap(m, 0, 300, 300);
         Session(m, 300, 300);
         return m;
     },
     nullptr,
     [](CSportTrack& activity, const SportLapList&, const testsupport::DecodedFile& file) {
         // The maker's decoder merges the strap's over the watch's: so do we.
         for (const testsupport::DecodedRecord& r : file.records)
             if (r.time) {
                 ASSERT_EQ(r.heartRate.value_or(0), 120) << *r.time;
             }
         EXPECT_NEAR(activity.GetAverageHeartRate(), 120, 0.5);
         EXPECT_EQ(activity.GetHighHeartRate(), 120);
     }},
    // TCX: the laps' TotalTimeSeconds is the timer; where a lap lasts longer, the gaps between
    // its Tracks and then the gaps of its recording are its pauses.
    {"a TCX ride whose laps pause between their Tracks and in a recording gap", nullptr,
     [] {
         return TcxRide(TcxLap(0, 1100, {Trackpoints(0, 600), Trackpoints(700, 1200)}) +
                        TcxLap(1201, 300, {Trackpoints(1201, 1400) + Trackpoints(1700, 1800)}));
     },
     nullptr},
    // The same 300 s recorded twice, after the device's clock was set back: once in every
    // figure, the zones and the load among them.
    {"a TCX ride recorded twice over, its clock set back", nullptr,
     [] {
         return TcxRide(
             TcxLap(0, 600, {Trackpoints(0, 600, 1, 150), Trackpoints(300, 600, 1, 150)}));
     },
     [](CSportTrack& activity, const SportLapList&, const testsupport::DecodedFile&) {
         int64_t times[kSportZoneCount];
         double distances[kSportZoneCount];
         activity.GetHeartRateZones(times, distances);
         int64_t zoned = 0;
         for (const int64_t t : times) zoned += t;
         EXPECT_NEAR(static_cast<double>(zoned) / kTicksPerSecond, 600, kSecond);
         EXPECT_NEAR(activity.GetEffort().timerSeconds, 600, kSecond);
     }},
    {"a TCX ride whose heart rates are 255, and fractions of a second, and speeds of 0", nullptr,
     [] { return TcxRide(TcxLap(0.25, 300.5, {Trackpoints(0.25, 300.75, 0.5, 255, 0)})); },
     [](CSportTrack& activity, const SportLapList& laps, const testsupport::DecodedFile&) {
         EXPECT_EQ(activity.GetHighHeartRate(), 0) << "255 is no heart rate";
         const std::vector<TrackSample> points = ListTrackSamples(activity.GetLineQuietly());
         ASSERT_FALSE(points.empty());
         EXPECT_EQ(Seconds(static_cast<uint64_t>(points.front().time)), kS + 0.25);
         EXPECT_EQ(Seconds(static_cast<uint64_t>(points[1].time)), kS + 0.75);
         for (const TrackSample& p : points) ASSERT_EQ(p.speed, 0) << "a speed of 0 is a reading";
         ASSERT_EQ(laps.entries.size(), 1u);
         EXPECT_EQ(Seconds(laps.entries[0].start), kS + 0.25);
     }},
};

void PrintTo(const TimerCase& c, std::ostream* out) {
    *out << c.name;
}

class DeviceTimer : public SportStoreTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(DeviceTimer, EveryPageCountsIt) {
    const TimerCase& c = GetParam();
    const std::string path = File(c.tcx ? "device.tcx" : "device.fit");
    if (c.tcx)
        ASSERT_TRUE(testsupport::WriteBytes(path, c.tcx()));
    else
        ASSERT_EQ(testsupport::EncodeFitFile(c.messages().Json(), path), "");
    const testsupport::DecodedFile file =
        c.tcx ? testsupport::DecodeTcxFile(path) : testsupport::DecodeFitFile(path);
    ASSERT_EQ(file.problem, "");
    std::string problem;
    const std::vector<GivenSession> sessions = SessionsOf(path, problem);
    ASSERT_EQ(sessions.size(), 1u) << problem;
    const double timer = sessions[0].timer;
    const std::vector<wivLine_C*> lines = ImportTracks(path);
    ASSERT_EQ(lines.size(), 1u);
    std::unique_ptr<CSportDB> store = OpenStore();
    CSportTrack* activity =
        store->CreateUser(u"Ann", true)->AddActivity(lines[0], u"Timer", CSportObj::Others, false);
    activity->ComputeStatistics();
    EXPECT_NEAR(double(activity->GetTotalTimerTime()) / kTicksPerSecond, timer, kSecond)
        << "Summary";
    EXPECT_NEAR(activity->GetEffort().timerSeconds, timer, kSecond) << "Power page";
    EXPECT_NEAR(activity->GetEffort().LoadSeconds(), timer, kSecond) << "load";
    const SportLapList laps = SportLapListOf(*activity);
    double together = 0;
    for (size_t i = 0; i < laps.entries.size(); ++i) {
        const double ours = laps.entries[i].ours.figure[kLapFigureTimer];
        together += ours;
        if (i < file.laps.size() && file.laps[i].timerTime) {
            EXPECT_NEAR(ours, *file.laps[i].timerTime, kSecond) << "lap " << i + 1;
        }
    }
    EXPECT_NEAR(together, timer, kSecond) << "laps together";
    if (c.also) c.also(*activity, laps, file);
}

INSTANTIATE_TEST_SUITE_P(Ways, DeviceTimer, testing::ValuesIn(kTimerCases),
                         [](const testing::TestParamInfo<TimerCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace sporttest
