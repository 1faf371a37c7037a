/*
 * Reads a chain of FIT files from one input and hands each data message on as values by slot. Walk
 * takes a header, lets ReadFitFile go through the messages, reports how the file ended and then
 * looks for another header right behind it. A definition is turned into a plan of offsets and
 * slots for its local type, and each data message is decoded by that plan and passed to Message.
 * The values object is shared by all messages, and bytes are consumed only after they have been
 * decoded, since texts and arrays point into the input's buffer.
 */
#include "logger/files/fit/fit_messages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

namespace fitmessages {

namespace fp = fitprofile;

namespace {

// The raw bytes of a value, in the definition's byte order.
uint64_t RawOf(const uint8_t* p, size_t size, bool bigEndian) {
    // The most significant byte goes in first: 0x34 0x12 gives 0x1234 little-endian and 0x3412
    // big-endian.
    uint64_t raw = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint64_t byte = p[bigEndian ? i : size - 1 - i];
        raw = raw << 8 | byte;
    }
    return raw;
}

// The number a field holds (the first, when it holds several); false when it is marked invalid,
// is a text, or is too short for its type.
bool NumberOf(const uint8_t* p, const FieldPlan& f, bool bigEndian, double* value) {
    const uint8_t type = f.baseType & fp::kBaseTypeNumberMask;
    if (type >= fp::kBaseTypeCount || type == fp::kString) return false;
    const size_t size = fp::kBaseTypeSize[type];
    if (f.size < size) return false;
    const uint64_t raw = RawOf(p, size, bigEndian);
    // Eight bytes are a case of their own because shifting a 64-bit value by 64 is undefined in
    // C++.
    const uint64_t all = size == 8 ? ~uint64_t(0) : (uint64_t(1) << (size * 8)) - 1;
    switch (type) {
        case fp::kSint8:
        case fp::kSint16:
        case fp::kSint32:
        case fp::kSint64: {
            // Signed types mark no value with their largest positive number, 0x7F for one byte.
            if (raw == all >> 1) return false;
            // Undoes two's complement at the field's own width: for one byte 0xFE, the inverted
            // bits are 1, plus 1 is 2, so the value is -2.
            const uint64_t sign = uint64_t(1) << (size * 8 - 1);
            *value = raw & sign ? -static_cast<double>((~raw & all) + 1) : static_cast<double>(raw);
            return true;
        }
        case fp::kUint8z:
        case fp::kUint16z:
        case fp::kUint32z:
        case fp::kUint64z:
            // The z types mark no value with 0 instead of all ones.
            if (raw == 0) return false;
            *value = static_cast<double>(raw);
            return true;
        case fp::kFloat32: {
            if (raw == all) return false;
            const uint32_t bits = static_cast<uint32_t>(raw);
            float f32;
            std::memcpy(&f32, &bits, sizeof f32);
            *value = f32;
            // Infinities and NaN are refused too, so callers get finite numbers only.
            return std::isfinite(*value);
        }
        case fp::kFloat64: {
            if (raw == all) return false;
            std::memcpy(value, &raw, sizeof *value);
            return std::isfinite(*value);
        }
        default:
            if (raw == all) return false;
            *value = static_cast<double>(raw);
            return true;
    }
}

}  // namespace

std::vector<std::optional<double>> ArrayOf(const Values& v, Slot slot) {
    std::vector<std::optional<double>> numbers;
    const uint8_t type = v.baseType[slot] & fp::kBaseTypeNumberMask;
    if (!v.Has(slot) || slot < kFirstArray || slot >= kName || type >= fp::kBaseTypeCount ||
        type == fp::kString)
        return numbers;
    const size_t size = fp::kBaseTypeSize[type];
    const auto* bytes = reinterpret_cast<const uint8_t*>(v.text[slot]);
    // A plan for a single element, so that NumberOf applies the same rules for invalid values to
    // each.
    const FieldPlan one{0, static_cast<uint8_t>(size), v.baseType[slot], slot};
    for (size_t at = 0; at + size <= v.textSize[slot]; at += size) {
        double value = 0;
        if (NumberOf(bytes + at, one, v.bigEndian, &value)) {
            numbers.emplace_back(value);
        } else {
            // An invalid element keeps its place as an empty one, because the heart rates pair two
            // arrays by position.
            numbers.emplace_back();
        }
    }
    return numbers;
}

