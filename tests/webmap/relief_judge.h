// The relief's judge: GDAL. A folder of SRTM tiles of a made-up mountain land, and the hillshade
// and the slope of a map tile as GDAL gives them: gdaldem on a VRT of the same .hgt files, warped
// to the tile by gdalwarp (bilinear, exact transforms). gdaldem takes one scale for both axes;
// the VRT is squeezed east-west by the cosine of the tile's middle latitude, so that with the
// usual 111,120 metres a degree its distances are the ground's there, and the result is put back
// in place before the warp.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "store/terrain/srtm_tiles.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace reliefjudge {

// The land: ridges of every steepness, the same height on the shared edges of neighbouring
// files, and a void in N47E011 around 47.655 N, 11.515 E.
inline int LandHeight(double latitude, double longitude) {
    constexpr double kTwoPi = 6.283185307179586;
    return static_cast<int>(std::lround(
        1200 + 500 * std::sin(kTwoPi * latitude / 0.031) * std::cos(kTwoPi * longitude / 0.043) +
        150 * std::sin(kTwoPi * (latitude + longitude) / 0.011)));
}
constexpr double kVoidLatitude = 47.655;
constexpr double kVoidLongitude = 11.515;

// The four 3 arc-second files N46E011, N46E012, N47E011 and N47E012; "" or what failed.
inline std::string MakeLand(const std::string& folder) {
    for (int south : {46, 47}) {
        for (int west : {11, 12}) {
            char name[32];
            std::snprintf(name, sizeof name, "N%02dE%03d.hgt", south, west);
            const std::string bytes = testsupport::HgtBytes(kSrtmSide3, [&](int row, int column) {
                const double latitude = south + 1 - row / 1200.0;
                const double longitude = west + column / 1200.0;
                if (south == 47 && west == 11 && std::fabs(latitude - kVoidLatitude) < 0.01 &&
                    std::fabs(longitude - kVoidLongitude) < 0.012)
                    return kSrtmVoid;
                return LandHeight(latitude, longitude);
            });
            if (!testsupport::WriteBytes(folder + "/" + name, bytes)) return "cannot write tiles";
        }
    }
    return "";
}

// The middle of a tile of the map's grid, and its box in the map's metres.
inline double TileLatitude(int z, double y) {
    const double n = M_PI - 2.0 * M_PI * y / std::ldexp(1.0, z);
    return std::atan(std::sinh(n)) * 180.0 / M_PI;
}
inline double TileLongitude(int z, double x) {
    return x / std::ldexp(1.0, z) * 360.0 - 180.0;
}

// Runs a GDAL tool: "" or what failed.
inline std::string RunGdal(std::vector<std::string> args) {
    std::string out;
    const std::string tool = args[0];
    const int rc = testsupport::RunTool(std::move(args), &out);
    return rc < 0    ? tool + " is missing (Debian's gdal-bin)"
           : rc != 0 ? tool + " failed with " + std::to_string(rc)
                     : std::string();
}

