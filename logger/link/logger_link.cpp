/*
 * Keeps a serial connection to a GPS logger running and turns its byte stream into checked
 * sentences and raw blocks. Open and Close bracket the life of a reader thread that calls Poll
 * with a 30 ms pause between rounds; Poll draws bytes through ReceiveSentence and passes a
 * finished sentence to DispatchReply. The calling thread meanwhile frames and writes commands, and
 * the two meet in atomics and the locked block buffer. The port pointer and the receive machine
 * have no lock, so the code here replaces or resets them only while no reader runs.
 */
#include "logger/link/logger_link.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "logger/link/logger_family.h"
#include "logger/link/sentence_numbers.h"
#include "platform/serial_port.h"

namespace {

constexpr int kSettleMs = 500;
constexpr int kReaderPauseMs = 30;
constexpr int kFastWritePiece = 6;
constexpr int kFastWritePauseMs = 100;
constexpr int kGoodbyeRetryMs = 1000;
constexpr int kGoodbyePatienceMs = 10000;

const char kHexDigits[] = "0123456789ABCDEF";

bool IsLineEnd(uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

}  // namespace

LoggerLink::LoggerLink(int port, int baudRate, LoggerClock& clock)
    : m_portNumber(port), m_baudRate(baudRate), m_clock(clock) {
    // Room for the longest field plus the one byte that makes ReceiveByte discard it: 4351 + 1 =
    // 4352.
    m_field.reserve(kRawBufferSize);
}

LoggerLink::~LoggerLink() {
    Close();
}

LoggerResult LoggerLink::Open(LoggerProgress& progress) {
    if (IsOpen()) Close();
    progress.Report(kProgressOpenPort, m_portNumber);
    LoggerResult result = kLoggerNoPort;
    auto port = std::make_unique<CSerialPort>();
    port->Open(m_portNumber, m_baudRate);
    if (port->IsOpen()) {
        SerialTimeouts timeouts;
        timeouts.readTotalConstant = 500;
        timeouts.writeTotalConstant = 50;
        port->SetTimeouts(timeouts);
        // From here IsOpen() is true. The state below must be reset before StartReader, because
        // afterwards the reader thread works on it unlocked.
        m_port = std::move(port);
        m_fastWrite = false;
        m_deviceGone.store(false);
        m_waitState.store(0);
        SetReadWindow(0, 0);
        m_blockLength.store(0);
        m_blockCrc.store(0);
        m_blockLimit.store(0);
        m_flashSize = kDefaultFlashSize;
        ResetReceiver();
        m_sentenceFields.clear();
        m_replyFields.clear();
        StartReader();
        m_clock.Pause(kSettleMs);
        result = DetectModel() ? kLoggerDone : kLoggerNoLogger;
    }
    // A port that opened without a logger answering is shut down here, reader included; with no
    // port Close returns at once.
    if (result != kLoggerDone) Close();
    progress.Finish(kProgressOpenPort, m_portNumber);
    return result;
}

void LoggerLink::Close() {
    if (!m_port) return;
    // A device that is gone cannot hear a goodbye; waiting for its answer only delays the user.
    if (!IsDeviceGone()) {
        const LoggerFamily* family = LoggerFamily::Get(m_modelType);
        if (m_modelType == 1) {
            SendGoodbyeTavik();
        } else if (family && family->sportGroup) {
            // The clock starts before the first goodbye, so time spent inside SendGoodbye counts
            // towards the limit. The limit is tested only after a failed try: at least one goodbye
            // is sent, and the last one may end past it.
            const int64_t first = m_clock.NowMs();
            while (SendGoodbye() != kLoggerDone && !IsDeviceGone() &&
                   m_clock.NowMs() - first < LoggerClock::Span(kGoodbyePatienceMs)) {
                m_clock.Pause(kGoodbyeRetryMs);
            }
        } else if (family) {
            SendGoodbye();
        }
    }
    // The reader uses m_port without a lock, so it must be joined before the port is destroyed.
    StopReader();
    m_port.reset();
}

LoggerResult LoggerLink::SetBaudRate(int baudRate) {
    // Joining the reader first keeps it off the line during the change and makes ResetReceiver
    // legal; a sentence half received at the old rate is dropped.
    StopReader();
    if (!m_port) return kLoggerNoPort;
    try {
        m_port->SetBaudRate(baudRate);
    } catch (const CSerialException& e) {
        OnLineError(e.GetError());
        return kLoggerNoPort;
    }
    ResetReceiver();
    StartReader();
    return kLoggerDone;
}

// Needs a preceding StopReader if a reader ran: assigning to a std::thread that is still joinable
// terminates the process.
void LoggerLink::StartReader() {
    m_stop.store(false);
    m_reader = std::thread(&LoggerLink::ReaderThreadProc, this);
}

void LoggerLink::StopReader() {
    if (!m_reader.joinable()) return;
    m_stop.store(true);
    m_reader.join();
    // Poll refuses to work while the flag is set, so it is cleared again once the thread has
    // ended.
    m_stop.store(false);
}

void LoggerLink::ReaderThreadProc() {
    while (!m_stop.load()) {
        Poll();
        m_clock.Pause(kReaderPauseMs);
    }
}

// Call only with no reader running. The block buffer and sentence fields are left alone; the hunt
// states clear the fields at the next byte.
void LoggerLink::ResetReceiver() {
    m_receiveState.store(kReceiveHunt, std::memory_order_release);
    m_blockAbort.store(false);
    m_rawFill = 0;
    m_rawIndex = 0;
    m_field.clear();
    m_checksumDigits = 0;
    m_runningXor = 0;
    m_skipLineFeed = false;
}

// Other errors leave the flag as it is, so a passing fault costs one exchange and not the
// connection. Open clears the flag.
void LoggerLink::OnLineError(int error) {
    if (error == EIO || error == ENXIO || error == ENODEV)
        m_deviceGone.store(true, std::memory_order_release);
}

std::string LoggerLink::FrameCommand(const quvoAStr_C& body) {
    const int length = body.GetLength();
    if (length > kMaxBodyLength) return {};
    const char* text = body.GetBuffer();
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x20 || byte == 0x7F || byte == '$' || byte == '*') return {};
    }
    // The sum covers the body without "$" and "*". Body "A,B" gives 0x41 ^ 0x2C ^ 0x42 = 0x2F, so
    // the frame is "$A,B*2F" and CR LF.
    const uint8_t sum = SentenceChecksum(std::string_view(text, static_cast<size_t>(length)));
    std::string frame;
    frame.reserve(static_cast<size_t>(length) + 6);
    frame += '$';
    frame.append(text, static_cast<size_t>(length));
    frame += '*';
    frame += kHexDigits[sum >> 4];
    frame += kHexDigits[sum & 0x0F];
    frame += "\r\n";
    return frame;
}

