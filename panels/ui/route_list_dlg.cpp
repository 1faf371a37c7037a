/*
 * Lists the active project's routes in a grid and shows the focused one's properties below, with
 * buttons to delete, import, create from POIs and take heights from the terrain. The grid model
 * and the property grid format their texts with the same helpers, and the page keeps the two in
 * step: it fills the grid, shows the route then in focus, and sets the buttons from the selection.
 * A route edited in the grid, or a new area unit, is announced as a route change; created and
 * imported routes are announced as a log change.
 */
#include "panels/ui/route_list_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/terrain_heights_prompt.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/gpx_poi_fields.h"
#include "panels/gpx_routes.h"
#include "panels/ui/create_route_by_poi.h"
#include "panels/ui/gpx_list_texts.h"
#include "panels/ui/pane_button.h"
#include "panels/ui/route_edit_dlg.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"

namespace {

// The position in this array is the value kept in the options: choosing kStrAre stores 2.
// Reordering the names would change what a stored choice means.
constexpr uint32_t kAreaUnitNames[] = {kStrSquareMetre, kStrSquareKilometre, kStrAre, kStrHectare};
// One width for each column of RouteGridModel, indexed by column number. The grid's constructor
// loops up to kColumnCount, so a new column needs an entry here.
constexpr int kColumnWidths[] = {22, 200, 130, 130, 100};
// Must follow the row numbers of CRoutePropGridWnd, because ShowRoute places its values by row
// beside these captions.
constexpr uint32_t kPropCaptions[] = {kStrLineName,      kStrComment,     kStrStartPlaceLabel,
                                      kStrEndPlaceLabel, kStrTotalLength, kStrPerimeter,
                                      kStrArea,          kStrCreateTime,  kStrModifiedTime};

wivType_C* RouteType() {
    return FindGpxType(kTypeGpxRoute);
}

QString Name(const wivLine_C* line) {
    const char16_t* name = wivLine_GetName(line);
    return QString::fromStdU16String(name ? name : u"");
}

QString Field(const wivLine_C* line, const char16_t* field) {
    return QString::fromStdU16String(wivLine_GetFieldText(RouteType(), line, field));
}

// A missing sport log link counts as no report, so after a true result OnCellButton can use the
// link without a null test.
bool HasRouteReport() {
    SportLogLink_A* sportLog = GetSportLogLink();
    return sportLog && sportLog->HasRouteReport();
}

// Null when no project is active or it has no lines.
wivLine_C* FirstLine() {
    wivObjList lines;
    wivProjectDB* db = ActiveProjectDB();
    if (db) wivProjectDB_ListLines(db, lines, nullptr, true);
    auto* first = lines.GetHeadPosition();
    return first ? static_cast<wivLine_C*>(first->data) : nullptr;
}

}  // namespace

// --- Grid ------------------------------------------------------------------------------------

void RouteGridModel::Fill() {
    std::vector<wivObject_C*> rows;
    wivObjList routes;
    ListProjectRoutes(ActiveProjectDB(), routes);
    // GetNext returns the object at pos and moves pos on, so the loop has no step of its own.
    for (auto* pos = routes.GetHeadPosition(); pos;) rows.push_back(routes.GetNext(pos));
    SetCheckedObjects(std::move(rows));
}

int RouteGridModel::columnCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RouteGridModel::CellData(const QModelIndex& index, int role) const {
    // The tooltip repeats the cell's text, which keeps a name wider than its column readable.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    auto* line = static_cast<wivLine_C*>(GetObject(index.row()));
    switch (index.column()) {
        case kName:
            return Name(line);
        case kArea:
            return RouteAreaText(RouteType(), line, kRouteArea);
        case kPerimeter:
            return RouteDistanceText(RouteType(), line, kRouteCircum);
        case kReport:
            return LocalizedText(kStrListExportReport);
        default:
            return {};
    }
}

QVariant RouteGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString();
    switch (section) {
        case kName:
            return LocalizedText(kStrLineName);
        case kArea:
            return LocalizedText(kStrArea);
        case kPerimeter:
            return LocalizedText(kStrPerimeter);
        default:
            return QString();
    }
}

