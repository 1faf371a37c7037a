// The map view state a map page reports ("RefreshStatus"): six colon-separated fields, map
// type, zoom level, centre latitude, centre longitude, a field nobody reads, and a flag. Page
// writers start a new page from it.
#pragma once

#include <cstdint>

#include "base/wide_string.h"

class MapViewState {
  public:
    // Fields stay empty unless the text splits (runs of colons counting as one) into exactly
    // six parts.
    explicit MapViewState(const char16_t* text);

    // Each getter returns false and leaves its outputs alone when its field is empty, so
    // callers set their defaults first. Numbers read as the C library reads them (0 when the
    // field holds none).
    bool GetMapType(uint8_t& type) const;
    bool GetZoomLevel(int& zoom) const;
    bool GetCenter(double& latitude, double& longitude) const;
    // 1 when the sixth field is exactly "true", else 0.
    bool GetFlag(uint8_t& flag) const;

  private:
    quvoWStr_C m_fields[6];
};
