/*
 * Shows the plans of g_planList as a tree and keeps it in step with the store's events. Rebuild
 * empties and refills the tree through AddPlanItems and AddItem, which also fill the maps that
 * lead from an object to its item and from an item to its kind. A selection by the user runs
 * through UpdateSelection, which makes the item's plan active in g_curPlan and fires a select
 * event; incoming events take the other way, through FindPlaceMark or FindPlanRoute to
 * SelectObject. Item pointers last only until the next Rebuild, so code that rebuilds looks its
 * items up again by object.
 */
#include "planner/ui/project_tree_ctrl.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "app/ui/bitmap_image_list.h"
#include "app/ui/label_edit_delegate.h"
#include "app/ui/terrain_heights_prompt.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "planner/place_mark.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "planner/planner_events.h"
#include "planner/ui/planner_ids.h"
#include "planner/ui/planner_texts.h"
#include "store/objects/poi.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

namespace {

// Item data role for the address of the plan, route or placemark the item stands for, kept as
// quintptr; it is 0 for the top item and the folders.
constexpr int kObjectRole = Qt::UserRole;
constexpr int kPoiKind = 9;
constexpr int kLineKind = 11;

// Images of the strip, by role.
constexpr int kRootImage = 0;
constexpr int kPlacemarkImage = 3;
constexpr int kLineImage = 4;
constexpr int kRoadLineImage = 5;
constexpr int kPlanImage = 6;
constexpr int kRoutePlacemarkImage = 7;
constexpr int kPlacemarkFolderImage = 8;
constexpr int kFinderFolderImage = 10;  // a finder number n has image 10 + n

const char16_t kNewPlanName[] = u"New Project";
const char kRootLabel[] = "Project Tree  -  (%1 projects)";
const char kPlacemarkFolderLabel[] = "Placemark";
const char kFinderFolderLabel[] = "Finder Point";
const char kRemovePlanQuestion[] = "Are you sure you want to remove current project?";

QString Label(const std::u16string& name) {
    return QString::fromStdU16String(name);
}

wivObject_C* StoreObject(void* record) {
    return reinterpret_cast<wivObject_C*>(record);
}

// The result has no type of its own: ask KindOfItem and cast to CPlanProject, CPlanRoute or
// CPlaceMark accordingly.
void* ObjectOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<void*>(item->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

void SetBold(QTreeWidgetItem* item, bool bold) {
    if (!item) return;
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

}  // namespace

CPrjTreeCtrl::CPrjTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QString::number(plannerid::kCtlProjectTree));
    SetUpLabelTree(this, [this](const QModelIndex& index, const QString& text) {
        return OnEndLabelEdit(index, text);
    });
    LoadBitmapImageList(m_images, plannerid::kBitmapProjectTreeImages, QColor(255, 0, 255), 16);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CPrjTreeCtrl::OnSelChanged);
}

CPrjTreeCtrl::~CPrjTreeCtrl() {
    // The items go after this part of the tree: their removal selects nothing.
    blockSignals(true);
}

// Makes the item and enters it in the lookup maps. Only an item with an object can be renamed,
// since the flags set here replace Qt's defaults. Without a parent it becomes a top-level item; an
// index below 0 or not less than the child count appends.
QTreeWidgetItem* CPrjTreeCtrl::AddItem(QTreeWidgetItem* parent, const QString& label,
                                       PrjTreeItemKind kind, int image, void* object, int index) {
    auto* item = new QTreeWidgetItem(QStringList(label));
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (object) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // An image number outside the strip leaves the item without an icon, which also covers finder
    // numbers greater than the strip has pictures for.
    if (image >= 0 && image < static_cast<int>(m_images.size())) item->setIcon(0, m_images[image]);
    item->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    if (!parent) {
        addTopLevelItem(item);
    } else if (index < 0 || index >= parent->childCount()) {
        parent->addChild(item);
    } else {
        parent->insertChild(index, item);
    }
    if (object) m_objectItems[object] = item;
    m_itemKinds[item] = kind;
    return item;
}

