/*
 * Compares two activities, or a stretch of each, on a chart, a map and a table of values at the
 * chart's cursor. Choosing an activity refills its stretches, and either choice leads to Reload,
 * which rebuilds both series and hands them to the chart. The cursor is a time in seconds or a
 * distance in metres, depending on the chart's axis, and ShowValuesAt turns it into the table's
 * texts. Series stay in base units, and conversion to the user's units happens only on the way to
 * the screen.
 */
#include "sportviews/ui/activity_compare_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sportviews/activity_lap_table.h"
#include "sportviews/ui/compare_chart.h"
#include "store/values/unit_formatter.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

// Each stretch item carries its bounds under these two roles; FillStretches writes them and Reload
// reads them back.
constexpr int kStartRole = Qt::UserRole;
constexpr int kEndRole = Qt::UserRole + 1;
constexpr int kMapWidth = 330;
const QString kNoValue = QStringLiteral("--");

// The units the user reads: distances, speeds and heights.
CUnitFormatter Units() {
    CUnitFormatter units = GetUnitFormatter();
    // Set on a local copy at every call, so the option's present value counts each time.
    units.m_nDistanceUnit = static_cast<int>(Opt_GetDistanceUnit());
    return units;
}

// Formats a dummy speed of 1 just to learn the unit's name; the number is dropped.
QString SpeedUnit(const CUnitFormatter& units) {
    std::u16string value, unit;
    units.FormatSpeed(1, value, unit, 1);
    return QString::fromStdU16String(unit);
}

QString HeightUnit(const CUnitFormatter& units) {
    std::u16string value, unit;
    units.FormatAltitude(1, value, unit);
    return QString::fromStdU16String(unit);
}

// The bands of the chart and the rows of the values, in the channels' order.
std::vector<CCompareChart::Band> Bands() {
    // The third member is the factor from a series' value to the shown one, got by converting 1.
    // ShowValuesAt multiplies by it, which suits units that differ by a factor alone.
    const CUnitFormatter units = Units();
    return {
        {CompareChannel::Power, LocalizedText(kStrComparePower), 1},
        {CompareChannel::HeartRate, LocalizedText(kStrCompareHeartRate), 1},
        {CompareChannel::Speed, LocalizedFormat(kStrCompareSpeed, SpeedUnit(units)),
         units.ConvertSpeed(1)},
        {CompareChannel::Height, LocalizedFormat(kStrCompareHeight, HeightUnit(units)),
         units.ConvertAltitude(1)},
    };
}

// The decimals a channel's values are shown with.
int Decimals(CompareChannel channel) {
    return channel == CompareChannel::Speed ? 1 : 0;
}

QString DateText(const CSportDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

// The distance (m) the series had covered at the time (s) from its start, between its seconds.
double MetresAt(const CompareSeries& series, double seconds) {
    // Written as a negated comparison so that NaN is caught too, before the cast to an index.
    if (series.empty() || !(seconds >= 0)) return std::nan("");
    const size_t k = std::min(static_cast<size_t>(seconds), series.size() - 1);
    // From the last second on, the distance stays at the total.
    if (k + 1 >= series.size()) return series.metres.back();
    // The series has one entry per second: with 10 m at second 3 and 14 m at second 4, 3.5 s gives
    // 10 + 4 * 0.5 = 12 m.
    return series.metres[k] + (series.metres[k + 1] - series.metres[k]) * (seconds - k);
}

QString Clock(double seconds) {
    return std::isfinite(seconds) ? QString::fromStdU16String(training_texts::Clock(seconds))
                                  : kNoValue;
}

}  // namespace

