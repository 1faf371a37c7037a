#include "webmap/nearest_track_point.h"

#include <cstdint>
#include <cstdlib>

#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"
#include "webmap/map_viewport.h"
#include "webmap/web_map_pixels.h"

namespace {

// The geographic box that holds the pixels within reach of the cursor's pixel, half a pixel
// wider on each side so that rounding leaves no point at the edge out; the pixels decide.
wivGeoBox SearchBox(const WebMapPixels& pixels, const wivPoint& cursor) {
    wivGeoBox box;
    bool first = true;
    for (double dx : {-kTrackPointTipReach - 0.5, kTrackPointTipReach + 0.5}) {
        for (double dy : {-kTrackPointTipReach - 0.5, kTrackPointTipReach + 0.5}) {
            double lon = 0, lat = 0;
            pixels.PixelToGeo(cursor.x + dx, cursor.y + dy, lon, lat);
            if (first) {
                wivGeoBox_SetRect(box, lon, lat, lon, lat);
                first = false;
            } else {
                wivGeoBox_ExtendByPoint(box, lon, lat);
            }
        }
    }
    return box;
}

// The candidate nearest to the cursor so far; the first one found stays on equal distances.
struct Nearest {
    const WebMapPixels& pixels;
    wivPoint cursor;
    double longitude;
    double latitude;
    wivWayPoint_C* point = nullptr;
    double distance = 0;

    void Offer(wivWayPoint_C* wp) {
        if (!wivWayPoint_HasPosition(wp)) return;
        const wivPoint at = pixels.GeoToPixel(wp->fLongitude, wp->fLatitude);
        if (std::abs(int64_t{at.x} - cursor.x) > kTrackPointTipReach ||
            std::abs(int64_t{at.y} - cursor.y) > kTrackPointTipReach) {
            return;
        }
        const double d = GeoDistanceKm(longitude, latitude, wp->fLongitude, wp->fLatitude);
        if (!point || d < distance) {
            point = wp;
            distance = d;
        }
    }
};

}  // namespace

wivWayPoint_C* FindNearestTrackPoint(wivProjectDB* db, const MapViewport& viewport, double latitude,
                                     double longitude) {
    if (!db || !db->IsOpen()) return nullptr;
    const WebMapPixels pixels(viewport);
    const wivPoint cursor = pixels.GeoToPixel(longitude, latitude);
    const wivGeoBox box = SearchBox(pixels, cursor);
    if (!wivGeoBox_IsValid(box)) return nullptr;
    ObjKindFilter lines;
    lines.Init(0);
    lines.Set(kKindLine);
    wivObjList found;
    wivProjectDB_QueryObjects(db, found, nullptr, box, lines, nullptr, viewport.GetZoomLevel());

    Nearest nearest{pixels, cursor, longitude, latitude};
    wivObjList points;
    for (auto* pos = found.GetHeadPosition(); pos;) {
        const auto* line = static_cast<const wivLine_C*>(found.GetNext(pos));
        const wivSegment* group = wivLine_GetGroup(line);
        if (!group) {
            // A line made in this session has no segments yet: its points one by one.
            for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
                 wp = wivWayPoint_GetNext(wp, kLevelNone)) {
                nearest.Offer(wp);
            }
            continue;
        }
        for (const wivSegment* leaf = group->m_firstChild; leaf; leaf = leaf->m_next) {
            if (!wivSegment_Meets(leaf, box)) continue;
            points.RemoveAll();
            wivSegment_ListWayPoints(leaf, points, kLevelNone);
            for (auto* at = points.GetHeadPosition(); at;) {
                nearest.Offer(static_cast<wivWayPoint_C*>(points.GetNext(at)));
            }
        }
    }
    return nearest.point;
}
