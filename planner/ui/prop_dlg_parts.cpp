/*
 * Appends the closing rows of a dialog to its layout, so callers add their own fields first. The
 * dialog is parent to every widget made here and deletes them; the pointers returned are only for
 * use while it lives.
 */
#include "planner/ui/prop_dlg_parts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "planner/ui/planner_texts.h"

QFrame* AddSeparatorAndButtons(QDialog& dialog, QVBoxLayout& top) {
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    top.addWidget(line);

    // The box places its buttons by role in the order of the platform's style, not in the order
    // they are added.
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok =
        buttons->addButton(QString::fromUtf8(plannertext::kOk), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QString::fromUtf8(plannertext::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    top.addWidget(buttons);
    return line;
}

QPlainTextEdit* AddDescriptionAndButtons(QDialog& dialog, QVBoxLayout& top) {
    top.addWidget(new QLabel(QString::fromUtf8(plannertext::kDescription), &dialog));
    auto* description = new QPlainTextEdit(&dialog);
    description->setObjectName(QStringLiteral("description"));
    // Stretch 1 lets the text box take the height gained when the dialog grows.
    top.addWidget(description, 1);
    AddSeparatorAndButtons(dialog, top);
    return description;
}
