// A strict reader of the RTF files the reports are: it refuses anything but 7-bit bytes,
// unbalanced groups, control words it does not know, \u parameters outside -32768..32767 and a
// \u not followed by its replacement characters (as many as the group's \uc says, 1 unless
// told; each a plain character or a \'hh escape), which it skips, as a reader that knows
// Unicode does, and reads what a word processor shows:
// the paragraphs outside tables with their bold flag and space after, the tables' rows with
// each cell's right edge, background colour and text, the fonts, the colours and the pictures.
#pragma once

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace rtftest {

// One table cell. It is born as a definition when \cellx is read, with edge and background only,
// and gets its text and picture count after the definitions are copied into the row being filled.
struct Cell {
    int32_t edge = 0;
    // The number \clcbpat gave, an index into Document::colours and not a colour itself; -1 when
    // the cell's definition named none.
    int32_t background = -1;
    std::u16string text;
    // Only a count: the pictures themselves go to Document::pictures in reading order.
    int pictures = 0;
};

struct Row {
    std::vector<Cell> cells;
};

struct Paragraph {
    std::u16string text;
    // The flag in force at the paragraph's last character, since Text sets it again with each one:
    // a bold word followed by plain text leaves false.
    bool bold = false;
    int32_t spaceAfter = 0;
};

struct Picture {
    std::string format;  // the blip's control word
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthGoal = 0;
    int32_t heightGoal = 0;
    // Percent, so a picture without \picscalex or \picscaley keeps its full size.
    int32_t scaleX = 100;
    int32_t scaleY = 100;
    std::string bytes;
};

// What was read. After a failure it still holds the parts read before it, so look at error first.
struct Document {
    std::string error;  // empty when the file is sound
    std::vector<std::string> fonts;
    std::vector<uint32_t> colours;      // 0xRRGGBB
    std::vector<Paragraph> paragraphs;  // outside tables, empty ones left out
    std::vector<Row> rows;
    std::vector<Picture> pictures;
};

// Walks the text once with m_i as the only position. Step sorts out braces, control words and
// characters; ControlWord checks a word and hands it to Apply, which changes the state; Text sends
// a character to the font table, colour table, picture, cell or paragraph that the state points
// at. What a group restores at its end lives in State on m_stack, while table and paragraph
// settings are plain members and outlast the group they were set in. A Reader serves for one Read.
class Reader {
  public:
    explicit Reader(const std::string& rtf) : m_s(rtf) {}

    Document Read() {
        for (unsigned char c : m_s) {
            if (c >= 0x80) return Fail("a byte above 7 bits");
        }
        SkipSpace();
        if (!Take('{') || m_s.compare(m_i, 5, "\\rtf1") != 0) return Fail("no RTF header");
        // The opening brace is taken here and not by Step, so its depth and its State are set by
        // hand. \rtf1 is only looked at and stays for Step to read as an ordinary control word.
        m_depth = 1;
        m_stack.push_back(State());
        while (m_i < m_s.size() && m_doc.error.empty()) Step();
        if (m_doc.error.empty() && m_depth != 0) Fail("unbalanced groups");
        return m_doc;
    }

  private:
    // The settings a group inherits and gives back: '{' pushes a copy of the top one and '}' drops
    // it, so \b inside a group ends with the group.
    struct State {
        std::string destination;  // fonttbl, colortbl, pict, ignored
        bool bold = false;
        int32_t fallback = 1;  // replacement characters after each \u
    };

    // Keeps the first error and ignores later ones. It only records: the loop in Read stops at the
    // next turn, so a caller must return by itself before it changes more state.
    Document& Fail(const std::string& what) {
        if (m_doc.error.empty()) m_doc.error = what + " at byte " + std::to_string(m_i);
        return m_doc;
    }
    bool Take(char c) {
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    void SkipSpace() {
        while (m_i < m_s.size() && (m_s[m_i] == '\n' || m_s[m_i] == '\r')) ++m_i;
    }
    State& Top() { return m_stack.back(); }

    // Reads one brace, line break, control word or character. Every path moves m_i on or fails,
    // which is what ends the loop in Read.
    void Step() {
        const char c = m_s[m_i];
        // The outermost group has closed and m_stack is empty, so Top() must not be reached from
        // here; only line breaks may follow.
        if (m_depth == 0) {
            if (c != '\n' && c != '\r') Fail("text after the document");
            ++m_i;
            return;
        }
        if (c == '{') {
            ++m_i;
            ++m_depth;
            m_stack.push_back(Top());
            if (Take('\\')) {
                if (Take('*')) {
                    Top().destination = "ignored";
                } else {
                    // The group starts with an ordinary control word: the backslash is given back
                    // so that the next Step reads it.
                    --m_i;
                }
            }
            return;
        }
        if (c == '}') {
            ++m_i;
            EndGroup();
            return;
        }
        // Line breaks in the source are no text; a paragraph ends only at \par or \sect.
        if (c == '\n' || c == '\r') {
            ++m_i;
            return;
        }
        if (c == '\\') {
            ++m_i;
            ControlWord();
            return;
        }
        ++m_i;
        Text(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }

    void EndGroup() {
        if (m_depth == 0 || m_stack.empty()) {
            Fail("a group closed that was not open");
            return;
        }
        const State ended = Top();
        m_stack.pop_back();
        --m_depth;
        // Groups nested in a picture inherit its destination, so the picture is complete only when
        // the group closed lies in one that is not a picture.
        if (ended.destination == "pict" && (m_stack.empty() || Top().destination != "pict")) {
            m_doc.pictures.push_back(m_picture);
            if (InRow()) ++CurrentCell().pictures;
        }
        // Entries end with ';' inside their own group, as in {\f0 Arial;}, so a name still pending
        // at a closing brace was never finished.
        if (ended.destination == "fonttbl" && !m_font.empty()) Fail("a font without ';'");
    }

    void ControlWord() {
        if (m_i >= m_s.size()) {
            Fail("a backslash at the end");
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(m_s[m_i]))) {
            Fail(std::string("the control symbol \\") + m_s[m_i]);
            return;
        }
        std::string word;
        while (m_i < m_s.size() && std::islower(static_cast<unsigned char>(m_s[m_i])))
            word += m_s[m_i++];
        bool hasParam = false;
        int64_t param = 0;
        bool negative = false;
        if (m_i < m_s.size() && m_s[m_i] == '-') {
            negative = true;
            ++m_i;
        }
        while (m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i]))) {
            hasParam = true;
            param = param * 10 + (m_s[m_i++] - '0');
            // Stops long before int64_t could overflow; the real range is checked below, once the
            // sign is applied.
            if (param > 10000000000) {
                Fail("a parameter too long");
                return;
            }
        }
        if (negative && !hasParam) {
            Fail("a lone minus after \\" + word);
            return;
        }
        if (negative) param = -param;
        // One space after a control word belongs to the word. Left in place it would turn up in
        // the text: "\b Total" reads as "Total", and a second space would be kept.
        if (m_i < m_s.size() && m_s[m_i] == ' ') ++m_i;
        if (!Known().count(word)) {
            Fail("the unknown control word \\" + word);
            return;
        }
        if (param < -32768 || param > 2147483647) {
            Fail("a parameter out of range after \\" + word);
            return;
        }
        Apply(word, hasParam, static_cast<int32_t>(param));
    }

    // The words accepted. Many, such as \fs or \qc, pass without any effect in Apply; a word newly
    // used in a report must be added here or the reading fails.
    static const std::set<std::string>& Known() {
        static const std::set<std::string> words = {
            "rtf",       "ansi",      "ansicpg",   "deff",      "uc",        "fonttbl", "f",
            "froman",    "fswiss",    "fcharset",  "colortbl",  "red",       "green",   "blue",
            "generator", "info",      "paperw",    "paperh",    "margl",     "margr",   "margt",
            "margb",     "viewkind",  "sectd",     "sbknone",   "sect",      "pard",    "plain",
            "fs",        "b",         "ql",        "qc",        "qr",        "qj",      "sa",
            "par",       "intbl",     "trowd",     "trgaph",    "trleft",    "trql",    "trqc",
            "trqr",      "clvertalt", "clvertalc", "clvertalb", "cltxlrtb",  "clbrdrt", "clbrdrl",
            "clbrdrb",   "clbrdrr",   "brdrs",     "brdrw",     "brdrcf",    "brsp",    "clshdng",
            "clcbpat",   "cellx",     "cell",      "row",       "pict",      "pngblip", "picw",
            "pich",      "picwgoal",  "pichgoal",  "picscalex", "picscaley", "u"};
        return words;
    }

    void Apply(const std::string& w, bool hasParam, int32_t p) {
        State& s = Top();
        // These words choose where the rest of the group goes. They come first, before the
        // branches that treat words by the destination already set.
        if (w == "fonttbl" || w == "colortbl" || w == "pict" || w == "info" || w == "generator") {
            s.destination = w == "generator" || w == "info" ? "ignored" : w;
            if (w == "pict") m_picture = Picture();
            if (w == "colortbl") m_colour = 0;
            return;
        }
        // The parts are put together until Text meets ';': \red255\green128\blue0; gives 0xFF8000.
        // A table that opens with ';' stores 0 as entry 0, so the first colour written out has
        // index 1.
        if (s.destination == "colortbl") {
            if (w == "red") m_colour |= static_cast<uint32_t>(p) << 16;
            if (w == "green") m_colour |= static_cast<uint32_t>(p) << 8;
            if (w == "blue") m_colour |= static_cast<uint32_t>(p);
            return;
        }
        if (s.destination == "pict") {
            if (w == "pngblip") m_picture.format = w;
            if (w == "picw") m_picture.width = p;
            if (w == "pich") m_picture.height = p;
            if (w == "picwgoal") m_picture.widthGoal = p;
            if (w == "pichgoal") m_picture.heightGoal = p;
            if (w == "picscalex") m_picture.scaleX = p;
            if (w == "picscaley") m_picture.scaleY = p;
            return;
        }
        if (w == "uc") {
            if (!hasParam || p < 0) {
                Fail("\\uc without a count");
                return;
            }
            s.fallback = p;
            return;
        }
        if (w == "u") {
            if (!hasParam || p > 32767) {
                Fail("a \\u parameter outside -32768..32767");
                return;
            }
            for (int32_t i = 0; i < s.fallback; ++i) {
                if (!SkipReplacement()) {
                    Fail("a \\u without its replacement characters");
                    return;
                }
            }
            Text(static_cast<char16_t>(p < 0 ? p + 65536 : p));
            return;
        }
        if (w == "b") s.bold = !hasParam || p != 0;
        if (w == "plain") s.bold = false;
        // Leaves m_defs, m_row and m_cellIndex alone, so \pard\intbl at the start of the next cell
        // goes on with the same row.
        if (w == "pard") {
            m_spaceAfter = 0;
            m_inTable = false;
        }
        if (w == "sa") m_spaceAfter = p;
        if (w == "intbl") m_inTable = true;
        if (w == "par" || w == "sect") EndParagraph();
        if (w == "trowd") {
            m_defs.clear();
            m_background = -1;
        }
        if (w == "clcbpat") m_background = p;
        // \cellx completes a definition, and the background is used up by it:
        // \clcbpat2\cellx1000\cellx2000 gives a cell to 1000 with background 2 and one to 2000
        // with -1.
        if (w == "cellx") {
            Cell cell;
            cell.edge = p;
            cell.background = m_background;
            m_defs.push_back(cell);
            m_background = -1;
        }
        if (w == "cell") {
            if (!m_inTable || m_cellIndex >= m_defs.size()) {
                Fail("a cell outside a defined row");
                return;
            }
            // Called for its effect: a cell without text still has to have the definitions copied
            // into m_row.
            CurrentCell();
            ++m_cellIndex;
        }
        if (w == "row") {
            // Each defined cell must have been closed by \cell, no more and no fewer.
            if (m_cellIndex != m_defs.size() || m_defs.empty()) {
                Fail("a row whose cells and definitions differ");
                return;
            }
            if (m_row.cells.size() != m_defs.size()) m_row.cells = m_defs;
            m_doc.rows.push_back(m_row);
            // An empty row makes CurrentCell copy the definitions afresh, so a following row may
            // reuse them without a new \trowd.
            m_row = Row();
            m_cellIndex = 0;
        }
    }

    // One replacement character: a plain one or a \'hh escape.
    bool SkipReplacement() {
        if (m_i >= m_s.size()) return false;
        const char c = m_s[m_i];
        if (c == '{' || c == '}' || c == '\n' || c == '\r') return false;
        if (c != '\\') {
            ++m_i;
            return true;
        }
        // The length is tested before the two digits are read, so an escape cut off by the end of
        // the text is refused.
        if (m_s.compare(m_i, 2, "\\'") != 0 || m_i + 4 > m_s.size() ||
            !std::isxdigit(static_cast<unsigned char>(m_s[m_i + 2])) ||
            !std::isxdigit(static_cast<unsigned char>(m_s[m_i + 3])))
            return false;
        m_i += 4;
        return true;
    }

    // False between the last \cell and \row, where no cell is open; CurrentCell may be called only
    // where m_cellIndex is below the number of definitions.
    bool InRow() const { return m_inTable && m_cellIndex < m_defs.size(); }
    Cell& CurrentCell() {
        // The first use in a row finds m_row empty and fills it with the definitions; later uses
        // find the sizes equal and keep the text gathered so far.
        if (m_row.cells.size() != m_defs.size()) m_row.cells = m_defs;
        return m_row.cells[m_cellIndex];
    }

    void Text(char16_t unit) {
        const std::string& destination = Top().destination;
        if (destination == "fonttbl") {
            if (unit == u';') {
                m_doc.fonts.push_back(m_font);
                m_font.clear();
            } else if (unit != u' ' || !m_font.empty()) {
                m_font += static_cast<char>(unit);
            }
            return;
        }
        if (destination == "colortbl") {
            if (unit == u';') {
                m_doc.colours.push_back(m_colour);
                m_colour = 0;
            }
            return;
        }
        if (destination == "pict") {
            Hex(static_cast<char>(unit));
            return;
        }
        if (!destination.empty()) return;
        if (m_inTable) {
            if (!InRow()) {
                Fail("table text outside a cell");
                return;
            }
            CurrentCell().text += unit;
            return;
        }
        m_paragraph.text += unit;
        m_paragraph.bold = Top().bold;
    }

    // Two digits make a byte, the first waiting in m_nibble: '8' then '9' gives 8 * 16 + 9 = 137,
    // or 0x89. Capital A to F are refused.
    void Hex(char c) {
        if (c == ' ') return;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : c >= 'a' && c <= 'f'                      ? c - 'a' + 10
                                                                      : -1;
        if (digit < 0) {
            Fail("picture data that is not hexadecimal");
            return;
        }
        if (m_nibble < 0) {
            m_nibble = digit;
        } else {
            m_picture.bytes += static_cast<char>(m_nibble * 16 + digit);
            m_nibble = -1;
        }
    }

    void EndParagraph() {
        // A paragraph without text is dropped along with its space after.
        if (!m_paragraph.text.empty()) {
            m_paragraph.spaceAfter = m_spaceAfter;
            m_doc.paragraphs.push_back(m_paragraph);
        }
        m_paragraph = Paragraph();
        // A paragraph mark inside a cell keeps the cell's text on a new line.
        if (InRow() && !CurrentCell().text.empty()) CurrentCell().text += u'\n';
    }

    // A reference, not a copy: the text must outlive the Reader.
    const std::string& m_s;
    size_t m_i = 0;
    int m_depth = 0;
    std::vector<State> m_stack;
    Document m_doc;
    std::string m_font;
    uint32_t m_colour = 0;
    Picture m_picture;
    int m_nibble = -1;
    Paragraph m_paragraph;
    int32_t m_spaceAfter = 0;
    bool m_inTable = false;
    std::vector<Cell> m_defs;
    int32_t m_background = -1;
    size_t m_cellIndex = 0;
    Row m_row;
};

// The temporary Reader is gone on return, but the Document is a copy and holds nothing of it or of
// rtf.
inline Document Read(const std::string& rtf) {
    return Reader(rtf).Read();
}

}  // namespace rtftest
