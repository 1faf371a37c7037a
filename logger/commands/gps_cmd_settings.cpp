// The logger settings commands: how the program reaches the logger, and how the logger logs.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/cmd_arg_reader.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/commands/gps_cmd_ui.h"
#include "logger/commands/gps_settings_entries.h"
#include "logger/link/device_user_name.h"
#include "logger/link/gps_config.h"
#include "logger/link/log_mode.h"
#include "logger/link/logger_device_info.h"
#include "logger/session/logger_session.h"
#include "platform/utf16.h"

namespace {

// Also the exclusive upper bound of a log mode; ConfigGPS wants at least this many profiles in the
// options before it indexes them by mode.
constexpr int kProfileCount = 4;
constexpr int kMaxPort = 255;

const char16_t kConfigName[] = u"gpsConfigGPS";
const char16_t kResetName[] = u"gpsResetDevice";
const char16_t kReconnectName[] = u"gpsReconnect";
// The position is the log mode: mode 2 is recorded as Cycling, and NumberOrName turns Cycling back
// into 2. A changed order or spelling would make lines recorded earlier select another profile or
// be refused.
const char16_t* const kModeNames[kProfileCount] = {u"General", u"Car", u"Cycling", u"Hiking"};
const char16_t kOverwriteName[] = u"overwrite";
const char16_t kStopName[] = u"stop";

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// With no user interface installed the text is dropped, and the callers still finish with the same
// status.
void Show(const std::u16string& text) {
    if (GpsCmdUi_A* ui = GetGpsCmdUi()) ui->ShowMessage(text, kXmbOk | kXmbIconExclamation);
}

// Numbers enter the record as decimal text, which is why Whole reads strings as well as numbers.
std::u16string Decimal(int64_t value) {
    return platform::FromUtf8(std::to_string(value));
}

void AddText(quvoJsonValue_C& args, const char16_t* name, const std::u16string& value) {
    args.ObjectAdd(name, new quvoJsonValue_C(value));
}

const char16_t* TrueFalse(bool on) {
    return on ? u"true" : u"false";
}

// The connection members that every settings command records.
void AddConnection(quvoJsonValue_C& args, bool autoScan, int port) {
    AddText(args, u"autoScan", TrueFalse(autoScan));
    // A port means nothing during a scan, so it is left out; ReadConnection likewise does not look
    // for it when autoScan is on.
    if (!autoScan) AddText(args, u"comPort", Decimal(port));
}

// Closes a command: the status goes into the result and on to the registry. The address of the
// caller's object is returned, so it must outlive the call; the commands here pass function-local
// statics, which their next call clears and fills again.
cmdResult_S* Finish(cmdResult_S& result, bool success) {
    result.Finish(success);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

// Stops a script line whose arguments cannot be used: nothing was recorded or stored.
cmdResult_S* Refuse(cmdResult_S& result, const std::u16string& message) {
    Show(message);
    return Finish(result, false);
}

// Choosing the scan leaves the stored port as it was, so an earlier fixed port is still there when
// the scan is switched off.
void StoreConnection(bool autoScan, int port) {
    Opt_SetGPSAutoScan(autoScan);
    if (!autoScan) Opt_SetGPSComPort(port);
}

// The device record of the chosen profile.
LoggerDeviceInfo DeviceSettings(const GPSConfig_S& config, const DataLogOption_S& p,
                                const std::u16string& name) {
    LoggerDeviceInfo info;
    // An unchecked criterion goes out as 0 even though the profile may still hold a number for it.
    info.logInterval = p.periodChecked ? p.period : 0;
    info.logDistance = p.distanceChecked ? p.distance : 0;
    // The sense is reversed: full mode 0 sets the overwrite flag to 1, and any other mode sets it
    // to 0.
    info.overwrite = config.logFullMode == 0 ? 1 : 0;
    // The first match wins: time 0, distance 1, automatic 2, none of them -1. A profile with both
    // 10 for the period and 50 for the distance checked gets method 0, while both numbers stay
    // filled in above.
    info.logMethod = p.periodChecked ? 0 : p.distanceChecked ? 1 : p.logAuto ? 2 : -1;
    // Name and flag are set together, so without name support both keep the defaults of
    // LoggerDeviceInfo.
    if (config.supportDeviceName) {
        info.userName = quvoAStr_C(name.c_str());
        info.userNameSupported = 1;
    }
    info.sportMode = static_cast<int8_t>(LogModeToDeviceMode(config.logMode));
    return info;
}

// A whole number in a script's form (a JSON number, true 1, false and null 0) or in the record's
// (its decimal text); nothing for any other text or a value outside 0..2^31-1.
std::optional<int32_t> Whole(const quvoJsonValue_C* value) {
    int64_t number = 0;
    if (value && value->GetType() == kJsonString) {
        const std::u16string text = cmdArgReader_C::StringOf(value);
        // The largest accepted value, 2147483647, has ten digits. The limit also keeps the sum
        // below at 9999999999 or less, which an int64_t holds easily.
        if (text.empty() || text.size() > 10) return std::nullopt;
        for (char16_t c : text) {
            // One character that is no digit spoils the whole text, so "-5", "1.5" and " 7" all
            // give nothing.
            if (c < u'0' || c > u'9') return std::nullopt;
            number = number * 10 + (c - u'0');
        }
    } else {
        number = cmdArgReader_C::IntegerOf(value);
    }
    // Ten digits can still be too many: "2147483648" passes the loop and is turned away here,
    // before the cast could change it.
    if (number < 0 || number > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(number);
}

// A number, or one of the names the record writes for 0, 1, ...
std::optional<int32_t> NumberOrName(const quvoJsonValue_C* value, const char16_t* const* names,
                                    int count) {
    // Names must match exactly, case included. Text that is no name goes on to Whole, so "2" gives
    // 2. A number is not held against count, which leaves the upper bound to the caller.
    if (value && value->GetType() == kJsonString) {
        const std::u16string text = cmdArgReader_C::StringOf(value);
        for (int i = 0; i < count; ++i) {
            if (text == names[i]) return i;
        }
    }
    return Whole(value);
}

// Builds, for example: gpsResetDevice: "comPort" must be a port number from 1 to 255.
std::u16string BadMember(const char16_t* command, const char16_t* name,
                         const std::u16string& wanted) {
    return std::u16string(command) + u": \"" + name + u"\" must be " + wanted + u".";
}

// The connection members of a script line; false with the message when the port is unusable.
bool ReadConnection(const cmdArgReader_C& in, const char16_t* command, bool& autoScan, int& port,
                    std::u16string& error) {
    autoScan = in.Boolean(u"autoScan");
    // A comPort beside a true autoScan is neither read nor checked, and port keeps the caller's
    // value.
    if (autoScan) return true;
    const std::optional<int32_t> value = Whole(in.Find(u"comPort"));
    // The empty case is tested first, so the value is not touched when there is none. Ports 0 and
    // 256 are both refused.
    if (!value || *value < 1 || *value > kMaxPort) {
        error = BadMember(command, u"comPort", u"a port number from 1 to 255");
        return false;
    }
    port = *value;
    return true;
}

// Sets or clears one criterion of the profile from its member.
bool ReadCriterion(const cmdArgReader_C& in, const char16_t* name, uint8_t& checked, int32_t& value,
                   std::u16string& error) {
    const quvoJsonValue_C* member = in.Find(name);
    // Being present is what switches a criterion on, so a minTime of 0 still checks it. When the
    // member is absent, only the check mark goes and the number of the stored profile stays.
    checked = member ? 1 : 0;
    if (!member) return true;
    const std::optional<int32_t> number = Whole(member);
    if (!number) {
        error = BadMember(kConfigName, name, u"a whole number");
        return false;
    }
    value = *number;
    return true;
}

}  // namespace

std::u16string BadDeviceNameText() {
    std::u16string text = Text(kStrBadDeviceName);
    // Only the first %d is replaced; a translation without one is shown as it stands.
    const size_t at = text.find(u"%d");
    if (at != std::u16string::npos) text.replace(at, 2, Decimal(kMaxDeviceUserNameChars));
    return text;
}

// Works in a fixed order: check, record, store the options, then write to the device. A refusal in
// the checks therefore leaves no trace, while a failed device write leaves both the record and the
// new options in place.
cmdResult_S* gpsCmdObj_C::ConfigGPS(GPSConfig_S* config) {
    static cmdResult_S result;
    result.Clear();
    // The mode indexes kModeNames and the profiles below, so both bounds must hold first. A
    // failure here shows no message.
    if (!config || !config->options || config->logMode < 0 || config->logMode >= kProfileCount ||
        config->options->size() < static_cast<size_t>(kProfileCount)) {
        return Finish(result, false);
    }
    // A script's name meets the rule the dialog applies, and one the device cannot take is not
    // half sent.
    std::u16string name;
    // A name that is given is checked even when name support is off. The converted name, not the
    // config's text, is what gets recorded and sent.
    if ((config->supportDeviceName || config->deviceName.GetLength() > 0) &&
        !DeviceUserNameFromInput(config->deviceName.GetBuffer(), name)) {
        return Refuse(result, BadDeviceNameText());
    }
    DataLogOptionArray& profiles = *config->options;
    // A reference into the caller's array, used until the device record is built, so the array
    // must not be resized during the call.
    const DataLogOption_S& p = profiles[static_cast<size_t>(config->logMode)];

    quvoJsonValue_C args;
    args.SetObject();
    AddConnection(args, config->autoScan, config->comPort);
    AddText(args, u"logMode", kModeNames[config->logMode]);
    AddText(args, u"logFullMode", config->logFullMode == 0 ? kOverwriteName : kStopName);
    if (p.periodChecked) AddText(args, u"minTime", Decimal(p.period));
    if (p.distanceChecked) AddText(args, u"minDist", Decimal(p.distance));
    if (p.speedChecked) AddText(args, u"minSpeed", Decimal(p.speed));
    // Automatic logging is kept in no option, so only the record can carry it to a replay.
    if (p.logAuto) AddText(args, u"logAuto", u"true");
    AddText(args, u"autoHotStart", TrueFalse(config->autoHotStart));
    AddText(args, u"supportDeviceName", TrueFalse(config->supportDeviceName));
    if (config->supportDeviceName) AddText(args, u"deviceName", name);
    cmdRegistry_C::Instance().LogCommand(kConfigName, args);

    StoreConnection(config->autoScan, config->comPort);
    Opt_SetGPSLogMode(config->logMode);
    Opt_SetGPSLogOptions(profiles);
    if (!config->writeToDevice) return Finish(result, true);

    // The clock holds a reference to the progress, and the session is given both. Declared in this
    // order, the session is destroyed first and the progress last.
    GpsProgress progress(kStrConnectingGps);
    progress.Start();
    GpsProgressClock clock(progress);
    LoggerSession session(clock);
    // The connection is read back from the options just stored. During a scan the port passed
    // along is therefore the one stored earlier, not the config's.
    session.Init(Opt_GetGPSAutoScan() ? 1 : 0, Opt_GetGPSComPort(), GpsProgressCallback, &progress);
    LoggerDeviceInfo info = DeviceSettings(*config, p, name);
    const LoggerResult code = session.WriteSettings(info);
    // Closed before any message, so that the progress dialog is out of sight when the message box
    // opens.
    progress.Close();
    // Cancel makes the clock run out, so the session may end with some other error code. Asking
    // the progress keeps such a code from being shown to a user who stopped the work.
    if (!progress.WasCancelled()) ShowGpsError(code);
    return Finish(result, code == kLoggerDone);
}

// The outcome is told twice, by the status and through done; done may be null, as the script entry
// passes it.
cmdResult_S* gpsCmdObj_C::ResetDevice(bool autoScan, int port, bool* done) {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    AddConnection(args, autoScan, port);
    cmdRegistry_C::Instance().LogCommand(kResetName, args);
    StoreConnection(autoScan, port);

    GpsProgress progress(kStrResettingDevice);
    progress.Start();
    LoggerSession session;
    session.Init(Opt_GetGPSAutoScan() ? 1 : 0, Opt_GetGPSComPort(), GpsProgressCallback, &progress);
    const LoggerResult code = session.ResetDevice();
    progress.Close();
    ShowGpsError(code);
    if (done) *done = code == kLoggerDone;
    return Finish(result, code == kLoggerDone);
}

cmdResult_S* gpsCmdObj_C::Reconnect() {
    static cmdResult_S result;
    result.Clear();
    quvoJsonValue_C args;
    args.SetObject();
    cmdRegistry_C::Instance().LogCommand(kReconnectName, args);
    return Finish(result, true);
}

// Translates a script line into a GPSConfig_S and leaves the name check, recording, storing and
// sending to ConfigGPS. The static result here serves only refusals; otherwise the caller gets the
// one of ConfigGPS.
cmdResult_S* ConfigGpsEntry(const quvoJsonValue_C& args) {
    static cmdResult_S refused;
    refused.Clear();
    const cmdArgReader_C in(&args);
    GPSConfig_S config;
    std::u16string error;
    if (!ReadConnection(in, kConfigName, config.autoScan, config.comPort, error))
        return Refuse(refused, error);
    const std::optional<int32_t> mode =
        NumberOrName(in.Find(u"logMode"), kModeNames, kProfileCount);
    // NumberOrName lets a number such as 4 through, so the upper bound is applied here, before the
    // mode is used as an index.
    if (!mode || *mode >= kProfileCount) {
        return Refuse(refused, BadMember(kConfigName, u"logMode",
                                         u"0 to 3, or General, Car, Cycling or Hiking"));
    }
    const char16_t* const fullNames[] = {kOverwriteName, kStopName};
    const std::optional<int32_t> full = NumberOrName(in.Find(u"logFullMode"), fullNames, 2);
    if (!full)
        return Refuse(refused,
                      BadMember(kConfigName, u"logFullMode", u"0 or overwrite, 1 or stop"));

    // The stored profiles, afresh; the chosen one takes the line's criteria, and the rest are
    // stored as they were.
    DataLogOptionArray profiles = Opt_GetGPSLogOptions();
    // The criteria are read into a copy, which replaces the profile only after all three were
    // usable.
    DataLogOption_S p = profiles[static_cast<size_t>(*mode)];
    if (!ReadCriterion(in, u"minTime", p.periodChecked, p.period, error) ||
        !ReadCriterion(in, u"minDist", p.distanceChecked, p.distance, error) ||
        !ReadCriterion(in, u"minSpeed", p.speedChecked, p.speed, error)) {
        return Refuse(refused, error);
    }
    p.logAuto = in.Boolean(u"logAuto") ? 1 : 0;
    profiles[static_cast<size_t>(*mode)] = p;
    config.logMode = *mode;
    config.logFullMode = *full;
    // Points at a local array, which is enough because ConfigGPS is done with it before it
    // returns.
    config.options = &profiles;
    // A script line has no member for this; once accepted, it goes on to the device.
    config.writeToDevice = true;
    config.autoHotStart = in.Has(u"autoHotStart") && in.String(u"autoHotStart") == u"true";
    config.supportDeviceName = in.Boolean(u"supportDeviceName");
    config.deviceName = in.String(u"deviceName").c_str();
    return gpsCmdObj_C::Instance()->ConfigGPS(&config);
}

cmdResult_S* ReconnectEntry(const quvoJsonValue_C&) {
    return gpsCmdObj_C::Instance()->Reconnect();
}

cmdResult_S* ResetDeviceEntry(const quvoJsonValue_C& args) {
    static cmdResult_S refused;
    refused.Clear();
    // With autoScan on, the port stays 0; neither the record nor StoreConnection takes it up then.
    bool autoScan = true;
    int port = 0;
    std::u16string error;
    if (!ReadConnection(cmdArgReader_C(&args), kResetName, autoScan, port, error)) {
        return Refuse(refused, error);
    }
    return gpsCmdObj_C::Instance()->ResetDevice(autoScan, port, nullptr);
}
