// wivExportFile_C: the file an export writes, as it goes. The text is encoded as it comes in
// and written in chunks beside the target, which the file replaces only once it is complete:
// an export that fails at any point (a full disk, a file-size limit, no access) reports false
// and leaves the target as it was, and a long export never holds its whole text in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/whole_file.h"
#include "store/exchange/export_text.h"

class quvoWTextBuf_C;

// How the file holds its text.
enum class wivFileText {
    kUtf8,           // UTF-8, no byte-order mark
    kUtf8WithMark,   // UTF-8 after EF BB BF
    kUtf16WithMark,  // UTF-16LE after FF FE
};

class wivExportFile_C {
  public:
    // Starts the file for path; when that fails, every later call does nothing and Commit
    // returns false.
    wivExportFile_C(const char16_t* path, wivFileText form);
    // An uncommitted file is abandoned.
    ~wivExportFile_C() = default;
    wivExportFile_C(const wivExportFile_C&) = delete;
    wivExportFile_C& operator=(const wivExportFile_C&) = delete;

    // Text in UTF-8 (the writers' lines and literals).
    void Put(std::string_view utf8);
    // Text in UTF-16 (texts the programs keep); an unpaired surrogate in UTF-8 becomes U+FFFD.
    void Put(const char16_t* text, size_t n);
    void Put(std::u16string_view text) { Put(text.data(), text.size()); }

    // Writes what is left and puts the file in place of the target: true when every byte was
    // written and the text held at least one character; else false, with nothing left behind.
    bool Commit();

    // A file held in UTF-8 lets a writer put its elements together in place: it appends to
    // Line() and calls Emitted() after each element, which costs no copy of the text.
    wivUtf8Line_C& Line() { return m_pending; }
    void Emitted() {
        if (m_pending.Size() > m_markBytes) m_hasText = true;
        Spill();
    }

    // False once the file could not be started or a write failed.
    bool IsGood() const { return m_file.IsGood(); }

  private:
    // Writes the pending bytes once they fill a chunk.
    void Spill() {
        if (m_pending.Size() >= kChunkBytes) Drain();
    }
    void Drain();

    static constexpr size_t kChunkBytes = 64 * 1024;

    platform::WholeFileWriter m_file;
    wivFileText m_form;
    wivUtf8Line_C m_pending;
    // The byte-order mark at the start of the first chunk.
    size_t m_markBytes = 0;
    bool m_hasText = false;
};

// Writes a text built whole in memory as UTF-8 (after EF BB BF when withMark) through an export
// file: true when the file was written and held at least one character; else false, with the
// target as it was.
bool wivSaveUtf8(const quvoWTextBuf_C& text, const char16_t* path, bool withMark);
