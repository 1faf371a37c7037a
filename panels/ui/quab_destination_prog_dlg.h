// CQuabDestinationProgDlg: the short form of the destination property dialog, with the name
// (1 to 7 characters a device can show) and the position only.
#pragma once

#include "panels/ui/dest_prop_dlg.h"

class CQuabDestinationProgDlg : public CDestPropDlg_V {
    Q_OBJECT

  public:
    static constexpr int kMaxNameLength = 7;

    // Without a placemark the fields are empty and OK writes nothing; alwaysAnnounce announces
    // the placemark also when its name stayed.
    CQuabDestinationProgDlg(wivPOI_C* poi, int alwaysAnnounce, QWidget* parent);

    // Writes a changed valid name (a refused one is reported); whether it wrote one.
    bool ApplyName();

  protected:
    void OnOK() override;

  private:
    static bool IsValidName(const std::u16string& name);
};
