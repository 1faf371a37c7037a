// The FIT protocol's CRC-16 (polynomial 0x8005 reflected, starting at 0, never inverted), which
// guards a FIT file's header and its whole content.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC of the bytes, continued from crc (0 for the first bytes).
uint16_t FitCrc(uint16_t crc, const uint8_t* bytes, size_t count);
