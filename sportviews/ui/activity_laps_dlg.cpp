/*
 * Fills two tables, the activity's laps and the intervals found in it, and turns a chosen row into
 * a time range for other views. Selections, changes, language and units arrive from the sport bus
 * and lead to ShowActivity, which rebuilds both tables or, while the tab is hidden, sets
 * m_refreshPending for the next show or paint event. Each row carries its start and end as item
 * data, from which OnCurrentItem emits rangeChosen. Found rows also carry their index, by which
 * KeepAsLap finds the interval again.
 */
#include "sportviews/ui/activity_laps_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "sport/activity/activity_lap_rows.h"
#include "sport/log/sport_track.h"
#include "sportviews/activity_lap_table.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"

namespace {

// These values are kept on column 0 of an item, whichever columns are visible.
constexpr int kStartRole = Qt::UserRole;
constexpr int kEndRole = Qt::UserRole + 1;
// A found row's interval: its index among the activity's found intervals.
constexpr int kFoundRole = Qt::UserRole + 2;

// Makes the item for a row and, by calling itself, child items for its lengths. The item has no
// parent yet: the caller owns it until it is added to a tree or to another item.
QTreeWidgetItem* ItemOf(const LapRow& row) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < kLapColumnCount; ++c) {
        item->setText(c, QString::fromStdU16String(row.cells[c].Text()));
        // The lap number and the stroke keep the default alignment; the other columns are
        // right-aligned so that their figures line up.
        if (c != kLapColNumber && c != kLapColStroke)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    item->setData(0, kStartRole, QVariant::fromValue<quint64>(row.start));
    item->setData(0, kEndRole, QVariant::fromValue<quint64>(row.end));
    for (const LapRow& length : row.lengths) item->addChild(ItemOf(length));
    return item;
}

}  // namespace

CActivityLapsDlg::CActivityLapsDlg(QWidget* parent)
    : QWidget(parent),
      m_table(Named(new QTreeWidget(this), kCtlActivityLapsTable)),
      m_note(Named(new QLabel(this), kCtlActivityLapsNote)),
      m_foundTitle(Named(new QLabel(this), kCtlActivityLapsFoundTitle)),
      m_found(Named(new QTreeWidget(this), kCtlActivityLapsFound)),
      m_keep(Named(new QPushButton(this), kCtlActivityLapsKeep)) {
    setObjectName(QStringLiteral("dlg%1").arg(kDlgActivityLaps));
    // Both tables share their columns and the handler that announces a row's stretch, so a found
    // interval is shown elsewhere in the same way as a lap.
    for (QTreeWidget* table : {m_table, m_found}) {
        table->setColumnCount(kLapColumnCount);
        table->setRootIsDecorated(false);
        table->setUniformRowHeights(true);
        table->setAlternatingRowColors(true);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->header()->setStretchLastSection(false);
        connect(table, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* item) { OnCurrentItem(item); });
    }
    m_note->setWordWrap(true);
    QFont bold = m_foundTitle->font();
    bold.setBold(true);
    m_foundTitle->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_table, 2);
    layout->addWidget(m_note);
    auto* foundBar = new QHBoxLayout;
    // The button beside the title, where a narrow window still shows it.
    foundBar->addWidget(m_foundTitle);
    foundBar->addWidget(m_keep);
    foundBar->addStretch(1);
    layout->addLayout(foundBar);
    layout->addWidget(m_found, 1);
    m_keep->setEnabled(false);
    connect(m_keep, &QPushButton::clicked, this, &CActivityLapsDlg::KeepAsLap);
    // A second connection on the same signal, for the button alone; the item is null when no row
    // is current, which disables it.
    connect(m_found, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { m_keep->setEnabled(item != nullptr); });
}

CActivityLapsDlg::~CActivityLapsDlg() = default;

void CActivityLapsDlg::SetPageContainer(CTabPageWnds* container, int tabIndex) {
    m_pageContainer = container;
    m_ownTab = tabIndex;
}

bool CActivityLapsDlg::IsTabActive() const {
    return m_pageContainer && m_pageContainer->currentIndex() == m_ownTab;
}

// The activity is stored even when building is put off, so CurrentActivity() can be ahead of what
// the tables show while RefreshPending() is true.
void CActivityLapsDlg::ShowActivity(CSportTrack* activity, bool force) {
    m_activity = activity;
    if (!force && m_pageContainer && !IsTabActive()) {
        m_refreshPending = true;
        return;
    }
    m_refreshPending = false;
    Refresh();
}

