// The right-hand part of the Statistics view: the filter (the quantity shown, the sport type, the
// From and To dates and the grouping by day, week, month or activity) over two views of the same
// activities, the "Chart View" and the "Table View", and beside them the fitness chart (the daily
// load with fitness, fatigue and form) and the best efforts of the span; a button exports the
// table to a spreadsheet file, another removes the activities of the selected table rows. Every
// change of the filter refreshes the views (the fitness chart and the best efforts leave the
// grouping aside).
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/sport_events.h"
#include "sport/calendar/sport_calendar.h"
#include "store/projects/event_trigger.h"

class CBestEffortsWnd;
class CChartWnd;
class CFitnessChartWnd;
class CSportDB;
class CSportStatTableWnd;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class CStatisticsWorkAreaDlg : public QWidget {
    Q_OBJECT

  public:
    // Over the program's sport store unless another is given. Shows today, by day, for every
    // sport type.
    explicit CStatisticsWorkAreaDlg(QWidget* parent = nullptr, CSportDB* db = nullptr);

    // Puts the span into From and To, checks the grouping's button (none changed for -1) and
    // refreshes.
    void SetPeriod(const CSportDateSpan& span, int32_t grouping);
    // Refreshes, then checks the grouping's button again (the users were loaded anew).
    void Reload();
    // Shows the span, grouping, quantity and sport type of the controls in the chart, then in
    // the table; nothing while a list has no choice.
    void Refresh();
    // Checks the button of the grouping kept, and no other.
    void SetGrouping();
    // The texts of the user's language; the lists keep their choices.
    void ReloadTexts();
    // The chart quantity and the sport type chosen, -1 for none.
    int GetShowChoice() const;
    int GetSportTypeChoice() const;
    // Page 0 (chart) lets the quantity be chosen, page 1 (table) its rows be removed; pages 2
    // and 3 (fitness, best efforts) neither.
    void EnableForPage(int page);

    CChartWnd* Chart() const { return m_chart; }
    CSportStatTableWnd* Table() const { return m_table; }
    CFitnessChartWnd* Fitness() const { return m_fitness; }
    CBestEffortsWnd* Bests() const { return m_bests; }
    QTabWidget* ViewTabs() const { return m_viewTabs; }

  private:
    void OnGroupingClicked(int32_t grouping);
    void OnExportReport();
    void OnRemoveSelected();
    void OnLanguageChange(const SportEvtLanguageChange&);

    CSportDB* m_db;
    QGroupBox* m_optionsGroup;
    QLabel* m_showLabel;
    QComboBox* m_showList;
    QLabel* m_sportTypeLabel;
    QComboBox* m_sportTypeList;
    QLabel* m_fromLabel;
    QDateEdit* m_fromPicker;
    QLabel* m_toLabel;
    QDateEdit* m_toPicker;
    QGroupBox* m_timeUnitGroup;
    QRadioButton* m_monthRadio;
    QRadioButton* m_weekRadio;
    QRadioButton* m_dayRadio;
    QRadioButton* m_activityRadio;
    QPushButton* m_exportButton;
    QPushButton* m_removeButton;
    QTabWidget* m_viewTabs;
    CChartWnd* m_chart;
    CSportStatTableWnd* m_table;
    CFitnessChartWnd* m_fitness;
    CBestEffortsWnd* m_bests;
    int32_t m_grouping = 0;
    CEventListener<&CStatisticsWorkAreaDlg::OnLanguageChange> m_events;
};
