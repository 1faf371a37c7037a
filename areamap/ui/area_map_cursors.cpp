#include "areamap/ui/area_map_cursors.h"

#include "areamap/ui/main_area_map_wnd.h"

Qt::CursorShape AreaMap_CursorShape(int resource) {
    switch (resource) {
        case 131:  // area zoom and area selection
        case 142:  // add a placemark
        case 222:  // add a calibration point
        case 237:  // sketch a route
            return Qt::CrossCursor;
        case 132:  // the map or an object in the hand
            return Qt::ClosedHandCursor;
        case 133:  // the hand let go
            return Qt::OpenHandCursor;
        case kAreaMapCursorOverObject:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

int AreaMap_ModeCursor(int mouseMode, int addSubMode) {
    switch (mouseMode) {
        case AreaMapWnd_V::kPanning:
        case AreaMapWnd_V::kObjectPressed:
        case AreaMapWnd_V::kPointDrag:
            return 132;
        case AreaMapWnd_V::kAreaZoom:
        case AreaMapWnd_V::kAreaSelect:
            return 131;
        case AreaMapWnd_V::kAddPoint:
            return addSubMode == CMainAreaMapWnd::kAddPoi          ? 142
                   : addSubMode == CMainAreaMapWnd::kAddCalibPoint ? 222
                                                                   : 131;
        case AreaMapWnd_V::kRouteSketch:
            return 237;
        case AreaMapWnd_V::kOverObject:
            return kAreaMapCursorOverObject;
        default:
            return 0;
    }
}
