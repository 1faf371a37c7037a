// The local tile sets of the process: each opened once, when a map first needs it, and kept open
// while the options list it, so that the pages' tile requests (on other threads) find it by its
// id. A set that cannot serve is not tried again until it leaves the list.
//
// Sets are opened on threads of their own, never on the thread that lists them (the window's): a
// file may be large, slow or made to stall its reader. The list waits a little for the sets it
// starts opening, so that those that open at once are offered at once; one that takes longer is
// offered from the list after it has opened, and the sink set for it says so.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "webmap/tiles/local_tile_set.h"

struct OfferedTileSet {
    // The layer's word on the program's tile scheme, the same for the same path in every run.
    std::string id;
    TileSetInfo info;
};

class MapTileSets {
  public:
    // How long a list waits for the sets it starts opening.
    static constexpr int kOpenWaitMs = 500;

    static MapTileSets& Instance();

    MapTileSets() = default;
    // Gives up the openings under way and waits for their threads.
    ~MapTileSets();
    MapTileSets(const MapTileSets&) = delete;
    MapTileSets& operator=(const MapTileSets&) = delete;

    // Called on an opening's thread when a set the list stopped waiting for has opened (or was
    // found unable to serve), so that the maps list their sets again.
    void SetLateSink(std::function<void()> sink);

    // The sets at these paths that can serve, in their order; the others of earlier lists are
    // closed, and those still opening are left out. What opening one found (why it cannot
    // serve, what was left aside) is traced, once, by the list that first sees it opened.
    std::vector<OfferedTileSet> Use(const std::vector<std::u16string>& paths);
    // The open set of the id, kept alive for the caller's read; null when none is open.
    std::shared_ptr<LocalTileSet> Find(const std::string& id);

    static std::string IdOf(const std::u16string& path);

  private:
    struct Slot {
        std::string id;
        std::shared_ptr<LocalTileSet> set;
        // Which opening of the path fills the slot, while it is opening.
        int opening = 0;
        // The list that started the opening stopped waiting for it.
        bool late = false;
        std::vector<std::u16string> notes;
    };
    struct Opener {
        std::thread thread;
        bool done = false;
    };

    void Open(std::u16string path, int opening, Opener* opener);
    // Joins the threads of the openings that are over; m_mutex is held.
    void JoinDone();

    std::mutex m_mutex;
    std::condition_variable m_opened;
    std::map<std::u16string, Slot> m_byPath;
    std::list<Opener> m_openers;
    int m_openings = 0;
    std::atomic<bool> m_stop{false};
    std::function<void()> m_lateSink;
};
