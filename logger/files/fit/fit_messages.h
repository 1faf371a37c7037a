// The messages of FIT files as the FIT reader (fit_reader.h) goes through them: a window of the
// file in a buffer of a fixed size, the headers of the FIT files chained in it, their
// definitions (little- or big-endian, developer fields skipped by their sizes) and data messages
// (compressed-timestamp headers read as the protocol has them), the values of the fields a
// reader asks for, and where and how a FIT file is damaged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "logger/files/fit/fit_crc.h"
#include "logger/files/fit/fit_field_slots.h"
#include "logger/files/fit/fit_profile.h"

namespace fitmessages {

// The buffer holds the largest message there can be: a header byte and 255 fields of 255 bytes,
// and as many developer fields.
constexpr size_t kBufferSize = 256 * 1024;

// The file as the reader goes through it: a window of it in a buffer of a fixed size, the bytes
// passed over counted into the CRC.
class FitInput {
  public:
    // checkCrc: the bytes passed over are counted into the CRC.
    FitInput(FILE* file, bool checkCrc)
        : m_file(file), m_buffer(kBufferSize), m_checkCrc(checkCrc) {}

    // Makes n bytes available at Data(); false when the file ends (or cannot be read) first.
    bool Need(size_t n) {
        if (m_end - m_begin >= n) return true;
        if (n > m_buffer.size()) return false;
        if (m_begin > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        while (m_end < n && !m_atEnd) {
            const size_t got =
                std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
            if (got == 0) {
                m_atEnd = true;
                m_failed = std::ferror(m_file) != 0;
            }
            m_end += got;
        }
        return m_end - m_begin >= n;
    }
    const uint8_t* Data() const { return m_buffer.data() + m_begin; }
    // Passes over n available bytes.
    void Consume(size_t n) {
        if (m_checkCrc) m_crc = FitCrc(m_crc, Data(), n);
        m_begin += n;
        m_offset += static_cast<int64_t>(n);
    }
    // Passes over n bytes, available or not; false when the file ends first.
    bool Skip(int64_t n) {
        while (n > 0) {
            const size_t piece = static_cast<size_t>(std::min<int64_t>(n, 64 * 1024));
            if (!Need(piece)) {
                Consume(m_end - m_begin);
                return false;
            }
            Consume(piece);
            n -= static_cast<int64_t>(piece);
        }
        return true;
    }
    // Whether no byte is left.
    bool AtEnd() { return !Need(1); }
    // The file's offset of Data(), and of its end once a Need failed.
    int64_t Offset() const { return m_offset; }
    int64_t EndOffset() const { return m_offset + static_cast<int64_t>(m_end - m_begin); }
    bool Failed() const { return m_failed; }
    uint16_t CrcSoFar() const { return m_crc; }
    void StartCrc() { m_crc = 0; }

  private:
    FILE* m_file;
    std::vector<uint8_t> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    int64_t m_offset = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_checkCrc;
    uint16_t m_crc = 0;
};

// A field of a definition that the reader uses: where it lies in the message's bytes.
struct FieldPlan {
    uint32_t offset;
    uint8_t size;
    uint8_t baseType;
    Slot slot;
};

struct Definition {
    bool defined = false;
    bool bigEndian = false;
    uint16_t message = 0;
    // The bytes of a data message after its header, developer fields included.
    uint32_t size = 0;
    std::vector<FieldPlan> fields;
};

// The first slot of an array of numbers.
constexpr Slot kFirstArray = kFilteredBpm;

// The values of one data message.
struct Values {
    double number[kSlotCount];
    bool has[kSlotCount];
    // Texts: where they lie in the message, up to their first NUL; arrays: where their bytes lie,
    // all of them, with their base type and the byte order of the message.
    const char* text[kSlotCount];
    size_t textSize[kSlotCount];
    uint8_t baseType[kSlotCount];
    bool bigEndian = false;

