/*
 * Generates GPX track logs with stdio for import benchmarks in three ways. WriteTrackFile hands
 * over to WriteCompact or WriteDevice, which take positions from longtrack::RecordedPositions and
 * compute the other point values from the point index. WriteLoggerLog simulates a walk with a
 * fixed random seed. WriteTrackFileFrom cuts the track points out of an existing file, strips
 * their names and times, and writes them out again and again with new times. All of them take
 * their time stamps from TimeText.
 */
#include "bench/named_track_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "bench/long_track_project.h"
#include "store/exchange/gpx_writer.h"

namespace namedtrack {
namespace {

// Day 19844 since 1970 plus 28800 seconds. TimeText subtracts the same 19844, so the two must
// change together.
constexpr int64_t kStart = 1714550400;  // 2024-05-01T08:00:00Z

// A slow wave of about 5655 points from crest to crest with a seven-point sawtooth of up to 1.8 on
// top, so heights stay between 340 and 501.8.
double Height(uint32_t i) {
    return 420.0 + 80.0 * std::sin(i / 900.0) + (i % 7) * 0.3;
}

// A sport device's extension element of the i-th point, its lines indented by `indent`.
std::string SportValues(uint32_t i, const char* indent) {
    const SportPoint p = SportPointAt(i);
    char text[512];
    // Longer text would be cut off at 511 characters; with the eight-space indent that the callers
    // pass it comes to about 250.
    std::snprintf(text, sizeof text,
                  "%s<extensions>\n%s  <gpxtpx:TrackPointExtension>\n"
                  "%s    <gpxtpx:atemp>%.1f</gpxtpx:atemp>\n%s    <gpxtpx:hr>%u</gpxtpx:hr>\n"
                  "%s    <gpxtpx:cad>%u</gpxtpx:cad>\n%s  </gpxtpx:TrackPointExtension>\n"
                  "%s</extensions>\n",
                  indent, indent, indent, p.temperature, indent, p.heartRate, indent, p.cadence,
                  indent, indent);
    return text;
}

// Leaves gpx, trk and trkseg open for kFooter to close, so the two must keep the same nesting.
// gpxStart is the whole opening gpx tag, including its closing bracket.
void Header(FILE* f, const std::string& gpxStart) {
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n%s\n  <trk>\n"
                 "    <name>Logged</name>\n    <trkseg>\n",
                 gpxStart.c_str());
}

const char* kFooter = "    </trkseg>\n  </trk>\n</gpx>\n";

bool WriteCompact(FILE* f, uint32_t n, Shape shape) {
    const bool sport = shape == Shape::kSport;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                 "creator=\"logger\" xmlns=\"http://www.topografix.com/GPX/1/1\"%s%s%s>\n<trk>\n"
                 "<name>Logged</name>\n<trkseg>\n",
                 sport ? " xmlns:gpxtpx=\"" : "", sport ? kGpxTrackPointExtensionV1 : "",
                 sport ? "\"" : "");
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    for (uint32_t i = 0; i < n; ++i) {
        const auto [lon, lat] = positions[i];
        // Metres from the point before, on a flat approximation of the degree lengths. As points
        // are one second apart, this is also the speed in metres per second: 0.00001 degrees due
        // north gives 1.11. The first point has no predecessor and gets 0.
        const double metres = i == 0 ? 0
                                     : std::hypot((lon - positions[i - 1].first) * 74000.0,
                                                  (lat - positions[i - 1].second) * 111195.0);
        std::fprintf(f, "<trkpt lat=\"%.7f\" lon=\"%.7f\">\n<ele>%.1f</ele>\n<time>%s</time>\n",
                     lat, lon, Height(i), TimeText(i).c_str());
        if (sport) {
            // The same formulas as in SportPointAt, written out once more; a change there has to
            // be made here too, or the compact and device files will disagree.
            std::fprintf(f,
                         "<extensions><gpxtpx:TrackPointExtension><gpxtpx:atemp>%.1f"
                         "</gpxtpx:atemp><gpxtpx:hr>%u</gpxtpx:hr><gpxtpx:cad>%u</gpxtpx:cad>"
                         "</gpxtpx:TrackPointExtension></extensions>\n",
                         18.0 + (i % 40) * 0.1, 95 + (i * 7) % 80, 60 + (i * 3) % 40);
        } else {
            std::fprintf(f, "<speed>%.2f</speed>\n", metres);
        }
        if (shape == Shape::kNamed) std::fprintf(f, "<name>TP%07u</name>\n", i + 1);
        std::fputs("</trkpt>\n", f);
    }
    std::fputs("</trkseg>\n</trk>\n</gpx>\n", f);
    return true;
}

