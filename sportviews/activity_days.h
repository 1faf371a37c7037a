// The active user's activities that have a track line, each with its local start date, collected
// in one pass over the user's activities. The activity tree groups these by sport type, month and
// day instead of walking every activity for each month and each day. The activities of one file
// started on one local day (the sessions of a multisport file: a swim, a transition, a ride, a
// transition and a run) form a group, shown together under the multisport type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sport/calendar/sport_calendar.h"

class CSportTrack;
class CSportUser;

struct ActivityDay_S {
    CSportDate date;  // the local start date
    int32_t sportType = 0;
    CSportTrack* activity = nullptr;
    // The number of its group, from 1, shared by the activities of one file and day; 0 for an
    // activity alone.
    int32_t group = 0;
    // The sport its device gave its session (the FIT protocol's number); -1 for none.
    int32_t sessionSport = -1;
};

// The user's activities with a track line, by local start date and, within a day, in start order.
std::vector<ActivityDay_S> CollectActivityDays(CSportUser& user);

// The type the tree lists the activity under: the multisport type for one of a group, else its
// own.
int32_t ActivityTreeType(const ActivityDay_S& day);
// The sport types the tree lists, in the order the user's activities first meet them, those of a
// group (of the days) met as the multisport type.
std::vector<int32_t> ActivityTreeTypes(const CSportUser& user,
                                       const std::vector<ActivityDay_S>& days);

// The name of the sport of an activity's session in the UI language: the session's sport where
// its device gave one the sport log tells apart (a swim and a transition too), else the
// activity's sport type.
std::u16string ActivitySessionSportName(const ActivityDay_S& day);

// What tells an activity of a group from the others of its file, whose names say little (the
// file's, numbered apart, or the times their tracks began): the sport of its session and the
// time it began in its own zone ("Swimming 07:02").
std::u16string ActivitySessionHeading(const ActivityDay_S& day);
