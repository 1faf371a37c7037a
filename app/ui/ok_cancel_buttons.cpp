/*
 * Builds a dialog's pair of buttons; the short form fetches the localized texts and passes them to
 * the full one.
 */
#include "app/ui/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
    return OkCancelButtons(dialog, LocalizedText(kStrOk), LocalizedText(kStrCancel));
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& ok, const QString& cancel) {
    auto* buttons = new QDialogButtonBox(dialog);
    // addButton returns the new button, so its id can be set as the object name right here.
    buttons->addButton(ok, QDialogButtonBox::AcceptRole)->setObjectName(IdName(kCtlOk));
    buttons->addButton(cancel, QDialogButtonBox::RejectRole)->setObjectName(IdName(kCtlCancel));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