CRouteListGridWnd::CRouteListGridWnd(QWidget* parent)
    : CheckedGridView(new RouteGridModel(), parent),
      m_model(static_cast<RouteGridModel*>(CheckedModel())) {
    // The model is created before this widget can act as a parent, so ownership is given here and
    // the grid deletes the model with itself.
    m_model->setParent(this);
    setObjectName(IdName(kCtlRouteListGrid));
    setItemDelegateForColumn(RouteGridModel::kName, new ButtonCellDelegate(true, nullptr, this));
    // HasRouteReport is handed over as a function, not as a value taken once; OnCellButton asks it
    // again at the click.
    setItemDelegateForColumn(RouteGridModel::kReport,
                             new ButtonCellDelegate(false, HasRouteReport, this));
    for (int column = 0; column < RouteGridModel::kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

void CRouteListGridWnd::Fill() {
    CWaitCursor wait;
    m_model->Fill();
    GetHeader()->SetChecked(true);
}

void CRouteListGridWnd::Clear() {
    m_model->SetObjects({});
}

void CRouteListGridWnd::SetColumnTexts() {
    // The titles are looked up at each headerData call, so after a language change the view only
    // has to be told to ask again.
    m_model->headerDataChanged(Qt::Horizontal, 0, RouteGridModel::kColumnCount - 1);
}

wivLine_C* CRouteListGridWnd::GetFocusedRoute() const {
    return static_cast<wivLine_C*>(GetFocused());
}

int CRouteListGridWnd::GetSelectedRoutes(std::vector<wivLine_C*>& list) const {
    return GetSelectedAs(list);
}

QRect CRouteListGridWnd::EditButtonRect(int row) const {
    // In viewport coordinates, as visualRect gives them; OnCellButton compares the click position
    // with this rectangle.
    return ButtonCellDelegate::ButtonRect(visualRect(m_model->index(row, RouteGridModel::kName)),
                                          true);
}

void CRouteListGridWnd::OnFocusedRelease(wivObject_C* object) {
    CEventTrigger::Instance().Fire(GetKey(), EvtTrackSelect{object, true});
}

// The result tells whether a button took the click. It is false for a row without a route, for the
// report cell while no report is available, and for a click in the name cell beside its button.
bool CRouteListGridWnd::OnCellButton(const QModelIndex& index, const QPoint& at) {
    auto* route = static_cast<wivLine_C*>(m_model->GetObject(index.row()));
    if (!route) return false;
    if (index.column() == RouteGridModel::kReport) {
        if (!HasRouteReport()) return false;
        GetSportLogLink()->OpenRouteReport(route);
        return true;
    }
    if (index.column() != RouteGridModel::kName || !EditButtonRect(index.row()).contains(at))
        return false;
    // A map balloon would otherwise stand over the editor.
    HideActiveMapPopups();
    CRouteEditDlg editor(route, this);
    // The editor runs its edit before it accepts, so the change is announced after the write;
    // cancelling announces nothing.
    if (editor.exec() == QDialog::Accepted)
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtRouteChange{route});
    return true;
}

// --- Property grid ---------------------------------------------------------------------------

CRoutePropGridWnd::CRoutePropGridWnd(QWidget* parent)
    : PropGridWnd({std::begin(kPropCaptions), std::end(kPropCaptions)}, parent) {
    setObjectName(IdName(kCtlRouteListPropGrid));
}

void CRoutePropGridWnd::ShowRoute(wivLine_C* line) {
    CWaitCursor wait;
    // Cleared before the null test, so that null leaves empty values and not those of the previous
    // route.
    ClearValues();
    if (!line) return;
    wivType_C* type = RouteType();
    // Each text carries its row number, so the order of these entries is free, unlike that of
    // kPropCaptions.
    const struct {
        int row;
        QString text;
    } values[] = {
        {kName, Name(line)},
        {kComment, Field(line, kRouteComment)},
        {kStart, Field(line, kRouteBName)},
        {kEnd, Field(line, kRouteEName)},
        {kLength, RouteDistanceText(type, line, kRouteDist)},
        {kPerimeter, RouteDistanceText(type, line, kRouteCircum)},
        {kArea, RouteAreaText(type, line, kRouteArea)},
        {kCreateTime, Field(line, kRouteCreate)},
        {kModifiedTime, Field(line, kRouteModified)},
    };
    for (const auto& value : values) SetValue(value.row, value.text.toStdU16String());
}

// --- Page ------------------------------------------------------------------------------------

// The trace names the track list for this page too: traces are compared line by line.
CRouteListDlg::CRouteListDlg(QWidget* parent)
    : CObjectListPage(kKindLine, u">>CEventTrigger::ProjectChange/LogChange => CTrackListDlg\n",
                      parent),
      m_grid(new CRouteListGridWnd(this)),
      m_propLabel(new QLabel(this)),
      m_propGrid(new CRoutePropGridWnd(this)),
      m_areaUnit(new QComboBox(this)),
      m_delete(PaneButton(kCtlRouteListDelete, kIconDelete, this)),
      m_create(new QPushButton(this)),
      m_saveGpx(new QPushButton(this)),
      m_import(new QPushButton(this)),
      m_terrain(new QPushButton(this)) {
    Named(m_propLabel, kCtlGpxListPropCaption);
    Named(m_areaUnit, kCtlRouteListAreaUnit);
    Named(m_create, kCtlRouteListCreate);
    Named(m_saveGpx, kCtlGpxListSaveGpx);
    Named(m_import, kCtlGpxListImportGpx);
    Named(m_terrain, kCtlRouteListTerrain);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_areaUnit);
    buttons->addWidget(m_import);
    buttons->addStretch(1);
    buttons->addWidget(m_terrain);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_saveGpx);
    buttons->addWidget(m_create);
    LayOut(m_grid, m_propLabel, m_propGrid, buttons);
    connect(m_delete, &QPushButton::clicked, this, &CRouteListDlg::OnDelete);
    connect(m_create, &QPushButton::clicked, this, &CRouteListDlg::OnCreateRouteByPOI);
    // Saving as GPX has no effect in this list: the button stays for its place.
    connect(m_import, &QPushButton::clicked, this, &CRouteListDlg::ImportGpx);
    connect(m_terrain, &QPushButton::clicked, this, [this] {
        // Collected at the click, so the prompt gets the selection of that moment.
        std::vector<wivLine_C*> routes;
        m_grid->GetSelectedRoutes(routes);
        PromptHeightsFromTerrain(this, routes, kAnonymousSender, TerrainPromptTexts::Localized());
    });
    connect(m_areaUnit, &QComboBox::currentIndexChanged, this, &CRouteListDlg::OnAreaUnitChange);
    connect(m_grid, &ObjectGridView::SelectionChanged, this, &CRouteListDlg::UpdateButtons);
    // The grid is filled before UpdateButtons runs, since that reads the grid's selection.
    m_grid->Fill();
    m_propGrid->ShowRoute(m_grid->GetFocusedRoute());
    SetTexts();
    UpdateButtons();
}

