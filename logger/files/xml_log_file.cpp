#include "logger/files/xml_log_file.h"

#include "base/uni_file.h"

namespace {

// How much of the file expat is given at a time.
constexpr int kReadPiece = 256 * 1024;

}  // namespace

XmlLogRead XmlLogFile_Parse(const char16_t* path, XmlLogReader& reader) {
    uniFile_C file;
    if (!path || !file.Open(path, uniFile_C::kRead, uniFile_C::kAutomatic))
        return XmlLogRead::kNotOpened;
    const char* encoding = file.GetEncoding() == uniFile_C::kUtf16LE ? "UTF-16"
                           : file.HasMark()                          ? "UTF-8"
                                                                     : nullptr;
    if (!reader.Create(encoding, nullptr)) return XmlLogRead::kNotOpened;
    if (reader.ParseStream([&file](char* buffer, int size) { return file.ReadBytes(buffer, size); },
                           kReadPiece))
        return XmlLogRead::kWhole;
    if (reader.NamesMalformed()) return XmlLogRead::kMalformed;
    // A read that failed gives no error, a reader that stopped its own, and so does a parser
    // without memory: none of them says anything of the document.
    const int error = reader.GetErrorCode();
    if (error == XML_ERROR_NONE || error == XML_ERROR_ABORTED || error == XML_ERROR_NO_MEMORY)
        return XmlLogRead::kFailed;
    // The errors expat gives only at the end of the input: the document was well formed up to
    // where the file ends.
    const bool cutShort = error == XML_ERROR_NO_ELEMENTS || error == XML_ERROR_UNCLOSED_TOKEN ||
                          error == XML_ERROR_PARTIAL_CHAR ||
                          error == XML_ERROR_UNCLOSED_CDATA_SECTION;
    return cutShort ? XmlLogRead::kCutShort : XmlLogRead::kMalformed;
}
