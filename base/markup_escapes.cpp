#include "base/markup_escapes.h"

#include "base/wide_string.h"

namespace {

enum Kind { kXmlText, kXmlAttr, kHtmlAttr, kHtmlText };

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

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
    // What XML cannot hold goes before the split looks for "]]>": dropped later, a character
    // between "]]" and ">" would join them into an end of the section the split never saw.
    std::u16string kept;
    for (const char16_t* p = text; p && *p; ++p) {
        if (IsHighSurrogate(p[0]) && IsLowSurrogate(p[1])) {
            kept += p[0];
            kept += *++p;
        } else if (!IsHighSurrogate(*p) && !IsLowSurrogate(*p) && !quvoXmlCannotHold(*p)) {
            kept += *p;
        }
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept.compare(i, 3, u"]]>") == 0) {
            // "]]" ends this section, ">" opens the next one.
            out += u"]]]]><![CDATA[>";
            i += 2;
        } else {
            out += kept[i];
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
