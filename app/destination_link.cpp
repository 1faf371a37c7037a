/*
 * Keeps one process-wide pointer, null at first, which is replaced without deleting the previous
 * object.
 */
#include "app/destination_link.h"

namespace {

DestinationLink_A* g_destinations = nullptr;

}  // namespace

DestinationLink_A::~DestinationLink_A() = default;

void SetDestinationLink(DestinationLink_A* destinations) {
    g_destinations = destinations;
}

DestinationLink_A* GetDestinationLink() {
    return g_destinations;
}