    bool Has(Slot s) const { return has[s]; }
    double Get(Slot s) const { return number[s]; }
    int32_t Int(Slot s, int32_t none) const {
        return has[s] && number[s] >= 0 && number[s] <= INT32_MAX ? static_cast<int32_t>(number[s])
                                                                  : none;
    }
};

// The numbers of an array slot the message has, each none where it is marked invalid (a count
// of its base type's size; none for an array of texts).
std::vector<std::optional<double>> ArrayOf(const Values& v, Slot slot);

// A FIT time as seconds since 1970; false when it is no calendar time.
bool CalendarTime(double fitTime, int64_t* seconds);

// How a FIT file of the file ended, and what was wrong with it.
struct FitFileEnd {
    enum Damage : uint8_t {
        kNone,
        // A message of a local type that no definition gave.
        kUndefinedType,
        // A definition, or a message by its definition, larger than the rest of its FIT file.
        kDefinitionTooLarge,
        kMessageTooLarge,
        // The file ends inside a message.
        kCutInMessage,
    };
    int32_t index = 0;
    // Where its header begins.
    int64_t start = 0;
    Damage damage = kNone;
    // Where the damaged message begins; of kUndefinedType, the local type it claims.
    int64_t damageAt = 0;
    int local = 0;
    // The bytes after the damaged message that were passed over, to the end of the FIT file.
    int64_t passedOver = 0;
    // Where the file ends, when it ends before the FIT file does (its CRC included); else 0.
    int64_t cutAt = 0;
    bool headerCrcMismatch = false;
    bool crcMismatch = false;
    // The header gives no size of its messages (0, as while a device still writes the file):
    // they were read to the end of the file.
    bool sizeUnknown = false;
};

// Goes through the FIT files chained in a file, message by message, and hands each data message
// to the class that reads it, with the values of the fields it decodes. Where a FIT file is
// damaged, nothing more of it is read (its messages cannot be told apart any more) and the next
// one chained after its end is read.
class FitWalker {
  public:
    enum class Walked { kDone, kNoFit, kFailed };

    FitWalker(FILE* file, bool checkCrc) : m_input(file, checkCrc) {}
    virtual ~FitWalker() = default;

    Walked Walk();

  protected:
    // Whether the values of the message's fields are wanted; the time of every message is read.
    virtual bool Decodes(uint16_t message) const = 0;
    virtual void FitFileBegins(int32_t index) = 0;
    // A data message (its time, of a compressed header too, as kTime), at the offset.
    virtual void Message(uint16_t message, const Values& values, int64_t offset) = 0;
    virtual void FitFileEnds(const FitFileEnd& end) = 0;
    // Bytes after the last FIT file that are no FIT file.
    virtual void NoFitAfter(int64_t at, int64_t bytes) = 0;
    // Whether the reading was stopped: nothing more is read.
    virtual bool Stopped() const { return false; }

  private:
    // The header of the next FIT file; false when there is none.
    bool ReadHeader();

    // Whether more follows a header of size 0 than its CRC, or its CRC and the next FIT file.
    bool MessagesFollow(size_t headerSize);

    // The file ends where a message of the FIT file was to be.
    void CutShort() { m_end.cutAt = m_input.EndOffset(); }

    // A damaged message at the offset: the rest of its FIT file is passed over. False when the
    // file ends first.
    bool Damaged(FitFileEnd::Damage damage, int64_t at, int64_t remaining);

    // The messages and the CRC of one FIT file; false when the file ends before them.
    bool ReadFitFile();

    // The size of the definition at the input, header byte included: -1 when it claims more
    // than the FIT file's remaining bytes, -2 when the file ends first.
    int64_t DefinitionSize(uint8_t header, int64_t remaining);

    void ReadDefinition(uint8_t header);

    void ReadData(uint8_t header, const Definition& d, int64_t at);

    FitInput m_input;
    Definition m_definitions[16];
    Values m_values{};
    int64_t m_dataSize = 0;
    int64_t m_fileStart = 0;
    bool m_headerCrcMismatch = false;
    bool m_sizeUnknown = false;
    uint32_t m_lastFitTime = 0;
    FitFileEnd m_end;
};

}  // namespace fitmessages
