/*
 * Joins two localized labels and two coordinates into a single line, each value formatted for its
 * own axis in the caller's unit, with a tab between the latitude and longitude halves.
 */
#include "webmap/coordinate_text.h"

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"

std::u16string LocationIndicatorText(double latitude, double longitude, int latLongUnit) {
    std::u16string latitudeLabel, longitudeLabel;
    LoadLocalizedString(kStrLatitudeLabel, latitudeLabel);
    LoadLocalizedString(kStrLongitudeLabel, longitudeLabel);
    return latitudeLabel + u" " + LatLongText(latitude, CCoordValue::kLatitude, latLongUnit) +
           u" \t " + longitudeLabel + u" " +
           LatLongText(longitude, CCoordValue::kLongitude, latLongUnit) + u"            ";
}
