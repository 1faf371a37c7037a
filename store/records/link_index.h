// wivLinkIndex_C: the link records (tags, file links, style links and user field values) of an
// open store by the object they start from and by the object they end at, so that an object's
// values and links, and the links to a file record, are found without a walk over every link
// record of the store; and records of other kinds by the one object they refer to (the
// properties of an owner, the view points that show a placemark), which the store keys.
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
    // The key of the records of a kind that refer to (objKind, id).
    static uint64_t Key(int kind, int objKind, uint32_t id) {
        return uint64_t(uint8_t(kind)) << 40 | uint64_t(uint8_t(objKind)) << 32 | id;
    }
    // The key under which a record is kept: the object it refers to now.
    using KeyFn = uint64_t (*)(const wivObject_C* obj);

    void Clear() {
        m_links.clear();
        m_linksTo.clear();
        m_related.clear();
    }
    // Enters a live link record under its start object and under its end object; a record
    // already there stays once.
    void Note(wivObject_C* link);
    // The live records of the kind that start at (startKind, startId), in id order.
    const std::vector<wivObject_C*>& Find(int kind, int startKind, uint32_t startId);
    // The live records of the kind that end at (endKind, endId), in id order.
    const std::vector<wivObject_C*>& FindTo(int kind, int endKind, uint32_t endId);
    // Enters a live record of another kind under the key keyOf gives it.
    void NoteRelated(wivObject_C* obj, KeyFn keyOf);
    // The live records entered under the key whose keyOf still gives that key, in id order.
    const std::vector<wivObject_C*>& FindRelated(uint64_t key, KeyFn keyOf);
    // Takes the records out of every entry: they are about to leave memory.
    void Drop(const std::vector<const wivObject_C*>& records);

  private:
    using Map = std::unordered_map<uint64_t, std::vector<wivObject_C*>>;

    static uint64_t StartKey(const wivObject_C* link);
    static uint64_t EndKey(const wivObject_C* link);
    static void Enter(Map& map, uint64_t key, wivObject_C* link);
    // The entries under the key after those that no longer belong there were dropped.
    static const std::vector<wivObject_C*>& Lookup(Map& map, uint64_t key, KeyFn keyOf);

    Map m_links;
    Map m_linksTo;
    Map m_related;
};
