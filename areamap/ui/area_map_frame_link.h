// What the area map shows in the main frame around it: the cursor's position and a hint in the
// status bar, and its view handed on to the web map pane. Each does nothing without a main frame
// or without the pane it writes.
#pragma once

#include <QString>

#include "store/values/geo_pos.h"

class MapViewport;

// The position in the status bar's coordinate pane, in the coordinate unit of the options;
// written only when the pane shows something else.
void AreaMapFrame_ShowPosition(const wivGeoPos& pos);
// The hint in the status bar's first pane.
void AreaMapFrame_ShowHint(const QString& hint);
// The web map pane shows the viewport's centre at its zoom level.
void AreaMapFrame_FollowView(const MapViewport& viewport);
