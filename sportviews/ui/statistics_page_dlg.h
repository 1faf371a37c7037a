// The left-hand part of the Statistics view: a white panel of thirteen ready-made periods, from
// "This Week" to "Past 90 Days", and "All", the days of every activity of the user up to today.
// A click puts the period's span (counted back from today) and its grouping into the statistics
// work area, which the page makes in the view's right-hand pane. The first time the page has the
// focus it chooses "Past 3 Months", or "All" where that holds none of the user's activities but
// the user has older ones.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>

#include "app/sport_events.h"
#include "app/ui/frame_panes.h"
#include "sport/calendar/sport_calendar.h"
#include "store/projects/event_trigger.h"

class CSportDB;
class CStatisticsWorkAreaDlg;
class CXWRadioButton;

// Today's local date.
CSportDate GetToday();

class CStatisticsPageDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    // The period kind of "All", after the calendar's (SportPeriod), and the number of buttons.
    static constexpr int kAllPeriods = kSportPeriodCount;
    static constexpr int kButtonCount = kSportPeriodCount + 1;

    // Over the program's sport store unless another is given; today gives the date the periods
    // count back from (the local date unless given).
    explicit CStatisticsPageDlg(QWidget* parent = nullptr, CSportDB* db = nullptr,
                                std::function<CSportDate()> today = {});
    // The page as the main window makes its panes.
    static FramePaneFactory Factory();

    QWidget* Widget() override { return this; }
    // The buttons' captions in the user's language.
    void ReloadTexts() override;
    // Makes the work area in the pane given (the right-hand pane of the view).
    void CreateTabPages(QWidget* pane) override { CreateWorkArea(pane); }
    bool CreateWorkArea(QWidget* parent);

    CStatisticsWorkAreaDlg* WorkArea() const { return m_workArea; }
    // The source of today's date from now on.
    void SetToday(std::function<CSportDate()> today) { m_today = std::move(today); }
    // The button of the period kind.
    CXWRadioButton* PeriodButton(int kind) const;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The span of the period kind (kAllPeriods too) as of today.
    CSportDateSpan SpanOf(int kind) const;
    void OnPeriodButton(int member);
    void OnUsersReloaded(const SportEvtUsersReloaded&);
    void OnLanguageChange(const SportEvtLanguageChange&);

    CSportDB* m_db;
    std::function<CSportDate()> m_today;
    CXWRadioButton* m_buttons[kButtonCount];
    bool m_firstFocusDone = false;
    CStatisticsWorkAreaDlg* m_workArea = nullptr;
    CEventListener<&CStatisticsPageDlg::OnUsersReloaded, &CStatisticsPageDlg::OnLanguageChange>
        m_events;
};
