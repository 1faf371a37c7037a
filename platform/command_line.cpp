#include "platform/command_line.h"

#include "platform/utf16.h"

namespace platform {

std::u16string JoinCommandLine(int argc, const char* const* argv) {
    std::u16string line;
    for (int i = 0; i < argc; ++i) {
        if (!argv || !argv[i]) continue;
        std::u16string arg = FromUtf8(argv[i]);
        // The line has no escape for a double quote: such an argument cannot be written so that
        // it reads back as given, and a cut one could read as switches.
        if (arg.find(u'"') != std::u16string::npos) continue;
        if (!line.empty()) line.push_back(u' ');
        size_t blank = arg.find(u' ');
        if (blank == std::u16string::npos) {
            line += arg;
            continue;
        }
        size_t colon = arg.find(u':');
        if (arg[0] == u'-' && colon < blank) {
            line += arg.substr(0, colon + 1) + u'"' + arg.substr(colon + 1) + u'"';
        } else {
            line += u'"' + arg + u'"';
        }
    }
    return line;
}

}  // namespace platform
