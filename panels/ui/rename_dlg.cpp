/*
 * Shows the old name above an edit that starts with a placeholder text, and stays open on OK until
 * something else has been typed. The accepted text is stored as the new name just before the
 * dialog closes, so a cancelled dialog leaves the new name empty.
 */
#include "panels/ui/rename_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/track_strings.h"

CRenameDlg::CRenameDlg(std::u16string oldName, QWidget* parent)
    : QDialog(parent),
      m_oldName(std::move(oldName)),
      m_oldCaption(new QLabel(this)),
      m_newCaption(new QLabel(this)),
      m_edit(new QLineEdit(this)) {
    m_oldCaption->setObjectName(QStringLiteral("1263"));
    m_newCaption->setObjectName(QStringLiteral("1264"));
    m_edit->setObjectName(QStringLiteral("1226"));
    // The map's balloon would stand over the dialog.
    HideActiveMapPopups();
    auto* old = new QLabel(QString::fromStdU16String(m_oldName), this);
    old->setObjectName(QStringLiteral("1265"));
    // Without this the label would detect markup in a name and render it as rich text.
    old->setTextFormat(Qt::PlainText);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRenameDlg::OnBnClickedOk);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_oldCaption, 0, 0);
    layout->addWidget(old, 0, 1);
    layout->addWidget(m_newCaption, 1, 0);
    layout->addWidget(m_edit, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // Selected and focused, so the first key typed replaces the placeholder.
    m_edit->setText(LocalizedText(kStrEnterName));
    m_edit->selectAll();
    m_edit->setFocus();
    ResetCaptions();
}

void CRenameDlg::ResetCaptions() {
    setWindowTitle(LocalizedText(kStrRename));
    m_oldCaption->setText(LocalizedText(kStrOldName));
    m_newCaption->setText(LocalizedText(kStrNewName));
}

void CRenameDlg::OnBnClickedOk() {
    const QString text = m_edit->text();
    // The comparison is exact: the placeholder with one blank added passes as a name.
    if (text.isEmpty() || text == LocalizedText(kStrEnterName)) {
        Prompts().Message(this, LocalizedText(kStrMustGiveName), kXmbOk | kXmbIconExclamation);
        return;
    }
    m_newName = text.toStdU16String();
    accept();
}
