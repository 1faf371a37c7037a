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

#include "app/main_wnd_link.h"
#include "app/map_edit_events.h"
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
constexpr int64_t kSecond = 10000000;  // file-time units
constexpr int kColumnWidths[] = {22, 200, 60, 80, 30};
constexpr uint32_t kColumnCaptions[] = {0, kStrTrackName, kStrColor, kStrLineWidth, 0};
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

wivVStyle_C* OwnStyle(wivLine_C* line) {
    wivVStyle_C* style = wivLine_GetVStyle(line);
    return style ? style : wivObj_EnsureOwnVStyle(wivObj_GetStore(line), line);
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

// The name with its rename button at the right end of the cell.
class NameDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect ButtonRect(const QRect& cell) {
        const int side = cell.height();
        return QRect(cell.right() - side + 1, cell.top(), side, side);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem text = option;
        text.rect.setRight(ButtonRect(option.rect).left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = ButtonRect(option.rect);
        button.text = QStringLiteral("...");
        button.state = QStyle::State_Enabled;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }
};

// The report button, enabled while the sport log has reports to show.
class ReportDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex&) const override {
        SportLogLink_A* sportLog = GetSportLogLink();
        QStyleOptionButton button;
        button.rect = option.rect;
        button.text = QStringLiteral("...");
        button.state =
            sportLog && sportLog->HasTrackReport() ? QStyle::State_Enabled : QStyle::State_None;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }
};

}  // namespace

// --- Model -----------------------------------------------------------------------------------

void TrackGridModel::Fill() {
    std::map<const wivLine_C*, bool> states;
    for (const Row& row : m_rows) states[row.line] = row.checked;
    beginResetModel();
    m_rows.clear();
    m_added.clear();
    if (wivProjectDB* db = ActiveProjectDB()) {
        // Routes are lines of the point-of-interest type that keeps their fields; looking it up
        // does not make it.
        const wivType_C* routeType = FindTypeIn(db, kKindPOI, kGpxRouteTypeName);
        wivObjList lines;
        wivProjectDB_ListLines(db, lines, nullptr, true);
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
            if (!line || wivLine_GetType(line) == routeType) continue;
            const auto known = states.find(line);
            m_rows.push_back({line, known == states.end() || known->second});
            m_added.push_back(line);
        }
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return LineName(a.line) < LineName(b.line);
    });
    endResetModel();
}

void TrackGridModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_added.clear();
    endResetModel();
}

void TrackGridModel::RemoveTrack(const wivObject_C* line) {
    const int row = RowOf(static_cast<const wivLine_C*>(line));
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    m_added.erase(std::remove(m_added.begin(), m_added.end(), line), m_added.end());
    endRemoveRows();
}

wivLine_C* TrackGridModel::GetTrack(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].line : nullptr;
}

int TrackGridModel::RowOf(const wivLine_C* line) const {
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].line == line) return static_cast<int>(row);
    }
    return -1;
}

bool TrackGridModel::IsChecked(int row) const {
    return row >= 0 && row < rowCount() && m_rows[static_cast<size_t>(row)].checked;
}

void TrackGridModel::SetAllChecked(bool checked) {
    for (Row& row : m_rows) row.checked = checked;
    if (!m_rows.empty()) emit dataChanged(index(0, kCheck), index(rowCount() - 1, kCheck));
}

std::vector<EvtTrackDisplayCell> TrackGridModel::DisplayCells() const {
    std::vector<EvtTrackDisplayCell> cells;
    for (wivLine_C* line : m_added) {
        cells.push_back({line, static_cast<uint8_t>(IsChecked(RowOf(line)) ? 1 : 0)});
    }
    return cells;
}

void TrackGridModel::SetColor(int row, const QColor& color) {
    wivLine_C* line = GetTrack(row);
    if (!line) return;
    wivVStyle_SetColor(OwnStyle(line), color.red(), color.green(), color.blue(), 255);
    Refresh(row);
    emit InputComplete(row);
}

void TrackGridModel::SetWidth(int row, int width) {
    wivLine_C* line = GetTrack(row);
    if (!line) return;
    wivVStyle_SetWidth(OwnStyle(line), width);
    Refresh(row);
    emit InputComplete(row);
}

void TrackGridModel::Refresh(int row) {
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, kWidth));
}

int TrackGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TrackGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TrackGridModel::data(const QModelIndex& index, int role) const {
    const wivLine_C* line = GetTrack(index.row());
    if (!line) return {};
    switch (index.column()) {
        case kCheck:
            if (role == Qt::CheckStateRole)
                return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
            break;
        case kName:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return LineName(line);
            break;
        case kColor: {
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
            if (role == Qt::DisplayRole && width >= 1 && width <= kWidthCount)
                return QString::number(width);
            break;
        }
        default:
            break;
    }
    return {};
}

