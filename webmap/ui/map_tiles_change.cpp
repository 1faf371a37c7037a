/*
 * Creates the shared MapTilesChange on first use; no destructor runs at exit.
 */
#include "webmap/ui/map_tiles_change.h"

MapTilesChange& MapTilesChange::Instance() {
    static MapTilesChange* change = new MapTilesChange;
    return *change;
}
