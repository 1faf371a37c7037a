/*
 * Puts a handler between the end of a label edit and the model: setModelData asks it first, and
 * the base class writes the text only when it agrees. SetUpLabelTree gives a tree such a delegate,
 * owned by the tree.
 */
#include "app/ui/label_edit_delegate.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <utility>

LabelEditDelegate::LabelEditDelegate(QObject* parent, EndEdit handler)
    : QStyledItemDelegate(parent), m_handler(std::move(handler)) {}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // The handler runs while the model still holds the old label, so it can compare the two.
    if (edit && m_handler(index, edit->text()))
        QStyledItemDelegate::setModelData(editor, model, index);
}

void SetUpLabelTree(QTreeWidget* tree, LabelEditDelegate::EndEdit handler) {
    tree->setColumnCount(1);
    tree->header()->hide();
    tree->setRootIsDecorated(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setDragEnabled(false);
    tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    tree->setItemDelegate(new LabelEditDelegate(tree, std::move(handler)));
}
