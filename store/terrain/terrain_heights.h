// Terrain heights under points, from the sources the user set: the SRTM tiles of a folder
// (srtm_tiles.h) first, then the elevation tiles of the workspace and their server
// (elevation_tiles.h). A point that no source has a height for has none, NaN, never 0 m: sea
// level is a height, a missing tile is not.
//
// One process-wide source, safe to ask from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "store/terrain/srtm_tiles.h"
#include "store/values/geo_pos.h"
#include "store/values/track_profile.h"

class TerrainHeights {
  public:
    static TerrainHeights& Instance();

    // The folder of SRTM tiles; empty: none. Its tiles are listed anew, also for the same folder.
    void SetSrtmFolder(const std::string& folder);
    std::string SrtmFolder();

    // The height at the point in metres, NaN for none.
    double HeightAt(double latitude, double longitude);
    // The height under each position (pos.lat, pos.lon), NaN for none; its altitude is not read.
    std::vector<double> HeightsAt(const std::vector<wivGeoPos>& positions);
    // The files refused since the last call, a text each.
    std::vector<std::string> TakeMessages();

  private:
    double HeightLocked(double latitude, double longitude);

    std::mutex m_lock;
    SrtmTileSet m_srtm;
};

// The same of the process's one source: the terrain height under each position, NaN for none.
double TerrainHeightAt(double latitude, double longitude);
std::vector<double> TerrainHeightsAt(const std::vector<wivGeoPos>& positions);

// A track whose points have no height at all, neither GPS nor barometric, climbs by the terrain
// under it: each sample's GPS height becomes the terrain's there (kGeoNoValue where there is
// none). Only the samples change, never the store. False, with nothing changed, for a track
// with heights of its own.
bool TerrainForTrackWithoutHeights(std::vector<TrackSample>& samples);
