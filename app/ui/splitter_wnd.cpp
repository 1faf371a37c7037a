#include "app/ui/splitter_wnd.h"

#include <QResizeEvent>

CExtSplitterWnd::CExtSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setChildrenCollapsible(false);
}

void CExtSplitterWnd::AddColumn(QWidget* pane) {
    // The last column added takes the room left over; the ones before it keep their width.
    if (count() > 0) setStretchFactor(count() - 1, 0);
    addWidget(pane);
    setStretchFactor(count() - 1, 1);
    m_ideal.resize(static_cast<size_t>(count()), 0);
}

void CExtSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
    if (column < 0 || column >= count()) return;
    m_ideal[static_cast<size_t>(column)] = ideal;
    if (minimum > 0) widget(column)->setMinimumWidth(minimum);
}

int CExtSplitterWnd::IdealWidth(int column) const {
    return column < 0 || column >= count() ? 0 : m_ideal[static_cast<size_t>(column)];
}

void CExtSplitterWnd::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (m_laidOut || event->size().width() <= 0 || count() == 0) return;
    m_laidOut = true;
    QList<int> widths;
    int left = event->size().width() - handleWidth() * (count() - 1);
    for (int column = 0; column + 1 < count(); ++column) {
        widths << m_ideal[static_cast<size_t>(column)];
        left -= widths.back();
    }
    widths << std::max(left, 0);
    setSizes(widths);
}
