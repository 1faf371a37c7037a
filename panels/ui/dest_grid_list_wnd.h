// CDestGridListWnd: the grid that lists destinations in the destination pages and the selection
// dialog. Which columns it shows is fixed when it is made: a check box column for picking rows
// (with a check box in its header that sets every row), the category, the name, the rating as
// a picture combo that writes a change straight into the destination, and the position. The row
// the user lands on is announced as the chosen placemark (event 8) under the grid's own key, so
// that its host and the maps follow; the grid never refreshes itself, its host refills it.
#pragma once

#include <QTableView>
#include <cstdint>
#include <vector>

#include "store/projects/event_trigger.h"

class DestEntry;
class QStandardItem;
class QStandardItemModel;
struct wivObject_C;

class CDestGridListWnd : public QTableView {
    Q_OBJECT

  public:
    // The background of the cells that stand out: the first ten rows' coordinates, and a
    // preloaded destination's other cells.
    static constexpr uint32_t kHighlight = 0xFFF1F5FA;  // RGB 241, 245, 250
    // The coordinate cells of this many first rows stand out.
    static constexpr int kHighlightedPositionRows = 10;

    enum Column { kCheck, kCategory, kName, kRating, kLatitude, kLongitude, kColumnCount };

    CDestGridListWnd(bool checkColumn, bool ratingColumn, bool categoryColumn, bool positionColumns,
                     QWidget* parent = nullptr);
    ~CDestGridListWnd() override;

    // Replaces rows and columns by the destinations in list order (the list is the caller's,
    // the destinations the store's).
    void Fill(const std::vector<DestEntry*>& entries);
    // No rows, no columns, no selection.
    void Clear(bool redraw);
    // Selects and focuses the first row of the placemark; nothing when none has it. A row that is
    // selected already only takes the focus, so that a selection of several rows stays.
    void SelectByPoi(const wivObject_C* poi);
    // The destinations of the selected rows in row order; their count.
    int GetSelectedEntries(std::vector<DestEntry*>& list) const;
    // The destination of the focused row, or null.
    DestEntry* GetFocusedEntry() const;
    // The destinations whose row check box is ticked, in row order; their count.
    int GetCheckedEntries(std::vector<DestEntry*>& list) const;
    // The header check box (false without a check column); setting it sets every row.
    bool IsHeaderChecked() const { return m_headerChecked; }
    void SetHeaderChecked(bool checked);

    // The column's index in this grid, -1 when it does not show it.
    int ColumnOf(Column column) const { return m_columns[column]; }
    int RowCount() const;
    QStandardItemModel* Model() const { return m_model; }
    int32_t SenderKey() const { return m_events.Get(); }

    // The rating combo picked item index (0 Excellent .. 5 None) for the row: writes the rating
    // when it differs from the stored one and announces it.
    void OnCellInputComplete(int row, int itemIndex);

  signals:
    // The selected rows changed (hosts enable their buttons by it).
    void SelectionChanged();
    // A row check box or the header box changed.
    void ChecksChanged();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    // Makes the model the one the view shows (the former one goes).
    void Show(QStandardItemModel* model);
    DestEntry* EntryOfRow(int row) const;
    // Event 8 with the focused row's placemark.
    void AnnounceFocused();
    QStandardItem* Cell(DestEntry* entry, Column column, int row);

    bool m_show[kColumnCount];
    int m_columns[kColumnCount];
    bool m_headerChecked = false;
    QStandardItemModel* m_model;
    class QAbstractItemDelegate* m_ratingDelegate = nullptr;
    CEventKey m_events;
};
