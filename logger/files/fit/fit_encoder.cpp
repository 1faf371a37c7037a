/*
 * Turns values into FIT messages: Begin picks a local type for the layout, defining it first where
 * needed, the value calls fill m_message field by field in the layout's order, and End hands the
 * finished message to the byte output. A definition goes out at once and its message only at End,
 * so the definition comes first in the file. The output gathers bytes in a buffer and adds them to
 * the CRC and the file when it drains.
 */
#include "logger/files/fit/fit_encoder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "logger/files/fit/fit_crc.h"
#include "platform/whole_file.h"

namespace {

namespace fp = fitprofile;

// The protocol's base type byte: its number, with bit 7 for a type of more than one byte, whose
// byte order the definition gives.
uint8_t BaseTypeByte(fp::BaseType type) {
    return static_cast<uint8_t>(type | (fp::kBaseTypeSize[type] > 1 ? 0x80 : 0));
}

// The raw value that marks "no value": all bits set, for the signed types the largest value,
// for the "z" types and texts 0.
uint64_t NoValue(fp::BaseType type) {
    switch (type) {
        case fp::kSint8:
            return 0x7F;
        case fp::kSint16:
            return 0x7FFF;
        case fp::kSint32:
            return 0x7FFFFFFF;
        case fp::kSint64:
            return 0x7FFFFFFFFFFFFFFFULL;
        case fp::kString:
        case fp::kUint8z:
        case fp::kUint16z:
        case fp::kUint32z:
        case fp::kUint64z:
            return 0;
        default:
            // Put keeps only as many low bytes as the type has, so a two-byte value becomes
            // 0xFFFF.
            return ~uint64_t(0);
    }
}

// The range of the values a field of the type holds, "no value" left out.
bool InRange(fp::BaseType type, double raw) {
    switch (type) {
        case fp::kSint8:
            return raw >= -128 && raw <= 126;
        case fp::kSint16:
            return raw >= -32768 && raw <= 32766;
        case fp::kSint32:
            return raw >= -2147483648.0 && raw <= 2147483646.0;
        case fp::kEnum:
        case fp::kUint8:
            return raw >= 0 && raw <= 254;
        case fp::kUint16:
            return raw >= 0 && raw <= 65534;
        case fp::kUint32:
            return raw >= 0 && raw <= 4294967294.0;
        case fp::kUint8z:
            return raw >= 1 && raw <= 255;
        case fp::kUint16z:
            return raw >= 1 && raw <= 65535;
        case fp::kUint32z:
            return raw >= 1 && raw <= 4294967295.0;
        // Types without a case, kSint64 and kUint64z among them, have no range here, so Number
        // writes "no value" for them.
        default:
            return false;
    }
}

}  // namespace

// Size 0 stands for a single value of the type. The sum in bytes must match the fields, as End
// counts a message's length by it. A field beyond kMaxFields is dropped, since Define's buffer has
// no room for it.
FitLayout& FitLayout::Add(uint8_t number, fp::BaseType type, uint8_t size) {
    if (count >= kMaxFields) return *this;
    fields[count] = {number, size != 0 ? size : fp::kBaseTypeSize[type], type};
    bytes = static_cast<uint16_t>(bytes + fields[count++].size);
    return *this;
}

FitByteOut::FitByteOut(platform::WholeFileWriter* file) : m_file(file) {
    if (m_file) m_pending.resize(kChunkBytes);
}

// The CRC takes in bytes only as they drain, so the pending ones must go first.
uint16_t FitByteOut::Crc() {
    Drain();
    return m_crc;
}

bool FitByteOut::Drain() {
    if (!m_file || m_length == 0) return m_good;
    m_crc = FitCrc(m_crc, m_pending.data(), m_length);
    // Once a write has failed, the && skips the later ones, while the buffer is still emptied for
    // reuse.
    m_good = m_good && m_file->Write(std::string_view(
                           reinterpret_cast<const char*>(m_pending.data()), m_length));
    m_length = 0;
    return m_good;
}

uint8_t FitEncoder::LocalFor(const FitLayout& layout, uint8_t firstLocal, uint8_t lastLocal) {
    auto range = std::find_if(m_ranges.begin(), m_ranges.end(), [&](const Range& r) {
        return r.first == firstLocal && r.last == lastLocal;
    });
    if (range == m_ranges.end()) {
        // The cache holds one layout for each local type of the range: four for 0 to 3.
        m_ranges.push_back(
            {firstLocal, lastLocal, LruCache<FitLayout, uint8_t>(lastLocal - firstLocal + 1u)});
        range = std::prev(m_ranges.end());
    }
    if (const uint8_t* local = range->locals.Find(layout)) return *local;
    // A type not yet defined while there is one, from the top of the range down; then the one
    // used longest ago.
    auto local = static_cast<uint8_t>(lastLocal - range->locals.Count());
    // For 0 to 3 the first four layouts get 3, 2, 1 and 0. With all four taken, the subtraction
    // above gives no usable number, and the one freed here replaces it.
    range->locals.MakeRoom(1, [&](const FitLayout&, uint8_t freed) { local = freed; });
    range->locals.Put(layout, local);
    Define(local, layout);
    return local;
}

