/*
 * Edits one activity's descriptive fields in a modal form. The constructor loads the zone table,
 * lays out the widgets and then runs ReloadTexts and FillFields, in that order, because FillFields
 * selects from the sport list that ReloadTexts builds. Combo entries show a display text and carry
 * the stored value, a sport type or a zone's standard name, as item data, so reading back never
 * depends on the language. OnOK takes the name through ValidateName and m_name, and reads the
 * other fields straight from their widgets. The activity is not touched before that check passes.
 */
#include "sportviews/ui/activity_track_prop_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/resource_ids.h"
#include "app/sport_events.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "platform/time_zones.h"
#include "sport/calendar/sport_obj.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/save_sport_log.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_records.h"

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Empty when the platform offers no time zone source.
std::u16string SystemZoneName() {
    platform::TimeZoneSource* source = platform::GetTimeZoneSource();
    return source ? source->SystemZoneId() : std::u16string();
}

}  // namespace

CActivityTrackPropDlg::CActivityTrackPropDlg(CSportTrack* activity, QWidget* parent)
    : QDialog(parent),
      m_activity(activity),
      m_group(Named(new QGroupBox(this), kCtlActivityPropGroup)),
      m_nameLabel(Named(new QLabel(this), kCtlActivityPropNameLabel)),
      m_nameEdit(Named(new QLineEdit(this), kCtlActivityPropName)),
      m_zoneLabel(Named(new QLabel(this), kCtlActivityPropZoneLabel)),
      m_zoneList(Named(new QComboBox(this), kCtlActivityPropZone)),
      m_daylight(Named(new QCheckBox(this), kCtlActivityPropDaylight)),
      m_typeLabel(Named(new QLabel(this), kCtlActivityPropTypeLabel)),
      m_typeList(Named(new QComboBox(this), kCtlActivityPropType)),
      m_weatherLabel(Named(new QLabel(this), kCtlActivityPropWeatherLabel)),
      m_weather(Named(new QLineEdit(this), kCtlActivityPropWeather)),
      m_attendeeLabel(Named(new QLabel(this), kCtlActivityPropAttendeesLabel)),
      m_attendee(Named(new QLineEdit(this), kCtlActivityPropAttendees)),
      m_startLabel(Named(new QLabel(this), kCtlActivityPropStartLabel)),
      m_startPlace(Named(new QLineEdit(this), kCtlActivityPropStart)),
      m_endLabel(Named(new QLabel(this), kCtlActivityPropEndLabel)),
      m_endPlace(Named(new QLineEdit(this), kCtlActivityPropEnd)),
      m_noteLabel(Named(new QLabel(this), kCtlActivityPropNoteLabel)),
      m_note(Named(new QPlainTextEdit(this), kCtlActivityPropNote)) {
    // Must come before FillFields, which lists these records and looks the activity's zone up
    // among them.
    m_zones.Load();
    auto* grid = new QGridLayout(m_group);
    // Top to bottom order of the form. The daylight box brings its own text, so it has no label
    // and leaves column 0 of its row empty.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {m_nameLabel, m_nameEdit},    {m_typeLabel, m_typeList},   {m_zoneLabel, m_zoneList},
        {nullptr, m_daylight},        {m_weatherLabel, m_weather}, {m_attendeeLabel, m_attendee},
        {m_startLabel, m_startPlace}, {m_endLabel, m_endPlace},    {m_noteLabel, m_note},
    };
    int row = 0;
    for (const auto& [label, field] : rows) {
        if (label) grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // After the loop row is 9, so row 8, the note, takes the spare height when the dialog grows.
    grid->setRowStretch(row - 1, 1);
    m_note->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group, 1);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CActivityTrackPropDlg::OnOK);
    layout->addWidget(buttons);
    setSizeGripEnabled(true);
    resize(560, 520);

    ReloadTexts();
    FillFields();
}

void CActivityTrackPropDlg::ReloadTexts() {
    setWindowTitle(LocalizedText(kStrTrackPropertiesTitle));
    m_group->setTitle(LocalizedText(kStrTrackInformation));
    m_nameLabel->setText(LocalizedText(kStrTrackNameLabel));
    m_typeLabel->setText(LocalizedText(kStrSportTypeLabel));
    m_zoneLabel->setText(LocalizedText(kStrTimeZoneLabel));
    m_daylight->setText(LocalizedText(kStrActivityDaylightSaving));
    m_weatherLabel->setText(LocalizedText(kStrActivityWeatherLabel));
    m_attendeeLabel->setText(LocalizedText(kStrActivityAttendeesLabel));
    m_startLabel->setText(LocalizedText(kStrActivityStartPlaceLabel));
    m_endLabel->setText(LocalizedText(kStrActivityEndPlaceLabel));
    m_noteLabel->setText(LocalizedText(kStrNoteLabel));
    // Clearing the list loses the selection, so it is kept by position, which relies on the types
    // coming in the same order each time. On the first call it is -1: Qt selects the first entry
    // added to an empty box, and restoring -1 undoes that.
    const int selected = m_typeList->currentIndex();
    m_typeList->clear();
    for (const int32_t type : SportTypesInListOrder())
        m_typeList->addItem(Q(SportTypeDisplayName(type)), type);
    m_typeList->setCurrentIndex(selected);
}