// Refills the whole tree from g_planList. m_filling keeps OnSelChanged quiet meanwhile, so no
// select event goes out for half-built content; each way out has to reset it.
void CPrjTreeCtrl::Rebuild() {
    m_filling = true;
    clear();
    m_objectItems.clear();
    m_itemKinds.clear();
    m_planNames.clear();
    if (!CProjectMgr::g_PrjMgr().GetActiveDB()) {
        m_filling = false;
        return;
    }
    if (g_planList.empty()) PlanList_CreatePlan(g_planList, kNewPlanName);
    // A plan that has left the list (a reload, a removal) is no longer the active one.
    if (std::none_of(g_planList.begin(), g_planList.end(),
                     [](const auto& plan) { return plan.get() == g_curPlan; })) {
        // Plans are compared by address only, as g_curPlan may point to a plan that no longer
        // exists and must not be read here.
        g_curPlan = nullptr;
    }
    QTreeWidgetItem* root = AddItem(nullptr, QString::fromLatin1(kRootLabel).arg(g_planList.size()),
                                    TreeRoot, kRootImage, nullptr);
    for (const auto& plan : g_planList) {
        if (!g_curPlan) g_curPlan = plan.get();
        AddPlanItems(plan.get());
    }
    root->setExpanded(true);
    if (!g_planList.empty()) {
        QTreeWidgetItem* last = ItemOfObject(g_planList.back().get());
        last->setExpanded(true);
        for (int i = 0; i < last->childCount(); ++i) {
            const PrjTreeItemKind kind = KindOfItem(last->child(i));
            if (kind == TreeFinderFolder || kind == TreePlacemarkFolder)
                last->child(i)->setExpanded(true);
        }
    }
    // Done before m_filling is reset, so making the active plan's item current doesn't run
    // UpdateSelection.
    if (QTreeWidgetItem* active = ItemOfObject(g_curPlan)) {
        SetBold(active, true);
        active->setExpanded(true);
        setCurrentItem(active);
    }
    m_filling = false;
}

// Adds one plan with its routes and two folders under the top item, which must exist already. A
// placemark gets one place: with a finder number above 0 in Finder Point, else under its route,
// else in Placemark. A second item for it would take over its entry in m_objectItems.
void CPrjTreeCtrl::AddPlanItems(CPlanProject* plan) {
    plan->SortRoutes();
    plan->SortPlacemarks();
    m_planNames.insert(plan->GetName());
    QTreeWidgetItem* planItem =
        AddItem(topLevelItem(0), Label(plan->GetName()), TreePlan, kPlanImage, plan);
    for (const auto& route : plan->GetRoutes()) {
        QTreeWidgetItem* routeItem =
            AddItem(planItem, Label(route->GetName()), TreeRoute,
                    route->IsAlongRoad() ? kRoadLineImage : kLineImage, route.get());
        for (CPlaceMark* mark : route->CollectPlacemarks()) {
            if (mark->GetFinderNum() <= 0)
                AddItem(routeItem, Label(mark->GetName()), TreePlacemark, kRoutePlacemarkImage,
                        mark);
        }
    }
    QTreeWidgetItem* finders = AddItem(planItem, QString::fromLatin1(kFinderFolderLabel),
                                       TreeFinderFolder, kFinderFolderImage, nullptr);
    QTreeWidgetItem* others = AddItem(planItem, QString::fromLatin1(kPlacemarkFolderLabel),
                                      TreePlacemarkFolder, kPlacemarkFolderImage, nullptr);
    // The finder numbers of the Finder Point folder's children, in their (ascending) order.
    std::vector<int> numbers;
    for (const auto& mark : plan->GetPlacemarks()) {
        const int number = mark->GetFinderNum();
        if (number > 0) {
            // upper_bound finds the first greater number, so equal numbers keep the order they
            // come in. For 3, 1, 2 the indexes are 0, 0, 1 and the folder ends as 1, 2, 3. The
            // index is taken before numbers.insert, which makes the iterator invalid.
            const auto at = std::upper_bound(numbers.begin(), numbers.end(), number);
            const int index = static_cast<int>(at - numbers.begin());
            numbers.insert(at, number);
            AddItem(finders, Label(mark->GetName()), TreeFinderPlacemark,
                    kFinderFolderImage + number, mark.get(), index);
        } else if (!mark->GetRoute()) {
            AddItem(others, Label(mark->GetName()), TreePlacemark, kPlacemarkImage, mark.get());
        }
    }
}

