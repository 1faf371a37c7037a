/*
 * Shows destinations in a table whose set of columns varies from grid to grid. Fill maps each
 * shown column to its index in m_columns, builds a complete model with the destination's pointer
 * in each cell, and Show swaps that model into the view. Later queries go from a row back to its
 * destination through that pointer, so the destinations have to outlive the rows. A rating pick
 * runs from the delegate's combo to OnCellInputComplete, which updates the destination and the
 * cell and then fires an event; mouse and key releases announce the focused row.
 */
#include "panels/ui/dest_grid_list_wnd.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "panels/dest_entry.h"
#include "store/objects/poi.h"
#include "store/projects/program_events.h"
#include "store/records/object_records.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"

namespace {

// Each cell carries its destination's address under this role, so a row can be resolved from
// whichever column comes first.
constexpr int kEntryRole = Qt::UserRole + 1;
// Holds the combo index of a rating cell, not the rating: the index is 5 minus the rating.
constexpr int kRatingItemRole = Qt::UserRole + 2;
constexpr int kRatingItems = 6;
constexpr int kMaxRating = 5;

// A titleId of 0 leaves the header text blank, as in the check column, where the header draws a
// box instead.
struct ColumnSpec {
    uint32_t titleId;
    int width;
};
// Indexed by CDestGridListWnd::Column, so the rows have to keep the order of that enum.
constexpr ColumnSpec kColumnSpecs[CDestGridListWnd::kColumnCount] = {
    {0, 40},
    {kStrCategoryColumn, 80},
    {kStrNameColumn, 220},
    {kStrRatingColumn, 150},
    {kStrLatitude, 80},
    {kStrLongitude, 80},
};

// The rating pictures of the lists: the picture of rating r is "Rating_r.png" of the program's
// "Res" folder.
QIcon RatingIcon(int rating) {
    // The pictures are loaded on the first call and shared by all grids. The rating is used as an
    // index without a test, so callers have to pass 0 to 5; RatingText, in contrast, falls back to
    // the text for none.
    static QIcon icons[kRatingItems];
    static bool loaded = false;
    if (!loaded) {
        const QString folder = QString::fromStdString(ProgramResourceFolder()) + "Res/";
        for (int r = 0; r <= kMaxRating; ++r)
            icons[r] = QIcon(folder + QStringLiteral("Rating_%1.png").arg(r));
        loaded = true;
    }
    return icons[rating];
}

QString RatingText(int rating) {
    static constexpr uint32_t kTexts[kRatingItems] = {kStrRatingNone,     kStrRatingPoor,
                                                      kStrRatingFair,     kStrRatingGood,
                                                      kStrRatingVeryGood, kStrRatingExcellent};
    return LocalizedText(kTexts[rating >= 0 && rating <= kMaxRating ? rating : 0]);
}

// The rating cell: a combo of the six ratings, best first, that hands the pick to the grid.
class RatingDelegate : public QStyledItemDelegate {
  public:
    explicit RatingDelegate(CDestGridListWnd* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Item 0 is rating 5 and item 5 is rating 0, the same reversal that kRatingItemRole and
    // OnCellInputComplete use.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        for (int item = 0; item < kRatingItems; ++item)
            combo->addItem(RatingIcon(kMaxRating - item), RatingText(kMaxRating - item));
        combo->setIconSize(QSize(60, 12));
        // A pick ends the edit at once, as a pick in the grid's own combo cell does.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo] {
            // The signals are not const while createEditor is, hence the cast. The commit has to
            // come before the close, because the view forgets which cell an editor belongs to once
            // it is closed.
            auto* self = const_cast<RatingDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    // Setting the index from code does not emit activated, so opening the editor does not close it
    // again.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(kRatingItemRole).toInt());
    }
    // Leaves the model to the grid, which has to change the destination and fire the event along
    // with the cell.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        m_grid->OnCellInputComplete(index.row(), static_cast<QComboBox*>(editor)->currentIndex());
    }

  private:
    CDestGridListWnd* m_grid;
};

