// The sport models' binary transfers: blocks the device sends (track index, track records)
// and blocks it is sent (points of interest, finder points, courses), each transfer guarded by
// the block CRC, and their small companion operations.
//
// Reading: the caller says it is ready (PKWD900,901,3); the device announces a block
// (PKWD902,x,length,crc), the caller asks for its bytes (PKWD900,902,3), the device sends them
// raw, and the caller asks for the next block the same way, or asks for a block again
// (PKWD900,902,2) when its header or bytes did not come.
#include <algorithm>
#include <climits>
#include <vector>

#include "logger/link/block_crc.h"
#include "logger/link/device_records.h"
#include "logger/link/logger_link.h"
#include "logger/link/memory_file.h"

namespace {

constexpr int kBlockHeaderWait = 63;
constexpr int kHeaderTimeoutMs = 2000;
constexpr int kDataTimeoutMs = 1200;
// Counts repeat requests for one block, so a block gets three tries in all. The count is refilled
// once a block arrives.
constexpr int kBlockRetries = 2;
constexpr int kUploadAnnounceWait = 57;
constexpr int kUploadBlockWait = 59;
constexpr int kUploadAckTimeoutMs = 1000;
constexpr int kUploadResends = 2;
constexpr int kUploadPauseMs = 100;
// A larger read is split into requests of at most this many records.
constexpr int kRecordsPerRequest = 50000;
constexpr int kIndexProgressStep = 5;
constexpr int kAckReady = 3;
constexpr int kAckRepeat = 2;

// Seeks to the end first, so the pieces of a long read follow one another wherever the file
// position was left. An empty block succeeds and writes nothing.
bool AppendToFile(FILE* file, const std::vector<uint8_t>& bytes) {
    return std::fseek(file, 0, SEEK_END) == 0 &&
           std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// For sub-models 13 to 15, ReadBinaryBlock does not compare the transfer's CRC with the announced
// one.
bool IsCrcFreeSubModel(int subModel) {
    return subModel >= 13 && subModel <= 15;
}

void AdvanceProgress(LoggerProgress& progress, int step) {
    progress.position = std::min(progress.position + step, progress.total);
    progress.Report(kProgressReadLog);
}

}  // namespace

// Collects the transfer in memory block by block and appends it to the file only when all of it is
// in and the CRC fits, so a lost block or a wrong CRC leaves the file as it was. The reader thread
// takes the headers and bytes; this method follows it through the wait state and the receive
// state.
LoggerResult LoggerLink::ReadBinaryBlock(int length, uint32_t expectedCrc, FILE* file,
                                         LoggerProgress& progress, bool keep) {
    if (!m_port || length < 0) return kLoggerUnsendable;
    const int p0 = progress.position;
    const int span = progress.total - p0;
    const long before = std::max(0L, FileLengthAtEnd(file));
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    int received = 0;
    int retries = kBlockRetries;
    bool timedOut = false;
    LoggerResult result = kLoggerDone;
    // The reader compares an announced length with this limit before it collects the bytes, so the
    // limit and the wait are both set before the request that can bring a header.
    SetBlockLimit(length);
    BeginWait(kBlockHeaderWait, true);
    SendBlockReply(901, kAckReady);
    while (received < length && result == kLoggerDone) {
        // A timeout of either kind, header or bytes, comes back here. As received has not moved,
        // the repeated block lands at the same offset.
        if (timedOut) {
            timedOut = false;
            if (retries == 0 || IsDeviceGone()) {
                result = kLoggerBadReply;
                break;
            }
            --retries;
            BeginWait(kBlockHeaderWait, false);
            SendBlockReply(902, kAckRepeat);
        } else {
            retries = kBlockRetries;
        }
        // The dispatcher moves the state from 63 to 64 when a PKWD902 header with four fields
        // arrives.
        if (!WaitFor(kHeaderTimeoutMs, [this] { return GetWaitState() == kBlockHeaderWait + 1; })) {
            timedOut = true;
            continue;
        }
        // Only what the transfer still lacks: a longer (or empty) block is a wrong answer.
        const int blockLength = GetBlockLength();
        // This check also keeps the copy below inside bytes: with 5000 expected and 4096 received,
        // a block of 905 is refused. The loop can therefore only succeed with received equal to
        // length.
        if (blockLength < 1 || blockLength > length - received) {
            result = kLoggerBadReply;
            break;
        }
        SendBlockReply(902, kAckReady);
        // The reader enters kReceiveBlock before it moves the wait state, so a block that has not
        // started yet cannot pass for a finished one here.
        if (!WaitFor(kDataTimeoutMs, [this] { return GetReceiveState() != kReceiveBlock; })) {
            RequestBlockAbort();
            timedOut = true;
            continue;
        }
        if (keep) {
            const std::vector<uint8_t> block = CopyBlockBuffer();
            std::copy_n(block.begin(), std::min<size_t>(block.size(), size_t(blockLength)),
                        bytes.begin() + received);
        }
        received += blockLength;
        EndWait(true);
        // The limit shrinks to what is still missing, and the new wait begins before the reply
        // that invites the next header. After the last block no header is expected, so no wait is
        // opened.
        if (received < length) {
            SetBlockLimit(length - received);
            BeginWait(kBlockHeaderWait, false);
        }
        // The next block, or the acknowledgement of the last.
        SendBlockReply(902, kAckReady);
        const int64_t done = std::min<int64_t>(before + received, length);
        // With p0 10, total 100 and 1000 of 4000 bytes in an empty file, this gives 10 + 90 * 1000
        // / 4000 = 32. The product is 64-bit because done is.
        progress.position = length > 0 ? p0 + static_cast<int>(span * done / length) : p0;
        progress.Report(kProgressReadLog);
    }
    EndWait(false);
    // With a limit of 0 the reader collects no block that is announced late.
    SetBlockLimit(0);
    if (result != kLoggerDone) {
        RequestBlockAbort();
        return result;
    }
    const bool crcOk =
        IsCrcFreeSubModel(m_subModel) || BlockCrc(bytes.data(), bytes.size()) == expectedCrc;
    return received == length && crcOk && AppendToFile(file, bytes) ? kLoggerDone : kLoggerBadReply;
}

// False when the body cannot be framed or the expected reply does not come. The resends left are
// shared with the caller through the reference.
bool LoggerLink::SendUploadFrame(const quvoAStr_C& body, int waitState, int& resends) {
    const std::string frame = FrameCommand(body);
    return !frame.empty() && AwaitReply(frame, waitState, kUploadAckTimeoutMs, resends);
}

// Announces the whole length and CRC, then sends each block as an acknowledged header followed by
// its raw bytes. The first header that fails ends the upload.
LoggerResult LoggerLink::UploadBlocks(int length, FILE* file, LoggerProgress& progress) {
    // The file must hold exactly the length to be announced; otherwise nothing is sent.
    if (length <= 0 || FileLengthAtEnd(file) != length) return kLoggerUnsendable;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (std::fseek(file, 0, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return kLoggerUnsendable;
    const int p0 = progress.position;
    const int span = progress.total - p0;
    // One budget of resends for the whole upload.
    int resends = kUploadResends;
    quvoAStr_C body;
    body.Format("PKWD901,%d,%X", length, BlockCrc(bytes.data(), bytes.size()));
    if (!SendUploadFrame(body, kUploadAnnounceWait, resends)) return kLoggerBadReply;
    LoggerResult result = kLoggerDone;
    for (int offset = 0; offset < length && result == kLoggerDone; offset += kUploadBlockSize) {
        const int n = std::min(kUploadBlockSize, length - offset);
        body.Format("PKWD902,%d,%d,%X", offset, n, BlockCrc(bytes.data() + offset, size_t(n)));
        if (SendUploadFrame(body, kUploadBlockWait, resends)) {
            WriteRaw(n, bytes.data() + offset);
            // The raw bytes get no reply that is waited for here, so this pause separates them
            // from the next header.
            m_clock.Pause(kUploadPauseMs);
        } else {
            result = kLoggerBadReply;
        }
        // Counts from the start of the block just handled, so the position stays below the total
        // until the caller's Finish.
        progress.position = p0 + static_cast<int>(int64_t(span) * offset / length);
        progress.Report(kProgressConfigure);
    }
    return result;
}

// Asks for the number of tracks, then for the announcement of their index, then reads the block.
// Each of the first two exchanges moves the progress by one step; the block read spreads what
// remains.
LoggerResult LoggerLink::ReadTrackIndex(int& count, FILE* file, LoggerProgress& progress) {
    progress.Report(kProgressReadLog);
    LoggerResult result = m_port ? QueryTrackCount(count) : kLoggerNoPort;
    // The count comes from the device: 0 means there is nothing to read, while a negative count is
    // a wrong reply.
    if (result == kLoggerDone && count <= 0) result = count == 0 ? kLoggerNoData : kLoggerBadReply;
    if (result == kLoggerDone) {
        AdvanceProgress(progress, kIndexProgressStep);
        int blockLength = 0;
        uint32_t crc = 0;
        result = RequestTrackIndex(0, count, blockLength, crc);
        if (result == kLoggerDone) {
            AdvanceProgress(progress, kIndexProgressStep);
            // Only what the request can yield: one record a track.
            result = int64_t(blockLength) == int64_t(count) * kTrackIndexRecordSize
                         ? ReadBinaryBlock(blockLength, crc, file, progress, true)
                         : kLoggerBadReply;
        }
    }
    progress.Finish(kProgressReadLog);
    return result;
}

// Reads in pieces: 120000 records go as 50000, 50000 and 20000, starting at first, first + 50000
// and first + 100000. Pieces already appended stay in the file when a later one fails. A count of
// 0 or less asks for nothing and returns kLoggerDone.
LoggerResult LoggerLink::ReadTrackRecords(int first, int count, FILE* file,
                                          LoggerProgress& progress) {
    progress.Report(kProgressReadLog);
    LoggerResult result = m_port ? kLoggerDone : kLoggerNoPort;
    for (int done = 0; done < count && result == kLoggerDone; done += kRecordsPerRequest) {
        const int piece = std::min(count - done, kRecordsPerRequest);
        int blockLength = 0;
        uint32_t crc = 0;
        result = RequestTrackRecords(first + done, piece, blockLength, crc);
        if (result == kLoggerDone) {
            result = blockLength == piece * kTrackRecordSize
                         ? ReadBinaryBlock(blockLength, crc, file, progress, true)
                         : kLoggerBadReply;
        }
    }
    progress.Finish(kProgressReadLog);
    return result;
}

// The frame shared by the three file uploads: start prepares the device, and the file is sent only
// if that succeeds. A missing port is reported before start runs, so start may rely on m_port.
template <class Start>
LoggerResult LoggerLink::UploadFile(Start start, FILE* file, LoggerProgress& progress,
                                    int pauseMs) {
    progress.Report(kProgressConfigure);
    LoggerResult result = m_port ? start() : kLoggerNoPort;
    if (result == kLoggerDone) {
        const long length = FileLengthAtEnd(file);
        // UploadBlocks takes an int, so the long is checked before it is narrowed.
        result = length > 0 && length <= INT_MAX
                     ? UploadBlocks(static_cast<int>(length), file, progress)
                     : kLoggerUnsendable;
        // The device files what it got before it listens again.
        m_clock.Pause(pauseMs);
    }
    progress.Finish(kProgressConfigure);
    return result;
}

// The pause grows with the count, about 13 ms a point: 300 points give 4000 ms. The product is
// 64-bit, and a negative count gives no pause.
LoggerResult LoggerLink::UploadPoiFile(int count, FILE* file, LoggerProgress& progress) {
    return UploadFile(
        [this, count] { return count > 0 ? StartPoiUpload(1, count) : kLoggerNothingToSend; }, file,
        progress, static_cast<int>(std::max(count, 0) * int64_t(40000) / 3000));
}

LoggerResult LoggerLink::UploadFinderFile(int first, int count, FILE* file,
                                          LoggerProgress& progress) {
    return UploadFile(
        [this, first, count] {
            return count > 0 ? StartFinderUpload(first, count) : kLoggerNothingToSend;
        },
        file, progress, 500);
}

// sizeFlag only decides whether there is anything to send; the length sent comes from the file.
LoggerResult LoggerLink::UploadCourseFile(int sizeFlag, FILE* file, LoggerProgress& progress) {
    return UploadFile(
        [this, sizeFlag] { return sizeFlag > 0 ? StartCourseUpload() : kLoggerNothingToSend; },
        file, progress, 6000);
}

// The caller counts waypoints from 0, the device command from 1: index 0 is sent as 1.
LoggerResult LoggerLink::AddWaypoint(int index, const quvoAStr_C& name, double latitude,
                                     double longitude, LoggerProgress& progress) {
    progress.Report(kProgressConfigure);
    const LoggerResult result =
        m_port ? SendWaypoint(index + 1, name, latitude, longitude) : kLoggerNoPort;
    progress.Finish(kProgressConfigure);
    return result;
}

// The outputs are written only on success. The device's integers are scaled down: 7250 becomes
// 72.5 kg and 1800 becomes 1.8 m.
LoggerResult LoggerLink::ReadUserProfile(int& birthYear, double& weightKg, double& heightM,
                                         LoggerProgress& progress) {
    progress.Report(kProgressReadLog);
    int year = 0, weight = 0, height = 0;
    const LoggerResult result = m_port ? QueryUserProfile(year, weight, height) : kLoggerNoPort;
    if (result == kLoggerDone) {
        birthYear = year;
        weightKg = static_cast<uint32_t>(weight) / 100.0;
        heightM = static_cast<uint32_t>(height) / 1000.0;
    }
    progress.Finish(kProgressReadLog);
    return result;
}
