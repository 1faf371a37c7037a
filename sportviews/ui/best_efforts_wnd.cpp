/*
 * Fills a table with the best power and run figures of the active user's activities and opens the
 * activity behind a clicked row. SetData records the span and sport type; it, ReloadTexts and an
 * activity change on the sport bus lead to Rebuild, which fetches the activities anew, collects
 * the rows and then writes the cells. m_rowActivities is filled in step with the table's rows, and
 * ActivityOfRow and OpenRow rely on that to get from a row number to an activity.
 */
#include "sportviews/ui/best_efforts_wnd.h"

#include <QHeaderView>
#include <algorithm>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "sport/calendar/sport_obj.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/training_summary.h"

// A null db stands for the shared sport store. The click handler passes on the row alone, so a
// click in any column opens the activity.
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
    // The cells hold localized text as well, such as the one for a figure without an effort, so
    // new headings alone would leave the old language in the rows.
    Rebuild();
}

void CBestEffortsWnd::SetData(const CSportDate& from, const CSportDate& to, int32_t sportType) {
    if (m_span.Choose(from, to, sportType)) Rebuild();
}

namespace {

// A row of the table: a sport's heading, or a figure with the effort that reached it.
struct Row {
    std::u16string name, value;
    // Null marks a heading. Otherwise it points into a CBestEfforts owned elsewhere, which must
    // outlive the row.
    const CBestEfforts::Effort* effort = nullptr;
};

bool AnyFound(const CBestEfforts::Effort* efforts, size_t count) {
    return std::any_of(efforts, efforts + count,
                       [](const CBestEfforts::Effort& effort) { return effort.found; });
}

// The rows of the figures of one set of best efforts: the power, and the runs where asked.
void AddFigureRows(std::vector<Row>& rows, const CBestEfforts& bests, bool power, bool runs) {
    // A figure nobody reached still gets its row, with an empty value and a non-null effort, which
    // keeps it apart from a heading. The rows keep pointers into bests, so a temporary must not be
    // passed.
    for (size_t i = 0; power && i < kPowerBestCount; ++i) {
        const auto& effort = bests.Power()[i];
        rows.push_back({training_texts::PowerBestName(i),
                        effort.found ? training_texts::Watts(effort.value) : u"", &effort});
    }
    for (size_t i = 0; runs && i < kRunBestCount; ++i) {
        const auto& effort = bests.Run()[i];
        rows.push_back({training_texts::RunBestName(i),
                        effort.found ? training_texts::RunBestValue(i, effort.value) : u"",
                        &effort});
    }
}

}  // namespace

void CBestEffortsWnd::Rebuild() {
    // Until a span has been chosen, activity changes and new texts have nothing to refill.
    if (!m_span.chosen) return;
    // An effort names its activity by its index in this vector, so the bests must be computed from
    // the same vector that is looked up below.
    const std::vector<CSportTrack*> activities =
        TrainingActivities(m_db->GetActiveUser(), m_span.sportType, m_span.from, m_span.to);
    // Over every sport type each has its own: under its name, the figures it reached.
    const std::vector<SportBestEfforts> bySport = m_span.sportType == CSportObj::AllTypes
                                                      ? BestEffortsBySport(activities)
                                                      : std::vector<SportBestEfforts>();
    std::vector<Row> rows;
    // Taken by reference because the rows point into the elements of bySport; a copy would be gone
    // after each turn.
    for (const SportBestEfforts& sport : bySport) {
        const bool power = AnyFound(sport.bests.Power().data(), kPowerBestCount);
        const bool runs = sport.sportType == CSportObj::Running;
        // Running keeps its heading and run figures even when none was reached; another sport
        // needs at least one power figure.
        if (!power && !runs) continue;
        rows.push_back({SportTypeDisplayName(sport.sportType), u"", nullptr});
        AddFigureRows(rows, sport.bests, power, runs);
    }
    // One sport type, or no sport that reached any: every figure, said unreached where so.
    const CBestEfforts all = rows.empty() ? BestEffortsOf(activities) : CBestEfforts();
    // The set lives outside this branch because its rows are read until the last cell is written.
    if (rows.empty()) AddFigureRows(rows, all, true, true);
    // Headings of the previous fill span the whole width; a figure row that now falls on such a
    // row would stay merged.
    clearSpans();
    setRowCount(static_cast<int>(rows.size()));
    // Headings and unreached figures keep this null, so a click on them does nothing.
    m_rowActivities.assign(rows.size(), nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        if (!rows[r].effort) {
            auto* heading = new QTableWidgetItem(QString::fromStdU16String(rows[r].name));
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            setItem(row, 0, heading);
            // Rows kept by setRowCount still hold their old items; empty ones replace them under
            // the heading's span.
            for (int column = 1; column < columnCount(); ++column)
                setItem(row, column, new QTableWidgetItem);
            setSpan(row, 0, 1, columnCount());
            continue;
        }
        setItem(row, 0, new QTableWidgetItem(QString::fromStdU16String(rows[r].name)));
        auto* value = new QTableWidgetItem(QString::fromStdU16String(rows[r].value));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, 1, value);
        // The index of an effort that was not found is not read.
        CSportTrack* activity = rows[r].effort->found
                                    ? activities[static_cast<size_t>(rows[r].effort->activity)]
                                    : nullptr;
        m_rowActivities[r] = activity;
        QString name = activity ? QString::fromStdU16String(activity->GetName())
                                : LocalizedText(kStrNoBestEffort);
        QString date;
        if (activity) {
            const CSportDate day = activity->GetStartDate(true);
            // Padded with zeros to a fixed width: year 2024, month 3, day 7 gives 2024-03-07.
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

// The selection is announced before the view changes. In a window that is no CMainFrame the
// announcement is all that happens.
void CBestEffortsWnd::OpenRow(int row) {
    CSportTrack* activity = ActivityOfRow(row);
    if (!activity) return;
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtSelectActivity{activity});
    if (auto* frame = qobject_cast<CMainFrame*>(window())) frame->RunCommand(kCmdAnalysis);
}
