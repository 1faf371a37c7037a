// The logger's room link/: the GPS data logger itself: the serial link and its sentences (here),
// the binary blocks and their CRC, the clock its waits run on, the model families and what each
// asks of the protocol, the device's information and logging settings, and what the device keeps
// in its memory in its own layouts: the records of tracks and points, the track index, the course
// file, the names as it stores them and the fixes of a memory dump (log_bin_reader.h). Of the
// logger it includes only points/: the link reads no file format of files/ and never makes project
// objects, which the import (import/) does with what the link hands up.
//
// One open connection to a GPS logger over a serial port.
//
// Sentences in both directions are "$" body "*" two hex digits CR LF; the body is a list of
// comma-separated fields and the digits are the XOR of the body's bytes. A reader thread
// assembles incoming sentences byte by byte and hands each complete one to the reply
// dispatcher; the calling thread runs one exchange at a time.
//
// Threads. The reader thread owns the receive machine, the sentence fields and the receive
// state; the calling thread (one at a time) sends and waits. They meet in the reply-wait state:
// the caller sets it to S (BeginWait) and sends; the dispatcher, seeing the reply it expects in
// state S, stores what the reply carries (reply fields, block length and CRC, block bytes) and
// then moves the state to S+1 with release ordering; the caller, polling every 5 ms, reads what
// the reply carries only after it has seen S+1. The dispatcher moves S to S+1 only when the
// state is still S, so a reply that comes too late never overwrites a newer exchange's state.
//
// Binary blocks. When the dispatcher takes a block header (PKWD902 in wait state 63) it starts
// collecting the announced number of raw bytes itself (receive state 9); the caller watches
// GetReceiveState() leave 9 and never writes it. To give up on a block the caller asks for it
// with RequestBlockAbort(), which the reader applies before it looks at further bytes.
//
// Time. Every time-out, pause and polling interval goes through the link's LoggerClock; time-outs
// and pauses take their length from LoggerClock::Span.
//
// Results (logger_result.h): kLoggerDone; kLoggerNoPort, the port is not open or a baud change
// failed; kLoggerBadReply, no reply or a wrong one; kLoggerUnsendable, a request that may not be
// sent; kLoggerCancelled through the progress callback; kLoggerNoData, nothing on the device;
// kLoggerNoLogger, the port opened but no logger answered; kLoggerIncompatible, the model family
// has no such operation; kLoggerNotOffered, the model family keeps no log memory to download.
//
// Files handed to the transfers are the caller's, open in binary mode: downloads append to
// them, uploads read them whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/narrow_string.h"
#include "logger/link/logger_clock.h"
#include "logger/points/logger_progress.h"
#include "logger/points/logger_result.h"

class CSerialPort;
struct LoggerDeviceInfo;

class LoggerLink {
  public:
    static constexpr int kNormalBaudRate = 38400;
    // The transmit frame holds at most this many body bytes ("$", "*", two digits, CR, LF and
    // a terminator fill the rest of 512).
    static constexpr int kMaxBodyLength = 505;
    static constexpr int kRawBufferSize = 4352;
    // A longer field discards its sentence.
    static constexpr int kMaxFieldLength = 4351;
    static constexpr int kMemoryPieceSize = 2048;
    // Memory is asked for in chunks of this many bytes.
    static constexpr int kMemoryChunkSize = 0x8000;
    static constexpr int kDefaultFlashSize = 0x400000;
    // The baud rate of a memory download with firmware that can take it.
    static constexpr int kFastDownloadBaudRate = 460800;
    // Upload blocks carry at most this many bytes.
    static constexpr int kUploadBlockSize = 512;

    // Receive states.
    static constexpr int kReceiveHunt = 0;
    static constexpr int kReceiveHuntAfterSentence = 1;
    static constexpr int kReceiveBody = 2;
    static constexpr int kReceiveChecksumHigh = 3;
    static constexpr int kReceiveChecksumLow = 4;
    static constexpr int kReceiveLineEnd = 6;
    static constexpr int kReceiveComplete = 8;
    static constexpr int kReceiveBlock = 9;

