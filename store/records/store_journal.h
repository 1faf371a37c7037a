// wivStoreJournal: what one edit did to the records of a store, kept so that the edit can be
// taken back exactly. While it records, the store's database layer hands it every record just
// before the record's row is first written, and every record the store makes; the journal keeps
// each such record as it was before the edit (its row as the file still holds it, since the
// record in memory may already carry the edit) and which records the edit made.
//
// Restore writes those rows back and gives the records their fields again: records the edit
// deleted come off the free list under their own ids, records it changed get their old fields,
// records it made go (a record made with a new id leaves no row behind). The file then holds
// what it held before the edit. A record whose id another object took in the meantime comes
// back under a new id, with the references among the restored records following it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class wivStore;
struct wivKindEntry;
struct wivObject_C;

class wivStoreJournal {
  public:
    // How a record came into the journal.
    enum class Origin : uint8_t {
        kKept,       // it was there (live or deleted) before the edit
        kMadeNew,    // the edit made it with an id never handed out before
        kMadeReused  // the edit made it from a deleted record
    };

    wivStoreJournal() = default;
    ~wivStoreJournal() { Stop(); }
    wivStoreJournal(const wivStoreJournal&) = delete;
    wivStoreJournal& operator=(const wivStoreJournal&) = delete;

    // Forgets what it kept and records the edits of the open store from now until Stop. False
    // (nothing recorded) for a store that is not open or already records into another journal.
    bool Start(wivStore* store);
    void Stop();
    bool IsRecording() const { return m_recording; }
    // Keeps the record as it is in memory now. The edit would otherwise cost a read of the row
    // when it first writes the record: for the many records an edit is known to change (the
    // points of a track), which must not have changes in memory that were never written.
    void Keep(const wivObject_C* obj);
    bool IsEmpty() const { return m_images.empty(); }
    // Whether the edit changed a row: made a record, or left one it kept otherwise than it
    // found it. Known once the edit ends (Stop); records kept or written back as they were are
    // no change.
    bool HasChanges() const { return m_changed; }
    // The store the edit was made in while it is still open as it was then; null otherwise.
    wivStore* GetStore() const;

    // Puts the records the edit changed back as they were. False, with nothing done, when the
    // store is no longer open as it was. What was kept stays until Clear or the next Start.
    bool Restore();
    // Whether every record the journal kept is as the journal last left it (at the end of the
    // edit, or of the last Restore): each one it left live still live with the same row, each
    // one it left deleted no matter how. False when the store is no longer open as it was. A
    // record that something else changed in the meantime would be overwritten by Restore, and an
    // edit run again would not run on the rows it ran on.
    bool IsAsLeft() const;
    // Notes the records as they are now as the state the journal leaves them in: for what is
    // done to them after Restore on its behalf (the lines rebuilt).
    void NoteState() {
        if (wivStore* store = GetStore()) NoteLeftState(store);
    }
    // Whether the last Restore had to give records other ids than they had.
    bool HasMoved() const { return !m_moved.empty(); }
    // Calls visit(kind, oldId, newId) for every record the last Restore gave another id.
    template <class Visit>
    void ForEachMoved(Visit&& visit) const {
        for (const auto& [key, id] : m_moved)
            visit(static_cast<uint8_t>(key >> 32), static_cast<uint32_t>(key), id);
    }
    void Clear();
    // The id the record of the kind that had the id before the edit has after Restore: the same
    // unless it had to come back under another.
    uint32_t RestoredId(uint8_t kind, uint32_t id) const;
    // Calls visit(kind, id, origin) for every record kept, ids as they were during the edit.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Image& image : m_images) visit(image.kind, image.id, image.origin);
    }

    // From the store: the row of the record is about to be written; the record is about to be
    // made into a live record (reused: it was a deleted one).
    void NoteWrite(const wivObject_C* obj);
    void NoteCreated(const wivObject_C* obj, bool reused);

  private:
    struct Image {
        uint8_t kind;
        Origin origin;
        bool deleted;       // before the edit
        bool deletedAfter;  // when the edit ended
        bool hasSides;      // side values follow the record's bytes
        bool liveLeft;      // live when the journal last left it
        uint32_t id;
        size_t offset;        // of the record's bytes in m_bytes
        uint64_t leftDigest;  // of its row then (wivStoreJournal::RowDigest)
    };

    // Marks the record seen; false when it was already.
    bool FirstSight(const wivObject_C* obj);
    // A new image of the record's bytes, with its side values: those given, else the pool's.
    Image& AddImage(const wivObject_C* obj, Origin origin, const double* storedSides);
    static uint64_t Key(uint8_t kind, uint32_t id) { return uint64_t{kind} << 32 | id; }
    void UnmakeRecords(wivStore* store);
    void RestoreRecords(wivStore* store);
    // Notes the state of every record kept, ids as they are after the last Restore.
    void NoteLeftState(wivStore* store);
    // Whether a record made or kept is not as the edit found it, now that it ended.
    bool ChangedAny(wivStore* store) const;
    // The digest of the live record's row, side columns included.
    static uint64_t RowDigest(wivStore* store, const wivObject_C* obj);
    // The digest of a row of the kind's entry: the record's fields and the side values given.
    static uint64_t RowDigest(const wivKindEntry& entry, const wivObject_C* obj,
                              const double* sides);

    wivStore* m_store = nullptr;
    uint8_t m_storeIndex = 0;
    uint64_t m_serial = 0;
    bool m_recording = false;
    bool m_changed = false;
    std::vector<Image> m_images;
    // The records' bytes, each followed by its side values when it has any; aligned to doubles.
    std::vector<unsigned char> m_bytes;
    // By kind, by id: the records already kept.
    std::vector<std::vector<bool>> m_seen;
    // Records that came back under another id at the last Restore: by Key of the old id, the
    // new id.
    std::unordered_map<uint64_t, uint32_t> m_moved;
};
