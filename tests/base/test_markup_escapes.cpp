#include "base/markup_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Escaper = void (*)(std::u16string&, const char16_t*);

std::u16string Escaped(Escaper escape, const char16_t* text) {
    std::u16string out = u"[";
    escape(out, text);
    return out;
}

TEST(MarkupEscapes, EachEscaperOnOneTableOfTexts) {
    struct Case {
        const char16_t* text;
        const char16_t* xmlText;
        const char16_t* xmlAttr;
        const char16_t* htmlAttr;
        const char16_t* cdata;
    };
    const Case cases[] = {
        {nullptr, u"[", u"[", u"[", u"["},
        {u"", u"[", u"[", u"[", u"["},
        {u"a&b<c>d", u"[a&amp;b&lt;c&gt;d", u"[a&amp;b&lt;c&gt;d", u"[a&amp;b&lt;c&gt;d",
         u"[a&b<c>d"},
        {u"\"it's\"", u"[\"it's\"", u"[&quot;it's&quot;", u"[&quot;it&#39;s&quot;", u"[\"it's\""},
        // What XML cannot hold goes everywhere; TAB, LF, CR and other characters stay.
        {u"x\u0001\u0008\t\n\r\u001F\uFFFE\uFFFF\u00E9\uFFFDy", u"[x\t\n\r\u00E9\uFFFDy",
         u"[x\t\n\r\u00E9\uFFFDy", u"[x\t\n\r\u00E9\uFFFDy", u"[x\t\n\r\u00E9\uFFFDy"},
        {u"a]]>b]]", u"[a]]&gt;b]]", u"[a]]&gt;b]]", u"[a]]&gt;b]]", u"[a]]]]><![CDATA[>b]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text ? c.text : u"(null)")));
        EXPECT_EQ(Escaped(quvoEscapeXmlText, c.text), c.xmlText);
        EXPECT_EQ(Escaped(quvoEscapeXmlAttr, c.text), c.xmlAttr);
        EXPECT_EQ(Escaped(quvoEscapeHtmlAttr, c.text), c.htmlAttr);
        EXPECT_EQ(Escaped(quvoEscapeXmlCData, c.text), c.cdata);
    }
}

// What XML cannot hold leaves a CDATA text before "]]>" is looked for: otherwise a character
// dropped between "]]" and ">" would end the section and let the rest in as markup.
TEST(MarkupEscapes, CDataDropsWhatXmlCannotHoldBeforeItSplitsTheEnd) {
    struct Case {
        const char16_t* text;
        const char16_t* cdata;
    };
    const Case cases[] = {
        {u"x]]\u0001><evil/>y", u"[x]]]]><![CDATA[><evil/>y"},
        {u"x]\u001F]>y", u"[x]]]]><![CDATA[>y"},
        {u"x]]\uFFFE>y", u"[x]]]]><![CDATA[>y"},
        {u"x]]\uFFFF>y", u"[x]]]]><![CDATA[>y"},
        {u"]]]]>>", u"[]]]]]]><![CDATA[>>"},
        // Unpaired surrogates go, a pair stays.
        {u"x]]\xD800>y", u"[x]]]]><![CDATA[>y"},
        {u"a\xDC00"
         u"b\xD83D",
         u"[ab"},
        {u"\U0001F600]]>", u"[\U0001F600]]]]><![CDATA[>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        EXPECT_EQ(Escaped(quvoEscapeXmlCData, c.text), c.cdata);
    }
}

// An '&' that HTML would read as the start of a character reference is escaped, so that a text
// holding "a &lt; b" shows as written; any other '&' HTML shows as itself and stays.
TEST(MarkupEscapes, HtmlTextShowsItsLineBreaksAndEveryAmpersandAsWritten) {
    struct Case {
        const char16_t* text;
        const char16_t* html;
    };
    const Case cases[] = {
        {nullptr, u"["},
        {u"Fish & Chips", u"[Fish & Chips"},
        {u"line one\r\n", u"[line one<br />"},
        {u"a<b>c", u"[a&lt;b&gt;c"},
        {u"\r\r", u"["},
        {u"a &lt; b", u"[a &amp;lt; b"},
        {u"&#60;&#x3C;&amp", u"[&amp;#60;&amp;#x3C;&amp;amp"},
        {u"AT&T &9 &\u00E9 &-", u"[AT&amp;T &amp;9 &\u00E9 &-"},
        {u"ends &", u"[ends &amp;"},
        {u"x\u0001\ty", u"[x\ty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text ? c.text : u"(null)")));
        EXPECT_EQ(Escaped(quvoEscapeHtmlText, c.text), c.html);
    }
}

TEST(MarkupEscapes, ScriptStringsCannotLeaveTheirStringOrScriptBlock) {
    struct Case {
        const char16_t* text;
        const char16_t* script;
    };
    const Case cases[] = {
        {nullptr, u"["},
        {u"say \"hi\" or 'ho'\\", u"[say \\\"hi\\\" or \\'ho\\'\\\\"},
        {u"a\tb\r\nc\r\n\n", u"[a\\tb\\r\\nc"},
        {u"</script><!-- x", u"[<\\/script>\\u003C!-- x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Escaped(quvoEscapeScriptString, c.text), c.script);
}

}  // namespace
