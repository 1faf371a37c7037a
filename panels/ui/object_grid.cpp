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
    return row >= 0 && row < rowCount() ? m_objects[static_cast<size_t>(row)] : nullptr;
}

int ObjectRowsModel::RowOf(const wivObject_C* object) const {
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    return found == m_objects.end() ? -1 : static_cast<int>(found - m_objects.begin());
}

int ObjectRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_objects.size());
}

// --- Button cells ----------------------------------------------------------------------------

ButtonCellDelegate::ButtonCellDelegate(bool besideText, std::function<bool()> enabled,
                                       QObject* parent)
    : QStyledItemDelegate(parent), m_besideText(besideText), m_enabled(std::move(enabled)) {}

QRect ButtonCellDelegate::ButtonRect(const QRect& cell, bool besideText) {
    if (!besideText) return cell;
    const int side = cell.height();
    return QRect(cell.right() - side + 1, cell.top(), side, side);
}

void ButtonCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect, m_besideText);
    if (m_besideText) {
        QStyleOptionViewItem text = option;
        text.rect.setRight(button.rect.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        button.text = QStringLiteral("...");
    } else {
        button.text = index.data(Qt::DisplayRole).toString();
    }
    button.state = !m_enabled || m_enabled() ? QStyle::State_Enabled : QStyle::State_None;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

// --- View ------------------------------------------------------------------------------------

ObjectGridView::ObjectGridView(ObjectRowsModel* model, QWidget* parent)
    : QTableView(parent), m_rows(model) {
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setFixedWidth(20);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ObjectGridView::SelectionChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &ObjectGridView::SelectionChanged);
}

wivObject_C* ObjectGridView::GetFocused() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_rows->GetObject(current.row()) : nullptr;
}

int ObjectGridView::GetSelected(std::vector<wivObject_C*>& list) const {
    list.clear();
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
    if (index.isValid() && event->button() == Qt::LeftButton &&
        OnCellButton(index, event->position().toPoint()))
        return;
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}

void ObjectGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}

void ObjectGridView::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}
