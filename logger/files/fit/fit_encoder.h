// The binary side of the FIT writers (fit_writer.h): the bytes of a FIT file as they go out,
// with their CRC, and the messages as the protocol lays them out: a definition on a local type
// (0 to 15) says a message's fields once, and every message of that layout after it is its
// header byte and its values. All values are written little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/lru_cache.h"
#include "logger/files/fit/fit_profile.h"

namespace platform {
class WholeFileWriter;
}

// A field of a layout: its number, its size in bytes and its base type.
struct FitField {
    uint8_t number = 0;
    uint8_t size = 0;
    fitprofile::BaseType type = fitprofile::kUint8;
};

// The layout of a message: its global number and its fields in the order their values follow.
struct FitLayout {
    static constexpr int kMaxFields = 32;
    uint16_t message = 0;
    uint8_t count = 0;
    uint16_t bytes = 0;  // of the values
    FitField fields[kMaxFields];

    explicit FitLayout(uint16_t globalMessage = 0) : message(globalMessage) {}
    // A field of the type's size, or of size bytes (a text); a field beyond kMaxFields is left
    // out.
    FitLayout& Add(uint8_t number, fitprofile::BaseType type, uint8_t size = 0);
    bool operator==(const FitLayout& other) const {
        return message == other.message && count == other.count &&
               std::memcmp(fields, other.fields, count * sizeof(FitField)) == 0;
    }
    bool operator!=(const FitLayout& other) const { return !(*this == other); }
};

// Where the bytes go: counted only (to learn the size of the messages before the header that
// gives it is written), or written to the file as well, chunk by chunk, with their CRC.
class FitByteOut {
  public:
    // Null: count only.
    explicit FitByteOut(platform::WholeFileWriter* file);
    FitByteOut(const FitByteOut&) = delete;
    FitByteOut& operator=(const FitByteOut&) = delete;

    void Put(const uint8_t* bytes, size_t n) {
        m_count += n;
        if (!m_file) return;
        if (m_length + n > m_pending.size()) {
            Drain();
            if (n > m_pending.size()) m_pending.resize(n);
        }
        std::memcpy(m_pending.data() + m_length, bytes, n);
        m_length += n;
    }
    // Counts the bytes without them.
    void Skip(size_t n) { m_count += n; }
    // Whether the bytes are counted only.
    bool Counting() const { return !m_file; }
    // The bytes put so far.
    uint64_t Count() const { return m_count; }
    // The CRC of the bytes put so far.
    uint16_t Crc();
    // Writes what is pending; false once any write failed.
    bool Drain();

  private:
    static constexpr size_t kChunkBytes = 64 * 1024;

    platform::WholeFileWriter* m_file;
    std::vector<uint8_t> m_pending;
    size_t m_length = 0;
    uint64_t m_count = 0;
    uint16_t m_crc = 0;
    bool m_good = true;
};

// The messages of a FIT file. A message is begun on a local type of a range the caller gives:
// one whose definition is that layout already, else the one used longest ago, whose new
// definition goes out first (ranges are the caller's fixed choice a kind of message, and do
// not overlap). Its values then follow one a field, in the layout's order, and End
// puts it out.
class FitEncoder {
  public:
    explicit FitEncoder(FitByteOut& out) : m_out(out) {}

    void Begin(const FitLayout& layout, uint8_t firstLocal, uint8_t lastLocal);
    // Whether the messages are only counted: their values need not be given before End.
    bool Counting() const { return m_out.Counting(); }

    // The next field's raw value, cut to the field's size.
    FitEncoder& Raw(uint64_t raw);
    // The next field's value as the protocol stores it, (value + offset) * scale rounded; the
    // field's "no value" when that is outside its type's range (a -1 of the unknown totals of
    // an unsigned field among them) or no number.
    FitEncoder& Number(double value, double scale = 1, double offset = 0);
    // The next field's "no value".
    FitEncoder& None();
    // The text, cut to leave room for the NUL that ends it, NULs after it up to the field's size.
    FitEncoder& Text(std::string_view utf8);
    void End();

  private:
    // The local types of one range, with the layout each is defined as.
    struct Range {
        uint8_t first;
        uint8_t last;
        LruCache<FitLayout, uint8_t> locals;
    };

    // The local type of the range the message goes on, its definition written when needed.
    uint8_t LocalFor(const FitLayout& layout, uint8_t firstLocal, uint8_t lastLocal);
    void Define(uint8_t local, const FitLayout& layout);
    // The next field, written as raw.
    const FitField& Next();
    void Put(uint64_t raw, size_t size);

    FitByteOut& m_out;
    std::vector<Range> m_ranges;
    // The message being put together: its header byte and values.
    uint8_t m_message[1 + FitLayout::kMaxFields * 255];
    size_t m_length = 0;
    const FitLayout* m_layout = nullptr;
    int m_field = 0;
};

// The FIT time of seconds since 1970; false for a time no FIT time holds as a calendar time
// (before 1998, or after 2125).
inline bool FitTimeOf(int64_t unixSeconds, uint32_t* fitTime) {
    const int64_t t = unixSeconds - fitprofile::kEpochUnixSeconds;
    if (t < fitprofile::kFirstCalendarTime || t >= 0xFFFFFFFF) return false;
    *fitTime = static_cast<uint32_t>(t);
    return true;
}
