/*
 * Keeps the process's open tile sets by path in a map that Use rebuilds on every call: a path
 * still listed carries its slot over, a new one is opened, and the rest is dropped. One mutex
 * guards the map in Use and Find, so a lookup waits while sets are being opened.
 */
#include "webmap/map_tile_sets.h"

#include "platform/utf16.h"
#include "webmap/tile_address.h"
#include "webmap/tile_trace.h"

MapTileSets& MapTileSets::Instance() {
    static MapTileSets sets;
    return sets;
}

std::string MapTileSets::IdOf(const std::u16string& path) {
    return TileLayerWord('t', platform::ToUtf8(path));
}

std::vector<OfferedTileSet> MapTileSets::Use(const std::vector<std::u16string>& paths) {
    std::vector<OfferedTileSet> offered;
    std::map<std::u16string, Slot> kept;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::u16string& path : paths) {
        if (kept.count(path)) continue;
        auto known = m_byPath.find(path);
        Slot slot;
        if (known != m_byPath.end()) {
            slot = known->second;
        } else {
            slot.id = IdOf(path);
            std::vector<std::u16string> notes;
            slot.set = LocalTileSet::Open(path, notes);
            const std::u16string what = slot.set ? u">>Tile set " : u">>Tile set left out: ";
            for (const std::u16string& note : notes) {
                TileTrace(what + path + u": " + note + u"\n");
            }
        }
        // A set that failed to open is not offered, but its slot with the null pointer is kept, so
        // the next call finds the path known and neither opens nor traces it again.
        if (slot.set) offered.push_back({slot.id, slot.set->Info()});
        kept[path] = std::move(slot);
    }
    // This gives up the map's share of the dropped sets; one that Find handed out lives on until
    // its reader releases it.
    m_byPath = std::move(kept);
    return offered;
}

std::shared_ptr<LocalTileSet> MapTileSets::Find(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_byPath) {
        if (entry.second.set && entry.second.id == id) return entry.second.set;
    }
    return nullptr;
}
