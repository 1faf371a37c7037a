/*
 * Lets the user edit a private copy of the logging profiles beside the values read from the
 * connected logger, then hands the result to the configure command. RunGpsConfig screens the
 * removable drives and starts DoModal, which reads the device before the dialog is shown.
 * ReadDevice sets the model flags, the unit and the memory state that the display methods depend
 * on, so it has to run before their output fits the model. ShowProfile moves m_profiles[m_profile]
 * into the controls and CollectProfile moves it back. Apply collects, validates and sends; Connect
 * stores the port options and reads again.
 */
#include "logger/ui/gps_config_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/link/device_user_name.h"
#include "logger/link/gps_config.h"
#include "logger/link/log_distance_units.h"
#include "logger/link/log_mode.h"
#include "logger/link/logger_device_info.h"
#include "logger/session/logger_session.h"
#include "platform/removable_drives.h"

namespace {

constexpr int kMaxPort = 255;
constexpr int kMaxPeriod = 120;
// In the unit the field shows, for models not named as a 720; the two limits below are in tenths
// of a metre, so 10 to 10000 means 1 to 1000 metres.
constexpr int kMaxDistance = 1000;
constexpr int kMax720Distance = 10000;
constexpr int kMin720Distance = 10;
// The sub-model of the preset models that report themselves as a 720.
constexpr int kLv83DazeSubModel = 13;
// Both preset lists must stay in ascending order, because PresetIndex takes the first entry that
// is large enough. The numbers are also the combo texts, which CollectProfile parses back.
constexpr int kTimePresets[] = {1, 5, 10, 15, 30, 60, 120};
constexpr int kDistancePresets[] = {50, 100, 150, 300, 500, 1000};
// Beside the four profile radios.
constexpr uint32_t kProfileBitmaps[] = {kBitmapProfileGeneral, kBitmapProfileCar,
                                        kBitmapProfileCycling, kBitmapProfileHiking};
// The names, radio ids, picture ids and bitmaps are all indexed by profile number, so the four
// arrays must keep the same order.
const char* const kProfileNames[] = {"General", "Car", "Cycling", "Hiking"};
constexpr int kProfileRadioIds[] = {kCtlGpsConfigProfileGeneral, kCtlGpsConfigProfileCar,
                                    kCtlGpsConfigProfileCycling, kCtlGpsConfigProfileHiking};
constexpr int kProfilePictureIds[] = {kCtlGpsConfigPictureGeneral, kCtlGpsConfigPictureCar,
                                      kCtlGpsConfigPictureCycling, kCtlGpsConfigPictureHiking};
constexpr int kCriterionIds[] = {kCtlGpsConfigCriterionAuto, kCtlGpsConfigCriterionTime,
                                 kCtlGpsConfigCriterionDistance};
// These index kCriterionIds, criterionTexts and m_criteria alike; a change of order has to be made
// in all of them.
constexpr int kAuto = 0;
constexpr int kTime = 1;
constexpr int kDistance = 2;
const char kNoSettingsModel[] = "TQ580";

QLabel* Label(uint32_t textId, int id, QWidget* parent) {
    return Named(new QLabel(LocalizedText(textId), parent), id);
}

// The profile's picture where the program has one, else its name.
QLabel* ProfilePicture(int profile, QWidget* parent) {
    auto* label = Named(new QLabel(parent), kProfilePictureIds[profile]);
    const QPixmap picture(QString::fromStdString(BitmapResourcePath(kProfileBitmaps[profile])));
    if (picture.isNull())
        label->setText(QString::fromLatin1(kProfileNames[profile]));
    else
        label->setPixmap(picture);
    return label;
}

// The first preset not below the value; the fallback when the value is above them all.
template <size_t N>
int PresetIndex(const int (&presets)[N], int value, int fallback) {
    // A period of 20 gives index 4, the preset 30. A period of 200 is above the last preset, 120,
    // and gives the fallback.
    for (size_t i = 0; i < N; ++i) {
        if (presets[i] >= value) return static_cast<int>(i);
    }
    return fallback;
}

template <size_t N>
void FillPresets(QComboBox* combo, const int (&presets)[N]) {
    // ShowProfile fills the lists on each call, so without clearing the presets would pile up.
    combo->clear();
    for (int preset : presets) combo->addItem(QString::number(preset));
}

void Tell(QWidget* owner, uint32_t textId) {
    Prompts().Message(owner, LocalizedText(textId), kXmbOk | kXmbIconExclamation);
}

}  // namespace

