#include "logger/link/log_bin_reader.h"

#include <cstring>
#include <vector>

#include "base/little_endian.h"
#include "logger/points/log_record.h"

namespace {

// Field sizes in the dumps of every model read here, and the standard sizes that only bound the
// search for records. Bits 20-31 hold no field.
//  0 time (u32 s since 1970)   1 validity (u16)     2 latitude (f32)   3 longitude (f32)
//  4 height (3 bytes)          5 speed              6 heading          7 differential station
//  8 differential age          9 PDOP (u16)        10 HDOP (u16)      11 VDOP (u16)
// 12 satellites in use        13 satellite id, its bytes 2-3 the satellite count
// 14 satellite elevation      15 satellite azimuth 16 signal-to-noise 17 record reason (u16)
// 18 milliseconds             19 distance
constexpr int kFieldCount = 20;
constexpr int32_t kSize[kFieldCount] = {4, 2, 4, 4, 3, 4, 4, 2, 4, 2, 2, 2, 2, 4, 2, 2, 2, 2, 2, 8};
constexpr int32_t kStandardSize[kFieldCount] = {4, 2, 8, 8, 4, 4, 4, 2, 4, 2,
                                                2, 2, 2, 4, 2, 2, 2, 2, 2, 8};
enum Bit {
    kTime = 0,
    kValid = 1,
    kLat = 2,
    kLon = 3,
    kHeight = 4,
    kSpeed = 5,
    kPdop = 9,
    kHdop = 10,
    kVdop = 11,
    kSatId = 13,
    kSatElevation = 14,
    kSatSnr = 16,
    kReason = 17,
    kDistance = 19,
};
// The record reason of a fix logged at the press of the logger's button.
constexpr uint32_t kButtonReason = 8;

constexpr uint8_t kControlByte = 0xAA;
constexpr uint8_t kControlEndByte = 0xBB;
constexpr int32_t kControlLength = 16;
constexpr uint8_t kControlSetFormat = 2;
constexpr int32_t kStartLength = 20;

bool Has(uint32_t format, int bit) {
    return (format >> bit) & 1u;
}

}  // namespace

// Where the decoded fields of the current format lie in a record; -1 for a field it lacks.
struct LogBinReader::Layout {
    int32_t at[kFieldCount];
    // Bytes of the fields after the satellite block (reason, milliseconds, distance), found by
    // counting back from the checksum.
    int32_t tailSize = 0;
};

LogBinReader::LogBinReader(FILE* file, int32_t modelType)
    : m_file(file), m_modelType(modelType), m_layout(new Layout) {
    ClearFormat();
}

LogBinReader::~LogBinReader() = default;

bool LogBinReader::SwapsSpeedAndHeight() const {
    switch (m_modelType) {
        case 2:
        case 3:
        case 4:
        case 7:
        case 8:
        case 11:
        case 12:
            return true;
        default:
            return false;
    }
}

int32_t LogBinReader::MakerMarkerLength() const {
    if (m_modelType == 1) return m_satOffset >= 19 ? 20 : 16;
    return SwapsSpeedAndHeight() ? 20 : 16;
}

void LogBinReader::ClearFormat() {
    m_format = 0;
    m_baseSize = m_largestSize = m_satSize = m_satOffset = 0;
    for (int32_t& at : m_layout->at) at = -1;
    m_layout->tailSize = 0;
}

void LogBinReader::SetFormat(uint32_t format) {
    ClearFormat();
    m_format = format;
    m_formatUnion |= format;
    int32_t standardBase = 0;
    for (int bit = 0; bit < kFieldCount; ++bit) {
        if (!Has(format, bit)) continue;
        if (bit >= kSatId && bit <= kSatSnr) m_satSize += kSize[bit];
        if (bit <= kSatId - 1) m_satOffset += kSize[bit];
        if (bit > kSatId && bit <= kSatSnr) continue;
        m_baseSize += kSize[bit];
        standardBase += kStandardSize[bit];
        if (bit >= kReason) m_layout->tailSize += kSize[bit];
    }
    m_largestSize = standardBase + (Has(format, kSatId) ? 31 * m_satSize : 0);

    // Offsets from the record's start of the fields before the satellite block; some models
    // log the speed in front of the height.
    std::vector<int> order;
    for (int bit = 0; bit <= kSatId; ++bit) order.push_back(bit);
    if (SwapsSpeedAndHeight()) std::swap(order[kHeight], order[kSpeed]);
    int32_t offset = 0;
    for (int bit : order) {
        if (!Has(format, bit)) continue;
        m_layout->at[bit] = offset;
        offset += kSize[bit];
    }
    // The fields after the block, from the start of that tail.
    offset = 0;
    for (int bit = kReason; bit <= kDistance; ++bit) {
        if (!Has(format, bit)) continue;
        m_layout->at[bit] = offset;
        offset += kSize[bit];
    }
}

