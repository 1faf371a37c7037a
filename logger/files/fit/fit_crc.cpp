#include "logger/files/fit/fit_crc.h"

#include <array>

namespace {

// kTables[k][v]: the register's change by the byte v followed by k bytes of 0, so that four
// bytes take four look-ups at once (a file of a million records is some 25 MB).
using Tables = std::array<std::array<uint16_t, 256>, 4>;

constexpr Tables MakeTables() {
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
        t[0][static_cast<size_t>(i)] = crc;
    }
    for (size_t k = 1; k < t.size(); ++k) {
        for (size_t i = 0; i < 256; ++i) {
            const uint16_t before = t[k - 1][i];
            t[k][i] = static_cast<uint16_t>((before >> 8) ^ t[0][before & 0xFF]);
        }
    }
    return t;
}
constexpr Tables kTables = MakeTables();

}  // namespace

uint16_t FitCrc(uint16_t crc, const uint8_t* bytes, size_t count) {
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint16_t x = static_cast<uint16_t>(crc ^ (bytes[i] | bytes[i + 1] << 8));
        crc = static_cast<uint16_t>(kTables[3][x & 0xFF] ^ kTables[2][x >> 8] ^
                                    kTables[1][bytes[i + 2]] ^ kTables[0][bytes[i + 3]]);
    }
    for (; i < count; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ bytes[i]) & 0xFF]);
    return crc;
}
