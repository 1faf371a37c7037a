/*
 * Builds a zigzag line both as a project in the database and as a plain point array. PointAt feeds
 * both, so their coordinates agree. BaselineArray formats the array, and PathArrayOf cuts the
 * matching part out of a record.
 */
#include "bench/zigzag_line.h"

#include <charconv>

#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"

namespace zigzag {

// Odd points lie 0.001 degrees higher; the tiny drift keeps latitudes from repeating. Point 3 is
// at -59.9997, 47.00100003.
Point PointAt(uint32_t i) {
    return {-60.0 + i * 1e-4, 47.0 + (i % 2 ? 0.001 : 0.0) + i * 1e-8};
}

std::vector<Point> Points(uint32_t n) {
    std::vector<Point> points;
    points.reserve(n);
    for (uint32_t i = 0; i < n; ++i) points.push_back(PointAt(i));
    return points;
}

wivLine_C* MakeProject(wivProjectDB& db, const std::string& path, uint32_t n) {
    if (!wivProjectDB_Open(&db, longtrack::U16(path).c_str())) return nullptr;
    wivType_C* type = wivStore_CreateType(db.GetStore(), u"Track", u"track.png", nullptr, nullptr,
                                          kKindLine, false);
    wivLine_C* line = wivLine_Create(&db, u"Long track", type, nullptr, nullptr);
    wivWayPoint_C* after = nullptr;
    wivNewWayPoint wp;  // no map position
    wp.line = line;
    for (uint32_t i = 0; i < n && line; ++i) {
        const Point p = PointAt(i);
        wivGeoPos_Set(wp.pos, p.lon, p.lat, 400.0);
        wp.order = static_cast<int32_t>(i);
        // Each point is handed the one created before it, null for the first.
        after = wivWayPoint_Create(&db, wp, after);
        if (!after) return nullptr;
    }
    wivLine_ComputeLevels(line);
    return line;
}

std::string BaselineArray(const std::vector<Point>& points) {
    std::string out;
    out.reserve(64);
    char number[64];
    const auto fixed = [&](double v) {
        const auto r =
            std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 6);
        // to_chars writes no terminating zero, so the length comes from the returned pointer.
        out.append(number, static_cast<size_t>(r.ptr - number));
    };
    out += '[';
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) out += ',';
        out += '[';
        fixed(points[i].lat);
        out += ',';
        fixed(points[i].lon);
        out += ']';
    }
    out += ']';
    return out;
}

std::string PathArrayOf(const std::string& text) {
    const size_t start = text.find("'pathAry':");
    const size_t end = text.find("]]", start);
    if (start == std::string::npos || end == std::string::npos) return "";
    // The key is 10 characters long and the 2 keeps both closing brackets: "'pathAry':[[1,2]]"
    // gives "[[1,2]]".
    return text.substr(start + 10, end + 2 - start - 10);
}

}  // namespace zigzag
