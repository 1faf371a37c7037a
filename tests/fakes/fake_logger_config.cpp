/*
 * Fills a config from the command line through a table that maps each option name to a setter
 * bound to one or more of its fields. Every option takes exactly one value, and the setter's
 * result says whether that value was well formed. Parsing stops at the first error, and what
 * earlier options set stays in the config.
 */
#include "tests/fakes/fake_logger_config.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Reads exactly count numbers separated by commas. The last part runs to the end of the text, so
// with a count of 3 "1,5" fails for want of a comma and "1,5,0,7" because "0,7" is no number.
// Numbers before the bad one are already stored.
bool ParseInts(const std::string& text, int* out, size_t count) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t end = i + 1 < count ? text.find(',', start) : text.size();
        if (end == std::string::npos) return false;
        const std::string part = text.substr(start, end - start);
        char* stop = nullptr;
        out[i] = static_cast<int>(std::strtol(part.c_str(), &stop, 10));
        // An empty part needs its own test: strtol stops at its end, as it does after a good
        // number.
        if (part.empty() || *stop) return false;
        start = end + 1;
    }
    return true;
}

bool ParseFault(const std::string& text, FakeFault& fault) {
    static const char* const kModes[] = {"silent", "bad-checksum", "no-checksum", "garbage",
                                         "nul",    "flood",        "unsolicited", "split",
                                         "join",   "late",         "extra-field", "bare",
                                         "hangup", "drop",         "bad-crc",     "refuse"};
    const size_t colon = text.find(':');
    fault.mode = text.substr(0, colon);
    bool known = false;
    for (const char* mode : kModes) known = known || fault.mode == mode;
    if (!known) return false;
    if (colon == std::string::npos) return true;
    const size_t second = text.find(':', colon + 1);
    // "late:PMTK182:2" gives the command "PMTK182" and the count 2. Without a second colon the
    // length is huge and substr cuts it to the rest of the text. Parts left out keep their
    // defaults: every command, every time.
    fault.command = text.substr(colon + 1, second - colon - 1);
    return second == std::string::npos || ParseInts(text.substr(second + 1), &fault.count, 1);
}

}  // namespace

bool ParseFakeLoggerArgs(int argc, char** argv, FakeLoggerConfig& config, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    // The setters keep references into the caller's config, so the table must not outlive this
    // call.
    auto text = [](std::string& field) {
        return Setter([&field](const std::string& value) {
            field = value;
            return true;
        });
    };
    auto ints = [](int* fields, size_t count) {
        return Setter(
            [fields, count](const std::string& value) { return ParseInts(value, fields, count); });
    };
    const std::map<std::string, Setter> options = {
        {"--model-id", text(config.modelId)},
        {"--variant", text(config.variant)},
        {"--version", text(config.version)},
        {"--part-number", text(config.partNumber)},
        {"--firmware", text(config.firmware)},
        {"--flash-id", text(config.flashId)},
        {"--user-name", text(config.userName)},
        {"--log-mode", Setter([&config](const std::string& value) {
             // Parsed into a local array first, so a bad value leaves all three fields as they
             // were.
             int mode[3];
             if (!ParseInts(value, mode, 3)) return false;
             config.logMethod = mode[0];
             config.logPeriod = mode[1];
             config.logSpacing = mode[2];
             return true;
         })},
        {"--feet", ints(&config.feet, 1)},
        {"--overwrite", ints(&config.overwrite, 1)},
        {"--sport-mode", ints(&config.sportMode, 1)},
        {"--memory-percent", ints(&config.memoryPercent, 1)},
        {"--log-interval", ints(&config.logInterval, 1)},
        {"--log-distance", ints(&config.logDistance, 1)},
        {"--overwrite-mode", ints(&config.overwriteMode, 1)},
        {"--memory-used", ints(&config.memoryUsed, 1)},
        {"--record-count", ints(&config.recordCount, 1)},
        {"--tavik-log-mode", ints(&config.tavikLogMode, 1)},
        {"--user-profile", ints(config.userProfile, 3)},
        {"--track-count", ints(&config.trackCount, 1)},
        {"--track-index", text(config.trackIndexFile)},
        {"--track-records", text(config.trackRecordsFile)},
        {"--block-size", ints(&config.blockSize, 1)},
        {"--flash-image", text(config.flashImageFile)},
        {"--upload-file", text(config.uploadFile)},
        {"--log", text(config.logFile)},
        {"--late-ms", ints(&config.lateMs, 1)},
        {"--fault", Setter([&config](const std::string& value) {
             FakeFault fault;
             if (!ParseFault(value, fault)) return false;
             // The option may be repeated; the order given here is the order in which the rules
             // are tried.
             config.faults.push_back(fault);
             return true;
         })},
    };
    for (int i = 1; i < argc; ++i) {
        const auto option = options.find(argv[i]);
        if (option == options.end()) {
            error = std::string("unknown option ") + argv[i];
            return false;
        }
        // The next argument is taken as the value even if it looks like an option. Its presence is
        // tested before the setter runs.
        if (i + 1 >= argc || !option->second(argv[i + 1])) {
            error = std::string("bad or missing value for ") + argv[i];
            return false;
        }
        // Steps over the value; the loop itself steps over the name.
        ++i;
    }
    return true;
}