// The header with a check box in the check column's section.
class CheckHeader : public QHeaderView {
  public:
    // A header view made by hand does not react to clicks on its sections until this is switched
    // on.
    explicit CheckHeader(CDestGridListWnd* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {
        setSectionsClickable(true);
    }

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        // The base class may leave the painter changed, so its state is put back before the box is
        // drawn over the section.
        painter->save();
        QHeaderView::paintSection(painter, rect, section);
        painter->restore();
        if (section != m_grid->ColumnOf(CDestGridListWnd::kCheck)) return;
        QStyleOptionButton box;
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
        // Centres the box: in a section 40 wide, an indicator of 16 starts 12 from the left edge.
        box.rect = QRect(rect.x() + (rect.width() - side) / 2,
                         rect.y() + (rect.height() - side) / 2, side, side);
        box.state = QStyle::State_Enabled |
                    (m_grid->IsHeaderChecked() ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int check = m_grid->ColumnOf(CDestGridListWnd::kCheck);
        // The first test matters: without a check column check is -1, which is also what
        // logicalIndexAt returns beside the last section. A press on the check section is used up
        // here, so the base class does not treat it as a section click.
        if (check >= 0 && logicalIndexAt(event->pos()) == check) {
            m_grid->SetHeaderChecked(!m_grid->IsHeaderChecked());
            return;
        }
        QHeaderView::mousePressEvent(event);
    }

  private:
    CDestGridListWnd* m_grid;
};

}  // namespace

// The parameters come in another order than the Column enum; m_show is filled in enum order, with
// the name column always on and one flag for both coordinates.
CDestGridListWnd::CDestGridListWnd(bool checkColumn, bool ratingColumn, bool categoryColumn,
                                   bool positionColumns, QWidget* parent)
    : QTableView(parent),
      m_show{checkColumn, categoryColumn, true, ratingColumn, positionColumns, positionColumns},
      m_model(nullptr) {
    setObjectName(IdName(kCtlDestGrid));
    // The header asks ColumnOf while painting, so the map has to be valid, with -1 for every
    // column, before the header is put in.
    std::fill(std::begin(m_columns), std::end(m_columns), -1);
    setHorizontalHeader(new CheckHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // CurrentChanged opens the editor as soon as a cell gets the focus. Only rating cells are
    // editable, so only they open one.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    setWordWrap(false);
    // An empty model from the start means that m_model is not null in the methods below.
    Show(new QStandardItemModel(this));
}

// setModel gives the view a new selection model, so both connections have to be made again after
// each swap. The old model goes through deleteLater, which keeps it alive until control is back in
// the event loop.
void CDestGridListWnd::Show(QStandardItemModel* model) {
    QStandardItemModel* old = m_model;
    m_model = model;
    setModel(model);
    if (old) old->deleteLater();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CDestGridListWnd::SelectionChanged);
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Rating changes arrive here too and are left out by their column. Without a check column
        // the map holds -1, which no item's column equals.
        if (item->column() == m_columns[kCheck]) emit ChecksChanged();
    });
}

CDestGridListWnd::~CDestGridListWnd() = default;

int CDestGridListWnd::RowCount() const {
    return m_model->rowCount();
}

void CDestGridListWnd::Clear(bool redraw) {
    std::fill(std::begin(m_columns), std::end(m_columns), -1);
    m_headerChecked = false;
    Show(new QStandardItemModel(this));
    // The new model starts with an empty selection and sends no signal for it, so hosts are told
    // here.
    emit SelectionChanged();
    if (redraw) viewport()->update();
}

