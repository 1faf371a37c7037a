#include "app/ui/label_edit_delegate.h"

#include <QLineEdit>
#include <utility>

LabelEditDelegate::LabelEditDelegate(QObject* parent, EndEdit handler)
    : QStyledItemDelegate(parent), m_handler(std::move(handler)) {}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit && m_handler(index, edit->text()))
        QStyledItemDelegate::setModelData(editor, model, index);
}