    // Nothing is opened yet. The clock must outlive the link.
    LoggerLink(int port, int baudRate, LoggerClock& clock = LoggerClock::Real());
    ~LoggerLink();
    LoggerLink(const LoggerLink&) = delete;
    LoggerLink& operator=(const LoggerLink&) = delete;

    // ---- Connection ----

    // Closes an open link first, opens the port at the normal baud rate, starts the reader,
    // waits 500 ms and detects the model. kLoggerDone a logger answered; kLoggerNoPort the port
    // cannot be opened; kLoggerNoLogger no logger answered (the link is closed again). Reports code
    // 105 with the port number at the start and, at the total, at the end.
    LoggerResult Open(LoggerProgress& progress);
    // Says goodbye as the model family does, stops the reader and closes the port. A device
    // that is gone (unplugged, hung up) is not greeted.
    void Close();
    bool IsOpen() const { return m_port != nullptr; }

    // Family type 1..12 (1 until detected) and sub-model (0, 13, 14 or 15).
    int GetModelType() const { return m_modelType; }
    int GetSubModel() const { return m_subModel; }

    // Asks the model who it is and fixes the family and sub-model, then greets it as the family
    // wants (and moves the sport models to their baud). True when the greeting succeeded.
    bool DetectModel();

    // Stops the reader, sets the line's baud rate, clears the receive machine and starts a new
    // reader. kLoggerDone, or kLoggerNoPort when the line refused the rate: no reader runs any
    // more and every later exchange times out until the link is closed.
    LoggerResult SetBaudRate(int baudRate);

    // Bytes of log flash: 4 MiB until a device-information read found the chip.
    int GetFlashSize() const { return m_flashSize; }

    // The line reported the device gone (unplugged or hung up): exchanges fail at once.
    bool IsDeviceGone() const { return m_deviceGone.load(std::memory_order_acquire); }

    // While set, frames longer than 6 bytes go out in 6-byte pieces, each followed by a 100 ms
    // pause, so a device running at 460800 baud loses no command bytes.
    void SetFastWrite(bool on) { m_fastWrite = on; }

    // ---- Sentences out ----

    // "$" body "*" checksum CR LF. Empty (nothing may be sent) for a body longer than
    // kMaxBodyLength or holding "$", "*" or a control byte, which would break the frame.
    static std::string FrameCommand(const quvoAStr_C& body);
    // Writes a frame (in pieces when fast write is on). Line errors are swallowed: the
    // exchange then times out.
    void Write(const std::string& frame);
    // One write of raw bytes (block uploads).
    void WriteRaw(int count, const void* bytes);
    // How many frames and raw writes every link of the process has put on its line: a caller
    // can tell that an operation said nothing to the device, however late the device reads.
    static uint64_t WritesSoFar();

    // ---- The reply-wait discipline ----

    // Sets the wait state; with clearBlock the block buffer is emptied first.
    void BeginWait(int state, bool clearBlock);
    // Empties the block buffer when asked; the wait state stays.
    void EndWait(bool clearBlock);
    int GetWaitState() const { return m_waitState.load(std::memory_order_acquire); }

    // ---- Receiving (reader thread) ----

    // Assembles and dispatches every complete sentence now available.
    void Poll();
    // Advances the receive machine over the received bytes, reading the line at most once;
    // returns the number of fields of a sentence it completed, else 0.
    int ReceiveSentence();
    // Hands the completed sentence to the handler of its talker.
    void DispatchReply();

    // ---- Binary blocks and memory reads (calling thread) ----

    int GetReceiveState() const { return m_receiveState.load(std::memory_order_acquire); }
    // Asks the reader to stop collecting a block: it drops what it collected and hunts for
    // sentences again.
    void RequestBlockAbort() { m_blockAbort.store(true, std::memory_order_release); }
    // Length and CRC announced by the last block header.
    int GetBlockLength() const { return m_blockLength.load(std::memory_order_acquire); }
    uint32_t GetBlockCrc() const { return m_blockCrc.load(std::memory_order_acquire); }
    // The bytes collected into the block buffer.
    std::vector<uint8_t> CopyBlockBuffer() const;
    // The most bytes a block header may announce. The header of a longer (or empty) block
    // still answers wait state 63, so the caller learns of it, but its bytes are not collected.
    void SetBlockLimit(int maxBytes) { m_blockLimit.store(maxBytes, std::memory_order_release); }
    // Memory data is taken only for the address expected next (first, at the start), which
    // advances by a piece at a time. The dispatcher reads the window while the wait state is
    // 107, so set it before BeginWait(107).
    void SetReadWindow(uint32_t first, uint32_t last);
    uint32_t GetNextExpectedAddress() const { return m_readNext.load(std::memory_order_acquire); }

