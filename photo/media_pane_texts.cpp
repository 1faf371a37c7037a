/*
 * Makes the texts the media pane shows, taking file texts from the media file and place texts from
 * the placemark it is bound to.
 */
#include "photo/media_pane_texts.h"

#include "app/resource_ids.h"
#include "photo/bound_place_texts.h"
#include "photo/file_records.h"
#include "photo/media_file.h"

// The order must follow MediaGridColumn, whose values index this array.
const uint32_t kMediaColumnTitleIds[kMediaColumnCount] = {kStrName, kStrDate, kStrPlaceMark,
                                                          kStrLatitude, kStrLongitude};

std::u16string MediaFullPath(const CMediaFile& media) {
    // The record's path goes first; the media file's own path serves only when the record yields
    // none.
    const char16_t* path = FileObj_GetPath(media.GetFileRecord());
    return path ? path : media.GetPath();
}

std::u16string MediaDateTimeText(const CMediaFile& media) {
    return media.GetDateText() + u" " + media.GetTimeText();
}

std::u16string MediaGrid_CellText(const CMediaFile& media, int column, int latLongUnit) {
    if (column == kMediaColName) return media.GetFileName();
    if (column == kMediaColDate) return MediaDateTimeText(media);
    // May be null; BoundPlaceText gets it as it is for the three place columns.
    const wivObject_C* bound = media.GetBoundObject();
    if (column == kMediaColPlaceMark)
        return BoundPlaceText(bound, BoundPlaceCell::kName, latLongUnit);
    if (column == kMediaColLatitude)
        return BoundPlaceText(bound, BoundPlaceCell::kLatitude, latLongUnit);
    if (column == kMediaColLongitude)
        return BoundPlaceText(bound, BoundPlaceCell::kLongitude, latLongUnit);
    return {};
}
