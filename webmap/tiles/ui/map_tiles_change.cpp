#include "webmap/tiles/ui/map_tiles_change.h"

#include "webmap/tiles/map_tile_sets.h"

MapTilesChange& MapTilesChange::Instance() {
    static MapTilesChange* change = [] {
        auto* made = new MapTilesChange;
        // A tile set that opened after its maps were drawn is offered to them on this thread.
        MapTileSets::Instance().SetLateSink([made] {
            QMetaObject::invokeMethod(made, &MapTilesChange::Announce, Qt::QueuedConnection);
        });
        return made;
    }();
    return *change;
}
