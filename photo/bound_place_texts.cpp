/*
 * Picks the text of one list cell from the object a file is bound to; the name works for any kind,
 * the coordinates only after a kind check.
 */
#include "photo/bound_place_texts.h"

#include "store/objects/poi.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"

std::u16string BoundPlaceText(const wivObject_C* bound, BoundPlaceCell cell, int latLongUnit) {
    if (!bound) return {};
    if (cell == BoundPlaceCell::kName) {
        const char16_t* name = wivObj_GetName(bound);
        return name ? name : u"";
    }
    // Files are bound to placemarks; anything else has no position of its own to show.
    if (wivObj_GetKindSafe(bound) != kKindPOI) return {};
    // The static_cast relies on the kind check above, so that check has to stay in front of it.
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<const wivPOI_C*>(bound));
    return cell == BoundPlaceCell::kLatitude
               ? LatLongText(pos.lat, CCoordValue::kLatitude, latLongUnit)
               : LatLongText(pos.lon, CCoordValue::kLongitude, latLongUnit);
}
