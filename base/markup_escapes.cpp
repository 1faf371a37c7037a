#include "base/markup_escapes.h"

#include "base/wide_string.h"

namespace {

enum Kind { kXmlText, kXmlAttr, kHtmlAttr, kHtmlText };

// Whether HTML reads an '&' followed by the unit as itself: a letter, digit or '#' would start a
// character reference. At the end of the text it cannot be known what the page puts next.
bool PlainAmpersandBefore(char16_t next) {
    const bool alnum = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z') ||
                       (next >= u'0' && next <= u'9');
    return next != 0 && !alnum && next != u'#';
}

void Escape(std::u16string& out, const char16_t* text, Kind kind) {
    for (; text && *text; ++text) {
        const char16_t c = *text;
        if (c == u'&') {
            out += kind == kHtmlText && PlainAmpersandBefore(text[1]) ? u"&" : u"&amp;";
        } else if (c == u'<') {
            out += u"&lt;";
        } else if (c == u'>') {
            out += u"&gt;";
        } else if (c == u'"' && (kind == kXmlAttr || kind == kHtmlAttr)) {
            out += u"&quot;";
        } else if (c == u'\'' && kind == kHtmlAttr) {
            out += u"&#39;";
        } else if (c >= 0x20 && c < 0xFFFE) {
            // The common case first: from the space up, all but two non-characters are text.
            out += c;
        } else if (kind == kHtmlText && (c == u'\n' || c == u'\r')) {
            if (c == u'\n') out += u"<br />";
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
    Escape(out, text, kXmlText);
}

void quvoEscapeXmlAttr(std::u16string& out, const char16_t* text) {
    Escape(out, text, kXmlAttr);
}

void quvoEscapeHtmlAttr(std::u16string& out, const char16_t* text) {
    Escape(out, text, kHtmlAttr);
}

void quvoEscapeHtmlText(std::u16string& out, const char16_t* text) {
    Escape(out, text, kHtmlText);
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
