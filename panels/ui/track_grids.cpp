/*
 * Shows the active project's tracks in a grid, the details of one track in a property list, and a
 * slider that maps positions to the track's time. The model fills its rows from the project
 * database and sends changes of colour, width and name through undoable edits that find the line
 * by its id. The grid turns clicks into those edits, into a report or into a track selection on
 * the program bus. The slider shares no state with the grid: its owner hands it a track, and it
 * then announces points on the bus and follows points chosen elsewhere.
 */
#include "panels/ui/track_grids.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>

#include "app/edit_undo.h"
#include "app/main_wnd_link.h"
#include "app/map_edit_events.h"
#include "app/map_edits.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "panels/ui/rename_dlg.h"
#include "panels/ui/track_texts.h"
#include "store/objects/line.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "store/values/track_profile.h"

namespace {

constexpr int kWidthCount = 8;
constexpr const char16_t* kGpxRouteTypeName = u"TypeGpxRoute";
// Used to cut a duration down to whole seconds before it is formatted.
constexpr int64_t kSecond = 10000000;  // file-time units
// One width for each entry of TrackGridModel::Column, in the same order. A new column needs an
// entry here and in the captions below, since both arrays are indexed by column.
constexpr int kColumnWidths[] = {22, 200, 60, 80, 30};
// A 0 stands for a column without a caption: the check box and the report button.
constexpr uint32_t kColumnCaptions[] = {0, kStrTrackName, kStrColor, kStrLineWidth, 0};
// The order must be that of CTrackPropGridWnd::Row, because ShowTrack sets the values by those
// numbers.
constexpr uint32_t kPropCaptions[] = {kStrTrackName, kStrStartTime, kStrEndTime, kStrTripTime,
                                      kStrTripDist};

QString LineName(const wivLine_C* line) {
    const char16_t* name = line ? wivLine_GetName(line) : nullptr;
    return name ? QString::fromUtf16(name) : QString();
}

// The style's width, 0 without one.
int LineWidth(const wivLine_C* line) {
    const wivVStyle_C* style = line ? wivLine_GetVStyle(line) : nullptr;
    return style ? style->fVSWidth : 0;
}

// The width list of 1 to 8 for the width column.
class WidthDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* list = new QComboBox(parent);
        for (int width = 1; width <= kWidthCount; ++width) list->addItem(QString::number(width));
        return list;
    }
    // Entry n of the list stands for width n + 1, so width 3 selects entry 2. A width outside 1 to
    // 8 selects no entry (-1), and setModelData then writes nothing, so opening and closing the
    // list on a width of 12 leaves it at 12.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const int width = index.data(Qt::EditRole).toInt();
        static_cast<QComboBox*>(editor)->setCurrentIndex(
            width >= 1 && width <= kWidthCount ? width - 1 : -1);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const int item = static_cast<QComboBox*>(editor)->currentIndex();
        if (item >= 0) model->setData(index, item + 1, Qt::EditRole);
    }
};

// The link to the sport log may be null, which counts as having no report. OpenReport relies on
// this check before it uses the link.
bool HasTrackReport() {
    SportLogLink_A* sportLog = GetSportLogLink();
    return sportLog && sportLog->HasTrackReport();
}

}  // namespace

// --- Model -----------------------------------------------------------------------------------

void TrackGridModel::Fill() {
    // Two orders are built in one pass: m_added keeps the order of the store, while rows is sorted
    // for display. Without an active project both stay empty, and the grid is emptied with them.
    std::vector<wivObject_C*> rows;
    m_added.clear();
    if (wivProjectDB* db = ActiveProjectDB()) {
        // Routes are lines of the point-of-interest type that keeps their fields; looking it up
        // does not make it.
        const wivType_C* routeType = FindTypeIn(db, kKindPOI, kGpxRouteTypeName);
        wivObjList lines;
        wivProjectDB_ListLines(db, lines, nullptr, true);
        // GetNext moves pos on, which is why the loop has no step of its own. The continue below
        // is therefore harmless to the iteration.
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
            if (!line || wivLine_GetType(line) == routeType) continue;
            rows.push_back(line);
            m_added.push_back(line);
        }
    }
    // The sort is stable, so tracks of the same name keep their store order and do not change
    // places between fills. Names compare by character code: "Zoo" comes before "alpha".
    std::stable_sort(rows.begin(), rows.end(), [](const wivObject_C* a, const wivObject_C* b) {
        return LineName(static_cast<const wivLine_C*>(a)) <
               LineName(static_cast<const wivLine_C*>(b));
    });
    SetCheckedObjects(std::move(rows));
}

