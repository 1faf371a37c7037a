// CActivityTrackPropDlg: "Track Properties", the descriptive fields of one activity: its name,
// sport type, time zone with daylight saving, weather, attendees, start and end place and a
// note. OK stores every field, announces the change on the sport bus (1002) and the program bus
// (DBModified) and saves the sport store; Cancel stores nothing.
#pragma once

#include <QDialog>
#include <QString>

#include "app/time_zone_list.h"

class CSportTrack;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CActivityTrackPropDlg : public QDialog {
    Q_OBJECT

  public:
    // Without an activity the fields stay empty and OK does nothing.
    CActivityTrackPropDlg(CSportTrack* activity, QWidget* parent = nullptr);

    void ReloadTexts();

  private:
    void FillFields();
    // The zone entry to select: the activity's zone by name, else the first zone of its bias,
    // else the computer's own zone, else the first entry.
    int ZoneIndexFor(const std::u16string& standardName, int32_t bias) const;
    bool ValidateName();
    void OnOK();

    CSportTrack* m_activity;
    CTimeZoneList m_zones;
    QString m_name;

    QGroupBox* m_group;
    QLabel* m_nameLabel;
    QLineEdit* m_nameEdit;
    QLabel* m_zoneLabel;
    QComboBox* m_zoneList;
    QCheckBox* m_daylight;
    QLabel* m_typeLabel;
    QComboBox* m_typeList;
    QLabel* m_weatherLabel;
    QLineEdit* m_weather;
    QLabel* m_attendeeLabel;
    QLineEdit* m_attendee;
    QLabel* m_startLabel;
    QLineEdit* m_startPlace;
    QLabel* m_endLabel;
    QLineEdit* m_endPlace;
    QLabel* m_noteLabel;
    QPlainTextEdit* m_note;
};
