#include "webmap/sport_map_content.h"

#include "app/sport_log_link.h"
#include "base/json_value.h"
#include "base/wide_string.h"
#include "store/exchange/map_page_records.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/map_viewport.h"
#include "webmap/sport_map_page.h"

namespace {

// The activity's track, or null for a null activity, one without a track and without a sport
// log. Two or more activities are of no one sport.
wivLine_C* TrackOf(CSportTrack* activity, size_t activityCount, SportLogLink_A* sportLog,
                   SportMapContent& content) {
    if (!activity || !sportLog) return nullptr;
    content.sportType = activityCount > 1 ? 7 : sportLog->GetSportType(activity);
    return sportLog->GetLine(activity);
}

// A script array of the records, each as it was written.
std::u16string RecordArray(const wivObjList& objects, bool chinaMap,
                           const std::u16string& photoFolder, const wivPageMedia_A* media) {
    quvoJsonValue_C array(kJsonArray);
    quvoWStr_C record;
    for (auto* node = objects.GetHeadPosition(); node;) {
        wivObject_C* object = objects.GetNext(node);
        const uint8_t kind = wivObj_GetKindSafe(object);
        if (kind == kKindLine) {
            WriteLineJS(static_cast<wivLine_C*>(object), record, chinaMap, false);
        } else if (kind == kKindPOI) {
            WritePOIMarkerJS(static_cast<const wivPOI_C*>(object), record, photoFolder.c_str(),
                             chinaMap, 0, nullptr, media);
        } else {
            continue;
        }
        array.ArrayAppend(new quvoJsonValue_C(record.GetBuffer()));
    }
    return array.ToString(u"", false);
}

}  // namespace

bool SportMap_CollectPage(const std::vector<CSportTrack*>& activities, wivLine_C* extraLine,
                          SportLogLink_A* sportLog, SportMapContent& content) {
    for (CSportTrack* activity : activities) {
        wivLine_C* line = TrackOf(activity, activities.size(), sportLog, content);
        if (!line) return false;
        content.lines.AddTail(line);
        sportLog->CollectLinkedObjects(activity, content.markers);
    }
    if (extraLine) content.lines.AddTail(extraLine);
    return true;
}

bool SportMap_CollectData(const std::vector<CSportTrack*>& activities, SportLogLink_A* sportLog,
                          wivProjectDB* db, SportMapContent& content) {
    if (db && !db->IsOpen()) db = nullptr;
    for (CSportTrack* activity : activities) {
        wivLine_C* line = TrackOf(activity, activities.size(), sportLog, content);
        content.hasProject = db != nullptr;
        if (!line) return false;
        content.lines.AddTail(line);
        wivGeoBox box;
        const bool valid = wivLine_GetBounds(line, box);
        // The ends of a track along one meridian or parallel (whose box does not count as
        // valid) still bound the view.
        for (const wivGeoPos* corner : {&box.min, &box.max}) {
            if (wivGeoPos_IsValid(*corner)) {
                wivGeoBox_ExtendByPoint(content.box, corner->lon, corner->lat);
            }
        }
        // Without a valid box the store would list every placemark of the project.
        if (db && valid) wivProjectDB_ListPOIs(db, content.markers, nullptr, box);
    }
    return true;
}

SportMapData SportMap_DataAnswer(const SportMapContent& content, bool chinaMap,
                                 const std::u16string& photoFolder, const wivPageMedia_A* media,
                                 int width, int height) {
    SportMapData data;
    data.lines = RecordArray(content.lines, chinaMap, photoFolder, media);
    data.markers = RecordArray(content.markers, chinaMap, photoFolder, media);
    quvoJsonValue_C icon(kJsonObject);
    WriteMarkerIconTable(icon, u"web/js/imgctrl/images/", content.sportType);
    data.icon = icon.ToString(u"", true);
    // Tracks without points leave the box empty: the default view then.
    if (content.hasProject && wivGeoPos_IsValid(wivGeoBox_GetMin(content.box))) {
        const wivGeoPos& min = wivGeoBox_GetMin(content.box);
        const wivGeoPos& max = wivGeoBox_GetMax(content.box);
        data.zoomLevel = MapViewport_FitLevel(min.lon, max.lon, min.lat, max.lat, width, height);
        data.latitude = (min.lat + max.lat) / 2;
        data.longitude = (min.lon + max.lon) / 2;
    }
    return data;
}
