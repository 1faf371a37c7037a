#include "sportviews/ui/statistics_page_dlg.h"

#include <QDate>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/sport_db.h"
#include "sport/sport_stat_periods.h"
#include "sportviews/ui/statistics_work_area_dlg.h"
#include "sportviews/ui/xw_radio_button.h"

namespace {

// The buttons in the order their captions load: the control id, the row on the page from the
// top, the period and the grouping it sets.
struct PeriodButton {
    int id;
    int row;
    int32_t kind;
    int32_t grouping;
};
const PeriodButton kButtons[kSportPeriodCount] = {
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
};
// The member of "Past 3 Months", the period of the first focus.
constexpr int kDefaultMember = 7;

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
    CXWRadioButton* byRow[kSportPeriodCount] = {};
    for (int member = 0; member < kSportPeriodCount; ++member) {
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
    for (int member = 0; member < kSportPeriodCount; ++member) {
        if (kButtons[member].kind == kind) return m_buttons[member];
    }
    return nullptr;
}

void CStatisticsPageDlg::ReloadTexts() {
    for (int member = 0; member < kSportPeriodCount; ++member) {
        m_buttons[member]->setText(LocalizedText(kStrThisWeek + static_cast<uint32_t>(member)));
    }
}

bool CStatisticsPageDlg::CreateWorkArea(QWidget* parent) {
    if (!parent || m_workArea) return false;
    m_workArea = new CStatisticsWorkAreaDlg(parent, m_db);
    if (!parent->layout()) new QVBoxLayout(parent);
    parent->layout()->setContentsMargins(0, 0, 0, 0);
    parent->layout()->addWidget(m_workArea);
    return true;
}

void CStatisticsPageDlg::OnPeriodButton(int member) {
    if (!m_workArea) return;
    CSportDateSpan span;
    GetStatisticsPeriodSpan(span, m_today(), kButtons[member].kind);
    m_workArea->SetPeriod(span, kButtons[member].grouping);
}

void CStatisticsPageDlg::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!m_workArea || m_firstFocusDone) return;
    m_firstFocusDone = true;
    m_buttons[kDefaultMember]->setChecked(true);
    OnPeriodButton(kDefaultMember);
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
