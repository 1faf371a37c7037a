// In-place renaming of a tree's labels: the end of an edit goes to the tree's handler, which says
// whether the label takes the typed text.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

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