bool TrackGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = index.row();
    if (!GetTrack(row)) return false;
    if (index.column() == kCheck && role == Qt::CheckStateRole) {
        m_rows[static_cast<size_t>(row)].checked =
            static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
        emit dataChanged(index, index);
        return true;
    }
    if (index.column() == kWidth && role == Qt::EditRole) {
        SetWidth(row, value.toInt());
        return true;
    }
    return false;
}

Qt::ItemFlags TrackGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCheck) flags |= Qt::ItemIsUserCheckable;
    if (index.column() == kWidth) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TrackGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString();
    if (section > kCheck && section < kColumnCount && kColumnCaptions[section])
        return LocalizedText(kColumnCaptions[section]);
    return QString();
}

// --- Header ----------------------------------------------------------------------------------

TrackGridHeader::TrackGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
}

void TrackGridHeader::SetChecked(bool checked) {
    m_checked = checked;
    viewport()->update();
}

void TrackGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != TrackGridModel::kCheck) return;
    QStyleOptionButton box;
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    box.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

bool TrackGridHeader::OnCheckBox(QMouseEvent* event, bool toggle) {
    if (logicalIndexAt(event->position().toPoint()) != TrackGridModel::kCheck) return false;
    if (toggle) SetChecked(!m_checked);
    emit CheckBoxEvent(m_checked);
    return true;
}

void TrackGridHeader::mousePressEvent(QMouseEvent* event) {
    if (!OnCheckBox(event, false)) QHeaderView::mousePressEvent(event);
}

void TrackGridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (!OnCheckBox(event, true)) QHeaderView::mouseReleaseEvent(event);
}

void TrackGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!OnCheckBox(event, false)) QHeaderView::mouseDoubleClickEvent(event);
}

// --- Track grid ------------------------------------------------------------------------------

CTrackObjGridListWnd::CTrackObjGridListWnd(QWidget* parent)
    : QTableView(parent), m_model(new TrackGridModel(this)), m_header(new TrackGridHeader(this)) {
    setObjectName(IdName(kCtlTrackGrid));
    setHorizontalHeader(m_header);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    setItemDelegateForColumn(TrackGridModel::kName, new NameDelegate(this));
    setItemDelegateForColumn(TrackGridModel::kWidth, new WidthDelegate(this));
    setItemDelegateForColumn(TrackGridModel::kReport, new ReportDelegate(this));
    verticalHeader()->setFixedWidth(20);
    for (int column = 0; column < TrackGridModel::kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
    m_header->setSectionResizeMode(TrackGridModel::kCheck, QHeaderView::Fixed);
    connect(m_header, &TrackGridHeader::CheckBoxEvent, this, [this](bool checked) {
        m_model->SetAllChecked(checked);
        FireDisplayToggle();
    });
    connect(m_model, &TrackGridModel::InputComplete, this, &CTrackObjGridListWnd::OnInputComplete);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CTrackObjGridListWnd::SelectionChanged);
}

void CTrackObjGridListWnd::Fill() {
    CWaitCursor wait;
    m_model->Fill();
    m_header->SetChecked(true);
}

void CTrackObjGridListWnd::Clear() {
    m_model->Clear();
}

wivLine_C* CTrackObjGridListWnd::GetFocusedTrack() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->GetTrack(current.row()) : nullptr;
}

int CTrackObjGridListWnd::GetSelectedTracks(std::vector<wivLine_C*>& list) const {
    list.clear();
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows) {
        if (wivLine_C* line = m_model->GetTrack(row.row())) list.push_back(line);
    }
    return static_cast<int>(list.size());
}

void CTrackObjGridListWnd::FocusTrack(const wivLine_C* line) {
    const int row = line ? m_model->RowOf(line) : -1;
    if (row < 0) return;
    const int column = currentIndex().isValid() ? currentIndex().column() : TrackGridModel::kName;
    selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, column));
}

QRect CTrackObjGridListWnd::RenameButtonRect(int row) const {
    return NameDelegate::ButtonRect(visualRect(m_model->index(row, TrackGridModel::kName)));
}

