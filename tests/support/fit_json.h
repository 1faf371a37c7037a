// The messages of a FIT file for the format maker's encoder (tests/support/fit_encode.mjs), as a
// test writes them: message by message, fields by the profile's camelCase names, times in
// seconds since 1970 UTC, positions in degrees.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A field's value: a number, a text (an enumeration's name in the profile) or a list of numbers.
class FitValue {
  public:
    FitValue(double number) : m_json(Number(number)) {}        // NOLINT: values of every kind mix
    FitValue(int number) : m_json(Number(number)) {}           // NOLINT
    FitValue(long number) : m_json(Number(double(number))) {}  // NOLINT
    FitValue(const char* text) : m_json("\"" + std::string(text) + "\"") {}  // NOLINT
    FitValue(std::initializer_list<double> numbers) {                        // NOLINT
        m_json = "[";
        for (double n : numbers) m_json += (m_json.size() > 1 ? "," : "") + Number(n);
        m_json += "]";
    }
    const std::string& Json() const { return m_json; }

  private:
    static std::string Number(double n) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", n);
        return text;
    }
    std::string m_json;
};

class FitMessages {
  public:
    FitMessages& Add(const char* mesg,
                     std::initializer_list<std::pair<const char*, FitValue>> fields) {
        std::string m = std::string("{\"mesg\":\"") + mesg + "\"";
        for (const auto& [name, value] : fields)
            m += std::string(",\"") + name + "\":" + value.Json();
        m_messages.push_back(m + "}");
        return *this;
    }
    std::string Json() const {
        std::string json = "[";
        for (size_t i = 0; i < m_messages.size(); ++i) json += (i ? ",\n" : "") + m_messages[i];
        return json + "]\n";
    }

  private:
    std::vector<std::string> m_messages;
};

}  // namespace testsupport
