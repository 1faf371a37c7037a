// Reading a logger's identity, memory use and settings, and writing new settings, by the
// procedure of its model family:
//   A  family 1, the chipset's log items and family 1's own sentences;
//   B  families 2 and 7; C  families 3, 4 and 12; D  the sport models 5, 6, 9 and 10.
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "logger/link/logger_device_info.h"
#include "logger/link/logger_family.h"
#include "logger/link/logger_link.h"

namespace {

using Step = std::function<LoggerResult()>;

// Runs the steps in order up to the first that fails; that step's result, or kLoggerDone.
LoggerResult RunSteps(std::initializer_list<Step> steps) {
    for (const auto& step : steps) {
        // The result is tested as a truth value, so kLoggerDone must stay the zero value of
        // LoggerResult.
        if (const LoggerResult result = step()) return result;
    }
    return kLoggerDone;
}

// A flash chip known by the first characters of its id, with its size in bytes.
struct FlashChip {
    const char* idPrefix;
    int bytes;
};

constexpr FlashChip kFlashChips[] = {
    {"010213", 0x100000}, {"010214", 0x200000}, {"C22014", 0x100000},
    {"C22015", 0x200000}, {"C22016", 0x400000}, {"BF2541", 0x200000},
};

constexpr int kSectorSize = 0x10000;
// Each sector keeps a header of this many bytes; the rest holds records.
constexpr int kSectorHeaderSize = 512;
constexpr int kMaxIntervalSeconds = 120;
// Family 1 takes distances in feet only from this list, sent in tenths of a metre.
constexpr struct {
    // The metric values are cut, not rounded: 100 feet are 304.8 tenths and stand as 304.
    int feet;
    int tenthsOfMetre;
} kFeetDistances[] = {{50, 152}, {100, 304}, {150, 457}, {300, 914}, {500, 1524}, {1000, 3048}};

// The part of the flash's record space in use, 0..100. Small amounts would come out negative
// (the sector headers are subtracted) and a count above the flash above 100.
int MemoryPercent(int usedBytes, int flashSize) {
    const int64_t used = usedBytes;
    const int64_t sectors = flashSize / kSectorSize;
    // A flash size below one sector, or one not yet known, would otherwise divide by zero.
    if (sectors <= 0) return 0;
    // Every sector begun costs one header. With 1000000 bytes used that is 16 headers, or 8192
    // bytes; in a flash of 0x200000 bytes (32 sectors of 65024 usable bytes) the result is 991808
    // * 100 / 2080768 = 47.
    const int64_t headers = (used + kSectorSize - 1) / kSectorSize * kSectorHeaderSize;
    const int64_t percent = (used - headers) * 100 / (sectors * (kSectorSize - kSectorHeaderSize));
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

// Compares byte by byte, so case counts. The lengths are compared first, which keeps memcmp within
// both texts.
bool SameText(const quvoAStr_C& a, const quvoAStr_C& b) {
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetLength())) == 0;
}

// In a settings record -1 marks a value that is not given; the write steps leave such a setting
// alone.
bool IsSet(int value) {
    return value != -1;
}

}  // namespace

// Must run before MemoryPercent is used, which divides by the size set here. When the query fails,
// m_flashSize keeps its former value.
LoggerResult LoggerLink::SetFlashSizeFromChipId() {
    quvoAStr_C id;
    if (const LoggerResult result = QueryFlashId(id)) return result;
    // The size for a chip whose id matches no row below.
    m_flashSize = m_modelType == 1 ? 0x200000 : kDefaultFlashSize;
    for (const auto& chip : kFlashChips) {
        if (std::strncmp(id.GetBuffer(), chip.idPrefix, std::strlen(chip.idPrefix)) == 0) {
            m_flashSize = chip.bytes;
            break;
        }
    }
    return kLoggerDone;
}

LoggerResult LoggerLink::ReadUserName(quvoAStr_C& name) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if (!family || !family->procedure) return kLoggerIncompatible;
    return family->procedure == 'A' ? QueryUserNameTavik(name) : QueryUserName(name);
}

LoggerResult LoggerLink::ReadDeviceInfo(LoggerDeviceInfo& info, LoggerProgress& progress) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if (!family) return kLoggerIncompatible;
    // Set before the procedure is checked, so a family that cannot be read still yields its name.
    info.modelName = quvoWStr_C(family->displayName);
    if (!family->procedure) return kLoggerIncompatible;
    progress.Report(kProgressConfigure);
    const LoggerResult result = RunReadProcedure(family->procedure, info);
    progress.Finish(kProgressConfigure);
    return result;
}