bool WriteDevice(FILE* f, uint32_t n, Shape shape) {
    const bool sport = shape == Shape::kSport;
    // GPX 1.0 has a speed element in the track point, and 1.1 has the extensions element, so the
    // version follows the shape.
    Header(f, sport ? std::string("<gpx version=\"1.1\" creator=\"sport device\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:gpxtpx=\"") +
                       kGpxTrackPointExtensionV1 + "\">"
                 : "<gpx version=\"1.0\" creator=\"logger\" "
                   "xmlns=\"http://www.topografix.com/GPX/1/0\">");
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    for (uint32_t i = 0; i < n; ++i) {
        const auto [lon, lat] = positions[i];
        std::fprintf(f,
                     "      <trkpt lat=\"%.9f\" lon=\"%.9f\">\n        <ele>%.6f</ele>\n"
                     "        <time>%s</time>\n",
                     lat, lon, Height(i), TimeText(i).c_str());
        if (sport) {
            std::fputs(SportValues(i, "        ").c_str(), f);
        } else {
            const double metres = i == 0 ? 0
                                         : std::hypot((lon - positions[i - 1].first) * 74000.0,
                                                      (lat - positions[i - 1].second) * 111195.0);
            std::fprintf(f, "        <speed>%.6f</speed>\n", metres);
            if (shape == Shape::kNamed) std::fprintf(f, "        <name>TP%07u</name>\n", i + 1);
            // The moduli 7, 11, 13 and 17 are different primes, so the same four readings come
            // together again only after 17017 points.
            std::fprintf(f,
                         "        <fix>3d</fix>\n        <sat>%u</sat>\n"
                         "        <hdop>%.6f</hdop>\n        <vdop>%.6f</vdop>\n"
                         "        <pdop>%.6f</pdop>\n",
                         6 + i % 7, 0.8 + (i % 11) * 0.1, 1.1 + (i % 13) * 0.1,
                         1.4 + (i % 17) * 0.1);
        }
        std::fputs("      </trkpt>\n", f);
    }
    std::fputs(kFooter, f);
    return true;
}

// The text between the first "<tag" and its closing "</tag>" at or after `from`; npos when none.
size_t Element(const std::string& text, const std::string& tag, size_t from, size_t* end) {
    // The opening tag is matched as a prefix, so attributes may follow the name, but so may
    // further letters: "trk" would also find "<trkpt". On success end is the position just past
    // the closing tag; on failure it is left as it was.
    const size_t at = text.find("<" + tag, from);
    if (at == std::string::npos) return at;
    const size_t close = text.find("</" + tag + ">", at);
    if (close == std::string::npos) return std::string::npos;
    *end = close + tag.size() + 3;
    return at;
}

// Takes out every "<name>...</name>" of a point.
void DropNames(std::string& point) {
    size_t end = 0;
    // Each pass removes one element and searches again from the start, because the erase has moved
    // the text behind it.
    for (size_t at; (at = Element(point, "name", 0, &end)) != std::string::npos;) {
        // When only blanks stand between the element and the line break before it, the break goes
        // too, so no empty line is left. An element that shares its line with others is cut out
        // alone.
        const size_t lineStart = point.find_last_not_of(" \t", at - 1);
        const size_t from = lineStart != std::string::npos && point[lineStart] == '\n' ? lineStart
                                                                                       : at;
        point.erase(from, end - from);
    }
}

