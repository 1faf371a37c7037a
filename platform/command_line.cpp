#include "platform/command_line.h"

#include "platform/utf16.h"

namespace platform {

std::u16string JoinCommandLine(int argc, const char* const* argv) {
    std::u16string line;
    for (int i = 0; i < argc; ++i) {
        if (!argv || !argv[i]) continue;
        std::u16string arg = FromUtf8(argv[i]);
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
