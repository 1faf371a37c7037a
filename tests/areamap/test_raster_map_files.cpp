// Raster map files: the ".gmi" and ".map" readers over small generated maps, the folder scan and
// its order, and the files that are left out. The ".map" files are also read by gdalinfo, whose
// ground control points and corners must agree with ours.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "areamap/raster_map_catalog.h"
#include "areamap/raster_map_files.h"
#include "base/json_reader.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "tests/areamap/raster_map_fixtures.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using platform::FromUtf8;
using rastertest::FilePoint;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Points of a north-up map with 0.01 degrees a pixel east and south from 8 E 47 N: positions
// that the ".map" format writes exactly (whole hundredths of a degree are 0.6 minutes).
FilePoint Grid(int x, int y) {
    // For example, Grid(100, 80) is 9.0 E 46.2 N, the lower right corner of the 100 x 80 image
    // that the tests save.
    return {x, y, 8.0 + x * 0.01, 47.0 - y * 0.01};
}

// Each test writes its files into a folder of its own. LoadGmi and LoadMap start from a new
// catalog, so an entry or a refusal comes from the file just loaded and not from an earlier one.
// The entry they return points into that catalog: the next load replaces it, and a pointer kept
// from before must not be used.
class RasterMapFiles : public testing::Test {
  protected:
    void SetUp() override { platform::InstallQtImageKit(); }

    std::u16string Folder() const { return FromUtf8(dir.path()); }
    std::u16string Write(const std::string& name, const std::string& text) {
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so
        // does not compile in a function that returns one.
        EXPECT_TRUE(WriteBytes(dir.File(name), text));
        return FromUtf8(dir.File(name));
    }
    void Image(const std::string& name, int width, int height) {
        ASSERT_TRUE(rastertest::SaveCellImage(dir.File(name), width, height, 10));
    }
    // The entry of the file loaded into a new catalog, or null (with the refusal kept).
    RasterMapEntry* LoadGmi(const std::string& name, const std::string& text) {
        catalog = RasterMapCatalog();
        return catalog.LoadGmi(Folder(), Write(name, text)) ? Loaded() : nullptr;
    }
    RasterMapEntry* LoadMap(const std::string& name, const std::string& text) {
        catalog = RasterMapCatalog();
        return catalog.LoadOziExplorerMap(Folder(), Write(name, text)) ? Loaded() : nullptr;
    }
    // The entries take their drawing order in a scan; a folder without files adds none.
    RasterMapEntry* Loaded() {
        catalog.ScanFolder(FromUtf8(dir.File("no such folder")));
        return catalog.GetCount() == 1 ? &catalog.GetEntry(0) : nullptr;
    }

    TempFolder dir;
    RasterMapCatalog catalog;
};

TEST_F(RasterMapFiles, GmiWithBorderOnlyHasTheTwoCorners) {
    Image("m.png", 100, 80);
    // The border is north, west, south, east. It puts one point at pixel (0, 0) and one at (100,
    // 80), so a pixel is 1 degree / 100 across and 0.8 / 80 down, both 0.01.
    RasterMapEntry* e =
        LoadGmi("m.gmi", rastertest::GmiText("m.png", 100, 80, {}, "47.0;8.0;46.2;9.0"));
    ASSERT_NE(e, nullptr) << platform::ToUtf8(catalog.LastRefusal());
    EXPECT_EQ(e->calib.GetCount(), 2);
    EXPECT_EQ(e->width, 100);
    EXPECT_NEAR(e->west, 8.0, 1e-12);
    EXPECT_NEAR(e->north, 47.0, 1e-12);
    EXPECT_NEAR(e->east, 9.0, 1e-12);
    EXPECT_NEAR(e->south, 46.2, 1e-12);
    EXPECT_NEAR(e->DegreesPerPixel(), 0.01, 1e-12);
}

