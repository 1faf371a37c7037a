// CRouteInfoStylize: the information page of a route: its name, its length (on the global map
// or a calibrated one), its type, the values of its fields and the placemarks along it.
#pragma once

#include <string>

#include "webmap/obj_info_stylize.h"

struct wivLine_C;

class CRouteInfoStylize : public CObjInfoStylize {
  public:
    // Not const: the length may be measured and kept in the line's cache.
    explicit CRouteInfoStylize(wivLine_C* line);

    // The unit of the length, as the option DistanceUnit: 0 kilometres, 1 statute miles,
    // 2 nautical miles. The host sets it before building.
    int m_nDistanceUnit = 0;

  protected:
    void WriteBody(wivTextLine_C& page) override;
    std::u16string WriteTitle() override;
    void WriteDetails(wivTextLine_C& page) override;
    void WriteTypeRow(const wivType_C* type, wivTextLine_C& page) override;

  private:
    void WriteLength(wivTextLine_C& page) const;
    // The placemarks of the route's view points in their order, arrows between them.
    void WritePlacemarks(wivTextLine_C& page) const;

    wivLine_C* m_line;
};
