/*
 * Reads both calibration formats into a RasterMapFile, which should arrive with no points, since
 * the line limit counts those already in it. Each reader checks the header, settles the image path
 * and then collects points one line at a time. A line that is not a point ends the list quietly,
 * while a point whose numbers do not fit refuses the whole file. Lines are taken strictly in file
 * order, as the text reader only moves forward. After a failure the RasterMapFile may be partly
 * filled.
 */
#include "areamap/raster_map_files.h"

#include <algorithm>

#include "areamap/raster_map_text.h"
#include "platform/utf16.h"
#include "store/projects/project_paths.h"

namespace {

constexpr char kGmiHeader[] = "Calibration data file";
constexpr char kGmiBorder[] = "Border";
constexpr char kOziHeader[] = "OziExplorer Map Data File";
constexpr char kOziFirstPoint[] = "Point01";

bool Holds(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

// Returns false so that a reader can set the reason and leave in one statement.
bool Fail(std::u16string* why, const char16_t* reason) {
    *why = reason;
    return false;
}

// Positions beyond the earth's range cannot be drawn; they are a broken file, not a map.
bool IsOnEarth(double lon, double lat) {
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// Names written on Windows separate folders with '\'.
std::string WithSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsWindowsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && path[0] == '\\');
}

// A ".gmi" point line "x;y;longitude;latitude"; false when it has fewer than four fields.
// *fits is cleared when a number does not fit.
bool ReadGmiPoint(const std::string& line, CalibPoint* point, bool* fits) {
    // Empty fields vanish in the split, so "10;;7.5;50" has three fields and does not count as a
    // point line.
    const std::vector<std::string> f = SplitRasterMapFields(line, ";");
    if (f.size() < 4) return false;
    *fits = ReadFieldInt(f[0], &point->x) && ReadFieldInt(f[1], &point->y) &&
            ReadFieldDouble(f[2], &point->lon) && ReadFieldDouble(f[3], &point->lat) &&
            IsOnEarth(point->lon, point->lat);
    // True even when *fits was cleared: the return value speaks for the shape of the line, *fits
    // for its numbers, and the caller treats the two differently.
    return true;
}

// Degrees and minutes of a ".map" point as decimal degrees, negative in the given hemisphere.
bool ReadOziAngle(const std::string& degrees, const std::string& minutes,
                  const std::string& hemisphere, const char* negative, double* angle) {
    int whole = 0;
    double fraction = 0;
    if (!ReadFieldInt(degrees, &whole) || !ReadFieldDouble(minutes, &fraction)) return false;
    *angle = whole + fraction / 60;
    // The sign is applied after the minutes are added, so 12 degrees 30 minutes with "W" gives
    // -12.5 and not -11.5. A hemisphere field without the negative letter leaves the angle
    // positive.
    if (Holds(hemisphere, negative)) *angle = -*angle;
    return true;
}

// Which way a ".map" point line ends the list.
enum class OziPointLine { kPoint, kEnd, kBroken };

// The end of the file arrives here as an empty line, which has no fields and so gives kEnd. The
// size check also guards the indexes up to f[11] used below.
OziPointLine ReadOziPoint(const std::string& line, CalibPoint* point) {
    const std::vector<std::string> f = SplitRasterMapFields(line, ",");
    // The points a file leaves empty have a blank x.
    if (f.size() < 12 ||
        std::none_of(f[2].begin(), f[2].end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return OziPointLine::kEnd;
    }
    const bool fits = ReadFieldInt(f[2], &point->x) && ReadFieldInt(f[3], &point->y) &&
                      ReadOziAngle(f[6], f[7], f[8], "S", &point->lat) &&
                      ReadOziAngle(f[9], f[10], f[11], "W", &point->lon) &&
                      IsOnEarth(point->lon, point->lat);
    return fits ? OziPointLine::kPoint : OziPointLine::kBroken;
}

// Opens the file and reads its first line, which must hold the header.
bool OpenWithHeader(RasterMapTextFile* text, const std::u16string& path, const char* header,
                    std::u16string* why) {
    if (!text->Open(path)) return Fail(why, u"no regular file that can be read");
    // The header may stand anywhere in the first line, so text after it, such as a version, does
    // no harm.
    if (!Holds(text->ReadLine(), header)) return Fail(why, u"not the format's header");
    return true;
}

}  // namespace

std::u16string OziMapImagePath(const std::u16string& folder, const std::string& written) {
    // "C:\Maps\town.png" becomes "town.png" in the calibration file's folder, because the drive
    // and folders mean nothing here.
    if (IsWindowsAbsolute(written)) {
        const std::string path = WithSlashes(written);
        return JoinPath(folder, platform::FromUtf8(path.substr(path.rfind('/') + 1)), false);
    }
    // An empty name may be indexed too: written[0] is then the terminating NUL, and the relative
    // branch below is taken.
    if (written[0] == '/') return platform::FromUtf8(written);
    return JoinPath(folder, platform::FromUtf8(WithSlashes(written)), false);
}

bool ReadGmiFile(const std::u16string& folder, const std::u16string& path, RasterMapFile* file,
                 std::u16string* why) {
    RasterMapTextFile text;
    if (!OpenWithHeader(&text, path, kGmiHeader, why)) return false;
    const std::string name = text.ReadLine();
    const std::string width = text.ReadLine();
    const std::string height = text.ReadLine();
    // Lines missing at the end of the file come back empty and read as 0, so this check passes
    // them and the next one refuses them.
    if (!ReadFieldInt(width, &file->width) || !ReadFieldInt(height, &file->height))
        return Fail(why, u"an image size beyond the number range");
    if (name.empty() || file->width < 1 || file->height < 1)
        return Fail(why, u"no image name or size");
    file->imagePath = JoinPath(folder, platform::FromUtf8(WithSlashes(name)), false);

    bool border = false;
    while (static_cast<int>(file->points.size()) < kRasterMapMaxPointLines) {
        const std::string line = text.ReadLine();
        // Tested before the line is parsed as a point, because a border heading with fewer than
        // four fields would otherwise end the loop with border still false.
        if (Holds(line, kGmiBorder)) {
            border = true;
            break;
        }
        CalibPoint point;
        bool fits = true;
        if (!ReadGmiPoint(line, &point, &fits)) break;
        if (!fits) return Fail(why, u"a point beyond the number or coordinate range");
        file->points.push_back(point);
    }
    if (border) {
        const std::vector<std::string> f = SplitRasterMapFields(text.ReadLine(), ";");
        // A border line with fewer fields is passed over, and the file then stands on its point
        // lines alone.
        if (f.size() >= 4) {
            // The border line gives latitude before longitude, the reverse of a point line. The
            // bottom-right corner sits at (width, height), the same pixel position
            // RasterMapEntry_Build uses for the east and south edges.
            CalibPoint topLeft, bottomRight{file->width, file->height, 0, 0};
            const bool fits =
                ReadFieldDouble(f[0], &topLeft.lat) && ReadFieldDouble(f[1], &topLeft.lon) &&
                ReadFieldDouble(f[2], &bottomRight.lat) &&
                ReadFieldDouble(f[3], &bottomRight.lon) && IsOnEarth(topLeft.lon, topLeft.lat) &&
                IsOnEarth(bottomRight.lon, bottomRight.lat);
            if (!fits) return Fail(why, u"a border corner beyond the number or coordinate range");
            // The corners go last so that they win over an earlier point at the same pixel when
            // the entry is built.
            file->points.push_back(topLeft);
            file->points.push_back(bottomRight);
        }
    }
    if (file->points.size() < 2) return Fail(why, u"fewer than 2 calibration points");
    return true;
}

bool ReadOziMapFile(const std::u16string& folder, const std::u16string& path, RasterMapFile* file,
                    std::u16string* why) {
    RasterMapTextFile text;
    if (!OpenWithHeader(&text, path, kOziHeader, why)) return false;
    const std::string title = text.ReadLine();
    const std::string image = text.ReadLine();
    if (title.empty() || image.empty()) return Fail(why, u"no title or image path");
    file->imagePath = OziMapImagePath(folder, image);

    std::string line = text.ReadLine();
    while (!Holds(line, kOziFirstPoint)) {
        // An empty line is also what the end of the file gives, so stopping here keeps the search
        // from running forever. A blank line ahead of the first point therefore refuses the file
        // as well.
        if (line.empty()) return Fail(why, u"no calibration points");
        line = text.ReadLine();
    }
    // The line that ended the search above is itself the first point, so the loop parses before it
    // reads on.
    while (static_cast<int>(file->points.size()) < kRasterMapMaxPointLines) {
        CalibPoint point;
        const OziPointLine read = ReadOziPoint(line, &point);
        if (read == OziPointLine::kBroken)
            return Fail(why, u"a point beyond the number or coordinate range");
        if (read == OziPointLine::kEnd) break;
        file->points.push_back(point);
        line = text.ReadLine();
    }
    if (file->points.size() < 2) return Fail(why, u"fewer than 2 calibration points");
    return true;
}