// Builds the exchanges as steps and lets the procedure choose which run and in what order. The
// first failure ends the reading, and info keeps what the earlier steps stored. The steps hold
// info by reference, so they must not outlive this call.
LoggerResult LoggerLink::RunReadProcedure(char procedure, LoggerDeviceInfo& info) {
    const Step keepAlive = [this] { return SendKeepAlive(); };
    const Step flash = [this] { return SetFlashSizeFromChipId(); };
    auto name = [this, &info](LoggerResult (LoggerLink::*query)(quvoAStr_C&)) {
        // query is copied into the step, because the parameter is gone by the time the step runs.
        return Step([this, &info, query] {
            quvoAStr_C text;
            if (const LoggerResult result = (this->*query)(text)) return result;
            // Marked only after the name was read; RunWriteProcedure sets a name only when the
            // device's record carries this mark.
            info.userNameSupported = 1;
            info.userName = text;
            return kLoggerDone;
        });
    };
    auto feet = [this, &info](LoggerResult (LoggerLink::*query)(int&)) {
        return Step([this, &info, query] {
            int value = 0;
            if (const LoggerResult result = (this->*query)(value)) return result;
            if (value != 0) info.distanceInFeet = 1;
            return kLoggerDone;
        });
    };
    // D takes any method (its low byte); the others only by time or by distance.
    auto logMode = [this, &info](bool anyMethod) {
        return Step([this, &info, anyMethod] {
            int method = 0, interval = 0, distance = 0;
            if (const LoggerResult result = QueryLogMode(method, interval, distance)) return result;
            // Outside D, a method such as 2 leaves logMethod as it was, though interval and
            // distance are still stored. In D, 258 is kept as its low byte, 2.
            if (anyMethod || method == 0 || method == 1)
                info.logMethod = static_cast<int8_t>(static_cast<uint8_t>(method));
            info.logInterval = interval;
            info.logDistance = distance;
            return kLoggerDone;
        });
    };
    // Relies on the flash step having run earlier in the same procedure.
    const Step memoryUsed = [this, &info] {
        int bytes = 0;
        if (const LoggerResult result = QueryMemoryUsed(bytes)) return result;
        info.memoryUsedBytes = bytes;
        info.memoryUsedPercent = MemoryPercent(bytes, m_flashSize);
        return kLoggerDone;
    };
    const Step recordCount = [this, &info] { return QueryRecordCount(info.recordCount); };
    // Here 1 means overwrite, while in the next step 0 does. Both are brought to the same form in
    // info: 1 for overwrite, 0 for not.
    const Step overwriteMode = [this, &info] {
        int mode = 0;
        if (const LoggerResult result = QueryOverwriteMode(mode)) return result;
        info.overwrite = mode == 1 ? 1 : 0;
        return kLoggerDone;
    };
    const Step overwrite = [this, &info] {
        int value = 0;
        if (const LoggerResult result = QueryOverwrite(value)) return result;
        info.overwrite = value == 0 ? 1 : 0;
        return kLoggerDone;
    };
    const Step sportMode = [this, &info] {
        int mode = 0;
        if (const LoggerResult result = QuerySportMode(mode)) return result;
        // A mode outside 0..3 leaves the field as it was and does not count as a failure.
        if (mode >= 0 && mode <= 3) info.sportMode = static_cast<int8_t>(mode);
        return kLoggerDone;
    };
    const Step firmware = [this, &info] { return QueryFirmware(info.firmware); };

    switch (procedure) {
        case 'A':
            return RunSteps({
                [this] {
                    PingTavik();  // an old firmware may not answer it
                    return kLoggerDone;
                },
                flash,
                name(&LoggerLink::QueryUserNameTavik),
                feet(&LoggerLink::QueryDistanceInFeetTavik),
                [this, &info] {
                    int mode = 0;
                    if (const LoggerResult result = QueryLogModeTavik(mode)) return result;
                    if (mode == 0 || mode == 1) info.logMethod = static_cast<int8_t>(mode);
                    return kLoggerDone;
                },
                [this, &info] {
                    int tenths = 0;
                    if (const LoggerResult result = QueryLogInterval(tenths)) return result;
                    // The device counts in tenths and the record in whole units, so 155 becomes
                    // 15.
                    info.logInterval = tenths / 10;
                    return kLoggerDone;
                },
                [this, &info] {
                    int tenths = 0;
                    if (const LoggerResult result = QueryLogDistance(tenths)) return result;
                    info.logDistance = tenths / 10;
                    return kLoggerDone;
                },
                memoryUsed,
                recordCount,
                overwriteMode,
                firmware,
            });
        case 'B':
            // The keep-alive comes first, and unlike in the write procedure its failure ends the
            // reading.
            return RunSteps({keepAlive, flash, name(&LoggerLink::QueryUserName),
                             feet(&LoggerLink::QueryDistanceInFeet), sportMode, overwrite,
                             logMode(false), memoryUsed, recordCount, firmware});
        case 'C':
            return RunSteps({keepAlive, flash, name(&LoggerLink::QueryUserName), logMode(false),
                             memoryUsed, recordCount, overwriteMode, firmware});
        case 'D':
            return RunSteps({
                [this, &info] {
                    // D gets the percentage from the device itself, so it needs no flash size. A
                    // failed query counts as 0 and the reading goes on.
                    int percent = 0;
                    info.memoryUsedPercent =
                        QueryMemoryPercent(percent) == kLoggerDone ? percent : 0;
                    return kLoggerDone;
                },
                name(&LoggerLink::QueryUserName),
                feet(&LoggerLink::QueryDistanceInFeet),
                sportMode,
                overwrite,
                logMode(true),
            });
        default:
            return kLoggerIncompatible;
    }
}

