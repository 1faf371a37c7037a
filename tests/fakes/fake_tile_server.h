// A tile server on 127.0.0.1 for the map pages: "/z/x/y.png" answers a generated 256-pixel PNG
// whose colour follows the tile's numbers, with an ETag of its own and cacheable for a day unless
// the test sends other cache headers; a request that names the tile's ETag (If-None-Match) is
// answered "304 Not Modified". Every other path is not there.
#pragma once

#include <QRgb>

#include "tests/fakes/loopback_server.h"

class FakeTileServer : public LoopbackServer {
    Q_OBJECT

  public:
    FakeTileServer();
    // The tile address to put into the option: "http://127.0.0.1:port/{z}/{x}/{y}.png".
    QString TileUrl() const;
    // The tile paths asked for so far.
    QStringList TileRequests() const;
    // The header lines (each ending in CR LF) the tiles and their 304 answers go with.
    void SetCacheHeaders(const QByteArray& lines) { m_cacheHeaders = lines; }
    // The paths of the tiles that went out whole, and of those confirmed unchanged (304).
    const QStringList& Pictures() const { return m_pictures; }
    const QStringList& NotModified() const { return m_notModified; }
    // The colour of a tile's picture.
    static QRgb TileColour(int z, int x, int y);

  private:
    QByteArray m_cacheHeaders = "Cache-Control: public, max-age=86400\r\n";
    QStringList m_pictures;
    QStringList m_notModified;
};
