// In-place renaming of a tree's labels: the end of an edit goes to the tree's handler, which says
// whether the label takes the typed text.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QTreeWidget;

class LabelEditDelegate : public QStyledItemDelegate {
  public:
    // handler (the edited item's index, the typed text) -> true when the label takes the text.
    using EndEdit = std::function<bool(const QModelIndex&, const QString&)>;

    LabelEditDelegate(QObject* parent, EndEdit handler);

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  private:
    EndEdit m_handler;
};

// Makes the tree a single-column, headerless tree of one selected item at a time, without
// dragging, whose labels are renamed in place (a click on the selected item or the edit key)
// through the handler.
void SetUpLabelTree(QTreeWidget* tree, LabelEditDelegate::EndEdit handler);
