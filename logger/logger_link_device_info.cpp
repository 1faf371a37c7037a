// Reading a logger's identity, memory use and settings, and writing new settings, by the
// procedure of its model family:
//   A  family 1, the chipset's log items and family 1's own sentences;
//   B  families 2 and 7; C  families 3, 4 and 12; D  the sport models 5, 6, 9 and 10.
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "logger/logger_device_info.h"
#include "logger/logger_family.h"
#include "logger/logger_link.h"

namespace {

using Step = std::function<int()>;

// Runs the steps in order up to the first that fails; that step's result, or 0.
int RunSteps(std::initializer_list<Step> steps) {
    // 0 means success, so the first nonzero result ends the run; later steps are not called, and
    // what earlier ones stored stays.
    for (const auto& step : steps) {
        if (const int result = step()) return result;
    }
    return 0;
}

struct FlashChip {
    const char* idPrefix;
    int bytes;
};

// Matched against the start of the chip's id, so what follows the prefix does not matter.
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
    // The tenths are cut, not rounded: 50 feet are 15.24 m and go out as 152, 150 feet are 45.72 m
    // and go out as 457.
    int feet;
    int tenthsOfMetre;
} kFeetDistances[] = {{50, 152}, {100, 304}, {150, 457}, {300, 914}, {500, 1524}, {1000, 3048}};

// The part of the flash's record space in use, 0..100. Small amounts would come out negative
// (the sector headers are subtracted) and a count above the flash above 100.
int MemoryPercent(int usedBytes, int flashSize) {
    // 64 bits wide, since the multiplication by 100 below would overflow a 32-bit int from about
    // 21 million bytes.
    const int64_t used = usedBytes;
    const int64_t sectors = flashSize / kSectorSize;
    // A flash smaller than one sector would otherwise lead to a division by zero.
    if (sectors <= 0) return 0;
    // Rounded up, so a partly filled sector counts with its header. 1000000 bytes of a 0x200000
    // flash touch 16 of 32 sectors: 8192 header bytes come off, and 991808 of 2080768 give 47
    // percent.
    const int64_t headers = (used + kSectorSize - 1) / kSectorSize * kSectorHeaderSize;
    const int64_t percent = (used - headers) * 100 / (sectors * (kSectorSize - kSectorHeaderSize));
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

bool SameText(const quvoAStr_C& a, const quvoAStr_C& b) {
    // The length test comes first so that memcmp reads no further than either text.
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetLength())) == 0;
}

// -1 stands for a value not given, both in the wanted settings and in those read from the device.
bool IsSet(int value) {
    return value != -1;
}

}  // namespace

// Has to run before the memory step of RunReadProcedure, which works with m_flashSize. If the
// query fails, the size stays as it was.
int LoggerLink::SetFlashSizeFromChipId() {
    quvoAStr_C id;
    const int result = QueryFlashId(id);
    if (result != 0) return result;
    // This size stands when the id matches no prefix in the table.
    m_flashSize = m_modelType == 1 ? 0x200000 : kDefaultFlashSize;
    for (const auto& chip : kFlashChips) {
        if (std::strncmp(id.GetBuffer(), chip.idPrefix, std::strlen(chip.idPrefix)) == 0) {
            m_flashSize = chip.bytes;
            break;
        }
    }
    return 0;
}

int LoggerLink::ReadUserName(quvoAStr_C& name) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    // Types 8 and 11 have no procedure letter and end here with 14, as does an unknown type.
    if (!family || !family->procedure) return 14;
    return family->procedure == 'A' ? QueryUserNameTavik(name) : QueryUserName(name);
}

int LoggerLink::ReadDeviceInfo(LoggerDeviceInfo& info, LoggerProgress& progress) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if (!family) return 14;
    // Set before the procedure test, so a family without one still gets its model name although
    // the result is 14.
    info.modelName = quvoWStr_C(family->displayName);
    if (!family->procedure) return 14;
    progress.Report(kProgressConfigure);
    const int result = RunReadProcedure(family->procedure, info);
    progress.Finish(kProgressConfigure);
    return result;
}

