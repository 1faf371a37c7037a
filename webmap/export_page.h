// The project as a map page that opens in any browser without the program and without a
// network: the page file, and beside it its asset folder ("<title>.files") with the program's
// page scripts, the map library, icons and reduced photo copies. The saved form links the
// scripts in the asset folder; the archive form copies them into the page, draws the lines as
// vector paths and lists every photo copy as a picture, so that a web archive of the page, which
// opens without running scripts, still holds the markers, the lines and the photos.
#pragma once

#include <functional>
#include <string>

#include "store/records/store_db.h"

class wivPageMedia_A;
class wivProjectDB;

struct ExportPageInputs {
    // The open project; null or closed writes an empty map.
    wivProjectDB* db = nullptr;
    // The shared viewport's view.
    int viewZoom = 0;
    double viewLat = 0.0;
    double viewLon = 0.0;
    bool chinaMap = false;
    int languageIndex = 0;
    // The program's folder that holds "web/", ending in '/'.
    std::u16string resources;
    // The tile address (MapPane_UsableTileUrl) and its credit; empty for no tiles.
    std::u16string tileUrl;
    std::u16string tileAttribution;
    // The file records of the photo library's photos, in library order; null for none.
    const wivObjList* photoRecords = nullptr;
    const wivPageMedia_A* media = nullptr;
    // Writes "p<id>.jpg" and "t<id>.jpg" of every photo into the asset folder (ending in '/');
    // empty writes none.
    std::function<void(const std::u16string& assetFolder)> copyPhotos;
};

// Writes the page at pagePath (in folder, which ends in '/') with its asset folder named after
// title. True when the page was written; an existing page stays as it was otherwise. Missing
// assets (a copy that failed) leave the page referring to them.
bool ExportPage_Write(const ExportPageInputs& in, const std::u16string& folder,
                      const std::u16string& pagePath, const std::u16string& title, bool archive);

// The asset folder's name of a page title.
std::u16string ExportPage_AssetFolderName(const std::u16string& title);