CRouteListDlg::~CRouteListDlg() = default;

void CRouteListDlg::FillAreaUnits() {
    // The first item added to an empty combo box becomes current. Unblocked, that signal would
    // reach OnAreaUnitChange and store unit 0 over the user's choice.
    const QSignalBlocker quiet(m_areaUnit);
    // Read before clear(), which resets the index to -1. The choice is restored by position, since
    // the names differ between languages and the positions do not.
    const int selected = m_areaUnit->currentIndex();
    m_areaUnit->clear();
    for (uint32_t id : kAreaUnitNames) m_areaUnit->addItem(LocalizedText(id));
    m_areaUnit->setCurrentIndex(selected);
}

void CRouteListDlg::SetTexts() {
    m_propLabel->setText(LocalizedText(kStrLineProperty));
    m_saveGpx->setText(LocalizedText(kStrSaveAsGpx));
    m_create->setText(LocalizedText(kStrCreateRouteByPoi));
    m_import->setText(LocalizedText(kStrImportGpx));
    m_terrain->setText(LocalizedText(kStrHeightsFromTerrain));
    SetPaneButtonTip(m_delete, LocalizedText(kStrDelete));
    FillAreaUnits();
    m_grid->SetColumnTexts();
    m_propGrid->ReloadCaptions();
}

