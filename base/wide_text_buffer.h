// Growable wide text buffer in which whole files are built before they are saved.
#pragma once

#include <cstdint>

class quvoWTextBuf_C {
  public:
    // Capacity grows in whole blocks of this many units.
    static constexpr int32_t kBlockUnits = 8192;

    // Starts with one block whatever the hint.
    explicit quvoWTextBuf_C(int sizeHint = 0);
    ~quvoWTextBuf_C();
    quvoWTextBuf_C(const quvoWTextBuf_C&) = delete;
    quvoWTextBuf_C& operator=(const quvoWTextBuf_C&) = delete;

    // Appends n units of the text (n = 0: its length), which may be taken from this buffer;
    // false for a null text or when the buffer cannot grow, in which case the content stays as
    // it was.
    bool Append(const char16_t* text, int n);
    // The indent TABs, the text (null counts as empty) and one LF.
    bool AppendLine(const char16_t* text, int n);
    // Length 0, every unit of the capacity 0.
    void Clear();
    // Resizes the block to n units rounded up to whole blocks (n = 0: twice the capacity),
    // never below one block nor below the text. False when no memory could be had.
    bool Reserve(int n);
    // (n / 8192 + 1) * 8192
    static int RoundUp(int n);
    // Writes the text through a uniFile_C (2 UTF-8, 3 UTF-16LE, each with its mark). True when
    // the file was written and held at least one unit: an empty buffer leaves a file holding only
    // the mark and gives false.
    bool SaveToFile(const char16_t* path, int encoding) const;

    // The text, always terminated; "" before any block exists.
    const char16_t* GetText() const { return m_text ? m_text : u""; }
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    int GetIndent() const { return m_indent; }
    void SetIndent(int indent) { m_indent = indent < 0 ? 0 : indent; }

  private:
    // Makes room for `need` units and the terminator.
    bool Grow(int64_t need);

    int32_t m_indent;
    int32_t m_capacity;
    int32_t m_length;
    char16_t* m_text;
};