    // ---- Exchanges with the logger ----
    //
    // Each returns kLoggerDone with its outputs set, or kLoggerBadReply (no reply or a wrong
    // one) or kLoggerUnsendable (a request that may not be sent) with its outputs untouched.
    // Standard exchanges resend twice after their time-out. Names are refused (kLoggerUnsendable,
    // nothing sent) when they hold ",", "*", "$" or control bytes, which would split them into
    // further fields or sentences.

    // Device maker's sentences.
    LoggerResult QueryModel(quvoAStr_C& modelId);
    LoggerResult QueryModelVariant(quvoAStr_C& variant);
    LoggerResult QueryModelVersion(quvoAStr_C& version);
    LoggerResult QueryPartNumber(quvoAStr_C& partNumber);
    LoggerResult SendHello();
    // No reply awaited: pauses 50 ms; always kLoggerDone.
    LoggerResult SendKeepAlive();
    LoggerResult SendGoodbye();
    // An empty name is sent, and given back, as a single blank.
    LoggerResult SetUserName(quvoAStr_C& name);
    // Without surrounding bytes of code 32 or less; the name "0" reads as empty.
    LoggerResult QueryUserName(quvoAStr_C& name);
    LoggerResult QueryLogMode(int& method, int& interval, int& distance);
    LoggerResult SetLogMode(int method, int interval, int distance);
    LoggerResult QueryDistanceInFeet(int& feet);
    LoggerResult QueryOverwrite(int& value);
    LoggerResult SetOverwrite(const char* baseModelId, int value);
    LoggerResult QuerySportMode(int& mode);
    LoggerResult SetSportMode(const char* baseModelId, int mode);
    // Waits up to 40 s once.
    LoggerResult EraseMemory();
    LoggerResult QueryMemoryPercent(int& percent);
    // number counts from 1; the name is cut or padded with blanks to 10 characters.
    LoggerResult SendWaypoint(int number, const quvoAStr_C& name, double latitude,
                              double longitude);
    LoggerResult QueryTrackCount(int& count);
    // The device announces the block it will send: its length and CRC.
    LoggerResult RequestTrackIndex(int first, int count, int& blockLength, uint32_t& blockCrc);
    LoggerResult RequestTrackRecords(int first, int count, int& blockLength, uint32_t& blockCrc);
    // Succeeds only when the device answers that it is ready (1).
    LoggerResult StartPoiUpload(int first, int count);
    LoggerResult StartFinderUpload(int first, int count);
    LoggerResult StartCourseUpload();
    LoggerResult QueryUserProfile(int& value1, int& value2, int& value3);
    // PKWD900,a,b; no reply awaited, the wait state stays.
    LoggerResult SendBlockReply(int command, int result);

    // Logger chipset's sentences.
    LoggerResult QueryFirmware(quvoAStr_C& firmware);
    // Log items: interval in tenths of a second, distance in tenths of a metre, overwrite
    // mode; memory used in bytes and record count come as hex, the flash chip id as text.
    LoggerResult QueryLogInterval(int& tenths);
    LoggerResult QueryLogDistance(int& tenths);
    LoggerResult QueryOverwriteMode(int& mode);
    LoggerResult QueryMemoryUsed(int& bytes);
    LoggerResult QueryRecordCount(int& count);
    LoggerResult QueryFlashId(quvoAStr_C& flashId);
    LoggerResult SetLogInterval(int tenths);
    LoggerResult SetLogDistance(int tenths);
    LoggerResult SetOverwriteMode(int mode);
    // No reply awaited: pauses 200 ms; always kLoggerDone.
    LoggerResult SetLogBaud(int baudRate);
    // Waits up to 40 s once.
    LoggerResult EraseLog();