TEST_F(RasterMapFiles, GmiPointLines) {
    Image("m.png", 100, 80);
    std::vector<FilePoint> many;
    // A grid of 20 columns and 15 rows, 5 pixels apart. No two points share a pixel or a position,
    // since a repeated one would replace the earlier point; the 256 expected below therefore come
    // from the reader's limit and not from merging.
    for (int i = 0; i < 300; ++i) many.push_back(Grid(i % 20 * 5, i / 20 * 5));
    // An empty field vanishes: the line still has four fields.
    const std::string emptyField =
        "Calibration data file\nm.png\n100\n80\n0;0;8.0;47.0\n"
        "100;80;;9.0;46.2\n";
    // A single point cannot be solved, so the first row is left out. With the border, the point at
    // (10, 10) makes three: it lies off the diagonal from (0, 0) to (100, 80), which gives the
    // usable triple that solving three points needs.
    const struct {
        const char* what;
        std::string text;
        int points;  // 0: left out
    } cases[] = {
        {"one point, no border", rastertest::GmiText("m.png", 100, 80, {Grid(0, 0)}), 0},
        {"300 point lines: the first 256", rastertest::GmiText("m.png", 100, 80, many), 256},
        {"an empty field between y and the longitude", emptyField, 2},
        {"points and the border",
         rastertest::GmiText("m.png", 100, 80, {Grid(10, 10)}, "47.0;8.0;46.2;9.0"), 3},
        {"the size stated differs from the image's",
         rastertest::GmiText("m.png", 1024, 80, {Grid(0, 0), Grid(10, 10)}), 0},
        {"no image name", rastertest::GmiText("", 100, 80, {Grid(0, 0), Grid(10, 10)}), 0},
        {"the image is missing", rastertest::GmiText("n.png", 100, 80, {Grid(0, 0), Grid(9, 9)}),
         0},
        {"no header", "Calibration file\nm.png\n100\n80\n0;0;8;47\n10;10;8.1;46.9\n", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        RasterMapEntry* e = LoadGmi("m" + std::to_string(n++) + ".gmi", c.text);
        EXPECT_EQ(e ? e->calib.GetCount() : 0, c.points) << c.what;
        if (!e) {
            EXPECT_FALSE(catalog.LastRefusal().empty()) << c.what;
        }
    }
}

TEST_F(RasterMapFiles, MapPointLines) {
    Image("m.png", 100, 80);
    // The third point's x is blank: the list ends after two.
    std::string blankThird = rastertest::OziPointLines({Grid(0, 0), Grid(100, 80)});
    RasterMapEntry* e = LoadMap("blank.map", rastertest::OziMapText("m.png", 100, 80, blankThird));
    ASSERT_NE(e, nullptr) << platform::ToUtf8(catalog.LastRefusal());
    EXPECT_EQ(e->calib.GetCount(), 2);
    EXPECT_NEAR(e->east, 9.0, 1e-9);
    EXPECT_NEAR(e->south, 46.2, 1e-9);

    // 45 degrees 30.0 minutes S, and W.
    const std::string southWest =
        rastertest::OziPointLines({{0, 0, -70.25, -45.5}, {100, 80, -69.25, -46.3}});
    e = LoadMap("sw.map", rastertest::OziMapText("m.png", 100, 80, southWest));
    ASSERT_NE(e, nullptr);
    int x = 0, y = 0;
    double lon = 0, lat = 0;
    ASSERT_TRUE(e->calib.GetPoint(0, &x, &y, &lon, &lat));
    EXPECT_DOUBLE_EQ(lat, -45.5);
    EXPECT_DOUBLE_EQ(lon, -70.25);

    // A blank line before "Point01" ends the reading.
    EXPECT_EQ(LoadMap("gap.map", rastertest::OziMapText("m.png", 100, 80, blankThird, "\r\n")),
              nullptr);
    EXPECT_FALSE(catalog.LastRefusal().empty());
}

TEST_F(RasterMapFiles, MapImagePathsWrittenOnWindowsAreFoundBesideTheFile) {
    ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
    Image("sub/m.png", 100, 80);
    Image("m.png", 100, 80);
    const std::u16string f = Folder();
    // A path relative to the map keeps its folder, with the backslash turned into a slash. One
    // with a drive letter or a server name keeps just its last part, looked up beside the map
    // file. An absolute path with slashes is taken as it stands, though the test makes no such
    // file.
    const struct {
        const char* written;
        std::u16string found;
    } cases[] = {
        {"m.png", f + u"/m.png"},
        {"sub\\m.png", f + u"/sub/m.png"},
        {"C:\\Maps\\Alps\\m.png", f + u"/m.png"},
        {"\\\\server\\maps\\m.png", f + u"/m.png"},
        {"/srv/maps/m.png", u"/srv/maps/m.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(OziMapImagePath(f, c.written), c.found) << c.written;
    const std::string points = rastertest::OziPointLines({Grid(0, 0), Grid(100, 80)});
    EXPECT_NE(LoadMap("win.map", rastertest::OziMapText("C:\\Maps\\m.png", 100, 80, points)),
              nullptr);
    EXPECT_NE(LoadMap("rel.map", rastertest::OziMapText("sub\\m.png", 100, 80, points)), nullptr);
}

// Points that collapse into one, or that give no usable triple, make no calibration.
TEST_F(RasterMapFiles, PointsWithoutACalibrationLeaveTheFileOut) {
    Image("m.png", 100, 80);
    // In the first two rows the second point replaces the first, and one point is too few. In the
    // third the pixel offsets (10, 10) and (30, 30) are parallel, so their determinant 10 * 30 -
    // 10 * 30 is 0. Both readers get the same points.
    const struct {
        const char* what;
        std::vector<FilePoint> points;
    } cases[] = {
        {"same pixel", {Grid(0, 0), {0, 0, 9.0, 46.0}}},
        {"same position", {Grid(0, 0), {50, 50, 8.0, 47.0}}},
        {"three on a line", {Grid(0, 0), Grid(10, 10), Grid(30, 30)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadGmi("c.gmi", rastertest::GmiText("m.png", 100, 80, c.points)), nullptr)
            << c.what;
        EXPECT_EQ(LoadMap("c.map", rastertest::OziMapText("m.png", 100, 80,
                                                          rastertest::OziPointLines(c.points))),
                  nullptr)
            << c.what;
    }
}

TEST_F(RasterMapFiles, BadInputLeavesTheFileOutWithoutHanging) {
    Image("m.png", 100, 80);
    // The two PNGs state large sizes: 30000 x 30000 pixels at four bytes each would need 3.6 GB.
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here does, so a reader that simply opened one would hang.
    ASSERT_TRUE(WriteBytes(dir.File("huge.png"), rastertest::ClaimingPng(100000, 100000)));
    ASSERT_TRUE(WriteBytes(dir.File("big.png"), rastertest::ClaimingPng(30000, 30000)));
    ASSERT_EQ(mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("fifo.gmi").c_str(), 0600), 0);
    const std::string good = rastertest::GmiText("m.png", 100, 80, {Grid(0, 0), Grid(50, 40)});
    // Just one point comes before the tested line. Whether a reader refuses the whole file for a
    // bad line or merely skips the line, no calibration comes of it.
    auto withPoint = [](const std::string& line) {
        return "Calibration data file\nm.png\n100\n80\n0;0;8.0;47.0\n" + line + "\n";
    };
    const std::string pointLines = rastertest::OziPointLines({Grid(0, 0), Grid(100, 80)});
    // The binary prefix is built with its length, 5, because it holds a NUL at which a plain
    // literal would end. 1e999 is beyond the largest double, about 1.8e308, and 99999999999 is
    // beyond a 32-bit int.
    const struct {
        const char* what;
        std::string name;
        std::string text;
    } cases[] = {
        {"truncated", "t.gmi", good.substr(0, 40)},
        {"binary", "b.gmi", std::string("\x89\x01\xfe\x00\x7f", 5) + good},
        {"NUL-filled", "z.gmi", std::string(65536, '\0')},
        {"a 10 MB line", "l.map",
         "OziExplorer Map Data File\n" + std::string(10 << 20, 'a') + "\n" + pointLines},
        {"nan", "n.gmi", withPoint("50;40;nan;46.6")},
        {"1e999", "e.gmi", withPoint("50;40;8.5;1e999")},
        {"99999999999", "i.gmi", withPoint("99999999999;40;8.5;46.6")},
        {"latitude 95", "p.gmi", withPoint("50;40;8.5;95")},
        {"latitude 95 in a .map", "p.map",
         rastertest::OziMapText("m.png", 100, 80,
                                rastertest::OziPointLines({Grid(0, 0), {100, 80, 9, 95}}))},
        {"a FIFO image", "f.map", rastertest::OziMapText("fifo.png", 100, 80, pointLines)},
        {"standard input", "s.map", rastertest::OziMapText("/dev/stdin", 100, 80, pointLines)},
        {"30000 x 30000", "g.map", rastertest::OziMapText("big.png", 100, 80, pointLines)},
        {"a header of 100000 x 100000", "h.map",
         rastertest::OziMapText("huge.png", 100, 80, pointLines)},
    };
    // The files are written before the scan, so it meets the bad ones together, fifo.gmi included.
    // Each is then loaded alone, so that its own refusal can be checked.
    for (const auto& c : cases) WriteBytes(dir.File(c.name), c.text);
    catalog.ScanFolder(Folder());
    EXPECT_EQ(catalog.GetCount(), 0);
    for (const auto& c : cases) {
        const bool gmi = c.name.back() == 'i';
        const std::u16string path = FromUtf8(dir.File(c.name));
        EXPECT_FALSE(gmi ? catalog.LoadGmi(Folder(), path)
                         : catalog.LoadOziExplorerMap(Folder(), path))
            << c.what;
        EXPECT_FALSE(catalog.LastRefusal().empty()) << c.what;
    }
    // Kept out of the table, since writing text to a FIFO would wait for a reader.
    EXPECT_FALSE(catalog.LoadGmi(Folder(), FromUtf8(dir.File("fifo.gmi"))));

    // Ten thousand point lines: the first 256 are read.
    std::vector<FilePoint> many;
    // The pixels repeat after 8000 points, but the first 256 are all different: index 255 is (55,
    // 2).
    for (int i = 0; i < 10000; ++i) many.push_back(Grid(i % 100, i / 100 % 80));
    RasterMapEntry* e = LoadGmi("many.gmi", rastertest::GmiText("m.png", 100, 80, many));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->calib.GetCount(), 256);
}

TEST_F(RasterMapFiles, ScanOrderIsCoarseFirstWhateverTheFileOrder) {
    Image("m.png", 100, 80);
    ASSERT_EQ(mkdir(dir.File("folder.gmi").c_str(), 0700), 0);
    // 0.01, 0.001 and 0.1 degrees a pixel.
    WriteBytes(dir.File("a.gmi"), rastertest::GmiText("m.png", 100, 80, {}, "47;8;46.2;9"));
    WriteBytes(dir.File("b.gmi"), rastertest::GmiText("m.png", 100, 80, {}, "47;8;46.92;8.1"));
    WriteBytes(dir.File("c.map"),
               rastertest::OziMapText(
                   "m.png", 100, 80,
                   rastertest::OziPointLines({{0, 0, 0, 40}, {100, 0, 10, 40}, {0, 80, 0, 32}})));
    // By name the order would be a, b, c. Across 100 pixels c.map spans 10 degrees, a.gmi 1 and
    // b.gmi 0.1, so coarse first it is c, a, b.
    catalog.ScanFolder(Folder());
    ASSERT_EQ(catalog.GetCount(), 3);
    EXPECT_NEAR(catalog.GetEntry(0).DegreesPerPixel(), 0.1, 1e-9);
    EXPECT_NEAR(catalog.GetEntry(1).DegreesPerPixel(), 0.01, 1e-9);
    EXPECT_NEAR(catalog.GetEntry(2).DegreesPerPixel(), 0.001, 1e-9);
    // Counts a.gmi and b.gmi; c.map belongs to the other reader, and the folder named like a map
    // file does not count.
    EXPECT_EQ(catalog.LoadGmiFiles(Folder()), 2);

    const std::vector<std::u16string> folders = RasterMapFolders();
    ASSERT_FALSE(folders.empty());
    // XDG_DATA_HOME has to be set for the test run: getenv returns null otherwise, and a
    // std::string cannot be made from null.
    EXPECT_EQ(folders.back(),
              FromUtf8(std::string(getenv("XDG_DATA_HOME")) + "/Dravensor_daze/RasterMap"));
}

// gdalinfo's reading of our ".map" files: its ground control points are ours, and where the
// points lie on one affine map its corners are ours.
class GdalJudge : public RasterMapFiles {
  protected:
    // The caller owns the parsed tree; the values and arrays reached through it are to be used
    // only while it lives.
    std::unique_ptr<quvoJsonValue_C> Info(const std::string& name) {
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"gdalinfo", "-json", dir.File(name)}, &out), 0) << name;
        quvoJsonReader_C reader;
        return std::unique_ptr<quvoJsonValue_C>(reader.ParseA(out.c_str()));
    }
    // NAN is the result for a value that is not a number. It equals nothing and is near nothing,
    // so the comparison fails instead of passing on a default such as 0.
    static double At(quvoJsonValue_C* v, const char* name) {
        return v->ObjectGet(name)->GetDouble(NAN);
    }
    static double Item(quvoJsonValue_C* array, size_t i) {
        return (*array->GetArray())[i]->GetDouble(NAN);
    }
};