int32_t LogBinReader::RecordLength(const uint8_t* p) const {
    if (m_baseSize == 0) return 0;
    if (!Has(m_format, kSatId)) return m_baseSize;
    uint32_t n = quvoGetU16(p + m_satOffset + 2);
    if (n > uint32_t(kMaxSatellites)) n = kMaxSatellites;
    if (n == 0) return m_baseSize;
    const int32_t length = m_baseSize + int32_t(n) * m_satSize - 8;
    // A count that leaves no room for the fields around the block is no record.
    if (length < m_satOffset + 4 + m_layout->tailSize) return 0;
    return length;
}

void LogBinReader::Decode(const uint8_t* p, int32_t length, LogRecord_S& r) const {
    const int32_t* at = m_layout->at;
    r.Zero();
    if (at[kTime] >= 0) r.time = quvoGetU32(p + at[kTime]);
    r.valid = at[kValid] >= 0 ? (quvoGetU16(p + at[kValid]) & 1u ? 0 : 1) : 1;
    if (at[kLat] >= 0) r.lat = quvoGetF32(p + at[kLat]);
    if (at[kLon] >= 0) r.lon = quvoGetF32(p + at[kLon]);
    if (at[kHeight] >= 0) {
        const uint8_t* h = p + at[kHeight];
        r.height =
            quvoFloatFromBits(uint32_t(h[0]) << 8 | uint32_t(h[1]) << 16 | uint32_t(h[2]) << 24);
    }
    if (at[kSpeed] >= 0) {
        const uint8_t* s = p + at[kSpeed];
        if (SwapsSpeedAndHeight()) {
            const int16_t cmPerSecond = static_cast<int16_t>(quvoGetU16(s));
            r.speed = static_cast<float>(cmPerSecond * 3600.0 / 100000.0);
        } else {
            r.speed = quvoGetF32(s);
        }
    }
    if (at[kPdop] >= 0) r.pdop = int32_t(quvoGetU16(p + at[kPdop]));
    if (at[kHdop] >= 0) r.hdop = int32_t(quvoGetU16(p + at[kHdop]));
    if (at[kVdop] >= 0) r.vdop = int32_t(quvoGetU16(p + at[kVdop]));
    if (at[kReason] >= 0) {
        const uint8_t* tail = p + length - m_layout->tailSize;
        r.button = quvoGetU16(tail + at[kReason]) & kButtonReason ? 1 : 0;
    }
}

int32_t LogBinReader::ConsumeMarker(const uint8_t* chunk, int32_t b, int32_t c, bool* wayMark,
                                    bool* logMark) {
    const uint8_t* p = chunk + b;
    if (b < c - kControlLength && p[0] == kControlByte) {
        bool control = true;
        for (int i = 0; i < 7 && control; ++i) control = p[i] == kControlByte;
        for (int i = 12; i < 16 && control; ++i) control = p[i] == kControlEndByte;
        if (control) {
            if (p[7] == kControlSetFormat) SetFormat(quvoGetU32(p + 8));
            return kControlLength;
        }
    }
    if (b < c - 16 && std::memcmp(p, "TAVIK", 5) == 0) {
        if (p[10] == 'L') *logMark = true;
        if (p[10] == 'W') *wayMark = true;
        return MakerMarkerLength();
    }
    if (b < c - kStartLength && std::memcmp(p, "SOL", 3) == 0) {
        *logMark = true;
        return kStartLength;
    }
    return 0;
}