void FitEncoder::Define(uint8_t local, const FitLayout& layout) {
    uint8_t d[6 + 3 * FitLayout::kMaxFields];
    d[0] = static_cast<uint8_t>(fp::kDefinitionHeader | local);
    d[1] = 0;  // reserved
    d[2] = 0;  // little-endian
    d[3] = static_cast<uint8_t>(layout.message);
    d[4] = static_cast<uint8_t>(layout.message >> 8);
    d[5] = layout.count;
    for (int i = 0; i < layout.count; ++i) {
        d[6 + 3 * i] = layout.fields[i].number;
        d[7 + 3 * i] = layout.fields[i].size;
        d[8 + 3 * i] = BaseTypeByte(layout.fields[i].type);
    }
    m_out.Put(d, 6 + 3 * static_cast<size_t>(layout.count));
}

// Only a pointer to the layout is kept, so it must stay alive and unchanged until End.
void FitEncoder::Begin(const FitLayout& layout, uint8_t firstLocal, uint8_t lastLocal) {
    m_message[0] = LocalFor(layout, firstLocal, lastLocal);
    m_length = 1;
    m_layout = &layout;
    m_field = 0;
}

// Each value call uses up one field, so a message takes at most as many calls as its layout has
// fields.
const FitField& FitEncoder::Next() {
    return m_layout->fields[m_field++];
}

void FitEncoder::Put(uint64_t raw, size_t size) {
    uint8_t* at = m_message + m_length;
    m_length += size;
    switch (size) {
        case 1:
            *at = static_cast<uint8_t>(raw);
            return;
        case 2:
            at[0] = static_cast<uint8_t>(raw);
            at[1] = static_cast<uint8_t>(raw >> 8);
            return;
        case 4:
            at[0] = static_cast<uint8_t>(raw);
            at[1] = static_cast<uint8_t>(raw >> 8);
            at[2] = static_cast<uint8_t>(raw >> 16);
            at[3] = static_cast<uint8_t>(raw >> 24);
            return;
        default:
            // The modulo keeps the shift below 64, beyond which it would be undefined.
            for (size_t i = 0; i < size; ++i) at[i] = static_cast<uint8_t>(raw >> (8 * (i % 8)));
    }
}

FitEncoder& FitEncoder::Raw(uint64_t raw) {
    Put(raw, Next().size);
    return *this;
}

// The offset is added before scaling: 100 with scale 5 and offset 500 is stored as 3000. The type
// is read without moving on, because None and Raw each take the field themselves. NaN fails every
// range comparison and so becomes "no value".
FitEncoder& FitEncoder::Number(double value, double scale, double offset) {
    const double raw = std::round((value + offset) * scale);
    const fp::BaseType type = m_layout->fields[m_field].type;
    if (!InRange(type, raw)) return None();
    // Going through int64_t keeps negative values defined: -2 in a one-byte field becomes 0xFE.
    return Raw(static_cast<uint64_t>(static_cast<int64_t>(raw)));
}

FitEncoder& FitEncoder::None() {
    const FitField& f = Next();
    if (f.type == fp::kString) {
        std::fill_n(m_message + m_length, f.size, uint8_t(0));
        m_length += f.size;
    } else {
        // Arrays of a type repeat its "no value".
        const size_t unit = fp::kBaseTypeSize[f.type];
        // A six-byte field of a two-byte type gets its mark three times.
        for (size_t at = 0; at + unit <= f.size; at += unit) Put(NoValue(f.type), unit);
    }
    return *this;
}

FitEncoder& FitEncoder::Text(std::string_view utf8) {
    const FitField& f = Next();
    // One byte is kept back for the closing 0, so a 16-byte field takes at most 15 bytes of text.
    const size_t n = std::min<size_t>(utf8.size(), f.size > 0 ? f.size - 1u : 0u);
    std::memcpy(m_message + m_length, utf8.data(), n);
    std::fill_n(m_message + m_length + n, f.size - n, uint8_t(0));
    m_length += f.size;
    return *this;
}

void FitEncoder::End() {
    // The length is known from the layout alone: the header byte and the fields' bytes.
    if (Counting()) {
        m_out.Skip(1u + m_layout->bytes);
        return;
    }
    // A field the caller gave no value has none.
    while (m_field < m_layout->count) None();
    m_out.Put(m_message, m_length);
}
