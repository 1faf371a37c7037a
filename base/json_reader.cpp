#include "base/json_reader.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

#include "base/byte_to_wide.h"
#include "base/c_locale.h"

namespace {

bool IsJsonWhite(char16_t c) {
    switch (c) {
        case 0x09:
        case 0x0B:
        case 0x0C:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x180E:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool IsLineBreak(char16_t c) {
    return c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029;
}

// Unicode white space: what ends a bare member name.
bool IsUnicodeSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' ||
           c == u'E';
}

bool IsStructural(char16_t c) {
    return c == u',' || c == u':' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == 0;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The whole text as a 64-bit integer: an optional '-' and digits, nothing else. Out-of-range
// values saturate. False when the text is not such a number.
bool TextToInt64(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ptr != end) return false;
    if (result.ec == std::errc::result_out_of_range)
        value = text[0] == '-' ? std::numeric_limits<int64_t>::min()
                               : std::numeric_limits<int64_t>::max();
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
}

// The whole text as a double, read in the C locale: overflow gives an infinity and underflow
// zero, however long the exponent. False when the text is not such a number.
bool TextToDouble(const std::string& text, double& value) {
    char* end = nullptr;
    value = strtod_l(text.c_str(), &end, quvoCLocale());
    return !text.empty() && end == text.c_str() + text.size();
}

// Text that is held as UTF-16 must be well formed: a surrogate without its partner (from a
// "\ud800" escape or a stray unit) would pair with whatever unit follows it when the text is
// converted later, swallowing that character. Each becomes U+FFFD; the unit after it stays.
void ReplaceUnpairedSurrogates(std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        text[i] = 0xFFFD;
    }
}

void AppendAscii(std::u16string& out, const char* text) {
    while (*text) out.push_back(static_cast<unsigned char>(*text++));
}

void AppendNumber(std::u16string& out, int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    *result.ptr = 0;
    AppendAscii(out, digits);
}

}  // namespace

const char16_t* quvoJsonReader_C::ErrorMessage(int32_t code) {
    switch (code) {
        case kBadUnicodeEscape:
            return u"Invalid Unicode escape sequence";
        case kReadPastEnd:
            return u"Tried to read past End of File";
        case kArrayCloseExpected:
            return u"Error reading Array, ] expected";
        case kUnquotedName:
            return u"Unquoted object names not allowed";
        case kColonExpected:
            return u"Error reading Object, : expected after name";
        case kObjectCloseExpected:
            return u"Error reading Object, } expected";
        case kNoValue:
            return u"Could not find a valid Object value";
        case kBadLiteral:
            return u"Invalid unquoted string, or misspelled literal";
        case kDuplicateName:
            return u"Duplicate value name in Object";
        case kTooDeep:
            return u"Arrays or Objects nested too deeply";
        case kNameExpected:
            return u"Error reading Object, name expected";
        default:
            return u"";
    }
}

void quvoJsonReader_C::AddError(int32_t code) {
    fErrors.push_back({fLine, fColumn, code});
}

std::u16string quvoJsonReader_C::GetErrorText() const {
    std::u16string text;
    for (size_t i = 0; i < fErrors.size(); ++i) {
        if (i) text += u'\n';
        text += ErrorMessage(fErrors[i].code);
        text += u" on line ";
        AppendNumber(text, fErrors[i].line);
        text += u", column ";
        AppendNumber(text, fErrors[i].column);
        text += u'.';
    }
    return text;
}

quvoJsonValue_C* quvoJsonReader_C::ParseW(const char16_t* text, int n) {
    if (!text) n = 0;
    if (n < 0) n = static_cast<int>(std::char_traits<char16_t>::length(text));
    fWide = text;
    fSize = n;
    return Parse(Input::kWide);
}

quvoJsonValue_C* quvoJsonReader_C::ParseA(const char* text, int n) {
    if (!text) n = 0;
    if (n < 0) n = static_cast<int>(std::strlen(text));
    fBytes = text;
    fSize = n;
    return Parse(Input::kBytes);
}

