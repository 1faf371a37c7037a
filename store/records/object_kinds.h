// The 19 object kinds of a project and the table that describes them.
#pragma once

#include <cstdint>

// Kind numbers; a kind number is also its row in the kind table.
enum wivKind : uint8_t {
    kKindNone = 0,
    kKindTypeD = 1,
    kKindTagD = 2,
    kKindFileD = 3,
    kKindValD = 4,
    kKindNTag = 5,
    kKindFTag = 6,
    kKindVal = 7,
    kKindCP = 8,
    kKindPOI = 9,
    kKindWP = 10,
    kKindLine = 11,
    kKindMap = 12,
    kKindPropInt = 13,
    kKindPropDouble = 14,
    kKindPropText = 15,
    kKindVP = 16,
    kKindGPSLog = 17,
    kKindVStyle = 18,
    kKindVSTag = 19,
};
constexpr int kKindCount = 19;

// Table layout numbers: the column set of a kind's table. Kinds that share a layout share their
// statements, row reader and field reset. 10 to 15 are not used.
enum wivLayoutNo : uint8_t {
    kLayoutTypeD = 1,
    kLayoutTagDef = 2,  // TagD, FileD
    kLayoutValD = 3,
    kLayoutTag = 4,  // NTag, FTag, VSTag
    kLayoutVal = 5,
    kLayoutCP = 6,
    kLayoutPOI = 7,
    kLayoutWP = 8,
    kLayoutLine = 9,
    kLayoutMap = 16,
    kLayoutPropInt = 17,
    kLayoutPropDouble = 18,
    kLayoutPropText = 19,
    kLayoutVP = 20,
    kLayoutGPSLog = 21,
    kLayoutVStyle = 22,
};

// The current schema version of a project database.
constexpr int kSchemaVersion = 18;

// One row of a kind table; the table ends with a row whose kind is 0.
struct wivKindDef {
    uint8_t kind;
    uint8_t layout;
    uint32_t recordSize;  // bytes of the kind's in-memory record
    const char16_t* tableName;
};

// The kind table of a project: kinds 1 to 19 in order, then the end row.
const wivKindDef* wivKindTable();

// Chooses the kinds a project query visits: one byte a kind, byte kind - 1.
struct ObjKindFilter {
    uint8_t kinds[kKindCount];

    void Init(uint8_t value);
    void Set(int kind);
    bool Has(int kind) const { return kind >= 1 && kind <= kKindCount && kinds[kind - 1] != 0; }
};
