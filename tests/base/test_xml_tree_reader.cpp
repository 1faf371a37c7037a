/*
 * Checks the XML tree reader by writing bytes to a file in a temporary folder, parsing that file
 * and comparing the resulting tree. Most tests go through the fixture's Parse, which checks the
 * reader's two ways of reporting success against each other, and then flatten the tree with Dump,
 * so that shape, attributes and text are compared as one string. Others follow the node links
 * directly, where pooled pointers, parents or very large trees matter. The inputs run from small
 * hand-made documents through encodings and damaged files to deep and long ones.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/xml_tree_reader.h"
#include "platform/utf16.h"
#include "tests/base/text_test_util.h"
#include "tests/support/test_files.h"

namespace {

using texttest::Utf16LE;
using texttest::W;

// The tree as one line: name[attributes]{text}(children).
std::string Dump(const quvoXmlNode* node) {
    std::string out;
    // Siblings are walked by the loop and children by recursion, so the stack grows with the depth
    // of the tree but not with its width. A null node gives an empty string.
    for (; node; node = node->next) {
        out += platform::ToUtf8(node->name) + "[";
        for (const quvoXmlAttr* a = node->firstAttribute; a; a = a->next)
            out += platform::ToUtf8(a->name) + "=" + platform::ToUtf8(a->value) + ";";
        out += "]{" + platform::ToUtf8(node->text) + "}";
        if (node->firstChild) out += "(" + Dump(node->firstChild) + ")";
    }
    return out;
}

class XmlTreeReader : public testing::Test {
  protected:
    // Returns the path of the written file, not its contents. A failed write is recorded with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::u16string Bytes(const std::string& bytes, const std::string& name = "doc.xml") {
        EXPECT_TRUE(testsupport::WriteBytes(folder.File(name), bytes));
        return W(folder.File(name));
    }
    // Parses the bytes as a file; gives the result code.
    int Parse(quvoXmlParser& reader, const std::string& bytes) {
        int result = -1;
        const bool ok = reader.ParseFile(Bytes(bytes).c_str(), &result);
        // ParseFile must return true exactly when the code is kParsed, so the tests need to
        // compare just the code.
        EXPECT_EQ(ok, result == quvoXmlParser::kParsed);
        return result;
    }
    testsupport::TempFolder folder;
};

// An element's text is what follows the last start or end tag inside it: a leaf's own content,
// and for an element with children what follows its last child.
TEST_F(XmlTreeReader, ElementTextIsWhatFollowsTheLastTag) {
    // In the first case x is discarded when b starts, y belongs to b, and z after b's end becomes
    // a's text. White space counts as text too: the second case keeps the line break after b.
    const struct {
        const char* document;
        const char* tree;
    } cases[] = {
        {"<a>x<b>y</b>z</a>", "a[]{z}(b[]{y})"},
        {"<a>\n  <b>1</b>\n</a>", "a[]{\n}(b[]{1})"},
        {"<a>t<a>t<a>t</a>u</a>u</a>", "a[]{u}(a[]{u}(a[]{t}))"},
        {"<a><e/><f></f></a>", "a[]{}(e[]{}f[]{})"},
        {"<a q=\"1\" p='&amp;2'><b/></a>", "a[q=1;p=&2;]{}(b[]{})"},
        {"<a>&lt;&#x4e2d;&#20013;<![CDATA[<c>]]>\r\n</a>", "a[]{<\u4e2d\u4e2d<c>\n}"},
    };
    for (const auto& c : cases) {
        quvoXmlParser reader;
        ASSERT_EQ(Parse(reader, c.document), quvoXmlParser::kParsed) << c.document;
        EXPECT_EQ(Dump(reader.GetRoot()), c.tree) << c.document;
    }
}

// Nested mixed content once gave every element the text of all its descendants' ends, so the
// pooled texts grew with the square of the depth.
TEST_F(XmlTreeReader, NestedMixedContentPoolsLinearText) {
    // The innermost element ends with "tu" and the others with "u". If each element also collected
    // the ends below it, the texts would come to about 4000 * 4001 / 2, or 8 million units, far
    // above the 64 KiB allowed below.
    const int depth = 4000;
    std::string document;
    for (int i = 0; i < depth; ++i) document += "<a>t";
    for (int i = 0; i < depth; ++i) document += "u</a>";
    quvoXmlParser reader;
    ASSERT_EQ(Parse(reader, document), quvoXmlParser::kParsed);
    EXPECT_TRUE(std::u16string(reader.GetRoot()->text) == u"u");
    EXPECT_LT(reader.GetPool()->GetUsedBytes(), 64 * 1024);
}

// One reader, several files: each parse starts from an empty tree, whatever came before.
TEST_F(XmlTreeReader, ReusedReaderGivesEachFileItsOwnTree) {
    quvoXmlParser reader;
    ASSERT_EQ(Parse(reader, "<first><x/></first>"), quvoXmlParser::kParsed);
    int result = -1;
    EXPECT_FALSE(reader.ParseFile(W(folder.File("missing.xml")).c_str(), &result));
    EXPECT_EQ(result, quvoXmlParser::kCannotOpen);
    // A file that cannot be opened still clears the tree of the parse before.
    EXPECT_EQ(reader.GetRoot(), nullptr);

    EXPECT_EQ(Parse(reader, "<broken><open>"), quvoXmlParser::kRejected);
    // A rejected document leaves the elements read before the error, so a non-null root does not
    // mean success; the result code has to be checked.
    ASSERT_NE(reader.GetRoot(), nullptr);
    EXPECT_EQ(Dump(reader.GetRoot()), "broken[]{}(open[]{})");

    ASSERT_EQ(Parse(reader, "<second k=\"v\">s</second>"), quvoXmlParser::kParsed);
    EXPECT_EQ(Dump(reader.GetRoot()), "second[k=v;]{s}");
}

// Older devices write ISO-8859-1: every encoding expat knows is read, from the mark or from the
// declaration.
TEST_F(XmlTreeReader, DeclaredEncodingsAreRead) {
    const std::u16string document = u"<r\u00e9 k=\"\u00fc\">caf\u00e9</r\u00e9>";
    const std::string expected = "r\u00e9[k=\u00fc;]{caf\u00e9}";
    std::string be;
    // Each unit is written high byte first, to match the FE FF mark put in front below. The braces
    // make a string of two bytes; parentheses would mean a count and a fill character.
    for (char16_t u : u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + document)
        be += std::string{static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    const std::string cases[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r\xE9 k=\"\xFC\">caf\xE9</r\xE9>",
        "<?xml version='1.0' encoding='iso-8859-1'?><r\xE9 k=\"&#252;\">caf\xE9</r\xE9>",
        "\xFE\xFF" + be,
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + platform::ToUtf8(document),
    };
    for (const std::string& bytes : cases) {
        quvoXmlParser reader;
        ASSERT_EQ(Parse(reader, bytes), quvoXmlParser::kParsed) << bytes;
        EXPECT_EQ(Dump(reader.GetRoot()), expected) << bytes;
    }
    // A mark outweighs the declaration, as it always did.
    quvoXmlParser marked;
    // Read as ISO-8859-1, the bytes C3 A9 would give two characters instead of the single one
    // expected.
    ASSERT_EQ(
        Parse(marked, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\xA9</r>"),
        quvoXmlParser::kParsed);
    EXPECT_EQ(Dump(marked.GetRoot()), "r[]{\u00e9}");
}

TEST_F(XmlTreeReader, PooledNamesAndEmptyText) {
    quvoXmlParser reader;
    ASSERT_EQ(Parse(reader, "<gpx><trk><trkpt lat=\"1.5\" lon=\"2\"/><trkpt/></trk></gpx>"),
              quvoXmlParser::kParsed);
    quvoStringPool_C* pool = reader.GetPool();
    const char16_t* trkpt = pool->Intern(u"trkpt");
    const quvoXmlNode* first = reader.GetRoot()->firstChild->firstChild;
    // Pointers are compared here, not characters: equal names share one pooled string, and Intern
    // returns that same pointer.
    EXPECT_EQ(first->name, trkpt);
    EXPECT_EQ(first->next->name, trkpt);
    EXPECT_EQ(first->firstAttribute->name, pool->Intern(u"lat"));
    EXPECT_EQ(first->next->firstAttribute, nullptr);
    // An element without text points to the pooled empty string rather than null.
    EXPECT_EQ(first->text, pool->Intern(u""));
    EXPECT_EQ(first->parent, reader.GetRoot()->firstChild);
    EXPECT_EQ(reader.GetRoot()->parent, nullptr);
}

TEST_F(XmlTreeReader, Utf8AndUtf16FilesGiveTheSameTree) {
    const std::u16string document =
        u"<?xml version=\"1.0\"?>\n<r\u00e9 k=\"\u00fc\U0001F600\">\u4e2d<c "
        u"x=\"&amp;\">t</c></r\u00e9>";
    const std::string utf8 = platform::ToUtf8(document);
    // The root's braces are empty because its one character stands before c and is discarded when
    // c starts.
    const std::string expected = "r\u00e9[k=\u00fc\U0001F600;]{}(c[x=&;]{t})";
    // Without its mark a UTF-16LE file is opened as UTF-8, but expat still knows it by its
    // first bytes ('<' and a zero byte).
    for (const std::string& bytes :
         {utf8, "\xEF\xBB\xBF" + utf8, "\xFF\xFE" + Utf16LE(document), Utf16LE(document)}) {
        quvoXmlParser reader;
        ASSERT_EQ(Parse(reader, bytes), quvoXmlParser::kParsed);
        EXPECT_EQ(Dump(reader.GetRoot()), expected);
    }
}

TEST_F(XmlTreeReader, ResultCodes) {
    quvoXmlParser missing;
    int result = -1;
    EXPECT_FALSE(missing.ParseFile(W(folder.File("missing.xml")).c_str(), &result));
    EXPECT_EQ(result, quvoXmlParser::kCannotOpen);
    // The result pointer may be null, here along with a null path.
    EXPECT_FALSE(missing.ParseFile(nullptr, nullptr));

    // In order: an empty file, crossed tags, a second root, an undefined entity, half a UTF-16
    // unit, and a UTF-8 lead byte without its continuation.
    const char* rejected[] = {"",          "<a><b></a>", "<a/><b/>", "<a>&nope;</a>",
                              "\xFF\xFE<", "<a>\xC3</a>"};
    for (const char* bytes : rejected) {
        quvoXmlParser reader;
        EXPECT_EQ(Parse(reader, bytes), quvoXmlParser::kRejected) << bytes;
    }
    // A cut last character of a UTF-16 file is not dropped.
    quvoXmlParser odd;
    // The document is complete before the extra byte, so a reader that dropped that byte would
    // wrongly accept the file.
    EXPECT_EQ(Parse(odd, "\xFF\xFE" + Utf16LE(u"<a/>") + "x"), quvoXmlParser::kRejected);
}

TEST_F(XmlTreeReader, TruncatedAndBinaryInputsAreRejected) {
    const std::string valid =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"><trk><name>T &amp; "
        "\xE4\xB8\xAD</name><trkseg><trkpt lat=\"25.0329636\" lon=\"121.5654177\"><ele>10</ele>"
        "</trkpt></trkseg></trk></gpx>";
    {
        quvoXmlParser reader;
        ASSERT_EQ(Parse(reader, valid), quvoXmlParser::kParsed);
    }
    // The text must end right at the root's closing bracket. With a trailing line break, the
    // longest prefix would be a whole document and would parse.
    for (size_t n = 0; n < valid.size(); ++n) {
        quvoXmlParser reader;
        EXPECT_EQ(Parse(reader, valid.substr(0, n)), quvoXmlParser::kRejected) << n;
    }
    // The fixed seed gives the same inputs on each run. The prefix is always at least one byte
    // short of the whole, followed by 0 to 99 random bytes.
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = valid.substr(0, random() % valid.size());
        for (int k = random() % 100; k > 0; --k) bytes += static_cast<char>(random());
        quvoXmlParser reader;
        EXPECT_EQ(Parse(reader, bytes), quvoXmlParser::kRejected);
    }
}

TEST_F(XmlTreeReader, DeepAndLargeDocuments) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<e>";
    deep += "x";
    for (int i = 0; i < 200000; ++i) deep += "</e>";
    quvoXmlParser nested;
    ASSERT_EQ(Parse(nested, deep), quvoXmlParser::kParsed);
    int depth = 0;
    // Walked with a loop, since recursing as Dump does would need 200000 nested calls. The steps
    // are counted from the root, hence one fewer than the elements.
    for (const quvoXmlNode* node = nested.GetRoot(); node->firstChild; node = node->firstChild)
        ++depth;
    EXPECT_EQ(depth, 199999);

    std::string track = "<gpx><trk><name>" + std::string(5000000, 'n') + "</name><trkseg>\n";
    for (int i = 0; i < 100000; ++i)
        track += "<trkpt lat=\"1." + std::to_string(i) + "\" lon=\"2\"><ele>" + std::to_string(i) +
                 "</ele></trkpt>\n";
    track += "</trkseg></trk></gpx>";
    quvoXmlParser large;
    ASSERT_EQ(Parse(large, track), quvoXmlParser::kParsed);
    const quvoXmlNode* name = large.GetRoot()->firstChild->firstChild;
    EXPECT_EQ(std::u16string(name->text).size(), 5000000u);
    int points = 0;
    const quvoXmlNode* last = nullptr;
    // The name's next sibling is trkseg. The line breaks between points make no nodes, so the
    // count is of trkpt elements alone.
    for (const quvoXmlNode* p = name->next->firstChild; p; p = p->next, ++points) last = p;
    EXPECT_EQ(points, 100000);
    EXPECT_EQ(std::u16string(last->firstChild->text), u"99999");
}

}  // namespace
