#include "base/markup_escapes.h"

#include "base/wide_string.h"

namespace {

enum Quotes { kNoQuotes = 0, kDouble = 1, kBoth = 2 };

void Escape(std::u16string& out, const char16_t* text, Quotes quotes) {
    for (; text && *text; ++text) {
        const char16_t c = *text;
        if (c == u'&') {
            out += u"&amp;";
        } else if (c == u'<') {
            out += u"&lt;";
        } else if (c == u'>') {
            out += u"&gt;";
        } else if (c == u'"' && quotes >= kDouble) {
            out += u"&quot;";
        } else if (c == u'\'' && quotes == kBoth) {
            out += u"&#39;";
        } else if (!quvoXmlCannotHold(c)) {
            out += c;
        }
    }
}

}  // namespace

bool quvoXmlCannotHold(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

void quvoEscapeXmlText(std::u16string& out, const char16_t* text) {
    Escape(out, text, kNoQuotes);
}

void quvoEscapeXmlAttr(std::u16string& out, const char16_t* text) {
    Escape(out, text, kDouble);
}

void quvoEscapeHtmlAttr(std::u16string& out, const char16_t* text) {
    Escape(out, text, kBoth);
}

void quvoEscapeXmlCData(std::u16string& out, const char16_t* text) {
    for (; text && *text; ++text) {
        if (text[0] == u']' && text[1] == u']' && text[2] == u'>') {
            // "]]" ends this section, ">" opens the next one.
            out += u"]]]]><![CDATA[>";
            text += 2;
        } else if (!quvoXmlCannotHold(*text)) {
            out += *text;
        }
    }
}

void quvoEscapeScriptString(std::u16string& out, const char16_t* text) {
    if (!text || !*text) return;
    quvoWStr_C escaped(text);
    escaped.EscapeJs();
    for (const char16_t* p = escaped.GetBuffer(); *p; ++p) {
        if (p[0] == u'<' && p[1] == u'/') {
            out += u"<\\/";
            ++p;
        } else if (p[0] == u'<' && p[1] == u'!') {
            out += u"\\u003C";
        } else {
            out += *p;
        }
    }
}