void TrackGridModel::Clear() {
    m_added.clear();
    CheckedRowsModel::Clear();
}

// A line that is not listed is ignored. Otherwise it has to leave both lists, or DisplayCells
// would go on handing out a line whose record is going away.
void TrackGridModel::RemoveTrack(const wivObject_C* line) {
    if (RowOf(line) < 0) return;
    m_added.erase(std::remove(m_added.begin(), m_added.end(), line), m_added.end());
    RemoveCheckedObject(line);
}

wivLine_C* TrackGridModel::GetTrack(int row) const {
    return static_cast<wivLine_C*>(GetObject(row));
}

// Walks m_added and not the sorted rows. If the store holds "B" and then "A", the grid shows A, B
// but the cells come as B, A, each with 1 for checked or 0 for unchecked.
std::vector<EvtTrackDisplayCell> TrackGridModel::DisplayCells() const {
    std::vector<EvtTrackDisplayCell> cells;
    for (wivObject_C* line : m_added)
        cells.push_back({line, static_cast<uint8_t>(IsCheckedObject(line) ? 1 : 0)});
    return cells;
}

// Fills in the colour part only; the width stays at the default of TrackStyleEdit.
void TrackGridModel::SetColor(int row, const QColor& color) {
    TrackStyleEdit edit;
    edit.hasColor = true;
    edit.red = static_cast<uint8_t>(color.red());
    edit.green = static_cast<uint8_t>(color.green());
    edit.blue = static_cast<uint8_t>(color.blue());
    EditStyle(row, edit);
}

// Takes the width as it is given. The range of 1 to 8 comes from the list in WidthDelegate, so
// another caller has to keep to it by itself.
void TrackGridModel::SetWidth(int row, int width) {
    TrackStyleEdit edit;
    edit.width = width;
    EditStyle(row, edit);
}

void TrackGridModel::EditStyle(int row, const TrackStyleEdit& edit) {
    wivLine_C* line = GetTrack(row);
    if (!line) return;
    // An edit of the history: undo gives the style back as it was.
    const uint32_t id = wivObj_GetId(line);
    // The edit captures the id and copies of the values rather than the line's pointer, so it does
    // not depend on the pointer staying valid for as long as the history keeps it.
    RunUndoableEdit([id, edit](EditJournal_C& journal,
                               int32_t sender) { EditTrackStyle(journal, id, edit, sender); },
                    m_sender);
    Refresh(row);
}

// Reports the cells from the check box to the width as changed. The report column is left out
// because its text is constant. A row out of range does nothing, and the rows are not sorted
// again.
void TrackGridModel::Refresh(int row) {
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, kWidth));
}

// A valid parent has no columns, as Qt expects of a flat table.
int TrackGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// The edit role serves the editors: ChooseColor takes its starting colour from it and
// WidthDelegate its current entry. A role or column not handled here gives an empty variant.
QVariant TrackGridModel::CellData(const QModelIndex& index, int role) const {
    const wivLine_C* line = GetTrack(index.row());
    switch (index.column()) {
        case kName:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return LineName(line);
            break;
        case kColor: {
            // A track may have no style; its cell then has no colour to show or to start from.
            const wivVStyle_C* style = wivLine_GetVStyle(line);
            if (!style) break;
            uint8_t r = 0, g = 0, b = 0;
            wivVStyle_GetColor(style, &r, &g, &b, nullptr);
            if (role == Qt::BackgroundRole || role == Qt::EditRole) return QColor(r, g, b);
            break;
        }
        case kWidth: {
            const int width = LineWidth(line);
            if (role == Qt::EditRole) return width;
            // The edit role above gives the width as stored, but a width outside 1 to 8 is shown
            // as an empty cell.
            if (role == Qt::DisplayRole && width >= 1 && width <= kWidthCount)
                return QString::number(width);
            break;
        }
        case kReport:
            // The text of the cell's button.
            if (role == Qt::DisplayRole) return QStringLiteral("...");
            break;
        default:
            break;
    }
    return {};
}

// Only the width is written this way. The name and the colour are changed by the grid's own
// dialogs, which bypass the delegates' editors.
bool TrackGridModel::SetCellData(const QModelIndex& index, const QVariant& value, int role) {
    if (index.column() != kWidth || role != Qt::EditRole) return false;
    SetWidth(index.row(), value.toInt());
    return true;
}

