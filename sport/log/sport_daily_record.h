// One day of a user's body records (weight, fat, waist, heart rate, blood pressure, water, diary,
// calories taken in and the foods eaten), kept as a point of the sport project named by its date,
// and the text a food is stored as.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sport/calendar/sport_calendar.h"

class CSportUser;
class SportFields;
struct wivObject_C;

struct CFoodRecord {
    int32_t number = 0;
    std::u16string first;
    std::u16string second;
    double value = 0;
};

class CDateRecord {
  public:
    CSportUser* user = nullptr;
    CSportDate date;
    wivObject_C* object = nullptr;
    double weight = 0;
    double bodyFat = 0;
    double waist = 0;
    int32_t heartRate = 0;
    int32_t highBloodPressure = 0;
    int32_t lowBloodPressure = 0;
    int32_t enoughWater = 0;
    std::u16string diary;
    double intakeCalories = 0;
    std::vector<CFoodRecord> foods;
};

// A food as stored: "%d,%f,%s,%s" of number, value, second text and first text. Read at the
// first three commas, so the first text may hold commas and empty parts stay.
std::u16string FormatFoodRecord(const CFoodRecord& food);
CFoodRecord ParseFoodRecord(const std::u16string& text);

// The values of a record from its fields (its date and user are the caller's); the id of the
// user it belongs to.
int32_t ReadDailyRecord(const SportFields& fields, CDateRecord& record);
// The record's values into its fields, under the id of its user.
void WriteDailyRecord(SportFields& fields, const CDateRecord& record, int32_t userId);
// A record that holds nothing: no value, no diary, no food.
bool IsEmptyDailyRecord(const CDateRecord& record);
