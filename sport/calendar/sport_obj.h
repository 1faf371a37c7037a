// The root of the sport records and the sport types with the names they are stored under.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSportObj {
  public:
    enum eSportType : int32_t {
        Cycling = 0,
        Running = 1,
        Hiking = 2,
        MotorCycling = 3,
        Rowing = 4,
        Skiing = 5,
        MultiSport = 6,
        Others = 7,
        // Filters and type pickers only; never stored.
        AllTypes = 8,
        // Stored as "Swimming": the swims of sport devices' files, pool and open water.
        Swimming = 9,
    };

    virtual ~CSportObj() = default;
    // Activity 6, user 7, equipment 12, maintenance record 13.
    virtual int32_t GetObjType() const = 0;
};

// Whether the value is a sport type an activity has (0 to 7, Swimming): not AllTypes.
bool IsSportType(int32_t type);
// The sport types an activity may have, in the order the type pickers list them.
const std::vector<int32_t>& SportTypesInListOrder();
// The type whose stored name is exactly the text; Others for any other text.
int32_t SportTypeFromName(const std::u16string& name);
// "Others" for a value that is no other sport type.
const char16_t* SportTypeName(int32_t type);
// The name in the user's language (Other for a value that is no other sport type).
std::u16string SportTypeDisplayName(int32_t type);
