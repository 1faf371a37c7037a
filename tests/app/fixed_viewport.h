// A map shown at a zoom level that a test sets; a pixel is a thousandth of a degree.
#pragma once

#include <cstdint>

#include "app/map_viewport_link.h"

struct FixedViewport : MapViewportLink_A {
    int32_t GetZoomLevel() override { return zoom; }
    wivPoint GeoToPixel(double lon, double lat) override {
        wivPoint p;
        wivPoint_Set(p, int32_t((lon + 180) * 1000), int32_t((90 - lat) * 1000));
        return p;
    }
    // Beyond the levels of track points: every point shows.
    int32_t zoom = 18;
};
