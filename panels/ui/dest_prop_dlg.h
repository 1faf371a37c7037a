// CDestPropDlg_V: what the property dialogs of a destination share: the name field on top, the
// position of the placemark in the group "GPS Info" below, OK and Cancel, the refusal of a name
// (or brief) that a device cannot take, and the announcement of the change under the dialog's
// own key. A dialog adds its own rows between the name and the position and checks and writes
// its fields in OnOK.
#pragma once

#include <QDialog>
#include <string>

#include "app/resource_ids.h"
#include "store/projects/event_trigger.h"

class QGridLayout;
class QLabel;
class QLineEdit;
struct wivPOI_C;

class CDestPropDlg_V : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kLatitudeId = kCtlDestPropLatitude;
    static constexpr int kLatitudeLabelId = kCtlDestPropLatitudeLabel;
    static constexpr int kLongitudeId = kCtlDestPropLongitude;
    // Modes: edit announces only a change, new announces the placemark whatever happened.
    enum { kEditMode = 0, kNewMode = 1 };

    QLineEdit* NameEdit() const { return m_name; }
    int32_t SenderKey() const { return m_events.Get(); }

  protected:
    CDestPropDlg_V(wivPOI_C* poi, int mode, QWidget* parent);

    // The rows of the dialog's own fields: label in column 0, field in column 1, from row 1.
    QGridLayout* Fields() const { return m_fields; }
    // Puts the position group and the buttons under the fields, shows the destination's name
    // (selected, with the focus) and position, and sets the texts. Called once the fields are
    // in place.
    void Finish();
    // OK: checks and writes; the dialog stays open when it refuses.
    virtual void OnOK() = 0;

    // The name field's text, and the placemark's name ("" without one).
    std::u16string Name() const;
    std::u16string CurrentName() const;
    // Writes the name when it differs from the placemark's; whether it wrote it.
    bool WriteName(const std::u16string& name);
    // Message kStrInvalidDeviceName, then the field's whole text selected and focused.
    void Refuse(QLineEdit* field);
    // DBModified for the placemark when something was written or the dialog is in new mode.
    void Announce(bool modified);

    wivPOI_C* m_poi;
    int m_mode;

  private:
    void ShowPosition();

    QGridLayout* m_fields;
    QLineEdit* m_name;
    QLabel* m_latitude;
    QLabel* m_longitude;
    CEventKey m_events;
};
