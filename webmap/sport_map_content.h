// What a sport map control puts on its page for the activities it was given: the lines, the
// placemarks and the sport type; for a new page, and for the data answer with which a page that
// is already shown takes new content (appGenerateData).
#pragma once

#include <string>
#include <vector>

#include "store/records/store_db.h"
#include "store/values/geo_box.h"

class CSportTrack;
class SportLogLink_A;
class wivPageMedia_A;
class wivProjectDB;
struct wivLine_C;

struct SportMapContent {
    wivObjList lines;
    wivObjList markers;
    // 7 (any other sport) unless exactly one activity gives its own.
    int sportType = 7;
    // The data answer only: the box around the activities' lines, and whether the open project
    // was there to give the placemarks in it.
    wivGeoBox box;
    bool hasProject = false;
};

// The page: each activity's track with the placemarks linked to it, then the extra line (a
// route) without placemarks. False, the content partly filled, when an activity is null or has
// no track (or there is no sport log to ask).
bool SportMap_CollectPage(const std::vector<CSportTrack*>& activities, wivLine_C* extraLine,
                          SportLogLink_A* sportLog, SportMapContent& content);
// The data answer: each activity's track, and the open project's placemarks that lie inside
// the box of a track (db null or closed: none). No extra line. False as above.
bool SportMap_CollectData(const std::vector<CSportTrack*>& activities, SportLogLink_A* sportLog,
                          wivProjectDB* db, SportMapContent& content);

// The arguments of the page's appGenerateData and the view it then zooms to.
struct SportMapData {
    // Script arrays of the line and of the marker records, and the position marker's icon
    // object (JSON).
    std::u16string lines;
    std::u16string markers;
    std::u16string icon;
    // The centre of the tracks' box at the finest level at which it fits the window; 45, 10
    // at level 2 without the open project (or without a point).
    double latitude = 45;
    double longitude = 10;
    int zoomLevel = 2;
};

SportMapData SportMap_DataAnswer(const SportMapContent& content, bool chinaMap,
                                 const std::u16string& photoFolder, const wivPageMedia_A* media,
                                 int width, int height);
