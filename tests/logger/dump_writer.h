// A small writer of logger memory dumps for the reader's tests and benchmark: sectors with
// their headers, records in any format (with the speed and height swap of the models that
// have it), satellite blocks, checksums, and the control, maker and start markers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace dumptest {

constexpr size_t kSector = 65536;
constexpr size_t kHeader = 512;
// Time, validity, latitude, longitude, height, speed, PDOP, HDOP, VDOP, record reason.
constexpr uint32_t kFullFormat =
    0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x200 | 0x400 | 0x800 | 0x20000;
// The same with satellites: id (with the count), elevation, azimuth, SNR.
constexpr uint32_t kSatFormat = kFullFormat | 0x2000 | 0x4000 | 0x8000 | 0x10000;
// Time, latitude, longitude, height (and bit 31): 15 bytes of fields.
constexpr uint32_t kDefaultFormat = 0x8000001D;

struct Fix {
    uint32_t time = 0;
    double lat = 0;
    double lon = 0;
    float height = 0;       // only values whose lowest float byte is 0 survive the three bytes
    float speed = 0;        // km/h
    uint16_t validity = 0;  // bit 0 set: no fix
    uint16_t pdop = 0, hdop = 0, vdop = 0;
    uint16_t reason = 0;  // 8: the button
    uint16_t satellites = 0;
};

inline bool SwapsSpeedAndHeight(int model) {
    return model == 2 || model == 3 || model == 4 || model == 7 || model == 8 || model == 11 ||
           model == 12;
}

class DumpWriter {
  public:
    static constexpr int kSizes[20] = {4, 2, 4, 4, 3, 4, 4, 2, 4, 2, 2, 2, 2, 4, 2, 2, 2, 2, 2, 8};

    explicit DumpWriter(int model) : m_model(model) {}

    // Pads the sector before (if any) with erased flash and writes a header with the format
    // word; records after it use that format unless it is all ones.
    DumpWriter& Sector(uint32_t headerFormat, uint16_t count = 0) {
        if (m_data.size() % kSector != 0) m_data.append(kSector - m_data.size() % kSector, '\xFF');
        std::string header(kHeader, '\xFF');
        Put16(header, 0, count);
        Put32(header, 2, headerFormat);
        m_data += header;
        if (headerFormat != 0xFFFFFFFFu)
            m_format = headerFormat;
        else if (m_format == 0)
            m_format = kDefaultFormat;
        return *this;
    }