void CActivityLapsDlg::Refresh() {
    // A row chosen while the table is rebuilt is none the user chose.
    const QSignalBlocker quiet(m_table);
    m_table->clear();
    // Written to the shared formatter itself, not to a copy, so the unit stays in force after this
    // table is built.
    GetUnitFormatter().m_nDistanceUnit = static_cast<int>(Opt_GetDistanceUnit());
    LapTable table;
    if (m_activity) table = BuildLapTable(*m_activity);
    QStringList titles;
    // The titles depend on whether the rows are splits, so they can be set only after the table is
    // built.
    for (int c = 0; c < kLapColumnCount; ++c)
        titles << QString::fromStdU16String(LapColumnTitle(c, table.splits));
    m_table->setHeaderLabels(titles);
    QList<QTreeWidgetItem*> items;
    bool lengths = false;
    for (const LapRow& row : table.rows) {
        items << ItemOf(row);
        lengths = lengths || !row.lengths.empty();
    }
    m_table->addTopLevelItems(items);
    // A pool's laps open onto their lengths.
    m_table->setRootIsDecorated(lengths);
    // Widths are measured once the items are in place, and hidden columns are skipped. The hidden
    // state is set both ways, as a column absent for the last activity may be needed for this one.
    for (int c = 0; c < kLapColumnCount; ++c) {
        m_table->setColumnHidden(c, !table.shown[c]);
        if (table.shown[c]) m_table->resizeColumnToContents(c);
    }
    m_note->setText(m_activity ? QString::fromStdU16String(LapTableNote(table)) : QString());
    RefreshFound();
}

// The blocker also silences the handler that switches the Keep button, so the button is disabled
// explicitly once the rows are in.
void CActivityLapsDlg::RefreshFound() {
    const QSignalBlocker quiet(m_found);
    m_found->clear();
    LapTable found;
    if (m_activity) found = BuildFoundTable(*m_activity);
    QStringList titles;
    for (int c = 0; c < kLapColumnCount; ++c)
        titles << QString::fromStdU16String(LapColumnTitle(c, false));
    titles[kLapColNumber] = LocalizedText(kStrFoundRow);
    m_found->setHeaderLabels(titles);
    QList<QTreeWidgetItem*> items;
    for (const LapRow& row : found.rows) {
        items << ItemOf(row);
        // The row is already appended, so the first gets 1 - 1 = 0. KeepAsLap uses this number in
        // GetEffort().found, so BuildFoundTable's rows must stay in that list's order.
        items.back()->setData(0, kFoundRole, static_cast<int>(items.size() - 1));
    }
    m_found->addTopLevelItems(items);
    m_keep->setEnabled(false);
    for (int c = 0; c < kLapColumnCount; ++c) {
        m_found->setColumnHidden(c, !found.shown[c]);
        if (found.shown[c]) m_found->resizeColumnToContents(c);
    }
    m_foundTitle->setText(LocalizedText(kStrFoundRow));
    // With nothing found, the title, table and button all disappear and leave their room to the
    // laps.
    m_foundTitle->setVisible(!found.rows.empty());
    m_found->setVisible(!found.rows.empty());
    m_keep->setText(LocalizedText(kStrKeepAsLap));
    m_keep->setVisible(!found.rows.empty());
}

void CActivityLapsDlg::KeepAsLap() {
    const QTreeWidgetItem* item = m_found->currentItem();
    if (!m_activity || !item) return;
    const std::vector<FoundInterval>& found = m_activity->GetEffort().found;
    const int index = item->data(0, kFoundRole).toInt();
    // The index dates from the last refresh; the list is read afresh here and may be shorter by
    // now.
    if (index < 0 || static_cast<size_t>(index) >= found.size()) return;
    // The interval is copied: keeping it figures the activity again, which renews its list.
    const FoundInterval interval = found[static_cast<size_t>(index)];
    KeepFoundAsLap(*m_activity, interval, kAnonymousSender);
}

// A row without a usable stretch announces nothing: a start of 0 counts as unset, and an end equal
// to the start would be an empty range.
void CActivityLapsDlg::OnCurrentItem(QTreeWidgetItem* item) {
    if (!item) return;
    const quint64 start = item->data(0, kStartRole).toULongLong();
    const quint64 end = item->data(0, kEndRole).toULongLong();
    if (start != 0 && end > start) emit rangeChosen(start, end);
}

// Showing and painting both look for a pending refresh. Whichever comes first clears the flag, so
// the tables are built once.
void CActivityLapsDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_refreshPending) ShowActivity(m_activity, true);
}

void CActivityLapsDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
    if (m_refreshPending) ShowActivity(m_activity, true);
}

void CActivityLapsDlg::OnSelectActivity(const SportEvtSelectActivity& select) {
    if (select.activity != m_activity) ShowActivity(select.activity, false);
}

// A removal drops the current activity at once, even on a hidden tab, so m_activity does not keep
// pointing to it. Other changes matter if they name no object, or name this activity's line or
// record; a change to some other object leaves the tables alone.
void CActivityLapsDlg::OnActivityChange(const SportEvtActivityChange& change) {
    if (change.operation == kSportActivityRemoved) {
        if (change.activity == m_activity) ShowActivity(nullptr, false);
        return;
    }
    if (!m_activity) return;
    const wivObject_C* object = change.object;
    const wivObject_C* line = m_activity->GetLineQuietly();
    const wivObject_C* record = m_activity->GetRecord();
    if (!object || object == line || object == record) ShowActivity(m_activity, false);
}