// Gives 0 for no item and for one not in the map, so callers can pass a null parent.
PrjTreeItemKind CPrjTreeCtrl::KindOfItem(const QTreeWidgetItem* item) const {
    const auto found = item ? m_itemKinds.find(item) : m_itemKinds.end();
    return found == m_itemKinds.end() ? static_cast<PrjTreeItemKind>(0) : found->second;
}

QTreeWidgetItem* CPrjTreeCtrl::ItemOfObject(const void* object) const {
    const auto found = object ? m_objectItems.find(object) : m_objectItems.end();
    return found == m_objectItems.end() ? nullptr : found->second;
}

void* CPrjTreeCtrl::SelectedObject() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : ObjectOf(selected.first());
}

QTreeWidgetItem* CPrjTreeCtrl::PlanItemOf(QTreeWidgetItem* item) const {
    while (item && KindOfItem(item) != TreePlan) item = item->parent();
    return item;
}

// Outside Rebuild a changed selection goes on through OnSelChanged to UpdateSelection, so this
// call can switch the active plan and fire events.
void CPrjTreeCtrl::SelectItem(QTreeWidgetItem* item) {
    if (!item) return;
    setCurrentItem(item);
    scrollToItem(item);
}

void CPrjTreeCtrl::SelectObject(const void* object) {
    SelectItem(ItemOfObject(object));
}

void CPrjTreeCtrl::OnSelChanged() {
    if (!m_filling) UpdateSelection();
}

void CPrjTreeCtrl::UpdateSelection() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.first();
    const PrjTreeItemKind kind = KindOfItem(item);
    if (kind == TreeRoot) {
        // The top item stands for the store's project: its plan of the same name, if any.
        const QString name = Label(CProjectMgr::g_PrjMgr().GetActiveProjectName());
        for (int i = 0; i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == name) {
                // Selecting the child raises the selection signal again, and that nested call does
                // the plan's work; hence the return.
                SelectItem(item->child(i));
                return;
            }
        }
        return;
    }
    if (kind != TreePlan && kind != TreeRoute && kind != TreePlacemark &&
        kind != TreeFinderPlacemark) {
        return;
    }
    QTreeWidgetItem* planItem = PlanItemOf(item);
    if (!planItem) return;
    auto* plan = static_cast<CPlanProject*>(ObjectOf(planItem));
    // The plan is switched before the select event goes out, so listeners find g_curPlan to be the
    // plan that holds the object.
    if (plan != g_curPlan) SetActivePlan(plan, planItem);
    const int32_t sender = m_events.Get();
    if (kind == TreePlacemark || kind == TreeFinderPlacemark) {
        auto* mark = static_cast<CPlaceMark*>(ObjectOf(item));
        CEventTrigger::Instance().Fire(sender, EvtObjectSelect{StoreObject(mark->GetPOI()), true});
    } else if (kind == TreeRoute) {
        auto* route = static_cast<CPlanRoute*>(ObjectOf(item));
        item->setExpanded(true);
        CEventTrigger::Instance().Fire(sender, EvtTrackSelect{StoreObject(route->GetLine()), true});
    }
}

