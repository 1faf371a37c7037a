/*
 * Lists the active project's GPX points of interest in a grid, shows the focused one's values in a
 * second grid, and lets the user edit, delete, report and import. POIGridModel holds the object
 * pointers and reads the cell texts when the view asks for them. CPOIListGridWnd adds the edit
 * button and announces choices and edits on the event bus. CPOIListDlg ties both grids to the
 * buttons: its refills change the list first, then the property grid, and update the buttons last,
 * because those depend on the list's selection.
 */
#include "panels/ui/poi_list_dlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_wnd_link.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/export_report_check_dlg.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/gpx_poi_fields.h"
#include "panels/gpx_routes.h"
#include "panels/poi_report.h"
#include "panels/ui/gpx_list_texts.h"
#include "panels/ui/pane_button.h"
#include "panels/ui/poi_edit_dlg.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"

namespace {

// Indexed by column number, like kColumnWidths: both must keep the order of the model's columns
// and have an entry for each.
constexpr uint32_t kColumnCaptions[] = {kStrIndex, kStrPoiName, kStrPoiType, kStrCreateTime,
                                        kStrElevation};
constexpr int kColumnWidths[] = {40, 200, 80, 130, 80};
// In the order of the property grid's rows, which ShowPOI addresses by number; a caption moved
// here without its row constant would label the wrong value.
constexpr uint32_t kPropCaptions[] = {kStrPoiName,        kStrComment,
                                      kStrPoiType,        kStrCoordination,
                                      kStrElevation,      kStrCreateTime,
                                      kStrModifiedTime,   kStrSamplingTime,
                                      kStrSamplingNumber, kStrEstimationDeviation,
                                      kStrSatelliteCount};

QString Field(const wivPOI_C* poi, const char16_t* field) {
    return QString::fromStdU16String(wivPOI_GetFieldText(FindGpxType(kTypeGpxPOI), poi, field));
}

QString Name(const wivObject_C* object) {
    const char16_t* name = wivObj_GetName(object);
    return QString::fromStdU16String(name ? name : u"");
}

}  // namespace

// --- Grid ------------------------------------------------------------------------------------

void POIGridModel::Fill() {
    std::vector<wivObject_C*> rows;
    wivProjectDB* db = ActiveProjectDB();
    wivObjList pois;
    // Without an active project, or with no points in it, the empty list still goes to SetObjects,
    // so old rows do not stay behind.
    if (db && ListProjectPOIs(db, pois) > 0) {
        const wivType_C* type = FindGpxType(kTypeGpxPOI);
        for (auto* pos = pois.GetHeadPosition(); pos;) {
            wivObject_C* poi = pois.GetNext(pos);
            // The project may hold points of other types; those are left out of the grid.
            if (poi && wivObj_GetType(poi) == type) rows.push_back(poi);
        }
    }
    SetObjects(std::move(rows));
}

// A table has no children, so a valid parent gets 0 columns.
int POIGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant POIGridModel::data(const QModelIndex& index, int role) const {
    auto* poi = static_cast<wivPOI_C*>(GetObject(index.row()));
    // A row without an object gives empty data instead of reading through null.
    if (!poi) return {};
    if (role == Qt::DecorationRole && index.column() == kType)
        return CategoryIcon(Field(poi, kPoiTypeIndex));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case kIndex:
            // Rows count from 0, the shown numbers from 1: row 0 reads "1".
            return QString::number(index.row() + 1);
        case kName:
            return Name(poi);
        case kType:
            return CategoryName(Field(poi, kPoiTypeIndex));
        case kCreateTime:
            return Field(poi, kPoiCreateTime);
        case kElevation:
            return AltitudeText(wivPOI_GetAltitude(poi), true);
        default:
            return {};
    }
}

QVariant POIGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Empty on purpose: the row numbers are shown by the index column instead.
    if (orientation == Qt::Vertical) return QString();
    return section >= 0 && section < kColumnCount ? LocalizedText(kColumnCaptions[section])
                                                  : QString();
}

