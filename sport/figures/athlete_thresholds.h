// The athlete's thresholds: threshold power, threshold heart rate, maximum and resting heart rate,
// each a list of dated values kept with the sport log's user. A value holds from its date on, so
// that an old activity keeps the figures of its time; the earliest value holds before its date
// too, as there was none then. Beside the values the user set, those the user's devices counted
// their zones against (their files give them), each dated by the activity it came with: one of
// them holds where the user set none from a date on or before the day, rather than an estimate.
// The maximum heart rate where none is given is estimated from the age, as 220 - age.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sport/calendar/sport_calendar.h"

enum class ThresholdKind : int32_t {
    Power = 0,      // watts
    HeartRate = 1,  // beats a minute at threshold
    MaxHeartRate = 2,
    RestingHeartRate = 3,
    CriticalPower = 4,  // watts
    WPrime = 5,         // kJ
    RunPace = 6,        // seconds a km
    SwimPace = 7,       // seconds a 100 m: the critical swim speed
};
constexpr int kThresholdKindCount = 8;

struct DatedThreshold {
    CSportDate from;
    double value = 0;
};

// A value on a day: set is false where there is none; estimated where it was not set but worked
// out; device where a device gave it (on the day from); model where the critical-power model of
// the athlete's best efforts gave it.
struct ThresholdValue {
    double value = 0;
    bool set = false;
    bool estimated = false;
    bool device = false;
    CSportDate from;
    bool model = false;
};

// The values that hold on one day.
struct ThresholdsOn {
    ThresholdValue power, heartRate, maxHeartRate, restingHeartRate;
    ThresholdValue criticalPower, wPrime;  // watts, kJ
    ThresholdValue runPace, swimPace;      // seconds a km, seconds a 100 m
};

class CAthleteThresholds {
  public:
    // Sets the value from the date on, replacing one of that date; a value of 0 or less (or not
    // a number) removes the date's value. False, with nothing changed, for a date that is none.
    bool Set(ThresholdKind kind, const CSportDate& from, double value);
    // In date order.
    const std::vector<DatedThreshold>& Values(ThresholdKind kind) const {
        return m_values[static_cast<size_t>(kind)];
    }
    // A value a device gave on a day (a value of 0 or less, not a number, or a day that is none
    // gives nothing); whether it changed them.
    bool SetDevice(ThresholdKind kind, const CSportDate& day, double value);
    const std::vector<DatedThreshold>& DeviceValues(ThresholdKind kind) const {
        return m_device[static_cast<size_t>(kind)];
    }
    // The value for the day: the user's latest dated on or before it, else the devices' latest
    // dated so, else the user's earliest, else the devices' earliest.
    ThresholdValue SetOn(ThresholdKind kind, const CSportDate& day) const;
    // Every value for the day, the maximum heart rate estimated from the birth date (a year of 0
    // for none) where none is given.
    ThresholdsOn On(const CSportDate& day, const CSportDate& birth) const;

    bool operator==(const CAthleteThresholds& other) const;
    bool operator!=(const CAthleteThresholds& other) const { return !(*this == other); }

  private:
    std::array<std::vector<DatedThreshold>, kThresholdKindCount> m_values;
    std::array<std::vector<DatedThreshold>, kThresholdKindCount> m_device;
};

// Whole years from the birth date to the day; -1 without a birth date or before it.
int32_t AgeOn(const CSportDate& birth, const CSportDate& day);
