// The raster map layer drawing generated maps into images: each cell of a map lands where the
// viewport puts its positions, at any magnification the layer draws; the size and magnification
// caps; the finer of two maps on top; decoding on first view within the budget; images that
// cannot be decoded; and the program's layer, which scans its folders once.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "areamap/ui/map_draw_list.h"
#include "areamap/ui/raster_map_view.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "tests/areamap/raster_map_fixtures.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

using platform::FromUtf8;
using rastertest::FilePoint;
using testsupport::TempFolder;
using testsupport::WriteBytes;

constexpr int kLevel = 12;
constexpr double kPi = 3.14159265358979323846;
constexpr QRgb kBlack = 0xFF000000;

double XScale() {
    return 1.41312 / std::ldexp(1.0, kLevel);
}

class RasterMapView : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        platform::InstallQtImageKit();
    }

    // A ".gmi" of three points putting the image's corners at these positions, in the test's
    // folder unless the name is a full path.
    std::string At(const std::string& name) const { return name[0] == '/' ? name : dir.File(name); }
    void WriteGmi(const std::string& name, const std::string& image, int width, int height,
                  double west, double north, double east, double south) {
        ASSERT_TRUE(WriteBytes(At(name), rastertest::GmiText(image, width, height,
                                                             {{0, 0, west, north},
                                                              {width, 0, east, north},
                                                              {0, height, west, south}})));
    }
    void SolidImage(const std::string& name, int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(At(name))));
    }

    // Draws the layers into a black window of that size, centred on (lon, lat).
    template <class Layers>
    static QImage Paint(Layers& layers,
                        void (Layers::*setView)(QPaintDevice*, const wivGeoPos&, int),
                        void (Layers::*draw)(QPainter&), int width, int height, double lon,
                        double lat) {
        QImage window(width, height, QImage::Format_RGB32);
        window.fill(kBlack);
        wivGeoPos centre;
        wivGeoPos_Set(centre, lon, lat, 0);
        (layers.*setView)(&window, centre, kLevel);
        QPainter painter(&window);
        (layers.*draw)(painter);
        painter.end();
        return window;
    }
    static QImage Draw(CRMapView& layer, int width, int height, double lon, double lat) {
        return Paint(layer, &CRMapView::SetView, &CRMapView::Draw, width, height, lon, lat);
    }

    static bool Shows(const QImage& window, QRgb colour) {
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                if (window.pixel(x, y) == colour) return true;
        return false;
    }

    TempFolder dir;
};

TEST_F(RasterMapView, EveryCellLandsWhereTheViewportPutsIt) {
    // 10 x 8 cells of 100 pixels.
    ASSERT_TRUE(rastertest::SaveCellImage(dir.File("cells.png"), 1000, 800, 100));
    const double lat0 = 47.0;
    for (double magnification : {0.5, 1.0, 4.0, 30.0}) {
        SCOPED_TRACE(magnification);
        // Pixels of the map as large on the ground as the window's, times the magnification.
        const double lonPerPixel = XScale() / magnification;
        const double latPerPixel = lonPerPixel * std::cos(lat0 * kPi / 180);
        WriteGmi("cells.gmi", "cells.png", 1000, 800, 8.0, lat0, 8.0 + 1000 * lonPerPixel,
                 lat0 - 800 * latPerPixel);
        CRMapView layer;
        layer.ScanFolder(FromUtf8(dir.path()));
        ASSERT_EQ(layer.Catalog().GetCount(), 1);
        RasterMapEntry& entry = layer.Catalog().GetEntry(0);
        // Centred on the corner of four cells, at image pixel (500, 400).
        double lon = 0, lat = 0;
        entry.calib.PixelToGeo(500, 400, &lon, &lat);
        const QImage window = Draw(layer, 1000, 700, lon, lat);

        int checked = 0;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 10; ++column) {
                for (double fx : {0.1, 0.5, 0.9}) {
                    for (double fy : {0.1, 0.5, 0.9}) {
                        double plon = 0, plat = 0;
                        entry.calib.PixelToGeo((column + fx) * 100, (row + fy) * 100, &plon, &plat);
                        int x = 0, y = 0;
                        layer.Viewport().GeoToPixel(plon, plat, &x, &y);
                        if (x < 1 || y < 1 || x > 998 || y > 698) continue;
                        bool found = false;
                        for (int dy = -1; dy <= 1 && !found; ++dy)
                            for (int dx = -1; dx <= 1 && !found; ++dx)
                                found = window.pixel(x + dx, y + dy) ==
                                        rastertest::CellColour(column, row);
                        EXPECT_TRUE(found)
                            << "cell " << column << "," << row << " at " << x << "," << y;
                        ++checked;
                    }
                }
            }
        }
        EXPECT_GE(checked, 12);
    }
}