Qt::ItemFlags TrackGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = CheckedRowsModel::flags(index);
    // Without this flag the view would not open the width list, whatever its edit triggers are.
    if (index.column() == kWidth) flags |= Qt::ItemIsEditable;
    return flags;
}

// The caption is looked up at each call, so after a change of language it is enough to emit
// headerDataChanged. Vertical headers get an empty text in place of Qt's row numbers.
QVariant TrackGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString();
    if (section > kCheck && section < kColumnCount && kColumnCaptions[section])
        return LocalizedText(kColumnCaptions[section]);
    return QString();
}

// --- Track grid ------------------------------------------------------------------------------

CTrackObjGridListWnd::CTrackObjGridListWnd(QWidget* parent)
    : CheckedGridView(new TrackGridModel(), parent),
      m_model(static_cast<TrackGridModel*>(CheckedModel())) {
    // The model is created in the base class's initializer, before this object can serve as a
    // parent, so it gets its owner here.
    m_model->setParent(this);
    setObjectName(IdName(kCtlTrackGrid));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    // A view does not take ownership of its delegates; passing the grid as parent is what frees
    // them with it.
    setItemDelegateForColumn(TrackGridModel::kName, new ButtonCellDelegate(true, nullptr, this));
    setItemDelegateForColumn(TrackGridModel::kWidth, new WidthDelegate(this));
    setItemDelegateForColumn(TrackGridModel::kReport,
                             new ButtonCellDelegate(false, HasTrackReport, this));
    for (int column = 0; column < TrackGridModel::kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
    // The model's edits go out under the grid's own event key, the same key that the rename and
    // the track selection use.
    m_model->SetSender(GetKey());
}

void CTrackObjGridListWnd::Fill() {
    CWaitCursor wait;
    m_model->Fill();
    GetHeader()->SetChecked(true);
}

void CTrackObjGridListWnd::Clear() {
    m_model->Clear();
}

wivLine_C* CTrackObjGridListWnd::GetFocusedTrack() const {
    return static_cast<wivLine_C*>(GetFocused());
}

int CTrackObjGridListWnd::GetSelectedTracks(std::vector<wivLine_C*>& list) const {
    return GetSelectedAs(list);
}

void CTrackObjGridListWnd::FocusTrack(const wivLine_C* line) {
    Focus(line);
}

// The rectangle is computed from the cell's present place, so it holds only until the grid scrolls
// or a column is resized.
QRect CTrackObjGridListWnd::RenameButtonRect(int row) const {
    return ButtonCellDelegate::ButtonRect(visualRect(m_model->index(row, TrackGridModel::kName)),
                                          true);
}

void CTrackObjGridListWnd::OnRenameButton(int row) {
    wivLine_C* line = m_model->GetTrack(row);
    if (!line) return;
    HideActiveMapPopups();
    CRenameDlg dialog(LineName(line).toStdU16String(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::u16string name = dialog.GetNewName();
    const char16_t* current = wivLine_GetName(line);
    // An empty or unchanged name ends here, so it leaves no entry in the undo history. A track
    // without a name counts as having an empty one.
    if (name.empty() || name == (current ? current : u"")) return;
    const uint32_t id = wivObj_GetId(line);
    RunUndoableEdit([id, name](EditJournal_C& journal,
                               int32_t sender) { EditTrackName(journal, id, name, sender); },
                    GetKey());
    // This repaints the row where it stands; the new name takes its sorted place when Fill runs
    // again.
    m_model->Refresh(row);
}

// HasTrackReport has already ruled out a null link, so the call below can use it directly.
bool CTrackObjGridListWnd::OpenReport(int row) {
    wivLine_C* line = m_model->GetTrack(row);
    if (!line || !HasTrackReport()) return false;
    GetSportLogLink()->OpenLineReport(line);
    return true;
}

// The dialog starts from the cell's edit value, which is a default QColor when the track has no
// style. Nothing is written unless the dialog is accepted.
void CTrackObjGridListWnd::ChooseColor(int row) {
    const QModelIndex cell = m_model->index(row, TrackGridModel::kColor);
    if (!m_model->GetTrack(row)) return;
    QColorDialog dialog(cell.data(Qt::EditRole).value<QColor>(), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted) m_model->SetColor(row, dialog.currentColor());
}

void CTrackObjGridListWnd::OnFocusedRelease(wivObject_C* object) {
    FireTrackSelect(GetKey(), static_cast<wivLine_C*>(object));
}

// In the name column only the button's rectangle counts, so a click on the text is not taken. The
// report cell counts as a button over its whole area, but is taken only when a report was opened.
bool CTrackObjGridListWnd::OnCellButton(const QModelIndex& index, const QPoint& at) {
    if (index.column() == TrackGridModel::kName && RenameButtonRect(index.row()).contains(at)) {
        OnRenameButton(index.row());
        return true;
    }
    return index.column() == TrackGridModel::kReport && OpenReport(index.row());
}

// Calls QTableView's handler directly, so the one of CheckedGridView does not run, and the check
// box and the selection are dealt with below.
void CTrackObjGridListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on the colour chooses another; the others are told as a release is.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == TrackGridModel::kColor &&
        event->button() == Qt::LeftButton) {
        ChooseColor(index.row());
        return;
    }
    // Qt delivers the second press of a double click as this event and not as a press, so a check
    // box hit by it has to be handled here too.
    if (OnCheckCell(event)) OnCheckClick();
    if (wivObject_C* object = GetFocused()) OnFocusedRelease(object);
}

// --- Property grid ---------------------------------------------------------------------------

CTrackPropGridWnd::CTrackPropGridWnd(QWidget* parent)
    : PropGridWnd({std::begin(kPropCaptions), std::end(kPropCaptions)}, parent) {
    setObjectName(IdName(kCtlTrackPropGrid));
}

void CTrackPropGridWnd::ShowTrack(wivLine_C* line) {
    CWaitCursor wait;
    // Clearing comes first, so a null track leaves no values of the track shown before.
    ClearValues();
    if (!line) return;
    SetValue(kName, LineName(line).toStdU16String());
    SetValue(kStart, TrackStartText(line).toStdU16String());
    SetValue(kEnd, TrackEndText(line).toStdU16String());
    TrackTimeline span;
    span.SetTrack(line);
    std::u16string trip;
    // The integer division drops the fraction of a second: 1257000000 units (125.7 s) become 125 *
    // 10000000 = 1250000000. A track without a time span shows a duration of 0.
    FormatDuration(span.HasSpan() ? span.GetDuration() / kSecond * kSecond : 0, &trip);
    SetValue(kTripTime, trip);
    SetValue(kTripDistance, TrackLengthText(line).toStdU16String());
}

// --- Slider ----------------------------------------------------------------------------------

CTrackSlider::CTrackSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(IdName(kCtlTrackSlider));
    setRange(0, TrackTimeline::kRange);
    // Over the range of 0 to 1000 this puts a tick mark at each quarter of the track's time.
    setTickInterval(250);
    setTickPosition(QSlider::TicksBelow);
}

