// Writes small FIT files byte by byte for the FIT reader's tests and its fuzz target: a header
// of 12 or 14 bytes, definitions (little- or big-endian, with developer fields), data messages
// with normal or compressed-timestamp headers, and the file's CRC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fittest {

// A field of a definition: its number, size and base type byte.
struct Field {
    uint8_t num;
    uint8_t size;
    uint8_t base;
};

// A value of a data message: a number written in its field's size and the definition's byte
// order, or a text padded with NULs to the field's size.
struct Value {
    Value(uint64_t n) : number(n) {}  // NOLINT: numbers and texts mix in one list
    Value(uint32_t n) : number(n) {}  // NOLINT
    Value(long n) : number(static_cast<uint64_t>(n)) {}                       // NOLINT
    Value(int n) : number(static_cast<uint64_t>(static_cast<int64_t>(n))) {}  // NOLINT
    Value(const char* t) : text(t), isText(true) {}                           // NOLINT
    uint64_t number = 0;
    std::string text;
    bool isText = false;
};

// Base type bytes.
constexpr uint8_t kEnum = 0x00, kSint8 = 0x01, kUint8 = 0x02, kUint16 = 0x84, kSint32 = 0x85,
                  kUint32 = 0x86, kString = 0x07, kUint32z = 0x8C, kByte = 0x0D;

// The protocol's CRC-16 of the bytes, from crc on.
inline uint16_t Crc16(const std::string& bytes, uint16_t crc = 0) {
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

inline void PutLittle(std::string& out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
}

inline void PutBig(std::string& out, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
}

// FIT time of seconds since 1970.
inline uint32_t FitTime(int64_t unixSeconds) {
    return static_cast<uint32_t>(unixSeconds - 631065600);
}

// Semicircles of degrees.
inline uint32_t Semicircles(double degrees) {
    return static_cast<uint32_t>(static_cast<int32_t>(degrees * (2147483648.0 / 180.0)));
}

class FitBuilder {
  public:
    // A definition of the local type; developer fields are sizes only (number, size, index).
    FitBuilder& Define(int local, uint16_t global, std::vector<Field> fields,
                       bool bigEndian = false, std::vector<Field> developer = {}) {
        m_data += static_cast<char>(0x40 | (developer.empty() ? 0 : 0x20) | local);
        m_data += '\0';
        m_data += static_cast<char>(bigEndian ? 1 : 0);
        bigEndian ? PutBig(m_data, global, 2) : PutLittle(m_data, global, 2);
        m_data += static_cast<char>(fields.size());
        for (const Field& f : fields)
            m_data += std::string{char(f.num), char(f.size), char(f.base)};
        if (!developer.empty()) {
            m_data += static_cast<char>(developer.size());
            for (const Field& f : developer)
                m_data += std::string{char(f.num), char(f.size), char(f.base)};
        }
        m_defs[local] = {fields, developer, bigEndian};
        return *this;
    }
    // A data message of the local type with a normal header.
    FitBuilder& Data(int local, const std::vector<Value>& values) {
        m_data += static_cast<char>(local);
        return Body(local, values);
    }
    // A data message with a compressed-timestamp header: the time's low 5 bits.
    FitBuilder& Compressed(int local, uint32_t fitTime, const std::vector<Value>& values) {
        m_data += static_cast<char>(0x80 | (local << 5) | (fitTime & 0x1F));
        return Body(local, values);
    }
    FitBuilder& Raw(const std::string& bytes) {
        m_data += bytes;
        return *this;
    }
    // The file: header (14 bytes with its CRC, or 12), messages and CRC.
    std::string File(int headerSize = 14) const {
        std::string out;
        out += static_cast<char>(headerSize);
        out += static_cast<char>(0x20);
        PutLittle(out, 2132, 2);
        PutLittle(out, m_data.size(), 4);
        out += ".FIT";
        if (headerSize == 14) PutLittle(out, Crc16(out), 2);
        out += m_data;
        PutLittle(out, Crc16(out), 2);
        return out;
    }

  private:
    struct Def {
        std::vector<Field> fields;
        std::vector<Field> developer;
        bool bigEndian = false;
    };

    FitBuilder& Body(int local, const std::vector<Value>& values) {
        const Def& d = m_defs[local];
        for (size_t i = 0; i < d.fields.size(); ++i) {
            const Field& f = d.fields[i];
            const Value v = i < values.size() ? values[i] : Value(~uint64_t(0));
            if (v.isText) {
                std::string t = v.text.substr(0, f.size);
                t.resize(f.size, '\0');
                m_data += t;
            } else {
                d.bigEndian ? PutBig(m_data, v.number, f.size)
                            : PutLittle(m_data, v.number, f.size);
            }
        }
        for (const Field& f : d.developer) m_data += std::string(f.size, '\x5A');
        return *this;
    }

    std::string m_data;
    Def m_defs[16];
};

// A sport device's course "Ridge loop" from 2010-07-04T08:15:30Z: three records 420, 430 and
// 440 m high, a fourth without a position, the course point "Summit" and a cycling session.
// With broken, its header gives a size no FIT header has (its signature still there): a file
// that cannot be read, as every FIT file with a readable header keeps what it holds. Of the file
// type given: a course (6), or the same as an activity (4).
inline std::string SmallCourse(bool broken, int fileType = 6) {
    constexpr int64_t kStart = 1278231330;
    FitBuilder b;
    b.Define(0, 0, {{0, 1, kEnum}, {4, 4, kUint32}}).Data(0, {fileType, FitTime(kStart)});
    b.Define(1, 31, {{5, 16, kString}}).Data(1, {"Ridge loop"});
    b.Define(2, 20, {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {2, 2, kUint16}});
    for (int i = 0; i < 3; ++i)
        b.Data(2, {FitTime(kStart + i), Semicircles(47 + i * 0.001), Semicircles(8),
                   (920 + 10 * i) * 5});
    b.Data(2, {FitTime(kStart + 3), 0x7FFFFFFF, 0x7FFFFFFF});
    b.Define(3, 32, {{1, 4, kUint32}, {2, 4, kSint32}, {3, 4, kSint32}, {6, 16, kString}});
    b.Data(3, {FitTime(kStart + 1), Semicircles(47.001), Semicircles(8), "Summit"});
    b.Define(4, 18, {{253, 4, kUint32}, {5, 1, kEnum}}).Data(4, {FitTime(kStart + 3), 2});
    std::string bytes = b.File();
    if (broken) bytes[0] = 11;
    return bytes;
}

}  // namespace fittest
