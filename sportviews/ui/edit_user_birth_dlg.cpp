/*
 * Shows a sport user's birth date in a date field and writes it back on OK. The constructor builds
 * the controls, then sets the texts and the date; OnOK stores, saves and closes. A null user is
 * allowed: the default date is shown and OK closes without storing.
 */
#include "sportviews/ui/edit_user_birth_dlg.h"

#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "sport/log/sport_user.h"
#include "sportviews/ui/save_sport_log.h"

CEditUserBirthDlg::CEditUserBirthDlg(CSportUser* user, QWidget* parent)
    : QDialog(parent), m_user(user), m_date(new QDateEdit(this)), m_label(new QLabel(this)) {
    Named(m_date, kCtlEditBirthDate);
    Named(m_label, kCtlEditBirthLabel);
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_date, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditUserBirthDlg::OnOK);
    layout->addWidget(buttons);
    ReloadTexts();
    FillDate();
}

void CEditUserBirthDlg::ReloadTexts() {
    setWindowTitle(LocalizedText(kStrEditBirth) + QStringLiteral("..."));
    m_label->setText(LocalizedText(kStrBirthLabel));
}

void CEditUserBirthDlg::FillDate() {
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    // Only dates that can be a birth date: none after today.
    m_date->setDateRange(QDate(1900, 1, 1), QDate::currentDate());
    const CSportDate birth = m_user ? m_user->GetBirth() : CSportDate{};
    // A zero part means no date is known, and parts that form no calendar day, such as 30
    // February, are refused too; both show the default instead.
    const QDate date(birth.year, birth.month, birth.day);
    m_date->setDate(birth.year && birth.month && birth.day && date.isValid() ? date
                                                                             : QDate(1980, 1, 1));
}

void CEditUserBirthDlg::OnOK() {
    if (m_user) {
        const QDate date = m_date->date();
        // The user must have the new date before the log is saved, or the old one would be
        // written.
        m_user->SetBirth(CSportDate{date.year(), date.month(), date.day()});
        SaveSportLog(this);
    }
    accept();
}
