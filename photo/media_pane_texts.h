// What the media pane shows of a media file: its full path, by which the player and the property
// grid know whether they show it already, and the texts of its list and its property grid.
#pragma once

#include <cstdint>
#include <string>

class CMediaFile;

// The columns of the media list, in order.
enum MediaGridColumn : int {
    kMediaColName = 0,
    kMediaColDate,
    kMediaColPlaceMark,
    kMediaColLatitude,
    kMediaColLongitude,
    kMediaColumnCount
};

// The string ids of the column titles: "Name", "Date", "Place Mark", "Latitude", "Longitude".
extern const uint32_t kMediaColumnTitleIds[kMediaColumnCount];

// The path its file record holds (the one it was added with when it has no record).
std::u16string MediaFullPath(const CMediaFile& media);

// The date text and the time text joined by a blank.
std::u16string MediaDateTimeText(const CMediaFile& media);

// A cell of the media list: the file name without folder, the date and time, and for a file
// bound to a placemark the placemark's name, latitude and longitude (in the unit of the option
// LatLongUnit); empty for a file bound to nothing, and for a column outside the list.
std::u16string MediaGrid_CellText(const CMediaFile& media, int column, int latLongUnit);