// The last step is cut short at the end: from 995 a step of 10 goes to 1000 and returns true. Only
// the next call, which finds the slider at 1000, sets it to 0 and returns false, so the end
// position is held for one call.
bool CTrackSlider::Advance(int step) {
    if (value() == maximum()) {
        setValue(0);
        return false;
    }
    setValue(std::min(value() + step, maximum()));
    return true;
}

wivWayPoint_C* CTrackSlider::FindPointAtPosition() const {
    return m_timeline.FindPointAtPosition(value());
}

// Where the timeline finds no point, neither event is sent. Otherwise both carry the slider's own
// key and the same point.
void CTrackSlider::NotifyPosition() {
    wivWayPoint_C* wp = FindPointAtPosition();
    if (!wp) return;
    CEventTrigger::Instance().Fire(GetKey(), EvtTrackPointSelect{wp});
    const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
    CEventTrigger::Instance().Fire(GetKey(), EvtPositionChange{wp, pos.lon, pos.lat});
}

void CTrackSlider::UpdateTimeLabel() {
    // The label belongs to the owner and is null until SetTimeLabel has been called.
    if (!m_timeLabel) return;
    std::u16string text;
    FormatDuration(GetElapsed(), &text);
    m_timeLabel->setText(QString::fromStdU16String(text));
}

// A point without a time, or one for which PositionWithin gives a negative result, leaves the
// slider and the label as they are. The label is updated by hand, because moving the slider from
// code does not do it.
void CTrackSlider::OnPointSelected(wivWayPoint_C* wp) {
    int64_t time = 0;
    if (!WayPointTime(wp, &time)) return;
    const int position = m_timeline.PositionWithin(time);
    if (position < 0) return;
    setValue(position);
    UpdateTimeLabel();
}

void CTrackSlider::OnTrackPointSelect(const EvtTrackPointSelect& event) {
    OnPointSelected(event.wayPoint);
}
