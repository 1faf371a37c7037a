// CActivityPowerDlg: the "Power" tab of the Analysis view, the selected activity's effort from
// what the activity keeps (activity_effort.h): its power curve on a logarithmic time axis beside
// its user's best curves of its sport of all time and of the last 90 days, its figures with their
// names and units and the thresholds they were counted against, its best efforts, the time in the
// seven power zones and the five heart-rate zones each with its bounds (or, without heart rate,
// that it recorded none), and a note of how gaps and spikes are taken. "Thresholds..." edits the
// user's dated thresholds. It follows the activity announced on the sport bus and the changes of
// activities. Beside them: the critical-power model of the user's best efforts over a span the
// statistics offer (the last 90 days unless chosen), its curve over the span's best curve on the
// chart, and the activity's W' balance.
#pragma once

#include <QWidget>
#include <functional>

#include "app/sport_events.h"
#include "sport/calendar/sport_calendar.h"
#include "store/projects/event_trigger.h"

class CPowerCurveChart;
class CSportTrack;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class CActivityPowerDlg : public QWidget {
    Q_OBJECT

  public:
    // today gives the day the last 90 days count back from (the local date unless given).
    explicit CActivityPowerDlg(QWidget* parent = nullptr, std::function<CSportDate()> today = {});
    ~CActivityPowerDlg() override;

    // Shows the activity (null: none).
    void ShowActivity(CSportTrack* activity);
    CSportTrack* CurrentActivity() const { return m_activity; }
    void ReloadTexts();
    // Runs the thresholds dialog for the activity's user; the page follows what it changed.
    void EditThresholds();

    CPowerCurveChart* Chart() const { return m_chart; }
    QTableWidget* Figures() const { return m_figures; }
    QTableWidget* Bests() const { return m_bests; }
    QTableWidget* PowerZones() const { return m_powerZones; }
    QTableWidget* HeartRateZones() const { return m_heartZones; }
    // Of a run or a swim with a threshold pace.
    QTableWidget* PaceZones() const { return m_paceZones; }
    QLabel* Note() const { return m_note; }
    QLabel* Missing() const { return m_missing; }
    // Says that the activity has no best efforts, where it has none.
    QLabel* NoBests() const { return m_noBests; }
    // Says that the activity recorded no heart rate, in the place of its zones.
    QLabel* NoHeartRate() const { return m_noHeartRate; }
    QPushButton* ThresholdsButton() const { return m_thresholds; }
    QTableWidget* ModelFigures() const { return m_model; }
    // The spans of the statistics' period buttons in their order, "All" last.
    QComboBox* ModelSpan() const { return m_modelSpan; }
    // Says why there is no model, where there is none.
    QLabel* ModelNote() const { return m_modelNote; }
    QTableWidget* BalanceFigures() const { return m_balance; }
    QLabel* NoBalance() const { return m_noBalance; }

  private:
    void Refresh();
    CSportDate Today() const;
    void OnActivityChange(const SportEvtActivityChange& change);
    void OnSelectActivity(const SportEvtSelectActivity& select) { ShowActivity(select.activity); }
    void OnLanguageChange(const SportEvtLanguageChange&) { ReloadTexts(); }

    std::function<CSportDate()> m_today;
    CSportTrack* m_activity = nullptr;
    CPowerCurveChart* m_chart;
    QTableWidget* m_figures;
    QTableWidget* m_bests;
    QTableWidget* m_powerZones;
    QTableWidget* m_heartZones;
    QTableWidget* m_paceZones;
    QLabel* m_paceZonesTitle;
    QLabel* m_powerZonesTitle;
    QLabel* m_heartZonesTitle;
    QLabel* m_bestsTitle;
    QLabel* m_noBests;
    QLabel* m_noHeartRate;
    QLabel* m_missing;
    QLabel* m_note;
    QPushButton* m_thresholds;
    QTableWidget* m_model;
    QComboBox* m_modelSpan;
    QLabel* m_modelSpanLabel;
    QLabel* m_modelNote;
    QLabel* m_modelTitle;
    QTableWidget* m_balance;
    QLabel* m_balanceTitle;
    QLabel* m_noBalance;
    CEventListener<&CActivityPowerDlg::OnActivityChange, &CActivityPowerDlg::OnSelectActivity,
                   &CActivityPowerDlg::OnLanguageChange>
        m_events{this, GetSportEventTrigger()};
};
