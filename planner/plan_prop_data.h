// The records that carry a placemark's or a route's editable data to the property dialogs and
// back: the map and the project tree fill one from the plan (or from the page, for a new object),
// the dialog returns it changed, and the plan edits write it back.
#pragma once

#include <cstdint>
#include <string>

class CPlanRoute;

// A placemark's record. -5000 stands for no value.
struct PlacemarkPropData {
    std::u16string name;
    double latitude = -5000.0;
    double longitude = -5000.0;
    double altitude = -5000.0;
    std::u16string description;
    int finderNum = 0;
    CPlanRoute* route = nullptr;
};

// A route's record.
struct LinePropData {
    std::u16string name;
    uint32_t color = 0x800000;  // 0x00BBGGRR, red in the low byte
    double opacity = 1.0;       // carried through, not shown
    int width = 3;              // 1 to 8
    double distance = -1.0;     // km; negative: unknown
    std::u16string description;
};