// Maps of a 100-pixel image placed so that they cover exactly so many window pixels.
TEST_F(RasterMapView, TinyAndOverMagnifiedMapsAreLeftOut) {
    SolidImage("red.png", 100, 100, qRgb(255, 0, 0));
    const struct {
        int width, height;  // on screen
        bool drawn;
    } cases[] = {
        {9, 12, true},      {12, 9, true},       {9, 9, false},
        {3099, 3099, true}, {3100, 3099, false}, {3099, 3100, false},
    };
    for (const auto& c : cases) {
        MapViewport v;
        v.SetView(8.0, 47.0, kLevel, 200, 200);
        // Half a pixel in, so that truncation gives whole pixels from 10.
        const double west = v.GetLeftLon() + 10.5 * v.GetXScale(kLevel);
        const double north = v.GetTopLat() - 10.5 * v.GetYScale(kLevel);
        WriteGmi("red.gmi", "red.png", 100, 100, west, north, west + c.width * v.GetXScale(kLevel),
                 north - c.height * v.GetYScale(kLevel));
        CRMapView layer;
        layer.ScanFolder(FromUtf8(dir.path()));
        ASSERT_EQ(layer.Catalog().GetCount(), 1);
        EXPECT_EQ(Shows(Draw(layer, 200, 200, 8.0, 47.0), qRgb(255, 0, 0)), c.drawn)
            << c.width << " x " << c.height;
    }
}

TEST_F(RasterMapView, TheFinerOfTwoMapsIsDrawnOverTheCoarser) {
    SolidImage("green.png", 100, 100, qRgb(0, 255, 0));
    SolidImage("blue.png", 100, 100, qRgb(0, 0, 255));
    // Loaded last, the fine map comes first in the load order; the drawing order puts it last.
    WriteGmi("a.gmi", "green.png", 100, 100, 7.98, 47.02, 8.02, 46.98);
    WriteGmi("b.gmi", "blue.png", 100, 100, 7.995, 47.005, 8.005, 46.995);
    CRMapView layer;
    layer.ScanFolder(FromUtf8(dir.path()));
    ASSERT_EQ(layer.Catalog().GetCount(), 2);
    const QImage window = Draw(layer, 200, 200, 8.0, 47.0);
    EXPECT_EQ(window.pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_EQ(window.pixel(100, 60), qRgb(0, 255, 0));
}

TEST_F(RasterMapView, ImagesAreDecodedInViewAndKeptWithinTheBudget) {
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "m" + std::to_string(i);
        SolidImage(name + ".png", 100, 100, colours[i]);
        WriteGmi(name + ".gmi", name + ".png", 100, 100, 7.99 + i * 0.01, 47.0, 8.0 + i * 0.01,
                 46.99);
    }
    // Far away: a map out of view is not decoded.
    SolidImage("far.png", 100, 100, qRgb(9, 9, 9));
    WriteGmi("far.gmi", "far.png", 100, 100, 100.0, 10.0, 100.01, 9.99);
    const int64_t twoImages = 2 * 100 * 100 * 4;
    CRMapView layer(twoImages);
    layer.ScanFolder(FromUtf8(dir.path()));
    ASSERT_EQ(layer.Catalog().GetCount(), 4);
    EXPECT_EQ(layer.DecodedBytes(), 0);
    const QImage window = Draw(layer, 400, 200, 8.005, 46.995);
    for (QRgb colour : colours) EXPECT_TRUE(Shows(window, colour));
    EXPECT_LE(layer.DecodedBytes(), twoImages);
    EXPECT_GT(layer.DecodedBytes(), 0);
    // Drawn again, the images dropped are decoded again.
    const QImage again = Draw(layer, 400, 200, 8.005, 46.995);
    for (QRgb colour : colours) EXPECT_TRUE(Shows(again, colour));
}

