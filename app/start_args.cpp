#include "app/start_args.h"

#include <filesystem>
#include <system_error>

#include "base/cmd_line_parser.h"
#include "platform/command_line.h"
#include "platform/utf16.h"

namespace {

// The path against the folder the program was started in: the current folder does not stay
// where it was (deleting a folder leaves it), and a path typed on the command line means the
// start folder's.
std::u16string FromStartFolder(const std::u16string& path) {
    if (path.empty() || path[0] == u'/') return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(platform::ToUtf8(path), error);
    return error ? path : platform::FromUtf8(absolute.lexically_normal().string());
}

}  // namespace

CStartArgs CStartArgs::Parse(int argc, const char* const* argv) {
    CStartArgs args;
    const std::u16string line = platform::JoinCommandLine(argc, argv);
    const CCmdLineParser parser(line.c_str());
    if (const char16_t* record = parser.GetVal(u"log")) {
        args.hasRecord = true;
        args.recordPath = FromStartFolder(record);
    }
    if (const char16_t* dump = parser.GetVal(u"dump")) {
        args.hasDump = true;
        args.dumpPath = FromStartFolder(dump);
    }
    if (const char16_t* script = parser.GetVal(u"play")) args.scriptPath = FromStartFolder(script);
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // The joined line has no form for a double quote, so such a word is left out there
        // and here alike.
        if (word.empty() || word[0] == '-' || word.find('"') != std::string::npos) continue;
        args.projectFile = FromStartFolder(platform::FromUtf8(word));
        break;
    }
    return args;
}