// Course in degrees clockwise from north, and a bearing's step in degrees of longitude and
// latitude near 48 degrees north.
struct Walker {
    double lat = 48.137154, lon = 11.575382, course = 72.0;
    void Step(double metres) {
        // The course runs clockwise from north, so the cosine moves the latitude and the sine the
        // longitude: at 90 degrees, 7.43 metres add 0.0001 degrees of longitude.
        const double rad = course * M_PI / 180.0;
        lat += metres * std::cos(rad) / 111195.0;
        lon += metres * std::sin(rad) / 74300.0;
    }
};

}  // namespace

bool WriteLoggerLog(const std::string& path, uint32_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The fixed seed gives the same walk on each run with the same standard library. All three
    // distributions draw from this one generator, so adding or dropping a draw changes everything
    // after it.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> wander(0.0, 4.0), noise(0.0, 0.8);
    Walker w;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\" "
                 "creator=\"logger\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                 "xmlns=\"http://www.topografix.com/GPX/1/0\" xsi:schemaLocation=\"http://www."
                 "topografix.com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd\">\n<time>%s"
                 "</time>\n<trk>\n<name>LOG 2024-05-01</name>\n<number>1</number>\n<trkseg>\n",
                 TimeText(0).c_str());
    // Two rests, each a twentieth of the log, at a third and at two thirds of the way.
    const uint32_t rest = std::max<uint32_t>(1, n / 20);
    double ele = 519.0, speed = 0.0;
    uint32_t sats = 9;
    for (uint32_t i = 0; i < n; ++i) {
        // With n = 1000 the rests last 50 points each, at 333 to 382 and 666 to 715. Position,
        // course and height hold still during them, while the satellite count may go on changing.
        const bool still =
            (i >= n / 3 && i < n / 3 + rest) || (i >= 2 * n / 3 && i < 2 * n / 3 + rest);
        if (still) {
            speed = 0.0;
        } else {
            // A street corner now and then, otherwise a slight wander along the street.
            if (unit(rng) < 0.02) w.course += unit(rng) < 0.5 ? 90.0 : -90.0;
            // Adding 360 before fmod keeps the course from going negative: 30 - 90 with a wander
            // of 2 becomes 302.
            w.course = std::fmod(w.course + wander(rng) + 360.0, 360.0);
            speed = std::clamp(1.4 + 0.25 * std::sin(i / 40.0) + 0.05 * noise(rng), 0.6, 2.2);
            // Five seconds of walking, to match the i * 5 given to TimeText below; about 7 metres
            // a point at 1.4 metres per second.
            w.Step(speed * 5.0);
            ele += 0.15 * std::sin(i / 70.0) + 0.1 * noise(rng);
        }
        // The upper bound of 12 also keeps the unsigned 12 - sats in the dilution below from
        // wrapping round. Nine satellites give 1.0 to 1.2.
        if (unit(rng) < 0.05) sats = std::clamp<uint32_t>(sats + (unit(rng) < 0.5 ? 1 : -1), 5, 12);
        // The logger rounds its fix to six decimals and holds it while it lies still.
        std::fprintf(f,
                     "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.1f</ele><time>%s</time>"
                     "<course>%.1f</course><speed>%.2f</speed><fix>3d</fix><sat>%u</sat>"
                     "<hdop>%.1f</hdop></trkpt>\n",
                     w.lat, w.lon, ele, TimeText(i * 5).c_str(), w.course, speed, sats,
                     0.7 + 0.1 * (12 - sats) + 0.1 * (i % 3));
    }
    std::fputs("</trkseg>\n</trk>\n</gpx>\n", f);
    return std::fclose(f) == 0;
}

// Depends on the index alone, so a caller can work out what a written sport file holds at point i.
// Heart rate runs from 95 to 174, cadence from 60 to 99, power from 150 to 269.
SportPoint SportPointAt(uint32_t i) {
    SportPoint p;
    p.time = kStart + i;
    p.height = Height(i);
    p.heartRate = 95 + (i * 7) % 80;
    p.cadence = 60 + (i * 3) % 40;
    p.temperature = 18.0 + (i % 40) * 0.1;
    p.power = 150 + (i * 11) % 120;
    return p;
}

