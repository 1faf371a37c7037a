// GPX documents that would cost the reader far more than their length if it handled them
// carelessly, beside the plain file of the same points: the reader's test reads them, and
// bench_hostile_gpx holds their cost against the plain file's.
// Every document holds kPoints track points that end with a heart rate of 141; the documents of
// a point of many attributes hold that point before them (kPoints + 1 in all).
#pragma once

#include <string>
#include <vector>

#include "store/exchange/gpx_writer.h"
#include "tests/logger/gpx_test_util.h"

namespace hostilegpx {

constexpr int kPoints = 2000;
constexpr int kDeclarations = 4000;
constexpr int kAttributes = 20000;
constexpr float kLastHeartRate = 141;

enum Kind {
    kPlain,
    // Namespace declarations by the thousand on the root, of other namespaces and of the
    // extension's under prefixes of their own.
    kDeclared,
    // Every point declares the namespaces it uses again, as some exporters write them.
    kRedeclared,
    // A point of many empty attributes of names of their own, before the plain points.
    kAttributed,
    // The same with four times the attributes.
    kAttributed4,
    kKinds
};

struct Document {
    const char* name;
    int points;
    std::string text;
};

// The documents, in the order of Kind.
inline std::vector<Document> Documents() {
    using gpxtest::kAt;
    using gpxtest::kTime;
    using gpxtest::Trkpt;
    const std::string v1 = kGpxTrackPointExtensionV1;
    const std::string values = kTime +
                               "<extensions><gpxtpx:TrackPointExtension><gpxtpx:atemp>21.5"
                               "</gpxtpx:atemp><gpxtpx:hr>141</gpxtpx:hr><gpxtpx:cad>86"
                               "</gpxtpx:cad></gpxtpx:TrackPointExtension></extensions>";
    std::string body, redeclared;
    const std::string again =
        " xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:gpxtpx=\"" + v1 + "\"";
    for (int i = 0; i < kPoints; ++i) {
        body += Trkpt(kAt, values);
        redeclared += Trkpt(kAt + again, values);
    }
    const auto file = [&v1](const std::string& declarations, const std::string& points) {
        std::string text = gpxtest::Gpx(gpxtest::Track(points));
        text.replace(text.find("<gpx ") + 4, 0, " xmlns:gpxtpx=\"" + v1 + "\"" + declarations);
        return text;
    };
    std::string declarations;
    for (int i = 0; i < kDeclarations; ++i) {
        declarations += " xmlns:n" + std::to_string(i) + "=\"" +
                        (i % 2 ? v1 : "urn:n" + std::to_string(i)) + "\"";
    }
    const auto attributedPoint = [](int count) {
        std::string attributes;
        for (int i = 0; i < count; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
        return Trkpt(kAt + attributes, kTime);
    };
    return {{"plain", kPoints, file("", body)},
            {"declarations", kPoints, file(declarations, body)},
            {"declared again on every point", kPoints, file("", redeclared)},
            {"attributes", kPoints + 1, file("", attributedPoint(kAttributes) + body)},
            {"four times the attributes", kPoints + 1,
             file("", attributedPoint(4 * kAttributes) + body)}};
}

}  // namespace hostilegpx