// Builds the controls and connects them, but does not touch the device; InitDialog does that. The
// profiles are copied from the options here, so edits stay in the dialog until Apply.
CGPSConfigDlg::CGPSConfigDlg(QWidget* parent)
    : QDialog(parent),
      m_autoScan(Opt_GetGPSAutoScan()),
      m_profile(Opt_GetGPSLogMode()),
      m_profiles(Opt_GetGPSLogOptions()) {
    // Profile() indexes without a check, so a stored number outside the array falls back to the
    // first profile.
    if (m_profile < 0 || m_profile >= static_cast<int>(m_profiles.size())) m_profile = 0;
    setWindowTitle(LocalizedText(kStrConfigureGps));
    setSizeGripEnabled(true);

    auto* connection = Named(new QGroupBox(LocalizedText(kStrConnectionSetting), this),
                             kCtlGpsConfigConnectionGroup);
    m_autoRadio =
        Named(new QRadioButton(LocalizedText(kStrAutoScanGps), connection), kCtlGpsConfigAutoScan);
    m_manualRadio = Named(new QRadioButton(LocalizedText(kStrManualSetting), connection),
                          kCtlGpsConfigManualPort);
    m_portLabel = Label(kStrComPort, kCtlGpsConfigPortLabel, connection);
    m_ports = Named(new QComboBox(connection), kCtlGpsConfigPorts);
    // Item 0 is COM1, hence the minus one when a port is selected and the plus one when it is read
    // back.
    for (int port = 1; port <= kMaxPort; ++port)
        m_ports->addItem(QStringLiteral("COM%1").arg(port));
    auto* connect =
        Named(new QPushButton(LocalizedText(kStrConnect), connection), kCtlGpsConfigConnect);
    m_reset =
        Named(new QPushButton(LocalizedText(kStrResetDevice), connection), kCtlGpsConfigReset);
    m_nameLabel = Label(kStrUserName, kCtlGpsConfigUserNameLabel, connection);
    m_name = Named(new QLineEdit(connection), kCtlGpsConfigUserName);
    auto* connectionLayout = new QGridLayout(connection);
    connectionLayout->addWidget(m_autoRadio, 0, 0, 1, 2);
    connectionLayout->addWidget(m_manualRadio, 1, 0);
    connectionLayout->addWidget(m_portLabel, 1, 1);
    connectionLayout->addWidget(m_ports, 1, 2);
    connectionLayout->addWidget(connect, 1, 3);
    connectionLayout->addWidget(m_reset, 0, 3);
    connectionLayout->addWidget(m_nameLabel, 2, 0);
    connectionLayout->addWidget(m_name, 2, 1, 1, 3);

    auto* logging =
        Named(new QGroupBox(LocalizedText(kStrGpsLogSetting), this), kCtlGpsConfigLogGroup);
    auto* profiles = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_profileRadios[static_cast<size_t>(i)] =
            Named(new QRadioButton(logging), kProfileRadioIds[i]);
        profiles->addWidget(m_profileRadios[static_cast<size_t>(i)]);
        profiles->addWidget(ProfilePicture(i, logging));
    }
    const uint32_t criterionTexts[] = {kStrAuto, kStrLogEveryTime, kStrLogEveryDistance};
    // These radios share their parent with the profile radios. Left auto-exclusive, they would
    // join the same group and ticking a criterion would clear the chosen profile.
    for (int i = 0; i < 3; ++i) {
        auto* radio =
            Named(new QRadioButton(LocalizedText(criterionTexts[i]), logging), kCriterionIds[i]);
        // The dialog decides which one is on: a profile may have none.
        radio->setAutoExclusive(false);
        m_criteria[static_cast<size_t>(i)] = radio;
    }
    m_time = Named(new QLineEdit(logging), kCtlGpsConfigTime);
    m_distance = Named(new QLineEdit(logging), kCtlGpsConfigDistance);
    m_timePresets = Named(new QComboBox(logging), kCtlGpsConfigTimePresets);
    m_distancePresets = Named(new QComboBox(logging), kCtlGpsConfigDistancePresets);
    m_distanceUnit = Label(kStrMeters, kCtlGpsConfigDistanceUnit, logging);
    m_deviceTime = Named(new QLabel(logging), kCtlGpsConfigDeviceTime);
    m_deviceDistance = Named(new QLabel(logging), kCtlGpsConfigDeviceDistance);
    m_deviceDistanceUnit = Label(kStrMeters, kCtlGpsConfigDeviceDistanceUnit, logging);
    m_deviceAuto = Label(kStrAuto, kCtlGpsConfigDeviceAuto, logging);
    auto* loggingLayout = new QGridLayout(logging);
    loggingLayout->addLayout(profiles, 0, 0, 1, 5);
    loggingLayout->addWidget(Label(kStrLogCriteria, kCtlGpsConfigCriteriaLabel, logging), 1, 0);
    loggingLayout->addWidget(Label(kStrDeviceStatus, kCtlGpsConfigDeviceStatusLabel, logging), 1,
                             3);
    loggingLayout->addWidget(m_criteria[kAuto], 2, 0);
    loggingLayout->addWidget(m_deviceAuto, 2, 3);
    loggingLayout->addWidget(m_criteria[kTime], 3, 0);
    // The line edit and the preset list take the same grid cell, here and in the distance row;
    // ShowProfile keeps just one of the two visible.
    loggingLayout->addWidget(m_time, 3, 1);
    loggingLayout->addWidget(m_timePresets, 3, 1);
    loggingLayout->addWidget(Label(kStrSeconds, kCtlGpsConfigSecondsLabel, logging), 3, 2);
    loggingLayout->addWidget(m_deviceTime, 3, 3);
    loggingLayout->addWidget(Label(kStrSeconds, kCtlGpsConfigDeviceSecondsLabel, logging), 3, 4);
    loggingLayout->addWidget(m_criteria[kDistance], 4, 0);
    loggingLayout->addWidget(m_distance, 4, 1);
    loggingLayout->addWidget(m_distancePresets, 4, 1);
    loggingLayout->addWidget(m_distanceUnit, 4, 2);
    loggingLayout->addWidget(m_deviceDistance, 4, 3);
    loggingLayout->addWidget(m_deviceDistanceUnit, 4, 4);

    auto* memory =
        Named(new QGroupBox(LocalizedText(kStrDataLogMemory), this), kCtlGpsConfigMemoryGroup);
    m_fullLabel = Label(kStrWhenMemoryFull, kCtlGpsConfigWhenFullLabel, memory);
    m_overwrite =
        Named(new QRadioButton(LocalizedText(kStrOverwrite), memory), kCtlGpsConfigOverwrite);
    m_stop = Named(new QRadioButton(LocalizedText(kStrStopLog), memory), kCtlGpsConfigStopLog);
    m_memory = Named(new QLabel(memory), kCtlGpsConfigMemory);
    m_memoryBar = Named(new QProgressBar(memory), kCtlGpsConfigMemoryBar);
    m_memoryBar->setRange(0, 100);
    m_memoryBar->setTextVisible(false);
    auto* memoryLayout = new QGridLayout(memory);
    memoryLayout->addWidget(m_fullLabel, 0, 0, 1, 2);
    memoryLayout->addWidget(m_overwrite, 1, 0);
    memoryLayout->addWidget(m_stop, 1, 1);
    memoryLayout->addWidget(m_memory, 2, 0);
    memoryLayout->addWidget(m_memoryBar, 2, 1);

    QDialogButtonBox* buttons = OkCancelButtons(this);
    QPushButton* apply = buttons->addButton(LocalizedText(kStrApply), QDialogButtonBox::ApplyRole);
    apply->setObjectName(IdName(kCtlGpsConfigApply));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(connection);
    layout->addWidget(logging);
    layout->addWidget(memory);
    layout->addWidget(buttons);

    // The radios are connected through clicked, which setChecked does not emit, so the update
    // methods can set them without calling these handlers again.
    QObject::connect(m_autoRadio, &QRadioButton::clicked, this, [this] {
        m_autoScan = true;
        UpdateConnection();
    });
    QObject::connect(m_manualRadio, &QRadioButton::clicked, this, [this] {
        m_autoScan = false;
        UpdateConnection();
    });
    QObject::connect(connect, &QPushButton::clicked, this, &CGPSConfigDlg::OnConnect);
    for (int i = 0; i < 4; ++i) {
        QObject::connect(m_profileRadios[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                         [this, i] { OnProfile(i); });
    }
    for (int i = 0; i < 3; ++i) {
        QObject::connect(m_criteria[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                         [this, i] { OnCriterion(i); });
    }
    // Mode 0 overwrites the oldest data setting and mode 1 stops logging; m_fullMode uses the same
    // numbers.
    QObject::connect(m_overwrite, &QRadioButton::clicked, this, [this] { OnFullMode(0); });
    QObject::connect(m_stop, &QRadioButton::clicked, this, [this] { OnFullMode(1); });
    // OK closes the dialog only when Apply succeeds, so a refused entry stays on screen to be
    // corrected.
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply()) accept();
    });
    QObject::connect(apply, &QPushButton::clicked, this, [this] {
        if (!Apply()) return;
        // Shows what was really taken: letters typed beside an unticked criterion were read as 0
        // and now appear as such.
        ShowProfile();
        UpdateConnection();
    });
}

