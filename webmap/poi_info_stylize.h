// CPoiInfoStylize: the information page of a placemark: its name, its coordinates (on the
// global map or a calibrated one), its type and the values of its fields.
#pragma once

#include <string>

#include "webmap/obj_info_stylize.h"

struct wivPOI_C;

class CPoiInfoStylize : public CObjInfoStylize {
  public:
    explicit CPoiInfoStylize(const wivPOI_C* poi);

    // How the coordinates are written, as the option LatLongUnit: 0 degrees, minutes and
    // seconds; anything else decimal degrees. The host sets it before building.
    int m_nLatLongUnit = 1;

  protected:
    void WriteBody(wivTextLine_C& page) override;
    std::u16string WriteTitle() override;
    void WriteDetails(wivTextLine_C& page) override;
    void WriteTypeRow(const wivType_C* type, wivTextLine_C& page) override;

  private:
    void WriteCoordinates(wivTextLine_C& page) const;

    const wivPOI_C* m_poi;
};
