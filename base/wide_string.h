// quvoWStr_C: UTF-16 string with its length beside an exact-size heap block.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "base/string_block.h"

class quvoWStr_C : public quvoStrBlock_T<char16_t> {
  public:
    quvoWStr_C() = default;
    // Null or u"" gives the empty string.
    quvoWStr_C(const char16_t* text);  // NOLINT: converting on purpose, like a C text
    // Each byte widened (as quvoAsciiToWideStatic, without its length limit).
    explicit quvoWStr_C(const char* text);
    quvoWStr_C(const quvoWStr_C& other);
    quvoWStr_C(quvoWStr_C&& other) noexcept = default;

    quvoWStr_C& operator=(const quvoWStr_C& other);
    quvoWStr_C& operator=(quvoWStr_C&& other) noexcept = default;
    quvoWStr_C& operator=(const char16_t* text);

    // The text, u"" when the length is 0; never null.
    const char16_t* GetBuffer() const { return m_length > 0 && m_text ? m_text : u""; }

    // Null counts as u"".
    void Assign(const char16_t* text);
    // The first n units of text (fewer when it ends before).
    void AssignN(const char16_t* text, int n);
    // Null, u"" or an empty string changes nothing.
    void Append(const char16_t* text);
    void Append(const quvoWStr_C& other);
    // Unit 0 is ignored.
    void AppendChar(char16_t c);

    // printf conventions over a UTF-16 format: %s takes a const char16_t*, %c a char16_t unit
    // (passed as int); numbers in the C locale. The result goes into one block sized by
    // EstimateFormat and is cut there. Sets and returns the length.
    int Format(const char16_t* format, ...);
    int FormatV(const char16_t* format, va_list args);
    // Upper bound of the formatted length (rules of the formatter's size estimate).
    static int EstimateFormat(const char16_t* format, va_list args);

    // Index of the first occurrence at or after start (negative counts as 0); -1 when absent,
    // when text is null or empty, when this is empty or start lies past the end.
    int Find(const char16_t* text, int start = 0) const;
    // Replaces every non-overlapping occurrence of oldText, left to right.
    void Replace(const char16_t* oldText, const char16_t* newText);
    quvoWStr_C Mid(int start, int count) const;
    int ToInt() const;

    // Remove leading and/or trailing occurrences of that one unit.
    void Trim(char16_t unit);
    void TrimLeft(char16_t unit);
    void TrimRight(char16_t unit);
    void MakeLower();
    // Every unit through quvoWcFoldLower.
    void FoldLetters();

    // Splits at any unit of the delimiter set into a new NULL-terminated array of new texts
    // (free with FreeSplit). Runs of delimiters give no empty tokens; at most 4095 tokens,
    // later text dropped. Returns the number of tokens; an empty string or delimiter set gives
    // 0 and leaves *parts untouched.
    int Split(char16_t*** parts, const char16_t* delimiters) const;
    // Frees every text of the array and the array; nulls *parts.
    static void FreeSplit(char16_t*** parts);

    // (Text placed into HTML is escaped by quvoEscapeHtmlText of markup_escapes.h.)
    // Plain text from simple HTML: tags dropped, each '>' becomes CR LF.
    void StripTags();
    // For text inside a quoted script or JSON literal: trailing LF then CR removed; TAB, LF,
    // CR, '"', '\'' and '\\' escaped with a backslash.
    void EscapeJs();

    // Replaces the block by one of n + 1 units. With keep and an old length below n the text
    // is kept; otherwise the string becomes empty text in the new block. False (and nothing
    // changed) when the allocation fails.
    bool Reserve(int n, bool keep);

  private:
    // A block for a text about to be rewritten to length units. Null when the string is done
    // with: length 0 (it is then emptied) or no memory.
    char16_t* StartRewrite(int64_t length);
};
