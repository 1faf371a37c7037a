// CActivityCompareDlg: two activities side by side, reached from the activity tree's "Compare
// With...". Above, the first and the second activity of the active user, each with its stretch
// (the whole activity, one of its laps or splits, or an interval found in it); below, one chart
// of their power, heart rate, speed and height by time or by distance from each stretch's start
// (the second's lines in another colour), both tracks on a map, and at the place the user clicks
// on the chart the values of both, their difference, and how far the second is ahead of or
// behind the first at the same distance.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "sport/activity/activity_compare.h"

class CCompareChart;
class CGoogleMapHtmlCtrl;
class CSportTrack;
class CTabPageWnds;
class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

class CActivityCompareDlg : public QDialog {
    Q_OBJECT

  public:
    // The rows of the values at the cursor: the channels, then the time at the same distance.
    static constexpr int kGapRow = kCompareChannelCount;
    // Its columns: the first's, the second's and the difference.
    enum Column : int { kFirstColumn = 0, kSecondColumn = 1, kDifferenceColumn = 2 };

    // The first activity chosen; the second the given one, else the latest other activity of
    // the same sport, else of any sport.
    explicit CActivityCompareDlg(CSportTrack* first, QWidget* parent = nullptr,
                                 CSportTrack* second = nullptr);
    ~CActivityCompareDlg() override;

    QComboBox* FirstList() const { return m_activities[0]; }
    QComboBox* SecondList() const { return m_activities[1]; }
    QComboBox* FirstStretch() const { return m_stretches[0]; }
    QComboBox* SecondStretch() const { return m_stretches[1]; }
    CCompareChart* Chart() const { return m_chart; }
    QRadioButton* TimeRadio() const { return m_time; }
    QRadioButton* DistanceRadio() const { return m_distance; }
    QTableWidget* Values() const { return m_values; }
    QLabel* Place() const { return m_place; }
    CGoogleMapHtmlCtrl* Map() const { return m_map; }
    const CompareSeries& Series(int which) const { return m_series[which]; }
    CSportTrack* Activity(int which) const;

  private:
    // The parts of the construction.
    void LayOut();
    void ReloadTexts();
    void FillActivities(CSportTrack* first, CSportTrack* second);
    // The stretches of the activity chosen in the list (0 first, 1 second).
    void FillStretches(int which);
    // The series of both stretches anew, onto the chart and the map.
    void Reload();
    void OnXAxis();
    // The values at the place (s or m by the chart's axis); NaN clears them.
    void ShowValuesAt(double x);

    std::vector<CSportTrack*> m_listed;
    QLabel* m_labels[2];
    QComboBox* m_activities[2];
    QComboBox* m_stretches[2];
    QRadioButton* m_time;
    QRadioButton* m_distance;
    QLabel* m_place;
    CCompareChart* m_chart;
    CTabPageWnds* m_mapContainer;
    CGoogleMapHtmlCtrl* m_map;
    QTableWidget* m_values;
    CompareSeries m_series[2];
};
