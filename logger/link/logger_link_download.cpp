// Copying the log flash of the memory models into a file, and erasing it.
//
// The flash is read in 32 KiB requests that the device answers in 2 KiB data sentences and an
// acknowledgement. The used part ends on a 64 KiB sector; one sector more is read to see
// whether the log has wrapped round the flash, in which case the rest of the flash is read too.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "logger/link/logger_device_info.h"
#include "logger/link/logger_family.h"
#include "logger/link/logger_link.h"

namespace {

constexpr int kMemoryReadWait = 107;
constexpr int kMemoryReadDone = 108;
constexpr int kMemoryReadShort = 109;
constexpr int kMemoryReadRefused = 110;
constexpr int kMemoryAckTimeoutMs = 12000;
constexpr int kMemoryRetries = 10;
constexpr uint32_t kSector = 0x10000;
constexpr int kChunkPauseMs = 200;
constexpr int kClearStepMs = 600;

struct FastFirmware {
    const char* prefix;
    double minVersion;
};

constexpr FastFirmware kFastFirmware[] = {{"A-base_", 1.1}, {"N-base_", 2}, {"Nbase_", 2}};

}  // namespace

bool LoggerLink::IsFastDownloadFirmware(const quvoAStr_C& firmware) {
    const char* text = firmware.GetBuffer();
    for (const auto& row : kFastFirmware) {
        if (firmware.Find(row.prefix) < 0) continue;
        // The version follows the prefix, which opens the firmware text.
        double version = 0;
        std::from_chars(text + std::strlen(row.prefix), text + firmware.GetLength(), version);
        return version >= row.minVersion;
    }
    return false;
}

LoggerResult LoggerLink::SendVariantKeepAlive(char variant) {
    return variant == 'A' ? PingTavik() : SendKeepAlive();
}

LoggerResult LoggerLink::DownloadLogToFile(FILE* file, LoggerDeviceInfo& info,
                                           LoggerProgress& progress, quvoAStr_C& deviceName) {
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if (!family) return kLoggerIncompatible;
    const LoggerResult result = family->downloadVariant ? DownloadLog(family->downloadVariant, file,
                                                                      info, progress, deviceName)
                                                        : kLoggerNotOffered;
    info.modelName = quvoWStr_C(family->downloadName);
    return result;
}

LoggerResult LoggerLink::DownloadLog(char variant, FILE* file, LoggerDeviceInfo& info,
                                     LoggerProgress& progress, quvoAStr_C& deviceName) {
    const int p0 = progress.position;
    const int span = progress.total - p0;
    progress.Report(kProgressReadLog);
    if (!IsOpen()) {
        progress.Finish(kProgressReadLog);
        return kLoggerNoPort;
    }
    LoggerResult result = RunReadProcedure(variant, info);
    if (result != kLoggerDone) {
        progress.Finish(kProgressReadLog);
        return result;
    }
    SendVariantKeepAlive(variant);
    if (info.userNameSupported == 1 && info.userName.GetLength() > 0) deviceName = info.userName;
    if (info.recordCount > 0) {
        const auto flash = static_cast<uint32_t>(m_flashSize);
        // The used part rounded to its sector end (unsigned: nothing used wraps round to the
        // first sector), then the sector after it; never past the flash, whatever the device
        // says it used.
        uint32_t end = ((static_cast<uint32_t>(info.memoryUsedBytes) + 0xFFFE) & ~0xFFFFu) - 1;
        if (end + kSector < flash) end += kSector;
        end = std::min(end, flash - 1);
        if (IsFastDownloadFirmware(info.firmware)) {
            SetFastWrite(true);
            SetLogBaud(kFastDownloadBaudRate);
            result = SetBaudRate(kFastDownloadBaudRate);
            if (result != kLoggerDone) {
                SetFastWrite(false);
            } else if (variant == 'A') {
                SendHelloTavik();
            } else {
                SendHello();
            }
        }
        if (result == kLoggerDone)
            result = ReadMemoryPass(variant, 0, end, file, progress, p0, span);
        if (result == kLoggerDone && end + 1 < flash) {
            // Data in the sector after the used part: the log has wrapped round the flash.
            uint8_t mark[2];
            const long length = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
            const bool wrapped =
                length > long(kSector) && std::fseek(file, length - long(kSector), SEEK_SET) == 0 &&
                std::fread(mark, 1, 2, file) == 2 && !(mark[0] == 0xFF && mark[1] == 0xFF);
            if (wrapped) {
                const int q0 = p0 + static_cast<int>(int64_t(span) * end / flash);
                std::fseek(file, 0, SEEK_END);
                progress.SetRange(q0, progress.total);
                progress.Report(kProgressReadLog);
                SendVariantKeepAlive(variant);
                result = ReadMemoryPass(variant, end + 1, flash - 1, file, progress, q0,
                                        progress.total - q0);
            }
        }
        if (m_fastWrite) {
            SetLogBaud(m_baudRate);
            SetBaudRate(m_baudRate);
            SetFastWrite(false);
        }
    }
    progress.Finish(kProgressReadLog);
    return result;
}

