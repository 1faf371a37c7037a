// The grids of the POI and route lists: one project object a row, the focused row's object
// announced when a mouse button or key is let go, the selected rows' objects in row order, and
// cells that hold a button (an ellipsis at the right end of a text, or a whole-cell button).
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

#include "store/projects/event_trigger.h"

struct wivObject_C;

// Rows of objects; the columns are the subclass's.
class ObjectRowsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows.
    void SetObjects(std::vector<wivObject_C*> objects);
    wivObject_C* GetObject(int row) const;
    int RowOf(const wivObject_C* object) const;
    int rowCount(const QModelIndex& parent = {}) const override;

  protected:
    const std::vector<wivObject_C*>& Objects() const { return m_objects; }

  private:
    std::vector<wivObject_C*> m_objects;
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
