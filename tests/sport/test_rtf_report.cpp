// The RTF writer on its own: the escapes of every kind of text, a document of paragraphs,
// sections and table rows read back by a strict reader, the wrong picture paths, and files that
// cannot be written, which never replace the report that was there.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/utf16.h"
#include "sport/reports/rtf_report.h"
#include "tests/sport/rtf_reader.h"
#include "tests/support/held_child.h"
#include "tests/support/test_files.h"

namespace {

std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

// A document of one bold title and a table of two rows of two cells.
std::string WriteSample(const testsupport::TempFolder& dir, const std::u16string& cellText) {
    const std::string path = dir.File("sample.rtf");
    CRtfReport rtf;
    EXPECT_EQ(rtf.Open(U(path).c_str()), kRtfOk);
    rtf.ParagraphFormat() = RtfParagraphFormat{0, 360, true};
    EXPECT_EQ(rtf.WriteParagraph(u"Title", false), kRtfOk);
    rtf.ParagraphFormat() = RtfParagraphFormat{};
    EXPECT_EQ(rtf.StartSection(), kRtfOk);
    rtf.CellFormat().shading = true;
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(rtf.StartRow(), kRtfOk);
        rtf.CellFormat().background = 2;
        EXPECT_EQ(rtf.StartCell(2000), kRtfOk);
        EXPECT_EQ(rtf.WriteParagraph(u"Label", row == 0), kRtfOk);
        EXPECT_EQ(rtf.EndCell(), kRtfOk);
        rtf.CellFormat().background = 3;
        EXPECT_EQ(rtf.StartCell(6000), kRtfOk);
        EXPECT_EQ(rtf.WriteParagraph(cellText, false), kRtfOk);
        EXPECT_EQ(rtf.EndCell(), kRtfOk);
        EXPECT_EQ(rtf.EndRow(), kRtfOk);
    }
    EXPECT_EQ(rtf.Close(), kRtfOk);
    return testsupport::ReadBytes(path);
}

}  // namespace

// Every code unit is an escape with a signed parameter and two blanks; a pair of surrogates is
// two escapes.
TEST(RtfReport, EncodesEveryCodeUnitAsASignedEscape) {
    const struct {
        std::u16string text;
        std::string escapes;
    } cases[] = {
        {u"", ""},
        {u"A", "\\u65  "},
        {u"\u00e9", "\\u233  "},
        {u"\u4e2d", "\\u20013  "},
        {u"\u7fff\u8000\uffff", "\\u32767  \\u-32768  \\u-1  "},
        // U+1F600 as D83D DE00.
        {u"\U0001F600", "\\u-10179  \\u-8704  "},
        {u"\\{}", "\\u92  \\u123  \\u125  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRtfReport::EncodeUnicode(c.text), c.escapes);
    }
}

// Names that are RTF syntax, CJK, emoji and long texts come back as they were, from a file of
// plain ASCII with balanced groups.
TEST(RtfReport, TextsComeBackWhole) {
    testsupport::TempFolder dir;
    const std::u16string texts[] = {
        u"back\\slash {braces} \\par \\u65",
        u"\u4e2d\u6587 \U0001F6B4 caf\u00e9",
        std::u16string(10000, u'x'),
    };
    for (const std::u16string& text : texts) {
        const rtftest::Document doc = rtftest::Read(WriteSample(dir, text));
        ASSERT_EQ(doc.error, "");
        EXPECT_EQ(doc.fonts, (std::vector<std::string>{"Times New Roman", "Arial"}));
        EXPECT_EQ(doc.colours, (std::vector<uint32_t>{0x000000, 0xFF0000, 0xC0C0C0, 0xFFFFFF}));
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        EXPECT_EQ(doc.paragraphs[0].text, u"Title");
        EXPECT_TRUE(doc.paragraphs[0].bold);
        EXPECT_EQ(doc.paragraphs[0].spaceAfter, 360);
        ASSERT_EQ(doc.rows.size(), 2u);
        for (const rtftest::Row& row : doc.rows) {
            ASSERT_EQ(row.cells.size(), 2u);
            EXPECT_EQ(row.cells[0].edge, 2000);
            EXPECT_EQ(row.cells[0].background, 2);
            EXPECT_EQ(row.cells[0].text, u"Label");
            EXPECT_EQ(row.cells[1].edge, 6000);
            EXPECT_EQ(row.cells[1].background, 3);
            EXPECT_EQ(row.cells[1].text, text);
        }
    }
}

// Only paths with ".bmp", ".jpg" or ".gif" in small letters name pictures: any other gets the
// error paragraph in its place, and the operation succeeds.
TEST(RtfReport, AnotherPathGetsTheErrorParagraph) {
    testsupport::TempFolder dir;
    for (const char16_t* path : {u"/tmp/map.png", u"/tmp/MAP.BMP", u""}) {
        const std::string file = dir.File("picture.rtf");
        CRtfReport rtf;
        ASSERT_EQ(rtf.Open(U(file).c_str()), kRtfOk);
        rtf.StartRow();
        rtf.StartCell(7980);
        EXPECT_EQ(rtf.InsertPicture(path, 50, 50), kRtfOk);
        rtf.EndCell();
        rtf.EndRow();
        ASSERT_EQ(rtf.Close(), kRtfOk);
        const rtftest::Document doc = rtftest::Read(testsupport::ReadBytes(file));
        ASSERT_EQ(doc.error, "");
        EXPECT_TRUE(doc.pictures.empty());
        ASSERT_EQ(doc.rows.size(), 1u);
        EXPECT_EQ(doc.rows[0].cells[0].edge, 7980);
        // Between paragraph marks: the cell ends on an empty line.
        EXPECT_EQ(doc.rows[0].cells[0].text, u"*** Error! Wrong image format ***\n");
    }
}

// A file that cannot be made, and one whose writing fails on the way: the failure is reported
// and the report that was there stays as it was, with nothing left beside it.
TEST(RtfReport, AFailedReportLeavesTheOldOneInPlace) {
    testsupport::TempFolder dir;
    CRtfReport rtf;
    EXPECT_EQ(rtf.Open(U(dir.File("missing/report.rtf")).c_str()), kRtfCreateFailed);
    EXPECT_EQ(rtf.WriteParagraph(u"x", false), kRtfParagraphFailed);
    EXPECT_EQ(rtf.StartRow(), kRtfTableFailed);
    EXPECT_EQ(rtf.Close(), kRtfCloseFailed);

    const std::string target = dir.File("report.rtf");
    ASSERT_TRUE(testsupport::WriteBytes(target, "the report before"));
    testsupport::HeldChild child([&] {
        const rlimit limit{4096, 4096};
        signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        CRtfReport report;
        if (report.Open(U(target).c_str()) != kRtfOk) return false;
        for (int i = 0; i < 100; ++i) report.WriteParagraph(std::u16string(200, u'x'), true);
        return report.Close() == kRtfCloseFailed;
    });
    EXPECT_TRUE(child.Succeeded()) << "the failed write was reported as success";
    EXPECT_TRUE(child.Release());
    EXPECT_EQ(testsupport::ReadBytes(target), "the report before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}