// Headers that read but images that do not decode: the map is dropped when it comes into view.
TEST_F(RasterMapView, AMapWhoseImageDoesNotDecodeIsDropped) {
    ASSERT_TRUE(rastertest::SaveCellImage(dir.File("whole.jpg"), 400, 300, 50, "JPG"));
    const std::string jpeg = testsupport::ReadBytes(dir.File("whole.jpg"));
    ASSERT_TRUE(WriteBytes(dir.File("cut.jpg"), jpeg.substr(0, jpeg.size() / 2)));
    SolidImage("gone.png", 100, 100, qRgb(255, 0, 0));
    WriteGmi("cut.gmi", "cut.jpg", 400, 300, 7.99, 47.01, 8.01, 46.99);
    WriteGmi("gone.gmi", "gone.png", 100, 100, 7.99, 47.01, 8.01, 46.99);
    CRMapView layer;
    layer.ScanFolder(FromUtf8(dir.path()));
    ASSERT_EQ(layer.Catalog().GetCount(), 2);
    // Replaced by a folder after the scan.
    std::filesystem::remove(dir.File("gone.png"));
    std::filesystem::create_directory(dir.File("gone.png"));
    const QImage window = Draw(layer, 200, 200, 8.0, 47.0);
    EXPECT_FALSE(Shows(window, qRgb(255, 0, 0)));
    EXPECT_EQ(window.pixel(100, 100), kBlack);
    EXPECT_EQ(layer.DecodedBytes(), 0);
}

// The program's layer finds the maps of the program's data folder and of the user's, once.
TEST_F(RasterMapView, TheProgramsLayerScansItsFoldersOnce) {
    const std::string program = dir.File("program/");
    const std::string maps = program + "etc/RasterMap/";
    const std::string user = std::string(getenv("XDG_DATA_HOME")) + "/Dravensor_daze/RasterMap/";
    std::filesystem::create_directories(maps);
    std::filesystem::create_directories(user);
    SolidImage(maps + "red.png", 100, 100, qRgb(255, 0, 0));
    SolidImage(user + "blue.png", 100, 100, qRgb(0, 0, 255));
    WriteGmi(maps + "red.gmi", "red.png", 100, 100, 7.99, 47.01, 8.01, 46.99);
    WriteGmi(user + "blue.gmi", "blue.png", 100, 100, 7.995, 47.005, 8.005, 46.995);
    SetProgramResourceFolder(program);

    EXPECT_EQ(CRMapView::Instance().Catalog().GetCount(), 2);
    std::filesystem::copy_file(user + "blue.gmi", user + "again.gmi");
    EXPECT_EQ(CRMapView::Instance().Catalog().GetCount(), 2);

    const QImage window = Paint(MapDrawList::Instance(), &MapDrawList::SetViewAll,
                                &MapDrawList::DrawAll, 200, 200, 8.0, 47.0);
    EXPECT_EQ(window.pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_EQ(window.pixel(100, 70), qRgb(255, 0, 0));
    SetProgramResourceFolder("");
}

}  // namespace
