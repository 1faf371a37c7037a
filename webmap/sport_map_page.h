// The page of a sport map control: one activity's (or a route's) lines with their placemarks on
// a map page written to a local file. The page loads the program's own page scripts from its
// web folder and carries what it draws as script globals: the options gvoInitOption, the
// placemarks gvoaMarkers and the lines gvoaLines. Later content reaches the page as data.
#pragma once

#include <string>
#include <vector>

#include "store/records/store_db.h"
#include "webmap/map_tile_layers.h"

class quvoJsonValue_C;
class quvoWTextBuf_C;
class wivPageMedia_A;

struct SportMapPageInputs {
    const wivObjList* lines = nullptr;
    const wivObjList* markers = nullptr;
    // 0 to 7, see SportLogLink_A::GetSportType; it picks the position marker's picture.
    int sportType = 7;
    // The map type the page reported; 0 for none.
    int mapType = 0;
    bool enableEarthView = true;
    bool enableGraphMarker = false;
    // An activity or a route is shown.
    bool enableEditMap = false;
    // Positions move onto the China map.
    bool chinaMap = false;
    // GetMapLanguageId.
    int languageId = 0;
    // Where the photo library keeps the copies the pages show, and how it describes the files
    // attached to a placemark (null: none are written).
    std::u16string photoFolder;
    const wivPageMedia_A* media = nullptr;
    // The URL of the folder that holds "web/", ending in '/' (FileUrl).
    std::u16string webBase;
    // The tile address (MapPane_UsableTileUrl), empty for no tiles, and its credit.
    std::u16string tileUrl;
    std::u16string tileAttribution;
    // The layers of tiles the page offers through the program, and the one it shows.
    std::vector<MapTileLayer> tileLayers;
    std::string chosenLayer;
};

// Appends the whole page; false when the buffer could not grow.
bool SportMap_WritePage(const SportMapPageInputs& in, quvoWTextBuf_C& page);

// Makes the icon an object for the picture that marks a position of an activity of the sport
// type ("POI_cycling.png" ... "POI_multi-sport.png", "POI_other.png" for 7 and any other), 48
// by 48 pixels, anchored at its tip (24, 47), under relPath.
void WriteMarkerIconTable(quvoJsonValue_C& icon, const char16_t* relPath, int sportType);

// The next page file name of the process's sport maps, "GMapV3CtrlTmpFile0.htm" to
// "GMapV3CtrlTmpFile4.htm" in turn, appended to the folder (which ends in '/').
std::u16string SportMap_NextPageFile(const std::u16string& folder);
