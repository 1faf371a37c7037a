// The periods of the statistics views: a date span cut into days, weeks (Sunday to Saturday) or
// months, or one period per activity, with the user's activities of a sport type put into their
// periods and each period's label. A week or a month counts whole, also where the span starts or
// ends inside it; an activity counts on the local day of its start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sport/calendar/sport_calendar.h"

class CSportTrack;
class CSportUser;

// How the statistics views group activities.
enum SportGrouping : int32_t {
    kSportGroupDay = 0,
    kSportGroupWeek = 1,
    kSportGroupMonth = 2,
    kSportGroupActivity = 3,
};

// The most periods a statistics view shows at once.
constexpr int64_t kSportMaxShownPeriods = 5000;

// A period that holds activities: its place counted from the first period of the span, and its
// activities in start order.
struct SportStatRow {
    int64_t period = 0;
    std::vector<CSportTrack*> activities;
};

class SportStatPeriods {
  public:
    // The periods of from..to (both days included) by the grouping, for the activities of the
    // sport type (8 for all) of the user (none without one). The activity grouping takes the
    // user's activities of the span at once.
    void Set(CSportUser* user, const CSportDate& from, const CSportDate& to, int32_t grouping,
             int32_t sportType);

    // The number of periods; 0 when the span ends before it starts.
    int64_t GetCount() const { return m_count; }
    int32_t GetGrouping() const { return m_grouping; }
    // The activities of the span, for the activity grouping.
    const std::vector<CSportTrack*>& GetSpanActivities() const { return m_spanActivities; }

    // Replaces rows with the periods that hold activities, in period order: one query over the
    // periods' whole span and one pass that puts each activity into its period.
    void Collect(std::vector<SportStatRow>& rows) const;
    // The span of period i; empty for the activity grouping.
    CSportDateSpan GetSpan(int64_t i) const;
    // The row label of period i: "2012/3/8", "2012/3/4 ~ 2012/3/10", "2012/Mar" (in English
    // whatever the language), or the date and name of the activity ("2012/3/8 Ride").
    std::u16string GetLabel(int64_t i, CSportTrack* activity) const;
    // The day, week or month number of a date in this grouping.
    int64_t PeriodNumber(const CSportDate& date) const;

  private:
    CSportUser* m_user = nullptr;
    CSportDate m_from;
    CSportDate m_to;
    int32_t m_grouping = kSportGroupDay;
    int32_t m_sportType = 8;
    int64_t m_first = 0;
    int64_t m_count = 0;
    std::vector<CSportTrack*> m_spanActivities;
};

// The days the user's activities lie on: from the local start day of the first to that of the
// last; false for a user without activities (or for none).
bool GetUserActivitySpan(CSportUser* user, CSportDateSpan& span);

// The fixed English abbreviation of a month, its number kept to 1 to 12.
const char16_t* SportMonthAbbreviation(int32_t month);
