// wivLinkIndex_C: the link records (tags, file links, style links and user field values) of an
// open store by the object they start from and by the object they end at, so that an object's
// values and links, and the links to a file record, are found without a walk over every link
// record of the store; and records of other kinds by the one object they refer to (the
// properties of an owner, the view points that show a placemark), which the store keys.
//
// Entries are noted when a link record is written and dropped lazily: a record that was
// deleted, or reused for another object, is taken out the next time its old object is asked
// for. Each object's entries stay in id order, the order the walk over the kind gave.
//
// Most objects have one record of a kind (a placemark's style link, its view point), so each
// table keeps a key and its one record side by side in one open-addressed array, sixteen bytes
// an entry; only a key with more records (a placemark's two start-time properties, the values
// of a field definition) has a list of its own. A project of a million placemarks keeps its
// index in a few arrays rather than in millions of small allocations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

struct wivObject_C;

// The records an index entry holds, in id order: valid until the index next changes.
class wivLinkList {
  public:
    wivLinkList() = default;
    explicit wivLinkList(wivObject_C* one) : m_one(one), m_size(one ? 1 : 0) {}
    explicit wivLinkList(const std::vector<wivObject_C*>& many)
        : m_many(many.data()), m_size(many.size()) {}

    wivObject_C* const* begin() const { return m_many ? m_many : &m_one; }
    wivObject_C* const* end() const { return begin() + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    wivObject_C* front() const { return *begin(); }
    wivObject_C* operator[](size_t i) const { return begin()[i]; }

  private:
    wivObject_C* m_one = nullptr;
    wivObject_C* const* m_many = nullptr;
    size_t m_size = 0;
};

class wivLinkIndex_C {
  public:
    // The key of the records of a kind that refer to (objKind, id).
    static uint64_t Key(int kind, int objKind, uint32_t id) {
        return uint64_t(uint8_t(kind)) << 40 | uint64_t(uint8_t(objKind)) << 32 | id;
    }
    // The key under which a record is kept: the object it refers to now.
    using KeyFn = uint64_t (*)(const wivObject_C* obj);

    void Clear() {
        m_links.Clear();
        m_linksTo.Clear();
        m_related.Clear();
    }
    // Enters a live link record under its start object and under its end object; a record
    // already there stays once.
    void Note(wivObject_C* link);
    // The live records of the kind that start at (startKind, startId), in id order.
    wivLinkList Find(int kind, int startKind, uint32_t startId);
    // The live records of the kind that end at (endKind, endId), in id order.
    wivLinkList FindTo(int kind, int endKind, uint32_t endId);
    // Enters a live record of another kind under the key keyOf gives it.
    void NoteRelated(wivObject_C* obj, KeyFn keyOf);
    // The live records entered under the key whose keyOf still gives that key, in id order.
    wivLinkList FindRelated(uint64_t key, KeyFn keyOf);
    // Takes the records out of every entry: they are about to leave memory.
    void Drop(const std::vector<const wivObject_C*>& records);

  private:
    // Keys and their records, in one array of slots probed linearly from the key's home.
    class Table {
      public:
        void Clear();
        void Enter(uint64_t key, wivObject_C* obj);
        // The entries under the key after those that no longer belong there were dropped.
        wivLinkList Lookup(uint64_t key, KeyFn keyOf);
        void Drop(const std::unordered_set<const wivObject_C*>& gone);

      private:
        static constexpr uint64_t kFree = ~uint64_t{0};
        // A record, or (odd) the number of a list of m_lists times two plus one.
        struct Slot {
            uint64_t key = kFree;
            uintptr_t value = 0;
        };
        static bool IsList(uintptr_t value) { return value & 1; }
        size_t Home(uint64_t key) const;
        // The slot of the key, or the free slot where it would go.
        size_t Probe(uint64_t key) const;
        void Grow();
        // Empties the slot, moving the slots after it in its run back so that each stays
        // reachable from its home.
        void Remove(size_t at);
        std::vector<wivObject_C*>& List(uintptr_t value) { return m_lists[value >> 1]; }
        uintptr_t NewList();

        std::vector<Slot> m_slots;  // a power of two of them, or none
        size_t m_used = 0;
        std::vector<std::vector<wivObject_C*>> m_lists;
        std::vector<size_t> m_freeLists;
    };

    static uint64_t StartKey(const wivObject_C* link);
    static uint64_t EndKey(const wivObject_C* link);

    Table m_links;
    Table m_linksTo;
    Table m_related;
};