void CRouteListDlg::UpdateButtons() {
    FillAreaUnits();
    {
        // The blocker inside FillAreaUnits ended with that call. Without a second one, showing the
        // stored unit could count as a user's choice and fire a route change.
        const QSignalBlocker quiet(m_areaUnit);
        const int unit = Opt_GetRouteAreaUnit();
        // A stored value outside the list shows as no choice: with four names, 3 selects
        // kStrHectare, while 4 or -2 gives -1.
        m_areaUnit->setCurrentIndex(unit >= 0 && unit < m_areaUnit->count() ? unit : -1);
    }
    std::vector<wivLine_C*> selected;
    const bool any = m_grid->GetSelectedRoutes(selected) > 0;
    m_delete->setEnabled(any);
    m_saveGpx->setEnabled(any);
    m_terrain->setEnabled(any);
}

void CRouteListDlg::OnAreaUnitChange() {
    const int unit = m_areaUnit->currentIndex();
    // An index of -1 means that nothing is chosen, which is no unit to store.
    if (unit < 0) return;
    // Stored before the event is fired, so listeners already find the new unit in the options.
    Opt_SetRouteAreaUnit(unit);
    if (wivLine_C* route = m_grid->GetFocusedRoute())
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtRouteChange{route});
}

void CRouteListDlg::ShowRoute(wivLine_C* line) {
    m_grid->SelectRoute(line);
    m_propGrid->ShowRoute(line);
    UpdateButtons();
}

void CRouteListDlg::ShowObject(wivObject_C* object) {
    ShowRoute(static_cast<wivLine_C*>(object));
}

void CRouteListDlg::Fill() {
    m_grid->Fill();
    m_grid->SelectRoute(FirstLine());
    // Shows what the grid really has in focus, not the line asked for, so both parts agree even if
    // the grid has no row for that line.
    m_propGrid->ShowRoute(m_grid->GetFocusedRoute());
    UpdateButtons();
}

void CRouteListDlg::LetGo() {
    // The grid is emptied first, so that UpdateButtons finds nothing selected and disables the
    // delete, save and terrain buttons.
    m_grid->Clear();
    m_propGrid->ShowRoute(nullptr);
    UpdateButtons();
}

void CRouteListDlg::OnDelete() {
    std::vector<wivObject_C*> selected;
    m_grid->GetSelected(selected);
    // The removal keeps the places the routes pass, records itself and can be undone.
    if (RemoveAfterAsking(selected, LocalizedMessage(kStrAskDeleteSelection),
                          [this] { m_propGrid->ShowRoute(nullptr); }))
        Refresh(true);
}

void CRouteListDlg::OnCreateRouteByPOI() {
    CCreateRouteByPOI dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The page brings its own view up to date before it announces the change.
    RefreshAndShowFirst();
    CEventTrigger::Instance().Fire(GetKey(), EvtLogChange{});
}

// True as soon as a file was chosen, even if reading it then fails; ImportGpxFile reports that
// failure itself.
bool CRouteListDlg::ImportGpx() {
    const QString path = ChooseGpxFile(this);
    if (path.isEmpty()) return false;
    ImportGpxFile(path);
    return true;
}

void CRouteListDlg::ImportGpxFile(const QString& path) {
    LoggerResult result;
    wivLine_C* route = nullptr;
    GpxReadNotes notes;
    {
        // The inner scope ends the wait cursor before a message about the file can appear.
        CWaitCursor wait;
        result = ImportGpxRoute(path.toStdU16String().c_str(), &route, &notes);
    }
    // Any result but kLoggerDone ends here, before route is used and with the list left as it was.
    if (result != kLoggerDone) {
        ShowGpxReadFailure(this, path);
        return;
    }
    ShowGpxReadDamage(this, path, notes);
    // The reload must come before ShowRoute, which selects the new route in the grid and needs a
    // row for it there.
    Refresh(true);
    ShowRoute(route);
    CEventTrigger::Instance().Fire(GetKey(), EvtLogChange{});
}
