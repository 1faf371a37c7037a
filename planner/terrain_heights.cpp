/*
 * Holds the one height source of the process behind a mutex and answers height queries through it.
 */
#include "planner/terrain_heights.h"

#include <cmath>
#include <mutex>
#include <utility>

namespace {

// Function-local statics are built on first use, so a source can be installed even during static
// initialisation.
std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

TerrainHeightsFn& Source() {
    static TerrainHeightsFn source;
    return source;
}

}  // namespace

void SetTerrainHeights(TerrainHeightsFn source) {
    std::lock_guard<std::mutex> lock(SourceMutex());
    Source() = std::move(source);
}

std::vector<double> TerrainHeightsAt(const std::vector<TerrainPosition>& positions) {
    TerrainHeightsFn source;
    {
        std::lock_guard<std::mutex> lock(SourceMutex());
        // The copy is called outside the lock: a slow source does not hold up SetTerrainHeights,
        // and replacing it leaves a running call intact.
        source = Source();
    }
    std::vector<double> heights;
    if (source) heights = source(positions);
    if (heights.size() != positions.size()) heights.assign(positions.size(), std::nan(""));
    return heights;
}
