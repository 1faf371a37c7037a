// The CRC that guards the sport loggers' binary blocks in both directions: the table of the
// CRC-32 polynomial 0x04C11DB7 in its non-reflected form, fed from the low end of the register,
// starting at 0xFFFFFFFF and never inverted at the end. It matches no textbook CRC-32, so it
// has its own function.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t BlockCrc(const void* bytes, size_t count);
