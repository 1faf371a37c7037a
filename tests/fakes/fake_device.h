// The device behind the fake logger's line: what it holds and how it answers each command
// sentence. It knows nothing of framing, faults or timing (FakeLogger does that), so further
// commands are one more entry in Answer's table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fakes/fake_logger_config.h"

class FakeDevice {
  public:
    explicit FakeDevice(const FakeLoggerConfig& config);

    // The reply bodies (without "$", checksum and line end) to one command body, in the order
    // they are sent; none for a command the device does not answer.
    std::vector<std::string> Answer(const std::string& body);

    // Raw bytes to send after the replies of the last command (a block's data); taken once.
    std::string TakeRawOutput();
    // Raw bytes the device waits for (the data of an upload block); 0 when none.
    int RawBytesExpected() const { return m_uploadBlockLength; }
    // Takes the data of an upload block; log lines of what it made of it.
    std::vector<std::string> ReceiveRaw(const std::string& bytes);
    // The baud rate the device hears at; 0 for any.
    int ListeningBaud() const { return m_listeningBaud; }

    // Well-formed replies of the kinds the device sends, for the unsolicited fault.
    static const std::vector<std::string>& SampleReplies();

  private:
    using Fields = std::vector<std::string>;
    std::vector<std::string> AnswerMaker(int number, const Fields& fields);
    std::vector<std::string> AnswerChipset(const Fields& fields);
    std::vector<std::string> AnswerTavik(const Fields& fields);
    // Acknowledges a block request and announces records [first, first + count) of a file of
    // records of recordSize bytes.
    std::vector<std::string> AnnounceBlock(int command, const std::string& file, int recordSize,
                                           int first, int count);
    // The transfer the device sends: the host's acknowledgements walk it block by block.
    std::vector<std::string> AnswerBlockRequest(const Fields& fields);
    std::vector<std::string> BlockHeader() const;
    int CurrentBlockLength() const;
    // The transfer the device receives.
    std::vector<std::string> AnswerUpload(int number, const Fields& fields);
    std::vector<std::string> ReadMemory(uint32_t address, uint32_t count) const;

    FakeLoggerConfig m_state;
    std::string m_flash;
    int m_listeningBaud = 0;

    enum class Sending { kIdle, kAnnounced, kHeaderSent, kDataSent };
    Sending m_sending = Sending::kIdle;
    std::string m_outgoing;
    size_t m_outgoingOffset = 0;
    std::string m_rawOutput;

    std::string m_upload;
    int m_uploadLength = 0;
    uint32_t m_uploadCrc = 0;
    int m_uploadBlockOffset = 0;
    int m_uploadBlockLength = 0;
    uint32_t m_uploadBlockCrc = 0;
};