quvoJsonValue_C* quvoJsonReader_C::ParseA(const char* text) {
    return ParseA(text, -1);
}

quvoJsonValue_C* quvoJsonReader_C::ParseStream(std::istream& stream) {
    fByteStream = &stream;
    fWideStream = nullptr;
    return Parse(Input::kStream);
}

quvoJsonValue_C* quvoJsonReader_C::ParseStream(std::basic_istream<char16_t>& stream) {
    fByteStream = nullptr;
    fWideStream = &stream;
    return Parse(Input::kStream);
}

quvoJsonValue_C* quvoJsonReader_C::Parse(Input kind) {
    fInput = kind;
    fStreamSeen.clear();
    fCursor = -1;
    fLine = 1;
    fColumn = 0;
    fEnd = false;
    fEscaped = false;
    fRawChar = 0;
    fTokenChar = 0;
    fDepth = 0;
    return ReadValue(false);
}

char16_t quvoJsonReader_C::UnitAt(int64_t index) const {
    if (index < 0) return 0;
    switch (fInput) {
        case Input::kWide:
            return index < fSize ? fWide[index] : 0;
        case Input::kBytes:
            return index < fSize ? quvoByteToWide(static_cast<unsigned char>(fBytes[index])) : 0;
        case Input::kStream:
            return index < static_cast<int64_t>(fStreamSeen.size()) ? fStreamSeen[index] : 0;
    }
    return 0;
}

char16_t quvoJsonReader_C::Get() {
    if (fCursor < 0) {
        fCursor = 0;
        fLine = 1;
        // Streams count columns from 1 on every line, buffers from 0 on the first one.
        fColumn = fInput == Input::kStream ? 1 : 0;
    } else {
        if (UnitAt(fCursor) == u'\n') {
            ++fLine;
            fColumn = 0;
        }
        ++fCursor;
        ++fColumn;
    }
    if (fInput != Input::kStream) {
        // A buffer hands out its units, then a NUL for the place just past them, then ends.
        // The NUL is made here rather than read, so the caller's text need not carry it.
        if (fCursor <= fSize) return UnitAt(fCursor);
        fEnd = true;
        return 0;
    }
    if (fCursor < static_cast<int64_t>(fStreamSeen.size())) return fStreamSeen[fCursor];
    char16_t unit = 0;
    bool ok = false;
    if (fByteStream) {
        const int c = fByteStream->get();
        ok = static_cast<bool>(*fByteStream);
        unit = quvoByteToWide(static_cast<unsigned char>(c));
    } else if (fWideStream) {
        // Not get(): its traits give U+FFFF, the value that stands for the end, as U+FFFD.
        ok = static_cast<bool>(fWideStream->read(&unit, 1));
    }
    if (!ok) {
        fEnd = true;
        return 0;
    }
    fStreamSeen.push_back(unit);
    return unit;
}

void quvoJsonReader_C::StepBack(int n) {
    if (n > 0) fEnd = false;
    // Stepping back from the first unit of a later line lands on the line break of the one
    // before, whose length is not kept. On the first line the columns simply count back.
    const bool lineBack = fColumn == n && fLine > 1;
    fCursor -= n;
    fColumn -= n;
    if (lineBack) {
        fColumn = 1;
        --fLine;
    }
    fRawChar = UnitAt(fCursor);
}

void quvoJsonReader_C::GetChar() {
    if (fEnd) {
        AddError(kReadPastEnd);
        return;
    }
    fRawChar = Get();
}

void quvoJsonReader_C::NextChar(bool skipWhite, bool decodeEscapes, bool skipComments,
                                bool keepCurrent) {
    if (!keepCurrent) GetChar();
    fEscaped = false;
    for (;;) {
        while (skipWhite && !fEnd && (IsJsonWhite(fRawChar) || IsLineBreak(fRawChar))) GetChar();
        if (skipComments && fRawChar == u'/' && SkipComment()) continue;
        break;
    }
    if (decodeEscapes && fRawChar == u'\\' && DecodeEscape()) return;
    fTokenChar = fRawChar;
}