// A FIT time as seconds since 1970; false when it is no calendar time.
bool CalendarTime(double fitTime, int64_t* seconds) {
    // Written as a negated range so that NaN, which fails every comparison, is refused before the
    // cast.
    if (!(fitTime >= fp::kFirstCalendarTime && fitTime <= UINT32_MAX)) return false;
    *seconds = static_cast<int64_t>(fitTime) + fp::kEpochUnixSeconds;
    return true;
}

// FitFileBegins and FitFileEnds are called in pairs, also for a file that is damaged or cut. Input
// that does not start with a FIT header gives kNoFit, while a later failed header only ends the
// chain and its bytes are reported through NoFitAfter.
FitWalker::Walked FitWalker::Walk() {
    if (m_input.AtEnd() || !ReadHeader())
        return m_input.Failed() ? Walked::kFailed : Walked::kNoFit;
    for (int32_t index = 0;; ++index) {
        m_end = FitFileEnd();
        m_end.index = index;
        m_end.start = m_fileStart;
        m_end.headerCrcMismatch = m_headerCrcMismatch;
        m_end.sizeUnknown = m_sizeUnknown;
        FitFileBegins(index);
        const bool whole = ReadFitFile();
        FitFileEnds(m_end);
        if (Stopped()) return Walked::kDone;
        // A file that was not read to its end leaves no known place where the next header could
        // begin.
        if (!whole || m_input.AtEnd()) break;
        const int64_t at = m_input.Offset();
        if (!ReadHeader()) {
            NoFitAfter(at, m_input.EndOffset() - at);
            break;
        }
    }
    return m_input.Failed() ? Walked::kFailed : Walked::kDone;
}

bool FitWalker::ReadHeader() {
    if (!m_input.Need(fp::kShortHeader)) return false;
    const uint8_t* h = m_input.Data();
    const uint8_t size = h[0];
    if (size < fp::kShortHeader || std::memcmp(h + 8, fp::kSignature, 4) != 0) return false;
    if (!m_input.Need(size)) return false;
    h = m_input.Data();
    m_dataSize = static_cast<int64_t>(RawOf(h + 4, 4, false));
    m_fileStart = m_input.Offset();
    m_headerCrcMismatch = false;
    if (size >= fp::kHeaderWithCrc) {
        const uint16_t stored = static_cast<uint16_t>(RawOf(h + 12, 2, false));
        // A stored CRC of 0 means that none was given, so it is no mismatch.
        m_headerCrcMismatch = stored != 0 && stored != FitCrc(0, h, fp::kShortHeader);
    }
    m_sizeUnknown = m_dataSize == 0 && MessagesFollow(size);
    // A limit that is never used up: the messages are then read until the input ends.
    if (m_sizeUnknown) m_dataSize = INT64_MAX;
    // Started before the header is consumed, so that the file's CRC takes in the header too.
    m_input.StartCrc();
    m_input.Consume(size);
    return true;
}

// Tells a file that is really empty from one whose size was left at 0. After an empty one come its
// 2 CRC bytes and then the end or another header; anything else is taken for messages.
bool FitWalker::MessagesFollow(size_t headerSize) {
    const size_t next = headerSize + 2;
    if (!m_input.Need(next + 1)) return false;
    // Too few bytes for another header, so they must be messages.
    if (!m_input.Need(next + fp::kShortHeader)) return true;
    return std::memcmp(m_input.Data() + next + 8, fp::kSignature, 4) != 0;
}

