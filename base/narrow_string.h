// quvoAStr_C: 8-bit string with its length beside an exact-size heap block.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "base/string_block.h"

class quvoAStr_C : public quvoStrBlock_T<char> {
  public:
    quvoAStr_C() = default;
    // Null or "" gives the empty string.
    quvoAStr_C(const char* text);  // NOLINT: converting on purpose, like a C text
    // Accents folded, then the low byte of each unit (as quvoWideToAsciiStatic, without its
    // length limit).
    explicit quvoAStr_C(const char16_t* text);
    // raw: exactly count bytes from source + offset. Otherwise the C text at source + offset,
    // at most count bytes and never past its terminator; an offset at or past its end gives
    // the empty string.
    quvoAStr_C(const char* source, int offset, int count, bool raw);
    quvoAStr_C(const quvoAStr_C& other);
    quvoAStr_C(quvoAStr_C&& other) noexcept = default;

    quvoAStr_C& operator=(const quvoAStr_C& other);
    quvoAStr_C& operator=(quvoAStr_C&& other) noexcept = default;
    quvoAStr_C& operator=(const char* text);

    // The text, "" when the length is 0; never null.
    const char* GetBuffer() const { return m_length > 0 && m_text ? m_text : ""; }
    // The raw block, possibly null.
    char* GetData() const { return m_text; }

    void Assign(const char* text);
    void Assign(const quvoAStr_C& other);
    // A null or empty text changes nothing.
    void Append(const char* text);
    void Append(const quvoAStr_C& other);
    // Byte 0 is ignored.
    void AppendChar(char c);
    quvoAStr_C operator+(const char* text) const;
    quvoAStr_C operator+(const quvoAStr_C& other) const;

    // printf in the C locale into one block sized by EstimateFormat; output longer than the
    // estimate is cut there. Returns the new length.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int FormatV(const char* format, va_list args);
    // Upper bound of the formatted length (rules of the formatter's size estimate).
    static int EstimateFormat(const char* format, va_list args);

    // Index of the first occurrence at or after start (negative counts as 0); -1 when absent.
    int Find(const char* text, int start = 0) const;
    int Find(const quvoAStr_C& other, int start = 0) const;
    // -1 for byte 0.
    int FindChar(char c, int start = 0) const;
    quvoAStr_C Mid(int start, int count) const;
    int ToInt() const;

    // Remove leading and/or trailing bytes whose code is at most 0x20.
    void Trim();
    void TrimLeft();
    void TrimRight();
    void MakeLower();
    // Keeps ASCII letters and, when lettersOnly is false, also spaces and tabs.
    void KeepLetters(bool lettersOnly);
    // First byte '+', '-' or a digit, every later byte a digit; false when empty.
    bool IsNumber() const;
    // False when this is empty; true when only the other is empty; otherwise strcmp > 0.
    bool IsGreater(const quvoAStr_C& other) const;

    // Splits at a separator byte into a new NULL-terminated array of new C texts (free with
    // FreeSplit). Returns the number of parts; 0 leaves *parts untouched.
    int Split(char*** parts, char separator) const;
    // Splits at any byte of the set; runs of separators give no empty parts; at most 4095
    // parts, later text dropped.
    int Tokenize(char*** parts, const char* separators) const;
    // Frees every text of the array and the array; nulls *parts.
    static void FreeSplit(char*** parts);

    // Replaces the block by a zero-filled one of n + 1 bytes. With keep and an old length
    // below n the text is kept; otherwise the string becomes empty text in the new block.
    // False (and nothing changed) when the allocation fails.
    bool Reserve(int n, bool keep);
};