int CGPSConfigDlg::DoModal() {
    // A false result means the dialog ended before it was ever shown, so exec() must not open it.
    if (!InitDialog()) return QDialog::Accepted;
    return exec();
}

bool CGPSConfigDlg::InitDialog() {
    m_reset->hide();
    // The options count ports from 1, the combo from 0.
    m_ports->setCurrentIndex(Opt_GetGPSComPort() - 1);
    // Shown before the read so that the stored profile is in the controls even when no logger
    // answers.
    ShowProfile();
    UpdateConnection();
    LoggerDeviceInfo info;
    if (!ReadDevice(info)) return false;
    UpdateMemory();
    // The group is known only after ReadDevice has set the model flags; after a failed first read
    // it is kPlain and the automatic criterion is hidden as well.
    if (ModelGroup() != Group::k720) {
        m_criteria[kAuto]->hide();
        m_deviceAuto->hide();
    }
    return true;
}

// Connects with the stored port options, not with m_autoScan or the combo, so OnConnect has to
// store those first. A failed read still returns true: the dialog stays usable for choosing
// another port. Only the model without settings returns false.
bool CGPSConfigDlg::ReadDevice(LoggerDeviceInfo& info) {
    GpsProgress progress(kStrConnectingGps);
    progress.Start();
    GpsProgressClock clock(progress);
    LoggerSession session(clock);
    session.Init(Opt_GetGPSAutoScan() ? 1 : 0, Opt_GetGPSComPort(), GpsProgressCallback, &progress);
    const LoggerResult code = session.ReadDeviceInfo(info);
    // Closed before any message box below, so that the progress display does not stay up beside
    // it.
    progress.Close();
    const QString model = QString::fromStdU16String(info.modelName.GetBuffer());
    // Tested before the result code, so a recognised model name ends the dialog whatever the read
    // returned.
    if (model == QLatin1String(kNoSettingsModel)) {
        Tell(this, kStrDeviceNotSupported);
        // During InitDialog the dialog is not visible yet and the false result is enough to end
        // it; after Connect it is open and must be closed here.
        if (isVisible()) accept();
        return false;
    }
    if (code != kLoggerDone) {
        // Apply passes this flag on as writeToDevice, so settings confirmed after a failed read
        // are not marked for writing to the device.
        m_deviceRead = false;
        // A user who cancelled the search already knows why it ended and gets no error.
        if (!progress.WasCancelled()) ShowGpsError(code);
        UpdateConnection();
        SetMemoryText(QStringLiteral("??"));
        m_nameLabel->hide();
        m_name->hide();
        return true;
    }

    // Such a device belongs to the preset group by its sub-model, whatever name it reports.
    m_lv83Daze = session.GetSubModel() == kLv83DazeSubModel;
    m_presetModel = model == QLatin1String("LV-83");
    m_720Model = model == QLatin1String("Travo 720") || model == QLatin1String("Quorin 720");
    // These models log by one profile of their own, which the dialog then shows.
    if ((model.contains(QLatin1String("Travo 610")) || model == QLatin1String("Travo 720")) &&
        info.sportMode != -1) {
        // The result becomes the index for Profile() on the next line, so it has to be a valid
        // profile number. The device's values replace that profile in the dialog's copy only.
        m_profile = DeviceModeToLogMode(info.sportMode);
        DataLogOption_S& p = Profile();
        // Method 0 is by time and 1 by distance. Another value, such as 2, leaves the stored
        // criterion alone, while the interval and distance below are still taken over.
        if (info.logMethod == 0 || info.logMethod == 1) {
            p.periodChecked = info.logMethod == 0 ? 1 : 0;
            p.distanceChecked = info.logMethod == 1 ? 1 : 0;
            p.speedChecked = 0;
        }
        p.period = info.logInterval;
        p.distance = info.logDistance;
    }
    m_feet = info.distanceInFeet != 0;
    const QString unit = LocalizedText(m_feet ? kStrFootUnit : kStrMeters);
    m_distanceUnit->setText(unit);
    m_deviceDistanceUnit->setText(unit);
    // A negative percentage from the device counts as 0.
    m_memoryPercent = std::max(0, info.memoryUsedPercent);
    m_memoryBar->setValue(m_memoryPercent);
    SetMemoryText(QString::number(m_memoryPercent));
    m_nameSupported = info.userNameSupported == 1;
    m_nameLabel->setVisible(m_nameSupported);
    m_name->setVisible(m_nameSupported);
    if (m_nameSupported) m_name->setText(QString::fromLatin1(info.userName.GetBuffer()));
    // The title is built from the base text each time, so connecting again replaces the model name
    // instead of adding a second one.
    if (!model.isEmpty())
        setWindowTitle(LocalizedText(kStrConfigureGps) + QStringLiteral(": ") + model);
    StoreGpsPort(session);
    m_deviceRead = true;
    // The two scales run opposite ways: the device's overwrite value 1 is mode 0, and anything
    // else is mode 1. ShowProfile below ticks the radios from it.
    m_fullMode = info.overwrite == 1 ? 0 : 1;
    ShowProfile();
    UpdateConnection();
    // Has to come after ShowProfile, which writes to the same criteria and line edits: the
    // device's current values are meant to remain on screen, and the next CollectProfile takes
    // them into the profile.
    ShowDeviceStatus(info);
    return true;
}