// The old item is looked up through g_curPlan, so it must lose its bold type before g_curPlan
// changes. The event goes out last, for listeners that read g_curPlan.
void CPrjTreeCtrl::SetActivePlan(CPlanProject* plan, QTreeWidgetItem* item) {
    SetBold(ItemOfObject(g_curPlan), false);
    SetBold(item, true);
    item->setExpanded(true);
    g_curPlan = plan;
    CEventTrigger::Instance().Fire(m_events.Get(), EvtActivePlanChange{});
}

void CPrjTreeCtrl::AddNewPlan() {
    if (!CProjectMgr::g_PrjMgr().GetActiveDB()) return;
    // m_planNames holds the names in the tree. With "New Project" taken and the counter at 2, the
    // next try is "New Project2", then "New Project3"; the counter isn't set back here, so a later
    // call counts on.
    std::u16string name = kNewPlanName;
    while (m_planNames.count(name))
        name = kNewPlanName + QString::number(m_newPlanCounter++).toStdU16String();
    CPlanProject* plan = PlanList_CreatePlan(g_planList, name);
    if (!plan) return;
    g_curPlan = plan;
    Rebuild();
    emit planModified();
    CEventTrigger::Instance().Fire(m_events.Get(), EvtActivePlanChange{});
}

void CPrjTreeCtrl::RemoveActivePlan() {
    if (!g_curPlan) return;
    PlanList_RemovePlan(g_planList, g_curPlan);
    g_curPlan = nullptr;
    Rebuild();
    emit planModified();
    CEventTrigger::Instance().Fire(m_events.Get(), EvtActivePlanChange{});
}

void CPrjTreeCtrl::ConfirmRemoveActivePlan() {
    if (Prompts().Message(window(), QString::fromLatin1(kRemovePlanQuestion), kXmbOkCancel) ==
        kXmbIdOk) {
        RemoveActivePlan();
    }
}

// Checks and stores a name typed into the tree; true only when the name was taken. Refused are
// items without an object, an empty text, the unchanged name and, for plans, a name another plan
// has. Nothing in the store changes before these checks are passed.
bool CPrjTreeCtrl::OnEndLabelEdit(const QModelIndex& index, const QString& text) {
    QTreeWidgetItem* item = itemFromIndex(index);
    const PrjTreeItemKind kind = KindOfItem(item);
    void* object = ObjectOf(item);
    if (!object) return false;
    if (text.isEmpty()) {
        // A name is needed: the editor opens again once this one has closed.
        m_reopenEdit = index;
        return false;
    }
    if (text == item->text(0)) return false;
    const std::u16string name = text.toStdU16String();
    const int32_t sender = m_events.Get();
    switch (kind) {
        case TreePlan: {
            if (m_planNames.count(name)) return false;
            auto* plan = static_cast<CPlanProject*>(object);
            wivObj_SetName(StoreObject(plan->GetPOI()), name.c_str());
            // The item still shows the old name here, which is what has to leave the set;
            // otherwise the old name would stay blocked for other plans.
            m_planNames.erase(item->text(0).toStdU16String());
            m_planNames.insert(name);
            PlanList_Sort(g_planList);
            m_rebuildAfterEdit = true;
            break;
        }
        case TreePlacemark:
        case TreeFinderPlacemark: {
            auto* mark = static_cast<CPlaceMark*>(object);
            mark->SetName(name);
            CEventTrigger::Instance().Fire(
                sender, EvtDBModified{kDBModEdited, StoreObject(mark->GetPOI())});
            break;
        }
        case TreeRoute: {
            auto* route = static_cast<CPlanRoute*>(object);
            route->SetName(name);
            CEventTrigger::Instance().Fire(
                sender, EvtDBModified{kDBModEdited, StoreObject(route->GetLine())});
            break;
        }
        default:
            return false;
    }
    emit planModified();
    return true;
}

void CPrjTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    // The plans' new order shows once the edited item is no longer in use.
    if (m_rebuildAfterEdit) {
        // Reset before Rebuild, so that an editor closed during the rebuild can't start a second
        // one.
        m_rebuildAfterEdit = false;
        Rebuild();
    }
    if (m_reopenEdit.isValid()) {
        const QPersistentModelIndex reopen = m_reopenEdit;
        m_reopenEdit = QPersistentModelIndex();
        // A zero timer waits for the event loop, when the closed editor is out of the way. The
        // persistent index turns invalid if its item goes in between, and with this as context the
        // call is dropped if the tree is destroyed.
        QTimer::singleShot(0, this, [this, reopen] {
            if (!reopen.isValid()) return;
            setCurrentIndex(reopen);
            edit(reopen);
        });
    }
}

void CPrjTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu goes where the mouse is.
    const QPoint global =
        event->reason() == QContextMenuEvent::Keyboard ? QCursor::pos() : event->globalPos();
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(global));
    event->accept();
    if (!item) return;
    SelectItem(item);
    // Selecting may have rebuilt the tree: the menu is for what is selected now.
    item = currentItem();
    QMenu menu(this);
    AddMenuCommands(menu, KindOfItem(item), ObjectOf(item));
    if (!menu.isEmpty()) menu.exec(global);
}

void CPrjTreeCtrl::AddMenuCommands(QMenu& menu, PrjTreeItemKind kind, void* object) {
    auto add = [&menu](const char* text, int id, auto&& run) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setObjectName(QString::number(id));
        QObject::connect(action, &QAction::triggered, &menu, run);
    };
    switch (kind) {
        case TreeRoot:
            add("Add New Project", plannerid::kCmdAddNewProject, [this] { AddNewPlan(); });
            break;
        case TreePlan:
            add("Add Placemark", plannerid::kCmdAddPlacemark, [this] { emit startPlaceMarker(); });
            add("Add Line", plannerid::kCmdAddLine, [this] { emit startLine(); });
            menu.addSeparator();
            // Removes g_curPlan rather than the object passed in; the two agree because
            // contextMenuEvent selects the clicked plan first, which makes it active.
            add("Remove Current Project", plannerid::kCmdRemoveProject,
                [this] { ConfirmRemoveActivePlan(); });
            break;
        case TreePlacemark:
        case TreeFinderPlacemark: {
            auto* mark = static_cast<CPlaceMark*>(object);
            add("Remove", plannerid::kCmdRemovePlacemark,
                [this, mark] { emit removePlacemark(mark); });
            menu.addSeparator();
            add("Properties...", plannerid::kCmdPlacemarkProperties,
                [this, mark] { emit editPlacemarkProperties(mark); });
            break;
        }
        case TreeRoute: {
            auto* route = static_cast<CPlanRoute*>(object);
            add("Edit", plannerid::kCmdEditLine, [this, route] { emit editLine(route); });
            add("Remove", plannerid::kCmdRemoveLine, [this, route] { emit removeLine(route); });
            add("Heights from Terrain", plannerid::kCmdHeightsFromTerrain,
                [this, route] { HeightsFromTerrain(route); });
            menu.addSeparator();
            add("Properties...", plannerid::kCmdLineProperties,
                [this, route] { emit editLineProperties(route); });
            break;
        }
        default:  // folders have no menu
            break;
    }
}

// Collects the route's own line and, if there is one, its line along roads, so both go to the
// prompt together. The plan counts as modified only when the prompt returns more than 0.
void CPrjTreeCtrl::HeightsFromTerrain(CPlanRoute* route) {
    std::vector<wivLine_C*> lines;
    if (route->GetLine()) lines.push_back(route->GetLine());
    wivLine_C* alongRoad = nullptr;
    if (route->GetAlongRoadLine(&alongRoad) && alongRoad) lines.push_back(alongRoad);
    const TerrainPromptTexts texts{plannertext::kTerrainAskWithoutHeight,
                                   plannertext::kTerrainHeightsSet, plannertext::kTerrainNoHeights,
                                   plannertext::kTerrainFilesRefused};
    if (PromptHeightsFromTerrain(this, lines, GetListenerId(), texts) > 0) emit planModified();
}

