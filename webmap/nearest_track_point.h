// The track point nearest to the cursor on the web map, for the tip that shows its log data:
// only points within a box of 10 pixels (the page's, see WebMapPixels) to each side of the
// cursor count. The search goes down
// the segment tree by boxes: the lines whose bounds meet the box, their segments that meet it,
// and the points of those segments inside it.
#pragma once

class MapViewport;
class wivProjectDB;
struct wivWayPoint_C;

// Half the side of the search box, in pixels.
constexpr int kTrackPointTipReach = 10;

// The candidate nearest to the cursor on the great circle; on equal distances the one of the
// line and segment listed first. Null when no database is open or no point lies in the box.
wivWayPoint_C* FindNearestTrackPoint(wivProjectDB* db, const MapViewport& viewport, double latitude,
                                     double longitude);
