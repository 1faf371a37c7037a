// CMapDraw: a layer of the area map. On every paint the window hands each layer itself, the
// shared viewport's centre and zoom level, and then the painter.
#pragma once

#include "store/values/geo_pos.h"

class QPaintDevice;
class QPainter;

class CMapDraw {
  public:
    virtual ~CMapDraw() = default;
    // The window (any paint device: its size is the view's) and the view drawn next.
    virtual void SetView(QPaintDevice* window, const wivGeoPos& centre, int level) = 0;
    virtual void Draw(QPainter& painter) = 0;
};