void CPrjTreeCtrl::OnProjectChange(const EvtProjectChange&) {
    Rebuild();
}

// The kind is checked before the cast. A POI that belongs to no placemark finds nothing, and
// SelectObject does nothing for null. An item already selected raises no new signal, which stops
// this and UpdateSelection from calling each other in turn.
void CPrjTreeCtrl::OnObjectSelect(const EvtObjectSelect& event) {
    if (!event.object || event.object->m_kind != kPoiKind) return;
    SelectObject(FindPlaceMark(reinterpret_cast<const wivPOI_C*>(event.object)));
}

void CPrjTreeCtrl::OnTrackSelect(const EvtTrackSelect& event) {
    if (!event.object || event.object->m_kind != kLineKind) return;
    SelectObject(FindPlanRoute(reinterpret_cast<const wivLine_C*>(event.object)));
}

// Brings the tree in line with a change in the store. The object may be null, which gives kind 0
// and no route. planModified at the end goes out for each operation, even one the switch passes
// over.
void CPrjTreeCtrl::OnDBModified(const EvtDBModified& event) {
    wivObject_C* object = event.object;
    const int kind = object ? object->m_kind : 0;
    CPlanRoute* route =
        kind == kLineKind ? FindPlanRoute(reinterpret_cast<const wivLine_C*>(object)) : nullptr;
    switch (event.operation) {
        case kDBModEdited:
            if (kind == kPoiKind) {
                CPlaceMark* mark = FindPlaceMark(reinterpret_cast<const wivPOI_C*>(object));
                if (mark && mark->GetPlan()) {
                    // An edit can change the name or the finder number, and with it the folder and
                    // the place in it, so the whole tree is refilled; the selection is lost in
                    // that and set again by object.
                    Rebuild();
                    SelectObject(mark);
                }
            } else if (kind == kLineKind) {
                if (g_curPlan) g_curPlan->finderCountStale = true;
                // A null route, from a line that is in no plan, finds no item, so route is read
                // only when it is set. The tree isn't refilled here: only the label is replaced.
                if (QTreeWidgetItem* item = ItemOfObject(route)) {
                    item->setText(0, Label(route->GetName()));
                    SelectItem(item);
                }
            }
            break;
        case kDBModLineAdded:
            // A line that belongs to no plan's route leaves the tree as it is.
            if (route) {
                if (g_curPlan) g_curPlan->finderCountStale = true;
                Rebuild();
                SelectObject(route);
            }
            break;
        case kDBModLineRemoved:
            Rebuild();
            break;
        case kDBModPOIAdded:
            Rebuild();
            if (kind == kPoiKind)
                SelectObject(FindPlaceMark(reinterpret_cast<const wivPOI_C*>(object)));
            break;
        case kDBModPOIRemoved: {
            // The placemark is gone; the route it was shown under is selected again.
            const QList<QTreeWidgetItem*> selected = selectedItems();
            QTreeWidgetItem* parent = selected.isEmpty() ? nullptr : selected.first()->parent();
            const PrjTreeItemKind selectedKind =
                selected.isEmpty() ? static_cast<PrjTreeItemKind>(0) : KindOfItem(selected.first());
            auto* remembered =
                (selectedKind == TreePlacemark || selectedKind == TreeFinderPlacemark) &&
                        KindOfItem(parent) == TreeRoute
                    ? static_cast<CPlanRoute*>(ObjectOf(parent))
                    : nullptr;
            // The parent had to be read above, as this deletes the items. remembered is only
            // looked up as a key, so a route that has gone too simply gives no item.
            Rebuild();
            if (QTreeWidgetItem* item = ItemOfObject(remembered)) {
                SelectItem(item);
                item->setExpanded(true);
            }
            break;
        }
        default:
            break;
    }
    emit planModified();
}
