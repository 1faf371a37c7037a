// MapPageData: the option record a map page is written from. The page text takes the zoom
// level, the start position, the screen capture flag and the button and bar flags; the others
// are kept for the page writers that read them.
#pragma once

#include <cstdint>
#include <string>

struct MapPageData {
    int languageIndex = 0;
    // 1 default, 2 the China map on the default server, 4 the Russia server, 5 the China server.
    uint8_t regionCode = 1;
    uint8_t mapType = 0;
    uint8_t furtherOption = 5;
    uint8_t zoomLevel = 4;
    std::u16string text;
    uint8_t statusFlag = 0;
    // A map view status text was given.
    uint8_t statusGiven = 0;
    double startLat = 0.0;
    double startLon = 0.0;
    int furtherIntOption = 0;
    bool screenCapture = false;
    bool toolBar = true;
    bool reloadButton = true;
    bool slideShowButton = true;
    bool addPOIButton = true;
    bool editCommand = true;
    bool saveAsTargetCommand = true;
    bool statusBar = true;
    int width = 800;
    int height = 600;
};
