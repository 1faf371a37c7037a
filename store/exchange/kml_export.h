// KML exports: the whole project for the globe viewer, and chosen tracks for the export
// command.
#pragma once

#include "store/exchange/kml_writer.h"
#include "store/records/store_db.h"

class wivExportExtras_A;
class wivPageMedia_A;
struct wivFieldDef_C;
class wivProjectDB;

// Styles (with icons under iconFolder), every POI as a placemark (pictures of its photos under
// photoFolder, named by the photo library's media), and a "Tracks" folder of every line.
bool wivProjectDB_ExportKml(wivProjectDB* db, const char16_t* path, const char16_t* photoFolder,
                            const char16_t* iconFolder, const wivPageMedia_A* media);

// What a caller of ExportTracksKml may add to its plain form.
struct KmlTrackOptions {
    // Adds the caller's values to each line's and each POI's placemark (ExtendedData).
    const wivExportExtras_A* extras = nullptr;
    // A POI's value of this field is its placemark's description, as it is, instead of the
    // info HTML of its values.
    const wivFieldDef_C* descriptionField = nullptr;
    wivKmlVersion version = wivKmlVersion::kKml20;
};

// The lines in start-time order, the POIs of their view points and of the list (false and no
// file when both lists are empty; POIs alone make a file of placemarks), and with withWaypoints a
// "WayPoints" folder of the logged points; simplified keeps only waypoints with a zoom level of 0
// or more. Of the project's styles, only those of the lines and POIs written go in.
bool ExportTracksKml(wivProjectDB* db, const char16_t* path, const wivObjList& lines,
                     const wivObjList& pois, bool withWaypoints, bool simplified,
                     const KmlTrackOptions& options = {});
