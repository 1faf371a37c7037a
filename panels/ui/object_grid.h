// The grids of the list pages and the track selection: one project object a row, the focused
// row's object announced when a mouse button or key is let go, the selected rows' objects in row
// order, and cells that hold a button (an ellipsis at the right end of a text, or a whole-cell
// button). The checked grids add a check box to each row in the first column, with one in the
// header over them that sets every row.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <map>
#include <vector>

#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"

struct wivObject_C;

// Rows of objects; the columns are the subclass's.
class ObjectRowsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows.
    void SetObjects(std::vector<wivObject_C*> objects);
    // Takes the object's row out (its record is going away).
    void RemoveObject(const wivObject_C* object);
    wivObject_C* GetObject(int row) const;
    int RowOf(const wivObject_C* object) const;
    int rowCount(const QModelIndex& parent = {}) const override;

  protected:
    const std::vector<wivObject_C*>& Objects() const { return m_objects; }

  private:
    std::vector<wivObject_C*> m_objects;
};

// Rows of objects with a check box each in the first column. The check states belong to the
// objects: a refill keeps the state of an object listed before and checks a new one.
class CheckedRowsModel : public ObjectRowsModel {
    Q_OBJECT

  public:
    static constexpr int kCheck = 0;

    using ObjectRowsModel::ObjectRowsModel;

    // Replaces the rows, keeping the check states of the objects listed before; new ones are
    // checked. SetObjects alone keeps every state it knows for the next such fill.
    void SetCheckedObjects(std::vector<wivObject_C*> objects);
    // No rows, and no check states kept.
    void Clear();
    // Takes the object's row and check state out.
    void RemoveCheckedObject(const wivObject_C* object);
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    void SetAllChecked(bool checked);
    // The checked rows, top to bottom.
    std::vector<int> CheckedRows() const;
    // Per row: its object and whether it is checked.
    virtual std::vector<EvtTrackDisplayCell> DisplayCells() const;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  protected:
    bool IsCheckedObject(const wivObject_C* object) const;
    // What a cell right of the check column shows.
    virtual QVariant CellData(const QModelIndex& index, int role) const = 0;
    // An edit of such a cell; false when the cell takes none.
    virtual bool SetCellData(const QModelIndex& index, const QVariant& value, int role) {
        (void)index, (void)value, (void)role;
        return false;
    }

  private:
    std::map<const wivObject_C*, bool> m_checked;
};

// A cell button: with text, the ellipsis button at the right end of the cell's text; without,
// a button over the whole cell showing the cell's text, enabled while enabled() says so.
class ButtonCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    ButtonCellDelegate(bool besideText, std::function<bool()> enabled, QObject* parent);
    static QRect ButtonRect(const QRect& cell, bool besideText);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    bool m_besideText;
    std::function<bool()> m_enabled;
};

class ObjectGridView : public QTableView {
    Q_OBJECT

  public:
    ObjectGridView(ObjectRowsModel* model, QWidget* parent);

    wivObject_C* GetFocused() const;
    // The objects of the selected rows, top to bottom; their count.
    int GetSelected(std::vector<wivObject_C*>& list) const;
    // The same as the type of the objects the grid lists.
    template <class Object>
    int GetSelectedAs(std::vector<Object*>& list) const {
        std::vector<wivObject_C*> objects;
        GetSelected(objects);
        list.clear();
        for (wivObject_C* object : objects) list.push_back(static_cast<Object*>(object));
        return static_cast<int>(list.size());
    }
    // Focuses and selects every row of the object; false when it is not listed.
    bool Focus(const wivObject_C* object);
    int32_t GetKey() const { return m_key.Get(); }
    ObjectRowsModel* RowsModel() const { return m_rows; }

  signals:
    void SelectionChanged();

  protected:
    // A mouse button or key was let go with a row focused.
    virtual void OnFocusedRelease(wivObject_C* object) = 0;
    // A left click on a cell button (ButtonCellDelegate); true when it was handled.
    virtual bool OnCellButton(const QModelIndex& index, const QPoint& at) {
        (void)index, (void)at;
        return false;
    }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    ObjectRowsModel* m_rows;
    CEventKey m_key;
};

// The header of a checked grid, with a check box over the check column.
class TrackGridHeader : public QHeaderView {
    Q_OBJECT

  public:
    explicit TrackGridHeader(QWidget* parent);
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked);

  signals:
    // A mouse press, release or double click on the check box; the state is the header's after it.
    void CheckBoxEvent(bool checked);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool OnCheckBox(QMouseEvent* event, bool toggle);
    bool m_checked = true;
};

// An object grid over checked rows: the header's check box gives every row its state; a press
// or release on a row's check box, and every event of the header's, is told to the subclass
// after it took effect.
class CheckedGridView : public ObjectGridView {
    Q_OBJECT

  public:
    CheckedGridView(CheckedRowsModel* model, QWidget* parent);

    CheckedRowsModel* CheckedModel() const { return m_checkedRows; }
    TrackGridHeader* GetHeader() const { return m_header; }

  signals:
    // A check state changed (a row's, or every row's from the header).
    void ChecksChanged();

  protected:
    // After a click on a check box, a row's or the header's.
    virtual void OnCheckClick() {}
    // Tells the maps which of the rows' lines to show.
    void FireDisplayToggle();
    bool OnCheckCell(QMouseEvent* event) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    CheckedRowsModel* m_checkedRows;
    TrackGridHeader* m_header;
};
