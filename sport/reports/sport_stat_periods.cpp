/*
 * Cuts a date span into numbered periods and sorts a user's activities into them. Set must come
 * first: it fixes the grouping, the number of the first period and the count, and GetSpan and
 * Collect use m_first to convert between a place i and a period number. Days, weeks and months are
 * queried afresh by Collect, whereas the activity grouping works from the list that Set took, so
 * activities added later are missing there until Set runs again. The rows point at the user's
 * activities and do not own them.
 */
#include "sport/reports/sport_stat_periods.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/utf16.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"

namespace {

std::u16string Number(int64_t value) {
    return platform::FromUtf8(std::to_string(value));
}

// Counts months from January of year 1 as 0, without a gap over the year's end: 2012/12 gives
// 24143 and 2013/1 gives 24144. GetSpan hands these numbers to SportMonthSpanOfIndex, so both must
// count alike.
int64_t MonthNumber(const CSportDate& date) {
    return int64_t{date.year} * 12 + date.month - 13;
}

// The query of the user's activities of a span and sport type, by their local start days.
CSportFilter SpanFilter(const CSportDate& from, const CSportDate& to, int32_t sportType) {
    CSportFilter filter;
    filter.SetDateRange(from, to);
    filter.SetSportType(sportType);
    return filter;
}

}  // namespace

const char16_t* SportMonthAbbreviation(int32_t month) {
    static const char16_t* const kMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    return kMonths[std::clamp(month, 1, 12) - 1];
}

bool GetUserActivitySpan(CSportUser* user, CSportDateSpan& span) {
    bool any = false;
    // A null user is walked as an empty list, and then span is left as the caller passed it.
    for (CSportTrack* activity : user ? user->GetActivities() : std::vector<CSportTrack*>()) {
        const CSportDate day = activity->GetStartDate(true);
        if (!any || day < span.from) span.from = day;
        if (!any || span.to < day) span.to = day;
        any = true;
    }
    return any;
}

void SportStatPeriods::Set(CSportUser* user, const CSportDate& from, const CSportDate& to,
                           int32_t grouping, int32_t sportType) {
    m_user = user;
    m_from = from;
    m_to = to;
    m_grouping = grouping;
    m_sportType = sportType;
    m_spanActivities.clear();
    int64_t last = 0;
    switch (grouping) {
        case kSportGroupActivity:
            if (user)
                user->QueryActivities(SpanFilter(from, to, sportType), m_spanActivities, true,
                                      false);
            // Activities are numbered from 1, so that last is their number and the count below
            // comes out right: three activities give 3 - 1 + 1 = 3.
            m_first = 1;
            last = static_cast<int64_t>(m_spanActivities.size());
            break;
        case kSportGroupDay:
        case kSportGroupWeek:
        case kSportGroupMonth:
            m_first = PeriodNumber(from);
            last = PeriodNumber(to);
            break;
        default:
            m_first = 0;
            last = -1;
            break;
    }
    // A span that ends before it starts gives a negative difference, kept at 0; the unknown
    // grouping above lands here with -1 - 0 + 1 = 0.
    m_count = std::max<int64_t>(0, last - m_first + 1);
}

int64_t SportStatPeriods::PeriodNumber(const CSportDate& date) const {
    switch (m_grouping) {
        case kSportGroupDay:
            return SportDayIndex(date);
        case kSportGroupWeek:
            return SportWeekIndex(date);
        case kSportGroupMonth:
            return MonthNumber(date);
        default:
            return 0;
    }
}

CSportDateSpan SportStatPeriods::GetSpan(int64_t i) const {
    CSportDateSpan span;
    const int32_t period = static_cast<int32_t>(m_first + i);
    switch (m_grouping) {
        case kSportGroupDay:
            SportDaySpanOfIndex(span, period);
            break;
        case kSportGroupWeek:
            SportWeekSpanOfIndex(span, period);
            break;
        case kSportGroupMonth:
            SportMonthSpanOfIndex(period, span);
            break;
        default:
            break;
    }
    return span;
}

void SportStatPeriods::Collect(std::vector<SportStatRow>& rows) const {
    rows.clear();
    if (m_count <= 0) return;
    if (m_grouping == kSportGroupActivity) {
        rows.resize(m_spanActivities.size());
        for (size_t i = 0; i < m_spanActivities.size(); ++i) {
            rows[i].period = static_cast<int64_t>(i);
            rows[i].activities.assign(1, m_spanActivities[i]);
        }
        return;
    }
    if (!m_user) return;
    // Whole weeks and months: the first and the last period may reach beyond the span.
    const CSportDate from = GetSpan(0).from;
    // With weeks, 2012/3/8 to 2012/3/20 has three periods and the query runs from 2012/3/4 to
    // 2012/3/24.
    const CSportDate to = GetSpan(m_count - 1).to;
    std::vector<CSportTrack*> activities;
    m_user->QueryActivities(SpanFilter(from, to, m_sportType), activities, true, false);
    std::vector<std::pair<int64_t, CSportTrack*>> placed;
    placed.reserve(activities.size());
    for (CSportTrack* activity : activities) {
        const int64_t period = PeriodNumber(activity->GetStartDate(true)) - m_first;
        if (period >= 0 && period < m_count) placed.emplace_back(period, activity);
    }
    // Start order within a period; local days may reorder activities of different zones.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [period, activity] : placed) {
        // The pairs are sorted by period, so a new number means a new row. Periods without
        // activities get none, and a row holds at least one activity, which
        // BuildSportStatTableRows relies on.
        if (rows.empty() || rows.back().period != period) {
            rows.emplace_back();
            rows.back().period = period;
        }
        rows.back().activities.push_back(activity);
    }
}

std::u16string SportStatPeriods::GetLabel(int64_t i, CSportTrack* activity) const {
    // For the activity grouping this span is empty and unused; the label then comes from the
    // activity alone, and null gives an empty label.
    const CSportDateSpan span = GetSpan(i);
    const auto date = [](const CSportDate& d) {
        return Number(d.year) + u'/' + Number(d.month) + u'/' + Number(d.day);
    };
    switch (m_grouping) {
        case kSportGroupDay:
            return date(span.from);
        case kSportGroupWeek:
            return date(span.from) + u" ~ " + date(span.to);
        case kSportGroupMonth:
            return Number(span.from.year) + u'/' + SportMonthAbbreviation(span.from.month);
        case kSportGroupActivity:
            // With its year, as every other row: the rows of activities may span years.
            return activity ? date(activity->GetStartDate(true)) + u' ' + activity->GetName()
                            : std::u16string();
        default:
            return {};
    }
}
