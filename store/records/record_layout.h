// The column sets of the kind tables: for every table layout, the columns after fID and fZero in
// table order, with their SQL types and where each lives in the record. The CREATE, INSERT and
// UPDATE statements, the row reader and writer and the field reset are all driven by these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct wivObject_C;

enum class wivSqlType : uint8_t { kInt, kDouble, kText, kVarchar128, kVarchar256 };

// The type as a CREATE TABLE of ours declares it: "INT", "DOUBLE", "TEXT", "VARCHAR(128)" or
// "VARCHAR(256)".
const char16_t* wivSqlType_Name(wivSqlType type);

// How a column's value is held in the record.
enum class wivFieldType : uint8_t {
    kU32,     // ids, time words, colour words: INT, stored through a signed 32-bit value
    kI32,     // INT
    kU8,      // INT, low 8 bits kept
    kU16,     // INT, low 16 bits kept
    kDouble,  // DOUBLE
    kText,    // TEXT or VARCHAR, a pooled text
    kMapPos,  // DOUBLE column holding a signed 32-bit integer, truncated toward zero when read
    kFlag,    // INT column fUserFlag held in the header's flag byte
    kSide,    // DOUBLE (or INT for flags), held in a side column of the kind's pool (offset: its
              // slot there)
};

struct wivColumn {
    const char16_t* name;
    wivSqlType sqlType;
    wivFieldType fieldType;
    uint32_t offset;    // of the field in the record (unused for kFlag; the slot for kSide)
    bool keptOnDelete;  // not reset when the object is deleted
};

struct wivLayout {
    uint8_t number;
    uint8_t count;  // columns after fID and fZero
    const wivColumn* columns;
};

// The layout of a number from 1 to 9 or 16 to 22, else null.
const wivLayout* wivLayout_Get(int number);

// "CREATE TABLE <table> (fID INT PRIMARY KEY, fZero INT, <column> <type>, ...);"
std::u16string wivLayout_CreateSql(const wivLayout& layout, const char16_t* table);
// "INSERT INTO <table> VALUES (?, ?, ...);" with one parameter a column, fID and fZero first;
// with rows, that many rows "(?, ...), (?, ...)" in one statement.
std::u16string wivLayout_InsertSql(const wivLayout& layout, const char16_t* table, int rows = 1);
// "UPDATE <table> SET fZero=?, <column>=?, ... WHERE fID=? ;"
std::u16string wivLayout_UpdateSql(const wivLayout& layout, const char16_t* table);
// Sets every column field to 0 or null but those kept on delete; run-time fields stay. Side
// columns are the pool's to clear (wivKindPool_C::ClearSide).
void wivLayout_ResetFields(const wivLayout& layout, wivObject_C* obj);
// Copies every column field of one record of the layout into another; run-time fields, the
// header and the side columns stay as they are.
void wivLayout_CopyFields(const wivLayout& layout, const wivObject_C* from, wivObject_C* to);
// A digest of every column field of the record (texts by their characters, the flag byte
// among them) and of its deletion mark: two records of the layout that would write the same row
// but for the side columns have the same digest.
uint64_t wivLayout_Digest(const wivLayout& layout, const wivObject_C* obj);
