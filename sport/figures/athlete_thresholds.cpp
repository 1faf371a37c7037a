#include "sport/figures/athlete_thresholds.h"

#include <algorithm>
#include <cmath>

#include "sport/log/sport_fields.h"
#include "sport/log/sport_values.h"

namespace {

// The user's field of each kind, in the order of ThresholdKind.
constexpr const char16_t* kThresholdFields[kThresholdKindCount] = {
    u"FieldThresholdPower",   u"FieldThresholdHeartRate", u"FieldMaxHeartRate",
    u"FieldRestingHeartRate", u"FieldCriticalPower",      u"FieldWPrime",
    u"FieldThresholdRunPace", u"FieldCriticalSwimSpeed",
};
constexpr const char16_t* kDeviceFields[kThresholdKindCount] = {
    u"DeviceThresholdPower",   u"DeviceThresholdHeartRate", u"DeviceMaxHeartRate",
    u"DeviceRestingHeartRate", u"DeviceCriticalPower",      u"DeviceWPrime",
    u"DeviceThresholdRunPace", u"DeviceCriticalSwimSpeed",
};

constexpr double kAgeMaxHeartRate = 220;

bool IsDate(const CSportDate& date) {
    return date.year > 0 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
}

// The blank-separated words of a text.
std::vector<std::u16string> Words(const std::u16string& text) {
    std::vector<std::u16string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find(u' ', pos), text.size());
        if (end > pos) words.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}

bool SetDated(std::vector<DatedThreshold>& values, const CSportDate& from, double value) {
    const auto at = std::lower_bound(
        values.begin(), values.end(), from,
        [](const DatedThreshold& entry, const CSportDate& date) { return entry.from < date; });
    const bool same = at != values.end() && at->from == from;
    if (!(value > 0) || !std::isfinite(value)) {
        if (!same) return false;
        values.erase(at);
    } else if (same) {
        if (at->value == value) return false;
        at->value = value;
    } else {
        values.insert(at, {from, value});
    }
    return true;
}

// The latest dated on or before the day; null for none.
const DatedThreshold* Latest(const std::vector<DatedThreshold>& values, const CSportDate& day) {
    const auto after = std::upper_bound(
        values.begin(), values.end(), day,
        [](const CSportDate& date, const DatedThreshold& entry) { return date < entry.from; });
    return after == values.begin() ? nullptr : &*(after - 1);
}

// Each "year month day value" entry of the field that reads as a date and a value above 0.
template <class Take>
void ReadEntries(const std::u16string& text, Take take) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find(u';', pos), text.size());
        const std::vector<std::u16string> words = Words(text.substr(pos, end - pos));
        pos = end + 1;
        if (words.size() != 4) continue;
        const CSportDate from{SportParseInt(words[0]), SportParseInt(words[1]),
                              SportParseInt(words[2])};
        const double value = SportParseReal(words[3]);
        if (value > 0) take(from, value);
    }
}

void WriteEntries(SportFields& fields, const char16_t* key,
                  const std::vector<DatedThreshold>& entries) {
    std::u16string text;
    for (const DatedThreshold& entry : entries) {
        if (!text.empty()) text += u';';
        text += SportFormatDate(entry.from) + u' ' + SportFormatReal(entry.value);
    }
    // A kind never given makes no field.
    if (!text.empty() || fields.Has(key)) fields.SetText(key, text);
}

}  // namespace

bool CAthleteThresholds::Set(ThresholdKind kind, const CSportDate& from, double value) {
    if (!IsDate(from)) return false;
    SetDated(m_values[static_cast<size_t>(kind)], from, value);
    return true;
}

bool CAthleteThresholds::SetDevice(ThresholdKind kind, const CSportDate& day, double value) {
    if (!IsDate(day) || !(value > 0) || !std::isfinite(value)) return false;
    return SetDated(m_device[static_cast<size_t>(kind)], day, value);
}

ThresholdValue CAthleteThresholds::SetOn(ThresholdKind kind, const CSportDate& day) const {
    const std::vector<DatedThreshold>& set = Values(kind);
    const std::vector<DatedThreshold>& device = DeviceValues(kind);
    const DatedThreshold* holding = Latest(set, day);
    bool fromDevice = false;
    if (!holding) {
        holding = Latest(device, day);
        fromDevice = holding != nullptr;
    }
    if (!holding && !set.empty()) holding = &set.front();
    if (!holding && !device.empty()) {
        holding = &device.front();
        fromDevice = true;
    }
    if (!holding) return {};
    return {holding->value, true, false, fromDevice, holding->from};
}

ThresholdsOn CAthleteThresholds::On(const CSportDate& day, const CSportDate& birth) const {
    ThresholdsOn on;
    on.power = SetOn(ThresholdKind::Power, day);
    on.heartRate = SetOn(ThresholdKind::HeartRate, day);
    on.maxHeartRate = SetOn(ThresholdKind::MaxHeartRate, day);
    on.restingHeartRate = SetOn(ThresholdKind::RestingHeartRate, day);
    on.criticalPower = SetOn(ThresholdKind::CriticalPower, day);
    on.wPrime = SetOn(ThresholdKind::WPrime, day);
    on.runPace = SetOn(ThresholdKind::RunPace, day);
    on.swimPace = SetOn(ThresholdKind::SwimPace, day);
    const int32_t age = AgeOn(birth, day);
    if (!on.maxHeartRate.set && age >= 0 && age < kAgeMaxHeartRate)
        on.maxHeartRate = {kAgeMaxHeartRate - age, false, true, false, {}, false};
    return on;
}

bool CAthleteThresholds::operator==(const CAthleteThresholds& other) const {
    const auto same = [](const std::vector<DatedThreshold>& a,
                         const std::vector<DatedThreshold>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const DatedThreshold& x, const DatedThreshold& y) {
                              return x.from == y.from && x.value == y.value;
                          });
    };
    for (size_t k = 0; k < m_values.size(); ++k) {
        if (!same(m_values[k], other.m_values[k]) || !same(m_device[k], other.m_device[k]))
            return false;
    }
    return true;
}

int32_t AgeOn(const CSportDate& birth, const CSportDate& day) {
    if (!IsDate(birth) || day < birth) return -1;
    const bool hadBirthday =
        day.month > birth.month || (day.month == birth.month && day.day >= birth.day);
    return day.year - birth.year - (hadBirthday ? 0 : 1);
}

CAthleteThresholds LoadAthleteThresholds(const SportFields& fields) {
    CAthleteThresholds thresholds;
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const auto kind = static_cast<ThresholdKind>(k);
        ReadEntries(fields.GetText(kThresholdFields[k]),
                    [&](const CSportDate& from, double v) { thresholds.Set(kind, from, v); });
        ReadEntries(fields.GetText(kDeviceFields[k]),
                    [&](const CSportDate& from, double v) { thresholds.SetDevice(kind, from, v); });
    }
    return thresholds;
}

void SaveAthleteThresholds(SportFields& fields, const CAthleteThresholds& thresholds) {
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const auto kind = static_cast<ThresholdKind>(k);
        WriteEntries(fields, kThresholdFields[k], thresholds.Values(kind));
        WriteEntries(fields, kDeviceFields[k], thresholds.DeviceValues(kind));
    }
}
