// wivLinkIndex_C: the link records (tags, file links, style links and user field values) of an
// open store by the object they start from, so that an object's values and links are found
// without a walk over every link record of the store.
//
// Entries are noted when a link record is written and dropped lazily: a record that was
// deleted, or reused for another object, is taken out the next time its old object is asked
// for. Each object's entries stay in id order, the order the walk over the kind gave.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct wivObject_C;

class wivLinkIndex_C {
  public:
    void Clear() { m_links.clear(); }
    // Enters a live link record under its start object; a record already there stays once.
    void Note(wivObject_C* link);
    // The live records of the kind that start at (startKind, startId), in id order.
    const std::vector<wivObject_C*>& Find(int kind, int startKind, uint32_t startId);

  private:
    static uint64_t Key(int kind, int startKind, uint32_t startId) {
        return uint64_t(uint8_t(kind)) << 40 | uint64_t(uint8_t(startKind)) << 32 | startId;
    }

    std::unordered_map<uint64_t, std::vector<wivObject_C*>> m_links;
};
