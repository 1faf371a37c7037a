#include "sportviews/ui/activity_calendar.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"

CActivityCalendar::CActivityCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setObjectName(QStringLiteral("ctrl%1").arg(kCtlActivityCalendar));
    // Weeks run from Sunday to Saturday, as the sport log counts them.
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The day cells paint their own ground (paintCell): the kit draws only the day over it.
    QPalette cells = palette();
    cells.setColor(QPalette::Base, Qt::transparent);
    setPalette(cells);
}

void CActivityCalendar::Refresh() {
    m_days.clear();
    SportLogLink_A* sportLog = GetSportLogLink();
    // Every local start date of the activities that have a track line.
    if (CSportUser* user = sportLog ? sportLog->GetActiveUser() : nullptr)
        user->CollectActivityDates({0, 1, 1}, {9999, 12, 31}, true, m_days, CSportObj::AllTypes,
                                   true);
    updateCells();
}

void CActivityCalendar::ShowActivityDate(CSportTrack* activity) {
    QDate date = QDate::currentDate();
    if (activity) {
        const CSportDate start = activity->GetStartDate(true);
        date = QDate(start.year, start.month, start.day);
    }
    if (!date.isValid()) return;
    setCurrentPage(date.year(), date.month());
    setSelectedDate(date);
}

bool CActivityCalendar::IsMarked(const QDate& date) const {
    return std::binary_search(m_days.begin(), m_days.end(),
                              CSportDate{date.year(), date.month(), date.day()});
}

void CActivityCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    painter->fillRect(rect, IsMarked(date) ? MarkColor() : QColor(Qt::white));
    QCalendarWidget::paintCell(painter, rect, date);
}
