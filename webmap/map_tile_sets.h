// The local tile sets of the process: each opened once, when a map first needs it, and kept open
// while the options list it, so that the pages' tile requests (on other threads) find it by its
// id. A set that cannot serve is not tried again until it leaves the list.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "webmap/local_tile_set.h"

struct OfferedTileSet {
    // The layer's word on the program's tile scheme, the same for the same path in every run.
    std::string id;
    TileSetInfo info;
};

class MapTileSets {
  public:
    static MapTileSets& Instance();

    // The sets at these paths that can serve, in their order; the others of earlier lists are
    // closed. What opening one found (why it cannot serve, what was left aside) is traced, once.
    std::vector<OfferedTileSet> Use(const std::vector<std::u16string>& paths);
    // The open set of the id, kept alive for the caller's read; null when none is open.
    std::shared_ptr<LocalTileSet> Find(const std::string& id);

    static std::string IdOf(const std::u16string& path);

  private:
    struct Slot {
        std::string id;
        std::shared_ptr<LocalTileSet> set;
    };

    std::mutex m_mutex;
    std::map<std::u16string, Slot> m_byPath;
};
