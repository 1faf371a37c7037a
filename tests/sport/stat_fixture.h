// Activities with given stored statistics, as the statistics views read them: written through
// the activity's fields, saved, and loaded back by a fresh store, so the values and start times
// are those the store keeps.
#pragma once

#include <memory>
#include <string>

#include "sport/figures/activity_effort.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_fields.h"
#include "sport/log/sport_values.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {

// The stored statistics of one activity; times in whole seconds.
struct StatValues {
    double km = 0;
    int64_t seconds = 0;
    int64_t movingSeconds = 0;
    double speed = 0;
    double movingSpeed = 0;
    double maxSpeed = 0;
    double kcal = 0;
    double averageHeartRate = 0;
    double highHeartRate = 0;
    double averageCadence = 0;
    double maxCadence = 0;
    double ascent = 0;
    double descent = 0;
    int32_t sportType = 0;
};

// What the analysis of an activity's track keeps of its power and load.
struct StatEffort {
    double averagePower = 0;
    double maxPower = 0;
    double weightedPower = 0;
    double intensity = 0;
    double load = 0;
    double workKj = 0;
    double heartRateLoad = 0;
};

class StatStoreTest : public SportStoreTest {
  protected:
    // The instant of the hour of a day, UTC.
    static uint64_t At(const CSportDate& date, int hour, int minute = 0) {
        uint64_t noon = 0;
        SportDateToFileTime(date, noon);
        return noon + static_cast<uint64_t>(((hour - 12) * 60 + minute) * kTicksPerMinute);
    }

    // A new activity of the user with those values, an hour long.
    CSportTrack* Add(CSportUser* user, const std::u16string& name, uint64_t start,
                     const StatValues& v) {
        CSportTrack* a = user->AddActivity(Track(name, start), u"Trips", v.sportType, false);
        a->SetFileTime(u"FieldStartTime", start);
        a->SetFileTime(u"FieldEndTime", start + 3600 * uint64_t{kTicksPerSecond});
        a->SetDouble(u"FieldTotalDistance", v.km);
        a->SetField(u"FieldTotalTime", Int(v.seconds));
        a->SetField(u"TotalMovingTime", Int(v.movingSeconds));
        a->SetDouble(u"FieldAverageSpeed", v.speed);
        a->SetDouble(u"FieldAverageMovingSpeed", v.movingSpeed);
        a->SetDouble(u"FieldMaxSpeed", v.maxSpeed);
        a->SetCalories(v.kcal);
        a->SetDouble(u"FieldAverageHeartrRate", v.averageHeartRate);
        a->SetDouble(u"FieldHighHeartRate", v.highHeartRate);
        a->SetDouble(u"FieldAverageCadence", v.averageCadence);
        a->SetDouble(u"FieldMaxCadence", v.maxCadence);
        a->SetDouble(u"TotalAscent", v.ascent);
        a->SetDouble(u"TotalDescent", v.descent);
        a->SetDouble(u"DBVersion", kSportStatisticsVersion);
        return a;
    }

    // Keeps the figures in the activity's fields of the store; an activity with power has
    // power samples.
    static void SetEffort(CSportDB* store, CSportTrack* a, const StatEffort& e) {
        a->SetDouble(u"FieldAveragePower", e.averagePower);
        a->SetDouble(u"FieldMaxPower", e.maxPower);
        ActivityEffort effort;
        // The curve is what tells an activity with power when it is read back.
        effort.hasPower = e.maxPower > 0;
        if (effort.hasPower) effort.curve.push_back({1, e.maxPower});
        effort.averagePower = e.averagePower;
        effort.weightedPower = e.weightedPower;
        effort.intensity = e.intensity;
        effort.load = e.load;
        effort.workKj = e.workKj;
        effort.heartRateLoad = e.heartRateLoad;
        SportFields fields(store, kSportActivityKind, a->GetRecord());
        WriteActivityEffort(fields, effort);
    }

    // Saves the store and opens it afresh.
    std::unique_ptr<CSportDB> Reload(std::unique_ptr<CSportDB> store) {
        EXPECT_TRUE(store->Save());
        store.reset();
        return OpenStore();
    }

    static std::u16string Int(int64_t value) { return U(std::to_string(value)); }
};

}  // namespace sporttest
