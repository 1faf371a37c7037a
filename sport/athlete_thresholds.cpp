/*
 * Keeps an athlete's dated values for four kinds of threshold and answers which of them hold on a
 * given day. Each kind has its own list, sorted by date with no date twice; Set keeps that order
 * and the lookups depend on it. On gathers the values for a day and fills a missing maximum heart
 * rate from the age. Loading parses one text field per kind and passes its entries through Set, so
 * entries stored in any order end up sorted.
 */
#include "sport/athlete_thresholds.h"

#include <algorithm>
#include <cmath>

#include "sport/sport_fields.h"
#include "sport/sport_values.h"

namespace {

// The user's field of each kind, in the order of ThresholdKind.
constexpr const char16_t* kThresholdFields[kThresholdKindCount] = {
    u"FieldThresholdPower",
    u"FieldThresholdHeartRate",
    u"FieldMaxHeartRate",
    u"FieldRestingHeartRate",
};

constexpr double kAgeMaxHeartRate = 220;

// Each part is checked by its own range, not against the month's length. A default date, all zero,
// fails, so it can stand for an unknown birth date.
bool IsDate(const CSportDate& date) {
    return date.year > 0 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
}

// The blank-separated words of a text.
std::vector<std::u16string> Words(const std::u16string& text) {
    std::vector<std::u16string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        // A second blank in a row gives end == pos and adds no word. After the last word find
        // returns npos, lowered to the size, so pos passes the end and the loop stops.
        const size_t end = std::min(text.find(u' ', pos), text.size());
        if (end > pos) words.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}

}  // namespace

// A value that is zero, negative, NaN or infinite removes the entry of that date, if there is one.
// False is returned for a bad date alone: removing nothing still returns true.
bool CAthleteThresholds::Set(ThresholdKind kind, const CSportDate& from, double value) {
    if (!IsDate(from)) return false;
    std::vector<DatedThreshold>& values = m_values[static_cast<size_t>(kind)];
    const auto at = std::lower_bound(
        values.begin(), values.end(), from,
        [](const DatedThreshold& entry, const CSportDate& date) { return entry.from < date; });
    const bool same = at != values.end() && at->from == from;
    if (!(value > 0) || !std::isfinite(value)) {
        if (same) values.erase(at);
    } else if (same) {
        at->value = value;
    } else {
        values.insert(at, {from, value});
    }
    return true;
}

// With entries from 1 March and 1 June, 15 April gets March's value, and so does 1 February,
// before the first entry.
ThresholdValue CAthleteThresholds::SetOn(ThresholdKind kind, const CSportDate& day) const {
    const std::vector<DatedThreshold>& values = Values(kind);
    if (values.empty()) return {};
    // The first dated after the day; the one before it holds, or the earliest when none does.
    const auto after = std::upper_bound(
        values.begin(), values.end(), day,
        [](const CSportDate& date, const DatedThreshold& entry) { return date < entry.from; });
    const DatedThreshold& holding = after == values.begin() ? values.front() : *(after - 1);
    return {holding.value, true, false};
}

ThresholdsOn CAthleteThresholds::On(const CSportDate& day, const CSportDate& birth) const {
    ThresholdsOn on;
    on.power = SetOn(ThresholdKind::Power, day);
    on.heartRate = SetOn(ThresholdKind::HeartRate, day);
    on.maxHeartRate = SetOn(ThresholdKind::MaxHeartRate, day);
    on.restingHeartRate = SetOn(ThresholdKind::RestingHeartRate, day);
    const int32_t age = AgeOn(birth, day);
    // An entered value wins over the estimate. An unknown birth date gives age -1 and no estimate,
    // and the upper bound keeps the result above zero. At age 40 it is 220 - 40 = 180, flagged as
    // estimated and not as set.
    if (!on.maxHeartRate.set && age >= 0 && age < kAgeMaxHeartRate)
        on.maxHeartRate = {kAgeMaxHeartRate - age, false, true};
    return on;
}

bool CAthleteThresholds::operator==(const CAthleteThresholds& other) const {
    for (size_t k = 0; k < m_values.size(); ++k) {
        const auto same = [](const DatedThreshold& a, const DatedThreshold& b) {
            return a.from == b.from && a.value == b.value;
        };
        if (!std::equal(m_values[k].begin(), m_values[k].end(), other.m_values[k].begin(),
                        other.m_values[k].end(), same))
            return false;
    }
    return true;
}

// Born on 15 June 1980, the age is 39 on 14 June 2020 and 40 a day later; -1 means a birth date
// that is unknown or after the day.
int32_t AgeOn(const CSportDate& birth, const CSportDate& day) {
    if (!IsDate(birth) || day < birth) return -1;
    const bool hadBirthday =
        day.month > birth.month || (day.month == birth.month && day.day >= birth.day);
    return day.year - birth.year - (hadBirthday ? 0 : 1);
}

CAthleteThresholds LoadAthleteThresholds(const SportFields& fields) {
    CAthleteThresholds thresholds;
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const std::u16string text = fields.GetText(kThresholdFields[k]);
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t end = std::min(text.find(u';', pos), text.size());
            const std::vector<std::u16string> words = Words(text.substr(pos, end - pos));
            pos = end + 1;
            if (words.size() != 4) continue;
            const CSportDate from{SportParseInt(words[0]), SportParseInt(words[1]),
                                  SportParseInt(words[2])};
            const double value = SportParseReal(words[3]);
            // Set would take zero or less as a removal and could drop an earlier entry of the same
            // date, so such values stop here. Of two good entries with one date, the later in the
            // text stays.
            if (value > 0) thresholds.Set(static_cast<ThresholdKind>(k), from, value);
        }
    }
    return thresholds;
}

// A kind whose entries were all removed still overwrites its existing field with empty text;
// otherwise the old values would return at the next load.
void SaveAthleteThresholds(SportFields& fields, const CAthleteThresholds& thresholds) {
    for (int k = 0; k < kThresholdKindCount; ++k) {
        std::u16string text;
        for (const DatedThreshold& entry : thresholds.Values(static_cast<ThresholdKind>(k))) {
            if (!text.empty()) text += u';';
            text += SportFormatDate(entry.from) + u' ' + SportFormatReal(entry.value);
        }
        // A kind never set makes no field.
        if (!text.empty() || fields.Has(kThresholdFields[k]))
            fields.SetText(kThresholdFields[k], text);
    }
}
