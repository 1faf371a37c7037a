#include "app/start_args.h"

#include "base/cmd_line_parser.h"
#include "platform/command_line.h"
#include "platform/utf16.h"

CStartArgs CStartArgs::Parse(int argc, const char* const* argv) {
    CStartArgs args;
    const std::u16string line = platform::JoinCommandLine(argc, argv);
    const CCmdLineParser parser(line.c_str());
    if (const char16_t* record = parser.GetVal(u"log")) {
        args.hasRecord = true;
        args.recordPath = record;
    }
    if (const char16_t* dump = parser.GetVal(u"dump")) {
        args.hasDump = true;
        args.dumpPath = dump;
    }
    if (const char16_t* script = parser.GetVal(u"play")) args.scriptPath = script;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // The joined line has no form for a double quote, so such a word is left out there
        // and here alike.
        if (word.empty() || word[0] == '-' || word.find('"') != std::string::npos) continue;
        args.projectFile = platform::FromUtf8(word);
        break;
    }
    return args;
}
