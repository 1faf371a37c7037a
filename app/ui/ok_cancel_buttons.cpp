#include "app/ui/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/ui/localized_text.h"

namespace {

constexpr uint32_t kOkText = 61195;
constexpr uint32_t kCancelText = 61196;

}  // namespace

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(LocalizedText(kOkText), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("1"));
    buttons->addButton(LocalizedText(kCancelText), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
