// COptionsDlg: the "Options" dialog: units, track separation, photo time zone and binding,
// KMZ photo size, map region and server, and the UI language. A language picked in it applies
// at once, also to the main window, and stays when the dialog is cancelled; everything else is
// handed to the toolOptions command on OK.
#pragma once

#include <QDialog>

#include "app/cmd_listener_key.h"
#include "app/time_zone_list.h"

class QComboBox;

class COptionsDlg : public QDialog {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kUnitComboId = 1138;
    static constexpr int kDmsRadioId = 1139;
    static constexpr int kDegreesRadioId = 1140;
    static constexpr int kCoorFormatLabelId = 1383;
    static constexpr int kCoorFormatComboId = 1233;
    static constexpr int kCoorDatumLabelId = 1384;
    static constexpr int kCoorDatumComboId = 1234;
    static constexpr int kSeparateTrackEditId = 1175;
    static constexpr int kPhotoTimeZoneComboId = 1145;
    static constexpr int kPhotoDaylightSavingId = 1373;
    static constexpr int kMaxDiffTimeEditId = 1172;
    static constexpr int kGroupDistanceEditId = 1179;
    static constexpr int kGroupNoteId = 1447;
    static constexpr int kKmzPhotoSizeEditId = 1169;
    static constexpr int kLanguageComboId = 1232;
    static constexpr int kChinaMapCheckId = 1259;
    static constexpr int kMapServerComboId = 1318;
    static constexpr int kPreloadCheckId = 1274;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    // Shows the stored options.
    explicit COptionsDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }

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

    CTimeZoneList m_zones;
    int m_unit = 0;
    int m_latlng = 0;
    // The sender of the language event.
    cmdListenerKey_C m_listener;
};
