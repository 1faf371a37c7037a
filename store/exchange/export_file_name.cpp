#include "store/exchange/export_file_name.h"

void SanitizeFileName(std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t& c = text[i];
        switch (c) {
            case u'\\':
            case u'/':
            case u':':
            case u'*':
            case u'?':
            case u'"':
            case u'<':
            case u'>':
            case u'|':
                c = u'_';
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    c = u'_';
                } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                           text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                    ++i;
                } else if (c >= 0xD800 && c <= 0xDFFF) {
                    // Half a pair names no file the system can hold.
                    c = u'_';
                }
        }
    }
    // A leading dot would hide the file.
    if (!text.empty() && text[0] == u'.') text.insert(0, u"_");
    // Cut where the name's UTF-8 form would pass the limit, never inside a surrogate pair.
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF;
        const size_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > kMaxExportFileNameBytes) {
            text.resize(i);
            break;
        }
        bytes += size;
        if (pair) ++i;
    }
}
