/*
 * Writes an RTF document piece by piece into an export file, which Open starts and Close commits.
 * Outside a table, text goes straight to the file. Between StartRow and EndRow it is gathered in
 * two strings, cell definitions and cell contents, because RTF wants all definitions of a row
 * before its contents. Paragraph, cell and row settings are read when the matching call is made,
 * so they must be set before it. Instance gives one shared report, so only one document can be
 * under way in it.
 */
#include "sport/reports/rtf_report.h"

#include <array>
#include <charconv>

#include "platform/image_kit.h"
#include "store/exchange/export_file.h"

namespace {

// Twips of a screen pixel at 96 dots an inch.
constexpr int32_t kTwipsPerPixel = 15;
constexpr size_t kHexBytesPerLine = 64;

const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
    "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red192\\green192\\blue192;"
    "\\red255\\green255\\blue255;}\n"
    "{\\*\\generator Dravensor_daze;}{\\info}\n";
// A4 with margins of 2 cm.
const char kDocumentFormat[] =
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\viewkind1\n";
const char kSectionFormat[] = "\\sectd\\sbknone\n";
// What the characters of every paragraph start from: font 0, at the paragraph's size.
const char kPlainText[] = "\\plain\\f0";
const char16_t kWrongImage[] = u"*** Error! Wrong image format ***";

void AppendNumber(std::string& out, int64_t value) {
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

// Nothing is put after the number, so what follows must not start with a digit, or it would be
// read as part of the value.
void AppendWord(std::string& out, const char* word, int64_t value) {
    out += word;
    AppendNumber(out, value);
}

// The side word comes first, as the words after it describe the border last named.
void AppendBorder(std::string& out, const char* side, const RtfBorder& border) {
    if (!border.on) return;
    out += side;
    out += border.style == 0 ? "\\brdrs" : "\\brdrdb";
    AppendWord(out, "\\brdrw", border.width);
    AppendWord(out, "\\brdrcf", border.colour);
    AppendWord(out, "\\brsp", border.spacing);
}

// A value outside the list takes the first word: alignment 7 or -1 gives "\ql". The list must not
// be empty.
const char* Pick(int32_t value, std::initializer_list<const char*> words) {
    const size_t i = value >= 0 && static_cast<size_t>(value) < words.size() ? value : 0;
    return words.begin()[i];
}

bool IsPicturePath(std::u16string_view path) {
    for (const char16_t* ext : {u".bmp", u".jpg", u".gif"}) {
        if (path.find(ext) != std::u16string_view::npos) return true;
    }
    return false;
}

}  // namespace

CRtfReport::CRtfReport() = default;
CRtfReport::~CRtfReport() = default;

CRtfReport& CRtfReport::Instance() {
    static CRtfReport report;
    return report;
}

bool CRtfReport::IsGood() const {
    return m_file && m_file->IsGood();
}

// In a row this only gathers text, so a failure to write it shows when EndRow puts out the whole
// row.
bool CRtfReport::Put(std::string_view text) {
    if (!IsGood()) return false;
    if (m_inRow) {
        m_rowContents += text;
    } else {
        m_file->Put(text);
    }
    return IsGood();
}

int32_t CRtfReport::Open(const char16_t* path) {
    // A report still open is dropped here without a commit, along with any row begun in it.
    m_file.reset();
    m_inRow = false;
    m_rowCells.clear();
    m_rowContents.clear();
    if (!path || !*path) return kRtfCreateFailed;
    m_file = std::make_unique<wivExportFile_C>(path, wivFileText::kUtf8);
    if (!IsGood()) {
        m_file.reset();
        return kRtfCreateFailed;
    }
    if (!Put(kHeader)) return kRtfHeaderFailed;
    if (!Put(kDocumentFormat)) return kRtfDocFormatFailed;
    if (!Put(kSectionFormat)) return kRtfSectionFailed;
    return kRtfOk;
}

int32_t CRtfReport::Close() {
    if (!m_file) return kRtfCloseFailed;
    // A row left open is written as far as it went.
    if (m_inRow) EndRow();
    // This brace closes the group kHeader opened. The row has to be ended before, or the brace
    // would land among its contents.
    Put("\\par\n}\n");
    const bool written = m_file->Commit();
    m_file.reset();
    return written ? kRtfOk : kRtfCloseFailed;
}

int32_t CRtfReport::StartSection() {
    return Put(std::string("\\sect") + kSectionFormat) ? kRtfOk : kRtfSectionFailed;
}

int32_t CRtfReport::WriteParagraph(std::u16string_view text, bool newParagraph) {
    if (!IsGood()) return kRtfParagraphFailed;
    if (newParagraph) {
        // In a cell that has no text yet the mark ends the paragraph before the row, so that
        // the cell does not start with an empty line.
        if (m_inRow && m_rowContents.empty()) {
            // Put would add the mark to the row's contents; going to the file directly sets it
            // ahead of the row, which is not written yet.
            m_file->Put("\\par\n");
        } else if (m_inRow) {
            m_rowContents += "\\par\n";
        } else {
            m_file->Put("\\par\n");
        }
    }
    // \pard clears the paragraph settings, table membership included, so \intbl and the alignment
    // are given anew each time.
    std::string paragraph = m_inRow ? "\\pard\\intbl" : "\\pard";
    paragraph += Pick(m_paragraph.alignment, {"\\ql", "\\qc", "\\qr", "\\qj"});
    AppendWord(paragraph, "\\sa", m_paragraph.spaceAfter);
    paragraph += kPlainText;
    // RTF counts font sizes in half points: 24 is 12 points. Bold needs no switching off, as
    // \plain has just cleared it.
    AppendWord(paragraph, "\\fs", m_paragraph.fontSize);
    if (m_paragraph.bold) paragraph += "\\b";
    paragraph += ' ';
    paragraph += EncodeUnicode(text);
    return Put(paragraph) ? kRtfOk : kRtfParagraphFailed;
}

int32_t CRtfReport::InsertPicture(const char16_t* path, int32_t scaleX, int32_t scaleY) {
    if (!IsGood()) return kRtfPictureFailed;
    const std::u16string_view name = path ? path : u"";
    // A path of another kind puts the error text into the document and counts as success; a
    // picture that cannot be loaded writes nothing and fails.
    if (!IsPicturePath(name)) {
        const std::string error = "\\par " + EncodeUnicode(kWrongImage) + "\\par\n";
        return Put(error) ? kRtfOk : kRtfPictureFailed;
    }
    platform::ImageKit* kit = platform::GetImageKit();
    platform::RasterImage image;
    std::string png;
    if (!kit || !kit->Load(name, &image) || !kit->EncodePng(image, &png)) {
        return kRtfPictureFailed;
    }
    std::string picture = "{\\pict\\pngblip";
    AppendWord(picture, "\\picw", image.width);
    AppendWord(picture, "\\pich", image.height);
    // The size wanted is in twips: 200 pixels give 3000. Widening before the product keeps a large
    // image from overflowing 32 bits.
    AppendWord(picture, "\\picwgoal", int64_t{image.width} * kTwipsPerPixel);
    AppendWord(picture, "\\pichgoal", int64_t{image.height} * kTwipsPerPixel);
    AppendWord(picture, "\\picscalex", scaleX);
    AppendWord(picture, "\\picscaley", scaleY);
    picture += '\n';
    static const char kHex[] = "0123456789abcdef";
    picture.reserve(picture.size() + png.size() * 2 + png.size() / kHexBytesPerLine + 4);
    for (size_t i = 0; i < png.size(); ++i) {
        // A char may be signed; as unsigned, the byte 0x89 gives the digits 8 and 9, not an index
        // below zero.
        const auto byte = static_cast<uint8_t>(png[i]);
        picture += kHex[byte >> 4];
        picture += kHex[byte & 0xF];
        if ((i + 1) % kHexBytesPerLine == 0) picture += '\n';
    }
    picture += "}\n";
    return Put(picture) ? kRtfOk : kRtfPictureFailed;
}

int32_t CRtfReport::StartRow() {
    if (!IsGood()) return kRtfTableFailed;
    if (m_inRow) EndRow();
    m_inRow = true;
    m_rowCells = "\\trowd";
    AppendWord(m_rowCells, "\\trgaph", kCellGap);
    AppendWord(m_rowCells, "\\trleft", 0);
    m_rowCells += Pick(m_row.alignment, {"\\trql", "\\trqc", "\\trqr"});
    m_rowCells += '\n';
    m_rowContents.clear();
    return kRtfOk;
}

int32_t CRtfReport::StartCell(int32_t rightEdge) {
    if (!IsGood() || !m_inRow) return kRtfTableFailed;
    std::string& cell = m_rowCells;
    cell += Pick(m_cell.verticalAlignment, {"\\clvertalt", "\\clvertalc", "\\clvertalb"});
    cell += Pick(m_cell.textDirection, {"\\cltxlrtb", "\\cltxtbrl", "\\cltxbtlr"});
    AppendBorder(cell, "\\clbrdrt", m_cell.top);
    AppendBorder(cell, "\\clbrdrl", m_cell.left);
    AppendBorder(cell, "\\clbrdrb", m_cell.bottom);
    AppendBorder(cell, "\\clbrdrr", m_cell.right);
    if (m_cell.shading) {
        AppendWord(cell, "\\clshdng", m_cell.pattern);
        AppendWord(cell, "\\clcbpat", m_cell.background);
    }
    // \cellx closes the cell's definition, so its properties stand before it. It is the position
    // of the right edge, not a width: cells 2000 and 3000 wide have edges 2000 and 5000.
    AppendWord(cell, "\\cellx", rightEdge);
    cell += '\n';
    // Whatever the cell holds belongs to the table, a picture as much as a paragraph.
    if (!m_rowContents.empty()) m_rowContents += "\\pard\\intbl";
    return kRtfOk;
}

// Each StartCell needs one EndCell, as RTF matches the contents to the definitions by counting
// \cell marks.
int32_t CRtfReport::EndCell() {
    if (!IsGood() || !m_inRow) return kRtfTableFailed;
    m_rowContents += "\n\\cell ";
    return kRtfOk;
}

int32_t CRtfReport::EndRow() {
    if (!IsGood() || !m_inRow) return kRtfTableFailed;
    // Cleared before Put, which would otherwise add the finished row to the row's contents instead
    // of the file.
    m_inRow = false;
    std::string row = std::move(m_rowCells);
    // Serves the first cell, for which StartCell adds nothing, so that WriteParagraph can still
    // see the contents as empty.
    row += "\\pard\\intbl";
    row += m_rowContents;
    row += "\\row\\pard\n";
    m_rowCells.clear();
    m_rowContents.clear();
    return Put(row) ? kRtfOk : kRtfTableFailed;
}

std::string CRtfReport::EncodeUnicode(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 9);
    for (const char16_t unit : text) {
        // Control word parameters are signed 16-bit numbers.
        const int32_t value = unit > 32767 ? int32_t{unit} - 65536 : int32_t{unit};
        // Unit 65281 is written as -255. Of the two spaces after it, the first ends the control
        // word and the second is the substitute that a Unicode reader skips.
        AppendWord(out, "\\u", value);
        out += "  ";
    }
    return out;
}
