/*
 * Keeps two sets of dated lists, one entered by the user and one from devices, and answers which
 * value of a kind holds on a day. Both setters go through SetDated, which keeps a list sorted with
 * one entry a date. The lookups by binary search and the comparison of two objects rest on that
 * order.
 */
#include "sport/figures/athlete_thresholds.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAgeMaxHeartRate = 220;

bool IsDate(const CSportDate& date) {
    return date.year > 0 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
}

bool SetDated(std::vector<DatedThreshold>& values, const CSportDate& from, double value) {
    // Finds the first entry not before the date: either the entry of that very date or the place
    // where a new one keeps the order.
    const auto at = std::lower_bound(
        values.begin(), values.end(), from,
        [](const DatedThreshold& entry, const CSportDate& date) { return entry.from < date; });
    const bool same = at != values.end() && at->from == from;
    // Written as !(value > 0) so that NaN, which fails every comparison, is caught along with 0
    // and negatives.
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
    // Finds the first entry after the day, so the one before it holds. With entries of 1 January
    // and 1 March, 1 February stops at March and yields January.
    const auto after = std::upper_bound(
        values.begin(), values.end(), day,
        [](const CSportDate& date, const DatedThreshold& entry) { return date < entry.from; });
    return after == values.begin() ? nullptr : &*(after - 1);
}

}  // namespace

bool CAthleteThresholds::Set(ThresholdKind kind, const CSportDate& from, double value) {
    if (!IsDate(from)) return false;
    // The result is dropped: true here means the date was valid, even if nothing changed.
    SetDated(m_values[static_cast<size_t>(kind)], from, value);
    return true;
}

bool CAthleteThresholds::SetDevice(ThresholdKind kind, const CSportDate& day, double value) {
    // Refusing such values here keeps a device from reaching the erasing branch of SetDated.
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
    // Reached only when both lists hold nothing dated on or before the day, so front() is the
    // nearest later entry.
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
    // An age of -1 means unknown, and the upper bound keeps the estimate above 0. At 40 it gives
    // 180, with set left false and estimated true.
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
    // Born 15 June 1980, on 14 June 2020: 40 less 1 gives 39.
    return day.year - birth.year - (hadBirthday ? 0 : 1);
}
