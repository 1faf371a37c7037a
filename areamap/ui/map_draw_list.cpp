/*
 * Passes the view, and then the painter, to layers it points to without owning them; DrawAll
 * counts on SetViewAll having run first in the same paint.
 */
#include "areamap/ui/map_draw_list.h"

#include "areamap/ui/raster_map_view.h"

MapDrawList& MapDrawList::Instance() {
    static MapDrawList list;
    return list;
}

MapDrawList::MapDrawList() : m_layers{&CRMapView::Instance()} {}

void MapDrawList::SetViewAll(QPaintDevice* window, const wivGeoPos& centre, int level) {
    for (CMapDraw* layer : m_layers) layer->SetView(window, centre, level);
}

void MapDrawList::DrawAll(QPainter& painter) {
    for (CMapDraw* layer : m_layers) layer->Draw(painter);
}