inline std::string Number(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// Reads a raw raster of 256 by 256 values of the type, NaN where it holds nodata.
template <typename T>
bool ReadRaw(const std::string& path, T nodata, std::vector<double>* values) {
    const std::string bytes = testsupport::ReadBytes(path);
    if (bytes.size() != 256u * 256u * sizeof(T)) return false;
    values->resize(256 * 256);
    for (size_t i = 0; i < values->size(); ++i) {
        T v;
        std::memcpy(&v, bytes.data() + i * sizeof(T), sizeof(T));
        (*values)[i] = v == nodata ? std::numeric_limits<double>::quiet_NaN() : double(v);
    }
    return true;
}

// GDAL's side of the land in a work folder: the VRT of the files made once.
class Judge {
  public:
    // "" or what failed.
    std::string Open(const std::string& folder, const std::string& work) {
        m_work = work;
        std::vector<std::string> build = {"gdalbuildvrt", "-q", work + "/land.vrt"};
        for (const char* name : {"N46E011.hgt", "N46E012.hgt", "N47E011.hgt", "N47E012.hgt"})
            build.push_back(folder + "/" + name);
        return RunGdal(build);
    }

    // GDAL's hillshade (grey levels) and slope (degrees) of the map tile, 256 by 256 pixels from
    // the north-west, NaN for none; "" or what failed.
    std::string Tile(int z, int x, int y, std::vector<double>* shade, std::vector<double>* slope) {
        // The part of the VRT around the tile, a few samples beyond it (its edges have no
        // slope): whole samples of the VRT, whose box is the files' edges half a sample beyond
        // their outer samples.
        constexpr double kSample = 1.0 / 1200;
        const double vrtWest = 11 - kSample / 2, vrtNorth = 48 + kSample / 2;
        const long x0 = std::lround(std::floor((TileLongitude(z, x) - vrtWest) / kSample)) - 8;
        const long x1 = std::lround(std::ceil((TileLongitude(z, x + 1) - vrtWest) / kSample)) + 8;
        const long y0 = std::lround(std::floor((vrtNorth - TileLatitude(z, y)) / kSample)) - 8;
        const long y1 = std::lround(std::ceil((vrtNorth - TileLatitude(z, y + 1)) / kSample)) + 8;
        const double west = vrtWest + x0 * kSample, east = vrtWest + x1 * kSample;
        const double north = vrtNorth - y0 * kSample, south = vrtNorth - y1 * kSample;
        const double squeeze = std::cos((TileLatitude(z, y + 0.5)) * M_PI / 180.0);
        const std::string& w = m_work;
        if (std::string e =
                RunGdal({"gdal_translate", "-q", "-of", "VRT", "-srcwin", std::to_string(x0),
                         std::to_string(y0), std::to_string(x1 - x0), std::to_string(y1 - y0),
                         "-a_ullr", Number(west * squeeze), Number(north), Number(east * squeeze),
                         Number(south), w + "/land.vrt", w + "/squeezed.vrt"});
            !e.empty())
            return e;
        const double world = 2 * M_PI * 6378137.0, n = std::ldexp(1.0, z);
        const double minX = x / n * world - world / 2, maxX = (x + 1) / n * world - world / 2;
        const double maxY = world / 2 - y / n * world, minY = world / 2 - (y + 1) / n * world;
        for (const char* what : {"hillshade", "slope"}) {
            const bool isShade = std::string(what) == "hillshade";
            const std::string nodata = isShade ? "0" : "-9999";
            if (std::string e = RunGdal({"gdaldem", what, "-q", "-s", "111120", w + "/squeezed.vrt",
                                         w + "/relief-squeezed.tif"});
                !e.empty())
                return e;
            if (std::string e = RunGdal({"gdal_translate", "-q", "-of", "VRT", "-a_ullr",
                                         Number(west), Number(north), Number(east), Number(south),
                                         w + "/relief-squeezed.tif", w + "/relief.vrt"});
                !e.empty())
                return e;
            std::remove((w + "/tile.raw").c_str());
            std::remove((w + "/tile.hdr").c_str());
            if (std::string e = RunGdal({"gdalwarp",     "-q",         "-overwrite",
                                         "-of",          "ENVI",       "-s_srs",
                                         "EPSG:4326",    "-t_srs",     "EPSG:3857",
                                         "-te",          Number(minX), Number(minY),
                                         Number(maxX),   Number(maxY), "-ts",
                                         "256",          "256",        "-r",
                                         "bilinear",     "-et",        "0",
                                         "-dstnodata",   nodata,       w + "/relief.vrt",
                                         w + "/tile.raw"});
                !e.empty())
                return e;
            const bool read = isShade ? ReadRaw<uint8_t>(w + "/tile.raw", 0, shade)
                                      : ReadRaw<float>(w + "/tile.raw", -9999.0f, slope);
            if (!read) return std::string("gdalwarp wrote no 256x256 ") + what;
        }
        return "";
    }

  private:
    std::string m_work;
};

}  // namespace reliefjudge
