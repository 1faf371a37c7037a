// CRtfReport: the writer of the track report's Rich Text Format file. It writes one document at
// a time: the fixed font table (Times New Roman, Arial) and colour table (black, red, silver,
// white) of every report, paragraphs, continuous sections, table rows of cells and an embedded
// PNG picture. Text is written as Unicode escapes only, so the file is plain 7-bit ASCII.
//
// The document is written beside its target and put in its place only when Close succeeds: a
// report that fails at any step leaves the file that was there before.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class wivExportFile_C;

// Result codes of the writer's operations.
enum RtfResult : int32_t {
    kRtfOk = 4096,
    kRtfCreateFailed = 1,
    kRtfCloseFailed = 2,
    kRtfHeaderFailed = 3,
    kRtfDocFormatFailed = 4,
    kRtfSectionFailed = 5,
    kRtfParagraphFailed = 6,
    kRtfPictureFailed = 7,
    kRtfTableFailed = 8,
};

// The paragraph record: its alignment (0 left, 1 centre, 2 right, 3 justified), its space after
// in twips, the bold flag of its characters and their size in half points.
struct RtfParagraphFormat {
    int32_t alignment = 0;
    int32_t spaceAfter = 0;
    bool bold = false;
    int32_t fontSize = 24;
};

// The row record: the row's alignment on the page (0 left, 1 centre, 2 right).
struct RtfRowFormat {
    int32_t alignment = 0;
};

struct RtfBorder {
    bool on = false;
    int32_t style = 0;  // 0 a single line
    int32_t width = 0;  // twips
    int32_t colour = 0;
    int32_t spacing = 0;
};

// The cell record: vertical alignment (0 top, 1 centre, 2 bottom), text direction (0 left to
// right, top to bottom), borders, and shading with its background colour.
struct RtfCellFormat {
    int32_t verticalAlignment = 0;
    int32_t textDirection = 0;
    RtfBorder top;
    RtfBorder left;
    RtfBorder bottom;
    RtfBorder right;
    bool shading = false;
    int32_t pattern = 0;
    int32_t background = 0;
};

class CRtfReport {
  public:
    CRtfReport();
    ~CRtfReport();
    CRtfReport(const CRtfReport&) = delete;
    CRtfReport& operator=(const CRtfReport&) = delete;

    // The program's writer; its format records keep their values from report to report.
    static CRtfReport& Instance();

    // Starts the document for the path (an unfinished one is dropped): the header with the
    // font and colour tables, the document format and the first section's.
    int32_t Open(const char16_t* path);
    // Ends the document and puts the file in place; kRtfCloseFailed when any write failed or no
    // document was open, and then the target is as it was.
    int32_t Close();
    // A continuous section from here on.
    int32_t StartSection();
    // A paragraph of the text in the paragraph record's format, after a paragraph mark when
    // newParagraph is set.
    int32_t WriteParagraph(std::u16string_view text, bool newParagraph);
    // The picture of a path that names a BMP, JPEG or GIF file (".bmp", ".jpg", ".gif" in small
    // letters anywhere in the path) at its natural size, scaled in percent, embedded as PNG;
    // kRtfPictureFailed when it cannot be read. Any other path gets an error paragraph instead.
    int32_t InsertPicture(const char16_t* path, int32_t scaleX, int32_t scaleY);
    // A table row in the row record's format; its cells follow, then EndRow.
    int32_t StartRow();
    int32_t EndRow();
    // A cell of the row in the cell record's format, reaching to rightEdge twips; its
    // paragraphs follow, then EndCell.
    int32_t StartCell(int32_t rightEdge);
    int32_t EndCell();

    // Every UTF-16 code unit of the text as "\u" with its value as a signed 16-bit number
    // followed by two blanks: one ends the control word, the other is what readers without
    // Unicode show. A surrogate pair gives two escapes.
    static std::string EncodeUnicode(std::u16string_view text);

    RtfParagraphFormat& ParagraphFormat() { return m_paragraph; }
    RtfRowFormat& RowFormat() { return m_row; }
    RtfCellFormat& CellFormat() { return m_cell; }

    static constexpr int32_t kCellGap = 115;  // twips between a cell's text and its edges

  private:
    // Appends to the open document, or to the row being built; false without a document or
    // once a write failed.
    bool Put(std::string_view text);
    bool IsGood() const;

    std::unique_ptr<wivExportFile_C> m_file;
    RtfParagraphFormat m_paragraph;
    RtfRowFormat m_row;
    RtfCellFormat m_cell;
    // A row is written whole at its end: its cell definitions first, then their contents.
    bool m_inRow = false;
    std::string m_rowCells;
    std::string m_rowContents;
};
