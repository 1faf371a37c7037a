#include "sportviews/ui/best_efforts_wnd.h"

#include <QHeaderView>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "sport/sport_db.h"
#include "sport/training_summary.h"
#include "sport/training_texts.h"

CBestEffortsWnd::CBestEffortsWnd(QWidget* parent, CSportDB* db)
    : QTableWidget(0, 4, parent), m_db(db ? db : &CSportDB::Instance()) {
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { OpenRow(row); });
    ReloadTexts();
}

void CBestEffortsWnd::ReloadTexts() {
    setHorizontalHeaderLabels({LocalizedText(kStrBestEffortFigure),
                               LocalizedText(kStrBestEffortValue),
                               LocalizedText(kStrBestEffortActivity), LocalizedText(kStrDate)});
    Rebuild();
}

void CBestEffortsWnd::SetData(const CSportDate& from, const CSportDate& to, int32_t sportType) {
    if (m_span.Choose(from, to, sportType)) Rebuild();
}

void CBestEffortsWnd::Rebuild() {
    if (!m_span.chosen) return;
    const std::vector<CSportTrack*> activities =
        TrainingActivities(m_db->GetActiveUser(), m_span.sportType, m_span.from, m_span.to);
    const CBestEfforts bests = BestEffortsOf(activities);
    struct Row {
        std::u16string name, value;
        const CBestEfforts::Effort* effort;
    };
    std::vector<Row> rows;
    for (size_t i = 0; i < kPowerBestCount; ++i) {
        const auto& effort = bests.Power()[i];
        rows.push_back({training_texts::PowerBestName(i),
                        effort.found ? training_texts::Watts(effort.value) : u"", &effort});
    }
    for (size_t i = 0; i < kRunBestCount; ++i) {
        const auto& effort = bests.Run()[i];
        rows.push_back({training_texts::RunBestName(i),
                        effort.found ? training_texts::RunBestValue(i, effort.value) : u"",
                        &effort});
    }
    setRowCount(static_cast<int>(rows.size()));
    m_rowActivities.assign(rows.size(), nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        setItem(row, 0, new QTableWidgetItem(QString::fromStdU16String(rows[r].name)));
        auto* value = new QTableWidgetItem(QString::fromStdU16String(rows[r].value));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, 1, value);
        CSportTrack* activity = rows[r].effort->found
                                    ? activities[static_cast<size_t>(rows[r].effort->activity)]
                                    : nullptr;
        m_rowActivities[r] = activity;
        QString name = activity ? QString::fromStdU16String(activity->GetName())
                                : LocalizedText(kStrNoBestEffort);
        QString date;
        if (activity) {
            const CSportDate day = activity->GetStartDate(true);
            date = QStringLiteral("%1-%2-%3")
                       .arg(day.year, 4, 10, QLatin1Char('0'))
                       .arg(day.month, 2, 10, QLatin1Char('0'))
                       .arg(day.day, 2, 10, QLatin1Char('0'));
        }
        auto* link = new QTableWidgetItem(name);
        if (activity) {
            QFont font = link->font();
            font.setUnderline(true);
            link->setFont(font);
            link->setForeground(QColor(0, 0, 200));
        }
        setItem(row, 2, link);
        setItem(row, 3, new QTableWidgetItem(date));
    }
}

CSportTrack* CBestEffortsWnd::ActivityOfRow(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_rowActivities.size()
               ? m_rowActivities[static_cast<size_t>(row)]
               : nullptr;
}

void CBestEffortsWnd::OpenRow(int row) {
    CSportTrack* activity = ActivityOfRow(row);
    if (!activity) return;
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{activity});
    if (auto* frame = qobject_cast<CMainFrame*>(window())) frame->RunCommand(kCmdAnalysis);
}
