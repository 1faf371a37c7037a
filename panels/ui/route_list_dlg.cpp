#include "panels/ui/route_list_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/debug_dump_file.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/track_cmd_object.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/gpx_poi_fields.h"
#include "panels/gpx_routes.h"
#include "panels/ui/create_route_by_poi.h"
#include "panels/ui/gpx_list_texts.h"
#include "panels/ui/pane_button.h"
#include "panels/ui/route_edit_dlg.h"
#include "panels/ui/track_grids.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"

namespace {

constexpr uint32_t kAreaUnitNames[] = {kStrSquareMetre, kStrSquareKilometre, kStrAre, kStrHectare};
constexpr int kColumnWidths[] = {22, 200, 130, 130, 100};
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

bool HasRouteReport() {
    SportLogLink_A* sportLog = GetSportLogLink();
    return sportLog && sportLog->HasRouteReport();
}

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
    std::map<const wivObject_C*, bool> checked;
    for (auto* pos = routes.GetHeadPosition(); pos;) {
        wivObject_C* route = routes.GetNext(pos);
        const auto known = m_checked.find(route);
        checked[route] = known == m_checked.end() || known->second;
        rows.push_back(route);
    }
    m_checked = std::move(checked);
    SetObjects(std::move(rows));
}

bool RouteGridModel::IsChecked(int row) const {
    const auto found = m_checked.find(GetObject(row));
    return found != m_checked.end() && found->second;
}

void RouteGridModel::SetAllChecked(bool checked) {
    for (auto& state : m_checked) state.second = checked;
    if (rowCount() > 0) emit dataChanged(index(0, kCheck), index(rowCount() - 1, kCheck));
}

std::vector<EvtTrackDisplayCell> RouteGridModel::DisplayCells() const {
    std::vector<EvtTrackDisplayCell> cells;
    for (int row = 0; row < rowCount(); ++row)
        cells.push_back({GetObject(row), static_cast<uint8_t>(IsChecked(row) ? 1 : 0)});
    return cells;
}

int RouteGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RouteGridModel::data(const QModelIndex& index, int role) const {
    auto* line = static_cast<wivLine_C*>(GetObject(index.row()));
    if (!line) return {};
    if (index.column() == kCheck) {
        if (role == Qt::CheckStateRole) return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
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

bool RouteGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    wivObject_C* line = GetObject(index.row());
    if (!line || index.column() != kCheck || role != Qt::CheckStateRole) return false;
    m_checked[line] = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RouteGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCheck) flags |= Qt::ItemIsUserCheckable;
    return flags;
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
    : ObjectGridView(new RouteGridModel(), parent),
      m_model(static_cast<RouteGridModel*>(RowsModel())),
      m_header(new TrackGridHeader(this)) {
    m_model->setParent(this);
    setObjectName(IdName(kCtlRouteListGrid));
    setHorizontalHeader(m_header);
    setItemDelegateForColumn(RouteGridModel::kName, new ButtonCellDelegate(true, nullptr, this));
    setItemDelegateForColumn(RouteGridModel::kReport,
                             new ButtonCellDelegate(false, HasRouteReport, this));
    for (int column = 0; column < RouteGridModel::kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
    m_header->setSectionResizeMode(RouteGridModel::kCheck, QHeaderView::Fixed);
    connect(m_header, &TrackGridHeader::CheckBoxEvent, this, [this](bool checked) {
        m_model->SetAllChecked(checked);
        FireDisplayToggle();
    });
}

void CRouteListGridWnd::Fill() {
    CWaitCursor wait;
    m_model->Fill();
    m_header->SetChecked(true);
}

void CRouteListGridWnd::Clear() {
    m_model->SetObjects({});
}

void CRouteListGridWnd::SetColumnTexts() {
    m_model->headerDataChanged(Qt::Horizontal, 0, RouteGridModel::kColumnCount - 1);
}

wivLine_C* CRouteListGridWnd::GetFocusedRoute() const {
    return static_cast<wivLine_C*>(GetFocused());
}

int CRouteListGridWnd::GetSelectedRoutes(std::vector<wivLine_C*>& list) const {
    std::vector<wivObject_C*> objects;
    GetSelected(objects);
    list.clear();
    for (wivObject_C* object : objects) list.push_back(static_cast<wivLine_C*>(object));
    return static_cast<int>(list.size());
}

QRect CRouteListGridWnd::EditButtonRect(int row) const {
    return ButtonCellDelegate::ButtonRect(visualRect(m_model->index(row, RouteGridModel::kName)),
                                          true);
}

void CRouteListGridWnd::FireDisplayToggle() {
    const std::vector<EvtTrackDisplayCell> cells = m_model->DisplayCells();
    CEventTrigger::Instance().Fire(
        GetKey(), EvtTrackDisplayToggle{cells.data(), static_cast<int32_t>(cells.size())});
}

bool CRouteListGridWnd::OnCheckCell(QMouseEvent* event) const {
    const QModelIndex index = indexAt(event->position().toPoint());
    return index.isValid() && index.column() == RouteGridModel::kCheck;
}

void CRouteListGridWnd::mousePressEvent(QMouseEvent* event) {
    ObjectGridView::mousePressEvent(event);
    if (OnCheckCell(event)) FireDisplayToggle();
}

void CRouteListGridWnd::mouseReleaseEvent(QMouseEvent* event) {
    // The check box has toggled by now: the maps hear the new state before the selection.
    if (OnCheckCell(event)) {
        QTableView::mouseReleaseEvent(event);
        FireDisplayToggle();
        if (wivObject_C* route = GetFocused()) OnFocusedRelease(route);
        return;
    }
    ObjectGridView::mouseReleaseEvent(event);
}

void CRouteListGridWnd::OnFocusedRelease(wivObject_C* object) {
    CEventTrigger::Instance().Fire(GetKey(), EvtTrackSelect{object, true});
}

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
    HideActiveMapPopups();
    CRouteEditDlg editor(route, this);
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
    ClearValues();
    if (!line) return;
    wivType_C* type = RouteType();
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

CRouteListDlg::CRouteListDlg(QWidget* parent)
    : QWidget(parent),
      m_grid(new CRouteListGridWnd(this)),
      m_propLabel(new QLabel(this)),
      m_propGrid(new CRoutePropGridWnd(this)),
      m_areaUnit(new QComboBox(this)),
      m_delete(PaneButton(kCtlRouteListDelete, kIconDelete, this)),
      m_create(new QPushButton(this)),
      m_saveGpx(new QPushButton(this)),
      m_import(new QPushButton(this)),
      m_deferral(this) {
    setFocusPolicy(Qt::StrongFocus);
    Named(m_propLabel, kCtlGpxListPropCaption);
    Named(m_areaUnit, kCtlRouteListAreaUnit);
    Named(m_create, kCtlRouteListCreate);
    Named(m_saveGpx, kCtlGpxListSaveGpx);
    Named(m_import, kCtlGpxListImportGpx);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_areaUnit);
    buttons->addWidget(m_import);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_saveGpx);
    buttons->addWidget(m_create);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_propLabel);
    layout->addWidget(m_propGrid);
    layout->addLayout(buttons);
    connect(m_delete, &QPushButton::clicked, this, &CRouteListDlg::OnDelete);
    connect(m_create, &QPushButton::clicked, this, &CRouteListDlg::OnCreateRouteByPOI);
    // Saving as GPX has no effect in this list: the button stays for its place.
    connect(m_import, &QPushButton::clicked, this, &CRouteListDlg::ImportGpx);
    connect(m_areaUnit, &QComboBox::currentIndexChanged, this, &CRouteListDlg::OnAreaUnitChange);
    connect(m_grid, &ObjectGridView::SelectionChanged, this, &CRouteListDlg::UpdateButtons);
    m_grid->Fill();
    m_propGrid->ShowRoute(m_grid->GetFocusedRoute());
    SetTexts();
    UpdateButtons();
}

CRouteListDlg::~CRouteListDlg() = default;

FramePaneFactory CRouteListDlg::Factory() {
    return [](CTabPageWnds* container, QWidget* parent) -> FramePane_A* {
        auto* pane = new CRouteListDlg(parent);
        pane->SetContainer(container);
        return pane;
    };
}

void CRouteListDlg::SetContainer(CTabPageWnds* container) {
    m_deferral.SetContainer(container, [this] {
        if (m_pendingRefresh) Refresh(true);
    });
}

void CRouteListDlg::FillAreaUnits() {
    const QSignalBlocker quiet(m_areaUnit);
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
    SetPaneButtonTip(m_delete, LocalizedText(kStrDelete));
    FillAreaUnits();
    m_grid->SetColumnTexts();
    m_propGrid->ReloadCaptions();
}

void CRouteListDlg::UpdateButtons() {
    FillAreaUnits();
    {
        const QSignalBlocker quiet(m_areaUnit);
        const int unit = Opt_GetRouteAreaUnit();
        m_areaUnit->setCurrentIndex(unit >= 0 && unit < m_areaUnit->count() ? unit : -1);
    }
    std::vector<wivLine_C*> selected;
    const bool any = m_grid->GetSelectedRoutes(selected) > 0;
    m_delete->setEnabled(any);
    m_saveGpx->setEnabled(any);
}

