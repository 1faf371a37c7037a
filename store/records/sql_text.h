// Formats the text of SQL statements from templates, independent of the process locale (the
// user's locale may write decimal commas, which SQL would read as separators).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// One argument of a template: a text (UTF-16 or ASCII), an integer or a double.
class wivSqlArg {
  public:
    wivSqlArg(const char16_t* text) : m_kind(kWide), m_wide(text) {}  // NOLINT
    wivSqlArg(const char* text) : m_kind(kAscii), m_ascii(text) {}    // NOLINT
    wivSqlArg(int value) : m_kind(kInt), m_int(value) {}              // NOLINT
    wivSqlArg(int64_t value) : m_kind(kInt), m_int(value) {}          // NOLINT
    wivSqlArg(uint32_t value) : m_kind(kInt), m_int(value) {}         // NOLINT
    wivSqlArg(double value) : m_kind(kDouble), m_double(value) {}     // NOLINT

  private:
    friend std::u16string wivSqlFormat(const char* format, std::initializer_list<wivSqlArg> args);
    enum Kind : uint8_t { kWide, kAscii, kInt, kDouble } m_kind;
    union {
        const char16_t* m_wide;
        const char* m_ascii;
        int64_t m_int;
        double m_double;
    };
};

// "%s" takes a text (null gives nothing), "%d" an integer, "%f" a double with six decimals,
// "%%" gives "%". Arguments are taken in order; a missing one formats as nothing.
std::u16string wivSqlFormat(const char* format, std::initializer_list<wivSqlArg> args);
