// A tile server on 127.0.0.1 for the map pages: "/z/x/y.png" answers a generated 256-pixel PNG
// whose colour follows the tile's numbers, cacheable for a day; every other path is not there.
#pragma once

#include "tests/fakes/loopback_server.h"

class FakeTileServer : public LoopbackServer {
    Q_OBJECT

  public:
    FakeTileServer();
    // The tile address to put into the option: "http://127.0.0.1:port/{z}/{x}/{y}.png".
    QString TileUrl() const;
    // The tile paths asked for so far.
    QStringList TileRequests() const;
};