CPOIListGridWnd::CPOIListGridWnd(QWidget* parent)
    : ObjectGridView(new POIGridModel(), parent), m_model(static_cast<POIGridModel*>(RowsModel())) {
    // The model was made without a parent, because the view did not exist yet when it was passed
    // to the base class; from here on the view owns it.
    m_model->setParent(this);
    setObjectName(IdName(kCtlPoiListGrid));
    setItemDelegateForColumn(POIGridModel::kName, new ButtonCellDelegate(true, nullptr, this));
    for (int column = 0; column < POIGridModel::kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

void CPOIListGridWnd::Fill() {
    CWaitCursor wait;
    m_model->Fill();
}

// Drops the object pointers the rows hold, as is needed when their project goes away.
void CPOIListGridWnd::Clear() {
    m_model->SetObjects({});
}

// The captions are looked up in headerData at each request, so after a language change it is
// enough to tell the header to ask again.
void CPOIListGridWnd::SetColumnTexts() {
    m_model->headerDataChanged(Qt::Horizontal, 0, POIGridModel::kColumnCount - 1);
}

wivPOI_C* CPOIListGridWnd::GetFocusedPOI() const {
    return static_cast<wivPOI_C*>(GetFocused());
}

int CPOIListGridWnd::GetSelectedPOIs(std::vector<wivPOI_C*>& list) const {
    return GetSelectedAs(list);
}

// Takes the area from the delegate class that serves the name column, with the same true as its
// constructor got; change both together, or clicks miss the button.
QRect CPOIListGridWnd::EditButtonRect(int row) const {
    return ButtonCellDelegate::ButtonRect(visualRect(m_model->index(row, POIGridModel::kName)),
                                          true);
}

void CPOIListGridWnd::OnFocusedRelease(wivObject_C* object) {
    CEventTrigger::Instance().Fire(GetKey(), EvtPOIChoose{object});
}

// Returns true when the click hit the edit button of a row with an object, even if the editor was
// then cancelled, and false for a click elsewhere.
bool CPOIListGridWnd::OnCellButton(const QModelIndex& index, const QPoint& at) {
    if (index.column() != POIGridModel::kName || !EditButtonRect(index.row()).contains(at))
        return false;
    auto* poi = static_cast<wivPOI_C*>(m_model->GetObject(index.row()));
    if (!poi) return false;
    HideActiveMapPopups();
    CPOIEditDlg editor(poi, this);
    // Fired after OK alone, when the dialog has already run its undoable edit, so listeners read
    // the new values.
    if (editor.exec() == QDialog::Accepted)
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtPOIChange{poi});
    return true;
}

// --- Property grid ---------------------------------------------------------------------------

CPOIPropGridWnd::CPOIPropGridWnd(QWidget* parent)
    : PropGridWnd({std::begin(kPropCaptions), std::end(kPropCaptions)}, parent) {
    setObjectName(IdName(kCtlPoiListPropGrid));
}

// Clears first, so null leaves an empty grid and no value of the previous object remains.
void CPOIPropGridWnd::ShowPOI(wivPOI_C* poi) {
    CWaitCursor wait;
    ClearValues();
    if (!poi) return;
    // The stored key is read once and serves for both the category's name and its icon.
    const QString key = Field(poi, kPoiTypeIndex);
    SetValue(kName, Name(poi).toStdU16String());
    SetValue(kComment, Field(poi, kPoiComment).toStdU16String());
    SetValue(kType, CategoryName(key).toStdU16String());
    if (QTableWidgetItem* cell = item(kType, 0)) cell->setIcon(CategoryIcon(key));
    SetValue(kCoordination, CoordinationText(poi).toStdU16String());
    SetValue(kElevation, AltitudeText(wivPOI_GetAltitude(poi), true).toStdU16String());
    const struct {
        int row;
        const char16_t* field;
    } fields[] = {{kCreateTime, kPoiCreateTime},
                  {kModifiedTime, kPoiModifiedTime},
                  {kSamplingTime, kPoiSamplingTime},
                  {kSamplingNum, kPoiSamplingNum},
                  {kEpe, kPoiEpe},
                  {kSatCount, kPoiSatCount}};
    for (const auto& f : fields) SetValue(f.row, Field(poi, f.field).toStdU16String());
}

// --- Page ------------------------------------------------------------------------------------

CPOIListDlg::CPOIListDlg(QWidget* parent)
    : CObjectListPage(kKindPOI, u">>CEventTrigger::ProjectChange/LogChange => CPOIListDlg\n",
                      parent),
      m_grid(new CPOIListGridWnd(this)),
      m_propLabel(new QLabel(this)),
      m_propGrid(new CPOIPropGridWnd(this)),
      m_delete(PaneButton(kCtlPoiListDelete, kIconDelete, this)),
      m_export(new QPushButton(this)),
      m_saveGpx(new QPushButton(this)),
      m_import(new QPushButton(this)) {
    Named(m_propLabel, kCtlGpxListPropCaption);
    Named(m_export, kCtlPoiListExport);
    Named(m_saveGpx, kCtlGpxListSaveGpx);
    Named(m_import, kCtlGpxListImportGpx);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_import);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_export);
    buttons->addWidget(m_saveGpx);
    LayOut(m_grid, m_propLabel, m_propGrid, buttons);
    connect(m_delete, &QPushButton::clicked, this, &CPOIListDlg::OnDelete);
    connect(m_export, &QPushButton::clicked, this, &CPOIListDlg::OnExportReport);
    // Saving as GPX has no effect in this list: the button stays for its place.
    connect(m_import, &QPushButton::clicked, this, &CPOIListDlg::ImportGpx);
    connect(m_grid, &ObjectGridView::SelectionChanged, this, &CPOIListDlg::UpdateButtons);
    // Fills the grid directly, so the page has its rows from the start; the property grid then
    // follows the focus.
    m_grid->Fill();
    m_propGrid->ShowPOI(m_grid->GetFocusedPOI());
    UpdateButtons();
    // The base constructor cannot reach this override of a pure virtual method, so the first texts
    // are set here.
    SetTexts();
}

CPOIListDlg::~CPOIListDlg() = default;

