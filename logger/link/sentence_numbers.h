// How the logger's sentences spell numbers: checksums and field values.
#pragma once

#include <cstdint>
#include <string_view>

// The checksum of a sentence body: the XOR of all its bytes.
uint8_t SentenceChecksum(std::string_view body);

// Whether a text can travel as one field: it holds nothing that separates fields or sentences
// (',', '*', '$', control codes).
bool IsSentenceFieldText(std::string_view text);

// 0..15 for 0-9, A-F and a-f; -1 for any other byte.
int HexDigitValue(char c);

// A field read as a decimal integer the way the C library's atoi reads it (an empty field reads
// as 0).
int ReadDecimalField(std::string_view field);

// A field read as hexadecimal: each byte shifts the value four bits left and adds its digit
// value, a byte that is no hex digit adding 0.
uint32_t ReadHexField(std::string_view field);

// Decodes pairs of hex digits (high nibble first) into out, as many bytes as the digits give
// pairs; an odd last digit is not counted. False when a byte of the pairs is no hex digit (out
// then holds nothing to use).
bool DecodeHexPairs(std::string_view digits, uint8_t* out);
