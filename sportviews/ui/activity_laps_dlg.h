// CActivityLapsDlg: the "Laps" tab of the Analysis view, the selected activity's laps table
// (activity_lap_table.h) with a pool's lengths under their laps and a note of what its figures
// are; under it the intervals found in the activity (its bests, efforts and climbs) as "found"
// rows with the same figures, any of which "Keep as Lap" keeps as a lap. Choosing a row announces
// the stretch it stands for, which the activity page hands to the chart and the map. It follows
// the activity announced on the sport bus, its changes, the language and the units, and builds
// the table only while its tab is shown, otherwise once it is shown.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/sport_events.h"
#include "store/projects/event_trigger.h"

class CSportTrack;
class CTabPageWnds;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CActivityLapsDlg : public QWidget {
    Q_OBJECT

  public:
    explicit CActivityLapsDlg(QWidget* parent = nullptr);
    ~CActivityLapsDlg() override;

    void SetPageContainer(CTabPageWnds* container, int tabIndex);
    // Makes the activity (null: none) current and builds its table when the tab is shown or
    // force is set.
    void ShowActivity(CSportTrack* activity, bool force);
    bool IsTabActive() const;

    QTreeWidget* Table() const { return m_table; }
    QTreeWidget* Found() const { return m_found; }
    // "Keep as Lap": keeps the found interval chosen as a lap, one step of the undo history.
    QPushButton* KeepButton() const { return m_keep; }
    QLabel* Note() const { return m_note; }
    CSportTrack* CurrentActivity() const { return m_activity; }
    bool RefreshPending() const { return m_refreshPending; }

  signals:
    // A row was chosen: the file times [start, end) of its stretch.
    void rangeChosen(quint64 start, quint64 end);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Refresh();
    // The found intervals' table.
    void RefreshFound();
    void KeepAsLap();
    void OnCurrentItem(QTreeWidgetItem* item);
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnActivityChange(const SportEvtActivityChange& change);
    void OnLanguageChange(const SportEvtLanguageChange&) { ShowActivity(m_activity, false); }
    void OnUnitChange(const SportEvtUnitChange&) { ShowActivity(m_activity, false); }

    QTreeWidget* m_table;
    QLabel* m_note;
    QLabel* m_foundTitle;
    QTreeWidget* m_found;
    QPushButton* m_keep;
    CTabPageWnds* m_pageContainer = nullptr;
    int m_ownTab = -1;
    bool m_refreshPending = true;
    CSportTrack* m_activity = nullptr;
    CEventListener<&CActivityLapsDlg::OnSelectActivity, &CActivityLapsDlg::OnActivityChange,
                   &CActivityLapsDlg::OnLanguageChange, &CActivityLapsDlg::OnUnitChange>
        m_events{this, GetSportEventTrigger()};
};