void CPOIListDlg::SetTexts() {
    m_export->setText(LocalizedText(kStrListExportReport));
    m_propLabel->setText(LocalizedText(kStrPoiProperty));
    m_saveGpx->setText(LocalizedText(kStrSaveAsGpx));
    m_import->setText(LocalizedText(kStrImportGpx));
    SetPaneButtonTip(m_delete, LocalizedText(kStrDelete));
    m_grid->SetColumnTexts();
    m_propGrid->ReloadCaptions();
}

// Runs on each selection change and after each refill. The import button is left out, as importing
// needs no selection.
void CPOIListDlg::UpdateButtons() {
    std::vector<wivPOI_C*> selected;
    const bool any = m_grid->GetSelectedPOIs(selected) > 0;
    for (QPushButton* button : {m_delete, m_export, m_saveGpx}) button->setEnabled(any);
}

void CPOIListDlg::ShowPOI(wivPOI_C* poi) {
    m_grid->SelectPOI(poi);
    m_propGrid->ShowPOI(poi);
    UpdateButtons();
}

// The cast is unchecked: the object has to be a point of interest or null.
void CPOIListDlg::ShowObject(wivObject_C* object) {
    ShowPOI(static_cast<wivPOI_C*>(object));
}

// The grid must be filled before a row can be selected, and its focus is read after that. Asking
// the grid for the focused object, not reusing the first one, keeps the property grid in step with
// the row that really has the focus. An empty project selects nothing.
void CPOIListDlg::Fill() {
    wivObjList pois;
    ListProjectPOIs(ActiveProjectDB(), pois);
    m_grid->Fill();
    if (auto* first = pois.GetHeadPosition())
        m_grid->SelectPOI(static_cast<wivPOI_C*>(first->data));
    m_propGrid->ShowPOI(m_grid->GetFocusedPOI());
    UpdateButtons();
}

// Empties the rows and the values before updating the buttons, so neither grid refers to objects
// of a project that is gone.
void CPOIListDlg::LetGo() {
    m_grid->Clear();
    m_propGrid->ShowPOI(nullptr);
    UpdateButtons();
}

// The page does not act on the announcements of its own removal, so it has to refill itself
// afterwards, and does so by force. If the user declines, the list and the selection stay as they
// are.
void CPOIListDlg::OnDelete() {
    std::vector<wivObject_C*> selected;
    m_grid->GetSelected(selected);
    // The removal announces each placemark, records itself and can be undone.
    if (RemoveAfterAsking(selected, LocalizedMessage(kStrAskDeleteSelection))) Refresh(true);
}

// Asks for the choice first and the file second; cancelling either writes nothing. Failures are
// reported in WriteReport, success here.
void CPOIListDlg::OnExportReport() {
    CExportReportCheckDlg datum(this);
    if (datum.exec() != QDialog::Accepted) return;
    if (WriteReport(datum.GetChoice())) {
        Prompts().Message(this, QStringLiteral("Successfully export report"),
                          kXmbOk | kXmbIconAsterisk);
    }
}

bool CPOIListDlg::WriteReport(int choice) {
    const QString path = Prompts().SaveFile(this, QStringLiteral("Excel File(*.csv)|*.csv||"),
                                            QStringLiteral("csv"), QStringLiteral("PoiReport"));
    // A cancelled file prompt is no error, so it gets no message.
    if (path.isEmpty()) return false;
    PoiReportResult result;
    {
        CWaitCursor wait;
        // The inner block ends the wait cursor before one of the messages below opens.
        result = WritePoiReport(path.toStdU16String().c_str(), choice);
    }
    switch (result) {
        case PoiReportResult::kWritten:
            return true;
        case PoiReportResult::kNoProject:
            Prompts().Message(this, LocalizedMessage(kStrNoActiveProject),
                              kXmbOk | kXmbIconExclamation);
            break;
        case PoiReportResult::kNoPOIs:
            Prompts().Message(this, LocalizedMessage(kStrNoPoisToReport),
                              kXmbOk | kXmbIconExclamation);
            break;
        case PoiReportResult::kWriteFailed:
            Prompts().Message(this, LocalizedFormat(kStrFailedCreateFile, path),
                              kXmbOk | kXmbIconHand);
            break;
    }
    return false;
}

// True means that a file was chosen, not that its import succeeded; ImportGpxFile reports failures
// itself.
bool CPOIListDlg::ImportGpx() {
    const QString path = ChooseGpxFile(this);
    if (path.isEmpty()) return false;
    ImportGpxFile(path);
    return true;
}

void CPOIListDlg::ImportGpxFile(const QString& path) {
    LoggerResult result;
    wivObjList made;
    GpxReadNotes notes;
    {
        CWaitCursor wait;
        result = ImportGpxPOIs(path.toStdU16String().c_str(), made, &notes);
    }
    // A failed read leaves the page as it was and sends no event.
    if (result != kLoggerDone) {
        ShowGpxReadFailure(this, path);
        return;
    }
    ShowGpxReadDamage(this, path, notes);
    // Refills by force and only then fires the event, under the page's own key, so the page
    // already shows the new points when listeners hear of them.
    Refresh(true);
    CEventTrigger::Instance().Fire(GetKey(), EvtLogChange{});
}