// Builds small steps that capture info by reference, so they must not outlive this call, then runs
// the list that the procedure letter calls for. The name, feet, logMode and memoryUsed steps store
// only after a good query and turn a failure into 2; keepAlive, flash, recordCount and firmware
// pass on the result of the call they make.
int LoggerLink::RunReadProcedure(char procedure, LoggerDeviceInfo& info) {
    const Step keepAlive = [this] { return SendKeepAlive(); };
    const Step flash = [this] { return SetFlashSizeFromChipId(); };
    // Taking the query as a member pointer lets A use its own sentence with the same storing code
    // as the others.
    auto name = [this, &info](int (LoggerLink::*query)(quvoAStr_C&)) {
        return Step([this, &info, query] {
            quvoAStr_C text;
            if ((this->*query)(text) != 0) return 2;
            info.userNameSupported = 1;
            info.userName = text;
            return 0;
        });
    };
    auto feet = [this, &info](int (LoggerLink::*query)(int&)) {
        return Step([this, &info, query] {
            int value = 0;
            if ((this->*query)(value) != 0) return 2;
            // Only a nonzero value is stored; 0 leaves the field as it was.
            if (value != 0) info.distanceInFeet = 1;
            return 0;
        });
    };
    // D takes any method (its low byte); the others only by time or by distance.
    auto logMode = [this, &info](bool anyMethod) {
        return Step([this, &info, anyMethod] {
            int method = 0, interval = 0, distance = 0;
            if (QueryLogMode(method, interval, distance) != 0) return 2;
            // With anyMethod false, a method such as 2 leaves logMethod alone while the interval
            // and distance are still taken. For D the cast keeps the low byte: 258 becomes 2.
            if (anyMethod || method == 0 || method == 1)
                info.logMethod = static_cast<int8_t>(static_cast<uint8_t>(method));
            info.logInterval = interval;
            info.logDistance = distance;
            return 0;
        });
    };
    const Step memoryUsed = [this, &info] {
        int bytes = 0;
        if (QueryMemoryUsed(bytes) != 0) return 2;
        info.memoryUsedBytes = bytes;
        // Needs the size found by the flash step, so flash stands before memoryUsed in the lists
        // of A, B and C.
        info.memoryUsedPercent = MemoryPercent(bytes, m_flashSize);
        return 0;
    };
    const Step recordCount = [this, &info] { return QueryRecordCount(info.recordCount); };
    const Step overwriteMode = [this, &info] {
        int mode = 0;
        if (QueryOverwriteMode(mode) != 0) return 2;
        // Here 1 means overwriting, while the overwrite step below reads 0 as overwriting; both
        // end up as info.overwrite 1.
        info.overwrite = mode == 1 ? 1 : 0;
        return 0;
    };
    const Step overwrite = [this, &info] {
        int value = 0;
        if (QueryOverwrite(value) != 0) return 2;
        info.overwrite = value == 0 ? 1 : 0;
        return 0;
    };
    const Step sportMode = [this, &info] {
        int mode = 0;
        if (QuerySportMode(mode) != 0) return 2;
        // A mode outside 0..3 is dropped without failing the step.
        if (mode >= 0 && mode <= 3) info.sportMode = static_cast<int8_t>(mode);
        return 0;
    };
    const Step firmware = [this, &info] { return QueryFirmware(info.firmware); };

    switch (procedure) {
        case 'A':
            return RunSteps({
                [this] {
                    PingTavik();  // an old firmware may not answer it
                    return 0;
                },
                flash,
                name(&LoggerLink::QueryUserNameTavik),
                feet(&LoggerLink::QueryDistanceInFeetTavik),
                [this, &info] {
                    int mode = 0;
                    if (QueryLogModeTavik(mode) != 0) return 2;
                    if (mode == 0 || mode == 1) info.logMethod = static_cast<int8_t>(mode);
                    return 0;
                },
                [this, &info] {
                    int tenths = 0;
                    if (QueryLogInterval(tenths) != 0) return 2;
                    // The query answers in tenths: 155 becomes 15, the remainder being dropped.
                    info.logInterval = tenths / 10;
                    return 0;
                },
                [this, &info] {
                    int tenths = 0;
                    if (QueryLogDistance(tenths) != 0) return 2;
                    info.logDistance = tenths / 10;
                    return 0;
                },
                memoryUsed,
                recordCount,
                overwriteMode,
                firmware,
            });
        case 'B':
            return RunSteps({keepAlive, flash, name(&LoggerLink::QueryUserName),
                             feet(&LoggerLink::QueryDistanceInFeet), sportMode, overwrite,
                             logMode(false), memoryUsed, recordCount, firmware});
        case 'C':
            return RunSteps({keepAlive, flash, name(&LoggerLink::QueryUserName), logMode(false),
                             memoryUsed, recordCount, overwriteMode, firmware});
        case 'D':
            return RunSteps({
                [this, &info] {
                    int percent = 0;
                    // A failed query counts as 0 percent and does not stop the run. D asks for the
                    // percentage itself, so it needs neither the flash size nor a byte count.
                    info.memoryUsedPercent = QueryMemoryPercent(percent) == 0 ? percent : 0;
                    return 0;
                },
                name(&LoggerLink::QueryUserName),
                feet(&LoggerLink::QueryDistanceInFeet),
                sportMode,
                overwrite,
                logMode(true),
            });
        default:
            return 14;
    }
}

