/*
 * Keeps a flat list of rows with a check box in column 0 and texts from column 1 on. Rows are
 * named by their position, which is how CheckedRows reports them, so a caller that keeps its own
 * list in the same order can use the numbers as indexes. The header's tick is a state of its own
 * in m_headerChecked, changed by ClearRows and SetAllChecked and drawn by UpdateHeader.
 */
#include "logger/ui/check_list_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "logger/ui/read_log_style.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr int kCheckColumn = 0;
constexpr int kNameColumn = 1;

}  // namespace

// The columns must exist before ShowLogs can size them, so the general constructor runs first.
CCheckListGridWnd::CCheckListGridWnd(QWidget* parent, const ReadLogDialogStyle& style)
    : CCheckListGridWnd(parent, QStringList{style.fileName, style.distance}) {
    ShowLogs();
}

void CCheckListGridWnd::ShowLogs() {
    setObjectName(IdName(kCtlReadLogFileList));
    header()->resizeSection(kNameColumn, 400);
    for (int column = kNameColumn + 1; column < columnCount(); ++column)
        header()->resizeSection(column, 100);
    // A name too long for its column keeps both its ends in view; the tip holds it whole.
    setTextElideMode(Qt::ElideMiddle);
}

CCheckListGridWnd::CCheckListGridWnd(QWidget* parent, const QStringList& headers)
    : QTreeWidget(parent) {
    setColumnCount(static_cast<int>(headers.size()) + 1);
    setRootIsDecorated(false);
    setHeaderLabels(QStringList{QString()} + headers);
    header()->resizeSection(kCheckColumn, 22);
    header()->setSectionsClickable(true);
    // The click flips the header's own state and does not look at the rows. With the header ticked
    // and one row unticked by hand, the first click unticks every row and the second ticks them
    // all.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == kCheckColumn) SetAllChecked(!m_headerChecked);
    });
    UpdateHeader();
}

void CCheckListGridWnd::ClearRows() {
    clear();
    m_headerChecked = true;
    UpdateHeader();
}

void CCheckListGridWnd::AddRow(const QString& name, const QString& distance, bool ticked) {
    AddRow(QStringList{name, distance}, ticked);
}

void CCheckListGridWnd::AddRow(const QStringList& cells, bool ticked) {
    InsertRow(topLevelItemCount(), cells, ticked);
}

// The cells are filled before the item joins the list, so adding a row raises no itemChanged. The
// list owns the item from then on; the pointer returned is for further changes only.
QTreeWidgetItem* CCheckListGridWnd::InsertRow(int row, const QStringList& cells, bool ticked) {
    auto* item = new QTreeWidgetItem();
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(kCheckColumn, ticked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < cells.size(); ++i) SetCell(item, kCheckColumn + 1 + i, cells[i]);
    insertTopLevelItem(row, item);
    return item;
}

void CCheckListGridWnd::SetCell(QTreeWidgetItem* item, int column, const QString& text) {
    item->setText(column, text);
    item->setToolTip(column, text);
}

int CCheckListGridWnd::FitColumns() {
    for (int column = kNameColumn; column < columnCount(); ++column) {
        // The present width is among the candidates, so a column only grows: at 100 with a longest
        // text of 140 and a header of 80 it becomes 140.
        const int wanted = std::max({header()->sectionSize(column), sizeHintForColumn(column),
                                     header()->sectionSizeHint(column)});
        header()->resizeSection(column, wanted);
    }
    // The scroll bar's width is counted even while it is hidden, so its appearance does not cover
    // the last column.
    return header()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

std::vector<int> CCheckListGridWnd::CheckedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->checkState(kCheckColumn) == Qt::Checked) rows.push_back(i);
    }
    return rows;
}

void CCheckListGridWnd::SetAllChecked(bool ticked) {
    m_headerChecked = ticked;
    // Signals are not blocked here, so listeners get itemChanged for the rows that change, as they
    // would for ticks made by hand.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(kCheckColumn, ticked ? Qt::Checked : Qt::Unchecked);
    UpdateHeader();
}

void CCheckListGridWnd::UpdateHeader() {
    headerItem()->setCheckState(kCheckColumn, m_headerChecked ? Qt::Checked : Qt::Unchecked);
}

QString DistanceText(double km) {
    // Written as a negation so that NaN gives an empty text too.
    if (!(km > 0)) return {};
    std::u16string value;
    std::u16string unit;
    GetUnitFormatter().FormatDistance(km, value, unit, false);
    return QString::fromStdU16String(value + unit);
}