// The pointers have to be non-null, since Cell reads through them. An empty list still gives the
// titles and columns, unlike Clear.
void CDestGridListWnd::Fill(const std::vector<DestEntry*>& entries) {
    // The override cursor is a stack, so a return added before the end has to restore it as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_model->columnCount() > 0 || m_model->rowCount() > 0) Clear(false);
    QStringList titles;
    for (int column = 0; column < kColumnCount; ++column) {
        if (!m_show[column]) continue;
        // The number of titles so far is the next free index. With only name and rating shown,
        // name becomes 0, rating 1, and the others stay -1.
        m_columns[column] = static_cast<int>(titles.size());
        const uint32_t title = kColumnSpecs[column].titleId;
        titles << (title ? LocalizedText(title) : QString());
    }
    // The rows are made in a model of their own that the view takes when it is whole: one
    // change for the view, however long the list.
    auto* model = new QStandardItemModel(static_cast<int>(entries.size()),
                                         static_cast<int>(titles.size()), this);
    model->setHorizontalHeaderLabels(titles);
    for (size_t row = 0; row < entries.size(); ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            if (m_columns[column] >= 0)
                model->setItem(
                    static_cast<int>(row), m_columns[column],
                    Cell(entries[row], static_cast<Column>(column), static_cast<int>(row)));
        }
    }
    // Cell ticks each row it makes, so the header starts ticked to agree with them; without a
    // check column it stays false.
    m_headerChecked = m_show[kCheck];
    Show(model);
    for (int column = 0; column < kColumnCount; ++column) {
        if (m_columns[column] < 0) continue;
        setItemDelegateForColumn(m_columns[column], nullptr);
        // Widths can be set only after Show, because the header has no sections until the model is
        // in the view.
        setColumnWidth(m_columns[column], kColumnSpecs[column].width);
    }
    if (m_columns[kRating] >= 0) {
        // One delegate, owned by the grid, serves all refills.
        if (!m_ratingDelegate) m_ratingDelegate = new RatingDelegate(this);
        setItemDelegateForColumn(m_columns[kRating], m_ratingDelegate);
    }
    if (m_columns[kCheck] >= 0)
        horizontalHeader()->setSectionResizeMode(m_columns[kCheck], QHeaderView::Fixed);
    emit SelectionChanged();
    viewport()->update();
    QApplication::restoreOverrideCursor();
}

// Returns a new item that the model takes over through setItem. Text and colours are fixed at this
// moment, so a later change of g_LatLongUnit shows only after the next Fill.
QStandardItem* CDestGridListWnd::Cell(DestEntry* entry, Column column, int row) {
    auto* item = new QStandardItem();
    item->setEditable(false);
    item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry)), kEntryRole);
    switch (column) {
        case kCheck:
            item->setCheckable(true);
            item->setCheckState(Qt::Checked);
            break;
        case kCategory:
            item->setText(QString::fromStdU16String(entry->GetCategoryName()));
            break;
        case kName:
            item->setText(QString::fromStdU16String(entry->GetListText()));
            break;
        case kRating: {
            int rating = entry->GetRating();
            // A stored rating outside the scale shows as none.
            if (rating < 0 || rating > kMaxRating) rating = 0;
            item->setText(RatingText(rating));
            item->setIcon(RatingIcon(rating));
            // Rating 5 becomes item 0 and rating 0 item 5; a stored 7 was set to 0 above and so
            // selects item 5.
            item->setData(kMaxRating - rating, kRatingItemRole);
            item->setEditable(true);
            break;
        }
        case kLatitude:
        case kLongitude: {
            double latitude = 0, longitude = 0;
            entry->GetPosition(latitude, longitude);
            const bool isLatitude = column == kLatitude;
            item->setText(QString::fromStdU16String(LatLongText(
                isLatitude ? latitude : longitude,
                isLatitude ? CCoordValue::kLatitude : CCoordValue::kLongitude, g_LatLongUnit)));
            break;
        }
        case kColumnCount:
            break;
    }
    // Coordinate cells go by row and the rest by preload state. In row 3 of a destination that is
    // not preloaded, only the coordinates stand out; in row 12 of a preloaded one, all but the
    // coordinates do.
    const bool position = column == kLatitude || column == kLongitude;
    if (position ? row < kHighlightedPositionRows : entry->IsPreload())
        item->setBackground(QColor::fromRgb(kHighlight));
    return item;
}

