// Small log files of every kind a drive holds, made for the tests of the drive's listing and of
// Read Device Log: FIT files of a given file type, TCX activities and courses, GPX tracks, each
// starting at a given time and stepping north 100 m a record, ten seconds apart.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "tests/logger/fit_builder.h"
#include "tests/logger/gpx_test_util.h"

namespace drivetest {

constexpr int64_t k2010 = 1278231330;  // 2010-07-04 08:15:30 UTC
constexpr int64_t kDay = 86400;
// Degrees of latitude of 100 m.
constexpr double kStep = 0.0009;

inline std::string IsoTime(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A FIT file of the type (4 activity, 6 course, 2 settings...) created at start: records from
// start (with positions, or all without one), then a session of the distance (metres; none for
// 0). A course's name and its course point "Top" at its last record, where given.
inline std::string FitFile(int fileType, int64_t start, int records, bool positions = true,
                           uint32_t metres = 0, const char* courseName = nullptr) {
    using fittest::FitTime;
    fittest::FitBuilder b;
    b.Define(0, 0, {{0, 1, fittest::kEnum}, {4, 4, fittest::kUint32}})
        .Data(0, {fileType, FitTime(start)});
    if (courseName) b.Define(1, 31, {{5, 16, fittest::kString}}).Data(1, {courseName});
    b.Define(2, 20,
             {{253, 4, fittest::kUint32}, {0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
    for (int i = 0; i < records; ++i) {
        if (positions) {
            b.Data(2, {FitTime(start + 10 * i), fittest::Semicircles(47 + kStep * i),
                       fittest::Semicircles(8)});
        } else {
            b.Data(2, {FitTime(start + 10 * i), 0x7FFFFFFF, 0x7FFFFFFF});
        }
    }
    if (courseName && records > 0) {
        const int last = records - 1;
        b.Define(3, 32,
                 {{1, 4, fittest::kUint32},
                  {2, 4, fittest::kSint32},
                  {3, 4, fittest::kSint32},
                  {6, 16, fittest::kString}})
            .Data(3, {FitTime(start + 10 * last), fittest::Semicircles(47 + kStep * last),
                      fittest::Semicircles(8), "Top"});
    }
    if (metres > 0) {
        b.Define(4, 18, {{253, 4, fittest::kUint32}, {9, 4, fittest::kUint32}})
            .Data(4, {FitTime(start + 10 * records), metres * 100});
    }
    return b.File();
}

inline std::string Trackpoints(int64_t start, int points, int withoutPosition) {
    std::string text;
    for (int i = 0; i < points; ++i) {
        text += "<Trackpoint><Time>" + IsoTime(start + 10 * i) + "</Time>";
        if (i >= withoutPosition) {
            text += "<Position><LatitudeDegrees>" + std::to_string(47 + kStep * i) +
                    "</LatitudeDegrees><LongitudeDegrees>8</LongitudeDegrees></Position>";
        }
        text += "</Trackpoint>";
    }
    return text;
}

inline std::string Tcx(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase "
           "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">" +
           body + "</TrainingCenterDatabase>\n";
}

// A run from start whose first records have no position.
inline std::string TcxActivity(int64_t start, int points, int withoutPosition = 0) {
    return Tcx("<Activities><Activity Sport=\"Running\"><Id>" + IsoTime(start) +
               "</Id><Lap StartTime=\"" + IsoTime(start) + "\"><Track>" +
               Trackpoints(start, points, withoutPosition) +
               "</Track></Lap></Activity></Activities>");
}

// A course of the name with the course point "Top" at its last point.
inline std::string TcxCourse(const std::string& name, int64_t start, int points) {
    const int last = points - 1;
    return Tcx("<Courses><Course><Name>" + name + "</Name><Track>" + Trackpoints(start, points, 0) +
               "</Track><CoursePoint><Name>Top</Name><Time>" + IsoTime(start + 10 * last) +
               "</Time><Position><LatitudeDegrees>" + std::to_string(47 + kStep * last) +
               "</LatitudeDegrees><LongitudeDegrees>8</LongitudeDegrees></Position>"
               "<PointType>Summit</PointType></CoursePoint></Course></Courses>");
}

// A track after an untimed waypoint: its first point has no time, the others from start on.
inline std::string GpxTrack(int64_t start, int points) {
    std::string body =
        "<wpt lat=\"46\" lon=\"7\"><name>Hut</name></wpt><trk><trkseg>"
        "<trkpt lat=\"47\" lon=\"8\"/>";
    for (int i = 1; i < points; ++i) {
        body += "<trkpt lat=\"" + std::to_string(47 + kStep * i) + "\" lon=\"8\"><time>" +
                IsoTime(start + 10 * (i - 1)) + "</time></trkpt>";
    }
    return gpxtest::Gpx(body + "</trkseg></trk>");
}

}  // namespace drivetest
