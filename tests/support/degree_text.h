// Degrees written from whole micro-degrees, as "%.6f" writes them: the generated tracks of a
// million points are written in a fraction of the time a million formatted doubles take under
// the sanitizers.
#pragma once

#include <charconv>
#include <string>

namespace testsupport {

// Appends micro / 1e6 with six decimals (micro not negative).
inline void AppendMicroDegrees(std::string& out, int micro) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, micro / 1000000).ptr);
    out += '.';
    const int fraction = micro % 1000000;
    for (int unit = 100000; unit > 0; unit /= 10)
        out += static_cast<char>('0' + fraction / unit % 10);
}

}  // namespace testsupport
