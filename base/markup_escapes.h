// The escapers of every text the programs put into XML, HTML and page scripts, with the one
// table of the characters that XML cannot carry in any form. Each appends the escaped text to
// out; a null text appends nothing.
#pragma once

#include <string>

// C0 controls but TAB, LF and CR, and U+FFFE and U+FFFF: no escape makes them XML 1.0, so the
// XML and HTML escapers leave them out.
bool quvoXmlCannotHold(char16_t c);

// Element text: '&', '<' and '>' as entities.
void quvoEscapeXmlText(std::u16string& out, const char16_t* text);
// A double-quoted attribute value: as element text, and '"' as an entity.
void quvoEscapeXmlAttr(std::u16string& out, const char16_t* text);
// The inside of a CDATA section: what XML cannot hold and unpaired surrogates are left out
// first, then a "]]>" in the rest is split across two sections, so that it cannot end the
// section early.
void quvoEscapeXmlCData(std::u16string& out, const char16_t* text);
// An HTML attribute value in single or double quotes: as an XML attribute, and '\'' as well.
void quvoEscapeHtmlAttr(std::u16string& out, const char16_t* text);
// HTML element text whose line breaks show: '<' and '>' as entities, each LF as "<br />", CR
// left out. An '&' that could start a character reference (a letter, digit or '#' follows it,
// or it ends the text) is written as "&amp;"; any other '&' HTML reads as itself, and it stays
// as it is, so that pages written before keep their bytes.
void quvoEscapeHtmlText(std::u16string& out, const char16_t* text);
// The inside of a quoted string in a page script: the string's script escape (trailing line
// breaks dropped; TAB, LF, CR, quotes and backslash escaped), and "</" and "<!" written so that
// no text can end or confuse the page's script block.
void quvoEscapeScriptString(std::u16string& out, const char16_t* text);
