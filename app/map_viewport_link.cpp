/*
 * Keeps one pointer to the viewport, not owned, null until set and replaced by each call.
 */
#include "app/map_viewport_link.h"

namespace {

MapViewportLink_A* g_viewport = nullptr;

}  // namespace

MapViewportLink_A::~MapViewportLink_A() = default;

void SetMapViewportLink(MapViewportLink_A* viewport) {
    g_viewport = viewport;
}

MapViewportLink_A* GetMapViewportLink() {
    return g_viewport;
}