namespace {
std::atomic<uint64_t> g_writes{0};
}  // namespace

uint64_t LoggerLink::WritesSoFar() {
    return g_writes.load();
}

void LoggerLink::Write(const std::string& frame) {
    if (!m_port || frame.empty()) return;
    // Counted once per frame, however many pieces follow, and before the port takes it, so a
    // failed write counts too.
    ++g_writes;
    const int length = static_cast<int>(frame.size());
    try {
        if (!m_fastWrite || length <= kFastWritePiece) {
            m_port->Write(frame.data(), length);
            return;
        }
        // A 15-byte frame goes out as 6, 6 and 3 bytes. The pause follows the last piece as well,
        // so the call takes at least three pauses.
        for (int offset = 0; offset < length; offset += kFastWritePiece) {
            m_port->Write(frame.data() + offset, std::min(kFastWritePiece, length - offset));
            m_clock.Pause(kFastWritePauseMs);
        }
    } catch (const CSerialException& e) {
        OnLineError(e.GetError());
    }
}

void LoggerLink::WriteRaw(int count, const void* bytes) {
    if (!m_port) return;
    ++g_writes;
    try {
        m_port->Write(bytes, count);
    } catch (const CSerialException& e) {
        OnLineError(e.GetError());
    }
}

// Call before writing the request, or a quick reply finds the old state and is ignored. The buffer
// is emptied before the state is published, so bytes taken for the new state are not wiped.
void LoggerLink::BeginWait(int state, bool clearBlock) {
    if (clearBlock) EndWait(true);
    m_waitState.store(state, std::memory_order_release);
}

void LoggerLink::EndWait(bool clearBlock) {
    if (!clearBlock) return;
    std::lock_guard<std::mutex> lock(m_blockMutex);
    m_blockBuffer.clear();
}

std::vector<uint8_t> LoggerLink::CopyBlockBuffer() const {
    std::lock_guard<std::mutex> lock(m_blockMutex);
    return m_blockBuffer;
}

void LoggerLink::SetReadWindow(uint32_t first, uint32_t last) {
    // The end is stored first: a thread that acquires the new m_readNext then also sees the
    // matching m_readLast.
    m_readLast.store(last, std::memory_order_release);
    m_readNext.store(first, std::memory_order_release);
}

void LoggerLink::AppendBlockBytes(const uint8_t* bytes, int count) {
    std::lock_guard<std::mutex> lock(m_blockMutex);
    m_blockBuffer.insert(m_blockBuffer.end(), bytes, bytes + count);
}

void LoggerLink::Poll() {
    if (m_stop.load() || !m_port) return;
    while (ReceiveSentence() > 0) DispatchReply();
}

