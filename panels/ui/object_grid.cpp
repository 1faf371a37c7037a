/*
 * Holds project objects as table rows and shows them in grids that report focus, selection and
 * check boxes. The checked model keeps its states by object and not by row, so they survive a
 * refill. A toggled row box reaches setData, whose dataChanged the view passes on as
 * ChecksChanged; the header's box goes through CheckBoxEvent to SetAllChecked. Subclasses of the
 * views hear of clicks in OnCheckClick and OnFocusedRelease. The models keep plain pointers and
 * delete nothing, so whoever deletes an object must also take its row out.
 */
#include "panels/ui/object_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

// --- Rows ------------------------------------------------------------------------------------

void ObjectRowsModel::SetObjects(std::vector<wivObject_C*> objects) {
    beginResetModel();
    m_objects = std::move(objects);
    endResetModel();
}

wivObject_C* ObjectRowsModel::GetObject(int row) const {
    // Any row outside the list gives null, so the -1 of an invalid index or of RowOf needs no
    // check by the caller.
    return row >= 0 && row < rowCount() ? m_objects[static_cast<size_t>(row)] : nullptr;
}

int ObjectRowsModel::RowOf(const wivObject_C* object) const {
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    return found == m_objects.end() ? -1 : static_cast<int>(found - m_objects.begin());
}

void ObjectRowsModel::RemoveObject(const wivObject_C* object) {
    const int row = RowOf(object);
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    m_objects.erase(m_objects.begin() + row);
    endRemoveRows();
}

int ObjectRowsModel::rowCount(const QModelIndex& parent) const {
    // The rows are a flat table: under a valid parent, that is inside a cell, there are none.
    return parent.isValid() ? 0 : static_cast<int>(m_objects.size());
}

// --- Checked rows ----------------------------------------------------------------------------

void CheckedRowsModel::SetCheckedObjects(std::vector<wivObject_C*> objects) {
    // The new map takes in only the objects now listed. With A unchecked and B checked, a refill
    // with A and C leaves A unchecked, checks C and forgets B, which would come back checked
    // later.
    std::map<const wivObject_C*, bool> checked;
    for (const wivObject_C* object : objects) {
        const auto known = m_checked.find(object);
        checked[object] = known == m_checked.end() || known->second;
    }
    // The states must be in place before the reset, as the views read the rows again on it.
    m_checked = std::move(checked);
    SetObjects(std::move(objects));
}

void CheckedRowsModel::Clear() {
    m_checked.clear();
    SetObjects({});
}

void CheckedRowsModel::RemoveCheckedObject(const wivObject_C* object) {
    RemoveObject(object);
    // The key is the object's address; a state left behind would pass to a new object made at the
    // same address.
    m_checked.erase(object);
}

bool CheckedRowsModel::IsCheckedObject(const wivObject_C* object) const {
    const auto found = m_checked.find(object);
    // An object without a stored state, such as a new one set through SetObjects alone, counts as
    // unchecked.
    return found != m_checked.end() && found->second;
}

bool CheckedRowsModel::IsChecked(int row) const {
    const wivObject_C* object = GetObject(row);
    return object && IsCheckedObject(object);
}

void CheckedRowsModel::SetChecked(int row, bool checked) {
    // Goes through setData so that the views get dataChanged. A row out of range makes an invalid
    // index, which setData refuses.
    setData(index(row, kCheck), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CheckedRowsModel::SetAllChecked(bool checked) {
    // This also sets the states kept for objects that have no row now. One dataChanged spans the
    // whole column, so ChecksChanged comes once and not per row; an empty grid has no range to
    // announce.
    for (auto& state : m_checked) state.second = checked;
    if (rowCount() > 0) emit dataChanged(index(0, kCheck), index(rowCount() - 1, kCheck));
}

std::vector<int> CheckedRowsModel::CheckedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (IsChecked(row)) rows.push_back(row);
    }
    return rows;
}

