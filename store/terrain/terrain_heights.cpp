/*
 * Answers height queries from two sources in turn behind one mutex, and fills in altitudes for
 * tracks that have none. The lock covers lookups too, because a query to the SRTM set may load or
 * evict tiles and queue messages. The free functions all go through the one shared instance.
 */
#include "store/terrain/terrain_heights.h"

#include <cmath>
#include <limits>

#include "store/terrain/elevation_tiles.h"
#include "store/values/track_figures.h"

TerrainHeights& TerrainHeights::Instance() {
    // Never deleted, so code that runs during static destruction can still ask for heights.
    static TerrainHeights* heights = new TerrainHeights;
    return *heights;
}

void TerrainHeights::SetSrtmFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_srtm.SetFolder(folder);
}

std::string TerrainHeights::SrtmFolder() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_srtm.Folder();
}

// The caller must hold m_lock, which is not recursive, so this must not call the public methods. A
// void SRTM sample also counts as a miss and falls through to the second source.
double TerrainHeights::HeightLocked(double latitude, double longitude) {
    double metres = 0;
    if (m_srtm.HeightAt(latitude, longitude, &metres)) return metres;
    if (DtedTileCache::Instance().HeightAt(latitude, longitude, &metres)) return metres;
    return std::numeric_limits<double>::quiet_NaN();
}

double TerrainHeights::HeightAt(double latitude, double longitude) {
    std::lock_guard<std::mutex> hold(m_lock);
    return HeightLocked(latitude, longitude);
}

std::vector<double> TerrainHeights::HeightsAt(const std::vector<wivGeoPos>& positions) {
    std::vector<double> heights(positions.size());
    // Held for the whole batch, so a folder change cannot mix two tile sets in one result.
    std::lock_guard<std::mutex> hold(m_lock);
    for (size_t i = 0; i < positions.size(); ++i)
        heights[i] = HeightLocked(positions[i].lat, positions[i].lon);
    return heights;
}

std::vector<std::string> TerrainHeights::TakeMessages() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_srtm.TakeMessages();
}

double TerrainHeightAt(double latitude, double longitude) {
    return TerrainHeights::Instance().HeightAt(latitude, longitude);
}

std::vector<double> TerrainHeightsAt(const std::vector<wivGeoPos>& positions) {
    return TerrainHeights::Instance().HeightsAt(positions);
}

bool TerrainForTrackWithoutHeights(std::vector<TrackSample>& samples) {
    double height = 0;
    for (const TrackSample& s : samples) {
        // One sample with either kind of height is enough to leave the whole track alone.
        if (TrackHeightOf(s, true, &height) || TrackHeightOf(s, false, &height)) return false;
    }
    std::vector<wivGeoPos> positions(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) positions[i] = samples[i].pos;
    const std::vector<double> terrain = TerrainHeightsAt(positions);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i].pos.alt = std::isnan(terrain[i]) ? kGeoNoValue : terrain[i];
    return true;
}
