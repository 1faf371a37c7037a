// The options of the terrain heights and of the climb, under the tracker's options key, which
// the planner reads too: "SrtmFolder", the folder of SRTM height tiles (empty: none);
// "ElevationTileServer", the address of the elevation tile server (empty: none, no download);
// "ClimbHysteresisGps" and "ClimbHysteresisBaro", how far heights must turn before the climb
// counts the turn, in metres (5 and 2; a stored value below 0 or above 100 gives the default).
#pragma once

#include <string>

#include "store/values/track_figures.h"

struct TerrainOptions_S {
    std::u16string srtmFolder;
    std::u16string elevationServer;
    ClimbHysteresis hysteresis;
};

TerrainOptions_S Opt_GetTerrainOptions();
void Opt_SetTerrainOptions(const TerrainOptions_S& options);

// Hands the stored options to the terrain heights and the climb of the process: the SRTM folder
// (its tiles listed anew), the elevation tiles of the workspace folder where their server is
// set, and the climb's hysteresis. Whether the hysteresis changed: activities climb anew then.
bool ApplyTerrainOptions(const std::u16string& workspace);
// Stores and applies the options; where the hysteresis changed, the activities of the open
// project's tracks climb anew at once (the others when their tracks are next opened).
void SaveTerrainOptions(const TerrainOptions_S& options);