// Reads the device's present settings first, into a record of its own, and writes nothing if that
// fails. The write steps need that record to skip unchanged settings and to fill in values that
// must be sent along.
LoggerResult LoggerLink::WriteSettings(LoggerDeviceInfo& wanted, LoggerProgress& progress) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if (!family || !family->procedure) return kLoggerIncompatible;
    progress.Report(kProgressConfigure);
    LoggerDeviceInfo device;
    LoggerResult result = RunReadProcedure(family->procedure, device);
    if (result == kLoggerDone)
        result = RunWriteProcedure(family->procedure, family->baseModelId, wanted, device);
    progress.Finish(kProgressConfigure);
    return result;
}

// Each step compares what is wanted with what the device has and sends nothing when they agree or
// the value is not given; only the logging step can send values that have not changed. The steps
// run in order, so a failure leaves the earlier changes in the device and the later ones unsent.
LoggerResult LoggerLink::RunWriteProcedure(char procedure, const char* baseModelId,
                                           LoggerDeviceInfo& wanted,
                                           const LoggerDeviceInfo& device) {
    const bool chipsetOverwrite = procedure == 'A' || procedure == 'C';
    const bool hasSportMode = procedure == 'B' || procedure == 'D';
    return RunSteps({
        [this, procedure] {
            // The replies are ignored: a device that does not answer here may still accept the
            // settings.
            if (procedure == 'A')
                PingTavik();
            else if (procedure != 'D')
                SendKeepAlive();
            return kLoggerDone;
        },
        // A record that does not say it carries a name leaves the device's name alone.
        [this, procedure, &wanted, &device] {
            if (device.userNameSupported != 1 || wanted.userNameSupported != 1 ||
                SameText(wanted.userName, device.userName))
                return kLoggerDone;
            return procedure == 'A' ? SetUserNameTavik(wanted.userName)
                                    : SetUserName(wanted.userName);
        },
        [this, chipsetOverwrite, baseModelId, &wanted, &device] {
            if (!IsSet(wanted.overwrite) || wanted.overwrite == device.overwrite)
                return kLoggerDone;
            const bool overwrite = wanted.overwrite == 1;
            // The two commands code the choice differently, as their queries do: overwrite is 1
            // against 2 in the first, 0 against 1 in the second.
            return chipsetOverwrite ? SetOverwriteMode(overwrite ? 1 : 2)
                                    : SetOverwrite(baseModelId, overwrite ? 0 : 1);
        },
        [this, hasSportMode, baseModelId, &wanted, &device] {
            if (!hasSportMode || !IsSet(wanted.sportMode) || wanted.sportMode == device.sportMode)
                return kLoggerDone;
            return SetSportMode(baseModelId, wanted.sportMode);
        },
        [this, procedure, &wanted, &device] { return WriteLogMethod(procedure, wanted, device); },
    });
}

// Procedure A sets one value and then the method, in separate commands. The others send method,
// interval and distance in a single command, so the value that the method does not use has to be
// supplied as well.
LoggerResult LoggerLink::WriteLogMethod(char procedure, const LoggerDeviceInfo& wanted,
                                        const LoggerDeviceInfo& device) {
    const int method = wanted.logMethod;
    if (procedure == 'A') {
        LoggerResult result = kLoggerDone;
        if (method == 0) {
            // The command takes tenths of a second: 300 is limited to 120 and sent as 1200.
            result = SetLogInterval(std::min(wanted.logInterval, kMaxIntervalSeconds) * 10);
        } else if (method == 1) {
            int tenths = std::min(wanted.logDistance, 1000) * 10;
            if (device.distanceInFeet) {
                // A distance missing from the list falls back to 50 feet: 200 is sent as 152,
                // while 300 is sent as 914.
                tenths = kFeetDistances[0].tenthsOfMetre;
                for (const auto& row : kFeetDistances) {
                    if (row.feet == wanted.logDistance) tenths = row.tenthsOfMetre;
                }
            }
            result = SetLogDistance(tenths);
        } else {
            return kLoggerDone;
        }
        // The method is switched only after its value was accepted, so a refused value leaves the
        // device logging by its former method.
        if (result == kLoggerDone && method != device.logMethod) result = SetLogModeTavik(method);
        return result;
    }
    const int distanceLimit = procedure == 'D' ? 10000 : 1000;
    int interval = wanted.logInterval;
    int distance = wanted.logDistance;
    if (method == 0) {
        interval = std::clamp(interval, 1, kMaxIntervalSeconds);
        // The device's own distance is sent back so that choosing time does not change it, within
        // the limit: 5000 goes as 1000 in B. If the device gave none, 0 is sent.
        distance = IsSet(device.logDistance) ? std::min(device.logDistance, distanceLimit) : 0;
    } else if (method == 1) {
        distance = std::clamp(distance, 1, distanceLimit);
        interval =
            IsSet(device.logInterval) ? std::min(device.logInterval, kMaxIntervalSeconds) : 0;
    } else if (method != 2 || procedure == 'C') {
        return kLoggerDone;
    }
    return SetLogMode(method, interval, distance);
}
