/*
 * Shows the open project's category names in five numbered fields and stores them from either of
 * two buttons. OK and "Set As Default" both go through ApplyNames and stop there when it refuses a
 * name. After that OK closes the dialog, while "Set As Default" copies the project's names into
 * the options and leaves it open.
 */
#include "panels/ui/edit_category_dlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/dialog_position.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/destination_db.h"
#include "panels/destination_texts.h"

CEditCategoryDlg::CEditCategoryDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit Category Name"));
    DestinationDB& store = DestinationDB::Instance();
    auto* fields = new QGridLayout();
    for (int i = 0; i < kEditCount; ++i) {
        fields->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), this), i, 0);
        m_edits[i] = new QLineEdit(QString::fromStdU16String(store.GetCategoryName(i)), this);
        // The fields are found by consecutive ids, so the four ids after the first must stay
        // reserved for them.
        m_edits[i]->setObjectName(IdName(kCtlCategoryFirstEdit + i));
        fields->addWidget(m_edits[i], i, 1);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* setAsDefault = new QPushButton(QStringLiteral("Set As Default"), this);
    setAsDefault->setObjectName(IdName(kCtlCategorySetAsDefault));
    // Without this, Qt could make the button the dialog's default, and Enter in a name field would
    // then change the defaults for new projects.
    setAsDefault->setAutoDefault(false);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // Kept because OnSetAsDefault disables it later.
    m_cancel = buttons->findChild<QPushButton*>(IdName(kCtlCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(setAsDefault, &QPushButton::clicked, this, [this] { OnSetAsDefault(); });
    auto* row = new QHBoxLayout();
    row->addWidget(setAsDefault);
    row->addStretch(1);
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(line);
    layout->addLayout(row);
    KeepDialogPosition(this, u"CEditCategoryDlg");
}

bool CEditCategoryDlg::IsValidCategoryName(const std::u16string& text) {
    return !text.empty() && text.size() <= kMaxNameLength && IsNarrowText(text);
}

bool CEditCategoryDlg::ApplyNames() {
    // The names are gathered and checked in a first pass and stored in a second, so a bad fifth
    // name is found before the first one has been written.
    std::u16string names[kEditCount];
    for (int i = 0; i < kEditCount; ++i) {
        names[i] = m_edits[i]->text().toStdU16String();
        if (!IsValidCategoryName(names[i])) {
            Prompts().Message(this, LocalizedMessage(kStrInvalidDeviceName),
                              kXmbOk | kXmbIconExclamation);
            m_edits[i]->selectAll();
            m_edits[i]->setFocus();
            return false;
        }
    }
    DestinationDB& store = DestinationDB::Instance();
    // Only the categories the project has are renamed.
    for (int i = 0; i < kEditCount; ++i) store.SetCategoryName(i, names[i]);
    return true;
}

void CEditCategoryDlg::OnOK() {
    if (ApplyNames()) accept();
}

void CEditCategoryDlg::OnSetAsDefault() {
    if (!ApplyNames()) return;
    DestinationDB& store = DestinationDB::Instance();
    std::vector<std::u16string> names;
    const int count = store.GetCategoryCount();
    // Read back from the store rather than from the fields, so the defaults hold as many names as
    // the project has categories, even when that is not five.
    for (int id = 0; id < count; ++id) names.push_back(store.GetCategoryName(id));
    Opt_SetDefaultCategories(names);
    // The names are stored already: there is nothing left to cancel.
    m_cancel->setEnabled(false);
}
