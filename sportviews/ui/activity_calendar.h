// CActivityCalendar: the month calendar of the activity page. It marks in light green every day
// on which the active user has an activity with a track line, also the days of the neighbouring
// months that its grid shows, and it shows and selects the day of the activity the sport bus
// announces (today for none). A day the user picks is the page's to handle (clicked).
#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <vector>

#include "app/sport_events.h"
#include "sport/calendar/sport_calendar.h"

class CSportTrack;

class CActivityCalendar : public QCalendarWidget {
    Q_OBJECT

  public:
    // The colour of a day with an activity.
    static QColor MarkColor() { return QColor(180, 255, 180); }

    explicit CActivityCalendar(QWidget* parent = nullptr);

    // Rebuilds the set of marked days from the active user's activities; the marks show at the
    // next painting.
    void Refresh();
    // Shows the month of the activity's local start date and selects that day; today without one.
    void ShowActivityDate(CSportTrack* activity);
    bool IsMarked(const QDate& date) const;

  protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

  private:
    void OnUsersReloaded(const SportEvtUsersReloaded&) { Refresh(); }
    void OnActivitiesAdded(const SportEvtActivitiesAdded&) { Refresh(); }
    void OnActivityChange(const SportEvtActivityChange&) { Refresh(); }
    void OnSelectActivity(const SportEvtSelectActivity& select) {
        ShowActivityDate(select.activity);
    }

    // Ascending.
    std::vector<CSportDate> m_days;
    CEventListener<&CActivityCalendar::OnUsersReloaded, &CActivityCalendar::OnActivitiesAdded,
                   &CActivityCalendar::OnActivityChange, &CActivityCalendar::OnSelectActivity>
        m_events{this, GetSportEventTrigger()};
};
