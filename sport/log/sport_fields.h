// The fields of one sport record: text values of its store object in the sport project, each
// under a field definition named by its key below the record kind's type (sport_db.h finds and
// caches both). Writes reach the store at once and the disk when the sport store saves; without
// an open store or an object nothing is written and every read is empty.
#pragma once

#include <cstdint>
#include <string>

#include "sport/calendar/sport_calendar.h"
#include "sport/calendar/sport_obj.h"

class CSportDB;
struct wivObject_C;

// A record kind of the sport project: the object kind of its records and its type's name.
struct SportRecordKind {
    uint8_t objKind;
    const char16_t* typeName;
};

extern const SportRecordKind kSportUserKind;
extern const SportRecordKind kSportActivityKind;
extern const SportRecordKind kSportDateRecordKind;
extern const SportRecordKind kSportEquipmentKind;
extern const SportRecordKind kSportMaintainRecordKind;

class SportFields {
  public:
    SportFields(CSportDB* db, const SportRecordKind& kind, wivObject_C* object)
        : m_db(db), m_kind(&kind), m_object(object) {}

    CSportDB* GetDB() const { return m_db; }
    wivObject_C* GetObject() const { return m_object; }
    void SetObject(wivObject_C* object) { m_object = object; }
    // The store id of the object; 0 without one.
    int32_t GetObjectId() const;

    // Empty when missing.
    std::u16string GetText(const char16_t* key) const;
    bool Has(const char16_t* key) const { return !GetText(key).empty(); }
    // 0 when missing.
    double GetReal(const char16_t* key) const;
    int32_t GetInt(const char16_t* key) const;

    void SetText(const char16_t* key, const std::u16string& text);
    void SetReal(const char16_t* key, double value);
    void SetInt(const char16_t* key, int64_t value);
    void SetFlag(const char16_t* key, bool value) { SetInt(key, value ? 1 : 0); }
    void SetDate(const char16_t* key, const CSportDate& date);
    void SetPair(const char16_t* key, int32_t first, int32_t second);

  private:
    CSportDB* m_db;
    const SportRecordKind* m_kind;
    wivObject_C* m_object;
};

// The base of the equipment and maintenance records: a record kind over its store object.
class CSportValueObj : public CSportObj {
  public:
    CSportValueObj(CSportDB* db, const SportRecordKind& kind, wivObject_C* object)
        : m_fields(db, kind, object) {}

    SportFields& Fields() { return m_fields; }
    const SportFields& Fields() const { return m_fields; }
    // True and the value when the field is present.
    bool GetDouble(const char16_t* key, double& value) const;
    bool GetDate(const char16_t* key, CSportDate& date) const;
    bool GetBool(const char16_t* key, bool& flag) const;

  protected:
    SportFields m_fields;
};
