/*
 * Moves equipment and maintenance records between typed members and the text fields of their store
 * objects. The constructors read the fields once; from then on the members are the working copy,
 * and Save writes them back under the same keys. Saving an equipment also saves the maintenance
 * records in its list, so the owner and maintainRecords links must be in place first.
 */
#include "sport/log/sport_equipment.h"

#include "sport/log/sport_user.h"
#include "sport/log/sport_values.h"

CSportEquipment::CSportEquipment(CSportDB* db, wivObject_C* object)
    : CSportValueObj(db, kSportEquipmentKind, object) {
    // Only the stored id is read here; the owner pointer stays null until it is set from outside.
    ownerId = m_fields.GetInt(u"EquipmentValueUserID");
    name = m_fields.GetText(u"EquipmentValueName");
    sportType = m_fields.GetInt(u"EquipmentValueSportType");
    GetDate(u"EquipmentValuePurchaseDate", purchaseDate);
    price = m_fields.GetReal(u"EquipmentValuePrice");
    modelName = m_fields.GetText(u"EquipmentValueModelName");
    SportParseInts(m_fields.GetText(u"EquipmentValueExpectedLifeDate"), expectedLifeDate, 2);
    expectedLifeDistance = m_fields.GetReal(u"EquipmentValueExpectedLifeDistance");
    GetBool(u"EquipmentValueAlarmSet", alarmSet);
    GetBool(u"EquipmentValueCurrentInUse", currentlyInUse);
    note = m_fields.GetText(u"EquipmentValueNote");
}

void CSportEquipment::Save() {
    if (!owner) return;
    // The id comes from the linked owner, so changing ownerId alone does not move the equipment to
    // another user.
    m_fields.SetInt(u"EquipmentValueUserID", owner->GetObjectId());
    m_fields.SetText(u"EquipmentValueName", name);
    m_fields.SetInt(u"EquipmentValueSportType", sportType);
    m_fields.SetDate(u"EquipmentValuePurchaseDate", purchaseDate);
    m_fields.SetReal(u"EquipmentValuePrice", price);
    m_fields.SetText(u"EquipmentValueModelName", modelName);
    m_fields.SetPair(u"EquipmentValueExpectedLifeDate", expectedLifeDate[0], expectedLifeDate[1]);
    m_fields.SetReal(u"EquipmentValueExpectedLifeDistance", expectedLifeDistance);
    m_fields.SetFlag(u"EquipmentValueAlarmSet", alarmSet);
    m_fields.SetFlag(u"EquipmentValueCurrentInUse", currentlyInUse);
    m_fields.SetText(u"EquipmentValueNote", note);
    for (CSportMaintainRecord* record : maintainRecords) record->Save();
}

CSportMaintainRecord::CSportMaintainRecord(CSportDB* db, wivObject_C* object)
    : CSportValueObj(db, kSportMaintainRecordKind, object) {
    ownerId = m_fields.GetInt(u"MRecordEquipmentId");
    name = m_fields.GetText(u"MRecordName");
    GetDate(u"MRecordDate", date);
    cost = m_fields.GetReal(u"MRecordCost");
    GetBool(u"MRecordHasAlarm", hasAlarm);
    alarmDateNum = m_fields.GetInt(u"MRecordAlarmDateNum");
    // In a record of the first layout both alarm and alarmAmount come from this key. Save then
    // gives the amount its own key, and the fallback below no longer applies.
    alarm = m_fields.GetInt(u"MRecordAlarm");
    // Stores of the first layout kept the amount under the alarm's own key, where it overwrote
    // the alarm; it is read from there until it has a key of its own.
    if (!GetDouble(u"MRecordAlarmAmount", alarmAmount)) GetDouble(u"MRecordAlarm", alarmAmount);
    note = m_fields.GetText(u"MRecordNote");
}

void CSportMaintainRecord::Save() {
    // Without an owner the stored equipment id stays as it is, while the other fields are still
    // written.
    if (owner) m_fields.SetInt(u"MRecordEquipmentId", owner->Fields().GetObjectId());
    m_fields.SetText(u"MRecordName", name);
    m_fields.SetDate(u"MRecordDate", date);
    m_fields.SetReal(u"MRecordCost", cost);
    m_fields.SetFlag(u"MRecordHasAlarm", hasAlarm);
    m_fields.SetInt(u"MRecordAlarmDateNum", alarmDateNum);
    m_fields.SetInt(u"MRecordAlarm", alarm);
    m_fields.SetReal(u"MRecordAlarmAmount", alarmAmount);
    m_fields.SetText(u"MRecordNote", note);
}
