// The map pages' tiles on the program's own scheme (tile_address.h), for every page of the
// program's browser profile: a local set's tile is read on a worker thread from the set opened
// once (map_tile_sets.h), an online tile comes through the disk cache (online_tiles.h). A page
// never reaches a file or a server of its own choosing: the address names a layer and a tile,
// and the program decides what that is. Tiles that a set holds but cannot show are skipped and
// traced; the page draws on without them. The overlays' tiles are drawn by the program
// (overlay_tiles.h).
#pragma once

#include <QThreadPool>
#include <QWebEngineUrlSchemeHandler>
#include <map>
#include <set>
#include <string>

class OnlineTiles;
class OverlayTiles;
struct TileRead;

class TileSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

  public:
    // Makes the scheme known to the web engine; before the engine starts (the first profile).
    static void RegisterScheme();

    explicit TileSchemeHandler(QObject* parent = nullptr);
    ~TileSchemeHandler() override;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    void Answer(QWebEngineUrlRequestJob* job, const TileRead& tile, const std::u16string& path);
    void TraceSkip(const TileRead& tile, const std::u16string& path);

    QThreadPool m_workers;
    OnlineTiles* m_online;
    OverlayTiles* m_overlays;
    // The reasons of the skipped tiles traced so far, by set: each broken tile is traced once,
    // a set of many only for its first few, not at every move of the map.
    std::map<std::u16string, std::set<std::u16string>> m_skipsTraced;
};
