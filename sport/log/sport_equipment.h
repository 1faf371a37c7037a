// A user's equipment (a bicycle, a pair of shoes) and its maintenance records. Nothing in the
// program makes or edits them: the sport store loads those it finds, links them to their
// owners and to the activities that name them, and writes every loaded field back when it saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sport/log/sport_fields.h"

class CSportMaintainRecord;
class CSportTrack;
class CSportUser;

class CSportEquipment : public CSportValueObj {
  public:
    // Reads every field of the record's object.
    CSportEquipment(CSportDB* db, wivObject_C* object);
    int32_t GetObjType() const override { return 12; }

    // Writes every field back; nothing without an owner.
    void Save();

    CSportUser* owner = nullptr;
    int32_t ownerId = 0;  // as stored
    std::u16string name;
    int32_t sportType = 0;
    CSportDate purchaseDate;
    double price = 0;
    std::u16string modelName;
    int32_t expectedLifeDate[2] = {0, 0};
    double expectedLifeDistance = 0;
    bool alarmSet = false;
    bool currentlyInUse = false;
    std::u16string note;
    std::vector<CSportMaintainRecord*> maintainRecords;  // in the order loaded
    bool linked = false;
    std::vector<CSportTrack*> activities;  // those that name it
};

class CSportMaintainRecord : public CSportValueObj {
  public:
    CSportMaintainRecord(CSportDB* db, wivObject_C* object);
    int32_t GetObjType() const override { return 13; }

    void Save();

    CSportEquipment* owner = nullptr;
    int32_t ownerId = 0;  // as stored
    std::u16string name;
    CSportDate date;
    double cost = 0;
    bool hasAlarm = false;
    int32_t alarmDateNum = 0;
    int32_t alarm = 0;
    double alarmAmount = 0;
    std::u16string note;
};
