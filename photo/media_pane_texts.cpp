#include "photo/media_pane_texts.h"

#include "photo/file_records.h"
#include "photo/media_file.h"
#include "store/objects/poi.h"
#include "store/records/object_kinds.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"

const uint32_t kMediaColumnTitleIds[kMediaColumnCount] = {723, 13, 104, 64, 65};

std::u16string MediaFullPath(const CMediaFile& media) {
    const char16_t* path = FileObj_GetPath(media.GetFileRecord());
    return path ? path : media.GetPath();
}

std::u16string MediaDateTimeText(const CMediaFile& media) {
    return media.GetDateText() + u" " + media.GetTimeText();
}

std::u16string MediaGrid_CellText(const CMediaFile& media, int column, int latLongUnit) {
    if (column == kMediaColName) return media.GetFileName();
    if (column == kMediaColDate) return MediaDateTimeText(media);
    const wivObject_C* bound = media.GetBoundObject();
    if (!bound) return {};
    if (column == kMediaColPlaceMark) {
        const char16_t* name = wivObj_GetName(bound);
        return name ? name : u"";
    }
    // Files are bound to placemarks; anything else has no position of its own to show.
    if (wivObj_GetKindSafe(bound) != kKindPOI) return {};
    const wivGeoPos pos = wivPOI_GetGeoPos(static_cast<const wivPOI_C*>(bound));
    if (column == kMediaColLatitude)
        return LatLongText(pos.lat, CCoordValue::kLatitude, latLongUnit);
    if (column == kMediaColLongitude)
        return LatLongText(pos.lon, CCoordValue::kLongitude, latLongUnit);
    return {};
}