    // The record's bytes with its checksum.
    std::string RecordBytes(const Fix& f) const {
        std::string r;
        int order[14];
        for (int i = 0; i < 14; ++i) order[i] = i;
        if (SwapsSpeedAndHeight(m_model)) std::swap(order[4], order[5]);
        for (int bit : order) {
            if (!Has(bit)) continue;
            switch (bit) {
                case 0:
                    Append32(r, f.time);
                    break;
                case 1:
                    Append16(r, f.validity);
                    break;
                case 2:
                    Append32(r, FloatBits(float(f.lat)));
                    break;
                case 3:
                    Append32(r, FloatBits(float(f.lon)));
                    break;
                case 4: {
                    const uint32_t h = FloatBits(f.height);
                    r += char(h >> 8);
                    r += char(h >> 16);
                    r += char(h >> 24);
                    break;
                }
                case 5:
                    if (SwapsSpeedAndHeight(m_model)) {
                        Append16(r, uint16_t(int16_t(std::lround(f.speed * 100000.0 / 3600.0))));
                        Append16(r, 0x5A5A);
                    } else {
                        Append32(r, FloatBits(f.speed));
                    }
                    break;
                case 9:
                    Append16(r, f.pdop);
                    break;
                case 10:
                    Append16(r, f.hdop);
                    break;
                case 11:
                    Append16(r, f.vdop);
                    break;
                case 13: {
                    Append16(r, 7);
                    Append16(r, f.satellites);
                    if (f.satellites > 0) {
                        const int extra = std::min<int>(f.satellites, 32) * SatSize() - 8;
                        for (int i = 0; i < extra; ++i) r += char(0x30 + i % 40);
                    }
                    break;
                }
                default:
                    r.append(size_t(kSizes[bit]), '\x11');
            }
        }
        for (int bit = 17; bit <= 19; ++bit) {
            if (!Has(bit)) continue;
            if (bit == 17)
                Append16(r, f.reason);
            else
                r.append(size_t(kSizes[bit]), '\x22');
        }
        uint8_t x = 0;
        for (char c : r) x ^= uint8_t(c);
        r += char(x);
        return r;
    }
    DumpWriter& Record(const Fix& f) {
        m_data += RecordBytes(f);
        return *this;
    }
    // 16 bytes: seven 0xAA, the type, the value, four 0xBB. Type 2 switches the format.
    DumpWriter& Control(uint8_t type, uint32_t value) {
        std::string m(7, '\xAA');
        m += char(type);
        Append32(m, value);
        m.append(4, '\xBB');
        m_data += m;
        if (type == 2) m_format = value;
        return *this;
    }
    // "TAVIK", zeros, the kind at byte 10 ('L' new log, 'W' waypoint), zeros up to the length
    // the model logs.
    DumpWriter& Maker(char kind) {
        std::string m = "TAVIK";
        m.append(5, '\0');
        m += kind;
        m.resize(MakerLength(), '\0');
        m_data += m;
        return *this;
    }
    DumpWriter& Start() {
        std::string m = "SOL";
        m.resize(20, '\0');
        m_data += m;
        return *this;
    }
    DumpWriter& Bytes(const std::string& bytes) {
        m_data += bytes;
        return *this;
    }
    // Erased flash up to the next chunk or sector boundary the caller wants.
    DumpWriter& PadTo(size_t offset, char byte = '\xFF') {
        if (m_data.size() < offset) m_data.append(offset - m_data.size(), byte);
        return *this;
    }
    size_t Size() const { return m_data.size(); }
    const std::string& Data() const { return m_data; }
    uint32_t Format() const { return m_format; }

    int SatOffset() const {
        int n = 0;
        for (int bit = 0; bit <= 12; ++bit) n += Has(bit) ? kSizes[bit] : 0;
        return n;
    }
    int SatSize() const {
        int n = 0;
        for (int bit = 13; bit <= 16; ++bit) n += Has(bit) ? kSizes[bit] : 0;
        return n;
    }
    size_t MakerLength() const {
        if (m_model == 1) return SatOffset() >= 19 ? 20 : 16;
        return SwapsSpeedAndHeight(m_model) ? 20 : 16;
    }

    // What the reader makes of a value written by this writer.
    static float StoredHeight(float h) {
        uint32_t bits = FloatBits(h) & 0xFFFFFF00u;
        float out;
        std::memcpy(&out, &bits, sizeof out);
        return out;
    }

  private:
    bool Has(int bit) const { return (m_format >> bit) & 1u; }
    static uint32_t FloatBits(float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    }
    static void Append16(std::string& s, uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    }
    static void Append32(std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    }
    static void Put16(std::string& s, size_t at, uint16_t v) {
        s[at] = char(v & 0xFF);
        s[at + 1] = char(v >> 8);
    }
    static void Put32(std::string& s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
    }

    int m_model;
    uint32_t m_format = 0;
    std::string m_data;
};

// A family-3 log of `count` fixes five seconds apart from the time in the first sector of a
// flash whose second sector is erased.
inline std::string FiveSecondFlash(uint32_t start, int count) {
    DumpWriter w(3);
    w.Sector(kFullFormat);
    for (int i = 0; i < count; ++i) {
        Fix f;
        f.time = start + uint32_t(i) * 5;
        f.lat = 47.25 + i * 0.001;
        f.lon = 8.5;
        f.height = 412;
        f.speed = 36;
        w.Record(f);
    }
    return w.PadTo(0x20000).Data();
}

}  // namespace dumptest
