/*
 * Loads, completes and saves sport goals: a weight-loss schedule, target amounts in three slots
 * and a switch for each sport type. The schedule has three linked parts, the weekly loss, the
 * number of weeks and the goal date, and scheduleType says which one is given. Loading takes just
 * that one from the store; ResolveSchedule derives the other two, and saving calls it before it
 * writes all three. Slots and sport types without stored text get defaults.
 */
#include "sport/log/sport_goal.h"

#include <algorithm>
#include <iterator>

#include "sport/calendar/sport_obj.h"
#include "sport/log/sport_fields.h"
#include "sport/log/sport_values.h"

namespace {

// Defaults by slot for amounts without stored text. Saving writes every slot, so a change here no
// longer reaches goals that have been saved.
constexpr int32_t kGoalTotalTime[3] = {280, 20, 5};
constexpr double kGoalDistance[3] = {3000, 300, 60};
constexpr int32_t kGoalCalories[3] = {120000, 10000, 2800};
constexpr double kGoalAscent[3] = {0, 0, 0};
constexpr int32_t kGoalTimes[3] = {0, 0, 3};
constexpr int kMaxScheduleWeeks = 1000;

// The slot number ends the key: "FieldGoalYearTimes" with slot 2 gives "FieldGoalYearTimes2".
std::u16string SlotKey(const char16_t* base, int slot) {
    return std::u16string(base) + SportFormatInt(slot);
}

// The integer division drops the time of day, so differences come out in whole days.
int64_t DayOf(const CSportDate& date) {
    uint64_t fileTime = 0;
    SportDateToFileTime(date, fileTime);
    return static_cast<int64_t>(fileTime / kTicksPerDay);
}

// Adding in file time needs no care for month or year ends; the sum is handed on as its low and
// high 32-bit halves.
CSportDate AddDays(const CSportDate& date, int64_t days) {
    uint64_t fileTime = 0;
    SportDateToFileTime(date, fileTime);
    CSportDate out;
    const uint64_t moved = fileTime + static_cast<uint64_t>(days * kTicksPerDay);
    FileTimeToSportDate(out, static_cast<uint32_t>(moved), static_cast<uint32_t>(moved >> 32));
    return out;
}

}  // namespace

bool CSportGoal::operator==(const CSportGoal& o) const {
    // Reals are compared exactly, so the smallest difference makes two goals unequal.
    return hasFitnessGoal == o.hasFitnessGoal && scheduleType == o.scheduleType &&
           startDate == o.startDate && startWeight == o.startWeight && startFat == o.startFat &&
           weightGoal == o.weightGoal && lossPerWeek == o.lossPerWeek &&
           numOfWeeks == o.numOfWeeks && goalDate == o.goalDate &&
           std::equal(std::begin(totalTime), std::end(totalTime), std::begin(o.totalTime)) &&
           std::equal(std::begin(distance), std::end(distance), std::begin(o.distance)) &&
           std::equal(std::begin(calories), std::end(calories), std::begin(o.calories)) &&
           std::equal(std::begin(ascent), std::end(ascent), std::begin(o.ascent)) &&
           std::equal(std::begin(times), std::end(times), std::begin(o.times)) &&
           std::equal(std::begin(sportTypes), std::end(sportTypes), std::begin(o.sportTypes));
}

// Each case overwrites only the two derived parts and leaves the given one as it was. An unknown
// type changes nothing.
void CSportGoal::ResolveSchedule() {
    const double difference = startWeight - weightGoal;
    switch (scheduleType) {
        case 0:
            if (difference <= 0 || lossPerWeek <= 0) {
                numOfWeeks = 0;
                goalDate = startDate;
                return;
            }
            numOfWeeks = 1;
            // Finds the first week count that covers the loss: from 80 to 75 at 0.5 a week gives
            // 10 weeks and a goal date 70 days after the start. The limit ends the search for a
            // tiny weekly loss, with the count at 1001 at most.
            while (numOfWeeks * lossPerWeek < difference && numOfWeeks <= kMaxScheduleWeeks)
                ++numOfWeeks;
            goalDate = AddDays(startDate, int64_t{7} * numOfWeeks);
            return;
        case 1:
            // Also keeps the division below from a week count of zero.
            if (difference <= 0 || numOfWeeks <= 0) {
                lossPerWeek = 0;
                goalDate = startDate;
                return;
            }
            lossPerWeek = difference / numOfWeeks;
            goalDate = AddDays(startDate, int64_t{7} * numOfWeeks);
            return;
        case 2: {
            if (difference <= 0 || !(startDate < goalDate)) {
                lossPerWeek = 0;
                numOfWeeks = 0;
                return;
            }
            const int64_t days = DayOf(goalDate) - DayOf(startDate);
            // A started week counts as a whole one: 10 days give 2 weeks, so a difference of 5
            // becomes 2.5 a week. Starting at 1 keeps the divisor above zero.
            numOfWeeks = 1;
            while (int64_t{numOfWeeks} * 7 < days && numOfWeeks <= kMaxScheduleWeeks) ++numOfWeeks;
            lossPerWeek = difference / numOfWeeks;
            return;
        }
        default:
            return;
    }
}

