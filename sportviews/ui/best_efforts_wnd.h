// CBestEffortsWnd: the Statistics view's best efforts of the active user over a span and a sport
// type: the best 5 s, 1 min, 5 min, 20 min and 60 min power and the fastest 1 km, 5 km, 10 km,
// half marathon and marathon of the runs, each with its value, the activity it came from and that
// activity's date; over every sport type, each sport's under its name. A click on a row with an
// activity selects the activity and shows it in the Analysis view.
#pragma once

#include <QTableWidget>
#include <vector>

#include "app/sport_events.h"
#include "sport/calendar/sport_calendar.h"
#include "sport/log/training_summary.h"
#include "store/projects/event_trigger.h"

class CSportDB;
class CSportTrack;

class CBestEffortsWnd : public QTableWidget {
    Q_OBJECT

  public:
    explicit CBestEffortsWnd(QWidget* parent = nullptr, CSportDB* db = nullptr);

    void SetData(const CSportDate& from, const CSportDate& to, int32_t sportType);
    void ReloadTexts();
    // The activity of the row, null for none.
    CSportTrack* ActivityOfRow(int row) const;
    // Selects the row's activity on the sport bus and shows the Analysis view.
    void OpenRow(int row);

  private:
    void Rebuild();
    void OnActivityChange(const SportEvtActivityChange&) { Rebuild(); }

    CSportDB* m_db;
    TrainingSpan m_span;
    std::vector<CSportTrack*> m_rowActivities;
    CEventListener<&CBestEffortsWnd::OnActivityChange> m_events{this, GetSportEventTrigger()};
};
