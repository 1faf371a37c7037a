// COptionsDlg: the "Options" dialog: units, track separation, photo time zone and binding,
// KMZ photo size, map region and server, and the UI language on its own page, and the pages
// the program adds (options_page.h). A language picked in it applies at once, also to the main
// window, and stays when the dialog is cancelled; everything else of its own page is handed to
// the toolOptions command on OK, once every added page agreed to its values and stored them.
#pragma once

#include <QDialog>
#include <vector>

#include "app/cmd_listener_key.h"
#include "app/resource_ids.h"
#include "app/time_zone_list.h"
#include "app/ui/options_page.h"

class COptionsHeightsPage;
class QComboBox;
class QTabWidget;

class COptionsDlg : public QDialog {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kUnitComboId = kCtlOptionsUnitCombo;
    static constexpr int kDmsRadioId = kCtlOptionsDmsRadio;
    static constexpr int kDegreesRadioId = kCtlOptionsDegreesRadio;
    static constexpr int kCoorFormatLabelId = kCtlOptionsCoorFormatLabel;
    static constexpr int kCoorFormatComboId = kCtlOptionsCoorFormatCombo;
    static constexpr int kCoorDatumLabelId = kCtlOptionsCoorDatumLabel;
    static constexpr int kCoorDatumComboId = kCtlOptionsCoorDatumCombo;
    static constexpr int kSeparateTrackEditId = kCtlOptionsSeparateTrackEdit;
    static constexpr int kPhotoTimeZoneComboId = kCtlOptionsPhotoTimeZoneCombo;
    static constexpr int kPhotoDaylightSavingId = kCtlOptionsPhotoDaylightSaving;
    static constexpr int kMaxDiffTimeEditId = kCtlOptionsMaxDiffTimeEdit;
    static constexpr int kGroupDistanceEditId = kCtlOptionsGroupDistanceEdit;
    static constexpr int kGroupNoteId = kCtlOptionsGroupNote;
    static constexpr int kKmzPhotoSizeEditId = kCtlOptionsKmzPhotoSizeEdit;
    static constexpr int kLanguageComboId = kCtlOptionsLanguageCombo;
    static constexpr int kChinaMapCheckId = kCtlOptionsChinaMapCheck;
    static constexpr int kMapServerComboId = kCtlOptionsMapServerCombo;
    static constexpr int kPreloadCheckId = kCtlOptionsPreloadCheck;
    static constexpr int kOkId = kCtlOk;
    static constexpr int kCancelId = kCtlCancel;

    // Shows the stored options.
    explicit COptionsDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }

    // Adds a page to every dialog made from now on, after the dialog's own page and those added
    // before (the program adds the pages of the subsystems above the shell).
    static void AddPage(OptionsPageMaker maker);
    // The dialog's pages: its own first, then the added ones, in order.
    QTabWidget* Pages() const { return m_pages; }

  private:
    void BuildControls();
    void LoadOptions();
    // The caption and every control's text in the UI language.
    void SetTexts();
    // The radio buttons of the chosen coordinate display.
    void ShowLatLng();
    void OnLanguageChanged(int index);
    void OnOK();

    QComboBox* Combo(int id) const;

    static std::vector<OptionsPageMaker>& PageMakers();

    QTabWidget* m_pages = nullptr;
    std::vector<OptionsPage_A*> m_addedPages;
    CTimeZoneList m_zones;
    COptionsHeightsPage* m_heights = nullptr;
    int m_unit = 0;
    int m_latlng = 0;
    // The sender of the language event.
    cmdListenerKey_C m_listener;
};