CGPSConfigDlg::Group CGPSConfigDlg::ModelGroup() const {
    // Tested before the 720 flag because a preset device can report a 720 name and would otherwise
    // be shown as that group.
    if (m_presetModel || m_lv83Daze) return Group::kPreset;
    return m_720Model ? Group::k720 : Group::kPlain;
}

// Puts the device's values in the status column and also in the entry fields, with an asterisk at
// the active method. With method 1 and a distance of 100 on a plain model counting in metres, the
// status reads "* 100" and the distance radio is ticked.
void CGPSConfigDlg::ShowDeviceStatus(const LoggerDeviceInfo& info) {
    int shown = info.logDistance;
    if (ModelGroup() == Group::k720)
        shown = TenthsToShown(info.logDistance, m_feet);
    else if (m_feet)
        shown = MetresToFeetPreset(info.logDistance);
    m_deviceTime->setText((info.logMethod == 0 ? QStringLiteral(" * %1") : QStringLiteral("%1"))
                              .arg(info.logInterval));
    m_time->setText(QString::number(info.logInterval));
    m_deviceDistance->setText(
        (info.logMethod == 1 ? QStringLiteral("* %1") : QStringLiteral("%1")).arg(shown));
    m_distance->setText(QString::number(shown));
    if (info.logMethod == 2) m_deviceAuto->setText(QStringLiteral("* ") + LocalizedText(kStrAuto));
    // Any method other than 0 and 1 counts as automatic.
    const int checked = info.logMethod == 0 ? kTime : info.logMethod == 1 ? kDistance : kAuto;
    for (int i = 0; i < 3; ++i) m_criteria[static_cast<size_t>(i)]->setChecked(i == checked);
}

