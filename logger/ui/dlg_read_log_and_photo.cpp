/*
 * Lets the user choose between reading the log alone and reading it with a folder of photos. The
 * two radio buttons steer whether the folder row can be used, and OnOk copies the answer into
 * m_photoFolder and m_importPhotos, which callers read once the dialog is accepted.
 */
#include "logger/ui/dlg_read_log_and_photo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

CDlgReadLogAndPhoto::CDlgReadLogAndPhoto(QWidget* parent)
    : QDialog(parent),
      m_logOnly(new QRadioButton(LocalizedText(kStrReadLogOnly), this)),
      m_withPhotos(new QRadioButton(LocalizedText(kStrReadLogAndPhotos), this)),
      m_folderLabel(new QLabel(LocalizedText(kStrPhotoFolder), this)),
      m_folder(new QLineEdit(this)),
      m_browse(new QPushButton(LocalizedText(kStrBrowse), this)) {
    setWindowTitle(LocalizedText(kStrReadLog));
    setSizeGripEnabled(true);
    m_logOnly->setObjectName(IdName(kCtlReadLogOnly));
    m_withPhotos->setObjectName(IdName(kCtlReadLogWithPhotos));
    m_folderLabel->setObjectName(IdName(kCtlReadLogPhotoFolderLabel));
    m_folder->setObjectName(IdName(kCtlReadLogPhotoFolder));
    m_browse->setObjectName(IdName(kCtlReadLogBrowse));
    // Set before the signal is connected, so it does not reach EnableFolder; the constructor calls
    // that itself at the end.
    m_logOnly->setChecked(true);
    // Radio buttons with the same parent exclude each other, so watching one of them catches a
    // change of either.
    connect(m_logOnly, &QRadioButton::toggled, this, &CDlgReadLogAndPhoto::EnableFolder);
    connect(m_browse, &QPushButton::clicked, this, &CDlgReadLogAndPhoto::OnBrowse);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgReadLogAndPhoto::OnOk);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderLabel);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_logOnly);
    layout->addWidget(m_withPhotos);
    layout->addLayout(folderRow);
    layout->addStretch(1);
    layout->addWidget(buttons);
    EnableFolder();
}

void CDlgReadLogAndPhoto::EnableFolder() {
    const bool photos = m_withPhotos->isChecked();
    m_folderLabel->setEnabled(photos);
    m_folder->setEnabled(photos);
    m_browse->setEnabled(photos);
}

void CDlgReadLogAndPhoto::OnBrowse() {
    const QString folder = Prompts().ChooseFolder(this, LocalizedText(kStrSelectFolder));
    // A cancelled browse keeps the folder that was there.
    if (!folder.isEmpty()) m_folder->setText(folder);
}

void CDlgReadLogAndPhoto::OnOk() {
    // The folder's text is kept even when only the log is wanted, so ImportPhotos decides whether
    // it counts.
    m_photoFolder = m_folder->text();
    m_importPhotos = false;
    if (m_withPhotos->isChecked()) {
        // An empty folder leaves the dialog open after the message, with m_importPhotos still
        // false, so the user can choose one or go back to the log alone.
        if (m_photoFolder.isEmpty()) {
            Prompts().Message(this, LocalizedText(kStrChooseFolder), kXmbOk);
            return;
        }
        m_importPhotos = true;
    }
    accept();
}
