// The root of the sport records and the sport types with the names they are stored under.
#pragma once

#include <cstdint>
#include <string>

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
    };

    virtual ~CSportObj() = default;
    // Activity 6, user 7, equipment 12, maintenance record 13.
    virtual int32_t GetObjType() const = 0;
};

// The type whose stored name is exactly the text; Others for any other text.
int32_t SportTypeFromName(const std::u16string& name);
// "Others" for a value outside 0 to 6.
const char16_t* SportTypeName(int32_t type);
// The name in the user's language (Other for a value outside 0 to 6).
std::u16string SportTypeDisplayName(int32_t type);