// Works on a local copy of the state and publishes it on return. Bytes left in m_raw after a
// completed sentence stay there for the next call, which reloads the state because the dispatcher
// may have switched it to block collection in between.
int LoggerLink::ReceiveSentence() {
    int state = m_receiveState.load(std::memory_order_relaxed);
    ApplyBlockAbort(state);
    // Still complete means the dispatcher started no block, so the hunt resumes.
    if (state == kReceiveComplete) state = kReceiveHuntAfterSentence;
    bool hasRead = false;
    for (;;) {
        while (m_rawIndex < m_rawFill) {
            if (state == kReceiveBlock) {
                state = CollectBlockBytes();
                continue;
            }
            state = ReceiveByte(state, m_raw[m_rawIndex++]);
            if (state == kReceiveComplete) {
                m_receiveState.store(state, std::memory_order_release);
                // Above zero for every complete sentence, since "*" always finishes a field: even
                // "$*00" yields one empty field. Poll relies on this to keep looping.
                return static_cast<int>(m_sentenceFields.size());
            }
        }
        m_rawFill = 0;
        m_rawIndex = 0;
        if (hasRead || !m_port || !m_port->IsOpen()) break;
        hasRead = true;
        m_rawFill = ReadLine();
        if (m_rawFill == 0) break;
        // Bytes read after an abort was asked for may already answer the caller's next request.
        ApplyBlockAbort(state);
    }
    // The release store makes the collected bytes visible to a caller that sees the state leave
    // kReceiveBlock.
    m_receiveState.store(state, std::memory_order_release);
    return 0;
}

int LoggerLink::ReadLine() {
    try {
        // Asking for no more than is already waiting keeps the read from sitting out its time-out.
        const int waiting = m_port->BytesWaiting();
        if (waiting < 1) return 0;
        return std::max(0, m_port->Read(m_raw, std::min(waiting, kRawBufferSize)));
    } catch (const CSerialException& e) {
        OnLineError(e.GetError());
        return 0;
    }
}

void LoggerLink::ApplyBlockAbort(int& state) {
    // The exchange consumes the request, so one abort acts once. The buffer is emptied even if the
    // block had already ended.
    if (!m_blockAbort.exchange(false, std::memory_order_acq_rel)) return;
    if (state == kReceiveBlock) state = kReceiveHunt;
    EndWait(true);
}

int LoggerLink::CollectBlockBytes() {
    // The line end of the block header is not part of the block.
    if (m_skipLineFeed) {
        // Cleared whatever the byte is, so only the very first byte after the header can be
        // skipped.
        m_skipLineFeed = false;
        if (m_raw[m_rawIndex] == '\n') {
            ++m_rawIndex;
            return kReceiveBlock;
        }
    }
    const int length = m_blockLength.load(std::memory_order_relaxed);
    int have;
    {
        std::lock_guard<std::mutex> lock(m_blockMutex);
        have = static_cast<int>(m_blockBuffer.size());
    }
    // With a length of 2048, 2000 bytes held and 100 unread, 48 are taken and the other 52 go to
    // the sentence hunt.
    const int take = std::max(0, std::min(length - have, m_rawFill - m_rawIndex));
    AppendBlockBytes(m_raw + m_rawIndex, take);
    m_rawIndex += take;
    return have + take >= length ? kReceiveHunt : kReceiveBlock;
}

int LoggerLink::ReceiveByte(int state, uint8_t byte) {
    switch (state) {
        case kReceiveHunt:
        case kReceiveHuntAfterSentence:
            // The previous sentence's fields vanish at the next byte, so they must be dispatched
            // before more is received.
            m_sentenceFields.clear();
            if (byte == '$') {
                m_field.clear();
                m_runningXor = 0;
                return kReceiveBody;
            }
            return IsLineEnd(byte) ? state : kReceiveHunt;
        case kReceiveBody:
            // Every sentence carries a checksum: one that ends without it is line noise.
            if (IsLineEnd(byte)) return DiscardSentence();
            if (byte == '*') {
                FinishField();
                return kReceiveChecksumHigh;
            }
            // Commas count in the sum although they are not stored in a field, matching
            // FrameCommand.
            m_runningXor ^= byte;
            if (byte == ',') {
                FinishField();
            } else {
                m_field.push_back(static_cast<char>(byte));
                if (static_cast<int>(m_field.size()) > kMaxFieldLength) return DiscardSentence();
            }
            return kReceiveBody;
        case kReceiveChecksumHigh: {
            const int digit = HexDigitValue(static_cast<char>(byte));
            if (digit < 0) return DiscardSentence();
            // The first digit is the high half: "2" gives 0x20, and a following "F" makes it 0x2F.
            m_checksumDigits = static_cast<uint8_t>(digit << 4);
            return kReceiveChecksumLow;
        }
        case kReceiveChecksumLow: {
            const int digit = HexDigitValue(static_cast<char>(byte));
            if (digit < 0) return DiscardSentence();
            m_checksumDigits = static_cast<uint8_t>(m_checksumDigits | digit);
            return m_checksumDigits == m_runningXor ? kReceiveLineEnd : DiscardSentence();
        }
        case kReceiveLineEnd:
            if (!IsLineEnd(byte)) return DiscardSentence();
            // The sentence is complete at CR already, so its LF arrives as the next byte. The hunt
            // states pass over it, but block collection needs this flag to tell it from data.
            m_skipLineFeed = byte == '\r';
            return kReceiveComplete;
        default:
            return DiscardSentence();
    }
}

int LoggerLink::DiscardSentence() {
    m_sentenceFields.clear();
    m_field.clear();
    return kReceiveHunt;
}

void LoggerLink::FinishField() {
    // A field's text ends at its first zero byte.
    m_sentenceFields.emplace_back(m_field.c_str());
    m_field.clear();
}
