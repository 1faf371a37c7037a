/*
 * Shows a column of period buttons and turns a click into a date span and a grouping for the
 * statistics work area. Each button is known by its member number, which indexes both kButtons and
 * m_buttons; SpanOf works out the dates from the period kind and m_today. The work area is made
 * later by CreateWorkArea, and until then clicks and focus change nothing. The first focus after
 * that chooses a period by itself, and later ones leave the user's choice alone.
 */
#include "sportviews/ui/statistics_page_dlg.h"

#include <QDate>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_user.h"
#include "sport/reports/sport_stat_periods.h"
#include "sportviews/ui/statistics_work_area_dlg.h"
#include "sportviews/ui/xw_radio_button.h"

namespace {

// The buttons in the order their captions load: the control id, the row on the page from the
// top, the period and the grouping it sets.
struct PeriodButton {
    int id;
    // Separate from the member number, as the captions' order is not the order on the page: "This
    // Year" is member 4 but stands in row 7.
    int row;
    int32_t kind;
    int32_t grouping;
};
const PeriodButton kButtons[CStatisticsPageDlg::kButtonCount] = {
    {kCtlPeriodThisWeek, 0, kSportPeriodThisWeek, kSportGroupActivity},
    {kCtlPeriodLastWeek, 1, kSportPeriodLastWeek, kSportGroupActivity},
    {kCtlPeriodThisMonth, 2, kSportPeriodThisMonth, kSportGroupActivity},
    {kCtlPeriodLastMonth, 3, kSportPeriodLastMonth, kSportGroupActivity},
    {kCtlPeriodThisYear, 7, kSportPeriodThisYear, kSportGroupMonth},
    {kCtlPeriodLastYear, 8, kSportPeriodLastYear, kSportGroupMonth},
    {kCtlPeriodPastMonth, 4, kSportPeriodPastMonth, kSportGroupActivity},
    {kCtlPeriodPast3Months, 5, kSportPeriodPast3Months, kSportGroupWeek},
    {kCtlPeriodPast6Months, 6, kSportPeriodPast6Months, kSportGroupWeek},
    {kCtlPeriodPastYear, 9, kSportPeriodPastYear, kSportGroupMonth},
    {kCtlPeriodPast30Days, 10, kSportPeriodPast30Days, kSportGroupDay},
    {kCtlPeriodPast60Days, 11, kSportPeriodPast60Days, kSportGroupWeek},
    {kCtlPeriodPast90Days, 12, kSportPeriodPast90Days, kSportGroupWeek},
    {kCtlPeriodAll, 13, CStatisticsPageDlg::kAllPeriods, kSportGroupMonth},
};
// The member of "Past 3 Months", the period of the first focus where it holds an activity, and
// of "All", that of a user whose activities are all older.
constexpr int kDefaultMember = 7;
// Must stay the index of the last row of kButtons, as ReloadTexts captions this button apart from
// the others.
constexpr int kAllMember = 13;

}  // namespace

CSportDate GetToday() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

CStatisticsPageDlg::CStatisticsPageDlg(QWidget* parent, CSportDB* db,
                                       std::function<CSportDate()> today)
    : QWidget(parent),
      m_db(db ? db : &CSportDB::Instance()),
      m_today(today ? std::move(today) : GetToday),
      m_events(this, GetSportEventTrigger()) {
    setObjectName(IdName(kDlgStatisticsPage));
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    // Collects the buttons by row first, since a vertical layout takes them from top to bottom.
    // The rows in kButtons must be 0 to 13, each used once, or a place here would stay null.
    CXWRadioButton* byRow[kButtonCount] = {};
    for (int member = 0; member < kButtonCount; ++member) {
        m_buttons[member] = new CXWRadioButton(this);
        Named(m_buttons[member], kButtons[member].id);
        byRow[kButtons[member].row] = m_buttons[member];
        connect(m_buttons[member], &CXWRadioButton::clicked, this,
                [this, member] { OnPeriodButton(member); });
    }
    for (CXWRadioButton* button : byRow) layout->addWidget(button);
    layout->addStretch();
    ReloadTexts();
}

FramePaneFactory CStatisticsPageDlg::Factory() {
    return [](CTabPageWnds*, QWidget* parent) -> FramePane_A* {
        return new CStatisticsPageDlg(parent);
    };
}

CXWRadioButton* CStatisticsPageDlg::PeriodButton(int kind) const {
    for (int member = 0; member < kButtonCount; ++member) {
        if (kButtons[member].kind == kind) return m_buttons[member];
    }
    // No button stands for this kind, so callers have to expect null.
    return nullptr;
}

void CStatisticsPageDlg::ReloadTexts() {
    for (int member = 0; member < kSportPeriodCount; ++member) {
        // The captions are consecutive string ids starting at kStrThisWeek, so the first rows of
        // kButtons must keep the order of those strings. "All" has a string of its own and is set
        // after the loop.
        m_buttons[member]->setText(LocalizedText(kStrThisWeek + static_cast<uint32_t>(member)));
    }
    m_buttons[kAllMember]->setText(LocalizedText(kStrPeriodAll));
}

CSportDateSpan CStatisticsPageDlg::SpanOf(int kind) const {
    // Asked anew at each call, so a page left open past midnight counts from the new day.
    const CSportDate today = m_today();
    CSportDateSpan span;
    if (kind != kAllPeriods) {
        GetStatisticsPeriodSpan(span, today, kind);
        return span;
    }
    // From the first activity's day to today, or to the last's where one lies ahead.
    if (!GetUserActivitySpan(m_db->GetActiveUser(), span)) span.from = span.to = today;
    if (span.to < today) span.to = today;
    return span;
}

bool CStatisticsPageDlg::CreateWorkArea(QWidget* parent) {
    // Made once only: a second call, or one without a parent, changes nothing and returns false.
    if (!parent || m_workArea) return false;
    m_workArea = new CStatisticsWorkAreaDlg(parent, m_db);
    if (!parent->layout()) new QVBoxLayout(parent);
    parent->layout()->setContentsMargins(0, 0, 0, 0);
    parent->layout()->addWidget(m_workArea);
    return true;
}

void CStatisticsPageDlg::OnPeriodButton(int member) {
    if (!m_workArea) return;
    m_workArea->SetPeriod(SpanOf(kButtons[member].kind), kButtons[member].grouping);
}

void CStatisticsPageDlg::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Focus before the work area exists does not use up the first choice; it is made at the next
    // focus.
    if (!m_workArea || m_firstFocusDone) return;
    m_firstFocusDone = true;
    // A user whose activities are all older than the default period starts on all of them,
    // not on an empty chart.
    int member = kDefaultMember;
    const CSportDateSpan recent = SpanOf(kButtons[kDefaultMember].kind);
    std::vector<CSportTrack*> held;
    CSportFilter filter;
    filter.SetDateRange(recent.from, recent.to);
    CSportUser* user = m_db->GetActiveUser();
    CSportDateSpan any;
    // "All" needs both conditions: no activity in the last three months, and some activity at all.
    // With no user or no activities the default period stays.
    if (user && user->QueryActivities(filter, held, true, false) == 0 &&
        GetUserActivitySpan(user, any))
        member = kAllMember;
    m_buttons[member]->setChecked(true);
    // Applies the period directly, as checking a button from code is no click.
    OnPeriodButton(member);
}

void CStatisticsPageDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}

void CStatisticsPageDlg::OnUsersReloaded(const SportEvtUsersReloaded&) {
    if (m_workArea) m_workArea->Reload();
}

void CStatisticsPageDlg::OnLanguageChange(const SportEvtLanguageChange&) {
    ReloadTexts();
}