void LoadSportGoal(const SportFields& fields, CSportGoal& g) {
    g.startDate = SportParseDate(fields.GetText(u"FieldGoalStartDate"));
    g.startWeight = fields.GetReal(u"FieldGoalStartWeight");
    g.startFat = fields.GetReal(u"FieldGoalStartFat");
    g.weightGoal = fields.GetReal(u"FieldGoalWeightGoal");
    // Without the flag the schedule members keep what g held before the call. With it, only the
    // given part is read, and a type outside 0 to 2 turns the fitness goal off.
    if (fields.GetInt(u"FieldGoalHasFitnessGoal") != 0) {
        const int32_t type = fields.GetInt(u"FieldGoalSetScheduleType");
        g.scheduleType = type;
        if (type == 0) g.lossPerWeek = fields.GetReal(u"FieldGoalLossEveryWeek");
        if (type == 1) g.numOfWeeks = fields.GetInt(u"FieldGoalNumOfWeeks");
        if (type == 2) g.goalDate = SportParseDate(fields.GetText(u"FieldGoalGoalDate"));
        g.hasFitnessGoal = type >= 0 && type <= 2;
    }
    for (int slot = 0; slot < 3; ++slot) {
        const auto slotText = [&](const char16_t* base) {
            return fields.GetText(SlotKey(base, slot).c_str());
        };
        std::u16string text = slotText(u"FieldGoalTotalTime");
        // The text is tested, not the number, so that a stored 0 stays 0 and only a missing value
        // takes the default.
        g.totalTime[slot] = text.empty() ? kGoalTotalTime[slot] : SportParseInt(text);
        text = slotText(u"FieldGoalYearDistance");
        g.distance[slot] = text.empty() ? kGoalDistance[slot] : SportParseReal(text);
        text = slotText(u"FieldGoalYearCalories");
        g.calories[slot] = text.empty() ? kGoalCalories[slot] : SportParseInt(text);
        text = slotText(u"FieldGoalYearAscent");
        g.ascent[slot] = text.empty() ? kGoalAscent[slot] : SportParseReal(text);
        text = slotText(u"FieldGoalYearTimes");
        g.times[slot] = text.empty() ? kGoalTimes[slot] : SportParseInt(text);
    }
    for (int type = 0; type < 8; ++type) {
        const std::u16string text = fields.GetText(SlotKey(u"FieldGoalSportType", type).c_str());
        // Without stored text every type is on except MotorCycling.
        g.sportTypes[type] =
            text.empty() ? type != CSportObj::MotorCycling : SportParseInt(text) != 0;
    }
}

void SaveSportGoal(SportFields& fields, CSportGoal& g) {
    // With a weight goal of 0 these four keys keep their stored text.
    if (g.weightGoal != 0) {
        fields.SetDate(u"FieldGoalStartDate", g.startDate);
        fields.SetReal(u"FieldGoalStartFat", g.startFat);
        fields.SetReal(u"FieldGoalStartWeight", g.startWeight);
        fields.SetReal(u"FieldGoalWeightGoal", g.weightGoal);
    }
    // Must come before the writes below, which store the derived parts too; it changes the
    // caller's goal as well. Without a fitness goal the old schedule texts stay, but loading skips
    // them because the flag is 0.
    if (g.hasFitnessGoal) g.ResolveSchedule();
    fields.SetFlag(u"FieldGoalHasFitnessGoal", g.hasFitnessGoal);
    if (g.hasFitnessGoal) {
        fields.SetInt(u"FieldGoalSetScheduleType", g.scheduleType);
        fields.SetReal(u"FieldGoalLossEveryWeek", g.lossPerWeek);
        fields.SetInt(u"FieldGoalNumOfWeeks", g.numOfWeeks);
        fields.SetDate(u"FieldGoalGoalDate", g.goalDate);
    }
    for (int slot = 0; slot < 3; ++slot) {
        const auto key = [&](const char16_t* base) { return SlotKey(base, slot); };
        // Negative whole numbers are stored as 0, so -5 becomes 0; the members themselves and the
        // two real amounts are not clamped.
        fields.SetInt(key(u"FieldGoalTotalTime").c_str(), std::max(g.totalTime[slot], 0));
        fields.SetReal(key(u"FieldGoalYearDistance").c_str(), g.distance[slot]);
        fields.SetInt(key(u"FieldGoalYearCalories").c_str(), std::max(g.calories[slot], 0));
        fields.SetReal(key(u"FieldGoalYearAscent").c_str(), g.ascent[slot]);
        fields.SetInt(key(u"FieldGoalYearTimes").c_str(), std::max(g.times[slot], 0));
    }
    for (int type = 0; type < 8; ++type)
        fields.SetFlag(SlotKey(u"FieldGoalSportType", type).c_str(), g.sportTypes[type]);
}
