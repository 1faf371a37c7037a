// The "Configure GPS module" dialog: how the program reaches the logger, the logger's settings
// and memory use as read from it, the four logging profiles and the memory-full behaviour, all
// written through the logger's configure command. How the criteria are shown depends on the
// model: the preset models pick them from lists, the 720 group counts tenths of a metre (shown
// in feet on a device that counts in feet) and offers automatic logging, the others take plain
// numbers.
#pragma once

#include <QDialog>
#include <array>

#include "app/data_log_option.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
struct LoggerDeviceInfo;

class CGPSConfigDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CGPSConfigDlg(QWidget* parent);

    // Reads the logger, then shows the dialog modally; what the dialog ends with. A model without
    // settings ends it at once, accepted.
    int DoModal();
    // The opening steps without showing the dialog; false when the dialog ended at once.
    bool InitDialog();
    // Reads the logger into info and fills the dialog from it; false when the dialog ended.
    bool ReadDevice(LoggerDeviceInfo& info);

  private:
    enum class Group { kPreset, k720, kPlain };

    Group ModelGroup() const;
    DataLogOption_S& Profile() { return m_profiles[static_cast<size_t>(m_profile)]; }
    void ShowProfile();
    // Takes the current profile from the controls; false (with a message) when a chosen
    // criterion is out of range.
    bool CollectProfile();
    void ShowDeviceStatus(const LoggerDeviceInfo& info);
    void UpdateConnection();
    void UpdateMemory();
    void SetMemoryText(const QString& percent);
    void OnConnect();
    void OnProfile(int profile);
    void OnCriterion(int criterion);
    void OnFullMode(int mode);
    // OK and Apply: false when the dialog stays as it is.
    bool Apply();

    bool m_autoScan;
    bool m_deviceRead = false;
    // Nothing turns it on; it travels with the command.
    bool m_hotStart = false;
    bool m_nameSupported = false;
    int m_profile;
    int m_fullMode = 1;
    // The stored profiles as the dialog edits them; OK hands them to the command that stores.
    DataLogOptionArray m_profiles;
    bool m_presetModel = false;
    bool m_720Model = false;
    bool m_lv83Daze = false;
    bool m_feet = false;
    int m_memoryPercent = 0;

    QRadioButton* m_autoRadio;
    QRadioButton* m_manualRadio;
    QLabel* m_portLabel;
    QComboBox* m_ports;
    QPushButton* m_reset;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    std::array<QRadioButton*, 4> m_profileRadios;
    // Auto, time, distance.
    std::array<QRadioButton*, 3> m_criteria;
    QLineEdit* m_time;
    QLineEdit* m_distance;
    QLabel* m_distanceUnit;
    QComboBox* m_timePresets;
    QComboBox* m_distancePresets;
    QLabel* m_deviceTime;
    QLabel* m_deviceDistance;
    QLabel* m_deviceDistanceUnit;
    QLabel* m_deviceAuto;
    QLabel* m_fullLabel;
    QRadioButton* m_overwrite;
    QRadioButton* m_stop;
    QLabel* m_memory;
    QProgressBar* m_memoryBar;
};

// The main window's "Config GPS...": a removable drive with "update.xml" in its root marks a
// device whose settings this dialog cannot change, and the user is told so instead.
void RunGpsConfig(QWidget* owner);
