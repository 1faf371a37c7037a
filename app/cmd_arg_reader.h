// Reads the arguments of a command from its JSON argument object by the rules that every entry
// function shares: an absent or mistyped argument reads as empty, zero or false, so that a
// script line with wrong arguments runs the command with those instead of failing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json_value.h"

class cmdArgReader_C {
  public:
    // value may be null or not an object: every member then reads as absent.
    explicit cmdArgReader_C(const quvoJsonValue_C* value) : m_value(value) {}

    // The member, null when absent (or when the arguments are not an object).
    const quvoJsonValue_C* Find(const char16_t* name) const;
    bool Has(const char16_t* name) const { return Find(name) != nullptr; }

    std::u16string String(const char16_t* name) const { return StringOf(Find(name)); }
    int64_t Integer(const char16_t* name) const { return IntegerOf(Find(name)); }
    double Number(const char16_t* name) const { return NumberOf(Find(name)); }
    bool Boolean(const char16_t* name) const { return BooleanOf(Find(name)); }
    // The items in order; empty when absent or not an array.
    std::vector<const quvoJsonValue_C*> Array(const char16_t* name) const;
    // The members of an object member, read by the same rules.
    cmdArgReader_C Object(const char16_t* name) const { return cmdArgReader_C(Find(name)); }

    // The same rules for one value, such as an array's item; null reads as absent.
    // Its text without quotes: a number as its digits, a literal as true, false or null.
    static std::u16string StringOf(const quvoJsonValue_C* value);
    // A 64-bit integer: true 1, false and null 0, a double truncated, a string 0.
    static int64_t IntegerOf(const quvoJsonValue_C* value);
    // A double, an integer converted; anything else 0.
    static double NumberOf(const quvoJsonValue_C* value);
    // True for the literal true and for the string "true".
    static bool BooleanOf(const quvoJsonValue_C* value);

  private:
    const quvoJsonValue_C* m_value;
};
