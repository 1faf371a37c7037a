/*
 * Checks a parser that reads a UTF-16 file into a tree of linked nodes and, if given a table,
 * holds the tags, attributes and text against it. The fixture writes a document to a temporary
 * folder; a test parses it and compares the whole error text, in which messages come first and a
 * status line last. Accepted documents are walked through the node links, and one is written out
 * and read back. Without a table, being well-formed is enough. The last tests feed truncated,
 * random, very deep and very large input.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/xml_checked_parser.h"
#include "tests/base/text_test_util.h"
#include "tests/support/test_files.h"

namespace {

using texttest::Utf16LE;
using texttest::W;

// A row gives the tag, the number and list of its parents, the number and list of its attributes,
// and whether it may hold text. A row with a null tag ends the table, and a tag with no parents is
// the root. Both counts must match their lists, or the table is refused.
const quvoXDtdRow kProjectTable[] = {
    {u"ulvoPROJECT", 0, nullptr, 3, u"name:S;language:S;poi:S", false},
    {nullptr, 0, nullptr, 0, nullptr, false},
};

// leg may stand only under trip, and note under either of them, so note is the one tag with two
// parents. The blanks around its parent list are deliberate input and must not become part of a
// name. Only note accepts text.
const quvoXDtdRow kTripTable[] = {
    {u"trip", 0, nullptr, 1, u"name:S", false},
    {u"leg", 1, u"trip", 2, u"mode:O:car:foot;km:N", false},
    {u"note", 2, u" trip:leg ", 0, nullptr, true},
    {nullptr, 0, nullptr, 0, nullptr, false},
};

// The blank line between the tags must leave no text node, which the first test checks through
// textCount.
const char16_t kProjectFile[] =
    u"<ulvoPROJECT\r\n"
    u"    name=\"ulvouser\"\r\n"
    u"    language=\"English\"\r\n"
    u"    poi=\"ulvouser.poi\"\r\n"
    u"    >\r\n"
    u"\r\n"
    u"</ulvoPROJECT>\r\n";

class XmlCheckedParser : public testing::Test {
  protected:
    // Writes the text as a UTF-16LE file with its mark and gives its path.
    std::u16string File(const std::u16string& text, const std::string& name = "doc.xml") {
        return Bytes("\xFF\xFE" + Utf16LE(text), name);
    }
    // Stores the bytes unchanged, for files that File cannot make. A call with the default name
    // replaces the document written before it. EXPECT is used because ASSERT cannot return from a
    // function that gives back a value.
    std::u16string Bytes(const std::string& bytes, const std::string& name = "doc.xml") {
        EXPECT_TRUE(testsupport::WriteBytes(folder.File(name), bytes));
        return W(folder.File(name));
    }
    // Builds the line ParseFile adds last. It is compared character for character, so its wording
    // and the blank before the line break have to match the parser's output exactly.
    static std::u16string Status(const std::u16string& path, bool ok) {
        return u"--- Parsing " + path + (ok ? u" successed. \n" : u" failed. \n");
    }
    testsupport::TempFolder folder;
};

// Follows the links in document order, so one comparison covers the number, order, names and
// values of the attributes.
std::vector<std::u16string> Attributes(const quvoXNode_C* element) {
    std::vector<std::u16string> list;
    for (const quvoXNode_C* a = element->firstAttribute; a; a = a->next)
        list.push_back(std::u16string(a->name) + u"=" + a->value);
    return list;
}

TEST_F(XmlCheckedParser, ReadsTheProjectFile) {
    quvoXParser_C parser(nullptr, kProjectTable);
    // A usable table leaves the error text empty but not null, as a std::u16string could not be
    // built from null.
    EXPECT_EQ(std::u16string(parser.GetErrorText()), u"");
    const std::u16string path = File(kProjectFile);
    ASSERT_TRUE(parser.ParseFile(path.c_str()));
    EXPECT_EQ(std::u16string(parser.GetErrorText()), Status(path, true));

    const quvoXNode_C* root = parser.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, quvoXNode_C::kElement);
    EXPECT_EQ(root->name, parser.Intern(u"ulvoPROJECT"));  // pooled: one pointer per name
    EXPECT_EQ(root->depth, 0u);
    EXPECT_EQ(root->attributeCount, 3u);
    EXPECT_EQ(Attributes(root), (std::vector<std::u16string>{u"name=ulvouser", u"language=English",
                                                             u"poi=ulvouser.poi"}));
    // An attribute node stands one level below its element and points back to it.
    EXPECT_EQ(root->firstAttribute->depth, 1u);
    EXPECT_EQ(root->firstAttribute->parent, root);
    EXPECT_EQ(root->textCount, 0u);
    EXPECT_EQ(root->firstText, nullptr);
    EXPECT_EQ(root->firstChild, nullptr);
}

TEST_F(XmlCheckedParser, MalformedDocumentsGiveTheirMessages) {
    const struct {
        const quvoXDtdRow* table;
        std::u16string document;
        std::u16string message;
    } cases[] = {
        {kProjectTable, u"<ulvoPROJECT name=\"a\"><x/></ulvoPROJECT>",
         u"Error: Invalid tag name x (ln:1, col:22).\n"},
        {kProjectTable, u"<other/>", u"Error: Invalid tag name other (ln:1, col:0).\n"},
        {kProjectTable, u"<ulvoPROJECT name=\"a\"\n extra=\"v 1\"/>",
         u"Error: Invalid tag (ulvoPROJECT) attribute extra=v 1 (ln:1, col:0).\n"},
        {kProjectTable, u"<ulvoPROJECT>\n  hello </ulvoPROJECT>",
         u"Error: invalid characters   hello  in tag (ulvoPROJECT) (ln:2, col:0).\n"},
        // The first error found is the one reported, not the text that follows it.
        {kProjectTable, u"<ulvoPROJECT><x>text</x></ulvoPROJECT>",
         u"Error: Invalid tag name x (ln:1, col:13).\n"},
        {kProjectTable, u"<ulvoPROJECT name=\"a\">", u"Error: no element found (ln:1, col:22).\n"},
        {kProjectTable, u"<ulvoPROJECT></other>", u"Error: mismatched tag (ln:1, col:15).\n"},
        {kProjectTable, u"<ulvoPROJECT name=\"a\" name=\"b\"/>",
         u"Error: duplicate attribute (ln:1, col:22).\n"},
        {kTripTable, u"<trip><note>ok</note><leg km=\"3\"><leg/></leg></trip>",
         u"Error: Invalid tag name leg (ln:1, col:33).\n"},
        {kTripTable, u"<trip>x</trip>",
         u"Error: invalid characters x in tag (trip) (ln:1, col:6).\n"},
        {kTripTable, u"<note>free</note>", u"Error: Invalid tag name note (ln:1, col:0).\n"},
        {nullptr, u"<a>&undefined;</a>", u"Error: undefined entity (ln:1, col:3).\n"},
        {nullptr, u"<a/>text", u"Error: junk after document element (ln:1, col:4).\n"},
        {nullptr, u"", u"Error: no element found (ln:1, col:0).\n"},
    };
    for (const auto& c : cases) {
        // A new parser for each row keeps the messages of one document out of the next comparison.
        quvoXParser_C parser(nullptr, c.table);
        const std::u16string path = File(c.document);
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        // Narrowing unit by unit is enough for the failure message, as these documents are plain
        // ASCII.
        EXPECT_EQ(std::u16string(parser.GetErrorText()), c.message + Status(path, false))
            << std::string(c.document.begin(), c.document.end());
    }
}

// XML cannot hold a NUL unit: it is refused where it stands, not dropped, and the text after it
// is read as well.
TEST_F(XmlCheckedParser, NulUnitsAreRefused) {
    // The explicit counts carry the NUL units into the strings; without them, construction would
    // stop at the first one. The expected column is that of the NUL itself: in the first row it
    // follows the four units of "<a>x", hence column 4.
    const struct {
        std::u16string document;
        std::u16string message;
    } cases[] = {
        {std::u16string(u"<a>x\0y</a>", 9),
         u"Error: not well-formed (invalid token) (ln:1, col:4).\n"},
        {std::u16string(u"<a/>\0\0<b/>", 10),
         u"Error: not well-formed (invalid token) (ln:1, col:4).\n"},
        {std::u16string(u"<a/>\0", 5), u"Error: not well-formed (invalid token) (ln:1, col:4).\n"},
        {std::u16string(u"<a k=\"\0\"/>", 9),
         u"Error: not well-formed (invalid token) (ln:1, col:6).\n"},
    };
    for (const auto& c : cases) {
        quvoXParser_C parser(nullptr, nullptr);
        const std::u16string path = File(c.document);
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(std::u16string(parser.GetErrorText()), c.message + Status(path, false))
            << c.document.size();
    }
}

TEST_F(XmlCheckedParser, CheckMessageSurvivesTheRestOfTheDocument) {
    // The bad tag is followed by much more of the document.
    std::u16string document = u"<ulvoPROJECT name=\"a\"><bad/>";
    // Adds 10000 units, or 20000 bytes, after the bad tag. Blank text raises no message of its
    // own, so the tag error must be the one thing before the status line.
    document += std::u16string(10000, u' ') + u"</ulvoPROJECT>";
    quvoXParser_C parser(nullptr, kProjectTable);
    const std::u16string path = File(document);
    EXPECT_FALSE(parser.ParseFile(path.c_str()));
    EXPECT_EQ(std::u16string(parser.GetErrorText()),
              u"Error: Invalid tag name bad (ln:1, col:22).\n" + Status(path, false));
}

TEST_F(XmlCheckedParser, FilesThatAreNotUtf16WithMarkAreNotOpened) {
    const std::u16string document = u"<ulvoPROJECT/>";
    // The names differ because all the paths are built before the loop starts, and a shared name
    // would leave a single file. The four cases are a UTF-8 mark, plain bytes, UTF-16 without a
    // mark, and no file at all.
    const std::u16string paths[] = {
        Bytes("\xEF\xBB\xBF<ulvoPROJECT/>", "utf8.xml"),
        Bytes("<ulvoPROJECT/>", "plain.xml"),
        Bytes(Utf16LE(document), "nomark.xml"),
        W(folder.File("missing.xml")),
    };
    for (const auto& path : paths) {
        quvoXParser_C parser(nullptr, kProjectTable);
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        // A file that is not opened gives just this message, without the usual status line.
        EXPECT_EQ(std::u16string(parser.GetErrorText()),
                  u"Error: open " + path + u" file failed.\n");
    }
}

TEST_F(XmlCheckedParser, BrokenTablesFailEveryParse) {
    // Tag b claims two parents but lists one.
    const quvoXDtdRow parentCount[] = {
        {u"a", 0, nullptr, 0, nullptr, false},
        {u"b", 2, u"a", 0, nullptr, false},
        {nullptr, 0, nullptr, 0, nullptr, false},
    };
    const quvoXDtdRow parentMissing[] = {
        {u"b", 1, u"a", 0, nullptr, false},
        {nullptr, 0, nullptr, 0, nullptr, false},
    };
    const quvoXDtdRow attributeCount[] = {
        {u"a", 0, nullptr, 1, u"x:S;y:S", false},
        {nullptr, 0, nullptr, 0, nullptr, false},
    };
    // The count of 4 is right here, so only the types are at fault: an unknown letter, no type at
    // all, and a type of two letters. The entry for w is accepted, and the three bad ones are all
    // reported instead of the first alone.
    const quvoXDtdRow attributeTypes[] = {
        {u"a", 0, nullptr, 4, u"x:X;y;z:SS;w:F:1:2", false},
        {nullptr, 0, nullptr, 0, nullptr, false},
    };
    const struct {
        const quvoXDtdRow* table;
        std::u16string messages;
    } cases[] = {
        {parentCount,
         u"Error: (DTD table) parent no (2), and list (a) are not consistent in tag (b)\n"},
        {parentMissing, u"Error: (DTD table) can not find the parent tag (a) of tag (b)\n"},
        {attributeCount,
         u"Error: (DTD table) attribute no (1), and list (x:S;y:S) are not consistent in tag "
         u"(a)\n"},
        {attributeTypes,
         u"Error: (DTD table), wrong attribute data (x:X).\n"
         u"Error: (DTD table), wrong attribute data (y).\n"
         u"Error: (DTD table), wrong attribute data (z:SS).\n"},
    };
    const std::u16string path = File(u"<a/>");
    for (const auto& c : cases) {
        quvoXParser_C parser(nullptr, c.table);
        // The table is checked in the constructor, so its messages are there before any file is
        // parsed.
        EXPECT_EQ(std::u16string(parser.GetErrorText()), c.messages);
        // The document itself is well-formed, so the failure comes from the table; the closing
        // line then names no path.
        EXPECT_FALSE(parser.ParseFile(path.c_str()));
        EXPECT_EQ(std::u16string(parser.GetErrorText()),
                  c.messages + u"--- Parsing failed on init DTD table. \n");
    }
}

TEST_F(XmlCheckedParser, TreeOfANestedDocumentInSeveralBlocks) {
    std::u16string document = u"<trip name=\"&lt;T&gt;\">\n";
    // 600 legs, each with its own number, make a misplaced or lost node visible; the length check
    // below makes sure the text exceeds 20475 units.
    for (int i = 0; i < 600; ++i)
        document += u"  <leg km=\"" + W(std::to_string(i)) + u"\" mode=\"car\"><note>n" +
                    W(std::to_string(i)) + u"&amp;x</note></leg>\n";
    document += u"  <note>\u4e2d</note>\n</trip>";
    ASSERT_GT(document.size(), 4095u * 5);

    // Declared before the parser so that it is destroyed after it. Sharing the pool lets the test
    // look up a name itself and compare pointers.
    quvoStringPool_C pool(1024);
    quvoXParser_C parser(&pool, kTripTable);
    const std::u16string path = File(document);
    ASSERT_TRUE(parser.ParseFile(path.c_str())) << std::u16string(parser.GetErrorText()).size();
    const quvoXNode_C* trip = parser.GetRoot();
    EXPECT_EQ(trip->name, pool.Intern(u"trip"));
    EXPECT_EQ(Attributes(trip), std::vector<std::u16string>{u"name=<T>"});
    // The 600 legs and the one note at the end.
    EXPECT_EQ(trip->childCount, 601u);
    EXPECT_EQ(trip->textCount, 0u);  // blanks between tags make no text nodes

    const quvoXNode_C* leg = trip->firstChild;
    // 599 steps from the first leg lead to the last one, whose km is 599.
    for (int i = 0; i < 599; ++i) leg = leg->next;
    EXPECT_EQ(leg->depth, 1u);
    EXPECT_EQ(leg->parent, trip);
    EXPECT_EQ(Attributes(leg), (std::vector<std::u16string>{u"km=599", u"mode=car"}));
    const quvoXNode_C* note = leg->firstChild;
    // expat hands over the text before and after the reference as runs of their own.
    std::u16string text;
    for (const quvoXNode_C* t = note->firstText; t; t = t->next) {
        EXPECT_EQ(t->kind, quvoXNode_C::kText);
        // Text lies two levels below its element, unlike attributes and child tags, which lie one
        // below: note is at 2 and its text at 4.
        EXPECT_EQ(t->depth, 4u);
        text += t->value;
    }
    EXPECT_EQ(text, u"n599&x");
    EXPECT_EQ(trip->lastChild->name, pool.Intern(u"note"));
    EXPECT_EQ(std::u16string(trip->lastChild->firstText->value), u"\u4e2d");

    int64_t reserved = 0;
    const int64_t used = parser.GetMemoryUse(&reserved);
    // A loose lower bound: the legs alone make 600 nodes, before their attributes, notes and text.
    EXPECT_GT(used, 600 * int64_t(sizeof(quvoXNode_C)));
    EXPECT_GE(reserved, used);
}

TEST_F(XmlCheckedParser, WithoutTableEveryWellFormedDocumentParses) {
    quvoXParser_C parser(nullptr, nullptr);
    // The text counted below is "t" and the CDATA content, which b separates into two nodes; the
    // comment and the blanks outside the root add none.
    const std::u16string path = File(
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!-- c -->\n<any "
        u"x=\"1\">t<b/><![CDATA[c]]></any>");
    ASSERT_TRUE(parser.ParseFile(path.c_str()));
    EXPECT_EQ(parser.GetRoot()->textCount, 2u);
    EXPECT_EQ(parser.GetRoot()->childCount, 1u);
}

TEST_F(XmlCheckedParser, WrittenFileIsWellFormedAndReadsBack) {
    quvoXParser_C parser(nullptr, nullptr);
    const std::u16string in =
        File(u"<a x=\"1 &amp; &quot;2&quot;\"><b/><c y=\"&lt;\"><d/></c></a>");
    ASSERT_TRUE(parser.ParseFile(in.c_str()));
    const std::string out = folder.File("out.xml");
    ASSERT_TRUE(parser.WriteFile(W(out).c_str()));
    // Compared byte by byte: the mark, CRLF line ends, two blanks per level, attributes on lines
    // of their own, and an empty tag written as a pair. The characters that parsing decoded must
    // be escaped again.
    EXPECT_EQ(testsupport::ReadBytes(out), "\xFF\xFE" + Utf16LE(u"<a\r\n"
                                                                u"  x=\"1 &amp; &quot;2&quot;\"\r\n"
                                                                u"  >\r\n"
                                                                u"  <b>\r\n"
                                                                u"  </b>\r\n"
                                                                u"  <c\r\n"
                                                                u"    y=\"&lt;\"\r\n"
                                                                u"    >\r\n"
                                                                u"    <d>\r\n"
                                                                u"    </d>\r\n"
                                                                u"  </c>\r\n"
                                                                u"</a>\r\n"));
    // Lets an independent parser judge the file. The shell also returns a non-zero status if
    // xmllint is not installed, so the test needs that tool.
    EXPECT_EQ(std::system(("xmllint --noout " + out + " 2>/dev/null").c_str()), 0);

    quvoXParser_C again(nullptr, nullptr);
    ASSERT_TRUE(again.ParseFile(W(out).c_str()));
    EXPECT_EQ(Attributes(again.GetRoot()), std::vector<std::u16string>{u"x=1 & \"2\""});

    quvoXParser_C empty(nullptr, nullptr);
    // Nothing was parsed, so there is no root to write.
    EXPECT_FALSE(empty.WriteFile(W(folder.File("none.xml")).c_str()));
}

TEST_F(XmlCheckedParser, BadInputNeverFaults) {
    std::u16string valid;
    valid +=
        u"<trip name=\"x\">\n <leg km=\"1\" mode=\"foot\"><note>a &amp; \U0001F600</note></leg>\n";
    valid += u" <note><![CDATA[z]]></note>\n</trip>";
    {
        // The complete text must pass first; otherwise the failures below would not show that the
        // cut caused them.
        quvoXParser_C parser(nullptr, kTripTable);
        const std::u16string path = File(valid);
        ASSERT_TRUE(parser.ParseFile(path.c_str())) << std::u16string(parser.GetErrorText()).size();
    }
    // Tries every shorter beginning, from the empty text to the one that lacks only the final '>'.
    // One of the cuts falls between the two halves of the surrogate pair.
    for (size_t n = 0; n < valid.size(); ++n) {
        quvoXParser_C parser(nullptr, kTripTable);
        const std::u16string path = File(valid.substr(0, n));
        EXPECT_FALSE(parser.ParseFile(path.c_str())) << n;
    }
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) {
        // Starts with a valid mark, so the random bytes get past the opening check and reach the
        // parser. An odd number of them leaves half a unit at the end.
        std::string bytes = "\xFF\xFE";
        for (int k = random() % 200; k > 0; --k) bytes += static_cast<char>(random());
        quvoXParser_C parser(nullptr, i % 2 ? kTripTable : nullptr);
        EXPECT_FALSE(parser.ParseFile(Bytes(bytes).c_str()));
    }
}

TEST_F(XmlCheckedParser, DeepAndEnormousDocuments) {
    // At this depth, code that recursed once per level could exhaust the stack, so parsing,
    // writing and freeing the tree all have to cope with it.
    const int depth = 100000;
    std::u16string deep;
    for (int i = 0; i < depth; ++i) deep += u"<e>";
    for (int i = 0; i < depth; ++i) deep += u"</e>";
    quvoXParser_C parser(nullptr, nullptr);
    ASSERT_TRUE(parser.ParseFile(File(deep).c_str()));
    const quvoXNode_C* node = parser.GetRoot();
    while (node->firstChild) node = node->firstChild;
    // The root is at depth 0, so the innermost of 100000 tags is at 99999.
    EXPECT_EQ(node->depth, uint32_t(depth - 1));
    EXPECT_TRUE(parser.WriteFile(W(folder.File("deep.xml")).c_str()));

    // The table has no tag e, so the same nesting must also be refused without trouble.
    quvoXParser_C checked(nullptr, kTripTable);
    EXPECT_FALSE(checked.ParseFile(File(u"<trip>" + deep + u"</trip>").c_str()));

    // One enormous token: the file goes to expat at once, so it is not scanned again and again.
    const std::u16string huge(2000000, u'\u00e9');
    quvoXParser_C big(nullptr, kTripTable);
    ASSERT_TRUE(big.ParseFile(
        File(u"<trip name=\"" + huge + u"\"><note>" + huge + u"</note></trip>").c_str()));
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of two million
    // units.
    EXPECT_TRUE(std::u16string(big.GetRoot()->firstAttribute->value) == huge);
}

}  // namespace