int LoggerLink::WriteSettings(LoggerDeviceInfo& wanted, LoggerProgress& progress) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if (!family || !family->procedure) return 14;
    progress.Report(kProgressConfigure);
    LoggerDeviceInfo device;
    // Reading first gives the state that the write steps compare with; if it fails, nothing is
    // written.
    int result = RunReadProcedure(family->procedure, device);
    if (result == 0)
        result = RunWriteProcedure(family->procedure, family->baseModelId, wanted, device);
    progress.Finish(kProgressConfigure);
    return result;
}

// Writes in a fixed order (name, overwriting, sport mode, log method) and stops at the first
// failure; settings already sent are not taken back.
int LoggerLink::RunWriteProcedure(char procedure, const char* baseModelId, LoggerDeviceInfo& wanted,
                                  const LoggerDeviceInfo& device) {
    const bool chipsetOverwrite = procedure == 'A' || procedure == 'C';
    const bool hasSportMode = procedure == 'B' || procedure == 'D';
    return RunSteps({
        [this, procedure] {
            // The results of both calls are ignored, so a failure here does not stop the writing.
            if (procedure == 'A')
                PingTavik();
            else if (procedure != 'D')
                SendKeepAlive();
            return 0;
        },
        // A record that does not say it carries a name leaves the device's name alone.
        [this, procedure, &wanted, &device] {
            if (device.userNameSupported != 1 || wanted.userNameSupported != 1 ||
                SameText(wanted.userName, device.userName))
                return 0;
            return procedure == 'A' ? SetUserNameTavik(wanted.userName)
                                    : SetUserName(wanted.userName);
        },
        [this, chipsetOverwrite, baseModelId, &wanted, &device] {
            if (!IsSet(wanted.overwrite) || wanted.overwrite == device.overwrite) return 0;
            const bool overwrite = wanted.overwrite == 1;
            // The two commands code the choice differently: SetOverwriteMode takes 1 for
            // overwriting and 2 for not, SetOverwrite takes 0 and 1.
            return chipsetOverwrite ? SetOverwriteMode(overwrite ? 1 : 2)
                                    : SetOverwrite(baseModelId, overwrite ? 0 : 1);
        },
        [this, hasSportMode, baseModelId, &wanted, &device] {
            if (!hasSportMode || !IsSet(wanted.sportMode) || wanted.sportMode == device.sportMode)
                return 0;
            return SetSportMode(baseModelId, wanted.sportMode);
        },
        [this, procedure, &wanted, &device] { return WriteLogMethod(procedure, wanted, device); },
    });
}

int LoggerLink::WriteLogMethod(char procedure, const LoggerDeviceInfo& wanted,
                               const LoggerDeviceInfo& device) {
    const int method = wanted.logMethod;
    if (procedure == 'A') {
        int result = 0;
        if (method == 0) {
            // The upper limit applies before the scaling: 200 seconds become 120 and go out as
            // 1200.
            result = SetLogInterval(std::min(wanted.logInterval, kMaxIntervalSeconds) * 10);
        } else if (method == 1) {
            int tenths = std::min(wanted.logDistance, 1000) * 10;
            if (device.distanceInFeet) {
                // In feet the metre value above is discarded. A distance not in the table, such as
                // 200, falls back to the first row and goes out as 152.
                tenths = kFeetDistances[0].tenthsOfMetre;
                for (const auto& row : kFeetDistances) {
                    if (row.feet == wanted.logDistance) tenths = row.tenthsOfMetre;
                }
            }
            result = SetLogDistance(tenths);
        } else {
            return 0;
        }
        // The mode is switched only after its value was accepted, and only if it differs from the
        // device's.
        if (result == 0 && method != device.logMethod) result = SetLogModeTavik(method);
        return result;
    }
    const int distanceLimit = procedure == 'D' ? 10000 : 1000;
    int interval = wanted.logInterval;
    int distance = wanted.logDistance;
    if (method == 0) {
        interval = std::clamp(interval, 1, kMaxIntervalSeconds);
        // Logging by time keeps the device's own distance, cut to the limit, rather than the
        // wanted one; if none was read, 0 is sent. Method 1 below does the same with the interval.
        distance = IsSet(device.logDistance) ? std::min(device.logDistance, distanceLimit) : 0;
    } else if (method == 1) {
        distance = std::clamp(distance, 1, distanceLimit);
        interval =
            IsSet(device.logInterval) ? std::min(device.logInterval, kMaxIntervalSeconds) : 0;
    } else if (method != 2 || procedure == 'C') {
        // Methods other than 0, 1 and 2 send nothing, and neither does 2 for C. For B and D,
        // method 2 passes on the wanted interval and distance as they stand.
        return 0;
    }
    return SetLogMode(method, interval, distance);
}
