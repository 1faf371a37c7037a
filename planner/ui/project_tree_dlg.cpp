/*
 * Builds the pane that puts the project tree above a column of link buttons and passes each click
 * on: adding and removing go to the tree, the mapping list to the plan model. The constructor
 * makes the tree and links, sets their texts and only then fills the tree. A language change
 * repeats those last two steps. The map view is joined separately, by connecting the tree's
 * signals to its slots.
 */
#include "planner/ui/project_tree_dlg.h"

#include <QPainter>
#include <QVBoxLayout>

#include "planner/plan_model.h"
#include "planner/plan_sync.h"
#include "planner/ui/hyperlink_button.h"
#include "planner/ui/plan_map_view.h"
#include "planner/ui/planner_ids.h"
#include "planner/ui/project_tree_ctrl.h"

namespace {

// The decimal id becomes the object name, by which findChild can reach the button. The parent owns
// the button, so the pointer returned is not to be deleted.
CXWHyperLinkButton* NewLink(QWidget* parent, int id, QVBoxLayout* layout) {
    auto* button = new CXWHyperLinkButton(parent);
    button->setObjectName(QString::number(id));
    layout->addWidget(button, 0, Qt::AlignLeft);
    return button;
}

}  // namespace

CPrjTreeDlg::CPrjTreeDlg(QWidget* parent) : QWidget(parent), m_tree(new CPrjTreeCtrl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    // Stretch 1 gives the tree all the spare height; the links below keep their own.
    layout->addWidget(m_tree, 1);
    auto* links = new QVBoxLayout;
    links->setContentsMargins(18, 4, 0, 0);
    links->setSpacing(0);
    layout->addLayout(links);
    m_newProject = NewLink(this, plannerid::kCtlProjectTreeNewProject, links);
    m_removeProject = NewLink(this, plannerid::kCtlProjectTreeRemoveProject, links);
    m_mappingList = NewLink(this, plannerid::kCtlProjectTreeMappingList, links);
    m_mappingList->hide();
    connect(m_newProject, &QPushButton::clicked, this, &CPrjTreeDlg::OnNewProject);
    connect(m_removeProject, &QPushButton::clicked, this, &CPrjTreeDlg::OnRemoveProject);
    connect(m_mappingList, &QPushButton::clicked, this, &CPrjTreeDlg::OnGenerateMappingList);
    // Needs all three links made, as it writes to each, the hidden one included.
    UpdateButtonTexts();
    m_tree->Rebuild();
}

CPrjTreeDlg::~CPrjTreeDlg() = default;

void CPrjTreeDlg::UpdateButtonTexts() {
    m_newProject->setText(QStringLiteral("New Project"));
    m_removeProject->setText(QStringLiteral("Remove Current Project"));
    m_mappingList->setText(QStringLiteral("Generate Mapping List"));
}

void CPrjTreeDlg::OnNewProject() {
    m_tree->AddNewPlan();
}

void CPrjTreeDlg::OnRemoveProject() {
    m_tree->ConfirmRemoveActivePlan();
}

void CPrjTreeDlg::OnGenerateMappingList() {
    // Without an active plan there is nothing to list, and the click does nothing.
    if (g_curPlan) PlanModel_OpenMappingList(g_curPlan);
}

void CPrjTreeDlg::paintEvent(QPaintEvent*) {
    // The painter is a temporary, so it has ended before the event handler returns, as Qt
    // requires.
    QPainter(this).fillRect(rect(), Qt::white);
}

void CPrjTreeDlg::OnLanguageChange(const EvtLanguageChange&) {
    UpdateButtonTexts();
    m_tree->Rebuild();
}

// Call it once for each pane and view: a second call would connect everything again, and each menu
// command would then run twice. Qt drops the connections when either side is destroyed.
void ConnectPrjTreeToMapView(const CPrjTreeDlg& pane, CPlanMapView* view) {
    CPrjTreeCtrl* tree = pane.GetTree();
    QObject::connect(tree, &CPrjTreeCtrl::startPlaceMarker, view, &CPlanMapView::StartPlaceMarker);
    QObject::connect(tree, &CPrjTreeCtrl::startLine, view, &CPlanMapView::StartLine);
    QObject::connect(tree, &CPrjTreeCtrl::removePlacemark, view, &CPlanMapView::RemovePlacemark);
    QObject::connect(tree, &CPrjTreeCtrl::editPlacemarkProperties, view,
                     &CPlanMapView::EditPlacemarkProperties);
    QObject::connect(tree, &CPrjTreeCtrl::editLine, view, &CPlanMapView::EditLine);
    QObject::connect(tree, &CPrjTreeCtrl::removeLine, view, &CPlanMapView::RemoveLine);
    QObject::connect(tree, &CPrjTreeCtrl::editLineProperties, view,
                     &CPlanMapView::EditLineProperties);
}
