/*
 * Asks which datum a report is exported in, with three radio buttons of which none is chosen at
 * first. One index ties it together: it selects the id, the text and the button, and GetChoice
 * returns it. The export button goes through OnExport, which accepts the dialog only once a choice
 * is made, while Cancel rejects it directly.
 */
#include "app/ui/export_report_check_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

namespace {

// Both arrays share one order, which is also the meaning of GetChoice: 0 for WGS1984, 1 for the
// user's datum, 2 for both. They have to be changed together.
constexpr int kChoiceIds[3] = {kCtlReportDatumWgs84, kCtlReportDatumUser, kCtlReportDatumBoth};
constexpr const char* kChoiceTexts[3] = {"WGS1984", "User defined datum", "Both of all"};

}  // namespace

CExportReportCheckDlg::CExportReportCheckDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Chose datum to export"));
    auto* layout = new QVBoxLayout(this);
    for (int choice = 0; choice < 3; ++choice) {
        m_buttons[choice] = new QRadioButton(QString::fromLatin1(kChoiceTexts[choice]), this);
        m_buttons[choice]->setObjectName(QString::number(kChoiceIds[choice]));
        layout->addWidget(m_buttons[choice]);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Export..."), QDialogButtonBox::AcceptRole)
        ->setObjectName(IdName(kCtlOk));
    buttons->addButton(LocalizedText(kStrCancel), QDialogButtonBox::RejectRole)
        ->setObjectName(IdName(kCtlCancel));
    // Connected to OnExport rather than to accept, so that the button cannot close the dialog
    // without a choice.
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportReportCheckDlg::OnExport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Radio buttons with the same parent exclude each other, so at most one is checked; -1 means none
// is yet.
int CExportReportCheckDlg::GetChoice() const {
    for (int choice = 0; choice < 3; ++choice) {
        if (m_buttons[choice]->isChecked()) return choice;
    }
    return -1;
}

void CExportReportCheckDlg::OnExport() {
    if (GetChoice() < 0) {
        Prompts().Message(this,
                          QStringLiteral("Please chose one of the following coordinate datum"),
                          kXmbOk | kXmbIconExclamation);
        // The dialog stays open after the message, so the user can choose and try again.
        return;
    }
    accept();
}
