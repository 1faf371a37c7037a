/*
 * Keeps one slot for each listed path and fills it from a thread of its own. Use starts a thread
 * for each new path, waits a short time on m_opened and offers what has opened; Open stores its
 * result in the slot and wakes the waiting list, or calls the sink if that list has given up. Find
 * serves readers on other threads from the same slots. m_mutex guards the slots, the openers and
 * the sink, and is not held while a set is being opened.
 */
#include "webmap/tiles/map_tile_sets.h"

#include <chrono>
#include <set>

#include "platform/utf16.h"
#include "webmap/tiles/tile_address.h"
#include "webmap/tiles/tile_trace.h"

MapTileSets& MapTileSets::Instance() {
    static MapTileSets sets;
    return sets;
}

MapTileSets::~MapTileSets() {
    // Set before taking the lock, so that openings under way can already give up while this waits
    // for it.
    m_stop = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_lateSink = nullptr;
    // The threads take the lock to give their sets: joined without it.
    std::list<Opener> openers = std::move(m_openers);
    lock.unlock();
    for (Opener& opener : openers) opener.thread.join();
}

std::string MapTileSets::IdOf(const std::u16string& path) {
    return TileLayerWord('t', platform::ToUtf8(path));
}

void MapTileSets::SetLateSink(std::function<void()> sink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lateSink = std::move(sink);
}

void MapTileSets::Open(std::u16string path, int opening, Opener* opener) {
    std::vector<std::u16string> notes;
    std::shared_ptr<LocalTileSet> set = LocalTileSet::Open(path, notes, &m_stop);
    std::function<void()> sink;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set even when the result is dropped below, or JoinDone would never collect the thread.
        opener->done = true;
        auto slot = m_byPath.find(path);
        // A path taken off the list (and perhaps put back, opening anew) meanwhile takes nothing.
        if (slot == m_byPath.end() || slot->second.opening != opening) return;
        slot->second.opening = 0;
        slot->second.set = std::move(set);
        slot->second.notes = std::move(notes);
        if (slot->second.late && !m_stop) sink = m_lateSink;
    }
    m_opened.notify_all();
    // Called without the lock, yet the sink must not call back into Use or Find on this thread:
    // JoinDone may be holding the lock while it joins it.
    if (sink) sink();
}

void MapTileSets::JoinDone() {
    for (auto it = m_openers.begin(); it != m_openers.end();) {
        if (!it->done) {
            ++it;
            continue;
        }
        // Done under the lock: what is left of the thread takes no lock.
        it->thread.join();
        it = m_openers.erase(it);
    }
}

std::vector<OfferedTileSet> MapTileSets::Use(const std::vector<std::u16string>& paths) {
    std::unique_lock<std::mutex> lock(m_mutex);
    JoinDone();
    std::map<std::u16string, Slot> kept;
    std::vector<int> started;
    for (const std::u16string& path : paths) {
        if (kept.count(path)) continue;
        auto known = m_byPath.find(path);
        if (known != m_byPath.end()) {
            kept[path] = std::move(known->second);
            continue;
        }
        Slot& slot = kept[path];
        slot.id = IdOf(path);
        // Counting starts at 1, which leaves 0 to mean that a slot is not opening.
        slot.opening = ++m_openings;
        started.push_back(slot.opening);
        m_openers.emplace_back();
        // List elements stay where they are as others come and go, so the thread may keep this
        // pointer until it is joined.
        Opener* opener = &m_openers.back();
        opener->thread = std::thread(&MapTileSets::Open, this, path, slot.opening, opener);
    }
    // Must come before the wait, which releases the lock: the openers look for their slots here.
    // Sets no longer listed close now, unless a reader still holds one.
    m_byPath = std::move(kept);
    // Looks only at openings this call started, so a slow set from an earlier list does not hold
    // up each later one.
    const auto stillOpening = [&] {
        for (const auto& entry : m_byPath) {
            for (int opening : started) {
                if (entry.second.opening == opening) return true;
            }
        }
        return false;
    };
    m_opened.wait_for(lock, std::chrono::milliseconds(kOpenWaitMs),
                      [&] { return !stillOpening(); });
    std::vector<OfferedTileSet> offered;
    std::vector<std::u16string> lines;
    std::set<std::u16string> listed;
    for (const std::u16string& path : paths) {
        if (!listed.insert(path).second) continue;
        Slot& slot = m_byPath[path];
        if (slot.opening) {
            slot.late = true;
            continue;
        }
        const std::u16string what = slot.set ? u">>Tile set " : u">>Tile set left out: ";
        for (const std::u16string& note : slot.notes) lines.push_back(what + path + u": " + note);
        slot.notes.clear();
        if (slot.set) offered.push_back({slot.id, slot.set->Info()});
    }
    // Tracing waits until the lock is free, so it does not hold up tile reads in Find.
    lock.unlock();
    for (const std::u16string& line : lines) TileTrace(line + u"\n");
    return offered;
}

std::shared_ptr<LocalTileSet> MapTileSets::Find(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_byPath) {
        if (entry.second.set && entry.second.id == id) return entry.second.set;
    }
    return nullptr;
}
