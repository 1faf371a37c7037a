// Short names for the UTF-8 and UTF-16 conversions that tests write everywhere.
#pragma once

#include <string>

#include "platform/utf16.h"

namespace testsupport {

inline std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

inline std::string N(const std::u16string& s) {
    return platform::ToUtf8(s);
}

}  // namespace testsupport
