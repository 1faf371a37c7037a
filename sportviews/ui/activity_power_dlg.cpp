/*
 * Shows the power analysis of one activity and compares it with the best efforts of its user. The
 * constructor builds the widgets once, and Refresh then fills them anew from the activity on each
 * change: a new selection, a changed activity, another model span, a new language or edited
 * thresholds. Nothing is updated piecemeal, so a new figure belongs in Refresh and a new fixed
 * caption in ReloadTexts, which ends in Refresh. The shared state is m_activity, a pointer that
 * may be null and that is dropped when its activity is removed.
 */
#include "sportviews/ui/activity_power_dlg.h"

#include <cmath>

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sport/log/training_summary.h"
#include "sport/reports/sport_stat_periods.h"
#include "sportviews/ui/edit_user_thresholds_dlg.h"
#include "sportviews/ui/power_curve_chart.h"

namespace {

// Makes a read-only table without rows; Fill adds them. The vertical scroll bar is off because
// Fill makes the table as high as its content, and the scroll area around the page does the
// scrolling.
QTableWidget* Table(QWidget* parent, int id, int columns) {
    auto* table = Named(new QTableWidget(0, columns, parent), id);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// The rows as the table's cells, the table as high as its rows.
void Fill(QTableWidget* table, const std::vector<std::vector<std::u16string>>& rows) {
    // Setting the count first drops the rows left over from the activity shown before. setItem
    // then replaces any old cell and takes ownership of the new one.
    table->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdU16String(rows[r][c]));
            // The first column holds names and stays left-aligned; the values after it line up on
            // the right.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // The fixed height is the header, the frame at top and bottom, and the rows: a header of 24, a
    // frame of 1 and three rows of 30 give 24 + 2 + 90 = 116 pixels. It is measured after the
    // cells are set, as it has to match the final rows.
    int height = table->horizontalHeader()->height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    table->setFixedHeight(height);
}

// Four cells a row, in the order of the zone header that ReloadTexts sets; a change to one needs
// the same change to the other.
std::vector<std::vector<std::u16string>> ZoneCells(
    const std::vector<training_texts::ZoneRow>& zones) {
    std::vector<std::vector<std::u16string>> rows;
    for (const auto& zone : zones) rows.push_back({zone.name, zone.range, zone.time, zone.share});
    return rows;
}

std::vector<std::vector<std::u16string>> PairCells(
    const std::vector<training_texts::NamedValue>& values) {
    std::vector<std::vector<std::u16string>> rows;
    for (const auto& value : values) rows.push_back({value.name, value.value});
    return rows;
}

// Keeps the seconds and watts of each point, the form in which both the chart and the model fit
// take a curve.
std::vector<CurvePoint> PointsOf(const std::vector<BestCurvePoint>& best) {
    std::vector<CurvePoint> points;
    for (const BestCurvePoint& point : best) points.push_back({point.seconds, point.watts});
    return points;
}

QLabel* Title(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// The order matters at the end: the widgets must all exist before ReloadTexts, because it writes
// to them and then runs Refresh, which fills the page for no activity.
CActivityPowerDlg::CActivityPowerDlg(QWidget* parent, std::function<CSportDate()> today)
    : QWidget(parent), m_today(std::move(today)) {
    auto* page = new QWidget;
    m_chart = Named(new CPowerCurveChart(page), kCtlPowerCurve);
    m_figures = Table(page, kCtlPowerFigures, 2);
    m_bests = Table(page, kCtlPowerBests, 2);
    m_powerZones = Table(page, kCtlPowerZoneTable, 4);
    m_heartZones = Table(page, kCtlHeartZoneTable, 4);
    m_paceZones = Table(page, kCtlPaceZoneTable, 4);
    m_paceZonesTitle = Title(page);
    m_powerZonesTitle = Title(page);
    m_heartZonesTitle = Title(page);
    m_bestsTitle = Title(page);
    m_noBests = Named(new QLabel(page), kCtlPowerNoBests);
    m_noBests->setWordWrap(true);
    m_noHeartRate = Named(new QLabel(page), kCtlPowerNoHeartRate);
    m_noHeartRate->setWordWrap(true);
    m_missing = Named(new QLabel(page), kCtlPowerMissing);
    m_missing->setWordWrap(true);
    m_note = Named(new QLabel(page), kCtlPowerNote);
    m_note->setWordWrap(true);
    m_thresholds = Named(new QPushButton(page), kCtlPowerThresholds);
    m_model = Table(page, kCtlPowerModelTable, 2);
    m_modelSpan = Named(new QComboBox(page), kCtlPowerModelSpan);
    m_modelSpanLabel = Named(new QLabel(page), kCtlPowerModelSpanLabel);
    m_modelSpanLabel->setBuddy(m_modelSpan);
    m_modelNote = Named(new QLabel(page), kCtlPowerModelNote);
    m_modelNote->setWordWrap(true);
    m_modelTitle = Title(page);
    m_balance = Table(page, kCtlPowerBalanceTable, 2);
    m_balanceTitle = Title(page);
    m_noBalance = Named(new QLabel(page), kCtlPowerNoBalance);
    m_noBalance->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_missing, 1);
    top->addWidget(m_thresholds);
    auto* grid = new QGridLayout;
    // The figures span two grid rows so that they stand beside both the heading and the table of
    // the best efforts.
    grid->addWidget(m_figures, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_bestsTitle, 0, 1);
    grid->addWidget(m_bests, 1, 1, Qt::AlignTop);
    // Shares its cell with m_bests; Refresh shows one of the two and hides the other.
    grid->addWidget(m_noBests, 1, 1, Qt::AlignTop);
    grid->addWidget(m_powerZonesTitle, 2, 0);
    grid->addWidget(m_heartZonesTitle, 2, 1);
    grid->addWidget(m_powerZones, 3, 0, Qt::AlignTop);
    grid->addWidget(m_heartZones, 3, 1, Qt::AlignTop);
    auto* span = new QHBoxLayout;
    span->addWidget(m_modelSpanLabel);
    span->addWidget(m_modelSpan, 1);
    auto* model = new QVBoxLayout;
    model->addLayout(span);
    model->addWidget(m_model);
    model->addWidget(m_modelNote);
    auto* balance = new QVBoxLayout;
    balance->addWidget(m_balance);
    balance->addWidget(m_noBalance);
    grid->addWidget(m_modelTitle, 4, 0);
    grid->addWidget(m_balanceTitle, 4, 1);
    grid->addLayout(model, 5, 0, Qt::AlignTop);
    grid->addLayout(balance, 5, 1, Qt::AlignTop);
    grid->addWidget(m_paceZonesTitle, 6, 0);
    grid->addWidget(m_paceZones, 7, 0, Qt::AlignTop);
    // Lies in the same cell as m_heartZones, and Refresh again shows just one of them.
    grid->addWidget(m_noHeartRate, 3, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_chart, 1);
    layout->addLayout(grid);
    layout->addWidget(m_note);
    layout->addStretch();

    auto* scroll = new QScrollArea(this);
    // The page follows the width of the scroll area, which lets the word-wrapped labels break
    // their lines to fit.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    connect(m_thresholds, &QPushButton::clicked, this, &CActivityPowerDlg::EditThresholds);
    // The loop runs to kSportPeriodCount inclusive: one entry for each period and a last one for
    // "All". The entries are empty here and get their texts in ReloadTexts, so an entry's index,
    // not its text, tells the period.
    for (int member = 0; member <= kSportPeriodCount; ++member) m_modelSpan->addItem(QString());
    m_modelSpan->setCurrentIndex(kSportPeriodPast90Days);
    // Connected after the entries and the starting index are set, as those steps change the index
    // too and would run Refresh on a page without texts.
    connect(m_modelSpan, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    ReloadTexts();
}

CActivityPowerDlg::~CActivityPowerDlg() = default;

// Keeps the pointer without owning the activity. OnActivityChange has to clear it when the
// activity is removed, since Refresh calls into it.
void CActivityPowerDlg::ShowActivity(CSportTrack* activity) {
    m_activity = activity;
    Refresh();
}

void CActivityPowerDlg::ReloadTexts() {
    m_thresholds->setText(LocalizedText(kStrEditThresholds));
    m_note->setText(LocalizedMessage(kStrGapsAndSpikesNote));
    m_powerZonesTitle->setText(LocalizedText(kStrPowerZones));
    m_heartZonesTitle->setText(LocalizedText(kStrHeartRateZonesOfThreshold));
    m_bestsTitle->setText(LocalizedText(kStrBestEfforts));
    m_noBests->setText(LocalizedText(kStrNoBestEfforts));
    m_modelTitle->setText(LocalizedText(kStrCriticalPowerModel));
    m_balanceTitle->setText(LocalizedText(kStrWPrimeBalance));
    m_modelSpanLabel->setText(LocalizedText(kStrModelSpan));
    m_noBalance->setText(LocalizedMessage(kStrNoWPrimeBalance));
    {
        // Keeps the combo box silent while its texts change; the Refresh at the end of the method
        // covers the whole page.
        const QSignalBlocker quiet(m_modelSpan);
        // The period names must have consecutive string ids in the order of the periods: member 2
        // takes the text kStrThisWeek + 2. The entry for "All" lies outside that run and has an id
        // of its own.
        for (int member = 0; member < kSportPeriodCount; ++member)
            m_modelSpan->setItemText(member,
                                     LocalizedText(kStrThisWeek + static_cast<uint32_t>(member)));
        m_modelSpan->setItemText(kSportPeriodCount, LocalizedText(kStrPeriodAll));
    }
    m_model->setHorizontalHeaderLabels({QString(), LocalizedText(kStrBestEffortValue)});
    m_balance->setHorizontalHeaderLabels({QString(), LocalizedText(kStrBestEffortValue)});
    m_noHeartRate->setText(LocalizedText(kStrNoHeartRateRecorded));
    const QStringList zoneHeader = {LocalizedText(kStrZone), LocalizedText(kStrZoneRange),
                                    LocalizedText(kStrTime), LocalizedText(kStrZoneShare)};
    m_powerZones->setHorizontalHeaderLabels(zoneHeader);
    m_heartZones->setHorizontalHeaderLabels(zoneHeader);
    m_paceZones->setHorizontalHeaderLabels(zoneHeader);
    m_paceZonesTitle->setText(LocalizedText(kStrPaceZones));
    m_figures->setHorizontalHeaderLabels({QString(), LocalizedText(kStrBestEffortValue)});
    m_bests->setHorizontalHeaderLabels(
        {LocalizedText(kStrBestEffortFigure), LocalizedText(kStrBestEffortValue)});
    // Curve names, table rows and notes are made in Refresh from localized texts, so they take the
    // new language only by being built again.
    Refresh();
}

CSportDate CActivityPowerDlg::Today() const {
    if (m_today) return m_today();
    const QDate date = QDate::currentDate();
    return {date.year(), date.month(), date.day()};
}

void CActivityPowerDlg::Refresh() {
    // Stands in for the effort when there is no activity, so that the code below can read effort
    // without testing for null. The reference may refer to this object, which therefore has to
    // live as long as the method runs.
    const ActivityEffort none;
    const ActivityEffort& effort = m_activity ? m_activity->GetEffort() : none;
    std::vector<CPowerCurveChart::Curve> curves;
    // Without a user there is nothing to compare with, and the chart gets the activity's own curve
    // alone. The all-time curve simply starts at day 1 of year 1 and ends today.
    if (CSportUser* user = m_activity ? m_activity->GetUser() : nullptr) {
        const CSportDate today = Today();
        CSportDateSpan recent;
        GetStatisticsPeriodSpan(recent, today, kSportPeriodPast90Days);
        // The bests of the activity's own sport: a runner's power is no rider's best.
        const int32_t sport = m_activity->GetSportType();
        curves.push_back({LocalizedText(kStrCurveBestAllTime), QColor(160, 160, 160),
                          PointsOf(BestPowerCurve(
                              TrainingActivities(user, sport, CSportDate{1, 1, 1}, today)))});
        curves.push_back(
            {LocalizedText(kStrCurveBest90Days), QColor(230, 140, 30),
             PointsOf(BestPowerCurve(TrainingActivities(user, sport, recent.from, recent.to)))});
    }
    // Stays as constructed when there is no activity or user; the rows and the note further down
    // read it in that case too.
    CriticalPowerModel model;
    int modelEfforts = 0;
    if (CSportUser* user = m_activity ? m_activity->GetUser() : nullptr) {
        const CSportDate today = Today();
        const int member = m_modelSpan->currentIndex();
        CSportDateSpan span;
        // An index outside the periods means the whole history. That is the last entry, and also
        // -1, which a combo box returns when nothing is chosen.
        if (member >= 0 && member < kSportPeriodCount) {
            GetStatisticsPeriodSpan(span, today, member);
        } else {
            // From the first activity's day to today, as the statistics' "All".
            if (!GetUserActivitySpan(user, span)) span.from = span.to = today;
            // The span reaches today even if the last activity is three weeks old. If the last one
            // is dated tomorrow, the later day stays the end.
            if (span.to < today) span.to = today;
        }
        // The model is fitted to activities of kCriticalPowerSport whatever the sport of the
        // selected activity, unlike the two best curves above, which take the activity's own
        // sport.
        const std::vector<BestCurvePoint> best =
            BestPowerCurve(TrainingActivities(user, kCriticalPowerSport, span.from, span.to));
        model = FitCriticalPower(PointsOf(best));
        modelEfforts = model.durations;
        const QString dates = QStringLiteral("%1 - %2").arg(
            QDate(span.from.year, span.from.month, span.from.day).toString(Qt::ISODate),
            QDate(span.to.year, span.to.month, span.to.day).toString(Qt::ISODate));
        // The 90 days' best curve is on the chart already.
        if (member != kSportPeriodPast90Days)
            curves.push_back(
                {LocalizedFormat(kStrBestOfSpan, dates), QColor(60, 120, 200), PointsOf(best)});
        if (model.fitted) {
            // The model over the durations of the span's best curve, from 1 min on where it
            // says little of the shortest efforts.
            std::vector<CurvePoint> line;
            // The line has a point at each duration of the best curve from 60 seconds up: bests at
            // 5, 30, 60 and 300 seconds give model points at 60 and 300.
            for (const BestCurvePoint& point : best)
                if (point.seconds >= 60)
                    line.push_back({point.seconds, model.PowerAt(point.seconds)});
            curves.push_back(
                {LocalizedFormat(kStrModelCurve, dates), QColor(40, 160, 80), std::move(line)});
        }
    }
    curves.push_back({LocalizedText(kStrCurveThisActivity), QColor(200, 30, 30), effort.curve});
    m_chart->SetCurves(std::move(curves));
    Fill(m_model, PairCells(training_texts::ModelRows(model)));
    // The note is blank when no activity is selected or the model was fitted. Otherwise it names
    // one of two reasons: too few durations, with their number, or enough durations that still
    // gave no fit. The order of the tests matters, as the last branch relies on the count having
    // passed.
    if (!m_activity || model.fitted)
        m_modelNote->clear();
    else if (model.durations < kModelLeastDurations)
        m_modelNote->setText(
            LocalizedFormat(kStrModelTooFewEfforts, QString::number(modelEfforts)));
    else
        m_modelNote->setText(LocalizedText(kStrModelNoFit));
    m_modelNote->setVisible(!m_modelNote->text().isEmpty());
    const std::vector<training_texts::NamedValue> balance = training_texts::BalanceRows(effort);
    Fill(m_balance, PairCells(balance));
    // The table shows when there are rows. The message in its place needs an activity with power,
    // because without power the list of missing items below already gives the reason.
    m_balance->setVisible(!balance.empty());
    m_noBalance->setVisible(m_activity && effort.hasPower && balance.empty());

    // Must come before the marking below: it writes the plain values again, so repeated refreshes
    // do not add the mark to a text that already has it.
    Fill(m_figures, PairCells(training_texts::EffortFigures(effort)));
    // A threshold power the model gave says so.
    if (CSportUser* user = m_activity ? m_activity->GetUser() : nullptr) {
        // Thresholds are dated, so the ones in force on the activity's start day decide, not
        // today's.
        const ThresholdsOn on = UserThresholdsOn(user, m_activity->GetStartDate(true));
        const QString name = LocalizedText(kStrThresholdPower);
        // The cells hold nothing but text, so the row is found by its localized name, which has to
        // be the very text EffortFigures uses. The loop does not run at all unless the threshold
        // came from the model.
        for (int row = 0; on.power.model && row < m_figures->rowCount(); ++row) {
            QTableWidgetItem* value = m_figures->item(row, 1);
            if (m_figures->item(row, 0)->text() == name && value && effort.thresholds.power > 0)
                value->setText(LocalizedFormat(kStrFromTheModel, value->text()));
        }
    }
    const bool run = m_activity && m_activity->GetSportType() == CSportObj::Running;
    const std::vector<training_texts::NamedValue> bests =
        training_texts::ActivityBestRows(effort, run);
    Fill(m_bests, PairCells(bests));
    // A heading over nothing says so.
    m_bests->setVisible(!bests.empty());
    m_noBests->setVisible(bests.empty());
    Fill(m_powerZones, ZoneCells(training_texts::PowerZoneRows(effort)));
    Fill(m_heartZones, ZoneCells(training_texts::HeartRateZoneRows(effort)));
    // With no activity the sport counts as cycling, which makes paced false and hides the pace
    // zones. The later test for a missing threshold pace can therefore do without a check of
    // m_activity.
    const int32_t sport = m_activity ? m_activity->GetSportType() : CSportObj::Cycling;
    const bool paced = sport == CSportObj::Running || sport == CSportObj::Swimming;
    Fill(m_paceZones,
         ZoneCells(training_texts::PaceZoneRows(effort, sport == CSportObj::Swimming)));
    // The table is filled for every sport, so the sport has to be tested here as well as the rows.
    // The heading follows the same rule and never stands over nothing.
    m_paceZones->setVisible(paced && m_paceZones->rowCount() > 0);
    m_paceZonesTitle->setVisible(paced && m_paceZones->rowCount() > 0);
    // A ride without heart rate has no zones to show: the page says so in their place.
    const bool noHeartRate = m_activity && !(m_activity->GetHighHeartRate() > 0);
    // With no activity noHeartRate is false: the zone table stays in view and the message is
    // hidden.
    m_heartZones->setVisible(!noHeartRate);
    m_noHeartRate->setVisible(noHeartRate);
    // Collects what the activity or its thresholds lack, one item a line, in the order of the
    // tests. A missing threshold is named only where it matters: the power threshold needs
    // recorded power, the heart-rate threshold needs heart-rate zones.
    QStringList missing;
    if (m_activity && !effort.hasPower) missing << LocalizedText(kStrNoPowerRecorded);
    if (m_activity && effort.hasPower && !(effort.thresholds.power > 0))
        missing << LocalizedMessage(kStrNoThresholdPower);
    if (m_activity && !effort.heartRateZones.empty() && !(effort.zoneThresholds.heartRate > 0))
        missing << LocalizedMessage(kStrNoThresholdHeartRate);
    if (m_activity && effort.hasPower && !effort.PowerCoversTheLoad() &&
        effort.heartRateLoad > 0) {
        // Rounded down so that an incomplete share does not read as whole: 3590 of 3600 seconds is
        // 99.7 and shows as 99 %. A timer of zero gives 0 and avoids the division.
        const double share = effort.timerSeconds > 0
                                 ? std::floor(effort.powerSeconds / effort.timerSeconds * 100)
                                 : 0;
        missing << LocalizedFormat(kStrHeartRateLoadStandsIn,
                                   QString::number(share, 'f', 0) + QStringLiteral(" %"));
    }
    if (paced && !(effort.zoneThresholds.paceSpeed > 0))
        missing << LocalizedMessage(kStrNoThresholdPace);
    if (m_activity && m_activity->ZonesWaitForTrack())
        missing << LocalizedMessage(kStrZonesWaitForTrack);
    m_missing->setText(missing.join(QLatin1Char('\n')));
    // The button needs a user, as EditThresholds returns at once without one.
    m_thresholds->setEnabled(m_activity && m_activity->GetUser());
}

void CActivityPowerDlg::EditThresholds() {
    CSportUser* user = m_activity ? m_activity->GetUser() : nullptr;
    if (!user) return;
    CEditUserThresholdsDlg dialog(user, this);
    dialog.exec();
    // Runs however the dialog was closed. Its event loop may have brought another selection
    // meanwhile, so Refresh reads m_activity afresh.
    Refresh();
}

void CActivityPowerDlg::OnActivityChange(const SportEvtActivityChange& change) {
    // The pointer is only compared, then dropped before Refresh could call into it. The page is
    // refreshed for other activities too, as they count towards the best curves and the model.
    if (change.operation == kSportActivityRemoved && change.activity == m_activity)
        m_activity = nullptr;
    Refresh();
}