    // Family 1's sentences.
    LoggerResult SendHelloTavik();
    // Waits once; callers ignore the result.
    LoggerResult PingTavik();
    LoggerResult SendGoodbyeTavik();
    LoggerResult SetUserNameTavik(quvoAStr_C& name);
    LoggerResult QueryUserNameTavik(quvoAStr_C& name);
    LoggerResult QueryLogModeTavik(int& mode);
    LoggerResult SetLogModeTavik(int mode);
    LoggerResult QueryDistanceInFeetTavik(int& feet);

    // ---- Device information and settings (by model family) ----
    //
    // Families 8 and 11 offer neither: kLoggerIncompatible (the information read still sets
    // modelName).

    // Asks the flash chip's id and sets the flash size from it; the exchange's result.
    LoggerResult SetFlashSizeFromChipId();
    // Fills the record with the family's display name and what its read procedure finds; on
    // a failing step, the members read before it keep their values. kLoggerDone, the failing
    // exchange's result or kLoggerIncompatible. Reports 109.
    LoggerResult ReadDeviceInfo(LoggerDeviceInfo& info, LoggerProgress& progress);
    // Reads the device's settings, then sends what differs from the wanted ones. The name is
    // sent only when wanted.userNameSupported is 1 (an empty name goes out, and comes back,
    // as a single blank); unset (-1) members send nothing. kLoggerDone, the failing exchange's
    // result or kLoggerIncompatible. Reports 109.
    LoggerResult WriteSettings(LoggerDeviceInfo& wanted, LoggerProgress& progress);
    // The user name stored in the device; kLoggerIncompatible for families without names.
    LoggerResult ReadUserName(quvoAStr_C& name);

    // ---- Log memory download (families 1-4, 7, 8, 11, 12) ----

    // Reads the device information into info, then copies the used log memory (and, when the
    // log has wrapped, the rest of the flash) to the file, at 460800 baud when the firmware
    // can take it; deviceName receives the stored user name. kLoggerDone, kLoggerNoPort (fast
    // baud refused), kLoggerBadReply, kLoggerCancelled (the file keeps the chunks read, the baud
    // is restored), kLoggerIncompatible (no family) or kLoggerNotOffered (families 5, 6, 9,
    // 10). Reports 106 and, before each chunk, 112 with the address and the bytes to read in
    // all.
    LoggerResult DownloadLogToFile(FILE* file, LoggerDeviceInfo& info, LoggerProgress& progress,
                                   quvoAStr_C& deviceName);
    // Copies count bytes of flash from address to the file, asking again for what is missing.
    // kLoggerDone, kLoggerBadReply (nothing written; at once when the device refuses the read)
    // or kLoggerUnsendable (no port, no bytes).
    LoggerResult ReadLogMemory(uint32_t address, uint32_t count, FILE* file);
    // Whether the firmware takes a memory download at 460800 baud.
    static bool IsFastDownloadFirmware(const quvoAStr_C& firmware);
    // Erases the log (waiting up to 40 s). kLoggerDone, kLoggerNoPort, kLoggerBadReply,
    // kLoggerIncompatible or kLoggerCancelled (nothing sent: a report before the erase answered
    // false). Reports 108.
    LoggerResult ClearLog(LoggerProgress& progress);

    // ---- Binary blocks (families 5, 6, 9, 10) ----

