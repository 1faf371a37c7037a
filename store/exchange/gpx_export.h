// GPX export of a project's lines (as tracks or routes) and POIs (as waypoints).
#pragma once

#include "store/records/store_db.h"

class wivExportExtras_A;
struct wivFieldDef_C;
struct wivTime;

// How a GPX export writes.
struct GpxExportOptions {
    // The POIs' values of these fields become their descriptions and extType texts.
    const wivFieldDef_C* descriptionField = nullptr;
    const wivFieldDef_C* typeField = nullptr;
    int variant = 0;  // of the writer (see gpx_writer.h)
    // Routes instead of tracks.
    bool asRoutes = false;
    // Only waypoints with a zoom level of 0 or more.
    bool simplified = false;
    // The China map's offset taken off positions inside its grid.
    bool removeChinaOffset = false;
    // Stands in for the current time in the header.
    const wivTime* headerTime = nullptr;
    // The caller's values of each line, written into the extensions of its track's first point
    // (tracks only), each element declaring the caller's namespace: GPX 1.1 lets a track point's
    // extensions hold elements of any namespace, and readers keep what they do not know there.
    const wivExportExtras_A* extras = nullptr;
};

// Writes the lines (kind 11, in list order) and the POIs (kind 9, as waypoints before them). Each
// point goes out with its own height: the barometric one in a line that has barometric heights
// (where the point has one), else its GPS height. The result is that of saving the file.
bool ExportTracksGpx(const char16_t* path, const wivObjList& lines, const wivObjList& pois,
                     const GpxExportOptions& options);
