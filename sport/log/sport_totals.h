// Totals over a list of activities, as the statistics views show them for a day, a week, a
// month or one activity: distances and times summed, speeds and heart rates averaged, maxima
// taken, the activities counted. Each total has a code, a label, a unit and a text form (those of
// the effort's figures, with how they total, as effort_figures.h describes the figures); the
// statistics table's columns and the spreadsheet export's fields are a fixed list of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSportTrack;

// Total codes.
enum SportTotal : int32_t {
    kSportTotalDistance = 1,
    kSportTotalTime = 2,
    kSportTotalMovingTime = 3,
    kSportTotalAverageSpeed = 4,
    kSportTotalAverageMovingSpeed = 5,
    kSportTotalAveragePace = 6,
    kSportTotalAverageMovingPace = 7,
    kSportTotalMaxSpeed = 8,
    kSportTotalCalories = 9,
    kSportTotalAverageHeartRate = 10,
    kSportTotalMaxHeartRate = 11,
    kSportTotalAverageCadence = 12,
    kSportTotalAscent = 13,
    kSportTotalDescent = 14,
    kSportTotalCount = 15,
    kSportTotalAverageHeartRatePercent = 16,
    kSportTotalMaxHeartRatePercent = 17,
    kSportTotalMaxCadence = 18,
    // Power: the average and weighted power over the activities with power, the highest power,
    // and the training load (each activity's day's load) and work summed.
    kSportTotalAveragePower = 19,
    kSportTotalMaxPower = 20,
    kSportTotalWeightedPower = 21,
    kSportTotalTrainingLoad = 22,
    kSportTotalWork = 23,
    // The intensity over the activities counted against a threshold power, and the heart-rate
    // loads summed (the training load takes an activity's power load before its heart-rate
    // load).
    kSportTotalIntensity = 24,
    kSportTotalHeartRateLoad = 25,
};
constexpr int kSportTotalCodeCount = 25;

// A column of the statistics table: its total, the unit it is shown in and its width in pixels.
struct SportTotalColumn {
    int32_t code;
    const char16_t* unit;
    int32_t width;
};
// The twenty-two columns in table order, closed by a row of zeros: the fourteen of distance,
// time, speed, calories, ascent, heart rate and cadence, the seven of power and load, and the
// count. All but the count are the fields a spreadsheet export may choose.
constexpr int kSportTotalColumnCount = 22;
constexpr int kSportExportFieldCount = 21;
extern const SportTotalColumn g_SportTotalColumns[kSportTotalColumnCount + 1];

// All the totals of a list in one walk. Sums and maxima start at 0 (a maximum takes only
// a greater value), means divide by the count and are 0 for an empty list. Times and paces are
// summed in whole seconds; a negative stored time counts as 0.
class SportTotals {
  public:
    SportTotals() = default;
    explicit SportTotals(const std::vector<CSportTrack*>& activities);
    // 0 for a code outside 1 to kSportTotalCodeCount.
    double Value(int32_t code) const;

  private:
    double m_values[kSportTotalCodeCount + 1] = {};
};

// The text of a total's value in the unit options of GetUnitFormatter(); countLabel is the
// first part of the count's text ("%s %d").
void FormatSportTotal(std::u16string& text, int32_t code, double value,
                      const std::u16string& countLabel);
// The unit of a total: distances, speeds and altitudes in the current unit options (never
// metres or feet for a distance), countLabel for the count, a blank for unknown codes.
void GetSportTotalUnit(std::u16string& text, int32_t code, const std::u16string& countLabel);

// The labels of the totals: English defaults, replaced by the column labels the statistics views
// set in the user's language, and the count label.
class CSportTotalsLabels {
  public:
    // "Type" for a code outside 1 to kSportTotalCodeCount.
    std::u16string GetTotalLabel(int32_t code) const;
    // Twenty-two column labels, each replacing its code's label, for the codes 1, 2, 3, 4, 5, 8,
    // 9, 13, 15, 10, 11, 16, 17, 12, 18, 19, 20, 21, 24, 22, 23 and 25 in this order (the table's
    // columns, the count ninth); the others keep their defaults.
    void SetTotalsLabels(const std::vector<std::u16string>& labels);
    void SetLabelText(const std::u16string& text) { m_countLabel = text; }
    const std::u16string& GetLabelText() const { return m_countLabel; }

  private:
    std::u16string m_columnLabels[kSportTotalCodeCount + 1];
    std::u16string m_countLabel;
};
