// wivStoreMark: where the records of an open store stood at one moment, so that a piece of work
// that fails (a file that breaks off part of the way through an import) can take back every
// record it made since. Nothing of it stays: the ids it took are handed out again, the rows of
// records made with new ids leave the file, and deleted records it made live again go back onto
// the free list in the order they left it, so the counts are those of the moment marked.
//
// Unlike the edit journal it keeps no image of each record made: a mark costs the ids on the
// free lists then, whatever is made after it. The work may delete what it made, but nothing it
// did not make; a record it made from a deleted one is deleted again with its fields reset as a
// deletion resets them (wivLayout_ResetFields), so that its row is that of a deleted record.
#pragma once

#include <cstdint>
#include <vector>

class wivStore;

class wivStoreMark {
  public:
    // Notes the store as it is now (nothing for a store that is not open).
    explicit wivStoreMark(wivStore* store);
    wivStoreMark(const wivStoreMark&) = delete;
    wivStoreMark& operator=(const wivStoreMark&) = delete;

    // Takes back every record made since the mark. False, with nothing done, when the store is
    // no longer open as it was, or its free lists tell that records made before the mark were
    // deleted or made live since; true with nothing to take back.
    bool TakeBack();

  private:
    struct Kind {
        uint32_t count = 0;
        // The ids of the free list, head first.
        std::vector<uint32_t> free;
    };

    wivStore* m_store = nullptr;
    uint8_t m_storeIndex = 0;
    uint64_t m_serial = 0;
    std::vector<Kind> m_kinds;  // by kind
};