    // Fetches a transfer of length bytes the device has announced, block by block, and
    // appends it to the file when all of it came and its CRC is expectedCrc (not checked on
    // sub-models 13 to 15). Without keep the bytes are counted but not kept. kLoggerDone,
    // kLoggerBadReply (nothing written) or kLoggerUnsendable (no port). Reports 106.
    LoggerResult ReadBinaryBlock(int length, uint32_t expectedCrc, FILE* file,
                                 LoggerProgress& progress, bool keep);
    // Sends the file (exactly length bytes) in blocks of 512 bytes. kLoggerDone, or
    // kLoggerBadReply (kLoggerUnsendable for a file that is not length bytes). Reports 109.
    LoggerResult UploadBlocks(int length, FILE* file, LoggerProgress& progress);
    // The device's track count and its index (64 bytes a track) appended to the file.
    // kLoggerDone, kLoggerNoPort, kLoggerBadReply or kLoggerNoData (no tracks). Reports 106.
    LoggerResult ReadTrackIndex(int& count, FILE* file, LoggerProgress& progress);
    // count track records (32 bytes each) from the first, appended to the file. kLoggerDone,
    // kLoggerNoPort or kLoggerBadReply. Reports 106.
    LoggerResult ReadTrackRecords(int first, int count, FILE* file, LoggerProgress& progress);
    // The point-of-interest records (256 bytes each) of the file. kLoggerDone, kLoggerNoPort,
    // kLoggerNothingToSend (no points) or kLoggerBadReply. Reports 109.
    LoggerResult UploadPoiFile(int count, FILE* file, LoggerProgress& progress);
    // count finder records of the file into the slots from first (counted from 0).
    // kLoggerDone, kLoggerNoPort, kLoggerNothingToSend or kLoggerBadReply.
    LoggerResult UploadFinderFile(int first, int count, FILE* file, LoggerProgress& progress);
    // The course file; nothing is sent unless sizeFlag is above 0 (kLoggerNothingToSend).
    // kLoggerDone, kLoggerNoPort or kLoggerBadReply otherwise.
    LoggerResult UploadCourseFile(int sizeFlag, FILE* file, LoggerProgress& progress);
    // One waypoint at position index (from 0). kLoggerDone, kLoggerNoPort or the exchange's
    // result. Reports 109.
    LoggerResult AddWaypoint(int index, const quvoAStr_C& name, double latitude, double longitude,
                             LoggerProgress& progress);
    // The user's birth year, weight (kg) and height (m). kLoggerDone, kLoggerNoPort or
    // kLoggerBadReply. Reports 106.
    LoggerResult ReadUserProfile(int& birthYear, double& weightKg, double& heightM,
                                 LoggerProgress& progress);

  private:
    friend class LoggerLinkTestAccess;

    // How one exchange waits: for the state to move from waitState to waitState + 1, sending
    // the frame again after each timeoutMs without reply while resends are left; on success
    // the reply must have exactly fieldCount fields (with minFields: at least that many; 0:
    // any number). An exchange without reply (noReply) sets waitState when it is not -1,
    // sends once and pauses pauseMs.
    struct ExchangeRule {
        int waitState;
        int timeoutMs;
        int resends;
        int fieldCount;
        bool minFields = false;
        bool noReply = false;
        int pauseMs = 0;
    };

    LoggerResult Exchange(const quvoAStr_C& body, const ExchangeRule& rule);
    // Sends the frame in wait state waitState and waits for waitState + 1, sending it again
    // after each timeoutMs while resends are left (they are used up from the caller's count).
    bool AwaitReply(const std::string& frame, int waitState, int timeoutMs, int& resends);
    // Waits up to timeoutMs for the condition; false on time-out or when the device is gone.
    template <class Condition>
    bool WaitFor(int timeoutMs, Condition condition);
    // Sends command "," name; an empty name goes out, and comes back, as a single blank.
    LoggerResult SendName(const quvoAStr_C& command, quvoAStr_C& name, const ExchangeRule& rule);
    LoggerResult QueryName(const quvoAStr_C& body, const ExchangeRule& rule, int field,
                           quvoAStr_C& name);
    LoggerResult QueryInt(const quvoAStr_C& body, const ExchangeRule& rule, int field, int& value);
    LoggerResult QueryHex(const quvoAStr_C& body, const ExchangeRule& rule, int field, int& value);
    LoggerResult QueryText(const quvoAStr_C& body, const ExchangeRule& rule, int field,
                           quvoAStr_C& text);
    LoggerResult RequestBlock(const quvoAStr_C& body, const ExchangeRule& rule, int& blockLength,
                              uint32_t& blockCrc);
    const std::string& ReplyField(int index) const;