// Notes the damage and passes over the rest of the file's data. True means that the input now
// stands at the file's CRC and reading can go on there; false means that the walk ends.
bool FitWalker::Damaged(FitFileEnd::Damage damage, int64_t at, int64_t remaining) {
    m_end.damage = damage;
    m_end.damageAt = at;
    if (m_sizeUnknown) {
        // No end to pass over to: nothing after it is read.
        m_input.Skip(INT64_MAX);
        return false;
    }
    m_end.passedOver = remaining;
    if (m_input.Skip(remaining)) return true;
    // The input ended early, so the count is corrected to what was really passed over.
    m_end.passedOver = m_input.Offset() - at;
    CutShort();
    return false;
}

bool FitWalker::ReadFitFile() {
    // Local types and the last time hold within one file and must not leak into the next of the
    // chain.
    for (auto& d : m_definitions) d = Definition();
    m_lastFitTime = 0;
    int64_t remaining = m_dataSize;
    while (remaining > 0) {
        if (Stopped()) return false;
        const int64_t at = m_input.Offset();
        if (!m_input.Need(1)) {
            // With an unknown size the end of the input is the expected end, so it is not reported
            // as cut.
            if (m_sizeUnknown) return false;
            CutShort();
            return false;
        }
        const uint8_t header = m_input.Data()[0];
        int64_t size = 0;
        // The compressed-time bit is tested first, because in such a header the definition bit is
        // part of the local type.
        if (!(header & fp::kCompressedTimeHeader) && (header & fp::kDefinitionHeader)) {
            size = DefinitionSize(header, remaining);
            // -2 is input that ended within the definition, -1 a definition larger than the data
            // left.
            if (size == -2) {
                m_end.damage = FitFileEnd::kCutInMessage;
                m_end.damageAt = at;
                CutShort();
                return false;
            }
            if (size < 0) {
                if (!Damaged(FitFileEnd::kDefinitionTooLarge, at, remaining)) return false;
                break;
            }
            ReadDefinition(header);
        } else {
            // A compressed header has two bits for the local type, so it reaches only 0 to 3: 0xA5
            // is local type 1.
            const int local = header & fp::kCompressedTimeHeader ? (header >> 5) & 3
                                                                 : header & fp::kLocalTypeMask;
            const Definition& d = m_definitions[local];
            if (!d.defined) {
                m_end.local = local;
                if (!Damaged(FitFileEnd::kUndefinedType, at, remaining)) return false;
                break;
            }
            size = 1 + static_cast<int64_t>(d.size);
            // Checked against the file's own size before more input is asked for, so a wrong size
            // is not reported as a cut.
            if (size > remaining) {
                if (!Damaged(FitFileEnd::kMessageTooLarge, at, remaining)) return false;
                break;
            }
            if (!m_input.Need(static_cast<size_t>(size))) {
                m_end.damage = FitFileEnd::kCutInMessage;
                m_end.damageAt = at;
                CutShort();
                return false;
            }
            ReadData(header, d, at);
        }
        m_input.Consume(static_cast<size_t>(size));
        remaining -= size;
    }
    // Taken before the two stored CRC bytes are consumed, as they are not part of the sum.
    const uint16_t computed = m_input.CrcSoFar();
    if (!m_input.Need(2)) {
        CutShort();
        return false;
    }
    m_end.crcMismatch = RawOf(m_input.Data(), 2, false) != computed;
    m_input.Consume(2);
    return true;
}

// The size is found in stages, since each count must be in the buffer before it can be read. Three
// fields give 6 + 9 = 15 bytes; with one developer field it is 15 + 1 + 3 = 19.
int64_t FitWalker::DefinitionSize(uint8_t header, int64_t remaining) {
    int64_t size = 6;
    if (size > remaining) return -1;
    if (!m_input.Need(static_cast<size_t>(size))) return -2;
    size += 3 * int64_t(m_input.Data()[5]);
    if (header & fp::kDeveloperDataFlag) {
        if (size + 1 > remaining) return -1;
        if (!m_input.Need(static_cast<size_t>(size + 1))) return -2;
        size += 1 + 3 * int64_t(m_input.Data()[size]);
    }
    if (size > remaining) return -1;
    if (!m_input.Need(static_cast<size_t>(size))) return -2;
    return size;
}

