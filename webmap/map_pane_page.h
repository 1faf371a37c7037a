// The page of the map pane: the page data and the HTML page made from the open project and what
// the pane hands in. The page loads the program's own page scripts from its web folder (the map
// library among them) and carries the project as script globals: the option object
// gvoInitOption, the placemarks as one table gvoPlaceTable and the lines gvoaLines.
#pragma once

#include <string>
#include <vector>

#include "store/records/store_db.h"
#include "webmap/map_page_data.h"
#include "webmap/map_tile_layers.h"

class quvoWTextBuf_C;
class wivProjectDB;

struct MapPaneInputs {
    // The open project; null (or not open) shows an empty map.
    wivProjectDB* db = nullptr;
    // The shared viewport's view.
    int viewZoom = 0;
    double viewLat = 0.0;
    double viewLon = 0.0;
    // A map view status text whose fields replace the viewport's; null for none.
    const char16_t* status = nullptr;
    // The page shows all of the project's lines and placemarks on load (data newly loaded);
    // otherwise it keeps the start view unless all of them lie outside it.
    bool fitToTrack = true;
    int photoCount = 0;
    int serverId = 0;
    int languageIndex = 0;
    // Positions move onto the China map.
    bool chinaMap = false;
    bool screenCapture = false;
    int width = 800;
    int height = 600;
    // The URL of the folder that holds "web/", ending in '/' (FileUrl).
    std::u16string webBase;
    // The program's data folder, ending in '/'.
    std::u16string productPath;
    // The tile address ({z}, {x}, {y}; http or https only), empty for no tiles, and the credit
    // shown with them.
    std::u16string tileUrl;
    std::u16string tileAttribution;
    // The layers of tiles the page offers through the program (then it fetches nothing of
    // tileUrl itself), and the one it shows.
    std::vector<MapTileLayer> tileLayers;
    std::string chosenLayer;
};

class MapPanePage {
  public:
    // Pages start here when there is nothing to show.
    static constexpr double kEmptyStartLat = 45.0;
    static constexpr double kEmptyStartLon = 10.0;
    static constexpr int kEmptyStartZoom = 2;
    // Pages open no closer than this.
    static constexpr int kMaxStartZoom = 15;

    // Lists the project's lines and placemarks and fills the page data.
    explicit MapPanePage(const MapPaneInputs& inputs);
    MapPanePage(const MapPanePage&) = delete;
    MapPanePage& operator=(const MapPanePage&) = delete;

    const MapPageData& Data() const { return m_data; }
    // Appends the whole page; false when the buffer could not grow.
    bool Write(quvoWTextBuf_C& page) const;
    // Appends the values a loaded page of the same frame takes its data anew from
    // (appTakeData): the placemark table, the array of line records and whether to fit the
    // map to them; false when the buffer could not grow.
    bool WriteData(quvoWTextBuf_C& values) const;
    // Whether a page written from one set of inputs can take the data of one written from the
    // other in its place: all but the view, the data and the layer of tiles shown are the same.
    static bool SameFrame(const MapPaneInputs& one, const MapPaneInputs& other);

  private:
    bool HasProject() const;
    void FillData();
    bool WriteOptions(quvoWTextBuf_C& page) const;
    bool WriteTable(quvoWTextBuf_C& page) const;
    bool WriteLineArray(quvoWTextBuf_C& page) const;

    const MapPaneInputs& m_in;
    wivObjList m_lines;
    wivObjList m_pois;
    int m_zoom = 0;
    MapPageData m_data;
};

// The next page file name of the process, "GMapV3TmpFile0.htm" to "GMapV3TmpFile4.htm" in turn,
// appended to the folder (which ends in '/').
std::u16string MapPane_NextPageFile(const std::u16string& folder);
// The credit the tile server asks for: the OpenStreetMap one for its servers, else none.
std::u16string MapPane_TileAttribution(const std::u16string& tileUrl);
// The option's tile address when it can go on a page: http or https with {z}, {x} and {y};
// empty otherwise.
std::u16string MapPane_UsableTileUrl(const std::u16string& tileUrl);
