// Raster maps made by the tests: images of coloured cells, ".gmi" and ".map" calibration files
// (the ".map" in the format's full layout, so that other readers take it too), and image files
// whose header claims a size.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rastertest {

// A calibration point as the files write it.
struct FilePoint {
    int x, y;
    double lon, lat;
};

// The colour of cell (column, row) of a cell image: distinct for every cell of a 16 x 16 grid.
inline QRgb CellColour(int column, int row) {
    return qRgb(40 + column * 13, 250 - row * 13, (column * 7 + row * 11) % 256);
}

// An image of cells of the given size in pixels, each filled with its CellColour.
inline QImage CellImage(int width, int height, int cell) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = CellColour(x / cell, y / cell);
    }
    return image;
}

inline bool SaveCellImage(const std::string& path, int width, int height, int cell,
                          const char* format = "PNG") {
    return CellImage(width, height, cell).save(QString::fromStdString(path), format);
}

// Lines of a ".gmi": header, image name, size, the point lines and, when given, the border
// line "north;west;south;east".
inline std::string GmiText(const std::string& image, int width, int height,
                           const std::vector<FilePoint>& points, const std::string& border = "") {
    std::string text = "Calibration data file\r\n" + image + "\r\n" + std::to_string(width) +
                       "\r\n" + std::to_string(height) + "\r\n";
    char line[128];
    for (const FilePoint& p : points) {
        std::snprintf(line, sizeof line, "%d;%d;%.9f;%.9f\r\n", p.x, p.y, p.lon, p.lat);
        text += line;
    }
    if (!border.empty()) text += "Border\r\n" + border + "\r\n";
    return text;
}

// A ".map" point line: degrees and minutes with their hemispheres.
inline std::string OziPointLine(int index, const FilePoint& p) {
    const double lat = p.lat < 0 ? -p.lat : p.lat, lon = p.lon < 0 ? -p.lon : p.lon;
    const int latDeg = static_cast<int>(lat), lonDeg = static_cast<int>(lon);
    char line[200];
    std::snprintf(line, sizeof line,
                  "Point%02d,xy,%5d,%5d,in, deg,%4d,%8.4f,%c,%4d,%8.4f,%c, grid,   ,           ,"
                  "           ,N\r\n",
                  index, p.x, p.y, latDeg, (lat - latDeg) * 60, p.lat < 0 ? 'S' : 'N', lonDeg,
                  (lon - lonDeg) * 60, p.lon < 0 ? 'W' : 'E');
    return line;
}

// The points of a ".map" file as written, Point01 to Point30; the ones not given are blank.
inline std::string OziPointLines(const std::vector<FilePoint>& points) {
    std::string text;
    for (int i = 1; i <= 30; ++i) {
        if (i <= static_cast<int>(points.size())) {
            text += OziPointLine(i, points[static_cast<size_t>(i - 1)]);
        } else {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Point%02d,xy,     ,     ,in, deg,    ,        ,N,    ,        ,E, grid,"
                          "   ,           ,           ,N\r\n",
                          i);
            text += line;
        }
    }
    return text;
}

// A whole ".map" file in the format's layout, with the moving-map corners of the image.
inline std::string OziMapText(const std::string& image, int width, int height,
                              const std::string& pointLines, const std::string& beforePoints = "") {
    std::string text =
        "OziExplorer Map Data File Version 2.2\r\nTest map\r\n" + image +
        "\r\n1 ,Map Code,\r\nWGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\nReserved 1\r\n"
        "Reserved 2\r\nMagnetic Variation,,,E\r\n" +
        beforePoints +
        "Map Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n" +
        pointLines +
        "Projection Setup,,,,,,,,,,\r\n"
        "Map Feature = MF ; Map Comment = MC     These follow if they exist\r\n"
        "Track File = TF      These follow if they exist\r\n"
        "Moving Map Parameters = MM?    These follow if they exist\r\nMM0,Yes\r\nMMPNUM,4\r\n";
    const int corners[4][2] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}};
    for (int i = 0; i < 4; ++i) {
        text += "MMPXY," + std::to_string(i + 1) + "," + std::to_string(corners[i][0]) + "," +
                std::to_string(corners[i][1]) + "\r\n";
    }
    text += "MM1B,100.000000\r\nMOP,Map Open Position,0,0\r\nIWH,Map Image Width/Height," +
            std::to_string(width) + "," + std::to_string(height) + "\r\n";
    return text;
}

// The CRC of a PNG chunk (type and data).
inline uint32_t PngCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(PngCrc(type + data));
}

// A PNG whose valid header claims that size, followed by a few bytes of image data that are
// far too few for it.
inline std::string ClaimingPng(uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           PngChunk("IEND", "");
}

}  // namespace rastertest