LoggerResult LoggerLink::ReadMemoryPass(char variant, uint32_t from, uint32_t end, FILE* file,
                                        LoggerProgress& progress, int p0, int span) {
    for (uint32_t address = from; address < end; address += kMemoryChunkSize) {
        const double share = double(address - from) / double(end - from);
        int position = p0 + static_cast<int>(span * share);
        if (span > 0) position = std::min(position, p0 + span - 1);
        progress.position = position;
        if (!progress.Report(kProgressDownload, address, int64_t(end) + 1)) return kLoggerCancelled;
        SendVariantKeepAlive(variant);
        if (const LoggerResult result = ReadLogMemory(address, kMemoryChunkSize, file))
            return result;
        if (variant != 'A') m_clock.Pause(kChunkPauseMs);
    }
    return kLoggerDone;
}

LoggerResult LoggerLink::ReadLogMemory(uint32_t address, uint32_t count, FILE* file) {
    if (!m_port || count == 0) return kLoggerUnsendable;
    const uint32_t last = address + count - 1;
    SetReadWindow(address, last);
    BeginWait(kMemoryReadWait, true);
    auto request = [this, address, count](uint32_t from) {
        quvoAStr_C body;
        body.Format("PMTK182,7,%X,%X", from, address + count - from);
        Write(FrameCommand(body));
    };
    uint32_t mark = address;
    int retries = kMemoryRetries;
    request(address);
    int64_t sent = m_clock.NowMs();
    for (;;) {
        const int state = GetWaitState();
        // A device that is gone sends nothing more: no point in asking it ten times.
        if (state == kMemoryReadDone || state == kMemoryReadRefused || IsDeviceGone()) break;
        const uint32_t next = GetNextExpectedAddress();
        if (state == kMemoryReadShort) {
            // The device finished though pieces are missing: ask for the rest while it makes
            // progress, and a few times more when it does not.
            if (next < mark || (next == mark && retries == 0)) break;
            if (next == mark) {
                --retries;
            } else {
                mark = next;
                retries = kMemoryRetries;
            }
            BeginWait(kMemoryReadWait, false);
            request(next);
            sent = m_clock.NowMs();
        } else if (m_clock.NowMs() - sent > LoggerClock::Span(kMemoryAckTimeoutMs)) {
            if (retries == 0) {
                BeginWait(kMemoryReadShort, false);
                break;
            }
            if (next == mark) {
                --retries;
            } else {
                mark = next;
                retries = kMemoryRetries;
            }
            request(next);
            sent = m_clock.NowMs();
        }
        m_clock.SleepMs(5);
    }
    SetReadWindow(0, 0);
    LoggerResult result = kLoggerBadReply;
    if (GetWaitState() == kMemoryReadDone) {
        const std::vector<uint8_t> bytes = CopyBlockBuffer();
        if (bytes.size() == count && std::fseek(file, 0, SEEK_END) == 0 &&
            std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size())
            result = kLoggerDone;
    }
    EndWait(true);
    return result;
}

LoggerResult LoggerLink::ClearLog(LoggerProgress& progress) {
    if (!LoggerFamily::Get(m_modelType)) return kLoggerIncompatible;
    if (progress.callback) {
        progress.position = std::min(40, progress.total);
        m_clock.Pause(kClearStepMs);
        bool cancelled = !progress.Report(kProgressClearLog);
        if (!cancelled) {
            m_clock.Pause(kClearStepMs);
            progress.position = std::min(80, progress.total);
            cancelled = !progress.Report(kProgressClearLog);
        }
        // Cancelled before the erase was asked for: the log stays as it is.
        if (cancelled) {
            progress.Finish(kProgressClearLog);
            return kLoggerCancelled;
        }
    }
    LoggerResult result = kLoggerNoPort;
    if (m_port) result = m_modelType == 1 ? EraseLog() : EraseMemory();
    progress.Finish(kProgressClearLog);
    return result;
}