CActivityCompareDlg::CActivityCompareDlg(CSportTrack* first, QWidget* parent, CSportTrack* second)
    : QDialog(parent),
      m_labels{new QLabel(this), new QLabel(this)},
      m_activities{new QComboBox(this), new QComboBox(this)},
      m_stretches{new QComboBox(this), new QComboBox(this)},
      m_time(new QRadioButton(this)),
      m_distance(new QRadioButton(this)),
      m_place(new QLabel(this)),
      m_chart(new CCompareChart(this)),
      m_mapContainer(CTabPageWnds::WithoutStrip(this)),
      m_map(new CGoogleMapHtmlCtrl),
      m_values(new QTableWidget(kCompareChannelCount + 1, 3, this)) {
    setObjectName(QStringLiteral("dlg%1").arg(kDlgActivityCompare));
    Named(m_activities[0], kCtlCompareFirst);
    Named(m_stretches[0], kCtlCompareFirstStretch);
    Named(m_activities[1], kCtlCompareSecond);
    Named(m_stretches[1], kCtlCompareSecondStretch);
    Named(m_chart, kCtlCompareChart);
    Named(m_time, kCtlCompareTime);
    Named(m_distance, kCtlCompareDistance);
    Named(m_values, kCtlCompareValues);
    Named(m_mapContainer, kCtlCompareMap);
    Named(m_place, kCtlComparePlace);
    m_map->Create(m_mapContainer);
    m_mapContainer->addTab(m_map, QStringLiteral("Google Map"));
    m_map->m_bEnableEarthView = false;
    for (int which = 0; which < 2; ++which) {
        m_labels[which]->setBuddy(m_activities[which]);
        m_stretches[which]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The colour of the activity's lines on the chart.
        const QColor colour =
            which == 0 ? CCompareChart::kFirstColour : CCompareChart::kSecondColour;
        m_labels[which]->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(colour.name()));
    }
    // Set before toggled is connected, so the axis is first applied by the OnXAxis call at the
    // end.
    m_distance->setChecked(true);
    m_values->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_values->setSelectionMode(QAbstractItemView::NoSelection);
    m_values->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_values->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every cell gets its item here because ShowValuesAt writes through item() without testing for
    // null.
    for (int r = 0; r < m_values->rowCount(); ++r)
        for (int c = 0; c < m_values->columnCount(); ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_values->setItem(r, c, cell);
        }
    LayOut();
    ReloadTexts();
    FillActivities(first, second);

    // Connected only after the lists are filled, so that filling them does not rebuild the series;
    // the calls below do that once.
    for (int which = 0; which < 2; ++which) {
        connect(m_activities[which], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, which] {
                    // The stretches must be renewed first, or Reload would apply the bounds of the
                    // former activity to the new one.
                    FillStretches(which);
                    Reload();
                });
        connect(m_stretches[which], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CActivityCompareDlg::Reload);
    }
    // Listening to one button is enough: the two exclude each other, so a switch either way
    // toggles this one, and OnXAxis runs once per switch.
    connect(m_time, &QRadioButton::toggled, this, &CActivityCompareDlg::OnXAxis);
    connect(m_chart, &CCompareChart::cursorMoved, this, &CActivityCompareDlg::ShowValuesAt);
    // Gives the chart its axis mode and captions before the first series arrive.
    OnXAxis();
    Reload();
}

CActivityCompareDlg::~CActivityCompareDlg() = default;