std::vector<EvtTrackDisplayCell> CheckedRowsModel::DisplayCells() const {
    std::vector<EvtTrackDisplayCell> cells;
    for (wivObject_C* object : Objects())
        cells.push_back({object, static_cast<uint8_t>(IsCheckedObject(object) ? 1 : 0)});
    return cells;
}

QVariant CheckedRowsModel::data(const QModelIndex& index, int role) const {
    if (!GetObject(index.row())) return {};
    if (index.column() != kCheck) return CellData(index, role);
    if (role == Qt::CheckStateRole) return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool CheckedRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const wivObject_C* object = GetObject(index.row());
    if (!object) return false;
    if (index.column() != kCheck) return SetCellData(index, value, role);
    if (role != Qt::CheckStateRole) return false;
    // Only Qt::Checked counts as checked; a partial state is stored as unchecked.
    m_checked[object] = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CheckedRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCheck) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// --- Button cells ----------------------------------------------------------------------------

ButtonCellDelegate::ButtonCellDelegate(bool besideText, std::function<bool()> enabled,
                                       QObject* parent)
    : QStyledItemDelegate(parent), m_besideText(besideText), m_enabled(std::move(enabled)) {}

QRect ButtonCellDelegate::ButtonRect(const QRect& cell, bool besideText) {
    if (!besideText) return cell;
    const int side = cell.height();
    // QRect::right() is left + width - 1, hence the + 1. A cell at left 100, 80 wide and 20 high
    // has its right at 179, so the button starts at 160 and covers 160 to 179.
    return QRect(cell.right() - side + 1, cell.top(), side, side);
}

void ButtonCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect, m_besideText);
    if (m_besideText) {
        QStyleOptionViewItem text = option;
        // The text ends one pixel before the button (159 in that example), so a long text is cut
        // short instead of running under it.
        text.rect.setRight(button.rect.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        button.text = QStringLiteral("...");
    } else {
        button.text = index.data(Qt::DisplayRole).toString();
    }
    // Without a callback the button is enabled. The callback is asked at each paint, so a change
    // in its answer shows only after a repaint.
    button.state = !m_enabled || m_enabled() ? QStyle::State_Enabled : QStyle::State_None;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

// --- View ------------------------------------------------------------------------------------

ObjectGridView::ObjectGridView(ObjectRowsModel* model, QWidget* parent)
    : QTableView(parent), m_rows(model) {
    // setModel creates the selection model, so it must come before the connection to
    // selectionModel() below; another setModel later would leave that connection on the old one.
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setFixedWidth(20);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ObjectGridView::SelectionChanged);
    // A reset clears the selection without a selectionChanged signal, so it is announced from
    // here.
    connect(model, &QAbstractItemModel::modelReset, this, &ObjectGridView::SelectionChanged);
}

wivObject_C* ObjectGridView::GetFocused() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_rows->GetObject(current.row()) : nullptr;
}

int ObjectGridView::GetSelected(std::vector<wivObject_C*>& list) const {
    list.clear();
    // selectedRows promises no row order: row 5 clicked first and row 2 added with Ctrl may come
    // as 5, 2, and the sort makes it 2, 5.
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows) {
        if (wivObject_C* object = m_rows->GetObject(row.row())) list.push_back(object);
    }
    return static_cast<int>(list.size());
}

bool ObjectGridView::Focus(const wivObject_C* object) {
    const int row = object ? m_rows->RowOf(object) : -1;
    if (row < 0) return false;
    // Keeps the column the user is in; with no current cell it takes column 1, the first one right
    // of the check column in a checked grid.
    const int column = currentIndex().isValid() ? currentIndex().column() : 1;
    selectionModel()->setCurrentIndex(
        m_rows->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_rows->index(row, column));
    return true;
}

void ObjectGridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click that a cell button handled stops here and is not also announced as a release on the
    // focused row.
    if (index.isValid() && event->button() == Qt::LeftButton &&
        OnCellButton(index, event->position().toPoint()))
        return;
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}

void ObjectGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // The release that ends a double click announces the row once more, so OnFocusedRelease must
    // bear repeated calls for the same object.
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}

void ObjectGridView::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}

// --- Check header ----------------------------------------------------------------------------

TrackGridHeader::TrackGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
}

void TrackGridHeader::SetChecked(bool checked) {
    m_checked = checked;
    // A header view paints on its viewport, so the viewport is what needs the update.
    viewport()->update();
}

void TrackGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != CheckedRowsModel::kCheck) return;
    QStyleOptionButton box;
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    box.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

bool TrackGridHeader::OnCheckBox(QMouseEvent* event, bool toggle) {
    if (logicalIndexAt(event->position().toPoint()) != CheckedRowsModel::kCheck) return false;
    // Only a release toggles; a press or double click sends the state as it stands. From checked,
    // a click sends true on the press and false on the release; a double click goes on with false
    // and then true.
    if (toggle) SetChecked(!m_checked);
    emit CheckBoxEvent(m_checked);
    return true;
}

void TrackGridHeader::mousePressEvent(QMouseEvent* event) {
    if (!OnCheckBox(event, false)) QHeaderView::mousePressEvent(event);
}

void TrackGridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (!OnCheckBox(event, true)) QHeaderView::mouseReleaseEvent(event);
}

void TrackGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!OnCheckBox(event, false)) QHeaderView::mouseDoubleClickEvent(event);
}

// --- Checked view ----------------------------------------------------------------------------

CheckedGridView::CheckedGridView(CheckedRowsModel* model, QWidget* parent)
    : ObjectGridView(model, parent), m_checkedRows(model), m_header(new TrackGridHeader(this)) {
    // Installing the header gives it the grid's model and so its sections; the resize mode below
    // can only be set on a section that exists.
    setHorizontalHeader(m_header);
    m_header->setSectionResizeMode(CheckedRowsModel::kCheck, QHeaderView::Fixed);
    connect(m_header, &TrackGridHeader::CheckBoxEvent, this, [this](bool checked) {
        // The rows take the state first, so OnCheckClick already reads the new one.
        m_checkedRows->SetAllChecked(checked);
        OnCheckClick();
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Tests whether the changed range covers the check column: 0 to 0 does, while an
                // edit of column 2 alone does not.
                if (from.column() <= CheckedRowsModel::kCheck &&
                    to.column() >= CheckedRowsModel::kCheck)
                    emit ChecksChanged();
            });
}

void CheckedGridView::FireDisplayToggle() {
    // The event carries a bare pointer into this vector, valid only until Fire returns; a listener
    // that needs the cells later must copy them.
    const std::vector<EvtTrackDisplayCell> cells = m_checkedRows->DisplayCells();
    CEventTrigger::Instance().Fire(
        GetKey(), EvtTrackDisplayToggle{cells.data(), static_cast<int32_t>(cells.size())});
}

bool CheckedGridView::OnCheckCell(QMouseEvent* event) const {
    const QModelIndex index = indexAt(event->position().toPoint());
    return index.isValid() && index.column() == CheckedRowsModel::kCheck;
}

void CheckedGridView::mousePressEvent(QMouseEvent* event) {
    ObjectGridView::mousePressEvent(event);
    // Qt's standard delegate toggles the box on the release, so at a press the subclass still
    // finds the old state.
    if (OnCheckCell(event)) OnCheckClick();
}

void CheckedGridView::mouseReleaseEvent(QMouseEvent* event) {
    // The check box has toggled by now: the subclass hears the new state before the selection.
    if (OnCheckCell(event)) {
        // Skips ObjectGridView's handler, which would announce the focused row ahead of
        // OnCheckClick.
        QTableView::mouseReleaseEvent(event);
        OnCheckClick();
        if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
        return;
    }
    ObjectGridView::mouseReleaseEvent(event);
}
