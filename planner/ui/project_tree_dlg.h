// CPrjTreeDlg: the planner's left-hand pane, the project tree above the links "New Project" and
// "Remove Current Project" (and a hidden "Generate Mapping List"), painted plain white. The main
// frame makes it once with its plain constructor, docks it, and hands the tree's map operations
// to its map view with ConnectPrjTreeToMapView.
#pragma once

#include <QWidget>

#include "store/projects/program_events.h"

class CPlanMapView;
class CPrjTreeCtrl;
class CXWHyperLinkButton;

class CPrjTreeDlg : public QWidget {
    Q_OBJECT

  public:
    explicit CPrjTreeDlg(QWidget* parent = nullptr);
    ~CPrjTreeDlg() override;
    CPrjTreeDlg(const CPrjTreeDlg&) = delete;
    CPrjTreeDlg& operator=(const CPrjTreeDlg&) = delete;

    CPrjTreeCtrl* GetTree() const { return m_tree; }
    void UpdateButtonTexts();

    // The links.
    void OnNewProject();
    void OnRemoveProject();
    void OnGenerateMappingList();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void OnLanguageChange(const EvtLanguageChange& event);

    CPrjTreeCtrl* m_tree;
    CXWHyperLinkButton* m_newProject;
    CXWHyperLinkButton* m_removeProject;
    CXWHyperLinkButton* m_mappingList;
    CEventListener<&CPrjTreeDlg::OnLanguageChange> m_events{this};
};

// The tree's menu commands for placemarks, lines and plans run on the map view.
void ConnectPrjTreeToMapView(const CPrjTreeDlg& pane, CPlanMapView* view);