void CRouteListDlg::OnAreaUnitChange() {
    const int unit = m_areaUnit->currentIndex();
    if (unit < 0) return;
    Opt_SetRouteAreaUnit(unit);
    if (wivLine_C* route = m_grid->GetFocusedRoute())
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtRouteChange{route});
}

void CRouteListDlg::ShowRoute(wivLine_C* line) {
    m_grid->SelectRoute(line);
    m_propGrid->ShowRoute(line);
    UpdateButtons();
}

void CRouteListDlg::Refresh(bool force) {
    if (m_deferral.Defers(force)) {
        m_pendingRefresh = true;
        return;
    }
    m_pendingRefresh = false;
    m_grid->Fill();
    m_grid->SelectRoute(FirstLine());
    m_propGrid->ShowRoute(m_grid->GetFocusedRoute());
    UpdateButtons();
}

void CRouteListDlg::RefreshAndShowFirst() {
    Refresh();
    if (wivLine_C* first = FirstLine()) ShowRoute(first);
}

void CRouteListDlg::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_pendingRefresh) Refresh(true);
}

void CRouteListDlg::OnDelete() {
    std::vector<wivLine_C*> selected;
    if (m_grid->GetSelectedRoutes(selected) == 0) return;
    if (Prompts().Message(this, LocalizedMessage(kStrAskDeleteSelection),
                          kXmbYesNo | kXmbIconQuestion) != kXmbIdYes)
        return;
    CEventTrigger::Instance().Fire(GetKey(), EvtTrackSelect{nullptr, true});
    // The removal keeps the places the routes pass, records itself and can be undone.
    std::vector<wivObject_C*> objects(selected.begin(), selected.end());
    m_propGrid->ShowRoute(nullptr);
    m_deleting = true;
    trackCmdObj_C::Instance()->RemoveObjects(objects);
    m_deleting = false;
    Refresh(true);
}

void CRouteListDlg::OnCreateRouteByPOI() {
    CCreateRouteByPOI dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    RefreshAndShowFirst();
    CEventTrigger::Instance().Fire(GetKey(), EvtLogChange{});
}

bool CRouteListDlg::ImportGpx() {
    const QString path = ChooseGpxFile(this);
    if (path.isEmpty()) return false;
    ImportGpxFile(path);
    return true;
}

void CRouteListDlg::ImportGpxFile(const QString& path) {
    LoggerResult result;
    wivLine_C* route = nullptr;
    {
        CWaitCursor wait;
        result = ImportGpxRoute(path.toStdU16String().c_str(), &route);
    }
    if (result != kLoggerDone) {
        ShowGpxReadFailure(this, path);
        return;
    }
    Refresh(true);
    ShowRoute(route);
    CEventTrigger::Instance().Fire(GetKey(), EvtLogChange{});
}

// --- Events ----------------------------------------------------------------------------------

void CRouteListDlg::LetGo() {
    m_grid->Clear();
    m_propGrid->ShowRoute(nullptr);
}

void CRouteListDlg::OnProjectChange(const EvtProjectChange&) {
    LetGo();
    CDebugDumpFile::Instance().WriteLine(
        u">>CEventTrigger::ProjectChange/LogChange => CTrackListDlg\n");
    RefreshAndShowFirst();
}

void CRouteListDlg::OnProjectClose(const EvtProjectClose&) {
    LetGo();
    UpdateButtons();
    m_pendingRefresh = true;
}

void CRouteListDlg::OnLogChange(const EvtLogChange&) {
    CDebugDumpFile::Instance().WriteLine(
        u">>CEventTrigger::ProjectChange/LogChange => CTrackListDlg\n");
    RefreshAndShowFirst();
}

void CRouteListDlg::OnTrackSelect(const EvtTrackSelect& event) {
    if (event.object && wivObj_GetKindSafe(event.object) == kKindLine)
        ShowRoute(static_cast<wivLine_C*>(event.object));
}

void CRouteListDlg::OnDBModified(const EvtDBModified& event) {
    if (m_deleting) return;
    switch (event.operation) {
        case kDBModLineRemoved:
            // The rows and the property grid may show the line that went.
            LetGo();
            Refresh();
            break;
        case kDBModLineAdded:
            Refresh();
            break;
        case kDBModEdited:
            if (event.object && wivObj_GetKindSafe(event.object) == kKindLine) Refresh();
            break;
        default:
            break;
    }
}

void CRouteListDlg::OnUnitChange(const EvtUnitChange&) {
    Refresh();
}

void CRouteListDlg::OnDisplayTimeChange(const EvtDisplayTimeChange&) {
    Refresh();
}

void CRouteListDlg::OnRouteChange(const EvtRouteChange& event) {
    Refresh();
    if (event.line && wivObj_GetKindSafe(event.line) == kKindLine)
        ShowRoute(static_cast<wivLine_C*>(event.line));
}
