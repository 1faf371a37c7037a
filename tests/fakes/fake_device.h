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

    // Well-formed replies of the kinds the device sends, for the unsolicited fault.
    static const std::vector<std::string>& SampleReplies();

    // The block CRC the device announces for a block of bytes.
    static uint32_t BlockCrc(const std::string& bytes);

  private:
    using Fields = std::vector<std::string>;
    std::vector<std::string> AnswerMaker(int number, const Fields& fields);
    std::vector<std::string> AnswerChipset(const Fields& fields);
    std::vector<std::string> AnswerTavik(const Fields& fields);
    // Acknowledges a block request and announces records [first, first + count) of a file of
    // records of recordSize bytes.
    std::vector<std::string> AnnounceBlock(int command, const std::string& file, int recordSize,
                                           int first, int count);

    FakeLoggerConfig m_state;
};