void FitWalker::ReadDefinition(uint8_t header) {
    const uint8_t* p = m_input.Data();
    Definition& d = m_definitions[header & fp::kLocalTypeMask];
    // A new definition replaces the old one completely, including its field plans.
    d = Definition();
    d.defined = true;
    d.bigEndian = p[2] != 0;
    d.message = static_cast<uint16_t>(RawOf(p + 3, 2, d.bigEndian));
    const int count = p[5];
    const bool decodes = Decodes(d.message);
    uint32_t offset = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* f = p + 6 + 3 * i;
        // The time of every message counts for the compressed times after it.
        const Slot slot = decodes                       ? SlotOf(d.message, f[0])
                          : f[0] == fp::kTimestampField ? kTime
                                                        : kNoSlot;
        if (slot != kNoSlot && f[1] > 0) d.fields.push_back({offset, f[1], f[2], slot});
        // Advances for unused fields too, or the offsets of those after them would be wrong.
        offset += f[1];
    }
    if (header & fp::kDeveloperDataFlag) {
        const uint8_t* dev = p + 6 + 3 * count;
        // Developer fields are not decoded; their sizes, the second byte of each three, only make
        // the message's length right.
        for (int i = 0; i < dev[0]; ++i) offset += dev[1 + 3 * i + 1];
    }
    d.size = offset;
}

void FitWalker::ReadData(uint8_t header, const Definition& d, int64_t at) {
    const uint8_t* body = m_input.Data() + 1;
    Values& v = m_values;
    // Only the flags are cleared. Numbers and texts of earlier messages stay behind, so Has must
    // be asked before a value is used.
    std::fill(std::begin(v.has), std::end(v.has), false);
    v.bigEndian = d.bigEndian;
    for (const FieldPlan& f : d.fields) {
        const uint8_t* p = body + f.offset;
        if (f.slot >= kFirstArray && f.slot < kName) {
            // Points into the input's buffer without a copy, so it holds only until the message is
            // consumed.
            v.text[f.slot] = reinterpret_cast<const char*>(p);
            v.textSize[f.slot] = f.size;
            v.baseType[f.slot] = f.baseType;
            v.has[f.slot] = true;
        } else if (f.slot >= kName) {
            const auto* text = reinterpret_cast<const char*>(p);
            // A text may fill its field without a closing NUL, so the search stops at the field's
            // size.
            const size_t n = strnlen(text, f.size);
            if (n == 0) continue;
            v.text[f.slot] = text;
            v.textSize[f.slot] = n;
            v.has[f.slot] = true;
        } else {
            v.has[f.slot] = NumberOf(p, f, d.bigEndian, &v.number[f.slot]);
        }
    }
    // The time: of a compressed header, the low bits after those of the last time given;
    // a message's own time field is the last time from then on.
    if (header & fp::kCompressedTimeHeader) {
        // With a last time of 1000, whose low five bits are 8, an offset of 3 gives (3 - 8) & 31 =
        // 27 and so 1027. The result is never earlier than the last time.
        const uint32_t offset = header & fp::kCompressedTimeMask;
        const uint32_t time =
            m_lastFitTime +
            ((offset - (m_lastFitTime & fp::kCompressedTimeMask)) & fp::kCompressedTimeMask);
        m_lastFitTime = time;
        v.number[kTime] = time;
        v.has[kTime] = true;
    } else if (v.Has(kTime) && d.message != fp::kCoursePoint && v.Get(kTime) >= 0 &&
               v.Get(kTime) <= UINT32_MAX) {
        // Course points are kept out, as their time describes a place on the course; the range
        // test above keeps the cast defined.
        m_lastFitTime = static_cast<uint32_t>(v.Get(kTime));
    }
    Message(d.message, v, at);
}

}  // namespace fitmessages