int32_t LogBinReader::ScanChunk(const uint8_t* chunk, int32_t c, bool last,
                                LogRecordBuf_C& records) {
    int32_t goodEnd = -1;
    bool logMark = false;
    LogRecord_S record;
    // Bytes from b up to here are all 0xFF (valid while b < erasedEnd).
    int32_t erasedEnd = 0;
    int32_t b = 0;
    while (b < c) {
        bool wayMark = false;
        while (b < c) {
            const int32_t marker = ConsumeMarker(chunk, b, c, &wayMark, &logMark);
            if (marker == 0) break;
            b += marker;
        }
        if (b >= c) break;
        // A record is tried only when all of it lies in the chunk: one that runs past the end
        // is read whole with the next chunk, which starts after the last good record.
        const int32_t length =
            m_baseSize > 0 && c - b >= m_baseSize + 1 ? RecordLength(chunk + b) : 0;
        const bool fits = length > 0 && c - b >= length + 1;
        if (erasedEnd <= b) {
            erasedEnd = b;
            while (erasedEnd < c && chunk[erasedEnd] == 0xFF) ++erasedEnd;
        }
        const bool erased = fits && erasedEnd - b >= length;
        if (fits && !erased) {
            const uint8_t* p = chunk + b;
            uint8_t x = 0;
            uint8_t a = 0xFF;
            for (int32_t i = 0; i < length; ++i) {
                x ^= p[i];
                a &= p[i];
            }
            if (a != 0xFF && p[length] == x) {
                Decode(p, length, record);
                records.Add(record, wayMark, logMark);
                logMark = false;
                b += length + 1;
                goodEnd = b;
                continue;
            }
        }
        // No record here. Inside erased flash no marker or record can start until a record
        // would reach past it (the count of satellites reads as all ones up to there too), so
        // the search goes on from there.
        const int32_t next = erased ? erasedEnd - length + 1 : b + 1;
        // Near the end of a chunk that the next one continues, the rest is left to that one;
        // at the end of a sector or of the file nothing follows, so every byte is tried here.
        if (!last && c <= next - 1 + m_largestSize + 2) break;
        b = next;
    }
    return goodEnd;
}

int32_t LogBinReader::Parse(LogRecordBuf_C& records) {
    ClearFormat();
    if (m_modelType == 0 || !m_file) return records.GetCount();
    if (fseeko(m_file, 0, SEEK_END) != 0) return records.GetCount();
    const int64_t length = ftello(m_file);
    if (length <= 0) return records.GetCount();

    // One sector at a time in memory: chunks never cross a sector's end.
    std::unique_ptr<uint8_t[]> sector(new uint8_t[kSectorSize]);
    int64_t loaded = -1;
    int64_t have = 0;
    int64_t pos = 0;
    while (pos < length) {
        const int64_t start = pos / kSectorSize * kSectorSize;
        if (pos - start < kHeaderSize) pos = start;
        if (start != loaded) {
            loaded = start;
            const int64_t want = std::min<int64_t>(kSectorSize, length - start);
            have = fseeko(m_file, start, SEEK_SET) == 0
                       ? int64_t(fread(sector.get(), 1, size_t(want), m_file))
                       : 0;
        }
        const int64_t end = std::min<int64_t>(start + kSectorSize, length);
        const int32_t c = int32_t(std::min<int64_t>(end - pos, kChunkSize));
        const int64_t offset = pos - start;
        if (pos == start) {
            if (c >= 20) {
                if (have < 20) break;
                uint32_t format = quvoGetU32(sector.get() + 2);
                if (format == 0xFFFFFFFFu) format = m_format != 0 ? m_format : kDefaultFormat;
                if (format != m_format) SetFormat(format);
            }
            pos += kHeaderSize;
            continue;
        }
        if (offset + c > have) break;
        const bool last = pos + c == end;
        const int32_t goodEnd = ScanChunk(sector.get() + offset, c, last, records);
        pos += c;
        // Markers and a record cut by the chunk's end are read again with the next chunk.
        if (!last && goodEnd > 0) pos -= c - goodEnd;
    }
    return records.GetCount();
}