// The choices over the chart and the map beside it, the values at the cursor under them: the
// dialog fits a screen of 1024 by 700.
void CActivityCompareDlg::LayOut() {
    auto* choices = new QGridLayout;
    for (int which = 0; which < 2; ++which) {
        choices->addWidget(m_labels[which], which, 0);
        choices->addWidget(m_activities[which], which, 1);
        choices->addWidget(m_stretches[which], which, 2);
    }
    choices->setColumnStretch(1, 1);
    auto* axis = new QHBoxLayout;
    axis->addWidget(m_time);
    axis->addWidget(m_distance);
    axis->addSpacing(16);
    axis->addWidget(m_place, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(m_chart);
    split->addWidget(m_mapContainer);
    // Width gained by enlarging the dialog goes to the chart, while the map keeps its size.
    split->setStretchFactor(0, 1);
    m_mapContainer->setMinimumWidth(200);
    split->setSizes({620, kMapWidth});
    auto* close = Named(new QPushButton(LocalizedText(kStrClose), this), kCtlClose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(axis);
    layout->addWidget(split, 1);
    layout->addWidget(m_values);
    layout->addLayout(buttons);
    resize(980, 660);
}

void CActivityCompareDlg::ReloadTexts() {
    setWindowTitle(LocalizedText(kStrCompareTitle));
    m_labels[0]->setText(LocalizedText(kStrCompareFirst));
    m_labels[1]->setText(LocalizedText(kStrCompareSecond));
    m_time->setText(LocalizedText(kStrTime));
    m_distance->setText(LocalizedText(kStrDistance));
    QStringList rows;
    // The titles follow the order of Bands(), but ShowValuesAt finds a row by the channel's
    // number, so the two orders must agree. The time gap takes the row after the last channel.
    for (const CCompareChart::Band& band : Bands()) rows << band.title;
    rows << LocalizedText(kStrCompareGap);
    m_values->setVerticalHeaderLabels(rows);
    m_values->setHorizontalHeaderLabels({LocalizedText(kStrCompareFirstColumn),
                                         LocalizedText(kStrCompareSecondColumn),
                                         LocalizedText(kStrCompareDifference)});
    m_values->resizeRowsToContents();
    // Exactly the header, the rows and the frame's two edges, so no row needs scrolling. It has to
    // follow resizeRowsToContents, which settles the row heights.
    m_values->setFixedHeight(m_values->horizontalHeader()->sizeHint().height() +
                             m_values->verticalHeader()->length() + 2 * m_values->frameWidth());
}

CSportTrack* CActivityCompareDlg::Activity(int which) const {
    // An item's data is its index in m_listed, not a pointer; with an empty list the range check
    // gives null.
    const int at = m_activities[which]->currentData().toInt();
    return at >= 0 && at < static_cast<int>(m_listed.size()) ? m_listed[at] : nullptr;
}

void CActivityCompareDlg::FillActivities(CSportTrack* first, CSportTrack* second) {
    // The candidates come from the first activity's user, so without a first activity the list
    // stays empty and the loops below never touch the null pointer.
    CSportUser* user = first ? first->GetUser() : nullptr;
    if (user) {
        for (CSportTrack* activity : user->GetActivities())
            if (activity->GetLineQuietly()) m_listed.push_back(activity);
    }
    if (!second) {
        // The latest other activity of the same sport, else of any.
        for (bool sameSport : {true, false}) {
            for (CSportTrack* activity : m_listed) {
                if (activity == first) continue;
                // The first pass accepts only the same sport type: a ride of last month is
                // preferred to a run of yesterday. The second pass drops this test and runs only
                // if the first found nothing.
                if (sameSport && activity->GetSportType() != first->GetSportType()) continue;
                // Keeps the latest start date seen so far; on equal dates the one listed earlier
                // stays.
                if (!second || second->GetStartDate(true) < activity->GetStartDate(true))
                    second = activity;
            }
            if (second) break;
        }
    }
    for (int which = 0; which < 2; ++which) {
        QComboBox* list = m_activities[which];
        const QSignalBlocker quiet(list);
        for (size_t i = 0; i < m_listed.size(); ++i) {
            CSportTrack* activity = m_listed[i];
            list->addItem(DateText(activity->GetStartDate(true)) + QLatin1Char(' ') +
                              QString::fromStdU16String(activity->GetName()),
                          static_cast<int>(i));
        }
        const auto chosen = std::find(m_listed.begin(), m_listed.end(), which ? second : first);
        list->setCurrentIndex(
            chosen == m_listed.end() ? -1 : static_cast<int>(chosen - m_listed.begin()));
        // Called directly, as the blocked list sends no signal that would do it.
        FillStretches(which);
    }
}

void CActivityCompareDlg::FillStretches(int which) {
    QComboBox* list = m_stretches[which];
    // Clearing and adding change the current index. With signals blocked, the caller decides when
    // to reload, and that happens once instead of during the refill.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(LocalizedText(kStrCompareWhole));
    // The whole activity is stored as 0 to 0, so Reload can read every item the same way.
    list->setItemData(0, 0, kStartRole);
    list->setItemData(0, 0, kEndRole);
    CSportTrack* activity = Activity(which);
    // Without an activity the list keeps just its entry for the whole.
    if (!activity) return;
    const auto add = [list](const QString& name, const LapRow& row) {
        // Rows without extent are left out; one from 0 to 0 would also be mistaken for the whole
        // activity.
        if (row.end <= row.start) return;
        list->addItem(name);
        list->setItemData(list->count() - 1, static_cast<qulonglong>(row.start), kStartRole);
        list->setItemData(list->count() - 1, static_cast<qulonglong>(row.end), kEndRole);
    };
    const LapTable laps = BuildLapTable(*activity);
    // One name serves all rows, as the table holds either splits or laps.
    const QString lap = LocalizedText(laps.splits ? kStrSplitColumn : kStrLapColumn);
    for (const LapRow& row : laps.rows)
        add(lap + QLatin1Char(' ') + QString::fromStdU16String(row.cells[kLapColNumber].Text()),
            row);
    // A found interval by its name and the time of day it starts, as the Laps page lists it.
    for (const LapRow& row : BuildFoundTable(*activity).rows)
        add(QString::fromStdU16String(row.cells[kLapColNumber].Text()) + QLatin1Char(' ') +
                QString::fromStdU16String(row.cells[kLapColStart].Text()),
            row);
}

// Rebuilds both sides even if only one choice changed, then refreshes chart, map and table from
// the result.
void CActivityCompareDlg::Reload() {
    std::vector<CSportTrack*> shown;
    for (int which = 0; which < 2; ++which) {
        CSportTrack* activity = Activity(which);
        const QComboBox* stretch = m_stretches[which];
        const auto start = static_cast<int64_t>(stretch->currentData(kStartRole).toULongLong());
        const auto end = static_cast<int64_t>(stretch->currentData(kEndRole).toULongLong());
        // A side without an activity gets an empty series, for which MetresAt answers NaN and
        // Clock then shows dashes.
        m_series[which] =
            activity ? CompareSeriesOfActivity(*activity, start, end) : CompareSeries();
        // Both sides may hold the same activity, for instance to compare two of its laps, and the
        // map should get it once.
        if (activity && std::find(shown.begin(), shown.end(), activity) == shown.end())
            shown.push_back(activity);
    }
    m_chart->SetSeries(&m_series[0], &m_series[1], Bands());
    // The map is given the activities themselves, not the chosen stretches.
    m_map->ShowSportObjs(shown, nullptr);
    // The cursor may not have moved, but its values now come from other series.
    ShowValuesAt(m_chart->Cursor());
}

void CActivityCompareDlg::OnXAxis() {
    // The cursor read next is still in the old axis' unit, so it must be fetched before
    // SetByDistance changes the mode.
    const bool byDistance = m_distance->isChecked();
    const double cursor = m_chart->Cursor();
    // The cursor stays at the first's place: its time there, or its distance then.
    double place = cursor;
    // Converts only on a real change of axis and only a cursor that is set. If the first had
    // covered 3000 m after 600 s, a cursor at 600 becomes 3000, and switching back makes it 600
    // again.
    if (byDistance != m_chart->ByDistance() && std::isfinite(cursor))
        place = byDistance ? MetresAt(m_series[0], cursor) : CompareTimeAt(m_series[0], cursor);
    const CUnitFormatter units = Units();
    // The second argument is the metres in one shown distance unit: 1 km converts to about 0.621
    // miles, and 1000 / 0.621 gives about 1609.
    m_chart->SetByDistance(byDistance, 1000 / units.ConvertDistance(1),
                           LocalizedFormat(kStrCompareDistanceAxis,
                                           QString::fromStdU16String(units.GetDistanceUnitName())),
                           LocalizedText(kStrCompareMinutes));
    m_chart->SetCursor(place);
    // Comes after SetByDistance because ShowValuesAt asks the chart whether x is a distance or a
    // time.
    ShowValuesAt(place);
}

// Takes x in metres or seconds, as the chart's axis has it, and fills one row per channel and then
// the row of times.
void CActivityCompareDlg::ShowValuesAt(double x) {
    // No finite place means no cursor: the cells are emptied and the line above the chart asks for
    // one.
    if (!std::isfinite(x)) {
        for (int r = 0; r < m_values->rowCount(); ++r)
            for (int c = 0; c < m_values->columnCount(); ++c)
                m_values->item(r, c)->setText(QString());
        m_place->setText(LocalizedText(kStrComparePickPlace));
        return;
    }
    const bool byDistance = m_chart->ByDistance();
    const CUnitFormatter units = Units();
    const std::vector<CCompareChart::Band> bands = Bands();
    for (const CCompareChart::Band& band : bands) {
        const int row = static_cast<int>(band.channel);
        const int decimals = Decimals(band.channel);
        double values[2];
        for (int which = 0; which < 2; ++which) {
            // Both sides are read at the same x. A missing value is NaN, stays NaN through the
            // scaling and ends up as dashes.
            values[which] =
                CompareValueAt(m_series[which], band.channel, x, byDistance) * band.scale;
            m_values->item(row, which)
                ->setText(std::isfinite(values[which])
                              ? QString::number(values[which], 'f', decimals)
                              : kNoValue);
        }
        // Second minus first, and NaN if either is missing. It is taken before rounding, so heart
        // rates of 150.4 and 151.6 read 150 and 152 with a difference of +1.
        const double difference = values[1] - values[0];
        m_values->item(row, kDifferenceColumn)
            ->setText(std::isfinite(difference)
                          ? (difference > 0 ? QStringLiteral("+") : QString()) +
                                QString::number(difference, 'f', decimals)
                          : kNoValue);
    }
    // How far the second is ahead or behind where the first is.
    const double metres = byDistance ? x : MetresAt(m_series[0], x);
    // The times are compared at one distance. On a time axis that is the distance the first had
    // covered by then, so its own time leads back to x while the second's shows when it got as
    // far.
    const double times[2] = {CompareTimeAt(m_series[0], metres),
                             CompareTimeAt(m_series[1], metres)};
    m_values->item(kGapRow, kFirstColumn)->setText(Clock(times[0]));
    m_values->item(kGapRow, kSecondColumn)->setText(Clock(times[1]));
    const double gap = CompareTimeGap(m_series[0], m_series[1], metres);
    QString said = kNoValue;
    // The gap is finite only where it can be told; otherwise the dashes set above remain.
    if (std::isfinite(gap)) {
        // A gap under half a second counts as level: 0.4 rounds to 0, while 0.5 rounds to 1.
        if (std::llround(std::fabs(gap)) == 0)
            said = LocalizedText(kStrCompareLevel);
        else
            said = LocalizedFormat(gap > 0 ? kStrCompareBehind : kStrCompareAhead,
                                   Clock(std::fabs(gap)));
    }
    m_values->item(kGapRow, kDifferenceColumn)->setText(said);
    // ConvertDistance takes kilometres and x is in metres: 5250 becomes 5.25 before conversion.
    const QString place = byDistance
                              ? QStringLiteral("%1 %2")
                                    .arg(units.ConvertDistance(x / 1000), 0, 'f', 2)
                                    .arg(QString::fromStdU16String(units.GetDistanceUnitName()))
                              : Clock(x);
    m_place->setText(LocalizedFormat(kStrCompareAt, place));
}