    // One model family's device-information read into info, without progress.
    LoggerResult RunReadProcedure(char procedure, LoggerDeviceInfo& info);
    // One model family's settings write, the device's settings being in device.
    LoggerResult RunWriteProcedure(char procedure, const char* baseModelId,
                                   LoggerDeviceInfo& wanted, const LoggerDeviceInfo& device);
    LoggerResult WriteLogMethod(char procedure, const LoggerDeviceInfo& wanted,
                                const LoggerDeviceInfo& device);
    // A memory download of variant 'A', 'B' or 'C'.
    LoggerResult DownloadLog(char variant, FILE* file, LoggerDeviceInfo& info,
                             LoggerProgress& progress, quvoAStr_C& deviceName);
    // Reads chunks from `from` while the address is below end, moving the position from p0
    // over span as the address goes to end.
    LoggerResult ReadMemoryPass(char variant, uint32_t from, uint32_t end, FILE* file,
                                LoggerProgress& progress, int p0, int span);
    LoggerResult SendVariantKeepAlive(char variant);
    // Starts an upload with its request, then sends the file's blocks and pauses.
    template <class Start>
    LoggerResult UploadFile(Start start, FILE* file, LoggerProgress& progress, int pauseMs);
    // Sends an upload frame and waits for its acknowledgement from the shared resend budget.
    bool SendUploadFrame(const quvoAStr_C& body, int waitState, int& resends);

    void StartReader();
    void StopReader();
    void ReaderThreadProc();
    void ResetReceiver();
    // A line error: remembers when it says the device is gone.
    void OnLineError(int error);
    // Reads what the line holds into the raw buffer; the number of bytes read.
    int ReadLine();
    void ApplyBlockAbort(int& state);
    // Takes raw bytes into the block; returns the new receive state.
    int CollectBlockBytes();
    // One byte of the receive machine outside block collection; returns the new state.
    int ReceiveByte(int state, uint8_t byte);
    // Drops the sentence being assembled; returns the state that hunts for the next.
    int DiscardSentence();
    void FinishField();
    void AppendBlockBytes(const uint8_t* bytes, int count);

    // Moves the wait state from `from` to `to` if it still is `from`.
    bool Advance(int from, int to);
    // Answers the exchange waiting in waitState when the reply has the number of fields asked
    // for (0: any) and, with them, succeeded; keeps the reply's fields when asked.
    bool Answer(int waitState, int fields, bool keep, bool succeeded);
    bool AdvanceKeeping(int from, int to);
    void KeepFields();
    bool OnType1Reply();
    bool OnProprietaryReply();
    bool OnAcknowledgement();
    bool OnMtkReply();
    bool OnMemoryData();

    const int m_portNumber;
    const int m_baudRate;
    LoggerClock& m_clock;
    std::unique_ptr<CSerialPort> m_port;
    int m_modelType = 1;
    int m_subModel = 0;
    int m_flashSize = kDefaultFlashSize;
    bool m_fastWrite = false;
    std::atomic<bool> m_deviceGone{false};

    std::atomic<int> m_waitState{0};
    std::atomic<uint32_t> m_readLast{0};
    std::atomic<uint32_t> m_readNext{0};
    std::atomic<int> m_blockLength{0};
    std::atomic<uint32_t> m_blockCrc{0};
    std::atomic<bool> m_blockAbort{false};
    std::atomic<int> m_blockLimit{0};

    // Owned by the reader thread.
    std::atomic<int> m_receiveState{kReceiveHunt};
    uint8_t m_raw[kRawBufferSize];
    int m_rawFill = 0;
    int m_rawIndex = 0;
    std::string m_field;
    uint8_t m_checksumDigits = 0;
    uint8_t m_runningXor = 0;
    // The byte that completed the last sentence: a CR's LF is not part of a block after it.
    bool m_skipLineFeed = false;
    std::vector<std::string> m_sentenceFields;

    // Written by the reader before it advances the wait state; read by the caller after.
    std::vector<std::string> m_replyFields;

    // Both threads empty it; the lock keeps their turns apart.
    mutable std::mutex m_blockMutex;
    std::vector<uint8_t> m_blockBuffer;

    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

template <class Condition>
bool LoggerLink::WaitFor(int timeoutMs, Condition condition) {
    const int span = LoggerClock::Span(timeoutMs);
    const int64_t start = m_clock.NowMs();
    while (!condition()) {
        if (IsDeviceGone() || m_clock.NowMs() - start > span) return false;
        m_clock.SleepMs(5);
    }
    return true;
}
