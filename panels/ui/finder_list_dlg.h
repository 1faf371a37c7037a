// CFinderListDlg: the "Finder List" page of the main window's panel tabs: the open project's
// destinations with their names and positions, written into the device as its finder points,
// with the finder item dialog for the focused one and their removal (through the removeObject
// command). While its page is hidden it only notes that it owes a refresh.
#pragma once

#include "app/resource_ids.h"
#include "panels/ui/dest_pane.h"

class CFinderListDlg : public DestinationPane {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kPropertiesId = kCtlDestProperties;
    static constexpr int kRemoveId = kCtlDestRemove;
    static constexpr int kWriteId = kCtlDestWrite;
    explicit CFinderListDlg(QWidget* parent = nullptr);
    ~CFinderListDlg() override;

    // What the main window makes its "Finder List" page with.
    static FramePaneFactory Factory() { return FactoryOf<CFinderListDlg>(); }

    void UpdateControls() override;
    void OnWriteToDevice() override;

  protected:
    void SetTexts() override;
    void RunPropertyDialog(wivPOI_C* poi) override;
};
