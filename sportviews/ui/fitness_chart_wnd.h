// CFitnessChartWnd: the Statistics view's fitness chart: the daily training load of the active
// user's activities of a sport type as bars, with fitness (its 42-day average), fatigue (its
// 7-day average) and form (fitness - fatigue) as lines over any span of days; the activities
// before the span count in the averages it starts with. Its grid lies at round values, each
// labelled with its own, and its days are marked by weeks, months or years as the span and the
// window's width allow. The value of the day under the mouse is said in the corner.
#pragma once

#include <QWidget>

#include "app/sport_events.h"
#include "sport/calendar/sport_calendar.h"
#include "sport/figures/training_load.h"
#include "sport/log/training_summary.h"
#include "store/projects/event_trigger.h"

class CSportDB;

class CFitnessChartWnd : public QWidget {
    Q_OBJECT

  public:
    explicit CFitnessChartWnd(QWidget* parent = nullptr, CSportDB* db = nullptr);

    // The span's days for the sport type (CSportObj::AllTypes for all); nothing for a span that
    // ends before it starts.
    void SetData(const CSportDate& from, const CSportDate& to, int32_t sportType);
    const TrainingLoadSeries& Series() const { return m_series; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void Rebuild();
    void OnActivityChange(const SportEvtActivityChange&) { Rebuild(); }

    CSportDB* m_db;
    TrainingSpan m_span;
    TrainingLoadSeries m_series;
    QRectF m_plot;
    int m_hover = -1;
    CEventListener<&CFitnessChartWnd::OnActivityChange> m_events{this, GetSportEventTrigger()};
};
