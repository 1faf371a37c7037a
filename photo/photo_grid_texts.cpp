/*
 * Turns a photo and a column number into the text of one list cell. The name, date and geo-tag
 * columns read the photo itself, while the three placemark columns pass its bound object to
 * BoundPlaceText.
 */
#include "photo/photo_grid_texts.h"

#include "app/resource_ids.h"
#include "photo/bound_place_texts.h"
#include "photo/photo.h"

// Indexed by PhotoGridColumn, so entry 3 is the latitude title; a new column needs its title at
// the same place.
const uint32_t kPhotoColumnTitleIds[kPhotoColumnCount] = {
    kStrPhotoName, kStrDate, kStrPlaceMark, kStrLatitude, kStrLongitude, kStrGeoTagged};

std::u16string PhotoGrid_CellText(const CPhoto& photo, int column, int latLongUnit) {
    switch (column) {
        case kPhotoColName:
            return photo.GetFileName();
        case kPhotoColDate:
            return photo.GetDateText() + u" " + photo.GetTimeText();
        case kPhotoColPlaceMark:
            return BoundPlaceText(photo.GetBoundObject(), BoundPlaceCell::kName, latLongUnit);
        case kPhotoColLatitude:
            return BoundPlaceText(photo.GetBoundObject(), BoundPlaceCell::kLatitude, latLongUnit);
        case kPhotoColLongitude:
            return BoundPlaceText(photo.GetBoundObject(), BoundPlaceCell::kLongitude, latLongUnit);
        case kPhotoColGeoTagged:
            return photo.IsPosInFile() ? u"V" : u"-";
        default:
            return {};
    }
}
