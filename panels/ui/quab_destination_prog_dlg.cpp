/*
 * Checks the typed name when OK is pressed, writes it to the placemark only if it differs from the
 * current one, then tells Announce whether a write happened and closes the dialog.
 */
#include "panels/ui/quab_destination_prog_dlg.h"

#include <QLineEdit>

#include "panels/destination_texts.h"

CQuabDestinationProgDlg::CQuabDestinationProgDlg(wivPOI_C* poi, int alwaysAnnounce, QWidget* parent)
    : CDestPropDlg_V(poi, alwaysAnnounce ? kNewMode : kEditMode, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Finish();
}

bool CQuabDestinationProgDlg::IsValidName(const std::u16string& name) {
    return !name.empty() && name.size() <= kMaxNameLength && IsNarrowText(name);
}

bool CQuabDestinationProgDlg::ApplyName() {
    const std::u16string name = Name();
    if (!m_poi || name.empty() || name == CurrentName()) return false;
    if (!IsValidName(name)) {
        Refuse(NameEdit());
        return false;
    }
    return WriteName(name);
}

void CQuabDestinationProgDlg::OnOK() {
    // Tested ahead of ApplyName, whose false result would not tell a refused name from an
    // unchanged one.
    if (!IsValidName(Name())) {
        Refuse(NameEdit());
        return;
    }
    Announce(ApplyName());
    accept();
}
