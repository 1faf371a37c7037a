// What the statistics chart draws, without its window: one value of a chosen quantity per
// period of a span (day, week, month or activity) over the user's activities of a sport type,
// their maximum and average, the value of one of the ten grid steps, the unit, and the texts of
// values, periods and the value axis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sport/reports/sport_stat_periods.h"

// The quantities the chart shows (9 is not one).
enum SportChartQuantity : int32_t {
    kSportChartDistance = 0,
    kSportChartTotalTime = 1,
    kSportChartMovingTime = 2,
    kSportChartCalories = 3,
    kSportChartAscent = 4,
    kSportChartAverageSpeed = 5,
    kSportChartMaxSpeed = 6,
    kSportChartCount = 7,
    kSportChartAverageHeartRate = 8,
    kSportChartMaxHeartRate = 10,
    kSportChartAverageIntensity = 11,
    kSportChartMaxIntensity = 12,
    kSportChartAverageCadence = 13,
    kSportChartMaxCadence = 14,
    kSportChartAveragePower = 15,
    kSportChartMaxPower = 16,
    kSportChartTrainingLoad = 17,
};

// The two captions of every chart: the average's (initially "Average") and the count's
// (initially "#"); the statistics work area sets them in the user's language.
std::u16string& SportChartAverageCaption();
std::u16string& SportChartCountCaption();

class SportChartData {
  public:
    // The values of the span's periods for the user's activities (none without a user or
    // without an open project). False, and nothing changes, when the span ends before it
    // starts.
    bool Rebuild(CSportUser* user, bool hasProject, const CSportDate& from, const CSportDate& to,
                 int32_t grouping, int32_t quantity, int32_t sportType,
                 const std::u16string& countLabel);

    // The number of periods; the values are empty when there is nothing to chart.
    int64_t GetCount() const { return m_periods.GetCount(); }
    const std::vector<double>& GetValues() const { return m_values; }
    int32_t GetQuantity() const { return m_quantity; }
    bool IsTime() const {
        return m_quantity == kSportChartTotalTime || m_quantity == kSportChartMovingTime;
    }
    // The largest value (0 or more), and the mean of the values above 0 (0 when there are none).
    double GetMaximum() const { return m_maximum; }
    double GetAverage() const { return m_average; }
    // The value of one grid step: the first of its table whose ten steps reach the maximum, else
    // the table's last.
    double GetStep() const { return m_step; }
    const std::u16string& GetUnit() const { return m_unit; }

    // The text of a value of the quantity ("37.5 km", "03hr:20min", "#(3)").
    std::u16string GetValueText(double value) const;
    // The label of period i: long ("2009/03/08", "2009/03/08 - 2009/03/14", "2009 Mar",
    // "Ride 2009/03/08") for the value under the mouse, short ("8", "03/08", "Mar", "3/8") under
    // the bars, where a chart over more than one year tells the year too ("2009/03/08",
    // "2009/03/08", "2009 Mar", "2009/3/8").
    std::u16string GetPeriodLabel(int64_t i, bool shortForm) const;
    // The label of grid line k (0 to 10): k steps, as hours and minutes for times.
    std::u16string GetAxisLabel(int k) const;

  private:
    SportStatPeriods m_periods;
    std::vector<double> m_values;
    int32_t m_quantity = kSportChartDistance;
    double m_maximum = 0;
    double m_average = 0;
    double m_step = 1;
    std::u16string m_unit;
    std::u16string m_countLabel;
    bool m_spansYears = false;
};
