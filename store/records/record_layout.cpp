/*
 * Describes each record layout once, as an array of columns with name, SQL type, field type and
 * place in the record, and derives the rest from it. wivLayout_Get finds a layout by number; the
 * SQL builders and the functions that reset, copy and digest fields then walk the same array in
 * the same order, so a column added there reaches them all. The id and fZero are not in the
 * arrays: the SQL builders put them in themselves. The header's flag byte and the side values have
 * no bytes among a record's own fields, which the field functions allow for.
 */
#include "store/records/record_layout.h"

#include <cstring>

#include "store/records/object_records.h"

// The records extend the header by inheritance, which makes them non-standard-layout in the
// language's terms; their offsets are still fixed (no virtual bases), and the compiler
// supports offsetof on them.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

using T = wivSqlType;
using F = wivFieldType;

// The member name doubles as the column name: fName becomes u"fName" through the # operator.
// Renaming a member therefore renames its column in the SQL, which tables already created do not
// follow. The last value is keptOnDelete.
#define COL(rec, name, sql, field) \
    { u## #name, T::sql, F::field, static_cast<uint32_t>(offsetof(rec, name)), false }
// As COL, but wivLayout_ResetFields leaves the field as it is when the record is deleted.
#define KEPT(rec, name, sql, field) \
    { u## #name, T::sql, F::field, static_cast<uint32_t>(offsetof(rec, name)), true }
// Here the offset holds a slot number and not a byte position. That works because FieldBytes gives
// 0 for kSide, so the memory functions touch nothing at that address.
#define SIDE(name, slot) \
    { u## #name, T::kDouble, F::kSide, slot, false }
// A side column of whole numbers (flags): INT in the table, held as the others are.
#define SIDE_INT(name, slot) \
    { u## #name, T::kInt, F::kSide, slot, false }
// The value lives in m_flag of the record header, so the offset 0 is a mere filler; code that
// walks the columns has to test for kFlag.
#define FLAG \
    { u"fUserFlag", T::kInt, F::kFlag, 0, false }

// The order of entries in these arrays is the column order of the created table. The insert
// statement names no columns and relies on it, so moving or inserting an entry no longer fits
// tables that already exist.
const wivColumn kTypeD[] = {
    COL(wivType_C, fName, kVarchar256, kText), COL(wivType_C, fIcon, kVarchar256, kText),
    COL(wivType_C, fParentID, kInt, kU32),     COL(wivType_C, fValID, kInt, kU32),
    COL(wivType_C, fOrder, kInt, kI32),        FLAG,
    COL(wivType_C, fVStyleID, kInt, kU32),
};
const wivColumn kTagDef[] = {
    COL(wivTagDef_C, fName, kVarchar256, kText),
    COL(wivTagDef_C, fObjType, kInt, kU8),
    COL(wivTagDef_C, fDescription, kVarchar256, kText),
    COL(wivTagDef_C, fUserText, kText, kText),
};
const wivColumn kValD[] = {
    COL(wivFieldDef_C, fName, kVarchar256, kText), COL(wivFieldDef_C, fParentID, kInt, kU32),
    COL(wivFieldDef_C, fObjType, kInt, kU8),       COL(wivFieldDef_C, fNextID, kInt, kU32),
    COL(wivFieldDef_C, fPrevID, kInt, kU32),       FLAG,
};
const wivColumn kTag[] = {
    COL(wivTag_C, fStartType, kInt, kU8),
    COL(wivTag_C, fStartID, kInt, kU32),
    COL(wivTag_C, fEndType, kInt, kU8),
    COL(wivTag_C, fEndID, kInt, kU32),
};
const wivColumn kVal[] = {
    COL(wivValue_C, fStartType, kInt, kU8), COL(wivValue_C, fStartID, kInt, kU32),
    COL(wivValue_C, fEndType, kInt, kU8),   COL(wivValue_C, fEndID, kInt, kU32),
    COL(wivValue_C, fValue, kText, kText),
};
// A deleted calibration point loses its parent and positions but keeps its name.
const wivColumn kCP[] = {
    COL(wivCalibPoint_C, fParentID, kInt, kU32),
    COL(wivCalibPoint_C, fPosX, kInt, kI32),
    COL(wivCalibPoint_C, fPosY, kInt, kI32),
    COL(wivCalibPoint_C, fLongitude, kDouble, kDouble),
    COL(wivCalibPoint_C, fLatitude, kDouble, kDouble),
    KEPT(wivCalibPoint_C, fName, kText, kText),
};
// fLongitude and fLatitude are DOUBLE in the table but take only four bytes in the record
// (kMapPos), whereas fRealLong and fRealLati are doubles in both.
const wivColumn kPOI[] = {
    COL(wivPOI_C, fName, kVarchar128, kText),   COL(wivPOI_C, fTypeID, kInt, kU32),
    COL(wivPOI_C, fMapID, kInt, kU32),          COL(wivPOI_C, fLongitude, kDouble, kMapPos),
    COL(wivPOI_C, fLatitude, kDouble, kMapPos), COL(wivPOI_C, fRealLong, kDouble, kDouble),
    COL(wivPOI_C, fRealLati, kDouble, kDouble), COL(wivPOI_C, fAltitude, kDouble, kDouble),
};
// The last eight columns are side values, with slots counted from 0 within the kind; the GPS log
// below uses slots 0 to 2 again for values of its own.
const wivColumn kWP[] = {
    COL(wivWayPoint_C, fParentID, kInt, kU32),
    COL(wivWayPoint_C, fNextID, kInt, kU32),
    COL(wivWayPoint_C, fGPSLogID, kInt, kU32),
    COL(wivWayPoint_C, fMapID, kInt, kU32),
    COL(wivWayPoint_C, fPosX, kInt, kI32),
    COL(wivWayPoint_C, fPosY, kInt, kI32),
    COL(wivWayPoint_C, fLongitude, kDouble, kDouble),
    COL(wivWayPoint_C, fLatitude, kDouble, kDouble),
    COL(wivWayPoint_C, fAltitude, kDouble, kDouble),
    COL(wivWayPoint_C, fOrder, kInt, kI32),
    SIDE(fTemperature, 0),
    SIDE(fMBar, 1),
    SIDE(fBPM, 2),
    SIDE(fRPM, 3),
    SIDE(fMBarAlti, 4),
    SIDE(fRPMSpeed, 5),
    SIDE(fPower, 6),
    SIDE_INT(fPointFlags, 7),
};
// fIsGroup outlives a deletion, so a deleted line's row still tells whether it was a group.
const wivColumn kLine[] = {
    COL(wivLine_C, fName, kVarchar256, kText), COL(wivLine_C, fTypeID, kInt, kU32),
    KEPT(wivLine_C, fIsGroup, kInt, kU8),      COL(wivLine_C, fParentID, kInt, kU32),
    COL(wivLine_C, fVPID, kInt, kU32),         COL(wivLine_C, fStartID, kInt, kU32),
    COL(wivLine_C, fEndID, kInt, kU32),        COL(wivLine_C, f1stWPID, kInt, kU32),
    COL(wivLine_C, fLstWPID, kInt, kU32),      COL(wivLine_C, fMapID, kInt, kU32),
};
const wivColumn kMap[] = {
    COL(wivMap_C, fName, kVarchar256, kText),    COL(wivMap_C, fFile, kVarchar256, kText),
    COL(wivMap_C, fParentID, kInt, kU32),        COL(wivMap_C, fBeCal, kInt, kU8),
    COL(wivMap_C, fOrder, kInt, kI32),           COL(wivMap_C, fMapLevel, kInt, kU8),
    COL(wivMap_C, fMapGSize, kInt, kU16),        COL(wivMap_C, fMapWidth, kInt, kI32),
    COL(wivMap_C, fMapHeight, kInt, kI32),       COL(wivMap_C, fMapGlobal, kInt, kU8),
    COL(wivMap_C, fMapLBLong, kDouble, kDouble), COL(wivMap_C, fMapLBLati, kDouble, kDouble),
    COL(wivMap_C, fMapLULong, kDouble, kDouble), COL(wivMap_C, fMapLULati, kDouble, kDouble),
    COL(wivMap_C, fMapRULong, kDouble, kDouble), COL(wivMap_C, fMapRULati, kDouble, kDouble),
    COL(wivMap_C, fMapRBLong, kDouble, kDouble), COL(wivMap_C, fMapRBLati, kDouble, kDouble),
};
// The three property layouts differ only in the type of fValue. Their fUserFlag is a 32-bit field
// of the record itself, unlike the header byte that FLAG stands for.
#define PROPERTY(rec, value_sql, value_field)                               \
    {                                                                       \
        COL(rec, fName, kVarchar256, kText), COL(rec, fObjType, kInt, kU8), \
            COL(rec, fObjID, kInt, kU32), COL(rec, fUserFlag, kInt, kI32),  \
            COL(rec, fValue, value_sql, value_field),                       \
    }
const wivColumn kPropInt[] = PROPERTY(wivPropInt_C, kInt, kI32);
const wivColumn kPropDouble[] = PROPERTY(wivPropDouble_C, kDouble, kDouble);
const wivColumn kPropText[] = PROPERTY(wivPropText_C, kText, kText);
const wivColumn kVP[] = {
    COL(wivViewPoint_C, fName, kVarchar128, kText), COL(wivViewPoint_C, fTypeID, kInt, kU32),
    COL(wivViewPoint_C, fParentID, kInt, kU32),     COL(wivViewPoint_C, fPOIID, kInt, kU32),
    COL(wivViewPoint_C, fWPID, kInt, kU32),         COL(wivViewPoint_C, fVPID, kInt, kU32),
    COL(wivViewPoint_C, fOrder, kInt, kI32),
};
const wivColumn kGPSLog[] = {
    COL(wivGPSLog_C, fGPSTime1, kInt, kU32),
    COL(wivGPSLog_C, fGPSTime2, kInt, kU32),
    COL(wivGPSLog_C, fGPSSpeed, kDouble, kDouble),
    SIDE(fGSensorX, 0),
    SIDE(fGSensorY, 1),
    SIDE(fGSensorZ, 2),
};
const wivColumn kVStyle[] = {
    COL(wivVStyle_C, fName, kVarchar256, kText),
    COL(wivVStyle_C, fVSDefineType, kInt, kU8),
    COL(wivVStyle_C, fVSStyleType, kInt, kU16),
    COL(wivVStyle_C, fVSPattern, kInt, kI32),
    COL(wivVStyle_C, fVSWidth, kInt, kI32),
    COL(wivVStyle_C, fVSHeight, kInt, kI32),
    COL(wivVStyle_C, fVSFColor, kInt, kU32),
    COL(wivVStyle_C, fVSBColor, kInt, kU32),
    COL(wivVStyle_C, fVSOColor, kInt, kU32),
    COL(wivVStyle_C, fVSFontSize, kInt, kI32),
    COL(wivVStyle_C, fVSFontName, kVarchar128, kText),
    COL(wivVStyle_C, fVSPatternName, kVarchar128, kText),
    COL(wivVStyle_C, fVSIconName, kVarchar128, kText),
};

#undef PROPERTY
#undef FLAG
#undef SIDE_INT
#undef SIDE
#undef KEPT
#undef COL

// N is deduced from the array, so the count cannot drift from the list. It is stored in one byte,
// which limits a layout to 255 columns.
template <size_t N>
constexpr wivLayout Layout(uint8_t number, const wivColumn (&columns)[N]) {
    return wivLayout{number, static_cast<uint8_t>(N), columns};
}

// The numbers jump from 9 to 16, so a layout's number is not its position here and wivLayout_Get
// has to search.
const wivLayout kLayouts[] = {
    Layout(1, kTypeD),     Layout(2, kTagDef), Layout(3, kValD),     Layout(4, kTag),
    Layout(5, kVal),       Layout(6, kCP),     Layout(7, kPOI),      Layout(8, kWP),
    Layout(9, kLine),      Layout(16, kMap),   Layout(17, kPropInt), Layout(18, kPropDouble),
    Layout(19, kPropText), Layout(20, kVP),    Layout(21, kGPSLog),  Layout(22, kVStyle),
};

}  // namespace

const char16_t* wivSqlType_Name(wivSqlType type) {
    // There is no default case, which lets the compiler warn when a new SQL type lacks a name.
    switch (type) {
        case wivSqlType::kInt:
            return u"INT";
        case wivSqlType::kDouble:
            return u"DOUBLE";
        case wivSqlType::kText:
            return u"TEXT";
        case wivSqlType::kVarchar128:
            return u"VARCHAR(128)";
        case wivSqlType::kVarchar256:
            return u"VARCHAR(256)";
    }
    return u"";
}

// The result points into the static table and stays valid while the program runs. A number without
// a layout, such as 0 or 10, gives null.
const wivLayout* wivLayout_Get(int number) {
    for (const wivLayout& l : kLayouts) {
        if (l.number == number) return &l;
    }
    return nullptr;
}

// For layout 4 and a table T this gives "CREATE TABLE T (fID INT PRIMARY KEY, fZero INT,
// fStartType INT, fStartID INT, fEndType INT, fEndID INT);".
std::u16string wivLayout_CreateSql(const wivLayout& layout, const char16_t* table) {
    std::u16string sql = u"CREATE TABLE ";
    sql += table;
    sql += u" (fID INT PRIMARY KEY, fZero INT";
    for (int i = 0; i < layout.count; ++i) {
        sql += u", ";
        sql += layout.columns[i].name;
        sql += u' ';
        sql += wivSqlType_Name(layout.columns[i].sqlType);
    }
    sql += u");";
    return sql;
}

// Each row takes count + 2 parameters: the id, fZero, then the columns. Counting parameters from
// 1, and rows and columns from 0, column i of row r is number r * (count + 2) + i + 3. With the
// four columns of layout 4, the first column of the second row is number 9. At least one row is
// needed, as 0 leaves VALUES without a list.
std::u16string wivLayout_InsertSql(const wivLayout& layout, const char16_t* table, int rows) {
    std::u16string sql = u"INSERT INTO ";
    sql += table;
    sql += u" VALUES ";
    for (int row = 0; row < rows; ++row) {
        sql += row == 0 ? u"(?, ?" : u", (?, ?";
        for (int i = 0; i < layout.count; ++i) sql += u", ?";
        sql += u")";
    }
    sql += u";";
    return sql;
}

// The parameters stand in another order than in the insert: fZero is first, column i (from 0) is
// number i + 2, and the id comes last as count + 2. Values bound for an insert cannot be reused
// here unchanged.
std::u16string wivLayout_UpdateSql(const wivLayout& layout, const char16_t* table) {
    std::u16string sql = u"UPDATE ";
    sql += table;
    sql += u" SET fZero=?";
    for (int i = 0; i < layout.count; ++i) {
        sql += u", ";
        sql += layout.columns[i].name;
        sql += u"=?";
    }
    sql += u" WHERE fID=? ;";
    return sql;
}

namespace {

// The bytes a column's field takes in the record; 0 for those held elsewhere (the flag byte of
// the header, the side columns).
size_t FieldBytes(wivFieldType type) {
    switch (type) {
        case wivFieldType::kU32:
        case wivFieldType::kI32:
        case wivFieldType::kMapPos:
            return sizeof(int32_t);
        case wivFieldType::kU8:
            return sizeof(uint8_t);
        case wivFieldType::kU16:
            return sizeof(uint16_t);
        case wivFieldType::kDouble:
            return sizeof(double);
        case wivFieldType::kText:
            // Only the pointer counts: resetting or copying a text field never touches the
            // characters it points to.
            return sizeof(const char16_t*);
        case wivFieldType::kFlag:
        case wivFieldType::kSide:
            break;
    }
    return 0;
}

}  // namespace

// The record's id and deleted mark are not columns, so they stay as they are. Side values stay
// too; the deletion in the store clears them separately.
void wivLayout_ResetFields(const wivLayout& layout, wivObject_C* obj) {
    char* base = reinterpret_cast<char*>(obj);
    for (int i = 0; i < layout.count; ++i) {
        const wivColumn& c = layout.columns[i];
        if (c.keptOnDelete) continue;
        if (c.fieldType == wivFieldType::kFlag) obj->m_flag = 0;
        // All bytes 0: the number 0, 0.0, or no text.
        std::memset(base + c.offset, 0, FieldBytes(c.fieldType));
    }
}

// Copies the kept columns as well, but no id, deleted mark or side value. Texts are copied as
// pointers, so both records then share one text, and its storage must outlive both of them. The
// two records must be of this layout's type.
void wivLayout_CopyFields(const wivLayout& layout, const wivObject_C* from, wivObject_C* to) {
    const char* source = reinterpret_cast<const char*>(from);
    char* target = reinterpret_cast<char*>(to);
    for (int i = 0; i < layout.count; ++i) {
        const wivColumn& c = layout.columns[i];
        if (c.fieldType == wivFieldType::kFlag) to->m_flag = from->m_flag;
        std::memcpy(target + c.offset, source + c.offset, FieldBytes(c.fieldType));
    }
}

namespace {

// FNV-1a over 64 bits: fast, and with 64 bits two different rows agree by chance too rarely to
// matter for telling whether a row was changed.
class Digest {
  public:
    void Add(const void* data, size_t size) {
        // Each step depends on the value so far, so the same bytes in another order give another
        // digest. The product wraps modulo 2 to the 64th, which unsigned arithmetic defines.
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) m_value = (m_value ^ bytes[i]) * 0x100000001B3ull;
    }
    void AddText(const char16_t* text) {
        // No text and an empty text are told apart, as the row tells NULL from ''.
        const unsigned char mark = text ? 1 : 0;
        Add(&mark, 1);
        if (!text) return;
        size_t length = 0;
        while (text[length]) ++length;
        // The length goes in ahead of the characters so that neighbouring texts cannot run
        // together: "ab" then "c" feeds in other bytes than "a" then "bc".
        Add(&length, sizeof length);
        Add(text, length * sizeof(char16_t));
    }
    uint64_t Value() const { return m_value; }

  private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

}  // namespace

// Compare digests only within one build, since native byte order and the width of size_t go into
// them. Numbers count by their bytes, so 0.0 and -0.0 differ. Side columns add no bytes, and a
// change to a side value alone leaves the digest the same.
uint64_t wivLayout_Digest(const wivLayout& layout, const wivObject_C* obj) {
    Digest digest;
    const char* base = reinterpret_cast<const char*>(obj);
    // Counts the deleted mark, so that deleting a record whose fields were already 0 still changes
    // the digest.
    digest.Add(&obj->m_deleted, 1);
    for (int i = 0; i < layout.count; ++i) {
        const wivColumn& c = layout.columns[i];
        if (c.fieldType == wivFieldType::kFlag) {
            digest.Add(&obj->m_flag, 1);
        } else if (c.fieldType == wivFieldType::kText) {
            const char16_t* text = nullptr;
            // The pointer is copied out of the raw bytes in order to digest the characters
            // themselves; the same text at another address then gives the same result.
            std::memcpy(&text, base + c.offset, sizeof text);
            digest.AddText(text);
        } else {
            digest.Add(base + c.offset, FieldBytes(c.fieldType));
        }
    }
    return digest.Value();
}
