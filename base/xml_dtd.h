// The DTD table of the checked XML reader: which elements may appear inside which, which
// attributes each may carry, and whether it may hold text. Callers give it as a static table of
// rows; quvoXDtd_C is the table built for look-ups by pooled name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/string_pool.h"
#include "base/wide_string.h"

// One row of a caller's table; a row whose tag is null ends the table.
struct quvoXDtdRow {
    const char16_t* tag;
    // Names in the parent list, separated by ':'; 0 makes the element a root element.
    int parentCount;
    const char16_t* parentList;
    // Declarations separated by ';', each "name:T" with a type letter T, and for the letters F
    // and O further ":value" parts.
    int attributeCount;
    const char16_t* attributeList;
    // Whether non-blank text may appear directly inside the element.
    bool textAllowed;
};

class quvoXDtd_C {
  public:
    struct Attribute {
        const char16_t* name;                 // pooled
        uint16_t type;                        // code of the type letter
        std::vector<const char16_t*> values;  // pooled; F and O only
    };
    struct Tag {
        const char16_t* name;  // pooled
        bool textAllowed;
        bool root;  // declared without parents
        std::vector<const Tag*> parents;
        std::vector<Attribute> attributes;

        bool HasParent(const char16_t* pooledName) const;
        const Attribute* FindAttribute(const char16_t* pooledName) const;
    };

    // The type code of a type letter: S 1, F 2, O 3, A 4, P 5, T 7, N 8; 0 for anything else.
    static uint16_t TypeCode(char16_t letter);

    // Builds from the rows, interning every name in pool. What is wrong with the table is written
    // into this DTD's own text and appended to parserMessages.
    quvoXDtd_C(const quvoXDtdRow* table, quvoStringPool_C& pool, quvoWStr_C& parserMessages);

    bool IsFailed() const { return fFailed; }
    int GetTagCount() const { return static_cast<int>(fTags.size()); }
    // The first tag of that pooled name, or null.
    const Tag* FindTag(const char16_t* pooledName) const;
    const quvoWStr_C& GetMessageText() const { return fMessage; }

  private:
    void LinkParents(Tag& tag, const quvoXDtdRow& row, quvoStringPool_C& pool,
                     quvoWStr_C& parserMessages);
    void DeclareAttributes(Tag& tag, const quvoXDtdRow& row, quvoStringPool_C& pool,
                           quvoWStr_C& parserMessages);
    void Report(quvoWStr_C& parserMessages);
    // The parts of a row's list (blanks around it trimmed) when there are as many as the row
    // declares; otherwise the mismatch is reported and the result is false.
    bool SplitCounted(const char16_t* what, const char16_t* list, int count, char16_t separator,
                      const Tag& tag, quvoWStr_C& parserMessages,
                      std::vector<std::u16string>& parts);

    bool fFailed = false;
    quvoWStr_C fMessage;
    std::vector<std::unique_ptr<Tag>> fTags;
};
