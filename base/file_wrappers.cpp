#include "base/file_wrappers.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/utf_convert.h"
#include "platform/regular_file.h"

std::string quvoNativePath(const char16_t* path) {
    if (!path) return {};
    const size_t n = std::char_traits<char16_t>::length(path);
    std::string out(n * 3, '\0');
    const char16_t* s = path;
    auto* t = reinterpret_cast<uint8_t*>(out.data());
    if (quvoUtf16ToUtf8(&s, path + n, &t, t + out.size(), quvoUtfStrict) != quvoUtfOk) return {};
    out.resize(static_cast<size_t>(t - reinterpret_cast<uint8_t*>(out.data())));
    return out;
}

bool quvoCreateDirectory(const char16_t* path) {
    const std::string native = quvoNativePath(path);
    return !native.empty() && mkdir(native.c_str(), 0777) == 0;
}

bool quvoRemoveDirectory(const char16_t* path) {
    const std::string native = quvoNativePath(path);
    return !native.empty() && rmdir(native.c_str()) == 0;
}

bool quvoDeleteFile(const char16_t* path) {
    const std::string native = quvoNativePath(path);
    return !native.empty() && unlink(native.c_str()) == 0;
}

FILE* quvoFOpen(const char16_t* path, const char16_t* mode) {
    const std::string native = quvoNativePath(path);
    const std::string nativeMode = quvoNativePath(mode);
    if (native.empty() || nativeMode.empty()) return nullptr;
    // A file only read is a regular file: a FIFO would keep the reader waiting in the open for
    // a writer, and a device could feed it without end.
    if (nativeMode.front() == 'r' && nativeMode.find('+') == std::string::npos)
        return platform::OpenRegularFile(native);
    // A folder is refused by the system in the modes that write.
    return std::fopen(native.c_str(), nativeMode.c_str());
}

int quvoFClose(FILE* stream) {
    return stream ? std::fclose(stream) : EOF;
}

int quvoFGetWc(FILE* stream) {
    if (!stream) return -1;
    const int low = std::fgetc(stream);
    if (low == EOF) return -1;
    const int high = std::fgetc(stream);
    if (high == EOF) return -1;  // a lone last byte is no unit
    return low | (high << 8);
}

int quvoFGetC(FILE* stream) {
    return stream ? std::fgetc(stream) : EOF;
}