TEST_F(GdalJudge, GroundControlPointsAndCornersAgree) {
    Image("m.png", 100, 80);
    // Off one affine map (the last point's latitude moved): gdalinfo lists the points.
    const std::vector<FilePoint> bent = {
        Grid(0, 0), Grid(100, 0), Grid(0, 80), {100, 80, 9.0, 46.21}, {50, 40, 8.5, 46.59}};
    RasterMapEntry* e = LoadMap(
        "bent.map", rastertest::OziMapText("m.png", 100, 80, rastertest::OziPointLines(bent)));
    ASSERT_NE(e, nullptr);
    auto info = Info("bent.map");
    quvoJsonArray* gcps = info->ObjectGet("gcps")->ObjectGet("gcpList")->GetArray();
    ASSERT_NE(gcps, nullptr);
    ASSERT_EQ(static_cast<int>(gcps->size()), e->calib.GetCount());
    for (int i = 0; i < e->calib.GetCount(); ++i) {
        int x = 0, y = 0;
        double lon = 0, lat = 0;
        e->calib.GetPoint(i, &x, &y, &lon, &lat);
        quvoJsonValue_C* gcp = (*gcps)[static_cast<size_t>(i)].get();
        EXPECT_EQ(At(gcp, "pixel"), x) << i;
        EXPECT_EQ(At(gcp, "line"), y) << i;
        EXPECT_NEAR(At(gcp, "x"), lon, 1e-9) << i;
        EXPECT_NEAR(At(gcp, "y"), lat, 1e-9) << i;
    }

    // On one affine map, in the south-west, with five points: the corners.
    std::vector<FilePoint> flat;
    // The remainders keep the pixels within 0..100 and 0..80: (0, 0), (23, 37), (46, 74), (69,
    // 30), (92, 67). The first three lie on one line, so a usable triple needs one of the last
    // two.
    for (int i = 0; i < 5; ++i) {
        const int x = i * 23 % 101, y = i * 37 % 81;
        flat.push_back({x, y, -70.0 + x * 0.01, -45.0 - y * 0.01});
    }
    e = LoadMap("flat.map",
                rastertest::OziMapText("m.png", 100, 80, rastertest::OziPointLines(flat)));
    ASSERT_NE(e, nullptr);
    // This frees the first tree, so gcps and its items are no longer valid from here on.
    info = Info("flat.map");
    quvoJsonValue_C* corners = info->ObjectGet("cornerCoordinates");
    quvoJsonValue_C* upperLeft = corners->ObjectGet("upperLeft");
    quvoJsonValue_C* lowerRight = corners->ObjectGet("lowerRight");
    ASSERT_NE(upperLeft->GetArray(), nullptr);
    // A corner is a pair of longitude and latitude, in that order. The tolerance is wider than for
    // the points, because corners are computed from a solution and not read from the file.
    EXPECT_NEAR(Item(upperLeft, 0), e->west, 1e-6);
    EXPECT_NEAR(Item(upperLeft, 1), e->north, 1e-6);
    EXPECT_NEAR(Item(lowerRight, 0), e->east, 1e-6);
    EXPECT_NEAR(Item(lowerRight, 1), e->south, 1e-6);
}

}  // namespace
