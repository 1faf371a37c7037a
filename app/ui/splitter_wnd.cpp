/*
 * Keeps three vectors with one entry per column: ideal, kept and smallest width. A drag by the
 * user writes the kept widths, and each resize lays the columns out from them again, giving the
 * last column the rest.
 */
#include "app/ui/splitter_wnd.h"

#include <QResizeEvent>
#include <algorithm>

CExtSplitterWnd::CExtSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setChildrenCollapsible(false);
    // Qt emits splitterMoved for a dragged handle but not for setSizes, so widths squeezed by a
    // narrow window don't replace the kept ones and come back when it widens.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const QList<int> widths = sizes();
        for (int column = 0; column + 1 < count(); ++column)
            m_kept[static_cast<size_t>(column)] = widths[column];
    });
}

// The pane is added first so that count() includes it. Its widths start at 0, and a minimum of 0
// makes UpdateMinimumWidths pass the column over.
void CExtSplitterWnd::AddColumn(QWidget* pane) {
    addWidget(pane);
    m_ideal.resize(static_cast<size_t>(count()), 0);
    m_kept.resize(static_cast<size_t>(count()), 0);
    m_minimum.resize(static_cast<size_t>(count()), 0);
}

// Call this after AddColumn, as an unknown column is ignored. It also discards a width the user
// dragged.
void CExtSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
    if (column < 0 || column >= count()) return;
    m_ideal[static_cast<size_t>(column)] = ideal;
    m_kept[static_cast<size_t>(column)] = ideal;
    m_minimum[static_cast<size_t>(column)] = minimum;
    UpdateMinimumWidths();
}

void CExtSplitterWnd::UpdateMinimumWidths() {
    for (int column = 0; column < count(); ++column) {
        const int minimum = m_minimum[static_cast<size_t>(column)];
        if (minimum <= 0) continue;
        QWidget* pane = widget(column);
        // A minimum width set before would hide the one the content asks for.
        pane->setMinimumWidth(0);
        pane->setMinimumWidth(std::max(minimum, pane->minimumSizeHint().width()));
    }
}

int CExtSplitterWnd::IdealWidth(int column) const {
    return column < 0 || column >= count() ? 0 : m_ideal[static_cast<size_t>(column)];
}

void CExtSplitterWnd::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (count() == 0 || event->size().width() <= 0) return;
    QList<int> widths;
    // With a width of 1000, three columns, 5-pixel handles and kept widths of 200 and 300, the
    // last column gets 1000 - 10 - 200 - 300 = 490.
    int left = event->size().width() - handleWidth() * (count() - 1);
    for (int column = 0; column + 1 < count(); ++column) {
        widths << m_kept[static_cast<size_t>(column)];
        left -= widths.back();
    }
    // Too narrow a window squeezes the columns before the last; the splitter does that, down
    // to their smallest widths.
    widths << std::max(left, 0);
    setSizes(widths);
}