// Fills the zone list first, then copies the activity's values into the widgets. Without an
// activity only the zone list is filled.
void CActivityTrackPropDlg::FillFields() {
    // Sorted by their texts, as the user looks for a zone.
    std::vector<const TimeZoneRecord*> sorted;
    // Pointers are sorted, so m_zones keeps its own order, the one ZoneIndexFor goes by when it
    // looks for a bias.
    for (const TimeZoneRecord& record : m_zones.Records()) sorted.push_back(&record);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->displayName < b->displayName; });
    m_zoneList->clear();
    for (const TimeZoneRecord* record : sorted)
        m_zoneList->addItem(Q(record->displayName), Q(record->standardName));
    if (!m_activity) return;

    m_nameEdit->setText(Q(m_activity->GetName()));
    m_typeList->setCurrentIndex(m_typeList->findData(m_activity->GetSportType()));
    int32_t bias = 0;
    bool daylight = false;
    std::u16string standardName;
    m_activity->GetTimeZone(bias, daylight, standardName);
    // An activity that names no zone is offered the computer's zone ahead of any match by bias; OK
    // then stores that choice with it.
    if (standardName.empty()) standardName = SystemZoneName();
    m_zoneList->setCurrentIndex(ZoneIndexFor(standardName, bias));
    m_daylight->setChecked(daylight);
    m_weather->setText(Q(m_activity->GetWeather()));
    m_attendee->setText(Q(m_activity->GetAttendee()));
    m_startPlace->setText(Q(m_activity->GetStartPlace()));
    m_endPlace->setText(Q(m_activity->GetEndPlace()));
    m_note->setPlainText(Q(m_activity->GetNote()));
}

// Works in two stages: finds a display name in m_zones, then looks for that text in the combo box,
// whose sorted order differs from the table's. A name match beats a bias match even when the two
// disagree.
int CActivityTrackPropDlg::ZoneIndexFor(const std::u16string& standardName, int32_t bias) const {
    std::u16string noted;
    for (const TimeZoneRecord& record : m_zones.Records()) {
        if (record.standardName == standardName) noted = record.displayName;
    }
    if (noted.empty()) {
        for (const TimeZoneRecord& record : m_zones.Records()) {
            // Several zones can share a bias; the first in table order is taken.
            if (record.tzi.bias == bias) {
                noted = record.displayName;
                break;
            }
        }
    }
    if (noted.empty()) {
        const std::u16string own = SystemZoneName();
        for (const TimeZoneRecord& record : m_zones.Records()) {
            if (record.standardName == own) noted = record.displayName;
        }
    }
    const int count = m_zoneList->count();
    // -1 selects nothing and is returned only for an empty list; with entries present the fallback
    // is the first one.
    if (noted.empty() || count == 0) return count > 0 ? 0 : -1;
    // The search starts after the first entry and comes round to it last.
    for (int step = 1; step <= count; ++step) {
        // With 3 entries the indexes tried are 1, 2, 0.
        const int index = step % count;
        if (m_zoneList->itemText(index).startsWith(Q(noted), Qt::CaseInsensitive)) return index;
    }
    return 0;
}

// Leaves the text in m_name for OnOK as well as judging it. Only an empty text is refused, with a
// message; spaces count as a name.
bool CActivityTrackPropDlg::ValidateName() {
    m_name = m_nameEdit->text();
    if (!m_name.isEmpty()) return true;
    Prompts().Message(this, LocalizedText(kStrMustGiveName), kXmbOk);
    return false;
}

// A refused name returns before anything is stored and puts the focus back in the name field, so
// the other entries survive.
void CActivityTrackPropDlg::OnOK() {
    if (!m_activity) return;
    if (!ValidateName()) {
        m_nameEdit->setFocus();
        return;
    }
    m_activity->SetName(m_name.toStdU16String());
    m_activity->SetSportType(m_typeList->currentData().toInt());
    // The entry's data is the standard name, the key Find expects; the text shown would not do. A
    // name that is not found is stored with bias 0.
    const std::u16string zone = m_zoneList->currentData().toString().toStdU16String();
    const platform::TimeZoneInfo* info = m_zones.Find(zone);
    m_activity->SetTimeZone(info ? info->bias : 0, m_daylight->isChecked(), zone);
    m_activity->SetWeather(m_weather->text().toStdU16String());
    m_activity->SetAttendee(m_attendee->text().toStdU16String());
    m_activity->SetStartPlace(m_startPlace->text().toStdU16String());
    m_activity->SetEndPlace(m_endPlace->text().toStdU16String());
    m_activity->SetNote(m_note->toPlainText().toStdU16String());

    wivLine_C* line = m_activity->GetLine();
    // Fired only after all the setters: the activity tree answers an edit by refilling itself from
    // the activities' current names and sport types, so an earlier event would show old values.
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtActivityChange{kDBModEdited, line});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModEdited, line});
    SaveSportLog(this);
    accept();
}