// Besides filling the controls, this tidies the current profile in place, so calling it can change
// m_profiles.
void CGPSConfigDlg::ShowProfile() {
    for (int i = 0; i < 4; ++i) m_profileRadios[static_cast<size_t>(i)]->setChecked(i == m_profile);
    DataLogOption_S& p = Profile();
    // One criterion at most, the first of auto, distance, time and speed that is on.
    if (p.logAuto) {
        // The other flags are cleared in the profile itself. With time and distance both on, the
        // branch below keeps distance and clears time.
        p.distanceChecked = p.speedChecked = p.periodChecked = 0;
    } else if (p.distanceChecked) {
        p.logAuto = p.speedChecked = p.periodChecked = 0;
    } else if (p.periodChecked) {
        p.logAuto = p.speedChecked = p.distanceChecked = 0;
    } else if (p.speedChecked) {
        p.logAuto = p.periodChecked = p.distanceChecked = 0;
    }
    m_overwrite->setChecked(m_fullMode == 0);
    m_stop->setChecked(m_fullMode == 1);
    // Speed has no radio of its own, so a profile that logs by speed leaves all three unticked.
    m_criteria[kAuto]->setChecked(p.logAuto != 0);
    m_criteria[kTime]->setChecked(p.periodChecked != 0);
    m_criteria[kDistance]->setChecked(p.distanceChecked != 0);

    const Group group = ModelGroup();
    const bool preset = group == Group::kPreset;
    m_time->setVisible(!preset);
    m_distance->setVisible(!preset);
    m_timePresets->setVisible(preset);
    m_distancePresets->setVisible(preset);
    if (preset) {
        FillPresets(m_timePresets, kTimePresets);
        FillPresets(m_distancePresets, kDistancePresets);
        // A period above 120 or a distance above 1000 falls back to the first entry, 1 or 50. The
        // profile keeps its own number until CollectProfile reads the list.
        m_timePresets->setCurrentIndex(PresetIndex(kTimePresets, p.period, 0));
        m_distancePresets->setCurrentIndex(PresetIndex(kDistancePresets, p.distance, 0));
    } else if (group == Group::k720) {
        m_time->setText(QString::number(p.period));
        // A stored distance of 0 or less is converted as one tenth, without changing the profile
        // here.
        m_distance->setText(QString::number(TenthsToShown(std::max(p.distance, 1), m_feet)));
    } else {
        m_time->setText(QString::number(p.period));
        m_distance->setText(QString::number(p.distance));
    }
}

