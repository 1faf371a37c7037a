/*
 * Computes the block checksum through a 256-entry table that the first call builds and later calls
 * share, at one lookup for each input byte.
 */
#include "logger/link/block_crc.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

const std::array<uint32_t, 256>& Table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 0x80000000u) ? (c << 1) ^ kPolynomial : c << 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t BlockCrc(const void* bytes, size_t count) {
    const auto& table = Table();
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t crc = 0xFFFFFFFFu;
    // The register's low byte picks the entry and the rest shifts down; a count of 0 returns
    // 0xFFFFFFFF.
    for (size_t i = 0; i < count; ++i) crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xFF];
    return crc;
}