// Gives null for a row outside the model, so callers can pass an unchecked index.
DestEntry* CDestGridListWnd::EntryOfRow(int row) const {
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) return nullptr;
    return reinterpret_cast<DestEntry*>(m_model->index(row, 0).data(kEntryRole).value<quintptr>());
}

void CDestGridListWnd::SelectByPoi(const wivObject_C* poi) {
    if (!poi) return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        DestEntry* entry = EntryOfRow(row);
        // Compares ids rather than addresses, so a different object with the same id finds the row
        // too.
        if (!entry || entry->GetPoiId() != poi->m_ownId) continue;
        // The name column exists whenever there are rows, and its cells are not editable, so
        // moving the focus there opens no rating combo.
        const QModelIndex index = m_model->index(row, m_columns[kName]);
        const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
        selectionModel()->setCurrentIndex(
            index, selected ? QItemSelectionModel::NoUpdate
                            : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
        return;
    }
}

int CDestGridListWnd::GetSelectedEntries(std::vector<DestEntry*>& list) const {
    list.clear();
    if (m_model->columnCount() == 0) return 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (selectionModel()->isRowSelected(row, QModelIndex())) list.push_back(EntryOfRow(row));
    }
    return static_cast<int>(list.size());
}

// The focused row need not be selected, so this can return a destination that GetSelectedEntries
// leaves out.
DestEntry* CDestGridListWnd::GetFocusedEntry() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? EntryOfRow(current.row()) : nullptr;
}

int CDestGridListWnd::GetCheckedEntries(std::vector<DestEntry*>& list) const {
    list.clear();
    const int check = m_columns[kCheck];
    if (check < 0) return 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Fill puts an item into every cell, so item() is not null here.
        if (m_model->item(row, check)->checkState() == Qt::Checked) list.push_back(EntryOfRow(row));
    }
    return static_cast<int>(list.size());
}

void CDestGridListWnd::SetHeaderChecked(bool checked) {
    const int check = m_columns[kCheck];
    if (check < 0) return;
    // Only this method and the refills change the flag; ticking single rows leaves it as it is.
    m_headerChecked = checked;
    {
        // Blocking the model's signals keeps itemChanged from emitting ChecksChanged once per row;
        // it is emitted once at the end.
        const QSignalBlocker quiet(m_model);
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_model->item(row, check)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // The blocked model could not tell the view about the new ticks, so the rows are repainted by
    // hand, and the header for its own box.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    emit ChecksChanged();
}

// Item 2, for example, means rating 3. Picking the stored rating again ends without a write or an
// event. Otherwise the destination is changed before the event fires, so listeners that read it
// see the new rating.
void CDestGridListWnd::OnCellInputComplete(int row, int itemIndex) {
    DestEntry* entry = EntryOfRow(row);
    if (!entry || itemIndex < 0 || itemIndex >= kRatingItems) return;
    const int rating = kMaxRating - itemIndex;
    if (rating == entry->GetRating()) return;
    entry->SetRating(rating);
    if (QStandardItem* cell = m_model->item(row, m_columns[kRating])) {
        cell->setText(RatingText(rating));
        cell->setIcon(RatingIcon(rating));
        cell->setData(itemIndex, kRatingItemRole);
    }
    CEventTrigger::Instance().Fire(m_events.Get(), EvtDBModified{kDBModEdited, entry->GetPoi()});
}

// Stays silent when no row has the focus or its destination has no placemark. SelectByPoi does not
// come through here, so a host can move the focus in answer to an event without causing another.
void CDestGridListWnd::AnnounceFocused() {
    DestEntry* entry = GetFocusedEntry();
    wivPOI_C* poi = entry ? entry->GetPoi() : nullptr;
    if (!poi) return;
    CEventTrigger::Instance().Fire(m_events.Get(), EvtObjectSelect{poi, true});
}

// Announces on every release over the grid, even when the focused row is the same as before.
void CDestGridListWnd::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    AnnounceFocused();
}

void CDestGridListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    AnnounceFocused();
}

// The base class handles the key first; by the time of the release, the press has already moved
// the focus, so the new row is announced.
void CDestGridListWnd::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    AnnounceFocused();
}
