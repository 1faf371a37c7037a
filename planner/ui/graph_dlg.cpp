/*
 * Assembles the elevation pane: zoom buttons on top, chart in the middle, scroll bar below. The
 * constructor hands the buttons and the scroll bar to the chart, which works with them from then
 * on; the pane itself only supplies the texts, at the start and after each language change.
 */
#include "planner/ui/graph_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "planner/planner_options.h"
#include "planner/ui/planner_graph_wnd.h"
#include "planner/ui/planner_texts.h"

namespace {

std::u16string Text(const char* text) {
    return QString::fromUtf8(text).toStdU16String();
}

template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

// The widgets are made in the order the header declares the members, and each has the pane as
// parent, which deletes them.
CGraphDlg::CGraphDlg(QWidget* parent)
    : QWidget(parent),
      m_chart(Named(new CPlannerGraphWnd(PlannerOpt_GetDistanceUnit(), this),
                    plannerid::kCtlGraphChart)),
      m_scrollBar(Named(new QScrollBar(Qt::Horizontal, this), plannerid::kCtlGraphScrollBar)),
      m_zoomIn(Named(new QPushButton(this), plannerid::kCtlGraphZoomIn)),
      m_zoomOut(Named(new QPushButton(this), plannerid::kCtlGraphZoomOut)) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_zoomIn);
    buttons->addWidget(m_zoomOut);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    // Only the chart has a stretch factor, so it takes the extra height when the pane grows.
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_scrollBar);
    m_chart->SetScrollBar(m_scrollBar);
    m_chart->SetZoomButtons(m_zoomIn, m_zoomOut);
    // The buttons are created without text and get it here.
    SetTexts();
}

QString CGraphDlg::PageTitle() {
    return QString::fromUtf8(plannertext::kElevation);
}

// Looks up each text anew, so calling it again is enough to change the language.
void CGraphDlg::SetTexts() {
    m_zoomIn->setText(QString::fromUtf8(plannertext::kZoomIn));
    m_zoomOut->setText(QString::fromUtf8(plannertext::kZoomOut));
    m_chart->SetElevationCaptions(Text(plannertext::kEarthElevation), Text(plannertext::kMetre),
                                  Text(plannertext::kFoot));
}

void CGraphDlg::OnLanguageChange(const EvtLanguageChange&) {
    SetTexts();
    update();
}