bool quvoJsonReader_C::SkipComment() {
    if (fEnd) return false;
    GetChar();
    if (fRawChar == u'*') {
        char16_t previous = 0;
        for (;;) {
            GetChar();
            if (fEnd) return true;
            if (previous == u'*' && fRawChar == u'/') break;
            previous = fRawChar;
        }
        GetChar();
        return true;
    }
    if (fRawChar == u'/') {
        do GetChar();
        while (!fEnd && !IsLineBreak(fRawChar));
        while (!fEnd && IsLineBreak(fRawChar)) GetChar();
        return true;
    }
    StepBack(1);
    return false;
}

bool quvoJsonReader_C::DecodeEscape() {
    GetChar();
    char16_t unit = 0;
    switch (fRawChar) {
        case u'"':
        case u'/':
        case u'\\':
            unit = fRawChar;
            break;
        case u'b':
            unit = 0x08;
            break;
        case u'f':
            unit = 0x0C;
            break;
        case u'n':
            unit = 0x0A;
            break;
        case u'r':
            unit = 0x0D;
            break;
        case u't':
            unit = 0x09;
            break;
        case u'v':
            if (fStrict) {
                StepBack(1);
                return false;
            }
            unit = 0x0B;
            break;
        case u'u':
            for (int i = 0; i < 4; ++i) {
                GetChar();
                const int digit = HexValue(fRawChar);
                if (digit < 0) {
                    // Keep the backslash as text and read what follows it as plain text.
                    StepBack(i);
                    AddError(kBadUnicodeEscape);
                    StepBack(2);
                    fTokenChar = u'\\';
                    fEscaped = true;
                    return true;
                }
                unit = static_cast<char16_t>(unit * 16 + digit);
            }
            break;
        default:
            StepBack(1);
            return false;
    }
    fTokenChar = unit;
    fEscaped = true;
    return true;
}

quvoJsonValue_C* quvoJsonReader_C::ReadValue(bool keepCurrent) {
    NextChar(true, false, true, keepCurrent);
    auto* value = new quvoJsonValue_C();
    const char16_t token = fTokenChar;
    if (token == u'"') {
        ReadString(*value);
    } else if (token == u'[' || token == u'{') {
        // Too deep: the bracket stays unread, so every level above finishes with an error.
        if (fDepth >= kMaxDepth) {
            AddError(kTooDeep);
        } else if (token == u'[') {
            ReadArray(*value);
        } else {
            ReadObject(*value);
        }
    } else if ((token >= u'0' && token <= u'9') || token == u'-') {
        ReadNumber(*value);
    } else if (token == u't' || token == u'f' || token == u'n') {
        ReadLiteral(*value);
    } else {
        AddError(kNoValue);
    }
    return value;
}

void quvoJsonReader_C::ReadString(quvoJsonValue_C& value) {
    std::u16string text;
    for (;;) {
        NextChar(false, true, false);
        if (!fEscaped && (fTokenChar == u'"' || fTokenChar == 0)) break;
        text.push_back(fTokenChar);
    }
    // A string cut by the end of the text (a buffer's closing NUL) is an error too, also when it
    // is the whole text; at a stream's end the next fetch records it.
    if (fTokenChar == 0 && !fEnd) AddError(kReadPastEnd);
    ReplaceUnpairedSurrogates(text);
    value.SetString(text);
    NextChar(true, false, true);
}