// "2024-05-DDThh:mm:ssZ" of the i-th second after the start: at most a few weeks of them.
std::string TimeText(uint32_t i) {
    const int64_t t = kStart + i;
    // For i = 57600 the day is 19845 and s is 0, which gives 2024-05-02T00:00:00Z. The month is
    // fixed text, so i must stay below 2649600, where June begins.
    const int64_t day = t / 86400, s = t % 86400;
    char text[32];
    std::snprintf(text, sizeof text, "2024-05-%02dT%02d:%02d:%02dZ",
                  static_cast<int>(1 + day - 19844), static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

bool WriteTrackFile(const std::string& path, uint32_t n, Shape shape, Style style) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = style == Style::kDevice ? WriteDevice(f, n, shape)
                                                 : WriteCompact(f, n, shape);
    // fclose comes first so that the file is closed whatever was written, and because it flushes
    // the buffer, where a full disk may first show.
    return std::fclose(f) == 0 && written;
}

bool WriteTrackFileFrom(const std::string& path, uint32_t n, Shape shape,
                        const std::string& from) {
    std::ifstream in(from, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t gpxAt = text.find("<gpx");
    const size_t gpxEnd = gpxAt == std::string::npos ? gpxAt : text.find('>', gpxAt);
    std::vector<std::string> points;
    size_t end = 0;
    // The search goes on from the end of the point just taken, so file order is kept.
    for (size_t at = 0; (at = Element(text, "trkpt", at, &end)) != std::string::npos; at = end) {
        std::string point = text.substr(at, end - at);
        DropNames(point);
        size_t timeEnd = 0;
        const size_t timeAt = Element(point, "time", 0, &timeEnd);
        if (timeAt != std::string::npos) point.erase(timeAt, timeEnd - timeAt);
        points.push_back(std::move(point));
    }
    // A source that cannot be opened reads as empty text and ends here too, before the output file
    // is created or truncated.
    if (gpxEnd == std::string::npos || points.empty()) {
        std::fprintf(stderr, "%s: no GPX track point to repeat\n", from.c_str());
        return false;
    }
    std::string gpxStart = text.substr(gpxAt, gpxEnd - gpxAt + 1);
    const bool sport = shape == Shape::kSport;
    // The points' gpxtpx prefix must be declared in the gpx tag for the XML to be valid; the
    // declaration goes in just before the closing bracket.
    if (sport && gpxStart.find("xmlns:gpxtpx=") == std::string::npos) {
        gpxStart.insert(gpxStart.size() - 1,
                        std::string(" xmlns:gpxtpx=\"") + kGpxTrackPointExtensionV1 + "\"");
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    Header(f, gpxStart);
    for (uint32_t i = 0; i < n; ++i) {
        // Wraps round to the first point: with three source points, i = 4 takes the second. The
        // list is not empty here, so the remainder is defined.
        std::string point = points[i % points.size()];
        // The time stands where the point's time stood, else first in the point.
        const size_t open = point.find('>') + 1;
        size_t timeAt = 0;
        for (const char* before : {"<ele", "<time"}) {
            size_t e = 0;
            if (Element(point, before, 0, &e) != std::string::npos) timeAt = e;
        }
        std::string added = "\n        <time>" + TimeText(i) + "</time>";
        if (shape == Shape::kNamed) {
            char name[40];
            std::snprintf(name, sizeof name, "\n        <name>TP%07u</name>", i + 1);
            added += name;
        }
        point.insert(timeAt ? timeAt : open, added);
        // Points that bring their own extensions keep them, so these may hold other values than
        // SportPointAt gives.
        if (sport && point.find("<extensions") == std::string::npos) {
            const size_t close = point.rfind("</trkpt>");
            point.insert(close, SportValues(i, "        ") + "      ");
        }
        std::fputs("      ", f);
        // Written with fputs because text from a real file may contain percent signs, which a
        // format string would interpret.
        std::fputs(point.c_str(), f);
        std::fputs("\n", f);
    }
    std::fputs(kFooter, f);
    return std::fclose(f) == 0;
}

}  // namespace namedtrack
