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
// Most objects have one record of a kind (a placemark's style link, its view point), so an
// entry is one word: the record itself; a key with two records (a placemark's two start-time
// properties, made one after the other) keeps both in that word where the second lies near the
// first, else a run of two places in pages of such runs shared by the table, and only a key
// with more (the values of a field definition) has a list of its own. Ids of a kind are handed
// out from 1 on, so the entries of the objects of one kind (for one kind of record) lie in an
// array indexed by the object's id, eight bytes an object; a key whose id lies far beyond the
// others of its kind (a link to an object that never was) goes to one open-addressed array of
// keys beside their entries, twelve bytes an entry, shared by the kinds. A project of a million
// placemarks keeps its index in a few arrays rather than in millions of small allocations. The
// arrays grow where they lie: an array by id keeps its pages, and the keyed array moves its
// entries to their places in the larger array without a second array beside it.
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
    explicit wivLinkList(wivObject_C* one) : m_few{one, nullptr}, m_size(one ? 1 : 0) {}
    wivLinkList(wivObject_C* first, wivObject_C* second) : m_few{first, second}, m_size(2) {}
    wivLinkList(wivObject_C* const* many, size_t size) : m_many(many), m_size(size) {}

    wivObject_C* const* begin() const { return m_many ? m_many : m_few; }
    wivObject_C* const* end() const { return begin() + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    wivObject_C* front() const { return *begin(); }
    wivObject_C* operator[](size_t i) const { return begin()[i]; }

  private:
    // One or two records held here, when the index keeps them in one word.
    wivObject_C* m_few[2] = {nullptr, nullptr};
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
    // Whether a live record of the kind ends at (endKind, endId) that does not start at
    // (exceptKind, exceptId) (no kind 0: any counts). A long run of records (a style that the
    // placemarks of an import share) is looked at from its end, its dead records there taken
    // out, rather than sifted whole: deleting each of a million such placemarks asks it once.
    bool AnyTo(int kind, int endKind, uint32_t endId, int exceptKind = 0, uint32_t exceptId = 0);
    // Enters a live record of another kind under the key keyOf gives it.
    void NoteRelated(wivObject_C* obj, KeyFn keyOf);
    // The live records entered under the key whose keyOf still gives that key, in id order.
    wivLinkList FindRelated(uint64_t key, KeyFn keyOf);
    // Takes the records out of every entry: they are about to leave memory.
    void Drop(const std::vector<const wivObject_C*>& records);

  private:
    // Keys and their records: by id in an array for each kind of key, else in one array of
    // slots probed linearly from the key's home.
    class Table {
      public:
        Table() = default;
        ~Table() { Clear(); }
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;

        void Clear();
        void Enter(uint64_t key, wivObject_C* obj);
        // The entries under the key after those that no longer belong there were dropped.
        wivLinkList Lookup(uint64_t key, KeyFn keyOf);
        // Whether an entry under the key still belongs there and is not one that other says;
        // a list is looked at from its end.
        template <class Other>
        bool Any(uint64_t key, KeyFn keyOf, const Other& other);
        void Drop(const std::unordered_set<const wivObject_C*>& gone);

      private:
        // No key is 0: every kind has a number from 1.
        static constexpr uint64_t kFree = 0;
        // Marks a key whose entry waits for its place while the array is made anew (keys take
        // 48 bits, and no kind number reaches 128).
        static constexpr uint64_t kMoving = uint64_t{1} << 47;
        static constexpr size_t kRunRecords = 2;
        static constexpr size_t kPageRuns = 1024;
        // A record; or (value & 3 == 2) the number of a run times four plus two, its records
        // in its first places, the rest null; or (value & 3 == 1) the number of a list of
        // m_lists times four plus one; or (value & 3 == 3, only in a column) two records
        // packed (Pack).
        // Twelve bytes: the key's 48 bits and the value's 48 (records lie at user-space
        // addresses, which take 47 bits on the 64-bit systems built for).
        struct Slot {
            uint32_t low;    // the key's low 32 bits
            uint32_t high;   // the key's bits 32 to 47, then the value's bits 32 to 47
            uint32_t value;  // the value's low 32 bits
            Slot() = default;
            Slot(uint64_t key, uintptr_t v)
                : low(static_cast<uint32_t>(key)),
                  high(static_cast<uint32_t>(key >> 32 & 0xFFFF) |
                       static_cast<uint32_t>(uint64_t{v} >> 32 << 16)),
                  value(static_cast<uint32_t>(v)) {}
            uint64_t Key() const { return uint64_t{high & 0xFFFF} << 32 | low; }
            uintptr_t Value() const {
                return static_cast<uintptr_t>(uint64_t{high >> 16} << 32 | value);
            }
            void SetKey(uint64_t key) {
                low = static_cast<uint32_t>(key);
                high = (high & 0xFFFF0000u) | static_cast<uint32_t>(key >> 32 & 0xFFFF);
            }
            void SetValue(uintptr_t v) {
                high = (high & 0xFFFF) | static_cast<uint32_t>(uint64_t{v} >> 32 << 16);
                value = static_cast<uint32_t>(v);
            }
        };
        static_assert(sizeof(Slot) == 12, "an entry takes twelve bytes");
        struct Run {
            wivObject_C* records[kRunRecords];
        };
        static bool IsRun(uintptr_t value) { return (value & 3) == 2; }
        static bool IsList(uintptr_t value) { return (value & 3) == 1; }
        static bool IsPacked(uintptr_t value) { return (value & 3) == 3; }
        // Two records in id order in one word, or 0 when they do not fit: the first's address
        // in eighths in bits 2 to 45, the distance from it to the second in eighths (signed) in
        // bits 46 to 63. Records made one after the other lie a record apart.
        static uintptr_t Pack(wivObject_C* first, wivObject_C* second);
        static wivObject_C* PackedFirst(uintptr_t value);
        static wivObject_C* PackedSecond(uintptr_t value);
        size_t Home(uint64_t key) const;
        // The slot of the key, or the free slot where it would go.
        size_t Probe(uint64_t key) const;
        // Doubles the array; false without memory.
        bool Grow();
        // Puts every entry whose key is marked kMoving at its place from its home, where the
        // slots before it are taken by entries already placed: no probe passes a free slot.
        void Place(size_t marked);
        // Empties the slot, moving the slots after it in its run back so that each stays
        // reachable from its home.
        void Remove(size_t at);
        // Gives back the run or list of the value.
        void Release(uintptr_t value);
        // The entries of one kind of key (the key's bits 32 to 47) by the key's id.
        struct Column {
            uint32_t kinds = 0;  // the key's bits 32 to 47
            uint32_t size = 0;   // ids below it have a place
            uint32_t used = 0;   // places that hold an entry
            uint32_t keyed = 0;  // entries of these kinds in the slots
            uintptr_t* values = nullptr;
        };
        // Ids below it always have a place by id; beyond it an array grows only to hold an id
        // below four times the entries of its kinds.
        static constexpr uint32_t kColumnStart = 1024;
        static uint32_t KindsOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
        // The column of the key's kinds, or null.
        Column* ColumnOf(uint64_t key);
        // The same, made when there is none.
        Column& MakeColumn(uint64_t key);
        // Whether the key's id has a place in its column, the column grown to hold it where
        // the entries of its kinds are dense enough; false when it stays in the slots (or with
        // no memory for the column).
        bool Reach(Column& column, uint64_t key);
        // Adds the record to a taken entry's value, keeping its records in id order, once; two
        // records are packed in the value where packs allows it and they fit (a slot keeps
        // only 48 bits of its value).
        void Add(uintptr_t& value, wivObject_C* obj, bool packs);
        void EnterSlot(uint64_t key, wivObject_C* obj);
        wivLinkList LookupSlot(uint64_t key, KeyFn keyOf);
        // The list of the key, or 0 when its records are not in a list.
        uintptr_t ListOf(uint64_t key);
        // Takes the records for which gone is true out of the value's records and returns how
        // many are left; a run or pair left with one record gives way to the record.
        template <class Gone>
        size_t Sift(uintptr_t& value, const Gone& gone);
        Run& RunOf(uintptr_t value) {
            return m_runs[(value >> 2) / kPageRuns][(value >> 2) % kPageRuns];
        }
        std::vector<wivObject_C*>& List(uintptr_t value) { return m_lists[value >> 2]; }
        // A free run, or 0 without memory.
        uintptr_t NewRun();
        uintptr_t NewList();
        wivLinkList Records(uintptr_t value);

        Slot* m_slots = nullptr;  // m_size of them, a power of two, or none
        size_t m_size = 0;
        size_t m_used = 0;
        // Pages of kPageRuns runs.
        std::vector<Run*> m_runs;
        size_t m_runCount = 0;
        std::vector<uint32_t> m_freeRuns;
        std::vector<std::vector<wivObject_C*>> m_lists;
        std::vector<size_t> m_freeLists;
        // Few: one for each kind of record and kind of object it refers to.
        std::vector<Column> m_columns;
        size_t m_lastColumn = 0;  // the one found last
    };

    static uint64_t StartKey(const wivObject_C* link);
    static uint64_t EndKey(const wivObject_C* link);

    Table m_links;
    Table m_linksTo;
    Table m_related;
};