void CTrackObjGridListWnd::OnRenameButton(int row) {
    wivLine_C* line = m_model->GetTrack(row);
    if (!line) return;
    HideActiveMapPopups();
    CRenameDlg dialog(LineName(line).toStdU16String(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::u16string name = dialog.GetNewName();
    const char16_t* current = wivLine_GetName(line);
    if (!name.empty() && name != (current ? current : u"")) {
        SportLogLink_A* sportLog = GetSportLogLink();
        CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
        if (activity) {
            sportLog->SetName(activity, name);
            GetSportEventTrigger().Fire(kAnonymousSender,
                                        SportEvtActivityChange{kDBModEdited, nullptr});
        } else {
            // A track without an activity keeps its new name too.
            wivLine_SetName(line, name.c_str());
        }
        m_model->Refresh(row);
    }
    OnInputComplete(row);
}

bool CTrackObjGridListWnd::OpenReport(int row) {
    wivLine_C* line = m_model->GetTrack(row);
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!line || !sportLog || !sportLog->HasTrackReport()) return false;
    sportLog->OpenLineReport(line);
    return true;
}

void CTrackObjGridListWnd::ChooseColor(int row) {
    const QModelIndex cell = m_model->index(row, TrackGridModel::kColor);
    if (!m_model->GetTrack(row)) return;
    QColorDialog dialog(cell.data(Qt::EditRole).value<QColor>(), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted) m_model->SetColor(row, dialog.currentColor());
}

void CTrackObjGridListWnd::OnInputComplete(int row) {
    if (wivLine_C* line = m_model->GetTrack(row)) FireDBModified(GetKey(), kDBModEdited, line);
}

void CTrackObjGridListWnd::FireDisplayToggle() {
    const std::vector<EvtTrackDisplayCell> cells = m_model->DisplayCells();
    CEventTrigger::Instance().Fire(
        GetKey(), EvtTrackDisplayToggle{cells.data(), static_cast<int32_t>(cells.size())});
}

void CTrackObjGridListWnd::FireFocusedTrack() {
    if (wivLine_C* line = GetFocusedTrack()) FireTrackSelect(GetKey(), line);
}

bool CTrackObjGridListWnd::OnCheckCell(QMouseEvent* event) const {
    const QModelIndex index = indexAt(event->position().toPoint());
    return index.isValid() && index.column() == TrackGridModel::kCheck;
}

void CTrackObjGridListWnd::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (OnCheckCell(event)) FireDisplayToggle();
}

void CTrackObjGridListWnd::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == TrackGridModel::kName &&
        event->button() == Qt::LeftButton &&
        RenameButtonRect(index.row()).contains(event->position().toPoint())) {
        OnRenameButton(index.row());
        return;
    }
    if (index.isValid() && index.column() == TrackGridModel::kReport &&
        event->button() == Qt::LeftButton && OpenReport(index.row()))
        return;
    if (OnCheckCell(event)) FireDisplayToggle();
    FireFocusedTrack();
}

void CTrackObjGridListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == TrackGridModel::kColor &&
        event->button() == Qt::LeftButton) {
        ChooseColor(index.row());
        return;
    }
    if (OnCheckCell(event)) FireDisplayToggle();
    FireFocusedTrack();
}

void CTrackObjGridListWnd::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    FireFocusedTrack();
}

// --- Property grid ---------------------------------------------------------------------------

CTrackPropGridWnd::CTrackPropGridWnd(QWidget* parent)
    : PropGridWnd({std::begin(kPropCaptions), std::end(kPropCaptions)}, parent) {
    setObjectName(IdName(kCtlTrackPropGrid));
}

void CTrackPropGridWnd::ShowTrack(wivLine_C* line) {
    CWaitCursor wait;
    ClearValues();
    if (!line) return;
    SetValue(kName, LineName(line).toStdU16String());
    SetValue(kStart, TrackStartText(line).toStdU16String());
    SetValue(kEnd, TrackEndText(line).toStdU16String());
    TrackTimeline span;
    span.SetTrack(line);
    std::u16string trip;
    FormatDuration(span.HasSpan() ? span.GetDuration() / kSecond * kSecond : 0, &trip);
    SetValue(kTripTime, trip);
    SetValue(kTripDistance, TrackLengthText(line).toStdU16String());
}

// --- Slider ----------------------------------------------------------------------------------

CTrackSlider::CTrackSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(IdName(kCtlTrackSlider));
    setRange(0, TrackTimeline::kRange);
    setTickInterval(250);
    setTickPosition(QSlider::TicksBelow);
}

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

void CTrackSlider::NotifyPosition() {
    wivWayPoint_C* wp = FindPointAtPosition();
    if (!wp) return;
    CEventTrigger::Instance().Fire(GetKey(), EvtTrackPointSelect{wp});
    const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
    CEventTrigger::Instance().Fire(GetKey(), EvtPositionChange{wp, pos.lon, pos.lat});
}

void CTrackSlider::UpdateTimeLabel() {
    if (!m_timeLabel) return;
    std::u16string text;
    FormatDuration(GetElapsed(), &text);
    m_timeLabel->setText(QString::fromStdU16String(text));
}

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
