// CFinderProgDlg: renames a destination under the rule of a device's finder items (1 to 10
// letters A to Z, a to z and spaces) and shows its position.
#pragma once

#include "panels/ui/dest_prop_dlg.h"

class CFinderProgDlg : public CDestPropDlg_V {
    Q_OBJECT

  public:
    static constexpr int kMaxNameLength = 10;

    CFinderProgDlg(wivPOI_C* poi, int mode, QWidget* parent);

  protected:
    void OnOK() override;
};