// The values are written to the profile before they are checked, so after a false result it holds
// the refused entry. Callers that send the profile must stop on false.
bool CGPSConfigDlg::CollectProfile() {
    DataLogOption_S& p = Profile();
    p.periodChecked = m_criteria[kTime]->isChecked() ? 1 : 0;
    p.distanceChecked = m_criteria[kDistance]->isChecked() ? 1 : 0;
    p.speedChecked = 0;
    // On other models the stored automatic flag is left as it was.
    if (m_720Model) p.logAuto = m_criteria[kAuto]->isChecked() ? 1 : 0;
    const Group group = ModelGroup();
    if (group == Group::kPreset) {
        // The lists hold bare numbers, so the text converts straight back to the preset.
        p.period = m_timePresets->currentText().toInt();
        p.distance = m_distancePresets->currentText().toInt();
    } else {
        // Text that is no number becomes 0, which the range check refuses when the time criterion
        // is ticked.
        p.period = m_time->text().toInt();
        // Read as 64 bits and clamped so that an entry like 3000000000 becomes INT32_MAX and fails
        // the range check, instead of wrapping to a number that might pass.
        const qlonglong distance = m_distance->text().toLongLong();
        p.distance =
            group == Group::k720
                ? ShownToTenths(distance, m_feet)
                : static_cast<int32_t>(std::clamp<qlonglong>(distance, INT32_MIN, INT32_MAX));
    }
    // Only a ticked criterion is checked: 120 passes and 121 is refused, but either is kept when
    // time is not ticked.
    if (p.periodChecked && (p.period < 1 || p.period > kMaxPeriod)) {
        Tell(this, kStrTimeRange);
        return false;
    }
    // The limits are in the unit the profile stores, after conversion. Preset distances, 50 to
    // 1000, fit both pairs of limits.
    const int lowest = m_720Model ? kMin720Distance : 1;
    const int highest = m_720Model ? kMax720Distance : kMaxDistance;
    if (p.distanceChecked && (p.distance < lowest || p.distance > highest)) {
        Tell(this, kStrDistanceRange);
        return false;
    }
    return true;
}

// Matches the controls to m_deviceRead and m_autoScan, so it is called after either has changed.
void CGPSConfigDlg::UpdateConnection() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_memory, m_memoryBar, m_reset, m_nameLabel, m_name}) {
        control->setEnabled(m_deviceRead);
    }
    if (m_deviceRead) {
        // The memory-full controls are only ever enabled here; without a device read they are left
        // as they are.
        for (QWidget* control : std::initializer_list<QWidget*>{m_fullLabel, m_overwrite, m_stop})
            control->setEnabled(true);
    }
    m_autoRadio->setChecked(m_autoScan);
    m_manualRadio->setChecked(!m_autoScan);
    m_portLabel->setEnabled(!m_autoScan);
    m_ports->setEnabled(!m_autoScan);
}