void quvoJsonReader_C::ReadNumber(quvoJsonValue_C& value) {
    std::string text;
    bool isDouble = false;
    for (char16_t c = fTokenChar; IsNumberChar(c); c = fRawChar) {
        text.push_back(static_cast<char>(c));
        isDouble = isDouble || c == u'.' || c == u'e' || c == u'E';
        GetChar();
    }
    // A text that is not a number as a whole ("-", "1+2", "0.1.2") is refused rather than read
    // as the number its start makes.
    double real = 0.0;
    int64_t whole = 0;
    if (isDouble ? !TextToDouble(text, real) : !TextToInt64(text, whole)) {
        AddError(kBadLiteral);
    } else if (isDouble) {
        value.SetDouble(real);
    } else {
        value.SetInt64(whole);
    }
    NextChar(true, false, true, true);
}

void quvoJsonReader_C::ReadLiteral(quvoJsonValue_C& value) {
    const char16_t* rest = u"ull";
    int32_t code = kJsonNull;
    if (fTokenChar == u't') {
        rest = u"rue";
        code = kJsonTrue;
    } else if (fTokenChar == u'f') {
        rest = u"alse";
        code = kJsonFalse;
    }
    for (; *rest; ++rest) {
        NextChar(false, true, true);
        if (fTokenChar != *rest) {
            AddError(kBadLiteral);
            return;
        }
    }
    NextChar(true, false, true);
    value.SetLiteral(code);
}

void quvoJsonReader_C::ReadArray(quvoJsonValue_C& value) {
    value.SetArray();
    ++fDepth;
    NextChar(true, false, true);
    if (fTokenChar == u']') {
        NextChar(true, false, true);
        --fDepth;
        return;
    }
    bool first = true;
    do {
        if (fEnd) {
            NextChar(true, false, true);
            --fDepth;
            return;
        }
        // The first item starts at the token already taken after '['.
        std::unique_ptr<quvoJsonValue_C> item(ReadValue(first));
        first = false;
        if (item->GetType() != kJsonNone) {
            value.ArrayAppend(item.release());
        } else {
            AddError(kNoValue);
        }
    } while (fTokenChar == u',');
    if (fTokenChar == u']') {
        NextChar(true, false, true);
    } else {
        AddError(kArrayCloseExpected);
    }
    --fDepth;
}

void quvoJsonReader_C::ReadObject(quvoJsonValue_C& value) {
    value.SetObject();
    ++fDepth;
    while (!fEnd) {
        NextChar(true, false, true);
        if (fTokenChar == u'}') {
            NextChar(true, false, true);
            break;
        }
        // A bare name cannot start with what the grammar itself uses: "{,", "{[" or "{:" are
        // not names but text the object cannot place.
        if (IsStructural(fTokenChar)) {
            AddError(kNameExpected);
            break;
        }
        std::u16string name = ReadName();
        ReplaceUnpairedSurrogates(name);
        if (fTokenChar != u':') {
            AddError(kColonExpected);
            break;
        }
        // A value that failed has its error already; the member is left out.
        std::unique_ptr<quvoJsonValue_C> member(ReadValue(false));
        if (member->GetType() != kJsonNone) {
            if (value.ObjectAddPair(name, member.get())) {
                member.release();
            } else {
                AddError(kDuplicateName);
            }
        }
        if (fTokenChar == u',') continue;
        if (fTokenChar != u'}') AddError(kObjectCloseExpected);
        NextChar(true, false, true);
        break;
    }
    --fDepth;
}

std::u16string quvoJsonReader_C::ReadName() {
    std::u16string name;
    char16_t quote = 0;
    if (fTokenChar == u'"' || fTokenChar == u'\'') {
        quote = fTokenChar;
        NextChar(false, true, false);
    } else if (!fUnquotedNamesAllowed) {
        AddError(kUnquotedName);
    }
    for (;;) {
        if (fEnd) return name;
        if (quote) {
            if (fTokenChar == quote && !fEscaped) break;
        } else {
            if (fTokenChar == u':') return name;
            if (IsUnicodeSpace(fTokenChar)) break;
        }
        name.push_back(fTokenChar);
        NextChar(false, true, false);
    }
    NextChar(true, false, true);
    return name;
}
