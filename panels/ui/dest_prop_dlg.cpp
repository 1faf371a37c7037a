/*
 * Provides the common part of a placemark's property dialog: a name field, the position and the OK
 * and Cancel buttons. Construction has two steps, the constructor making the field grid and Finish
 * adding the rest and filling in the values, so further rows can be added between them. The
 * remaining methods are the pieces for handling OK: reading the name, refusing a field, storing
 * the name and announcing the change. The placemark may be null, and each method that uses it
 * checks for that.
 */
#include "panels/ui/dest_prop_dlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "panels/destination_db.h"
#include "store/objects/poi.h"
#include "store/projects/program_events.h"
#include "store/records/object_records.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"

// The grid has no parent until Finish puts it into the dialog's layout. Row 0 holds the name, so
// added rows start at 1.
CDestPropDlg_V::CDestPropDlg_V(wivPOI_C* poi, int mode, QWidget* parent)
    : QDialog(parent),
      m_poi(poi),
      m_mode(mode),
      m_fields(new QGridLayout()),
      m_name(new QLineEdit(this)),
      m_latitude(Named(new QLabel(this), kCtlDestPropLatitude)),
      m_longitude(Named(new QLabel(this), kCtlDestPropLongitude)) {
    Named(m_name, kCtlDestPropName);
    m_fields->addWidget(
        Named(new QLabel(LocalizedText(kStrNameLabel), this), kCtlDestPropNameLabel), 0, 0);
    m_fields->addWidget(m_name, 0, 1);
    m_fields->setColumnStretch(1, 1);
}

void CDestPropDlg_V::Finish() {
    setWindowTitle(LocalizedText(kStrFinderProperties));
    auto* gps = new QGroupBox(LocalizedText(kStrGpsInfo), this);
    Named(gps, kCtlDestPropGpsInfo);
    auto* position = new QGridLayout(gps);
    position->addWidget(
        Named(new QLabel(LocalizedText(kStrLatitudeLabel), gps), kCtlDestPropLatitudeLabel), 0, 0);
    position->addWidget(m_latitude, 0, 1);
    position->addWidget(
        Named(new QLabel(LocalizedText(kStrLongitudeLabel), gps), kCtlDestPropLongitudeLabel), 1,
        0);
    position->addWidget(m_longitude, 1, 1);
    position->setColumnStretch(1, 1);
    auto* line = new QFrame(this);
    Named(line, kCtlDestPropLine);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields, 1);
    layout->addWidget(gps);
    layout->addWidget(line);
    layout->addWidget(buttons);

    // Without a placemark the name stays empty, and ShowPosition leaves the coordinates blank.
    if (m_poi) {
        const DestEntry* entry = DestinationDB::Instance().FindEntry(m_poi);
        // A placemark that is no destination shows its own name.
        m_name->setText(QString::fromStdU16String(entry ? entry->GetName() : CurrentName()));
    }
    ShowPosition();
    m_name->selectAll();
    m_name->setFocus();
}

void CDestPropDlg_V::ShowPosition() {
    if (!m_poi) return;
    // As the option is set now.
    const wivGeoPos pos = wivPOI_GetGeoPos(m_poi);
    m_latitude->setText(
        QString::fromStdU16String(LatLongText(pos.lat, CCoordValue::kLatitude, g_LatLongUnit)));
    m_longitude->setText(
        QString::fromStdU16String(LatLongText(pos.lon, CCoordValue::kLongitude, g_LatLongUnit)));
}

std::u16string CDestPropDlg_V::Name() const {
    return m_name->text().toStdU16String();
}

std::u16string CDestPropDlg_V::CurrentName() const {
    // A null name becomes an empty string, as a std::u16string must not be built from a null
    // pointer.
    const char16_t* name = m_poi ? wivObj_GetName(m_poi) : nullptr;
    return name ? name : u"";
}

bool CDestPropDlg_V::WriteName(const std::u16string& name) {
    DestEntry* entry = m_poi ? DestinationDB::Instance().FindEntry(m_poi) : nullptr;
    // False means that nothing was stored, either because the placemark has no entry or because
    // the name is unchanged.
    if (!entry || name == CurrentName()) return false;
    entry->SetName(name);
    return true;
}

void CDestPropDlg_V::Refuse(QLineEdit* field) {
    Prompts().Message(this, LocalizedMessage(kStrInvalidDeviceName), kXmbOk | kXmbIconExclamation);
    // The dialog stays open, with the whole text selected so that typing replaces it.
    field->selectAll();
    field->setFocus();
}

void CDestPropDlg_V::Announce(bool modified) {
    // In kNewMode the event is sent even when modified is false; in other modes an unmodified
    // placemark stays unannounced.
    if (!m_poi || (!modified && m_mode != kNewMode)) return;
    CEventTrigger::Instance().Fire(m_events.Get(), EvtDBModified{kDBModEdited, m_poi});
}