// A logger that overwrites never fills up, so the percentage is hidden and the bar emptied.
// m_memoryPercent keeps the value read, and switching back to stopping shows it again.
void CGPSConfigDlg::UpdateMemory() {
    const bool overwrite = m_overwrite->isChecked();
    m_memory->setVisible(!overwrite);
    m_memoryBar->setValue(overwrite ? 0 : m_memoryPercent);
}

void CGPSConfigDlg::SetMemoryText(const QString& percent) {
    QString text = LocalizedText(kStrMemoryUsed);
    text.replace(QStringLiteral("%d"), percent);
    text.replace(QStringLiteral("%s"), QStringLiteral("%"));
    m_memory->setText(text);
}

void CGPSConfigDlg::OnConnect() {
    // Stored at once because ReadDevice takes its port from the options. The choice therefore
    // remains even if the dialog is cancelled afterwards.
    Opt_SetGPSAutoScan(m_autoScan);
    if (!m_autoScan) Opt_SetGPSComPort(m_ports->currentIndex() + 1);
    gpsCmdObj_C::Instance()->Reconnect();
    LoggerDeviceInfo info;
    // A false result means the dialog has just been accepted, so there is nothing left to update.
    if (ReadDevice(info)) UpdateMemory();
}

void CGPSConfigDlg::OnProfile(int profile) {
    // What was entered for the profile left is kept, valid or not; the user has been told.
    CollectProfile();
    // The index may change only after CollectProfile, which writes to the profile it points at;
    // otherwise the old entries would land in the new profile.
    m_profile = profile;
    ShowProfile();
}

void CGPSConfigDlg::OnCriterion(int criterion) {
    DataLogOption_S& p = Profile();
    p.logAuto = criterion == kAuto ? 1 : 0;
    p.periodChecked = criterion == kTime ? 1 : 0;
    p.distanceChecked = criterion == kDistance ? 1 : 0;
    // The radios are not exclusive, so the others are cleared by hand. Clicking a ticked one also
    // unticks it, and this ticks it again.
    for (int i = 0; i < 3; ++i) m_criteria[static_cast<size_t>(i)]->setChecked(i == criterion);
}

void CGPSConfigDlg::OnFullMode(int mode) {
    // Kept for the dialog as a whole, not per profile, and sent by Apply as logFullMode.
    m_fullMode = mode;
    m_overwrite->setChecked(mode == 0);
    m_stop->setChecked(mode == 1);
    UpdateMemory();
}

// Checks everything before the command is called, so a refused profile or name sends nothing.
bool CGPSConfigDlg::Apply() {
    const int port = m_ports->currentIndex() + 1;
    if (!CollectProfile()) return false;
    std::u16string name;
    // The name is checked only where the device supports one, and its converted form goes into the
    // local string.
    if (m_nameSupported && !DeviceUserNameFromInput(m_name->text().toStdU16String(), name)) {
        Prompts().Message(this, QString::fromStdU16String(BadDeviceNameText()),
                          kXmbOk | kXmbIconExclamation);
        m_name->selectAll();
        m_name->setFocus();
        return false;
    }
    // The structure points into m_profiles and the local name instead of holding copies, so both
    // must stay alive and unchanged throughout the ConfigGPS call.
    GPSConfig_S config;
    config.autoScan = m_autoScan;
    config.comPort = port;
    config.logMode = m_profile;
    config.logFullMode = m_fullMode;
    config.options = &m_profiles;
    config.writeToDevice = m_deviceRead;
    config.autoHotStart = m_hotStart;
    config.supportDeviceName = m_nameSupported;
    // Set only together with supportDeviceName, as name is empty otherwise.
    if (m_nameSupported) config.deviceName = name.c_str();
    gpsCmdObj_C::Instance()->ConfigGPS(&config);
    return true;
}

void RunGpsConfig(QWidget* owner) {
    for (const std::string& drive : platform::RemovableDrives()) {
        std::error_code error;
        // The overload with an error code returns false instead of throwing, so a drive that
        // cannot be read is passed over and the search goes on.
        if (std::filesystem::exists(std::filesystem::path(drive) / "update.xml", error)) {
            Prompts().Message(
                owner,
                LocalizedFormat(kStrSettingNotSupported, QStringLiteral("Strido130/Strido130 pro")),
                kXmbOk | kXmbIconExclamation);
            return;
        }
    }
    // Reached only when no drive holds the marker file; one match is enough to leave without
    // contacting a logger.
    CGPSConfigDlg dialog(owner);
    dialog.DoModal();
}
