// CPrjTreeCtrl: the planner's tree of plans. Under its single top item it lists every plan with
// its routes (each with the placemarks along it), its finder points by number and its other
// placemarks, shows the active plan in bold, and is rebuilt from the plan model whenever the
// model changes. Selecting an item makes its plan the active one and announces the placemark or
// route on the program bus; labels of plans, routes and placemarks are renamed in place; the
// right-click menus add and remove plans and ask the map view (through the signals below) to add,
// edit and remove what the plan holds.
#pragma once

#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/projects/program_events.h"

class CPlaceMark;
class CPlanProject;
class CPlanRoute;
class QMenu;

// The kinds of the tree's items.
enum PrjTreeItemKind : uint16_t {
    TreeRoot = 1,
    TreePlan = 2,
    TreePlacemarkFolder = 3,
    TreeFinderFolder = 4,
    TreeFinderPlacemark = 5,
    TreePlacemark = 6,
    TreeRoute = 7,
};

class CPrjTreeCtrl : public QTreeWidget {
    Q_OBJECT

  public:
    explicit CPrjTreeCtrl(QWidget* parent = nullptr);
    ~CPrjTreeCtrl() override;
    CPrjTreeCtrl(const CPrjTreeCtrl&) = delete;
    CPrjTreeCtrl& operator=(const CPrjTreeCtrl&) = delete;

    // Refills the tree from the plan model; with an open project and no plans it first makes the
    // plan "New Project". Empty without an open project.
    void Rebuild();
    // Runs on every change of the selected item, also one the program makes.
    virtual void UpdateSelection();

    // The item's kind, 0 for none.
    PrjTreeItemKind KindOfItem(const QTreeWidgetItem* item) const;
    // The item showing the plan, route or placemark; null when it has none.
    QTreeWidgetItem* ItemOfObject(const void* object) const;
    // The plan, route or placemark of the selected item; null for the top item, a folder or no
    // selection.
    void* SelectedObject() const;

    // A plan of the first free name "New Project", "New Project2", ... made the active plan.
    void AddNewPlan();
    // Deletes the active plan with what it holds; the first plan left becomes active, or a new
    // "New Project" when none is left.
    void RemoveActivePlan();
    // Asks first, then RemoveActivePlan.
    void ConfirmRemoveActivePlan();

    int GetListenerId() const { return m_events.Get(); }

  signals:
    // The map view's operations the menus ask for.
    void startPlaceMarker();
    void startLine();
    void removePlacemark(CPlaceMark* placeMark);
    void editPlacemarkProperties(CPlaceMark* placeMark);
    void editLine(CPlanRoute* route);
    void removeLine(CPlanRoute* route);
    void editLineProperties(CPlanRoute* route);
    // The plans hold changes that are not saved yet.
    void planModified();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& label, PrjTreeItemKind kind,
                             int image, void* object, int index = -1);
    void AddPlanItems(CPlanProject* plan);
    // "Heights from Terrain" of the route's lines, one step of the edit history.
    void HeightsFromTerrain(CPlanRoute* route);
    QTreeWidgetItem* PlanItemOf(QTreeWidgetItem* item) const;
    void SelectItem(QTreeWidgetItem* item);
    void SelectObject(const void* object);
    void SetActivePlan(CPlanProject* plan, QTreeWidgetItem* item);
    void OnSelChanged();
    bool OnEndLabelEdit(const QModelIndex& index, const QString& text);
    void OnPlanRenamed();
    void AddMenuCommands(QMenu& menu, PrjTreeItemKind kind, void* object);

    // The bus.
    void OnProjectChange(const EvtProjectChange& event);
    void OnObjectSelect(const EvtObjectSelect& event);
    void OnTrackSelect(const EvtTrackSelect& event);
    void OnDBModified(const EvtDBModified& event);

    std::vector<QIcon> m_images;
    std::unordered_map<const void*, QTreeWidgetItem*> m_objectItems;
    std::unordered_map<const QTreeWidgetItem*, PrjTreeItemKind> m_itemKinds;
    std::set<std::u16string> m_planNames;
    // The number tried next after "New Project": a number once tried is not tried again.
    int m_newPlanCounter = 2;
    bool m_filling = false;
    // Set by a plan rename: the tree is rebuilt once the label's editor is closed.
    bool m_rebuildAfterEdit = false;
    // Set by an empty name: the editor opens again on the item.
    QPersistentModelIndex m_reopenEdit;
    CEventListener<&CPrjTreeCtrl::OnProjectChange, &CPrjTreeCtrl::OnObjectSelect,
                   &CPrjTreeCtrl::OnTrackSelect, &CPrjTreeCtrl::OnDBModified>
        m_events{this};
};
