/*
 * Reads and writes the fields of a record as text, converting numbers, dates and flags on the way.
 * The typed getters and setters end in GetText and SetText, which ask the sport store for the
 * key's definition and then reach the value on the object. Reading makes nothing, while writing
 * makes a missing definition or value. SetText tells the sport store of changes and of failed
 * value writes.
 */
#include "sport/log/sport_fields.h"

#include "sport/log/sport_db.h"
#include "sport/log/sport_values.h"
#include "store/objects/field_value.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

// SportFields keeps a pointer to its kind, so a kind must outlive the fields that use it, as these
// constants do. Records are found by the type name: a changed name would lead to a new type
// without the existing records.
const SportRecordKind kSportUserKind{kKindPOI, u"TypeUser"};
const SportRecordKind kSportActivityKind{kKindLine, u"TypeTrack"};
const SportRecordKind kSportDateRecordKind{kKindPOI, u"TypeDateRecord"};
const SportRecordKind kSportEquipmentKind{kKindPOI, u"WivTypeNameEquipment"};
const SportRecordKind kSportMaintainRecordKind{kKindPOI, u"WivTypeNameMaintainRecord"};

int32_t SportFields::GetObjectId() const {
    return m_object ? static_cast<int32_t>(wivObj_GetId(m_object)) : 0;
}

std::u16string SportFields::GetText(const char16_t* key) const {
    if (!m_db || !m_object) return {};
    // A key without a definition has no value: the read makes none.
    const wivFieldDef_C* def = m_db->RecordFieldDef(*m_kind, key, false);
    const wivValue_C* value = def ? wivObj_GetValue(def, m_object) : nullptr;
    const char16_t* text = value ? wivVal_GetText(value) : nullptr;
    return text ? text : u"";
}

double SportFields::GetReal(const char16_t* key) const {
    return SportParseReal(GetText(key));
}

int32_t SportFields::GetInt(const char16_t* key) const {
    return SportParseInt(GetText(key));
}

void SportFields::SetText(const char16_t* key, const std::u16string& text) {
    if (!m_db || !m_object) return;
    const wivFieldDef_C* def = m_db->RecordFieldDef(*m_kind, key);
    if (!def) return;
    wivValue_C* value = wivObj_GetValue(def, m_object);
    // A missing value is created even for empty text; reads still take it as absent.
    if (value) {
        const char16_t* old = wivVal_GetText(value);
        // Equal text is not written again, so saving unchanged fields does not mark the store as
        // changed.
        if (old && text == old) return;
        if (!wivVal_SetText(value, text.c_str())) {
            m_db->NoteWriteFailed();
            return;
        }
    } else if (!wivVal_CreateIn(m_db->GetStore(), text.c_str(), m_object, def)) {
        m_db->NoteWriteFailed();
        return;
    }
    m_db->MarkChanged();
}

void SportFields::SetReal(const char16_t* key, double value) {
    SetText(key, SportFormatReal(value));
}

void SportFields::SetInt(const char16_t* key, int64_t value) {
    SetText(key, SportFormatInt(value));
}

void SportFields::SetDate(const char16_t* key, const CSportDate& date) {
    SetText(key, SportFormatDate(date));
}

void SportFields::SetPair(const char16_t* key, int32_t first, int32_t second) {
    SetText(key, SportFormatPair(first, second));
}

// Assigns value even when there is no text, while GetDate and GetBool then leave their target
// alone.
bool CSportValueObj::GetDouble(const char16_t* key, double& value) const {
    const std::u16string text = m_fields.GetText(key);
    value = SportParseReal(text);
    return !text.empty();
}

bool CSportValueObj::GetDate(const char16_t* key, CSportDate& date) const {
    const std::u16string text = m_fields.GetText(key);
    if (text.empty()) return false;
    date = SportParseDate(text);
    return true;
}

bool CSportValueObj::GetBool(const char16_t* key, bool& flag) const {
    const std::u16string text = m_fields.GetText(key);
    if (text.empty()) return false;
    flag = SportParseInt(text) != 0;
    return true;
}
