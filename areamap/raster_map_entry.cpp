/*
 * Turns the points of a calibration file and the image size into an entry that can be drawn. The
 * points must be solved before any corner is computed, because the ground extent comes from the
 * solved calibration. On a false return the entry may be partly filled.
 */
#include "areamap/raster_map_entry.h"

#include <cmath>

#include "areamap/raster_map_files.h"

namespace {

bool IsCorner(double lon, double lat) {
    // The wide longitude limit lets a map cross the 180th meridian: west 170 and east 190 pass
    // here and still run west to east.
    return std::isfinite(lon) && std::isfinite(lat) && std::fabs(lat) <= 90 &&
           std::fabs(lon) <= 360;
}

}  // namespace

bool RasterMapEntry_Build(const RasterMapFile& file, int width, int height, RasterMapEntry* entry,
                          std::u16string* why) {
    for (const CalibPoint& p : file.points) entry->calib.AddPoint(p.x, p.y, p.lon, p.lat);
    if (!entry->calib.Solve()) {
        *why = u"the points coincide or lie on one line";
        return false;
    }
    entry->imagePath = file.imagePath;
    entry->width = width;
    entry->height = height;
    entry->calib.PixelToGeo(0, 0, &entry->west, &entry->north);
    entry->calib.PixelToGeo(width, height, &entry->east, &entry->south);
    if (!IsCorner(entry->west, entry->north) || !IsCorner(entry->east, entry->south)) {
        *why = u"the image corners lie off the earth";
        return false;
    }
    if (!(entry->west < entry->east && entry->south < entry->north)) {
        *why = u"the image corners span no west-to-east, south-to-north extent";
        return false;
    }
    return true;
}
