/*
 * Postpones work for a hidden page: a request that m_page defers only sets a flag, and OnSetFocus,
 * reached from the tab container's callback or a focus event, runs it later with force.
 */
#include "photo/ui/photo_page_pane.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PhotoPagePane::PhotoPagePane(QWidget* parent) : QWidget(parent), m_page(this) {
    setFocusPolicy(Qt::StrongFocus);
}

void PhotoPagePane::SetTabContainer(CTabPageWnds* container) {
    m_page.SetContainer(container, [this] { OnSetFocus(); });
}

bool PhotoPagePane::DefersReload(bool force) {
    if (!m_page.Defers(force)) return false;
    m_reloadPending = true;
    return true;
}

bool PhotoPagePane::DefersShow(bool force) {
    if (!m_page.Defers(force)) return false;
    m_showPending = true;
    return true;
}

void PhotoPagePane::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    OnSetFocus();
}

// Neither flag is reset here, so an override that leaves its own set runs again at each later
// focus. m_showPending is read after the reload, which may have changed it.
void PhotoPagePane::OnSetFocus() {
    if (m_reloadPending) Reload(true);
    if (m_showPending) ShowCurrent(true);
}

QHBoxLayout* PhotoPagePane::PreviewBeside(QWidget* preview, QLayout* buttons, QWidget* propGrid) {
    auto* side = new QVBoxLayout;
    side->addLayout(buttons);
    side->addWidget(propGrid);
    side->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(preview, 1);
    bottom->addLayout(side);
    return bottom;
}
