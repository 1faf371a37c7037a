/*
 * Holds one process-wide pointer that it does not own; setting another deletes nothing.
 */
#include "webmap/sport_map_globe_view.h"

namespace {

SportMapGlobeView_A* g_globeView = nullptr;

}  // namespace

void SetSportMapGlobeView(SportMapGlobeView_A* globeView) {
    g_globeView = globeView;
}

SportMapGlobeView_A* GetSportMapGlobeView() {
    return g_globeView;
}
