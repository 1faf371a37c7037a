// Reads JSON text into a quvoJsonValue_C tree. The dialect is lenient (comments, names in single
// quotes or bare, a vertical-tab escape, loose numbers), and the reader never stops at an error:
// it records the error with its line and column, skips what it cannot use and returns what it
// could build.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "base/json_value.h"

class quvoJsonReader_C {
  public:
    enum ErrorCode : int32_t {
        kBadUnicodeEscape = 0,
        kReadPastEnd = 1,
        kArrayCloseExpected = 2,
        kUnquotedName = 3,
        kColonExpected = 4,
        kObjectCloseExpected = 5,
        kNoValue = 6,
        kBadLiteral = 7,
        kDuplicateName = 8,
        kTooDeep = 9,
        kNameExpected = 10,
    };

    // Arrays and objects nested deeper than this are not read: hostile text must not be able to
    // exhaust the stack.
    static constexpr int kMaxDepth = 512;

    struct Error {
        int32_t line;
        int32_t column;
        int32_t code;
    };

    quvoJsonReader_C() = default;
    quvoJsonReader_C(const quvoJsonReader_C&) = delete;
    quvoJsonReader_C& operator=(const quvoJsonReader_C&) = delete;

    // Each reads one value and returns a new tree owned by the caller, of type 0 when nothing
    // valid was found. Text after the first complete value is not read. A null text counts as
    // empty; a negative count takes the length of the terminated text.
    quvoJsonValue_C* ParseW(const char16_t* text, int n);
    // Bytes are widened by the Windows-1252 code page.
    quvoJsonValue_C* ParseA(const char* text, int n);
    quvoJsonValue_C* ParseA(const char* text);
    quvoJsonValue_C* ParseStream(std::istream& stream);
    quvoJsonValue_C* ParseStream(std::basic_istream<char16_t>& stream);

    // Records {line, column, code} at the current position. Errors accumulate over parses.
    void AddError(int32_t code);
    int GetErrorCount() const { return static_cast<int>(fErrors.size()); }
    const std::vector<Error>& GetErrors() const { return fErrors; }
    // One line a error: message, " on line ", line, ", column ", column, "."; "" without errors.
    std::u16string GetErrorText() const;
    static const char16_t* ErrorMessage(int32_t code);

    void SetUnquotedNamesAllowed(bool allowed) { fUnquotedNamesAllowed = allowed; }
    // Strict readers refuse the vertical-tab escape.
    void SetStrict(bool strict) { fStrict = strict; }

  private:
    enum class Input { kWide, kBytes, kStream };

    quvoJsonValue_C* Parse(Input kind);
    char16_t Get();
    void StepBack(int n);
    char16_t UnitAt(int64_t index) const;
    void GetChar();
    void NextChar(bool skipWhite, bool decodeEscapes, bool skipComments, bool keepCurrent = false);
    bool SkipComment();
    bool DecodeEscape();

    quvoJsonValue_C* ReadValue(bool keepCurrent);
    void ReadString(quvoJsonValue_C& value);
    void ReadNumber(quvoJsonValue_C& value);
    void ReadLiteral(quvoJsonValue_C& value);
    void ReadArray(quvoJsonValue_C& value);
    void ReadObject(quvoJsonValue_C& value);
    std::u16string ReadName();

    int32_t fColumn = 0;
    int32_t fLine = 1;
    bool fEnd = false;

    Input fInput = Input::kWide;
    const char16_t* fWide = nullptr;
    const char* fBytes = nullptr;
    std::istream* fByteStream = nullptr;
    std::basic_istream<char16_t>* fWideStream = nullptr;
    // What a stream gave so far, so that the reader can step back over it.
    std::u16string fStreamSeen;
    int64_t fCursor = -1;  // -1: nothing read yet
    int64_t fSize = 0;

    bool fEscaped = false;
    char16_t fRawChar = 0;
    char16_t fTokenChar = 0;
    bool fUnquotedNamesAllowed = true;
    bool fStrict = false;
    int fDepth = 0;
    std::vector<Error> fErrors;
};
