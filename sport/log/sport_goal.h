// A user's fitness goal: a weight to reach on a schedule and yearly, monthly and weekly targets
// of time, distance, calories, ascent and outings, kept in the user's record of the sport project.
#pragma once

#include <cstdint>

#include "sport/calendar/sport_calendar.h"

class SportFields;

struct CSportGoal {
    bool hasFitnessGoal = false;
    // 0 by loss per week, 1 by number of weeks, 2 by goal date.
    int32_t scheduleType = 0;
    CSportDate startDate;
    double startWeight = 0;
    double startFat = 0;
    double weightGoal = 0;
    double lossPerWeek = 0;
    int32_t numOfWeeks = 0;
    CSportDate goalDate;
    int32_t totalTime[3] = {};
    double distance[3] = {};
    int32_t calories[3] = {};
    double ascent[3] = {};
    int32_t times[3] = {};
    bool sportTypes[8] = {true, true, true, true, true, true, true, true};

    // Works out the two values the schedule type does not give (at most 1001 weeks).
    void ResolveSchedule();
    // Every value the same.
    bool operator==(const CSportGoal& other) const;
    bool operator!=(const CSportGoal& other) const { return !(*this == other); }
};

// The goal from the user's fields; a target without a stored value takes its default, and a
// schedule is read only when the user has a fitness goal.
void LoadSportGoal(const SportFields& fields, CSportGoal& goal);
// Writes the goal into the user's fields, its schedule resolved first when it has one; the start
// values only when a weight goal is set.
void SaveSportGoal(SportFields& fields, CSportGoal& goal);
