/*
 * Checks an event interface over expat: a subclass overrides the callbacks it wants, Create sets
 * up the parser, and Parse or ParseStream feeds it. Recorder turns the callbacks into short text
 * lines, so the same expected list serves UTF-8, UTF-16 and streamed input. Create has to succeed
 * before any other call; without it the calls report an assertion and give false or 0. Input may
 * arrive in pieces, and the document ends with a final call or with the end of the stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/xml_event_parser.h"
#include "platform/utf16.h"

namespace {

// Records every event as one line of UTF-8 text.
class Recorder : public quvoXml_A {
  public:
    // The handlers are connected here and not in a constructor, because enabling one needs a
    // parser, and that exists only once Create has made it. A second Create starts with a new
    // parser, so they have to be connected again.
    void OnPostCreate() override {
        EnableStartElementHandler(true);
        EnableEndElementHandler(true);
        EnableCharacterDataHandler(true);
    }
    // Names and values alternate in one array that ends with a null name, hence the step of 2. The
    // position after '@' has lines counted from 1 and columns from 0.
    void OnStartElement(const char16_t* name, const char16_t** attributes) override {
        std::string line = "<" + platform::ToUtf8(name);
        for (; *attributes; attributes += 2)
            line += " " + platform::ToUtf8(attributes[0]) + "=" + platform::ToUtf8(attributes[1]);
        events.push_back(line + "@" + std::to_string(GetCurrentLineNumber()) + ":" +
                         std::to_string(GetCurrentColumnNumber()));
    }
    void OnEndElement(const char16_t* name) override {
        events.push_back("/" + platform::ToUtf8(name));
    }
    // The text has no terminator, so the length must be used. Joining relies on '#' as the first
    // character of text lines: "A" from the character reference and "<z>" from the CDATA section
    // become one "#A<z>".
    void OnCharacterData(const char16_t* text, int length) override {
        // Runs may be split anywhere expat likes: join neighbours.
        const std::string run =
            platform::ToUtf8(std::u16string_view(text, static_cast<size_t>(length)));
        if (!events.empty() && events.back()[0] == '#') {
            events.back() += run;
        } else {
            events.push_back("#" + run);
        }
    }
    std::vector<std::string> events;
};

// A handler that connects nothing.
class Silent : public quvoXml_A {};

// Writes the low byte first whatever the byte order of the machine.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

const char16_t kDocument[] =
    u"<?xml version=\"1.0\"?>\n"
    u"<r\u00e9 a=\"1 &amp; 2\" \u4e2d=\"\u00fc\">x\U0001F600y<c/>&#65;<![CDATA[<z>]]></r\u00e9>";

// Columns count characters, not bytes or units: the opening tag takes 24, then x, the emoji and y
// one each, so c starts at 27 in either encoding.
const std::vector<std::string> kEvents = {
    "<r\u00e9 a=1 & 2 \u4e2d=\u00fc@2:0", "#x\U0001F600y", "<c@2:27", "/c", "#A<z>", "/r\u00e9"};

TEST(XmlEventParser, Utf8AndUtf16InputsGiveTheSameEvents) {
    const std::string utf8 = platform::ToUtf8(kDocument);
    Recorder fromUtf8;
    ASSERT_TRUE(fromUtf8.Create("UTF-8", nullptr));
    ASSERT_TRUE(fromUtf8.Parse(utf8.data(), static_cast<long long>(utf8.size()), false, 1));
    // An empty final call ends the document, since the call before it was not marked as the last.
    ASSERT_TRUE(fromUtf8.Parse(nullptr, 0, true, 1));
    EXPECT_EQ(fromUtf8.events, kEvents);

    // Fed in small pieces, with the UTF-16 text counted by its terminator.
    Recorder fromUtf16;
    ASSERT_TRUE(fromUtf16.Create("UTF-16", ""));
    const std::u16string text(kDocument);
    // Pieces of 7 units cut through tags, so an unfinished token must carry over to the next call.
    // The count of -1 makes Parse measure each piece, here 7 units of 2 bytes.
    for (size_t at = 0; at < text.size(); at += 7) {
        const std::u16string piece = text.substr(at, 7);
        ASSERT_TRUE(fromUtf16.Parse(piece.c_str(), -1, false, 2));
    }
    ASSERT_TRUE(fromUtf16.Parse(nullptr, 0, true, 2));
    EXPECT_EQ(fromUtf16.events, kEvents);
}

TEST(XmlEventParser, EmptyEncodingNameDetectsTheEncoding) {
    const std::string bytes = "\xFF\xFE" + Utf16Le(u"<a>\u00e9</a>");
    // A null name and an empty one must both leave the choice to the byte-order mark.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Recorder recorder;
        ASSERT_TRUE(recorder.Create(name, nullptr));
        EXPECT_TRUE(recorder.Parse(bytes.data(), static_cast<long long>(bytes.size()), true, 1));
        // expat counts the byte-order mark as a column.
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"<a@1:1", "#\u00e9", "/a"}));
    }
}

TEST(XmlEventParser, NegativeCountTakesTheTextLengthTimesTheUnitSize) {
    const char16_t* text = u"<a>t</a>";
    Recorder whole;
    ASSERT_TRUE(whole.Create("UTF-16", nullptr));
    EXPECT_TRUE(whole.Parse(text, -1, true, 2));
    EXPECT_EQ(whole.events.size(), 3u);

    // With unit size 1 only the first half of the bytes reaches expat.
    Recorder half;
    ASSERT_TRUE(half.Create("UTF-16", nullptr));
    // The text has 8 units, so a unit size of 1 passes 8 of its 16 bytes, which is "<a>t". The tag
    // stays open, and the final call below therefore fails.
    EXPECT_TRUE(half.Parse(text, -1, false, 1));
    EXPECT_FALSE(half.Parse(nullptr, 0, true, 1));
    EXPECT_EQ(half.events, (std::vector<std::string>{"<a@1:0", "#t"}));
}

TEST(XmlEventParser, HandlerWithoutOverridesAcceptsEveryWellFormedDocument) {
    for (const char* document : {"<a/>", "<a x='1'><b>t</b><!-- c --><?p d?></a>",
                                 "<!DOCTYPE a [<!ENTITY e 'v'>]><a>&e;</a>"}) {
        Silent silent;
        ASSERT_TRUE(silent.Create("UTF-8", nullptr));
        EXPECT_TRUE(silent.Parse(document, static_cast<long long>(std::strlen(document)), true, 1))
            << document;
    }
}

TEST(XmlEventParser, RejectionGivesTextAndPosition) {
    Recorder recorder;
    ASSERT_TRUE(recorder.Create("UTF-8", nullptr));
    const char document[] = "<a>\n  <b></a>";
    // The size leaves out the terminator, which would otherwise count as a character of the
    // document.
    EXPECT_FALSE(recorder.Parse(document, sizeof document - 1, true, 1));
    EXPECT_EQ(recorder.GetErrorCode(), XML_ERROR_TAG_MISMATCH);
    EXPECT_EQ(recorder.GetErrorString(), u"mismatched tag");
    EXPECT_EQ(recorder.GetCurrentLineNumber(), 2);
    // The column is that of the name inside the closing tag: two blanks, three units of "<b>" and
    // the two of "</" come before it.
    EXPECT_EQ(recorder.GetCurrentColumnNumber(), 7);
}

TEST(XmlEventParser, SecondCreateStartsAfresh) {
    Recorder recorder;
    ASSERT_TRUE(recorder.Create("UTF-8", nullptr));
    ASSERT_TRUE(recorder.Parse("<a><b>", 6, false, 1));
    ASSERT_TRUE(recorder.Create("UTF-8", nullptr));  // the unfinished parser is freed
    // Drops what the first parser reported; the new one counts lines and columns from the start
    // again.
    recorder.events.clear();
    EXPECT_TRUE(recorder.Parse("<c/>", 4, true, 1));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"<c@1:0", "/c"}));
    // A separator this expat build cannot take.
    EXPECT_FALSE(recorder.Create("UTF-8", "\xC3\xA9"));
    // A refused Create does not spoil the object: the next one works with a one-byte separator.
    EXPECT_TRUE(recorder.Create("UTF-8", "|"));
}

TEST(XmlEventParser, CallsWithoutParserReportAnAssertion) {
    Silent silent;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(silent.Parse("<a/>", 4, true, 1));
    EXPECT_EQ(silent.GetErrorCode(), 0);
    EXPECT_EQ(silent.GetCurrentLineNumber(), 0);
    EXPECT_EQ(silent.GetCurrentColumnNumber(), 0);
    silent.EnableStartElementHandler(true);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(report.find("Assertion failed in file base\\quvoxml\\xml\\quvoXML, line "), 0u)
        << report;
    size_t count = 0;
    // Moving on by one character after each match finds the next report. Five are expected: one
    // from Parse, three from the getters and one from enabling a handler.
    for (size_t at = 0; (at = report.find("Assertion failed", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 5u);
}

// The document read through a function, a few bytes at a time: the same events as a whole
// document gives; a read that fails fails the parse.
TEST(XmlEventParser, StreamGivesTheEventsOfTheWholeDocument) {
    const std::string utf8 = platform::ToUtf8(kDocument);
    Recorder recorder;
    ASSERT_TRUE(recorder.Create("UTF-8", nullptr));
    size_t at = 0;
    // The reader fills at most size bytes and returns how many it wrote: 0 ends the document and a
    // negative number reports a failure. Pieces of 3 bytes necessarily split the 4-byte emoji.
    const auto read = [&](char* buffer, int size) {
        const size_t n = std::min<size_t>(static_cast<size_t>(size), utf8.size() - at);
        std::memcpy(buffer, utf8.data() + at, n);
        at += n;
        return static_cast<int>(n);
    };
    EXPECT_TRUE(recorder.ParseStream(read, 3));
    EXPECT_EQ(recorder.events, kEvents);

    Recorder failing;
    ASSERT_TRUE(failing.Create("UTF-8", nullptr));
    EXPECT_FALSE(failing.ParseStream([](char*, int) { return -1; }, 3));
    Recorder cut;
    ASSERT_TRUE(cut.Create("UTF-8", nullptr));
    // The position was left at the end by the first reader and has to start again for this one.
    at = 0;
    const std::string half = utf8.substr(0, utf8.size() / 2);
    // This stream ends normally, with a 0, but in the middle of the document, so the parse itself
    // must fail.
    EXPECT_FALSE(cut.ParseStream(
        [&](char* buffer, int size) {
            const size_t n = std::min<size_t>(static_cast<size_t>(size), half.size() - at);
            std::memcpy(buffer, half.data() + at, n);
            at += n;
            return static_cast<int>(n);
        },
        3));
}

// A token far longer than a piece (an attribute, a comment) is read in pieces that grow with
// it, so that expat, which scans an unfinished token again with every piece, scans it a few
// times rather than once a piece.
TEST(XmlEventParser, StreamPiecesGrowWithALongToken) {
    for (const std::string& token : {"<b x='" + std::string(8 << 20, 'z') + "'/>",
                                     "<!--" + std::string(8 << 20, 'z') + "-->"}) {
        const std::string document = "<a>" + token + "<c/></a>";
        Recorder recorder;
        ASSERT_TRUE(recorder.Create("UTF-8", nullptr));
        size_t at = 0;
        int reads = 0;
        ASSERT_TRUE(recorder.ParseStream(
            [&](char* buffer, int size) {
                // The size asked for grows beyond the first 4096, so the reader has to go by the
                // argument.
                ++reads;
                const size_t n = std::min<size_t>(static_cast<size_t>(size), document.size() - at);
                std::memcpy(buffer, document.data() + at, n);
                at += n;
                return static_cast<int>(n);
            },
            4096));
        // The last event shows that the rest after the long token was read too.
        EXPECT_EQ(recorder.events.back(), "/a");
        // Pieces of 4096 bytes would take over 2000 reads.
        EXPECT_LT(reads, 40);
    }
}

}  // namespace
