// What the photo list shows of a photo: one row a photo, its cells as texts.
#pragma once

#include <cstdint>
#include <string>

class CPhoto;

// The columns of the photo list, in order.
enum PhotoGridColumn : int {
    kPhotoColName = 0,
    kPhotoColDate,
    kPhotoColPlaceMark,
    kPhotoColLatitude,
    kPhotoColLongitude,
    kPhotoColGeoTagged,
    kPhotoColumnCount
};

// The string ids of the column titles: "Photo Name", "Date", "Place Mark", "Latitude",
// "Longitude", "Geo Tagged".
extern const uint32_t kPhotoColumnTitleIds[kPhotoColumnCount];

// A cell of the photo list: the file name, the shot date and time, the bound placemark's name
// and position (in the unit of the option LatLongUnit; empty when bound to nothing), and "V"
// when the file itself carries a GPS position, else "-".
std::u16string PhotoGrid_CellText(const CPhoto& photo, int column, int latLongUnit);
