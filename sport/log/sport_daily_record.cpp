/*
 * Turns a day's body record into the fields of its stored object and back, and packs each food
 * into a single text. The foods lie under numbered keys counted from 1, next to a field that holds
 * how many there are, so reading and writing must agree on the keys and on the order of a food's
 * four parts. Reading adds to the foods the record already has, so it expects a fresh record.
 */
#include "sport/log/sport_daily_record.h"

#include "sport/log/sport_fields.h"
#include "sport/log/sport_values.h"

namespace {

std::u16string FoodKey(int index) {
    return u"RecordFieldIntakeFoods_" + SportFormatInt(index);
}

}  // namespace

std::u16string FormatFoodRecord(const CFoodRecord& food) {
    return SportFormatInt(food.number) + u"," + SportFormatReal(food.value) + u"," + food.second +
           u"," + food.first;
}

// Splits "2,1.5,g,rice, boiled" into number 2, value 1.5, second text "g" and first text "rice,
// boiled": the loop takes three parts, and whatever follows the third comma is the fourth.
CFoodRecord ParseFoodRecord(const std::u16string& text) {
    std::u16string parts[4];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(u',', start);
        if (comma == std::u16string::npos) {
            parts[i] = text.substr(start);
            // One past the end marks a text that ran out early, so the fourth part is not cut. A
            // text ending at its third comma leaves start equal to the size instead, where substr
            // still gives an empty part.
            start = text.size() + 1;
            break;
        }
        parts[i] = text.substr(start, comma - start);
        start = comma + 1;
    }
    if (start <= text.size()) parts[3] = text.substr(start);
    CFoodRecord food;
    food.number = SportParseInt(parts[0]);
    food.value = SportParseReal(parts[1]);
    food.second = parts[2];
    food.first = parts[3];
    return food;
}

int32_t ReadDailyRecord(const SportFields& fields, CDateRecord& record) {
    record.weight = fields.GetReal(u"RecordFieldWeight");
    record.bodyFat = fields.GetReal(u"RecordFieldBodyFat");
    record.waist = fields.GetReal(u"RecordFieldWaist");
    record.heartRate = fields.GetInt(u"RecordFieldHeartRate");
    record.highBloodPressure = fields.GetInt(u"RecordFieldHighBloodPressure");
    record.lowBloodPressure = fields.GetInt(u"RecordFieldLowBloodPressure");
    record.enoughWater = fields.GetInt(u"RecordFieldEnoughWater");
    record.diary = fields.GetText(u"RecordFieldDiary");
    record.intakeCalories = fields.GetReal(u"RecordFieldIntakeCalories");
    const int32_t foods = fields.GetInt(u"RecordFieldIntakeFoodNum");
    for (int32_t i = 1; i <= foods; ++i) {
        const std::u16string text = fields.GetText(FoodKey(i).c_str());
        // A count beyond the foods stored is not believed.
        if (text.empty()) break;
        record.foods.push_back(ParseFoodRecord(text));
    }
    return fields.GetInt(u"RecordFieldUserID");
}

void WriteDailyRecord(SportFields& fields, const CDateRecord& r, int32_t userId) {
    fields.SetInt(u"RecordFieldUserID", userId);
    fields.SetReal(u"RecordFieldWeight", r.weight);
    fields.SetReal(u"RecordFieldBodyFat", r.bodyFat);
    fields.SetReal(u"RecordFieldWaist", r.waist);
    fields.SetInt(u"RecordFieldHeartRate", r.heartRate);
    fields.SetInt(u"RecordFieldHighBloodPressure", r.highBloodPressure);
    fields.SetInt(u"RecordFieldLowBloodPressure", r.lowBloodPressure);
    fields.SetInt(u"RecordFieldEnoughWater", r.enoughWater);
    fields.SetText(u"RecordFieldDiary", r.diary);
    fields.SetReal(u"RecordFieldIntakeCalories", r.intakeCalories);
    // The count goes with the list: the reader asks for keys 1 to this number only.
    fields.SetInt(u"RecordFieldIntakeFoodNum", static_cast<int64_t>(r.foods.size()));
    for (size_t i = 0; i < r.foods.size(); ++i)
        fields.SetText(FoodKey(static_cast<int>(i) + 1).c_str(), FormatFoodRecord(r.foods[i]));
}

// Figures of zero or below count as not entered, which matches the zeros a new record starts with.
bool IsEmptyDailyRecord(const CDateRecord& r) {
    return r.weight <= 0 && r.bodyFat <= 0 && r.waist <= 0 && r.intakeCalories <= 0 &&
           r.heartRate <= 0 && r.highBloodPressure <= 0 && r.lowBloodPressure <= 0 &&
           r.diary.empty() && r.foods.empty();
}
