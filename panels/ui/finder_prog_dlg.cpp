/*
 * Adds no rows of its own to the shared property dialog, only a stricter name check.
 */
#include "panels/ui/finder_prog_dlg.h"

#include <QLineEdit>

#include "panels/destination_texts.h"

CFinderProgDlg::CFinderProgDlg(wivPOI_C* poi, int mode, QWidget* parent)
    : CDestPropDlg_V(poi, mode, parent) {
    setSizeGripEnabled(true);
    Finish();
}

void CFinderProgDlg::OnOK() {
    const std::u16string name = Name();
    if (name.empty() || name.size() > kMaxNameLength || !IsLettersOrSpace(name)) {
        Refuse(NameEdit());
        return;
    }
    // WriteName runs first, and its result tells Announce whether the name changed.
    Announce(WriteName(name));
    accept();
}
