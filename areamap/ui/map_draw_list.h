// MapDrawList: the area map's layers, in drawing order. The program's list holds one layer, the
// raster maps.
#pragma once

#include <vector>

#include "areamap/ui/map_draw.h"

class MapDrawList {
  public:
    // The program's list, made on first use.
    static MapDrawList& Instance();

    // CMapDraw::SetView and CMapDraw::Draw on every layer in order.
    void SetViewAll(QPaintDevice* window, const wivGeoPos& centre, int level);
    void DrawAll(QPainter& painter);

  private:
    MapDrawList();

    std::vector<CMapDraw*> m_layers;
};
